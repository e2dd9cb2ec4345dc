// Tracking menus: TrackPopupMenu and the menu bar. An open menu is a chain
// of popup windows (the root popup or the bar's popup, then submenus), and
// one modal loop follows the pointer and the keys through a raw input
// filter while timers, posted messages, painting and messages from other
// processes keep flowing. The mouse hovers to highlight and to open
// submenus and releases a button to choose; the keys move up and down,
// open and close submenus with Right and Left (or move along the bar),
// choose with Enter or an item's mnemonic and close with Esc. Greyed and
// disabled items and separators are never chosen.
//
// This file also gives the window core its menu-bar hooks: painting the
// bar, starting to track on a click or on Alt, F10 or Alt+mnemonic.
#include "user/menus/menu_draw.h"

#include "common/utf8.h"
#include "user/core/core.h"
#include "user/core/internal.h"
#include "user/dialogs/dialog.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace platform {

using namespace win;

namespace {

constexpr const char* kPopupClass = "#32768";

struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;  // null for the bar level
  MenuLayout layout;
  POINT origin;           // screen position of the popup (or the bar)
  int hot = -1;
};

class Tracker;
Tracker* g_tracker = nullptr;  // the menu being tracked (menus do not nest)

// Which popup window shows which level, for painting.
std::map<HWND, const Level*>& popup_levels() {
  static std::map<HWND, const Level*> map;
  return map;
}

RECT screen_bar_rect(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  int h = GetSystemMetrics(SM_CYMENU);
  return RECT{o.x, o.y - h, o.x + c.right, o.y};
}

// The character a key types, for mnemonics: letters and digits.
char32_t char_of_key(const KeyInput& in) {
  if ((in.vk >= 'A' && in.vk <= 'Z') || (in.vk >= '0' && in.vk <= '9'))
    return static_cast<char32_t>(in.vk >= 'A' && in.vk <= 'Z' ? in.vk - 'A' + 'a' : in.vk);
  return 0;
}

class Tracker final : public InputFilter {
public:
  Tracker(HWND owner, UINT flags, bool bar) : m_owner(owner), m_flags(flags), m_bar_mode(bar) {}

  // Runs until an item is chosen or the menu is closed; the chosen id or 0.
  UINT run() {
    Tracker* outer = g_tracker;
    g_tracker = this;
    bool notify = !(m_flags & TPM_NONOTIFY);
    // Every pointer event comes to the menu while it is open, also a press
    // outside the program's windows, which closes it.
    HWND root = GetAncestor(m_owner, GA_ROOT);
    NativeId grabbed = GetCapture() == nullptr ? native_window(root) : 0;
    if (grabbed) backend().grab_pointer(grabbed, true);
    {
      InputFilterScope scope(this);
      while (!m_done) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
          PostQuitMessage(static_cast<int>(m.wParam));
          m_chosen = 0;
          break;
        }
        if (m.message == WM_NULL && m.hwnd == nullptr) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
        if (!IsWindow(m_owner)) break;
      }
    }
    close_from(0);
    if (grabbed && IsWindow(root)) backend().grab_pointer(grabbed, false);
    g_tracker = outer;
    if (m_bar_mode) DrawMenuBar(m_owner);
    if (notify && IsWindow(m_owner)) {
      SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
      SendMessage(m_owner, WM_EXITMENULOOP, m_bar_mode ? FALSE : TRUE, 0);
    }
    return m_chosen;
  }

  // The root popup of TrackPopupMenu at a screen point.
  bool open_root(HMENU menu, int x, int y, UINT align, const RECT* exclude) {
    if (!(m_flags & TPM_NONOTIFY)) {
      SendMessage(m_owner, WM_ENTERMENULOOP, TRUE, 0);
      SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    }
    return open_popup(menu, 0, x, y, align, exclude, true);
  }

  // The bar of a window, with item `hot` (or none) and its popup if `open`;
  // opened from the keyboard, the popup's first item is highlighted.
  void start_bar(HMENU bar, int hot, bool open, bool keyboard) {
    Level l;
    l.menu = bar;
    RECT r = screen_bar_rect(m_owner);
    l.origin = POINT{r.left, r.top};
    if (Menu* m = find_menu(bar)) l.layout = layout_bar(*m, r.right - r.left);
    m_levels.push_back(std::move(l));
    SendMessage(m_owner, WM_ENTERMENULOOP, FALSE, 0);
    SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    set_hot(0, hot);
    if (open) open_bar_popup(keyboard);
  }

  // The screen rectangle of an item of an open level.
  bool item_rect(HMENU menu, UINT position, RECT* out) const {
    for (const Level& l : m_levels) {
      if (l.menu != menu || position >= l.layout.items.size()) continue;
      *out = l.layout.items[position];
      OffsetRect(out, l.origin.x, l.origin.y);
      return true;
    }
    return false;
  }

  bool bar_mode() const { return m_bar_mode; }
  HWND owner() const { return m_owner; }
  int bar_hot() const { return m_bar_mode && !m_levels.empty() ? m_levels[0].hot : -1; }
  void cancel() { finish(0); }

  // -- Raw input ------------------------------------------------------------------
  bool mouse(const MouseInput& in) override {
    if (m_done) return false;
    int li = level_at(in.screen);
    switch (in.action) {
      case MouseAction::Move:
        if (li >= 0) hover(li, in.screen);
        break;
      case MouseAction::Down: press(li, in.screen); break;
      case MouseAction::Up: release(li, in.screen, in.button); break;
      default: break;
    }
    return true;  // every pointer event belongs to the menu while it runs
  }

  bool key(const KeyInput& in) override {
    if (m_done) return false;
    if (!in.down) return true;
    int top = static_cast<int>(m_levels.size()) - 1;
    switch (in.vk) {
      case VK_ESCAPE: key_escape(top); return true;
      case VK_MENU:
      case VK_LMENU:
      case VK_RMENU:
      case VK_F10: finish(0); return true;
      case VK_UP:
      case VK_DOWN: key_up_down(top, in.vk == VK_DOWN ? 1 : -1); return true;
      case VK_RIGHT: key_right(top); return true;
      case VK_LEFT: key_left(top); return true;
      case VK_RETURN: activate(top); return true;
    }
    typed(in, top);
    return true;
  }

private:
  bool is_bar(int li) const { return m_bar_mode && li == 0; }

  // -- Pointer ---------------------------------------------------------------
  void press(int li, POINT p) {
    if (li < 0) {
      // A press outside every menu closes it; the press is spent.
      finish(0);
      return;
    }
    if (!is_bar(li)) {
      hover(li, p);
      return;
    }
    int item = item_at(li, p);
    if (item >= 0 && item == m_levels[0].hot && m_levels.size() > 1) {
      finish(0);  // a second press on the open title closes it
    } else if (item >= 0) {
      set_hot(0, item);
      open_bar_popup(false);
    }
  }

  // Letting go of a button over an item chooses it, when that button may choose.
  void release(int li, POINT p, MouseButton button) {
    bool may_choose = button == MouseButton::Left || (m_flags & TPM_RIGHTBUTTON) ||
                      (button == MouseButton::Right && m_bar_mode);
    if (li < 0 || is_bar(li) || !may_choose) return;
    const MenuItem* it = item_of(li, item_at(li, p));
    if (it && it->selectable() && !it->submenu) finish(it->id);
  }

  // -- Keys ------------------------------------------------------------------
  // Esc closes the innermost popup; on the bar alone or on the root popup it
  // ends the menu.
  void key_escape(int top) {
    if (top >= 1)
      close_from(top);
    else
      finish(0);
  }

  void key_up_down(int top, int dir) {
    if (is_bar(top))
      open_bar_popup(true);
    else
      step(top, dir);
  }

  // Right opens the hot item's submenu, else moves along the bar.
  void key_right(int top) {
    const MenuItem* it = item_of(top, m_levels[static_cast<std::size_t>(top)].hot);
    if (!is_bar(top) && it && it->submenu && it->selectable())
      open_sub(top, true);
    else if (m_bar_mode)
      step_bar(1);
  }

  // Left closes a submenu, else moves along the bar.
  void key_left(int top) {
    if (top >= (m_bar_mode ? 2 : 1))
      close_from(top);
    else if (m_bar_mode)
      step_bar(-1);
  }

  // The next title of the bar, with its popup open when one was.
  void step_bar(int dir) {
    bool was_open = m_levels.size() > 1;
    step(0, dir);
    if (was_open) open_bar_popup(true);
  }

  // A character key is a mnemonic; text typed without keys may carry several.
  void typed(const KeyInput& in, int top) {
    if (in.text_known && !in.text.empty()) {
      for (std::size_t i = 0; i < in.text.size() && !m_done;) {
        char32_t c = utf8::to_lower(utf8::decode(in.text, i));
        mnemonic(static_cast<int>(m_levels.size()) - 1, c);
      }
      return;
    }
    if (char32_t c = char_of_key(in); c != 0) mnemonic(top, c);
  }

  Menu* menu_of(int li) const { return find_menu(m_levels[static_cast<std::size_t>(li)].menu); }

  const MenuItem* item_of(int li, int item) const {
    if (li < 0 || li >= static_cast<int>(m_levels.size())) return nullptr;
    Menu* m = menu_of(li);
    if (m == nullptr || item < 0 || item >= static_cast<int>(m->items.size())) return nullptr;
    return &m->items[static_cast<std::size_t>(item)];
  }

  // The innermost level whose popup (or bar) lies under a screen point.
  int level_at(POINT p) const {
    for (int i = static_cast<int>(m_levels.size()) - 1; i >= 0; --i) {
      const Level& l = m_levels[static_cast<std::size_t>(i)];
      RECT r{l.origin.x, l.origin.y, l.origin.x + l.layout.size.cx, l.origin.y + l.layout.size.cy};
      if (PtInRect(&r, p)) return i;
    }
    return -1;
  }

  int item_at(int li, POINT p) const {
    const Level& l = m_levels[static_cast<std::size_t>(li)];
    POINT q{p.x - l.origin.x, p.y - l.origin.y};
    for (std::size_t i = 0; i < l.layout.items.size(); ++i)
      if (PtInRect(&l.layout.items[i], q)) return static_cast<int>(i);
    return -1;
  }

  void hover(int li, POINT p) {
    int item = item_at(li, p);
    const MenuItem* it = item_of(li, item);
    if (is_bar(li)) {
      // Moving along the bar while a popup is open opens the title under the pointer.
      if (item >= 0 && it && !it->separator() && item != m_levels[0].hot && m_levels.size() > 1) {
        set_hot(0, item);
        open_bar_popup(false);
      }
      return;
    }
    if (it == nullptr || !it->selectable()) {
      // The pointer over a separator or a greyed item: nothing is highlighted
      // and deeper popups close.
      if (item >= 0) {
        close_from(li + 1);
        set_hot(li, -1);
      }
      return;
    }
    if (item != m_levels[static_cast<std::size_t>(li)].hot) {
      close_from(li + 1);
      set_hot(li, item);
      if (it->submenu) open_sub(li, false);
    }
  }

  void set_hot(int li, int item) {
    Level& l = m_levels[static_cast<std::size_t>(li)];
    if (l.hot == item) return;
    l.hot = item;
    if (l.window)
      InvalidateRect(l.window, nullptr, FALSE);
    else
      DrawMenuBar(m_owner);
    if (!(m_flags & TPM_NONOTIFY)) {
      const MenuItem* it = item_of(li, item);
      if (it) {
        UINT flags = (it->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | (it->submenu ? MF_POPUP : 0) | MF_HILITE;
        WPARAM id = it->submenu ? static_cast<WPARAM>(item) : it->id;
        SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)),
                    reinterpret_cast<LPARAM>(l.menu));
      }
    }
  }

  // Keyboard movement: the next selectable item (greyed items are passed
  // over; on the bar every title counts).
  void step(int li, int dir) {
    Menu* m = menu_of(li);
    if (m == nullptr || m->items.empty()) return;
    int n = static_cast<int>(m->items.size());
    int cur = m_levels[static_cast<std::size_t>(li)].hot;
    for (int k = 1; k <= n; ++k) {
      int i = ((cur < 0 ? (dir > 0 ? -1 : 0) : cur) + dir * k + n * 2) % n;
      const MenuItem& it = m->items[static_cast<std::size_t>(i)];
      if (it.separator()) continue;
      if (!is_bar(li) && !it.selectable()) continue;
      if (is_bar(li) && static_cast<int>(m_levels.size()) > 1) close_from(1);
      set_hot(li, i);
      return;
    }
  }

  void select_first(int li) {
    m_levels[static_cast<std::size_t>(li)].hot = -1;
    step(li, 1);
  }

  // Enter on the innermost level.
  void activate(int li) {
    const MenuItem* it = item_of(li, m_levels[static_cast<std::size_t>(li)].hot);
    if (it == nullptr) return;
    if (is_bar(li)) {
      open_bar_popup(true);
      return;
    }
    if (!it->selectable()) return;
    if (it->submenu)
      open_sub(li, true);
    else
      finish(it->id);
  }

  void mnemonic(int li, char32_t c) {
    Menu* m = menu_of(li);
    if (m == nullptr) return;
    int n = static_cast<int>(m->items.size());
    int cur = m_levels[static_cast<std::size_t>(li)].hot;
    std::vector<int> matches;
    for (int k = 1; k <= n; ++k) {
      int i = (std::max(cur, -1) + k + n) % n;
      const MenuItem& it = m->items[static_cast<std::size_t>(i)];
      if (!it.separator() && !(it.type & MFT_BITMAP) && text_mnemonic(it.text) == c) matches.push_back(i);
    }
    if (matches.empty()) {
      LRESULT r = (m_flags & TPM_NONOTIFY) ? 0
                  : SendMessage(m_owner, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(c), is_bar(li) ? 0 : MF_POPUP),
                                reinterpret_cast<LPARAM>(m->handle));
      switch (HIWORD(r)) {
        case MNC_CLOSE: finish(0); return;
        case MNC_EXECUTE:
        case MNC_SELECT: {
          int i = LOWORD(r);
          const MenuItem* it = item_of(li, i);
          if (it == nullptr) return;
          if (is_bar(li)) close_from(1);
          set_hot(li, i);
          if (HIWORD(r) == MNC_EXECUTE) activate(li);
          return;
        }
      }
      MessageBeep(0);
      return;
    }
    const MenuItem& first = m->items[static_cast<std::size_t>(matches[0])];
    if (is_bar(li)) close_from(1);
    if (matches.size() > 1 || !first.selectable()) {
      if (first.selectable() || is_bar(li)) set_hot(li, matches[0]);
      return;
    }
    set_hot(li, matches[0]);
    activate(li);
  }

  void open_bar_popup(bool select) {
    close_from(1);
    Level& bar = m_levels[0];
    const MenuItem* it = item_of(0, bar.hot);
    if (it == nullptr || !it->submenu || !it->selectable()) return;
    RECT r = bar.layout.items[static_cast<std::size_t>(bar.hot)];
    OffsetRect(&r, bar.origin.x, bar.origin.y);
    RECT exclude = r;
    if (open_popup(it->submenu, bar.hot, r.left, r.bottom, TPM_LEFTALIGN | TPM_TOPALIGN, &exclude, true) && select)
      select_first(static_cast<int>(m_levels.size()) - 1);
  }

  void open_sub(int li, bool select) {
    close_from(li + 1);
    Level& l = m_levels[static_cast<std::size_t>(li)];
    const MenuItem* it = item_of(li, l.hot);
    if (it == nullptr || !it->submenu) return;
    RECT r = l.layout.items[static_cast<std::size_t>(l.hot)];
    OffsetRect(&r, l.origin.x, l.origin.y);
    RECT parent{l.origin.x, l.origin.y, l.origin.x + l.layout.size.cx, l.origin.y + l.layout.size.cy};
    if (open_popup(it->submenu, l.hot, parent.right - kPopupBorder, r.top - kPopupBorder, TPM_LEFTALIGN | TPM_TOPALIGN,
                   &parent, false) &&
        select)
      select_first(static_cast<int>(m_levels.size()) - 1);
  }

  // Makes the popup window of a menu and pushes its level. The popup stays
  // on the screen: it goes to the left of `exclude` when it would run off
  // the right, and above it (with flip_up) or up as far as needed when it
  // would run off the bottom.
  bool open_popup(HMENU menu, int index, int x, int y, UINT align, const RECT* exclude, bool flip_up) {
    if (!(m_flags & TPM_NONOTIFY))
      SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                  MAKELPARAM(static_cast<WORD>(index), FALSE));
    Menu* m = find_menu(menu);
    if (m == nullptr || m_done) return false;
    Level l;
    l.menu = menu;
    l.layout = layout_popup(*m);
    int w = l.layout.size.cx, h = l.layout.size.cy;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (align & TPM_CENTERALIGN) x -= w / 2;
    else if (align & TPM_RIGHTALIGN) x -= w;
    if (align & TPM_VCENTERALIGN) y -= h / 2;
    else if (align & TPM_BOTTOMALIGN) y -= h;
    if (x + w > sw) x = (exclude && exclude->left - w >= 0) ? exclude->left - w : sw - w;
    if (y + h > sh) y = (exclude && flip_up && exclude->top - h >= 0) ? exclude->top - h : sh - h;
    x = std::max(0, x);
    y = std::max(0, y);
    l.origin = POINT{x, y};
    HWND owner_root = GetAncestor(m_owner, GA_ROOT);
    l.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, x, y, w, h,
                              owner_root, nullptr, nullptr, nullptr);
    if (l.window == nullptr) return false;
    m_levels.push_back(std::move(l));
    refresh_level_map();
    SetWindowPos(m_levels.back().window, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
  }

  void close_from(int li) {
    li = std::max(li, 0);
    while (static_cast<int>(m_levels.size()) > li) {
      Level& l = m_levels.back();
      HWND w = l.window;
      popup_levels().erase(w);
      m_levels.pop_back();
      if (w) DestroyWindow(w);
    }
    refresh_level_map();
  }

  void refresh_level_map() {
    for (const Level& l : m_levels)
      if (l.window) popup_levels()[l.window] = &l;
  }

  void finish(UINT id) {
    m_chosen = id;
    m_done = true;
    // Wakes the loop at once, before any input queued behind this event,
    // which stays for the program's own loop.
    QueueEntry e;
    e.msg.message = WM_NULL;
    post_entry(std::move(e), true);
  }

  HWND m_owner;
  UINT m_flags;
  bool m_bar_mode;
  std::deque<Level> m_levels;  // a deque: the popups keep pointers to their levels
  bool m_done = false;
  UINT m_chosen = 0;
};

LRESULT popup_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      auto it = popup_levels().find(hwnd);
      if (dc && it != popup_levels().end())
        if (Menu* m = find_menu(it->second->menu)) paint_popup(dc, *m, it->second->layout, it->second->hot);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

SystemClasses s_popup_class(kPopupClass, popup_proc, IDC_ARROW, CS_SAVEBITS | CS_DBLCLKS);

// -- The window core's hooks -------------------------------------------------------
void hook_paint_bar(HWND hwnd, HMENU menu, HDC dc, const RECT& bar) {
  Menu* m = find_menu(menu);
  if (m == nullptr) {
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    return;
  }
  int hot = (g_tracker && g_tracker->bar_mode() && g_tracker->owner() == hwnd) ? g_tracker->bar_hot() : -1;
  paint_bar(dc, *m, bar, hot);
}

void hook_track_bar(HWND hwnd, HMENU menu, POINT screen, bool keyboard) {
  Menu* m = find_menu(menu);
  if (m == nullptr || m->items.empty() || g_tracker != nullptr) return;
  Tracker t(hwnd, 0, true);
  if (!keyboard) {
    RECT r = screen_bar_rect(hwnd);
    MenuLayout l = layout_bar(*m, r.right - r.left);
    int hot = -1;
    for (std::size_t i = 0; i < l.items.size(); ++i) {
      RECT ir = l.items[i];
      OffsetRect(&ir, r.left, r.top);
      if (PtInRect(&ir, screen)) hot = static_cast<int>(i);
    }
    if (hot < 0) return;
    t.start_bar(menu, hot, true, false);
  } else if (screen.x != 0) {
    // Alt with a letter: the title with that mnemonic opens.
    char32_t c = utf8::to_lower(static_cast<char32_t>(screen.x));
    int hot = -1;
    for (std::size_t i = 0; i < m->items.size(); ++i)
      if (text_mnemonic(m->items[i].text) == c && m->items[i].selectable()) hot = hot < 0 ? static_cast<int>(i) : hot;
    if (hot < 0) {
      MessageBeep(0);
      return;
    }
    t.start_bar(menu, hot, true, true);
  } else {
    // Alt or F10 alone: the first title is highlighted, nothing opens yet.
    t.start_bar(menu, 0, false, true);
  }
  UINT id = t.run();
  if (id != 0 && IsWindow(hwnd)) PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

void hook_destroy(HMENU menu) { DestroyMenu(menu); }

}  // namespace

void install_menu_hooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  MenuHooks hooks;
  hooks.paint_bar = hook_paint_bar;
  hooks.track_bar = hook_track_bar;
  hooks.destroy = hook_destroy;
  set_menu_hooks(hooks);
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
  if (find_menu(menu) == nullptr || !IsWindow(owner) || g_tracker != nullptr) return FALSE;
  Tracker t(owner, flags, false);
  // Without an area to keep clear, the point itself is kept clear: a menu
  // too low for the screen opens above the point.
  RECT point{x, y, x, y};
  if (!t.open_root(menu, x, y, flags, params ? &params->rcExclude : &point)) {
    if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    return FALSE;
  }
  UINT id = t.run();
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  if (id == 0) return FALSE;
  if (!(flags & TPM_NONOTIFY) && IsWindow(owner))
    PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  if (g_tracker == nullptr) return FALSE;
  g_tracker->cancel();
  return TRUE;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect) {
  if (rect == nullptr || find_menu(menu) == nullptr) return FALSE;
  if (g_tracker && g_tracker->item_rect(menu, position, rect)) return TRUE;
  if (!IsWindow(hwnd) || GetMenu(hwnd) != menu) return FALSE;
  RECT bar = screen_bar_rect(hwnd);
  MenuLayout l = layout_bar(*find_menu(menu), bar.right - bar.left);
  if (position >= l.items.size()) return FALSE;
  *rect = l.items[position];
  OffsetRect(rect, bar.left, bar.top);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd) || GetMenu(hwnd) == nullptr) return FALSE;
  return RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

}  // namespace win
