// TCustomComboBox: items and their heights, the selection field, the
// drop-down list window, keys and mouse, owner drawing.
//
// Index: 1. items and properties  2. drawing items  3. the field
// 4. the drop-down list  5. keys  6. mouse, wheel and timers
#include <forms/combobox.h>

#include <algorithm>
#include <cctype>

namespace forms {

using namespace win;

namespace {
constexpr const char* kListClass = "TComboBoxList";
constexpr int kBorder = 2;

// Null until place_list has stored the pointer. Messages sent during CreateWindowEx arrive before
// that, so combo_list_proc tests the result.
TCustomComboBox* combo_of(HWND list) {
  return reinterpret_cast<TCustomComboBox*>(GetWindowLongPtr(list, GWLP_USERDATA));
}
}  // namespace

// The drop-down list's window: it only paints; the combo box holds the
// mouse while the list is down and does everything else.
LRESULT combo_list_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (TCustomComboBox* c = combo_of(hwnd)) c->paint_list(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    // Activating the list window would take the focus from the combo box, and focus_changed would
    // then close the list.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// == 1. Items and properties ==============================================================
TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomControl(AOwner) {
  m_class_name = "TComboBox";
  m_tab_stop = true;
  m_color = clWindow;
  // parent_color_changed leaves a control alone when this is false, so clWindow survives being
  // given a parent.
  m_parent_color = false;
  m_width = 145;
  m_height = 21;
  m_items.OnChange = [this](TObject*) { items_changed(); };
}

// The callback is unhooked first, so that no late change to the items calls into a control being
// torn down. The list window holds a raw pointer to this object and must not outlive it.
TCustomComboBox::~TCustomComboBox() {
  m_items.OnChange = nullptr;
  if (m_list) DestroyWindow(m_list);
  if (HandleAllocated()) ScrollBarPress::stop_timer(m_handle);
}

// The indexes are put right first, because sync_text reads m_items[m_index] and place_list walks
// the new items. The selection goes by position: with item 4 selected, cutting the list to 3 items
// leaves -1, while inserting a line above keeps 4 and takes the text now there.
void TCustomComboBox::items_changed() {
  if (m_index >= m_items.Count()) m_index = -1;
  if (m_hot >= m_items.Count()) m_hot = m_index;
  remeasure();
  sync_text();
  if (m_dropped) place_list();
  Invalidate();
}

void TCustomComboBox::sync_text() {
  m_text = m_index >= 0 ? m_items[m_index] : std::string();
}

// The program's way to select: -1 clears the selection, and any other index out of range throws
// before a field changes. Unlike user_choose it does not call Change.
void TCustomComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= m_items.Count()) throw EListError(list_index_text(index));
  if (index == m_index) return;
  m_index = index;
  sync_text();
  if (m_dropped) set_hot(index);
  Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle style) {
  m_style = style;
  remeasure();
  Invalidate();
}

// A stored height of 0 means automatic, the font's line height plus 2; SetItemHeight turns
// negative values into 0.
int TCustomComboBox::ItemHeight() const {
  return m_item_height > 0 ? m_item_height : font_line_height(m_font.Handle()) + 2;
}

void TCustomComboBox::SetItemHeight(int height) {
  m_item_height = std::max(0, height);
  remeasure();
  Invalidate();
}

void TCustomComboBox::font_changed() {
  TCustomControl::font_changed();
  remeasure();
}

// Heights are measured when next needed, so filling a list measures once.
void TCustomComboBox::remeasure() {
  m_measured = false;
  if (m_dropped) place_list();
}

void TCustomComboBox::measure_all() const {
  if (m_measured) return;
  // Set before the loop, so that an OnMeasureItem handler which leads back to item_height does not
  // start the measuring again. Until its own turn comes, an item has the standard height assigned
  // below.
  m_measured = true;
  auto* self = const_cast<TCustomComboBox*>(this);
  m_heights.assign(static_cast<std::size_t>(m_items.Count()), ItemHeight());
  if (m_style == TComboBoxStyle::csOwnerDrawVariable)
    for (int i = 0; i < m_items.Count(); ++i) {
      int h = ItemHeight();
      self->MeasureItem(i, h);
      m_heights[static_cast<std::size_t>(i)] = std::max(1, h);
    }
}

int TCustomComboBox::item_height(int index) const {
  measure_all();
  if (index < 0 || index >= static_cast<int>(m_heights.size())) return ItemHeight();
  return m_heights[static_cast<std::size_t>(index)];
}

void TCustomComboBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

// Shared by keys, wheel and mouse. An invalid index or the one already selected is ignored, so
// Change means a real change; index and text are updated first because the handler may read them.
void TCustomComboBox::user_choose(int index) {
  if (index < 0 || index >= m_items.Count() || index == m_index) return;
  m_index = index;
  sync_text();
  Invalidate();
  Change();
}

// == 2. Drawing items ==========================================================================
void TCustomComboBox::DrawItem(int index, TRect rect, TOwnerDrawState state) {
  // In the owner-drawn styles a handler takes over completely, background included. Without a
  // handler they get the standard drawing below.
  bool owner = m_style != TComboBoxStyle::csDropDownList;
  if (owner && OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  TCanvas* c = Canvas();
  c->FillRect(rect);
  if (index < 0 || index >= m_items.Count()) return;
  if (state.Contains(odDisabled)) c->Font()->SetColor(clGrayText);
  TRect text = rect;
  text.Left += 2;
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->DrawText(m_items[index], text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
}

int TCustomComboBox::text_width(std::string_view text) const {
  // A memory DC is enough, so text can be measured before the control has a window. The old font
  // goes back before the DC is deleted.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, m_font.Handle());
  SIZE extent{0, 0};
  GetTextExtentPoint32(dc, std::string(text).c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  DeleteDC(dc);
  return extent.cx;
}

int TCustomComboBox::ItemWidth(int index) {
  return index >= 0 && index < m_items.Count() ? text_width(m_items[index]) + 4 : 0;
}

// Sets up the canvas on `dc` as the item's drawing expects, then draws.
void TCustomComboBox::draw_item_on(HDC dc, int index, const RECT& r, TOwnerDrawState state) {
  measure_all();  // what drawing needs from measuring is ready
  // Paint passes the DC its canvas already holds, paint_list a different one. Only a DC set here
  // is taken off again, otherwise Paint would lose its canvas halfway through.
  bool borrowed = m_canvas.Handle() != dc;
  if (borrowed) m_canvas.SetHandle(dc);
  // Set afresh for each item, because the shared canvas may still have the previous item's
  // highlight or disabled colours.
  m_canvas.Font()->Assign(m_font);
  m_canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
  m_canvas.Brush()->SetColor(m_color);
  if (state.Contains(odSelected)) {
    m_canvas.Brush()->SetColor(clHighlight);
    m_canvas.Font()->SetColor(clHighlightText);
  }
  if (!Enabled()) state.Include(odDisabled);
  // RestoreDC ends the clip and undoes what a handler changed in the DC, also when the handler
  // throws. The focus rectangle comes after it, so neither the clip nor the item's drawing hides
  // it.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  try {
    DrawItem(index, TRect::from_rect(r), state);
  } catch (...) {
    RestoreDC(dc, saved);
    if (borrowed) m_canvas.SetHandle(nullptr);
    throw;
  }
  RestoreDC(dc, saved);
  if (state.Contains(odFocused)) DrawFocusRect(dc, &r);
  if (borrowed) m_canvas.SetHandle(nullptr);
}

// == 3. The field =================================================================================
RECT TCustomComboBox::button_rect() const {
  TRect c = ClientRect();
  // As wide as a scroll bar, but shrinking to 0 on a narrow control. With a 16-pixel bar, a client
  // area of 145 x 21 gives a button from x 127 to 143 and y 2 to 19; field_rect then gives 3 to
  // 126 and 3 to 18.
  int w = std::min(ScrollBar::width(), std::max(0, c.Width() - 2 * kBorder));
  return RECT{c.Width() - kBorder - w, kBorder, c.Width() - kBorder, c.Height() - kBorder};
}

RECT TCustomComboBox::field_rect() const {
  TRect c = ClientRect();
  RECT b = button_rect();
  return RECT{kBorder + 1, kBorder + 1, std::max<LONG>(kBorder + 1, b.left - 1), std::max(kBorder + 1, c.Height() - kBorder - 1)};
}

void TCustomComboBox::Paint() {
  HDC dc = Canvas()->Handle();
  RECT all = ClientRect().to_rect();
  RECT inner = all;
  InflateRect(&inner, -kBorder, -kBorder);
  HBRUSH bg = CreateSolidBrush(ColorToRGB(m_color));
  FillRect(dc, &inner, bg);
  DeleteObject(bg);
  RECT f = field_rect();
  TOwnerDrawState state{odComboBoxEdit};
  if (Focused()) state += TOwnerDrawState{odSelected, odFocused};
  if (m_index >= 0) {
    draw_item_on(dc, m_index, f, state);
  } else if (Focused()) {
    DrawFocusRect(dc, &f);
  }
  RECT b = button_rect();
  bool pressed = m_press == Press::Field;
  draw_button_face(dc, b, pressed);
  if (pressed) OffsetRect(&b, 1, 1);
  draw_arrow(dc, b, ArrowDir::Down, Enabled());
  DrawEdge(dc, &all, EDGE_SUNKEN, BF_RECT);
}

// == 4. The drop-down list ==========================================================================
void TCustomComboBox::SetDroppedDown(bool down) {
  if (down == m_dropped) return;
  if (down) {
    if (!HandleAllocated() || !Showing()) return;
    // Set before OnDropDown, so that items filled in by the handler are placed through
    // items_changed, and a handler's SetDroppedDown(false) is noticed below.
    m_dropped = true;
    m_hot = m_index;
    m_list_top = 0;
    if (OnDropDown) OnDropDown(this);
    if (!m_dropped) return;  // the handler closed it again
    place_list();
    // Only after place_list are the list's height and scroll bar known, and set_hot needs both to
    // bring the selected item into view.
    if (m_hot >= 0) set_hot(m_hot);
    ShowWindow(m_list, SW_SHOWNA);
    SetWindowPos(m_list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetCapture(m_handle);
  } else {
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: the callback in
    // WndProc then finds the list closed and does nothing.
    m_dropped = false;
    stop_bar_press();
    m_press = Press::None;
    if (m_list) ShowWindow(m_list, SW_HIDE);
    if (GetCapture() == m_handle) ReleaseCapture();
    if (OnCloseUp) OnCloseUp(this);
  }
  Invalidate();
}

// Counts the whole items that fit from `top` on: with a list height of 100 and items of 40 the
// result is 2. At least 1, even when one item is taller than the list.
int TCustomComboBox::list_visible_from(int top) const {
  int n = 0, used = 0;
  for (int i = std::max(0, top); i < m_items.Count(); ++i) {
    used += item_height(i);
    if (used > m_list_height) break;
    ++n;
  }
  return std::max(1, n);
}

// Sizes and places the list window below the control (above it when the
// screen ends there).
void TCustomComboBox::place_list() {
  if (!m_list) {
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, kListClass, &wc)) {
      WNDCLASS reg;
      reg.lpfnWndProc = combo_list_proc;
      reg.hCursor = LoadCursor(nullptr, IDC_ARROW);
      reg.lpszClassName = kListClass;
      RegisterClass(&reg);
    }
    HWND owner = GetAncestor(m_handle, GA_ROOT);
    m_list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kListClass, "", WS_POPUP, 0, 0, 1, 1, owner,
                            nullptr, nullptr, nullptr);
    SetWindowLongPtr(m_list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  int n = m_items.Count();
  // The height comes from the first m_drop_count items and stays the same while scrolling, so with
  // varying item heights the number of rows in view changes.
  int shown = std::min(n, m_drop_count);
  int h = 0;
  for (int i = 0; i < shown; ++i) h += item_height(i);
  if (shown == 0) h = ItemHeight();
  m_list_height = h;
  m_bar_shown = n > m_drop_count;
  // As wide as the widest item (with the scroll bar beside the items when
  // it shows), never narrower than the control nor wider than the screen.
  const int screen_w = GetSystemMetrics(SM_CXSCREEN);
  int widest = 0;
  for (int i = 0; i < n; ++i) widest = std::max(widest, ItemWidth(i));
  // The 2 is the frame, a pixel on each side. A control of 145 with a widest item of 180 and a
  // 16-pixel bar gets 198.
  int width = std::max(m_width, widest + 2 + (m_bar_shown ? ScrollBar::width() : 0));
  width = std::clamp(width, 8, std::max(8, screen_w));
  // The largest top that still fills the list.
  int max_top = 0;
  // Adds up heights from the last item back. With 20 items of 16 pixels and a list height of 128,
  // items 19 down to 12 fit, so max_top is 12; when all items fit it is 0.
  for (int t = n - 1, used = 0; t >= 0; --t) {
    used += item_height(t);
    if (used > m_list_height) break;
    max_top = t;
  }
  m_list_top = std::clamp(m_list_top, 0, max_top);
  if (m_bar_shown) {
    m_bar.set_rect(RECT{width - 1 - ScrollBar::width(), 1, width - 1, h + 1});
    m_bar.set_range(max_top, list_visible_from(m_list_top));
    m_bar.set_pos(m_list_top);
  } else {
    m_bar.set_rect(RECT{});
  }
  POINT below{0, m_height};
  win::ClientToScreen(m_handle, &below);
  int total = h + 2;
  int y = below.y;
  // On a screen 600 high, a list of 130 under a control that ends at 500 would reach 630; with the
  // control's top at 479 it goes to 349. When there is no room above either, it stays below.
  if (y + total > GetSystemMetrics(SM_CYSCREEN)) {
    POINT above{0, 0};
    win::ClientToScreen(m_handle, &above);
    if (above.y - total >= 0) y = above.y - total;
  }
  // A list wider than the control may run off the screen's right edge: it
  // moves left, so the ends of the longest names stay in sight.
  const int x = std::max(0, std::min<int>(below.x, screen_w - width));
  SetWindowPos(m_list, nullptr, x, y, width, total, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(m_list, nullptr, FALSE);
}

// Rows start at y 1, inside the frame, with the item at m_list_top. The result holds only for that
// item and those after it.
RECT TCustomComboBox::list_item_rect(int index) const {
  RECT client{};
  if (m_list) GetClientRect(m_list, &client);
  int right = m_bar_shown ? m_bar.rect().left : client.right - 1;
  int y = 1;
  for (int i = m_list_top; i < index; ++i) y += item_height(i);
  return RECT{1, y, right, y + item_height(index)};
}

int TCustomComboBox::list_item_at(POINT p) const {
  if (!m_list || !over_list(p)) return -1;
  if (m_bar_shown && PtInRect(&m_bar.rect(), p)) return -1;
  int y = 1;
  for (int i = m_list_top; i < m_items.Count(); ++i) {
    int h = item_height(i);
    if (p.y >= y && p.y < y + h) return i;
    y += h;
    if (y > m_list_height + 1) break;
  }
  return -1;
}

bool TCustomComboBox::over_list(POINT p) const {
  if (!m_list) return false;
  RECT client;
  GetClientRect(m_list, &client);
  return PtInRect(&client, p) != 0;
}

// The combo box has the capture, so mouse positions are relative to it even over the list; they
// are converted by way of the screen. Needs m_list, so call it only while dropped.
POINT TCustomComboBox::to_list(int x, int y) const {
  POINT p{x, y};
  win::ClientToScreen(m_handle, &p);
  win::ScreenToClient(m_list, &p);
  return p;
}

void TCustomComboBox::list_scroll_to(int top) {
  if (!m_bar_shown) return;
  // The list takes the position the bar settled on, not the one asked for. The page is then
  // counted again, as a new top may show a different number of items.
  m_bar.set_pos(top);
  if (m_bar.pos() == m_list_top) return;
  m_list_top = m_bar.pos();
  m_bar.set_range(m_bar.max_pos(), list_visible_from(m_list_top));
  InvalidateRect(m_list, nullptr, FALSE);
}

// Highlights an item of the dropped list and scrolls it into view.
void TCustomComboBox::set_hot(int index) {
  if (index < -1 || index >= m_items.Count()) return;
  m_hot = index;
  if (index >= 0) {
    if (index < m_list_top) {
      list_scroll_to(index);
    } else {
      // Goes down one item at a time until the item is wholly in view, because with varying
      // heights the distance does not follow from the index. It stops when the list no longer
      // moves, as it does without a scroll bar.
      while (index >= m_list_top + list_visible_from(m_list_top) && m_list_top < index) {
        int before = m_list_top;
        list_scroll_to(m_list_top + 1);
        if (m_list_top == before) break;
      }
    }
  }
  if (m_list) InvalidateRect(m_list, nullptr, FALSE);
}

void TCustomComboBox::paint_list(HDC dc) {
  RECT client;
  GetClientRect(m_list, &client);
  HBRUSH bg = CreateSolidBrush(ColorToRGB(m_color));
  FillRect(dc, &client, bg);
  DeleteObject(bg);
  int bottom = m_list_height + 1;
  for (int i = m_list_top; i < m_items.Count(); ++i) {
    RECT r = list_item_rect(i);
    // The last row may be cut off at the bottom; the frame is drawn last and covers what reaches
    // into its line.
    if (r.top >= bottom) break;
    TOwnerDrawState state;
    if (i == m_hot) state += TOwnerDrawState{odSelected, odFocused};
    draw_item_on(dc, i, r, state);
  }
  if (m_bar_shown) m_bar.paint(dc, m_scroll.held(m_bar));
  // The usual black frame vanishes on a dark list (the panel's is black):
  // there the frame is the grey of a shadow.
  const COLORREF back = ColorToRGB(m_color);
  // The weights add up to 100, so the result runs from 0 to 255. Pure blue gives 255 * 11 / 100 =
  // 28 and the grey frame, white gives 255 and the usual one.
  const int brightness = (GetRValue(back) * 30 + GetGValue(back) * 59 + GetBValue(back) * 11) / 100;
  FrameRect(dc, &client, GetSysColorBrush(brightness < 64 ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME));
}

// == 5. Keys ==========================================================================================
bool TCustomComboBox::wants_key(WORD key) const {
  // Return and Escape are wanted only while the list is down, where they choose and cancel.
  switch (key) {
    case VK_RETURN: case VK_ESCAPE: return m_dropped;
    case VK_TAB: return false;
    default: return true;
  }
}

void TCustomComboBox::key_down(WORD& key, TShiftState shift) {
  int n = m_items.Count();
  bool alt = shift.Contains(ssAlt);
  if ((key == VK_F4) || (alt && (key == VK_DOWN || key == VK_UP))) {
    if (m_dropped) {
      // The index is copied and the list closed before the choice, so OnCloseUp runs ahead of
      // OnChange. user_choose checks the index again, in case that handler changed the items.
      int hot = m_hot;
      SetDroppedDown(false);
      user_choose(hot);
    } else {
      SetDroppedDown(true);
    }
    key = 0;
    return;
  }
  // While the list is down the keys move only the highlight; further below, with the list closed,
  // they select at once.
  if (m_dropped) {
    int cur = m_hot, page = std::max(1, list_visible_from(m_list_top));
    switch (key) {
      case VK_RETURN: {
        int hot = m_hot;
        SetDroppedDown(false);
        user_choose(hot);
        break;
      }
      case VK_ESCAPE: SetDroppedDown(false); break;
      case VK_UP: case VK_LEFT: set_hot(std::max(0, cur - 1)); break;
      case VK_DOWN: case VK_RIGHT: set_hot(std::min(n - 1, cur + 1)); break;
      // Pages overlap by one item: with 8 in view, Page Up from item 10 goes to 3, and Page Down
      // from 3 goes to 10.
      case VK_PRIOR: set_hot(std::max(0, cur - page + 1)); break;
      case VK_NEXT: set_hot(std::min(n - 1, (cur < 0 ? 0 : cur) + page - 1)); break;
      case VK_HOME: set_hot(n > 0 ? 0 : -1); break;
      case VK_END: set_hot(n - 1); break;
      default: return;
    }
    key = 0;
    return;
  }
  if (n == 0) return;
  int cur = m_index;
  switch (key) {
    case VK_UP: case VK_LEFT: user_choose(std::max(0, cur - 1)); break;
    case VK_DOWN: case VK_RIGHT: user_choose(std::min(n - 1, cur + 1)); break;
    case VK_PRIOR: user_choose(std::max(0, cur - m_drop_count + 1)); break;
    case VK_NEXT: user_choose(std::min(n - 1, std::max(0, cur) + m_drop_count - 1)); break;
    case VK_HOME: user_choose(0); break;
    case VK_END: user_choose(n - 1); break;
    default: return;
  }
  key = 0;
}

// A letter goes to the next item that starts with it (case-insensitively).
void TCustomComboBox::key_press(TKeyChar& key) {
  if (key <= 32 || key > 126) return;
  int n = m_items.Count();
  int from = m_dropped ? m_hot : m_index;
  auto low = static_cast<unsigned char>(std::tolower(static_cast<int>(key)));
  for (int step = 1; step <= n; ++step) {
    // Starts after the current item and wraps round, reaching the current one last. With 3 items
    // and item 2 current the order is 0, 1, 2; with none current it also starts at 0. An empty
    // list never gets here, so n is not 0.
    int i = ((from < 0 ? -1 : from) + step) % n;
    const std::string& s = m_items[i];
    if (!s.empty() && std::tolower(static_cast<unsigned char>(s[0])) == low) {
      if (m_dropped) set_hot(i);
      else user_choose(i);
      break;
    }
  }
  key = 0;
}

void TCustomComboBox::focus_changed(bool focused) {
  // Losing the focus closes the list without choosing. The redraw is needed either way, since
  // Paint highlights the field only when focused.
  if (!focused) SetDroppedDown(false);
  Invalidate();
}

// == 6. Mouse, wheel and timers ===========================================================================
void TCustomComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  POINT own{x, y};
  RECT client = ClientRect().to_rect();
  if (!m_dropped) {
    if (!PtInRect(&client, own)) return;
    if (CanFocus() && !Focused()) SetFocus();
    SetDroppedDown(true);
    // OnDropDown may have closed the list again. If not, the button is still held from the press
    // on the field, and m_entered_list records whether the mouse reaches an item before the
    // release.
    if (m_dropped) {
      m_press = Press::Field;
      m_entered_list = false;
      Invalidate();
    }
    return;
  }
  POINT lp = to_list(x, y);
  if (over_list(lp)) {
    if (m_bar_shown && PtInRect(&m_bar.rect(), lp)) {
      // The field holds the capture while the list is down.
      m_scroll.begin(m_handle, m_bar, lp, bar_step(), false);
      InvalidateRect(m_list, nullptr, FALSE);
      return;
    }
    m_press = Press::List;
    int i = list_item_at(lp);
    if (i >= 0) set_hot(i);
    return;
  }
  // A press on the field closes the list; anywhere else too, choosing nothing.
  SetDroppedDown(false);
}

void TCustomComboBox::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (!m_dropped) return;
  POINT lp = to_list(x, y);
  m_scroll.moved(lp);
  // While the bar is held, passing over items must not move the highlight; dragging scrolls the
  // list instead.
  if (m_scroll.dragging()) {
    list_scroll_to(m_bar.drag_pos(lp));
    return;
  }
  if (m_scroll.active()) return;
  int i = list_item_at(lp);
  if (i >= 0) {
    if (m_press != Press::None) m_entered_list = true;
    if (i != m_hot) set_hot(i);
  }
}

void TCustomComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button != TMouseButton::mbLeft || !m_dropped) return;
  if (m_scroll.active()) {
    stop_bar_press();
    return;
  }
  Press was = m_press;
  m_press = Press::None;
  Invalidate();
  POINT lp = to_list(x, y);
  int i = list_item_at(lp);
  // A press that began in the list chooses the item under the release. One that opened the list
  // does so only if the mouse has moved over an item since, so a plain click on the field leaves
  // the list open.
  if (i >= 0 && (was == Press::List || (was == Press::Field && m_entered_list))) {
    SetDroppedDown(false);
    user_choose(i);
  }
}

ScrollBarPress::Step TCustomComboBox::bar_step() {
  return [this](ScrollBar&, ScrollBar::Part part) {
    // Top and page are read when the step runs, not when it is made, so repeated steps go on from
    // the current place.
    list_scroll_to(m_list_top + ScrollBar::step(part, 1, list_visible_from(m_list_top)));
  };
}

void TCustomComboBox::stop_bar_press() {
  m_scroll.end(m_handle);
  if (m_list) InvalidateRect(m_list, nullptr, FALSE);
}

void TCustomComboBox::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEWHEEL: {
      int notches = wheel_notches(m.WParam);
      if (m_dropped) {
        list_scroll_to(m_list_top - notches * kWheelLines);
      } else if (m_items.Count() > 0 && notches != 0) {
        // The test for 0 notches matters when nothing is selected: clamping -1 into the range
        // would otherwise select item 0.
        user_choose(std::clamp(m_index - notches, 0, m_items.Count() - 1));
      }
      m.Result = 0;
      return;
    }
    case WM_TIMER:
    case WM_CAPTURECHANGED:
      // Anyone else taking the mouse closes the list.
      if (m_scroll.owner_message(m_handle, m, bar_step(), [this] { if (m_dropped) SetDroppedDown(false); })) return;
      break;
    case WM_CANCELMODE:
      SetDroppedDown(false);
      break;
  }
  TCustomControl::WndProc(m);
}

}  // namespace forms
