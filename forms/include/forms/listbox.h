// TListBox: a list of text items with a single selection, a sunken
// border and a vertical scroll bar while items are hidden: the system's
// LISTBOX window, which draws, scrolls and takes the mouse and the keys.
//
// OnClick runs when the user picks an item: on every click on an item and
// whenever a key (arrows, Page Up/Down, Home/End, or the first letter of an
// item) moves the selection (LBN_SELCHANGE). Setting ItemIndex from the
// program raises nothing. Items may carry an object value each (the string
// list's).
#pragma once

#include <forms/classes.h>
#include <forms/controls.h>

namespace forms {

class TListBox : public TWinControl {
public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;

  // The items; changes show at once. Clearing or shrinking the list below
  // the selected item leaves nothing selected.
  TStrings* Items() { return &m_items; }
  const TStrings* Items() const { return &m_items; }
  void Clear() { m_items.Clear(); }
  int Count() const { return m_items.Count(); }
  // -1: nothing selected. Other values outside the list raise EListError.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // Pixels per item; 0 (the default) takes the font's line height.
  int ItemHeight() const;
  void SetItemHeight(int height);
  int TopIndex() const;
  void SetTopIndex(int index);
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle style);
  // The item under a client point, or -1.
  int ItemAtPos(TPoint p) const;
  TRect ItemRect(int index) const;  // client coordinates
  // Items shown whole at once.
  int VisibleCount() const;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& m) override;
  bool wants_key(win::WORD key) const override;
  void font_changed() override;

private:
  // Puts the items into the window again, keeping the selection while it
  // is still inside the list.
  void items_changed();
  void fill_window();
  win::LRESULT perform_list(win::UINT msg, win::WPARAM wparam = 0, win::LPARAM lparam = 0) const;

  TStringList m_items;
  int m_index = -1;  // kept while there is no window
  int m_top = 0;
  int m_item_height = 0;
  TBorderStyle m_border_style = TBorderStyle::bsSingle;
  bool m_picked = false;  // a click reported a pick (LBN_SELCHANGE)
};

}  // namespace forms
