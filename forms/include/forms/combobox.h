// TCustomComboBox: the drop-down list box of the form library, with the
// owner-drawn styles: the program (or a descendant class) measures and
// draws the items itself. TComboBox publishes it.
//
// The selection field shows the chosen item; a click on it or on its
// button, F4 or Alt+Down drops the list below the control (above it when
// the screen ends), scrolled when it holds more than DropDownCount items.
// While the list is down the arrows, Page Up/Down and Home/End move the
// highlight, Enter or a click picks, Esc or a click elsewhere closes. With
// the list up, the arrows, Page Up/Down, Home/End, the wheel and the first
// letter of an item choose directly. OnChange runs when the user's choice
// makes a different item current; setting ItemIndex raises nothing.
//
// Owner drawing: csOwnerDrawFixed items are ItemHeight high;
// csOwnerDrawVariable asks MeasureItem for each item's height (starting
// from ItemHeight). DrawItem gets the item's rectangle and state with the
// control's Canvas set up: its font and colour, or the highlight colours
// for the selected item; odComboBoxEdit marks the selection field.
#pragma once

#include <forms/classes.h>
#include <forms/controls.h>
#include <forms/grid_scrollbar.h>

#include <functional>
#include <vector>

namespace forms {

enum TOwnerDrawStateValue { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odComboBoxEdit };
using TOwnerDrawState = TSet<TOwnerDrawStateValue>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

enum class TComboBoxStyle { csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TCustomControl {
public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  // The items, each with its object value. Changes show at once; an item
  // index beyond a shrunk list leaves nothing chosen.
  TStrings* Items() { return &m_items; }
  const TStrings* Items() const { return &m_items; }
  void Clear() { m_items.Clear(); }
  // -1: nothing chosen. Other values outside the list raise EListError.
  // Text is the chosen item's text ("" for none).
  int ItemIndex() const { return m_index; }
  void SetItemIndex(int index);
  TComboBoxStyle Style() const { return m_style; }
  void SetStyle(TComboBoxStyle style);
  // Item height of the fixed styles, and where variable measuring starts;
  // 0 (the default) takes the font's line height plus 2.
  int ItemHeight() const;
  void SetItemHeight(int height);
  int DropDownCount() const { return m_drop_count; }
  void SetDropDownCount(int count) { m_drop_count = count < 1 ? 1 : count; }
  bool DroppedDown() const { return m_dropped; }
  void SetDroppedDown(bool down);
  // The height item `index` takes in the list (measured for variable items).
  int item_height(int index) const;

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  // The drop-down list's window while the list exists (for tests and hints).
  win::HWND list_handle() const { return m_list; }
  // The list's item under a point of the list's client area, or -1.
  int list_item_at(win::POINT p) const;
  win::RECT list_item_rect(int index) const;  // list client coordinates
  int list_top() const { return m_list_top; }
  int list_highlight() const { return m_hot; }

protected:
  // Draws item `index` in `rect` of the Canvas. The default (and the
  // owner-drawn styles without OnDrawItem) fills the rectangle and writes
  // the text; owner-drawn styles call OnDrawItem.
  virtual void DrawItem(int index, TRect rect, TOwnerDrawState state);
  // Adjusts `height` for item `index` of a variable list (OnMeasureItem).
  virtual void MeasureItem(int index, int& height);
  // The width item `index` needs to be drawn whole: the drop-down list is
  // made as wide as its widest item (within the screen). The default is
  // its text in the control's font with DrawItem's margins.
  virtual int ItemWidth(int index);
  // The width of `text` in the control's font.
  int text_width(std::string_view text) const;
  virtual void Change();
  // Measures every item again (after a change of what measuring depends on).
  void remeasure();

  void Paint() override;
  void WndProc(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool wants_key(win::WORD key) const override;
  void key_down(win::WORD& key, TShiftState shift) override;
  void key_press(TKeyChar& key) override;
  void focus_changed(bool focused) override;
  void font_changed() override;

private:
  friend win::LRESULT combo_list_proc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
  void items_changed();
  void sync_text();
  void user_choose(int index);
  void draw_item_on(win::HDC dc, int index, const win::RECT& r, TOwnerDrawState state);
  win::RECT field_rect() const;
  win::RECT button_rect() const;
  void place_list();
  void paint_list(win::HDC dc);
  int list_visible_from(int top) const;  // items shown whole from `top`
  void set_hot(int index);
  void list_scroll_to(int top);
  win::POINT to_list(int x, int y) const;
  bool over_list(win::POINT list_point) const;
  ScrollBarPress::Step bar_step();
  void stop_bar_press();

  TStringList m_items;
  int m_index = -1;
  TComboBoxStyle m_style = TComboBoxStyle::csDropDownList;
  int m_item_height = 0;
  int m_drop_count = 8;
  void measure_all() const;
  mutable std::vector<int> m_heights;  // measured heights, one per item
  mutable bool m_measured = false;
  bool m_dropped = false;
  win::HWND m_list = nullptr;
  int m_list_height = 0;  // inner height of the list
  int m_list_top = 0;
  int m_hot = -1;
  ScrollBar m_bar;
  bool m_bar_shown = false;
  enum class Press { None, Field, List };  // a press on the list's scroll bar is m_scroll's
  Press m_press = Press::None;
  ScrollBarPress m_scroll;      // in list coordinates
  bool m_entered_list = false;  // the pressed pointer has been over the list
};

class TComboBox : public TCustomComboBox {
public:
  using TCustomComboBox::TCustomComboBox;
};

}  // namespace forms
