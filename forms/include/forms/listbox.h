// TListBox: a list of text items with a single selection, a sunken
// border and a vertical scroll bar while items are hidden.
//
// OnClick runs when the user picks an item: on every click on an item and
// whenever a key (arrows, Page Up/Down, Home/End, or the first letter of an
// item) moves the selection. Setting ItemIndex from the program raises
// nothing. Items may carry an object value each (the string list's).
#pragma once

#include <forms/classes.h>
#include <forms/controls.h>
#include <forms/scrolling_rows.h>

namespace forms {

class TListBox : public TScrollingRows {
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
  int ItemIndex() const { return m_index; }
  void SetItemIndex(int index);
  // Pixels per item; 0 (the default) takes the font's line height.
  int ItemHeight() const;
  void SetItemHeight(int height);
  int TopIndex() const { return m_top; }
  void SetTopIndex(int index);
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle style);
  // The item under a client point, or -1.
  int ItemAtPos(TPoint p) const;
  TRect ItemRect(int index) const;  // client coordinates
  // Items shown whole at once.
  int VisibleCount() const;

protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  bool wants_key(win::WORD key) const override;
  void key_down(win::WORD& key, TShiftState shift) override;
  void key_press(TKeyChar& key) override;
  void bounds_changed(bool moved, bool sized) override;
  void font_changed() override;
  int first_row() const override { return m_top; }
  void scroll_to_row(int row) override { SetTopIndex(row); }
  int page_rows() const override { return VisibleCount(); }

private:
  void items_changed();
  void layout();
  void user_select(int index, bool always_click);
  void scroll_into_view(int index);
  int border() const { return m_border_style == TBorderStyle::bsSingle ? 2 : 0; }
  int view_height() const;

  TStringList m_items;
  int m_index = -1;
  int m_top = 0;
  int m_item_height = 0;
  TBorderStyle m_border_style = TBorderStyle::bsSingle;
};

}  // namespace forms
