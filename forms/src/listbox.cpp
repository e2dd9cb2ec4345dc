// TListBox: items, selection by mouse and keys, scrolling, painting.
#include <forms/listbox.h>

#include "internal.h"

#include <algorithm>
#include <cctype>

namespace forms {

using namespace win;

TListBox::TListBox(TComponent* AOwner) : TScrollingRows(AOwner) {
  m_class_name = "TListBox";
  m_tab_stop = true;
  m_color = clWindow;
  m_parent_color = false;
  m_width = 121;
  m_height = 97;
  // Each change of the items comes back through items_changed, which keeps the selection, scroll
  // range and picture in step.
  m_items.OnChange = [this](TObject*) { items_changed(); };
  layout();
}

TListBox::~TListBox() {
  // Members are destroyed after this body, so the handler is cleared to keep a late change from
  // calling into a half-destroyed list.
  m_items.OnChange = nullptr;
}

void TListBox::items_changed() {
  // The selection is a position, not an item: it stays at the same number when items shift and is
  // dropped only when past the end.
  if (m_index >= m_items.Count()) m_index = -1;
  layout();
  Invalidate();
}

// Accepts -1 for no selection and throws on other indexes out of range. Unlike user_select, it
// does not call Click.
void TListBox::SetItemIndex(int index) {
  if (index < -1 || index >= m_items.Count()) throw EListError(list_index_text(index));
  if (index == m_index) return;
  m_index = index;
  scroll_into_view(index);
  Invalidate();
}

int TListBox::ItemHeight() const {
  // Zero means the height follows the font; SetItemHeight turns negative values into zero.
  return m_item_height > 0 ? m_item_height : font_line_height(m_font.Handle());
}

void TListBox::SetItemHeight(int height) {
  m_item_height = std::max(0, height);
  layout();
  Invalidate();
}

void TListBox::SetBorderStyle(TBorderStyle style) {
  m_border_style = style;
  layout();
  Invalidate();
}

int TListBox::view_height() const { return std::max(0, ClientRect().Height() - 2 * border()); }

// Counts whole rows only, 93 pixels of 16-pixel rows giving 5, and at least one so that paging and
// scrolling have a step to work with.
int TListBox::VisibleCount() const { return std::max(1, view_height() / std::max(1, ItemHeight())); }

// Must run after a change to the item count, row height, border or size. With 20 items and 6
// visible rows the top index can reach 14, and the bar shows only when that limit is above zero.
void TListBox::layout() {
  TRect c = ClientRect();
  int b = border();
  int max_top = std::max(0, m_items.Count() - VisibleCount());
  m_bar_shown = max_top > 0;
  if (m_bar_shown) {
    int w = std::min(ScrollBar::width(), std::max(0, c.Width() - 2 * b));
    m_bar.set_rect(RECT{c.Width() - b - w, b, c.Width() - b, c.Height() - b});
  } else {
    m_bar.set_rect(RECT{});
  }
  m_top = std::clamp(m_top, 0, max_top);
  m_bar.set_range(max_top, VisibleCount());
  m_bar.set_pos(m_top);
}

void TListBox::SetTopIndex(int index) {
  int max_top = std::max(0, m_items.Count() - VisibleCount());
  int top = std::clamp(index, 0, max_top);
  if (top == m_top) return;
  m_top = top;
  m_bar.set_pos(m_top);
  Invalidate();
}

// Scrolls no further than needed: with 6 rows from top 0, index 8 sets the top to 3, making it the
// last whole row.
void TListBox::scroll_into_view(int index) {
  if (index < 0) return;
  if (index < m_top) SetTopIndex(index);
  else if (index >= m_top + VisibleCount()) SetTopIndex(index - VisibleCount() + 1);
}

void TListBox::bounds_changed(bool moved, bool sized) {
  TCustomControl::bounds_changed(moved, sized);
  if (sized) {
    layout();
    Invalidate();
  }
}

void TListBox::font_changed() {
  TCustomControl::font_changed();
  layout();
}

int TListBox::ItemAtPos(TPoint p) const {
  int b = border();
  TRect c = ClientRect();
  int right = m_bar_shown ? m_bar.rect().left : c.Width() - b;
  if (p.X < b || p.X >= right || p.Y < b || p.Y >= c.Height() - b) return -1;
  // With border 2, top 3 and 16-pixel rows, y 40 gives 3 + 38 / 16 = 5. The space below the last
  // item gives -1.
  int i = m_top + (p.Y - b) / std::max(1, ItemHeight());
  return i < m_items.Count() ? i : -1;
}

// The index is not checked, and rows outside the view get rectangles outside it; Paint uses this
// to place the focus frame in an empty list.
TRect TListBox::ItemRect(int index) const {
  int b = border(), h = ItemHeight();
  TRect c = ClientRect();
  int right = m_bar_shown ? m_bar.rect().left : c.Width() - b;
  int top = b + (index - m_top) * h;
  return TRect{b, top, right, top + h};
}

// A choice made by the user: selects and reports it.
void TListBox::user_select(int index, bool always_click) {
  if (index < 0 || index >= m_items.Count()) return;
  bool changed = index != m_index;
  m_index = index;
  scroll_into_view(index);
  Invalidate();
  // Click comes last, so its handler sees the new selection and scroll position. Mouse presses
  // report even an unchanged row, keys and drags only a change.
  if (changed || always_click) Click();
}

// -- Keys -------------------------------------------------------------------------------
bool TListBox::wants_key(WORD key) const { return detail::navigation_key(key); }

void TListBox::key_down(WORD& key, TShiftState shift) {
  (void)shift;
  int n = m_items.Count();
  if (n == 0) return;
  int page = VisibleCount();
  int cur = m_index;
  int to;
  switch (key) {
    case VK_UP: case VK_LEFT: to = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: case VK_RIGHT: to = cur + 1; break;
    // A page step is one row short of a full page, so one row of context remains: with 6 visible
    // rows, 10 goes to 5, or to 15 for Page Down.
    case VK_PRIOR: to = cur < 0 ? 0 : cur - page + 1; break;
    case VK_NEXT: to = cur < 0 ? page - 1 : cur + page - 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    default: return;
  }
  // Zero marks the key as handled; keys not listed above leave unchanged.
  key = 0;
  user_select(std::clamp(to, 0, n - 1), false);
}

// A letter selects the next item that starts with it (case-insensitively).
void TListBox::key_press(TKeyChar& key) {
  if (key <= 32 || key > 126) return;
  int n = m_items.Count();
  auto lower = [](TKeyChar c) { return static_cast<char>(std::tolower(static_cast<int>(c))); };
  for (int step = 1; step <= n; ++step) {
    // Starts after the selection and wraps, trying the current item last: with 5 items and index 3
    // the order is 4, 0, 1, 2, 3.
    int i = ((m_index < 0 ? -1 : m_index) + step) % n;
    const std::string& s = m_items[i];
    if (!s.empty() && std::tolower(static_cast<unsigned char>(s[0])) == lower(key)) {
      user_select(i, false);
      break;
    }
  }
  key = 0;
}

// -- Mouse -------------------------------------------------------------------------------
void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  // The scroll bar gets the press first, so a click on it never selects a row.
  if (press_bar(POINT{x, y})) return;
  int i = ItemAtPos(TPoint{x, y});
  if (i < 0) return;
  press_own();
  user_select(i, true);
}

void TListBox::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (!drag_bar(POINT{x, y}) && own_press()) {
    // Dragging along the list moves the selection with the pointer.
    int b = border();
    int y_in = std::clamp(y, b, std::max(b, ClientRect().Height() - b - 1));
    // The position is held inside the rows and x is fixed at the left border, so the drag still
    // selects when the pointer strays sideways.
    int i = ItemAtPos(TPoint{b, y_in});
    // Beyond the top or bottom edge, each mouse move shifts the selection by one row, and
    // user_select scrolls it into view.
    if (y < b && m_index > 0) i = m_index - 1;
    if (y >= ClientRect().Height() - b && m_index + 1 < m_items.Count()) i = m_index + 1;
    if (i >= 0 && i != m_index) user_select(i, false);
  }
}

// -- Painting ------------------------------------------------------------------------------
void TListBox::Paint() {
  HDC dc = Canvas()->Handle();
  TRect client = ClientRect();
  int b = border();
  RECT all = client.to_rect();
  HBRUSH bg = CreateSolidBrush(ColorToRGB(m_color));
  FillRect(dc, &all, bg);
  DeleteObject(bg);
  // The clip, font and colours set for the rows are undone by RestoreDC. The bar and the edge lie
  // outside that clip, so they are painted after it.
  int saved = SaveDC(dc);
  int right = m_bar_shown ? m_bar.rect().left : client.Width() - b;
  IntersectClipRect(dc, b, b, right, client.Height() - b);
  SelectObject(dc, m_font.Handle());
  SetBkMode(dc, TRANSPARENT);
  int h = ItemHeight();
  bool focused = Focused();
  for (int i = m_top; i < m_items.Count(); ++i) {
    RECT r = ItemRect(i).to_rect();
    // Stops at the first row wholly below the view; a partly visible last row is still drawn and
    // cut by the clip.
    if (r.top >= client.Height() - b) break;
    bool sel = i == m_index;
    if (sel) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ColorToRGB(m_font.Color()));
    const std::string& s = m_items[i];
    RECT tr{r.left + 2, r.top, r.right, r.top + h};
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (sel && focused) DrawFocusRect(dc, &r);
  }
  // A focused empty list (or one without selection) still shows where the focus is.
  if (focused && m_index < 0) {
    RECT r = ItemRect(m_top).to_rect();
    DrawFocusRect(dc, &r);
  }
  RestoreDC(dc, saved);
  if (m_bar_shown) m_bar.paint(dc, m_scroll.held(m_bar));
  if (b > 0) DrawEdge(dc, &all, EDGE_SUNKEN, BF_RECT);
}

}  // namespace forms
