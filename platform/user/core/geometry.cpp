// Window geometry: system metrics and frame allowances, the rectangle
// queries and conversions, SetWindowPos with its messages, ShowWindow with
// minimise, maximise and the start-up show command.
//
// A window's outer rectangle is kept in its parent's client coordinates (in
// screen coordinates for top-level windows); the client area is the outer
// rectangle less the non-client insets. Where the platform paints the frame
// (the headless display; on X11 every window no window manager decorates)
// the insets are the nominal ones below; where a window manager frames the
// window they are the manager's frame plus the menu bar.
#include "user/core/internal.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

using namespace win;

namespace {

// The classic metrics at 96 dpi.
constexpr int kBorder = 1;
constexpr int kDlgFrame = 3;
constexpr int kFrame = 4;
constexpr int kCaption = 19;
constexpr int kSmallCaption = 15;
constexpr int kMenu = 19;
constexpr int kEdge = 2;
constexpr int kMinTrackX = 112;
constexpr int kMinTrackY = 27;
constexpr int kIconicWidth = 160;
constexpr int kIconicHeight = 24;
constexpr int kIconicPos = -32000;
// Coordinates stay well inside 32-bit arithmetic.
constexpr int kCoordLimit = 1 << 24;

// With both a position and a size inside this limit, a right or bottom edge is at most 1 << 25, so
// adding them cannot overflow an int. The size clamp below also turns a negative width or height
// into 0, which keeps right >= left.
int clamp_coord(int v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }
int clamp_size(int v) { return std::clamp(v, 0, kCoordLimit); }

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the whole mask must match. A
// plain non-zero test would give a caption to a window that merely has a border.
bool has_caption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

}  // namespace

// The strongest frame style sets the base width and the edge styles add to it; caption and menu
// then go on top alone. A sizable, captioned window with a menu gets 4 on the left, right and
// bottom and 4 + 19 + 19 = 42 at the top.
Insets nominal_insets(DWORD style, DWORD ex_style, bool menu) {
  int b = 0;
  if (style & WS_THICKFRAME)
    b = kFrame;
  else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
    b = kDlgFrame;
  else if (style & WS_BORDER)
    b = kBorder;
  if (ex_style & WS_EX_CLIENTEDGE) b += kEdge;
  if (ex_style & WS_EX_STATICEDGE) b += kBorder;
  Insets in{b, b, b, b};
  if (has_caption(style)) in.top += (ex_style & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption;
  if (menu) in.top += kMenu;
  return in;
}

// The system menu and the minimise and maximise boxes sit in the caption, so their style bits
// count for nothing without one.
Decoration decoration_for(DWORD style) {
  Decoration d;
  d.caption = has_caption(style);
  d.system_menu = d.caption && (style & WS_SYSMENU);
  d.minimize_box = d.caption && (style & WS_MINIMIZEBOX);
  d.maximize_box = d.caption && (style & WS_MAXIMIZEBOX);
  d.sizable = (style & WS_THICKFRAME) != 0;
  d.border = (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0;
  return d;
}

WindowKind kind_for(DWORD style, DWORD ex_style, bool owned) {
  // This test must come before the tool window test below, which would otherwise claim the same
  // windows as Utility. The WS_CAPTION mask rejects either of its bits, so a topmost tool popup
  // with just a thin border is not a Popup.
  if ((style & WS_POPUP) && !(style & (WS_CAPTION | WS_THICKFRAME)) && (ex_style & WS_EX_TOPMOST) &&
      (ex_style & WS_EX_TOOLWINDOW))
    return WindowKind::Popup;
  if (ex_style & WS_EX_TOOLWINDOW) return WindowKind::Utility;
  if (owned && (ex_style & WS_EX_DLGMODALFRAME)) return WindowKind::Dialog;
  return WindowKind::Normal;
}

void update_insets(Window* w) {
  if (w->desktop) return;
  if (w->is_child() || !w->top) {
    w->nc = nominal_insets(w->style, w->ex_style, false);
    return;
  }
  // The nominal insets are worked out without the menu because the backend is asked about the
  // frame alone. The menu height is added to w->nc and not to frame.insets, so that native_rect()
  // leaves the menu bar inside the native window.
  Insets nominal = nominal_insets(w->style, w->ex_style, false);
  w->top->frame = backend().frame_for(decoration_for(w->style),
                                      kind_for(w->style, w->ex_style, w->owner != nullptr), nominal);
  w->nc = w->top->frame.insets;
  if (w->menu != nullptr) w->nc.top += kMenu;
}

// Turns the outer rectangle into the one the backend is given. If a window manager draws a frame
// of 4 at the sides and bottom and 23 at the top, an outer (100,100,500,400) becomes
// (104,123,496,396). An outer rectangle smaller than its frame collapses to an empty one instead
// of an inverted one.
RECT native_rect(const Window* w) {
  RECT r = w->rect;
  if (w->top && !w->top->frame.platform_draws) {
    const Insets& in = w->top->frame.insets;
    r = RECT{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
  }
  return r;
}

// Fills in defaults, then lets the window procedure overwrite them through WM_GETMINMAXINFO. The
// handler may destroy the window, so callers must test w->alive before using anything that depends
// on it.
MINMAXINFO query_minmax(Window* w) {
  MINMAXINFO mm;
  Screen screen = backend().screen();
  int sw = screen.primary.right - screen.primary.left;
  int sh = screen.primary.bottom - screen.primary.top;
  int fx = w->nc.left, fy = w->nc.right;
  (void)fy;
  int frame = std::max(w->nc.left, w->nc.right);
  // A maximised window is larger than the screen by its frame on both sides and starts at minus
  // the frame, so the frame lies off screen. On a 1920x1080 screen with a frame of 4 that is
  // 1928x1088 at (-4,-4).
  mm.ptMaxSize = POINT{sw + 2 * frame, sh + 2 * frame};
  mm.ptMaxPosition = POINT{-frame, -frame};
  // Without a caption or sizing frame the smallest size is just the insets, which leaves an empty
  // client area.
  mm.ptMinTrackSize = has_caption(w->style) || (w->style & WS_THICKFRAME)
                          ? POINT{kMinTrackX, kMinTrackY}
                          : POINT{fx + w->nc.right, w->nc.top + w->nc.bottom};
  int vw = screen.desktop.right - screen.desktop.left;
  int vh = screen.desktop.bottom - screen.desktop.top;
  mm.ptMaxTrackSize = POINT{vw + 2 * frame + 12, vh + 2 * frame + 12};
  send_message(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  return mm;
}

// The surface is resized after the native window has its new rectangle. Children and dead windows
// are skipped, as they have no native geometry to set.
void sync_native_geometry(Window* w) {
  if (!w->alive || !w->top) return;
  RECT r = native_rect(w);
  backend().set_geometry(w->top->native, r);
  resize_surface(w);
}

void push_size_limits(Window* w) {
  if (!w->alive || !w->top || !(w->style & WS_THICKFRAME)) return;
  // Sends a message, hence the second test of w->alive before the window's frame is read.
  MINMAXINFO mm = query_minmax(w);
  if (!w->alive) return;
  // The backend sizes the native window: take off what the window manager draws.
  int dx = 0, dy = 0;
  if (!w->top->frame.platform_draws) {
    const Insets& in = w->top->frame.insets;
    dx = in.left + in.right;
    dy = in.top + in.bottom;
  }
  // The limits from the program are for the outer size. With a manager frame of 4, 23, 4, 4 the
  // default minimum of 112x27 becomes 104x0 for the native window. The lower bound of 0 and the
  // maximum raised to the minimum keep the pair consistent even if a handler returns odd values.
  SIZE min{std::max(0, static_cast<int>(mm.ptMinTrackSize.x) - dx),
           std::max(0, static_cast<int>(mm.ptMinTrackSize.y) - dy)};
  SIZE max{std::max(min.cx, static_cast<LONG>(mm.ptMaxTrackSize.x - dx)),
           std::max(min.cy, static_cast<LONG>(mm.ptMaxTrackSize.y - dy))};
  backend().set_size_limits(w->top->native, min, max);
}

// Sends WM_MOVE and WM_SIZE as DefWindowProc does after WM_WINDOWPOSCHANGED.
void send_move_size(Window* w, bool moved, bool sized) {
  if (moved && w->alive) {
    // WM_MOVE carries the client area's origin, not the outer corner. Each coordinate is cut to 16
    // bits, so a negative one such as -4 travels as 0xFFFC and the receiver has to sign-extend it.
    POINT p{w->rect.left + w->nc.left, w->rect.top + w->nc.top};
    send_message(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  }
  // w->alive is tested again because the WM_MOVE handler may have destroyed the window.
  if (sized && w->alive) {
    WPARAM kind = SIZE_RESTORED;
    int cw = std::max(0, w->width() - w->nc.left - w->nc.right);
    int ch = std::max(0, w->height() - w->nc.top - w->nc.bottom);
    // The outer rectangle is kept while minimised, so the 0 by 0 client size has to be set here
    // and cannot be derived from it.
    if (w->top && w->top->state == ShowState::Minimized) {
      kind = SIZE_MINIMIZED;
      cw = ch = 0;
    } else if (w->top && w->top->state == ShowState::Maximized) {
      kind = SIZE_MAXIMIZED;
    }
    send_message(w, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(cw), static_cast<WORD>(ch)));
  }
}

// The native window's visibility and state as the backend should show it.
static void sync_native_visibility(Window* w, bool activate) {
  if (!w->alive || !w->top) return;
  // The style bit decides whether anything is shown and top->state decides how. A window made
  // visible through SetWindowPos can still have the state Hidden; it is then shown as Normal.
  ShowState s = w->visible_flag() ? w->top->state : ShowState::Hidden;
  if (s == ShowState::Hidden && w->visible_flag()) s = ShowState::Normal;
  backend().show(w->top->native, s, activate);
}

// SWP_NOMOVE and SWP_NOSIZE keep the window's own place and size.
static void keep_unchanged(const Window* w, WINDOWPOS& wp) {
  if (wp.flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (wp.flags & SWP_NOSIZE) {
    wp.cx = w->width();
    wp.cy = w->height();
  }
}

namespace {

// What one SetWindowPos changed.
struct PosChange {
  RECT old, now;
  bool moved = false, sized = false, nc_changed = false;
  bool was_visible = false, shown = false, hidden = false;
};

// Takes the new place, size, frame and visibility.
PosChange apply_pos(Window* w, const WINDOWPOS& wp) {
  // Everything old is captured before w is changed, since the later steps of set_window_pos()
  // decide from these differences what to sync, repaint and send. The changes are measured, not
  // read from the flags: a move to the same place gives moved == false.
  PosChange c;
  c.old = w->rect;
  c.now = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  c.moved = c.now.left != c.old.left || c.now.top != c.old.top;
  c.sized = (c.now.right - c.now.left) != (c.old.right - c.old.left) ||
            (c.now.bottom - c.now.top) != (c.old.bottom - c.old.top);
  c.was_visible = w->visible_flag();
  Insets old_nc = w->nc;
  w->rect = c.now;
  // Insets are recomputed just for SWP_FRAMECHANGED, so nc_changed can be true in that case alone.
  // A style change without the flag leaves the client area as it was.
  if (wp.flags & SWP_FRAMECHANGED) update_insets(w);
  c.nc_changed = old_nc.left != w->nc.left || old_nc.top != w->nc.top ||
                 old_nc.right != w->nc.right || old_nc.bottom != w->nc.bottom;
  if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  c.shown = !c.was_visible && w->visible_flag();
  c.hidden = c.was_visible && !w->visible_flag();
  return c;
}

// A child's old and new places in its parent, and the window itself when
// its size, frame or visibility changed.
void repaint_after(Window* w, const PosChange& c, UINT flags) {
  bool redraw = !(flags & SWP_NOREDRAW);
  if (w->is_child() && (c.moved || c.sized || c.shown || c.hidden || c.nc_changed) && redraw) {
    // The old place needs repainting by the parent if the child was seen there, the new place if
    // it is seen now. Hiding a child therefore uncovers its old place, and showing one touches its
    // new place.
    if (c.was_visible) invalidate_parent_area(w->parent, c.old);
    if (w->visible_flag()) invalidate_parent_area(w->parent, c.now);
  }
  if ((c.sized || c.shown || c.nc_changed || (flags & SWP_FRAMECHANGED)) && w->visible_flag()) {
    invalidate_all(w, true);
    invalidate_nc(w);
  }
}

}  // namespace

// Runs in a fixed order: ask the program, store the result, restack, update the native window,
// repaint, settle focus and activation, report. Returns false if the window dies while being
// asked; once the change is stored the result is true, even if a later handler destroys it. w is
// still read after such a death, so the object must outlive the handlers.
bool set_window_pos(Window* w, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS wp{w->handle, insert_after, clamp_coord(x), clamp_coord(y), clamp_size(cx), clamp_size(cy), flags};
  keep_unchanged(w, wp);
  // Showing a visible window or hiding a hidden one is no change, so the flag is dropped before
  // handlers see it.
  if ((wp.flags & SWP_SHOWWINDOW) && w->visible_flag()) wp.flags &= ~SWP_SHOWWINDOW;
  if ((wp.flags & SWP_HIDEWINDOW) && !w->visible_flag()) wp.flags &= ~SWP_HIDEWINDOW;
  if (!(wp.flags & SWP_NOSENDCHANGING)) {
    send_message(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!w->alive) return false;
  }
  // Repeated because the handler could write to wp: as long as SWP_NOMOVE or SWP_NOSIZE is set,
  // its new numbers are discarded. A handler that clears the flag does get its values used. The
  // sizes are clamped again for the same reason.
  keep_unchanged(w, wp);
  wp.cx = clamp_size(wp.cx);
  wp.cy = clamp_size(wp.cy);

  const PosChange c = apply_pos(w, wp);
  if (!(wp.flags & SWP_NOZORDER)) {
    if (w->is_child())
      place_child(w, wp.hwndInsertAfter);
    else
      place_toplevel(w, wp.hwndInsertAfter, !(wp.flags & SWP_NOOWNERZORDER));
  }
  if (w->top) {
    // Geometry goes out before visibility, so that a window being shown appears at its new place
    // and not first at the old one.
    if (c.moved || c.sized || c.nc_changed) sync_native_geometry(w);
    if (c.shown || c.hidden) sync_native_visibility(w, c.shown && !(wp.flags & SWP_NOACTIVATE));
  }
  repaint_after(w, c, wp.flags);

  // A hidden window must not keep the focus, the mouse capture or the activation. The w->alive
  // test follows because handing these on may run window procedures.
  if (c.hidden) {
    focus_lost_with(w);
    release_capture_of(w);
    if (!w->is_child()) deactivate_for(w);
  }
  if (!w->alive) return true;
  // Activation needs a window that has just been shown or a z-order change. A plain move with
  // SWP_NOZORDER leaves the active window alone.
  if (!w->is_child() && w->visible_flag() && !(wp.flags & SWP_NOACTIVATE) &&
      (c.shown || !(wp.flags & SWP_NOZORDER)))
    activate_window(w, false, false);
  if (!w->alive) return true;

  // The flags and numbers now describe what really happened, so a handler can trust SWP_NOSIZE to
  // mean the size is the same. The rectangle is read from w again because handlers run during
  // activation may have moved the window.
  if (!c.moved) wp.flags |= SWP_NOMOVE;
  if (!c.sized) wp.flags |= SWP_NOSIZE;
  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = w->width();
  wp.cy = w->height();
  send_message(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // Size limits depend on the insets as well as on the program, so they are sent again after
  // either changes.
  if ((c.sized || c.nc_changed) && w->top) push_size_limits(w);
  return true;
}

// Outer rectangle changed by the window manager or the user's frame.
void apply_native_geometry(Window* w, const RECT& native) {
  RECT outer = native;
  // The reverse of native_rect(): a native (104,123,496,396) with insets 4, 23, 4, 4 gives the
  // outer (100,100,500,400).
  if (w->top && !w->top->frame.platform_draws) {
    const Insets& in = w->top->frame.insets;
    outer = RECT{native.left - in.left, native.top - in.top, native.right + in.right,
                 native.bottom + in.bottom};
  }
  // Geometry reported while minimised is ignored, which keeps the rectangle from before.
  if (w->top && w->top->state == ShowState::Minimized) return;
  bool moved = outer.left != w->rect.left || outer.top != w->rect.top;
  bool sized = (outer.right - outer.left) != w->width() || (outer.bottom - outer.top) != w->height();
  // A report that matches the stored rectangle ends here, so no messages are sent for it.
  if (!moved && !sized) return;
  WINDOWPOS wp{w->handle, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE};
  send_message(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!w->alive) return;
  // The reported rectangle is stored whatever the handler wrote to wp, because the native window
  // is already there. For the same reason nothing is sent back to the backend.
  w->rect = outer;
  if (sized) {
    resize_surface(w);
    invalidate_all(w, true);
    invalidate_nc(w);
  }
  if (!moved) wp.flags |= SWP_NOMOVE;
  if (!sized) wp.flags |= SWP_NOSIZE;
  send_message(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

void apply_native_insets(Window* w, const Insets& insets) {
  if (!w->top || w->top->frame.platform_draws) return;
  // Must be read before the insets are replaced, as it is derived from the old ones. The native
  // window stays put and the outer rectangle grows around it: a native (100,100,500,400) with new
  // insets 4, 23, 4, 4 gives (96,77,504,404).
  RECT native = native_rect(w);
  w->top->frame.insets = insets;
  w->nc = insets;
  if (w->menu != nullptr) w->nc.top += kMenu;
  RECT outer{native.left - insets.left, native.top - insets.top, native.right + insets.right,
             native.bottom + insets.bottom};
  w->rect = outer;
  invalidate_nc(w);
}

// -- ShowWindow -------------------------------------------------------------------
static int take_show_command(Window* w, int command) {
  UserState& s = user_state();
  // Only a process's unowned top-level windows take the start-up command.
  if (w->is_child() || w->owner != nullptr || s.first_show_done) {
    if (command == SW_SHOWDEFAULT) {
      int start = startup_show_command();
      return start >= 0 ? start : SW_SHOWNORMAL;
    }
    return command;
  }
  // A hide never takes the start-up command: it would show a window that
  // asked to stay hidden (the hidden owner windows of a program).
  if (command == SW_HIDE) return command;
  // Set even when there is no start-up command, so that a later window cannot take it. A start-up
  // command of 0 or more replaces what the caller asked for; a negative one means there is none.
  s.first_show_done = true;
  int start = startup_show_command();
  if (start >= 0) return start;
  return command == SW_SHOWDEFAULT ? SW_SHOWNORMAL : command;
}

// Moves a top-level window between normal, maximised and minimised. The style bits, t.state, the
// rectangle and the backend's state change together here, and most steps send messages, so
// w->alive is tested between them.
static void enter_state(Window* w, ShowState state, bool activate) {
  TopLevel& t = *w->top;
  ShowState old = t.state;
  if (old == state && w->visible_flag()) {
    if (activate) activate_window(w, false, true);
    return;
  }
  // The restore rectangle is saved just when leaving Normal or Hidden. Going normal, maximised,
  // minimised and back to normal therefore returns to the first rectangle, not to the maximised
  // one.
  if (old == ShowState::Normal || old == ShowState::Hidden) t.normal_rect = w->rect;
  RECT target = t.normal_rect;
  w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (state == ShowState::Maximized) {
    MINMAXINFO mm = query_minmax(w);
    if (!w->alive) return;
    int cx = std::min(mm.ptMaxSize.x, mm.ptMaxTrackSize.x);
    int cy = std::min(mm.ptMaxSize.y, mm.ptMaxTrackSize.y);
    target = RECT{mm.ptMaxPosition.x, mm.ptMaxPosition.y, mm.ptMaxPosition.x + cx,
                  mm.ptMaxPosition.y + cy};
    w->style |= WS_MAXIMIZE;
  } else if (state == ShowState::Minimized) {
    w->style |= WS_MINIMIZE;
    target = w->rect;
  }
  bool was_visible = w->visible_flag();
  if (!was_visible) {
    send_message(w, WM_SHOWWINDOW, TRUE, 0);
    if (!w->alive) return;
  }
  // Set before set_window_pos(), whose native sync and messages read the state; WM_SIZE, for one,
  // takes its kind from it.
  t.state = state;
  UINT flags = SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW;
  if (!activate) flags |= SWP_NOACTIVATE;
  // Has to be worked out before the call below, which overwrites the window's rectangle.
  bool sized = (target.right - target.left) != w->width() ||
               (target.bottom - target.top) != w->height();
  set_window_pos(w, nullptr, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, flags);
  if (!w->alive) return;
  // set_window_pos() calls the backend's show for a change of visibility alone, so going from
  // normal to maximised while visible needs this call.
  backend().show(t.native, state, activate);
  if (state == ShowState::Minimized) {
    focus_lost_with(w);
    if (user_state().active == w->handle) deactivate_for(w);
  }
  // A state change sends WM_SIZE even when the outer size stays.
  if (!sized && w->alive) send_move_size(w, false, true);
  if (activate && state != ShowState::Minimized && w->alive) activate_window(w, false, true);
}

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window gives false.
bool show_window(Window* w, int command) {
  bool was_visible = w->visible_flag();
  command = take_show_command(w, command);
  if (command == SW_HIDE) {
    if (!was_visible) return false;
    send_message(w, WM_SHOWWINDOW, FALSE, 0);
    if (!w->alive) return was_visible;
    set_window_pos(w, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return was_visible;
  }
  bool activate = true;
  switch (command) {
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWMINNOACTIVE:
      activate = false;
      break;
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      activate = false;
      break;
  }
  // Children have no minimised or maximised state here, so any command other than hide just makes
  // them visible, and an already visible one is left alone.
  if (w->is_child() || !w->top) {
    if (!was_visible) {
      send_message(w, WM_SHOWWINDOW, TRUE, 0);
      if (!w->alive) return was_visible;
      set_window_pos(w, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         (activate ? 0 : SWP_NOACTIVATE));
    }
    return was_visible;
  }
  switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      enter_state(w, ShowState::Minimized, command == SW_SHOWMINIMIZED);
      break;
    case SW_MAXIMIZE:
      enter_state(w, ShowState::Maximized, true);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      enter_state(w, ShowState::Normal, activate);
      break;
    default: {  // SW_SHOW, SW_SHOWNA: current state, current place
      ShowState state = w->top->state == ShowState::Hidden ? ShowState::Normal : w->top->state;
      enter_state(w, state, activate);
      break;
    }
  }
  return was_visible;
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

// Screen sizes come from the backend at each call; the frame sizes are the nominal constants,
// whatever a window manager draws. An unknown index gives 0.
int GetSystemMetrics(int index) {
  Screen screen = backend().screen();
  int sw = screen.primary.right - screen.primary.left;
  int sh = screen.primary.bottom - screen.primary.top;
  int vw = screen.desktop.right - screen.desktop.left;
  int vh = screen.desktop.bottom - screen.desktop.top;
  switch (index) {
    case SM_CXSCREEN: return sw;
    case SM_CYSCREEN: return sh;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER: case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kDlgFrame;
    case SM_CXFRAME: case SM_CYFRAME: return kFrame;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return kMenu;
    case SM_CXFULLSCREEN: return sw;
    case SM_CYFULLSCREEN: return sh - kCaption;
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: case SM_CMONITORS: return 1;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: case SM_CXMINTRACK: return kMinTrackX;
    case SM_CYMIN: case SM_CYMINTRACK: return kMinTrackY;
    case SM_CXSIZE: case SM_CYSIZE: return kCaption - 1;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXEDGE: case SM_CYEDGE: return kEdge;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return kSmallCaption;
    // The same sum as the default in query_minmax() for a frame of 4: a desktop 1920 wide gives
    // 1920 + 8 + 12 = 1940.
    case SM_CXMAXTRACK: return vw + 2 * kFrame + 12;
    case SM_CYMAXTRACK: return vh + 2 * kFrame + 12;
    case SM_CXMAXIMIZED: return sw + 2 * kFrame;
    case SM_CYMAXIMIZED: return sh + 2 * kFrame;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_XVIRTUALSCREEN: return screen.desktop.left;
    case SM_YVIRTUALSCREEN: return screen.desktop.top;
    case SM_CXVIRTUALSCREEN: return vw;
    case SM_CYVIRTUALSCREEN: return vh;
  }
  return 0;
}

// Works from the styles alone, with no window and so no manager frame. A client (0,0,300,200) with
// caption and sizing frame but no menu becomes (-4,-23,304,204).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (rect == nullptr) return FALSE;
  Insets in = nominal_insets(style, ex_style, menu != FALSE);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = find_window(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  if (w->foreign) {
    NativeWindowInfo info;
    if (!backend().describe_window(w->foreign_native, info)) return FALSE;
    *rect = info.rect;
    return TRUE;
  }
  if (w->desktop) {
    *rect = desktop_window()->rect;
    return TRUE;
  }
  // A minimised window reports a fixed place far off screen, (-32000,-32000,-31840,-31976), while
  // w->rect keeps its real rectangle.
  if (w->top && w->top->state == ShowState::Minimized) {
    *rect = RECT{kIconicPos, kIconicPos, kIconicPos + kIconicWidth, kIconicPos + kIconicHeight};
    return TRUE;
  }
  POINT o = window_origin_on_screen(w);
  *rect = RECT{o.x, o.y, o.x + w->width(), o.y + w->height()};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = own_window(hwnd);
  if (w == nullptr || rect == nullptr) {
    if (rect != nullptr && w == nullptr && find_window(hwnd) != nullptr) {
      // A foreign window: its outer size is all that is known.
      RECT r;
      if (!GetWindowRect(hwnd, &r)) return FALSE;
      *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
      return TRUE;
    }
    return FALSE;
  }
  if (w->desktop) {
    RECT d = desktop_window()->rect;
    *rect = RECT{0, 0, d.right - d.left, d.bottom - d.top};
    return TRUE;
  }
  // Agrees with the 0 by 0 size that send_move_size() reports for a minimised window.
  if (w->top && w->top->state == ShowState::Minimized) {
    *rect = RECT{};
    return TRUE;
  }
  *rect = RECT{0, 0, std::max(0, w->width() - w->nc.left - w->nc.right),
               std::max(0, w->height() - w->nc.top - w->nc.bottom)};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = own_window(hwnd);
  if (w == nullptr || point == nullptr) return FALSE;
  if (w->desktop) return TRUE;
  POINT o = client_origin_on_screen(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = own_window(hwnd);
  if (w == nullptr || point == nullptr) return FALSE;
  if (w->desktop) return TRUE;
  POINT o = client_origin_on_screen(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null handle stands for the screen, with origin (0,0). For client origins (104,123) and (50,60)
// each point moves by (54,63), and that offset is returned with x in the low word. A result of 0
// can mean a bad handle or two equal origins.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{}, b{};
  if (from != nullptr) {
    Window* w = own_window(from);
    if (w == nullptr) return 0;
    if (!w->desktop) a = client_origin_on_screen(w);
  }
  if (to != nullptr) {
    Window* w = own_window(to);
    if (w == nullptr) return 0;
    if (!w->desktop) b = client_origin_on_screen(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = find_window(hwnd);
  if (w == nullptr || w->desktop) return FALSE;
  if (w->foreign) {
    // Another program's window: z-order and visibility only.
    NativeWindowInfo info;
    if (!backend().describe_window(w->foreign_native, info)) return FALSE;
    if (flags & SWP_HIDEWINDOW) backend().show(w->foreign_native, ShowState::Hidden, false);
    if (flags & SWP_SHOWWINDOW)
      backend().show(w->foreign_native, info.minimized ? ShowState::Minimized : ShowState::Normal,
                     !(flags & SWP_NOACTIVATE));
    if (!(flags & SWP_NOZORDER)) {
      // Starts from the current state, so a restack that names neither HWND_TOPMOST nor
      // HWND_NOTOPMOST keeps it.
      bool topmost = info.topmost;
      NativeId above = 0;
      if (insert_after == HWND_TOPMOST) topmost = true;
      else if (insert_after == HWND_NOTOPMOST) topmost = false;
      else if (insert_after != HWND_TOP && insert_after != HWND_BOTTOM) {
        if (Window* a = find_window(insert_after))
          above = a->foreign ? a->foreign_native : (a->top ? a->top->native : 0);
      }
      if (insert_after == HWND_BOTTOM) {
        std::vector<NativeId> all = backend().list_windows();
        // The last window in the list is taken as the lowest. If that is this window already,
        // above stays 0, so it is not stacked against itself.
        if (!all.empty() && all.back() != w->foreign_native) above = all.back();
      }
      backend().restack(w->foreign_native, above, topmost);
    }
    return TRUE;
  }
  return set_window_pos(w, insert_after, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = find_window(hwnd);
  if (w == nullptr || w->desktop) return FALSE;
  if (w->foreign) {
    NativeWindowInfo info;
    // Read before the change, because the return value is the earlier visibility and SW_SHOW needs
    // to know whether the window is minimised.
    if (!backend().describe_window(w->foreign_native, info)) return FALSE;
    ShowState state = ShowState::Normal;
    bool activate = true;
    switch (command) {
      case SW_HIDE: state = ShowState::Hidden; activate = false; break;
      case SW_MINIMIZE: case SW_SHOWMINIMIZED: case SW_SHOWMINNOACTIVE: case SW_FORCEMINIMIZE:
        state = ShowState::Minimized; activate = command == SW_SHOWMINIMIZED; break;
      case SW_MAXIMIZE: state = ShowState::Maximized; break;
      case SW_SHOW: case SW_SHOWNA:
        state = info.minimized ? ShowState::Minimized : ShowState::Normal;
        activate = command == SW_SHOW;
        break;
      case SW_SHOWNOACTIVATE: activate = false; break;
      default: break;
    }
    backend().show(w->foreign_native, state, activate);
    return info.visible ? TRUE : FALSE;
  }
  return show_window(w, command) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return FALSE;
  if (w->foreign) {
    NativeWindowInfo info;
    return backend().describe_window(w->foreign_native, info) && info.minimized;
  }
  // For the program's own windows the answer comes from the style bit that enter_state() keeps in
  // step with the state.
  return (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = own_window(hwnd);
  return (w != nullptr && (w->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

}  // namespace win
