// The LISTBOX class: a list of text items with one selection, sorted or in
// insertion order, keyboard and mouse selection with LBN_SELCHANGE (every
// click on an item, every key that moves the selection) and LBN_DBLCLK
// (LBS_NOTIFY), type-ahead by first letter, owner-drawn fixed items, and a
// vertical scroll bar once the items outgrow the box.
#include "user/controls/controls_data.h"
#include "user/controls/controls_draw.h"
#include "user/controls/controls_scroll.h"
#include "common/utf8.h"
#include "user/core/core.h"
#include "user/dialogs/dialog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

using namespace win;

namespace {

// Messages enter listbox_proc, which works on the ListData of the window: the items, the selected
// index and the top row. Choices by mouse, keyboard or message go through select, which limits the
// index, scrolls it into view and reports whether anything changed; inserting and deleting only
// shift the index. select does not notify, so the parent hears of the user's choices but not of
// those a program makes with a message. Whatever changes the number of items, the row height or
// the window size has to call sync_bar, which brings the top row back into range and updates the
// scroll bar.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
};

struct ListData {
  std::vector<Item> items;
  // -1 for none, otherwise an index into items; inserting and deleting have to keep it on the same
  // item.
  int sel = -1;
  // Index of the item drawn in the first row.
  int top = 0;
  int item_height = 0;  // 0 until known from the font
  bool focused = false;
  bool tracking = false;
  HFONT font = nullptr;
  VScrollBar bar;
};

ControlData<ListData>& table() {
  static ControlData<ListData> t;
  return t;
}

ListData* data(HWND hwnd) { return table().get(hwnd); }
DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool owner_drawn(HWND hwnd) { return (style_of(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// An owner-drawn list without LBS_HASSTRINGS keeps just a value for each item, and its text stays
// empty.
bool has_strings(HWND hwnd) { return !owner_drawn(hwnd) || (style_of(hwnd) & LBS_HASSTRINGS); }

// Measured on first use and then kept; setting the field back to 0 makes the next call measure the
// current font.
int item_height(HWND hwnd, ListData* d) {
  if (d->item_height <= 0) d->item_height = TextDC(hwnd).line_height();
  return d->item_height;
}

int visible_count(HWND hwnd, ListData* d) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  // Counts whole rows only: a height of 100 with rows of 16 gives 6. The minimum of 1 keeps paging
  // and scrolling meaningful in a tiny box.
  return std::max<int>(1, (rc.bottom - rc.top) / item_height(hwnd, d));
}

bool bar_shown(HWND hwnd, ListData* d) {
  // LBS_DISABLENOSCROLL keeps the bar in place even when all items fit.
  return (style_of(hwnd) & WS_VSCROLL) &&
         (static_cast<int>(d->items.size()) > visible_count(hwnd, d) || (style_of(hwnd) & LBS_DISABLENOSCROLL));
}

void sync_bar(HWND hwnd, ListData* d) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int vis = visible_count(hwnd, d);
  // Leaves no empty rows at the bottom while items are hidden above: with 20 items and 6 visible,
  // top is at most 14. With fewer items than rows it is 0.
  d->top = std::clamp(d->top, 0, std::max(0, static_cast<int>(d->items.size()) - vis));
  d->bar.dock_right(rc);
  d->bar.set_range(static_cast<int>(d->items.size()), vis);
  d->bar.set_pos(d->top);
}

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void ensure_visible(HWND hwnd, ListData* d, int index) {
  if (index < 0) return;
  int vis = visible_count(hwnd, d);
  // Scrolls no further than needed, so the item ends up in the first or the last whole row.
  if (index < d->top) d->top = index;
  if (index >= d->top + vis) d->top = index - vis + 1;
  sync_bar(hwnd, d);
}

void notify(HWND hwnd, WORD code) {
  // Without LBS_NOTIFY the parent hears nothing. Otherwise its handler runs before this returns
  // and may destroy the window.
  if (style_of(hwnd) & LBS_NOTIFY) notify_parent(hwnd, code);
}

// Selects `index` (-1: none); true when the selection changed.
bool select(HWND hwnd, ListData* d, int index) {
  // An index past the end selects the last item: 9 in a list of 5 becomes 4. In an empty list it
  // becomes -1.
  if (index >= static_cast<int>(d->items.size())) index = static_cast<int>(d->items.size()) - 1;
  if (index < -1) index = -1;
  if (style_of(hwnd) & LBS_NOSEL) index = -1;
  // Callers rely on this to send LBN_SELCHANGE only for real changes.
  if (d->sel == index) return false;
  d->sel = index;
  ensure_visible(hwnd, d, index);
  redraw(hwnd);
  return true;
}

bool less_nocase(const std::string& a, const std::string& b) {
  return utf8::to_lower(a) < utf8::to_lower(b);
}

bool starts_nocase(const std::string& text, const std::string& prefix) {
  std::string t = utf8::to_lower(text), p = utf8::to_lower(prefix);
  // A text shorter than the prefix compares unequal, and an empty prefix matches each item.
  return t.compare(0, p.size(), p) == 0;
}

LRESULT insert(HWND hwnd, ListData* d, int index, LPARAM lp) {
  Item item;
  // lp is a string or a bare value depending on the style, so it must not be read as a pointer
  // before this test.
  if (has_strings(hwnd)) {
    auto text = reinterpret_cast<LPCSTR>(lp);
    item.text = (text && !IS_INTRESOURCE(text)) ? text : "";
  } else {
    item.data = static_cast<ULONG_PTR>(lp);
  }
  // A negative index, or one past the end, appends.
  if (index < 0 || index > static_cast<int>(d->items.size())) index = static_cast<int>(d->items.size());
  d->items.insert(d->items.begin() + index, std::move(item));
  // An item put at or before the selected one pushes it down: with 2 selected, inserting at 2
  // makes it 3. With no selection -1 stays, as index is not negative here.
  if (d->sel >= index) ++d->sel;
  sync_bar(hwnd, d);
  redraw(hwnd);
  return index;
}

int item_at(HWND hwnd, ListData* d, int y) {
  int i = d->top + y / item_height(hwnd, d);
  // The sign of y needs its own test, because a small negative y divided by the height gives 0 and
  // would hit the top item.
  return (y < 0 || i >= static_cast<int>(d->items.size())) ? -1 : i;
}

void paint(HWND hwnd, ListData* d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  bool bar = bar_shown(hwnd, d);
  // Brings top into range before the rows are drawn from it.
  if (bar) sync_bar(hwnd, d);
  RECT area = rc;
  if (bar) area.right -= kControlScrollWidth;
  HGDIOBJ old_font = select_control_font(hwnd, dc);
  HBRUSH brush = control_brush(hwnd, dc, WM_CTLCOLORLISTBOX);
  // Read after control_brush, where the parent can set the text colour for this DC.
  COLORREF text_color = GetTextColor(dc);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  FillRect(dc, &area, brush);
  int h = item_height(hwnd, d);
  SetBkMode(dc, TRANSPARENT);
  int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  for (int i = d->top; i < static_cast<int>(d->items.size()); ++i) {
    RECT ir{area.left, area.top + (i - d->top) * h, area.right, area.top + (i - d->top + 1) * h};
    // A row that is partly in view is still drawn and cut off by the clip.
    if (ir.top >= area.bottom) break;
    bool selected = i == d->sel;
    if (owner_drawn(hwnd)) {
      DRAWITEMSTRUCT di;
      di.CtlType = ODT_LISTBOX;
      di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      di.itemID = static_cast<UINT>(i);
      di.itemAction = ODA_DRAWENTIRE;
      di.itemState = (selected ? ODS_SELECTED : 0) | (selected && d->focused ? ODS_FOCUS : 0) |
                     (enabled ? 0 : ODS_DISABLED);
      di.hwndItem = hwnd;
      di.hDC = dc;
      di.rcItem = ir;
      di.itemData = d->items[static_cast<std::size_t>(i)].data;
      // The parent draws the whole row, selection and focus included. SendMessage returns only
      // when it has finished, so the structure can live on the stack.
      SendMessage(GetParent(hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      continue;
    }
    if (selected) fill_sys(dc, ir, COLOR_HIGHLIGHT);
    SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);
    RECT tr = ir;
    tr.left += 2;
    DrawText(dc, d->items[static_cast<std::size_t>(i)].text.c_str(), -1, &tr,
             DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
    if (selected && d->focused) DrawFocusRect(dc, &ir);
  }
  // Focused without a selection (or items), the list still shows the focus.
  if (d->focused && d->sel < 0 && !owner_drawn(hwnd)) {
    RECT fr{area.left, area.top, area.right, area.top + h};
    DrawFocusRect(dc, &fr);
  }
  // Lifts the clip, which leaves out the strip where the scroll bar goes.
  RestoreDC(dc, saved);
  if (bar) d->bar.paint(dc);
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

void key(HWND hwnd, ListData* d, WPARAM vk) {
  int n = static_cast<int>(d->items.size());
  if (n == 0) return;
  // One row less than is visible, so a row of context remains: 6 visible rows move by 5.
  int page = std::max(visible_count(hwnd, d) - 1, 1);
  int cur = d->sel;
  int next = cur;
  switch (vk) {
    // With nothing selected, up picks the first item; down gets there too, since -1 + 1 is 0.
    case VK_UP: case VK_LEFT: next = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: case VK_RIGHT: next = cur + 1; break;
    case VK_PRIOR: next = cur - page; break;
    case VK_NEXT: next = cur < 0 ? page : cur + page; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    default: return;
  }
  // Moves past either end stop at the last item there. When that one is already selected, select
  // returns false and no notification goes out.
  next = std::clamp(next, 0, n - 1);
  if (select(hwnd, d, next)) notify(hwnd, LBN_SELCHANGE);
}

void type_ahead(HWND hwnd, ListData* d, char32_t c) {
  int n = static_cast<int>(d->items.size());
  if (n == 0 || !has_strings(hwnd) || c < 0x20) return;
  std::string prefix = utf8::encode(c);
  for (int k = 1; k <= n; ++k) {
    // Starts behind the selection and wraps round to it last: with 5 items and 3 selected the
    // order is 4, 0, 1, 2, 3. Pressing the same letter again thus goes through all items that
    // begin with it.
    int i = (std::max(d->sel, -1) + k) % n;
    if (starts_nocase(d->items[static_cast<std::size_t>(i)].text, prefix)) {
      if (select(hwnd, d, i)) notify(hwnd, LBN_SELCHANGE);
      return;
    }
  }
}

// Looks at each item once, beginning after start and wrapping round, so start itself is tried last
// and -1 begins at item 0. Case is ignored in the exact search too.
LRESULT find(ListData* d, WPARAM start, LPARAM lp, bool exact) {
  auto text = reinterpret_cast<LPCSTR>(lp);
  int n = static_cast<int>(d->items.size());
  if (text == nullptr || n == 0) return LB_ERR;
  std::string t = text;
  int from = static_cast<int>(static_cast<INT>(start));
  for (int k = 1; k <= n; ++k) {
    int i = ((from < 0 ? -1 : from) + k) % n;
    const std::string& s = d->items[static_cast<std::size_t>(i)].text;
    if (exact ? utf8::to_lower(s) == utf8::to_lower(t) : starts_nocase(s, t)) return i;
  }
  return LB_ERR;
}

LRESULT listbox_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ListData* d = data(hwnd);
  if (d == nullptr && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wp, lp);
  // Taken once at the start of the message; code that adds or removes items must not use it
  // afterwards as the current number.
  int count = d ? static_cast<int>(d->items.size()) : 0;
  // The cast to a signed value makes -1 fail the test instead of passing as a huge index.
  auto valid = [&](WPARAM i) { return static_cast<int>(static_cast<INT>(i)) >= 0 && static_cast<int>(i) < count; };
  switch (msg) {
    case WM_NCCREATE:
      table().create(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_CREATE:
      if (style_of(hwnd) & LBS_OWNERDRAWFIXED) {
        MEASUREITEMSTRUCT mi;
        mi.CtlType = ODT_LISTBOX;
        mi.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        // The parent finds the font's row height filled in and may leave or change it.
        mi.itemHeight = static_cast<UINT>(item_height(hwnd, d));
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
        // A height outside 1 to 255 is ignored, and the one from the font stays.
        if (mi.itemHeight > 0 && mi.itemHeight < 256) d->item_height = static_cast<int>(mi.itemHeight);
      }
      return 0;
    case WM_NCDESTROY:
      table().destroy(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(hwnd, d);
      return 0;
    case WM_SIZE:
      sync_bar(hwnd, d);
      redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      control_focus_changed(hwnd, d->focused, msg == WM_SETFOCUS, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS,
                            style_of(hwnd) & LBS_NOTIFY);
      return 0;
    case WM_KEYDOWN:
      key(hwnd, d, wp);
      return 0;
    case WM_CHAR:
      type_ahead(hwnd, d, static_cast<char32_t>(wp));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Taking the focus notifies the parent, which may destroy the window.
      if (!IsWindow(hwnd)) return 0;
      if (bar_shown(hwnd, d)) {
        // The bar has to know the current size and range before it judges whether the press is on
        // it.
        sync_bar(hwnd, d);
        if (d->bar.mouse_down(hwnd, p, d->top)) return 0;
      }
      // A click on an item is a choice even when it was selected already;
      // the second press of a double click only when it moved.
      int i = item_at(hwnd, d, p.y);
      // select stands first in the condition so that it runs for either message.
      if (i >= 0 && (select(hwnd, d, i) || msg == WM_LBUTTONDOWN)) notify(hwnd, LBN_SELCHANGE);
      if (!IsWindow(hwnd)) return 0;
      // A double click ends here: the parent has been told and may have closed the window, so no
      // drag is started.
      if (msg == WM_LBUTTONDBLCLK && i >= 0) {
        notify(hwnd, LBN_DBLCLK);
        return 0;
      }
      d->tracking = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (!d->bar.mouse_move(hwnd, p, d->top) && d->tracking) {
        // A pointer above or below the box counts as being on the first or last whole row: with 6
        // rows of 16 pixels y is held within 0 to 95.
        int i = item_at(hwnd, d, std::clamp<int>(p.y, 0, visible_count(hwnd, d) * item_height(hwnd, d) - 1));
        if (i >= 0 && select(hwnd, d, i)) notify(hwnd, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_TIMER:
      if (d->bar.end_or_repeat(hwnd, msg, wp, d->tracking, d->top)) return 0;
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_MOUSEWHEEL:
      sync_bar(hwnd, d);
      d->bar.wheel(hwnd, GET_WHEEL_DELTA_WPARAM(wp), d->top);
      return 0;
    case WM_ENABLE:
      redraw(hwnd);
      return 0;
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wp);
      // The height of owner-drawn rows is the parent's choice, so a new font does not reset it.
      if (!owner_drawn(hwnd)) d->item_height = 0;
      if (lp) redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case LB_ADDSTRING: {
      int at = count;
      if ((style_of(hwnd) & LBS_SORT) && has_strings(hwnd) && lp && !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(lp))) {
        std::string t = reinterpret_cast<LPCSTR>(lp);
        // Finds the place behind any equal items, ignoring case: "b" added to "a", "B", "c" goes
        // to 2. The search relies on the list being in this order, which LB_INSERTSTRING does not
        // look after.
        auto it = std::upper_bound(d->items.begin(), d->items.end(), t,
                                   [](const std::string& a, const Item& b) { return less_nocase(a, b.text); });
        at = static_cast<int>(it - d->items.begin());
      }
      return insert(hwnd, d, at, lp);
    }
    case LB_INSERTSTRING: {
      int at = static_cast<int>(static_cast<INT>(wp));
      // Only an index past the end is refused; a negative one is passed on and appends.
      if (at > count) return LB_ERR;
      return insert(hwnd, d, at, lp);
    }
    case LB_DELETESTRING: {
      if (!valid(wp)) return LB_ERR;
      int i = static_cast<int>(wp);
      d->items.erase(d->items.begin() + i);
      // Deleting the selected item leaves none selected; deleting one above it moves the index up
      // with its item.
      if (d->sel == i) d->sel = -1;
      else if (d->sel > i) --d->sel;
      sync_bar(hwnd, d);
      redraw(hwnd);
      return static_cast<LRESULT>(d->items.size());
    }
    case LB_RESETCONTENT:
      d->items.clear();
      d->sel = -1;
      d->top = 0;
      sync_bar(hwnd, d);
      redraw(hwnd);
      return 0;
    case LB_SETCURSEL: {
      int i = static_cast<int>(static_cast<INT>(wp));
      // An index out of range clears the selection as well as reporting an error. -1 clears it
      // too, and also returns LB_ERR.
      if (i < -1 || i >= count) {
        select(hwnd, d, -1);
        return LB_ERR;
      }
      select(hwnd, d, i);
      return i < 0 ? LB_ERR : i;
    }
    case LB_GETCURSEL:
      return d->sel;
    case LB_SETSEL:
      // -1 addresses all items, but the list holds one selection, so setting picks the first item
      // and clearing removes whatever is selected.
      if (static_cast<int>(static_cast<INT>(lp)) == -1) {
        select(hwnd, d, wp ? 0 : -1);
        return 0;
      }
      if (!valid(static_cast<WPARAM>(lp))) return LB_ERR;
      // Clearing an item that is not the selected one passes the present selection back in and
      // changes nothing.
      select(hwnd, d, wp ? static_cast<int>(lp) : (d->sel == static_cast<int>(lp) ? -1 : d->sel));
      return 0;
    case LB_GETSEL:
      if (!valid(wp)) return LB_ERR;
      return static_cast<int>(wp) == d->sel ? 1 : 0;
    case LB_GETTEXT: {
      if (!valid(wp)) return LB_ERR;
      const Item& item = d->items[wp];
      auto* buf = reinterpret_cast<LPSTR>(lp);
      if (!has_strings(hwnd)) {
        if (buf) *reinterpret_cast<ULONG_PTR*>(buf) = item.data;
        return sizeof(ULONG_PTR);
      }
      // As the system's, the buffer must hold the whole text and its NUL.
      if (buf) {
        item.text.copy(buf, item.text.size());
        buf[item.text.size()] = '\0';
      }
      return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
      if (!valid(wp)) return LB_ERR;
      return has_strings(hwnd) ? static_cast<LRESULT>(d->items[wp].text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETCOUNT:
      return count;
    case LB_GETITEMDATA:
      if (!valid(wp)) return LB_ERR;
      return static_cast<LRESULT>(d->items[wp].data);
    case LB_SETITEMDATA:
      if (!valid(wp)) return LB_ERR;
      d->items[wp].data = static_cast<ULONG_PTR>(lp);
      return 0;
    case LB_GETTOPINDEX:
      return d->top;
    case LB_SETTOPINDEX:
      // In an empty list any index is accepted, and sync_bar turns it into 0.
      if (count > 0 && !valid(wp)) return LB_ERR;
      d->top = static_cast<int>(wp);
      sync_bar(hwnd, d);
      redraw(hwnd);
      return 0;
    case LB_FINDSTRING:
      return find(d, wp, lp, false);
    case LB_FINDSTRINGEXACT:
      return find(d, wp, lp, true);
    case LB_SELECTSTRING: {
      LRESULT i = find(d, wp, lp, false);
      // The selection changes only on a match, and the parent is not notified because the program
      // asked for it.
      if (i != LB_ERR) select(hwnd, d, static_cast<int>(i));
      return i;
    }
    case LB_GETITEMHEIGHT:
      return item_height(hwnd, d);
    case LB_SETITEMHEIGHT:
      if (lp <= 0 || lp > 255) return LB_ERR;
      d->item_height = static_cast<int>(lp);
      sync_bar(hwnd, d);
      redraw(hwnd);
      return 0;
    case LB_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lp);
      if (r == nullptr || !valid(wp)) return LB_ERR;
      RECT rc;
      GetClientRect(hwnd, &rc);
      // The rectangle is relative to the top row, so an item scrolled out of view gets one above
      // or below the client area.
      int h = item_height(hwnd, d), i = static_cast<int>(wp);
      *r = RECT{rc.left, (i - d->top) * h, rc.right - (bar_shown(hwnd, d) ? kControlScrollWidth : 0), (i - d->top + 1) * h};
      return 0;
    }
    case LB_ITEMFROMPOINT: {
      int y = GET_Y_LPARAM(lp);
      int i = item_at(hwnd, d, y);
      // The high word 1 says that the point is on no item, and the low word then names the last
      // one: 2 in a list of 3, and 0 in an empty list.
      if (i < 0) return MAKELONG(static_cast<WORD>(std::max(count - 1, 0)), 1);
      return MAKELONG(static_cast<WORD>(i), 0);
    }
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

SystemClasses s_listbox_class("ListBox", listbox_proc);

}  // namespace

}  // namespace platform
