// TListBox on the system's LISTBOX window: the items kept for the window
// (which may not exist yet), the properties read and set by LB_ messages,
// and the picks the list reports.
#include <forms/listbox.h>

#include <forms/grid_scrollbar.h>

#include "internal.h"

#include <win/dialogs.h>

#include <algorithm>

namespace forms {

using namespace win;

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
  m_class_name = "TListBox";
  m_tab_stop = true;
  m_color = clWindow;
  m_parent_color = false;
  m_width = 121;
  m_height = 97;
  m_items.OnChange = [this](TObject*) { items_changed(); };
}

TListBox::~TListBox() {
  // Members are destroyed after this body, so the handler is cleared to keep a late change from
  // calling into a half-destroyed list.
  m_items.OnChange = nullptr;
}

void TListBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.SystemClassName = "ListBox";
  p.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  if (m_border_style == TBorderStyle::bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListBox::CreateWnd() {
  TWinControl::CreateWnd();
  if (m_item_height > 0) send(LB_SETITEMHEIGHT, 0, m_item_height);
  fill_window();
}

void TListBox::DestroyWnd() {
  if (HandleAllocated()) {
    m_index = ItemIndex();
    m_top = TopIndex();
  }
  TWinControl::DestroyWnd();
}

LRESULT TListBox::perform_list(UINT msg, WPARAM wparam, LPARAM lparam) const {
  return SendMessage(m_handle, msg, wparam, lparam);
}

void TListBox::fill_window() {
  perform_list(LB_RESETCONTENT);
  for (int i = 0; i < m_items.Count(); ++i) perform_list(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_items[i].c_str()));
  perform_list(LB_SETTOPINDEX, static_cast<WPARAM>(m_top));
  perform_list(LB_SETCURSEL, static_cast<WPARAM>(m_index));
}

void TListBox::items_changed() {
  if (HandleAllocated()) {
    m_index = ItemIndex();
    m_top = TopIndex();
  }
  if (m_index >= m_items.Count()) m_index = -1;
  if (HandleAllocated()) fill_window();
}

int TListBox::ItemIndex() const {
  return HandleAllocated() ? static_cast<int>(perform_list(LB_GETCURSEL)) : m_index;
}

void TListBox::SetItemIndex(int index) {
  if (index < -1 || index >= m_items.Count()) throw EListError(list_index_text(index));
  m_index = index;
  if (HandleAllocated()) perform_list(LB_SETCURSEL, static_cast<WPARAM>(index));
}

int TListBox::ItemHeight() const {
  if (HandleAllocated()) return static_cast<int>(perform_list(LB_GETITEMHEIGHT));
  return m_item_height > 0 ? m_item_height : font_line_height(m_font.Handle());
}

void TListBox::SetItemHeight(int height) {
  m_item_height = std::max(0, height);
  if (HandleAllocated()) send(LB_SETITEMHEIGHT, 0, m_item_height > 0 ? m_item_height : font_line_height(m_font.Handle()));
}

void TListBox::font_changed() {
  TWinControl::font_changed();  // the window measures its items by the new font
  if (HandleAllocated() && m_item_height > 0) send(LB_SETITEMHEIGHT, 0, m_item_height);
}

int TListBox::TopIndex() const { return HandleAllocated() ? static_cast<int>(perform_list(LB_GETTOPINDEX)) : m_top; }

void TListBox::SetTopIndex(int index) {
  m_top = std::clamp(index, 0, std::max(0, m_items.Count() - VisibleCount()));
  if (HandleAllocated()) perform_list(LB_SETTOPINDEX, static_cast<WPARAM>(m_top));
}

void TListBox::SetBorderStyle(TBorderStyle style) {
  if (style == m_border_style) return;
  m_border_style = style;
  RecreateWnd();
}

int TListBox::VisibleCount() const { return std::max(1, ClientRect().Height() / std::max(1, ItemHeight())); }

TRect TListBox::ItemRect(int index) const {
  RECT r{};
  if (HandleAllocated() && perform_list(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
    return TRect::from_rect(r);
  // No such item (or no window yet): where it would lie.
  int h = ItemHeight(), top = (index - TopIndex()) * h;
  return TRect{0, top, ClientRect().Width(), top + h};
}

int TListBox::ItemAtPos(TPoint p) const {
  if (!HandleAllocated()) return -1;
  auto hit = static_cast<DWORD>(perform_list(LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(p.X), static_cast<WORD>(p.Y))));
  if (HIWORD(hit) != 0 || p.Y < 0) return -1;
  int i = LOWORD(hit);
  return ItemRect(i).Contains(p) ? i : -1;
}

// -- Keys -------------------------------------------------------------------------------
bool TListBox::wants_key(WORD key) const { return detail::navigation_key(key); }

void TListBox::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      if (HIWORD(static_cast<DWORD>(m.WParam)) == LBN_SELCHANGE) {
        m_picked = true;
        Click();
      }
      m.Result = 0;
      return;
    case WM_LBUTTONDBLCLK: {
      // A click is a pick even on the item already chosen, the second of
      // a double click too.
      m_picked = false;
      TWinControl::WndProc(m);
      if (!m_picked && HandleAllocated() && ItemAtPos(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}) >= 0)
        Click();
      return;
    }
  }
  TWinControl::WndProc(m);
}

}  // namespace forms
