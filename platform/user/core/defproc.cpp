// DefWindowProc: the default answer to every message, with the default hit
// test, the classic non-client look (frame, caption and its buttons), the
// move and size loop, the caption buttons' tracking and the text, cursor,
// activation and close defaults.
//
// The move and size loop follows the pointer through a raw input filter, so
// while it runs no WM_NCHITTEST or WM_SETCURSOR is sent; posted messages,
// timers and painting go on. WM_GETMINMAXINFO limits apply to the size loop
// and to maximising, not to MoveWindow or SetWindowPos.
#include "user/core/internal.h"

#include <win/gdi.h>

#include <algorithm>

namespace platform {

using namespace win;

namespace {

// Caption button size in pixels. layout_of places the buttons with it, so painting and hit testing
// use the same rectangles.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;

// Where the platform-drawn parts of a window's frame lie, in window
// coordinates (origin at the outer top-left corner).
struct NcLayout {
  int border = 0;   // frame thickness on each side (drawn by the platform)
  // False when the window manager draws the frame. The border and caption then stay empty, and
  // painting and hit testing skip them.
  bool drawn = true;
  RECT caption{};   // empty without a caption
  RECT menu_bar{};  // empty without a menu
  RECT close{}, maximize{}, minimize{};
};

// A child's frame is drawn here in all cases. A top-level window's is drawn here too unless its
// frame record says otherwise.
bool drawn_by_platform(const Window* w) {
  const Window* root = w;
  while (root->parent) root = root->parent;
  return w != root || !root->top || root->top->frame.platform_draws;
}

// The one source of frame geometry for both paint_nc and default_hit_test, so a change here moves
// what is drawn and what can be clicked together. Works from the outside inwards: border, caption,
// buttons from right to left, then the menu bar.
NcLayout layout_of(const Window* w) {
  NcLayout l;
  int width = w->width();
  l.drawn = drawn_by_platform(w);
  bool menu = !w->is_child() && w->menu != nullptr;
  if (!l.drawn) {
    // The window manager draws frame and caption; only the menu bar is ours.
    const Insets& in = w->top->frame.insets;
    // The insets of the outside frame give the position, so the bar starts directly below the
    // window manager's caption.
    if (menu)
      l.menu_bar = RECT{in.left, in.top, width - in.right, in.top + GetSystemMetrics(SM_CYMENU)};
    return l;
  }
  // The frame's own thickness: the style's frame without caption or client edges.
  l.border = nominal_insets(w->style, w->ex_style & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), false).left;
  int y = l.border;
  // WS_CAPTION consists of two style bits, and a window with only one of them has a border but no
  // caption.
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    int h = (w->ex_style & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    l.caption = RECT{l.border, y, width - l.border, y + h - 1};  // the last row is a separator
    y += h;
    // Centres the buttons in the caption. With a border of 4 and a caption height of 19, the
    // caption spans 4 to 22 and the buttons start at 4 + (18 - 14) / 2 = 6.
    int by = l.caption.top + (l.caption.bottom - l.caption.top - kButtonHeight) / 2;
    // In a window 200 wide with a border of 4, close spans 178 to 194, maximize 160 to 176 and
    // minimize 144 to 160: a gap of two after close, none between the other two.
    int bx = l.caption.right - 2 - kButtonWidth;
    if (w->style & WS_SYSMENU) {
      l.close = RECT{bx, by, bx + kButtonWidth, by + kButtonHeight};
      bx -= kButtonWidth + 2;
      // Either style bit lays out both buttons. The one whose bit is missing is painted grey and
      // does nothing when clicked.
      if (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        l.maximize = RECT{bx, by, bx + kButtonWidth, by + kButtonHeight};
        bx -= kButtonWidth;
        l.minimize = RECT{bx, by, bx + kButtonWidth, by + kButtonHeight};
      }
    }
  }
  if (menu) l.menu_bar = RECT{l.border, y, width - l.border, y + GetSystemMetrics(SM_CYMENU)};
  return l;
}

// Made on first use and kept, so callers must not delete it. The negative height asks for a
// character height of 11 pixels.
HFONT caption_font() {
  static HFONT font = nullptr;
  if (font == nullptr)
    font = CreateFont(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                      "MS Sans Serif");
  return font;
}

void fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

void fill(HDC dc, int x, int y, int w, int h, int color) { fill(dc, RECT{x, y, x + w, y + h}, color); }

enum class Glyph { Close, Maximize, Restore, Minimize };

// Draws the raised face, then builds the glyph from small filled rectangles placed around the
// button's centre. For a button at (178, 6) the centre is (186, 13).
void paint_button(HDC dc, RECT r, Glyph glyph, bool enabled) {
  RECT e = r;
  DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  int color = enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
  int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
  switch (glyph) {
    case Glyph::Close:
      // Seven steps draw both diagonals of the cross, two pixels wide per row, over rows cy - 4 to
      // cy + 2.
      for (int i = -3; i <= 3; ++i) {
        fill(dc, cx + i - 1, cy + i - 1, 2, 1, color);
        fill(dc, cx + i - 1, cy - i - 1, 2, 1, color);
      }
      break;
    case Glyph::Maximize:
      fill(dc, cx - 5, cy - 5, 9, 2, color);
      fill(dc, cx - 5, cy - 5, 1, 8, color);
      fill(dc, cx + 3, cy - 5, 1, 8, color);
      fill(dc, cx - 5, cy + 2, 9, 1, color);
      break;
    case Glyph::Restore:
      fill(dc, cx - 2, cy - 5, 6, 2, color);
      fill(dc, cx + 3, cy - 5, 1, 5, color);
      fill(dc, cx - 5, cy - 2, 6, 2, color);
      fill(dc, cx - 5, cy - 2, 1, 5, color);
      fill(dc, cx, cy - 2, 1, 5, color);
      fill(dc, cx - 5, cy + 2, 6, 1, color);
      break;
    case Glyph::Minimize:
      fill(dc, cx - 4, cy + 2, 6, 2, color);
      break;
  }
}

// A child's frame takes its active look from its top-level window, because only that one is
// recorded as active.
bool is_active_frame(const Window* w) {
  const Window* root = w;
  while (root->parent) root = root->parent;
  return user_state().active == root->handle;
}

}  // namespace

// Paints everything outside the client area into a window DC, whose origin is the outer corner
// that layout_of also measures from. Parts with an empty rectangle are skipped, so the same code
// serves windows without a caption, menu or drawn frame.
void paint_nc(Window* w, HDC dc) {
  NcLayout l = layout_of(w);
  int width = w->width(), height = w->height();
  if (l.drawn && l.border > 0) {
    RECT outer{0, 0, width, height};
    if (w->style & WS_THICKFRAME) {
      RECT e = outer;
      DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_ADJUST);
      // The raised edge has used two pixels and BF_ADJUST has shrunk `e` past them; the rest of
      // the border is filled ring by ring. A border of 4 gets two rings.
      for (int i = 0; i < l.border - 2; ++i) {
        FrameRect(dc, &e, GetSysColorBrush(is_active_frame(w) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
        InflateRect(&e, -1, -1);
      }
    } else if (l.border >= 3) {
      RECT e = outer;
      DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_ADJUST);
      for (int i = 0; i < l.border - 2; ++i) {
        FrameRect(dc, &e, GetSysColorBrush(COLOR_BTNFACE));
        InflateRect(&e, -1, -1);
      }
    } else {
      FrameRect(dc, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
  }
  if (!rect_empty(l.caption)) {
    bool active = is_active_frame(w);
    fill(dc, l.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The separator row that layout_of left out of the caption rectangle.
    fill(dc, RECT{l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1}, COLOR_BTNFACE);
    RECT text = l.caption;
    text.left += 4;
    // The title stops two pixels before the leftmost button present, and a longer one ends in an
    // ellipsis.
    int right_end = !rect_empty(l.minimize) ? l.minimize.left : !rect_empty(l.close) ? l.close.left : l.caption.right;
    text.right = right_end - 2;
    HGDIOBJ old = SelectObject(dc, caption_font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(dc, w->text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old);
    // CS_NOCLOSE greys the button here, and def_syscommand refuses SC_CLOSE for the same style.
    bool can_close = !(w->cls && (w->cls->style & CS_NOCLOSE));
    if (!rect_empty(l.close)) paint_button(dc, l.close, Glyph::Close, can_close);
    if (!rect_empty(l.maximize))
      paint_button(dc, l.maximize, (w->style & WS_MAXIMIZE) ? Glyph::Restore : Glyph::Maximize,
                   (w->style & WS_MAXIMIZEBOX) != 0);
    if (!rect_empty(l.minimize)) paint_button(dc, l.minimize, Glyph::Minimize, (w->style & WS_MINIMIZEBOX) != 0);
  }
  if (!rect_empty(l.menu_bar)) {
    // Without menu code installed the bar is still filled, so its reserved strip does not show old
    // pixels.
    if (user_state().menu_hooks.paint_bar)
      user_state().menu_hooks.paint_bar(w->handle, w->menu, dc, l.menu_bar);
    else
      fill(dc, l.menu_bar, COLOR_MENU);
  }
  // Client edges inside the frame.
  RECT c = client_in_window(w);
  // The sunken edge lies in the two pixels just outside the client area, so it does not cover what
  // the program paints.
  if (w->ex_style & WS_EX_CLIENTEDGE) {
    RECT e{c.left - 2, c.top - 2, c.right + 2, c.bottom + 2};
    if (w->ex_style & WS_EX_STATICEDGE) InflateRect(&e, 1, 1);
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  } else if (w->ex_style & WS_EX_STATICEDGE) {
    RECT e{c.left - 1, c.top - 1, c.right + 1, c.bottom + 1};
    DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
  }
}

// Answers WM_NCHITTEST and also tells ButtonLoop where the button was released. The tests run in
// order: outside, client, menu, caption buttons, caption, sizing border. Moving the caption test
// before its buttons would make them unreachable.
LRESULT default_hit_test(Window* w, POINT screen) {
  POINT o = window_origin_on_screen(w);
  POINT p{screen.x - o.x, screen.y - o.y};
  int width = w->width(), height = w->height();
  if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return HTNOWHERE;
  // A minimised window counts as caption all over.
  if (w->top && w->top->state == ShowState::Minimized) return HTCAPTION;
  if (rect_contains(client_in_window(w), p)) return HTCLIENT;
  NcLayout l = layout_of(w);
  if (!rect_empty(l.menu_bar) && rect_contains(l.menu_bar, p)) return HTMENU;
  // The separator row below the caption belongs to it for the mouse, hence the extra 1.
  if (!rect_empty(l.caption) && rect_contains(RECT{l.caption.left, l.caption.top, l.caption.right, l.caption.bottom + 1}, p)) {
    if (!rect_empty(l.close) && rect_contains(l.close, p)) return HTCLOSE;
    if (!rect_empty(l.maximize) && rect_contains(l.maximize, p)) return HTMAXBUTTON;
    if (!rect_empty(l.minimize) && rect_contains(l.minimize, p)) return HTMINBUTTON;
    // The left end of the caption acts as the system menu only when the class has an icon.
    if ((w->style & WS_SYSMENU) && p.x < l.caption.left + GetSystemMetrics(SM_CYCAPTION) - 1 && w->cls && w->cls->icon)
      return HTSYSMENU;
    return HTCAPTION;
  }
  // Sizing zones exist only for a thick frame drawn here on a window that is not maximised. With
  // the other frames these points fall through to HTBORDER.
  if (l.drawn && (w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
    // Corners reach along the edges to make them easier to catch. With a caption height of 19 and
    // a border of 4 the reach is 23: on the top border, x = 10 is the top-left corner and x = 30
    // is the plain top edge.
    int corner = GetSystemMetrics(SM_CYCAPTION) + l.border;
    bool left = p.x < l.border, right = p.x >= width - l.border;
    bool top = p.y < l.border, bottom = p.y >= height - l.border;
    bool near_left = p.x < corner, near_right = p.x >= width - corner;
    bool near_top = p.y < corner, near_bottom = p.y >= height - corner;
    if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
    if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
    if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
    if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  return HTBORDER;
}

// -- The move and size loop ----------------------------------------------------------
namespace {

// Moves or sizes one window while the button is held. GetMessage in run keeps messages flowing,
// and the pointer events that arrive meanwhile come to mouse(), which repositions the window
// through follow().
class MoveSizeLoop final : public InputFilter {
public:
  // Keeps the handle and not the pointer, because message handlers may destroy the window while
  // the loop runs.
  MoveSizeLoop(Window* w, LRESULT hit, POINT start) : m_hwnd(w->handle), m_hit(hit), m_start(start) {
    m_orig = w->rect;
    // The limits are asked for once, and only for sizing; m_mm stays unset during a move, where
    // follow() does not read it.
    if (hit != HTCAPTION) m_mm = query_minmax(w);
  }

  bool mouse(const MouseInput& in) override {
    // The release is followed too, so the window ends exactly where the button came up.
    if (in.action == MouseAction::Move || in.action == MouseAction::Up) follow(in.screen);
    if (in.action == MouseAction::Up && in.button == MouseButton::Left) m_done = true;
    return true;  // every pointer event belongs to the loop while it runs
  }
  bool key(const KeyInput& in) override {
    // Escape ends the loop and asks run() to put the original rectangle back. Other keys are
    // swallowed.
    if (in.down && in.vk == VK_ESCAPE) {
      m_cancel = true;
      m_done = true;
    }
    return true;
  }

  void run() {
    Window* w = own_window(m_hwnd);
    if (w == nullptr) return;
    Window* root = root_of(w);
    NativeId native = root->top ? root->top->native : 0;
    // The pointer is grabbed only if no window holds the capture, so that an existing capture is
    // left undisturbed.
    bool grabbed = user_state().capture == nullptr && native != 0;
    if (grabbed) backend().grab_pointer(native, true);
    {
      InputFilterScope scope(this);
      while (!m_done) {
        MSG m;
        // Zero means WM_QUIT, which GetMessage has now removed. It is posted again with its exit
        // code, or the program would go on running.
        if (!GetMessage(&m, nullptr, 0, 0)) {
          PostQuitMessage(static_cast<int>(m.wParam));  // the program's own loop ends on it
          break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
        // A dispatched message may have destroyed the window, and then there is nothing left to
        // move.
        if (own_window(m_hwnd) == nullptr) break;
      }
    }
    if (grabbed && own_window(root->handle)) backend().grab_pointer(native, false);
    // Runs after the filter scope has closed, and looks the window up again since it may be gone.
    if (m_cancel)
      if (Window* again = own_window(m_hwnd))
        set_window_pos(again, nullptr, m_orig.left, m_orig.top, m_orig.right - m_orig.left,
                       m_orig.bottom - m_orig.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }

private:
  void follow(POINT p) {
    Window* w = own_window(m_hwnd);
    if (w == nullptr) {
      m_done = true;
      return;
    }
    // Measured from the start point and applied to the original rectangle, not to the last
    // position. Clamping or a handler's change in one step therefore does not build up in the
    // next.
    int dx = p.x - m_start.x, dy = p.y - m_start.y;
    RECT r = m_orig;
    if (m_hit == HTCAPTION) {
      r = rect_offset(r, dx, dy);
    } else {
      bool l = m_hit == HTLEFT || m_hit == HTTOPLEFT || m_hit == HTBOTTOMLEFT;
      bool rt = m_hit == HTRIGHT || m_hit == HTTOPRIGHT || m_hit == HTBOTTOMRIGHT;
      bool t = m_hit == HTTOP || m_hit == HTTOPLEFT || m_hit == HTTOPRIGHT;
      bool b = m_hit == HTBOTTOM || m_hit == HTBOTTOMLEFT || m_hit == HTBOTTOMRIGHT;
      if (l) r.left += dx;
      if (rt) r.right += dx;
      if (t) r.top += dy;
      if (b) r.bottom += dy;
      // The size stays within the window's tracking limits; the dragged edge gives way.
      int cw = std::clamp<int>(r.right - r.left, m_mm.ptMinTrackSize.x, m_mm.ptMaxTrackSize.x);
      int ch = std::clamp<int>(r.bottom - r.top, m_mm.ptMinTrackSize.y, m_mm.ptMaxTrackSize.y);
      if (l) r.left = r.right - cw; else r.right = r.left + cw;
      if (t) r.top = r.bottom - ch; else r.bottom = r.top + ch;
    }
    UINT msg = m_hit == HTCAPTION ? WM_MOVING : WM_SIZING;
    // WM_SIZING numbers the edges from 1, so HTLEFT (10) becomes 1 and HTBOTTOMRIGHT (17) becomes
    // 8.
    WPARAM edge = m_hit == HTCAPTION ? 0 : static_cast<WPARAM>(m_hit - HTLEFT + 1);
    // The handler receives a pointer to the proposed rectangle and may change it; the changed
    // values are the ones applied below.
    send_message(w, msg, edge, reinterpret_cast<LPARAM>(&r));
    if (!w->alive) {
      m_done = true;
      return;
    }
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // A move keeps the size even if the WM_MOVING handler altered the rectangle's width or height.
    if (m_hit == HTCAPTION) flags |= SWP_NOSIZE;
    set_window_pos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
  }

  HWND m_hwnd;
  LRESULT m_hit;
  POINT m_start;
  RECT m_orig;
  MINMAXINFO m_mm;
  bool m_done = false;
  bool m_cancel = false;
};

// Presses a caption button: true when the button is released over it.
class ButtonLoop final : public InputFilter {
public:
  ButtonLoop(Window* w, LRESULT hit) : m_hwnd(w->handle), m_hit(hit) {}
  bool mouse(const MouseInput& in) override {
    if (in.action == MouseAction::Up && in.button == MouseButton::Left) {
      m_done = true;
      // Tests the release point against the window as it is now, not as it was at the press.
      if (Window* w = own_window(m_hwnd)) m_hit_on_release = default_hit_test(w, in.screen);
    }
    return true;
  }
  bool key(const KeyInput& in) override {
    // Escape ends the loop with the release hit still HTNOWHERE, which matches no button, so run()
    // returns false.
    if (in.down && in.vk == VK_ESCAPE) m_done = true;
    return true;
  }
  // Returns false when the button was released elsewhere, on Escape, on WM_QUIT and when the
  // window is destroyed.
  bool run() {
    InputFilterScope scope(this);
    while (!m_done) {
      MSG m;
      if (!GetMessage(&m, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int>(m.wParam));
        return false;
      }
      TranslateMessage(&m);
      DispatchMessage(&m);
      if (own_window(m_hwnd) == nullptr) return false;
    }
    return m_hit_on_release == m_hit;
  }

private:
  HWND m_hwnd;
  LRESULT m_hit;
  LRESULT m_hit_on_release = HTNOWHERE;
  bool m_done = false;
};

}  // namespace

// Brackets the loop with WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE. Each of these steps runs program
// code that may destroy the window, so it is looked up by handle before it is used again. `start`
// must be in screen coordinates, like the pointer events it is compared with.
void run_move_size_loop(Window* w, LRESULT hit, POINT start) {
  HWND hwnd = w->handle;
  if (hit == HTCAPTION && (w->style & WS_MAXIMIZE)) return;  // a maximised window stays put
  send_message(w, WM_ENTERSIZEMOVE, 0, 0);
  if (own_window(hwnd) == nullptr) return;
  MoveSizeLoop loop(w, hit, start);
  loop.run();
  if (Window* again = own_window(hwnd)) send_message(again, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace platform

// == DefWindowProc ===================================================================
namespace win {

using namespace platform;

static LRESULT def_setcursor(Window* w, WPARAM wp, LPARAM lp) {
  // The parent is asked first, and through its own default the question climbs to the outermost
  // window. A nonzero answer from above ends the search.
  if (w->parent != nullptr && w->parent->alive) {
    if (send_message(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
  }
  // Asked on behalf of a child under the pointer (WPARAM names it): a parent
  // that does not choose itself leaves the choice to the child.
  if (reinterpret_cast<HWND>(wp) != w->handle) return FALSE;
  // The cast through SHORT restores the sign, because HTERROR is negative.
  LRESULT hit = static_cast<SHORT>(LOWORD(lp));
  switch (hit) {
    case HTCLIENT:
      // A class without a cursor leaves the pointer as it is, so a program can set its own and
      // keep it.
      if (w->cls && w->cls->cursor) SetCursor(w->cls->cursor);
      return TRUE;
    case HTERROR:
      return TRUE;
    case HTLEFT: case HTRIGHT: SetCursor(LoadCursor(nullptr, IDC_SIZEWE)); return TRUE;
    case HTTOP: case HTBOTTOM: SetCursor(LoadCursor(nullptr, IDC_SIZENS)); return TRUE;
    case HTTOPLEFT: case HTBOTTOMRIGHT: SetCursor(LoadCursor(nullptr, IDC_SIZENWSE)); return TRUE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: SetCursor(LoadCursor(nullptr, IDC_SIZENESW)); return TRUE;
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

static LRESULT def_syscommand(Window* w, WPARAM wp, LPARAM lp) {
  HWND hwnd = w->handle;
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  // The low four bits carry extra data and must be masked off: SC_MOVE | HTCAPTION is 0xF012 and
  // matches SC_MOVE, 0xF010.
  switch (wp & 0xFFF0) {
    case SC_MOVE:
      run_move_size_loop(w, HTCAPTION, pt);
      return 0;
    case SC_SIZE: {
      WPARAM edge = wp & 0x000F;
      // Turns edge 1 to 8 back into a hit code, the reverse of the sum in def_nc_button_down.
      // SC_SIZE without an edge does nothing.
      if (edge >= 1 && edge <= 8) run_move_size_loop(w, HTLEFT + static_cast<LRESULT>(edge) - 1, pt);
      return 0;
    }
    case SC_CLOSE:
      if (w->cls && (w->cls->style & CS_NOCLOSE)) return 0;
      SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_KEYMENU:
      // For this command `lp` holds a character or 0 instead of a point, so the hook finds the
      // mnemonic in pt.x: Alt+F typed as 'f' gives 102.
      if (user_state().menu_hooks.track_bar && w->menu) user_state().menu_hooks.track_bar(hwnd, w->menu, pt, true);
      return 0;
  }
  return 0;
}

// Turns a press on the frame into a WM_SYSCOMMAND and does not act directly, so a program can
// intercept moving, sizing or closing in one place. The menu bar is the exception and goes
// straight to its hook.
static LRESULT def_nc_button_down(Window* w, WPARAM hit, LPARAM lp) {
  HWND hwnd = w->handle;
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lp);
      return 0;
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT:
    case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
      if (w->style & WS_THICKFRAME)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lp);
      return 0;
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON: {
      ButtonLoop loop(w, static_cast<LRESULT>(hit));
      // Runs until the button is released. The window check must come before `w` is read again
      // below.
      if (!loop.run() || own_window(hwnd) == nullptr) return 0;
      // The maximised state is read after the loop, so the command fits the window as it is at
      // release.
      WPARAM cmd = hit == HTCLOSE ? SC_CLOSE : hit == HTMINBUTTON ? SC_MINIMIZE
                 : (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
      if (hit == HTMINBUTTON && !(w->style & WS_MINIMIZEBOX)) return 0;
      if (hit == HTMAXBUTTON && !(w->style & WS_MAXIMIZEBOX)) return 0;
      SendMessage(hwnd, WM_SYSCOMMAND, cmd, lp);
      return 0;
    }
    case HTMENU:
      if (user_state().menu_hooks.track_bar && w->menu) user_state().menu_hooks.track_bar(hwnd, w->menu, pt, false);
      return 0;
  }
  return 0;
}

static LRESULT def_nccreate(Window* w, LPARAM lp) {
  auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
  // A numeric resource id in place of a string is not a readable address, so it is left alone.
  if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
    w->text = cs->lpszName;
    if (w->top) backend().set_caption(w->top->native, w->text);
  }
  // TRUE lets the creation go on; a program that answers FALSE itself stops it.
  return TRUE;
}

static LRESULT def_ncpaint(Window* w) {
  HDC dc = GetWindowDC(w->handle);
  if (dc != nullptr) {
    paint_nc(w, dc);
    ReleaseDC(w->handle, dc);
  }
  return 0;
}

static LRESULT def_erasebkgnd(Window* w, HDC dc) {
  HBRUSH brush = w->cls ? w->cls->background : nullptr;
  // Zero tells the caller that the background was not erased.
  if (brush == nullptr) return 0;
  RECT r;
  GetClientRect(w->handle, &r);
  FillRect(dc, &r, brush);
  return 1;
}

static LRESULT def_paint(Window* w) {
  PAINTSTRUCT ps;
  // BeginPaint validates the update region. Without this pair a window that ignores WM_PAINT would
  // be sent it again and again.
  if (BeginPaint(w->handle, &ps)) EndPaint(w->handle, &ps);
  return 0;
}

static LRESULT def_settext(Window* w, LPARAM lp) {
  auto text = reinterpret_cast<LPCSTR>(lp);
  // Null and numeric ids both give an empty text.
  w->text = (text && !IS_INTRESOURCE(text)) ? text : "";
  if (w->top) backend().set_caption(w->top->native, w->text);
  // Only a window with a caption shows its text in the frame, so others need no repaint here.
  if ((w->style & WS_CAPTION) == WS_CAPTION) invalidate_nc(w);
  return TRUE;
}

static LRESULT def_nclbuttondblclk(Window* w, WPARAM hit, LPARAM lp) {
  // Ignored without a maximize box, the same rule as for the button itself.
  if (static_cast<LRESULT>(hit) == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
    SendMessage(w->handle, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lp);
  return 0;
}

// A right click in the client area, or on the caption, asks for the context menu.
static LRESULT def_rbuttonup(Window* w, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  // WM_RBUTTONUP carries client coordinates, while WM_CONTEXTMENU expects screen ones.
  ClientToScreen(w->handle, &p);
  SendMessage(w->handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->handle),
              MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  return 0;
}

static LRESULT def_ncrbuttonup(Window* w, WPARAM hit, LPARAM lp) {
  if (static_cast<LRESULT>(hit) == HTCAPTION || static_cast<LRESULT>(hit) == HTSYSMENU)
    SendMessage(w->handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->handle), lp);
  return 0;
}

// WM_CONTEXTMENU and WM_MOUSEWHEEL go up to the parent.
static LRESULT def_to_parent(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  // If the parent leaves the message to its default it arrives here again, one level up, until
  // some window handles it or there is no parent.
  return w->parent != nullptr ? send_message(w->parent, msg, wp, lp) : 0;
}

static LRESULT def_mouseactivate(Window* w, WPARAM wp, LPARAM lp) {
  if (w->parent != nullptr) {
    LRESULT r = send_message(w->parent, WM_MOUSEACTIVATE, wp, lp);
    // Any nonzero answer from the parent wins, so a parent can refuse activation for a click on
    // its child.
    if (r != 0) return r;
  }
  return MA_ACTIVATE;
}

// An activated window takes the focus unless one of its own windows has it.
static LRESULT def_activate(Window* w, WPARAM wp) {
  // The high word of WPARAM holds the minimised flag, so only the low word is compared.
  if (LOWORD(wp) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) {
    HWND f = GetFocus();
    if (f == nullptr || !(f == w->handle || IsChild(w->handle, f))) SetFocus(w->handle);
  }
  return 0;
}

static LRESULT def_windowposchanged(Window* w, LPARAM lp) {
  auto* wpos = reinterpret_cast<const WINDOWPOS*>(lp);
  // WM_MOVE and WM_SIZE come from this default. A program that handles WM_WINDOWPOSCHANGED without
  // passing it on does not get them from here.
  if (wpos) send_move_size(w, !(wpos->flags & SWP_NOMOVE), !(wpos->flags & SWP_NOSIZE));
  return 0;
}

// Alt+F4 closes the top-level window.
static LRESULT def_syskeydown(Window* w, WPARAM vk, LPARAM lp) {
  // 0x2000 in the high word is the bit that says Alt was down. The command goes to the top-level
  // window even when a child has the focus.
  if (vk == VK_F4 && (HIWORD(lp) & 0x2000)) SendMessage(root_of(w)->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

// Alt and a character opens the menu bar at that mnemonic.
static LRESULT def_syschar(Window* w, WPARAM ch, LPARAM lp) {
  // Alt+Space is left out, as it does not name a menu on the bar.
  if ((HIWORD(lp) & 0x2000) && ch != VK_SPACE) {
    Window* root = root_of(w);
    if (root->menu) SendMessage(root->handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(ch));
  }
  return 0;
}

// F10, or Alt pressed and released alone, opens the menu bar.
static LRESULT def_syskeyup(Window* w, WPARAM vk) {
  if (vk == VK_F10 || (vk == VK_MENU && user_state().alt_alone)) {
    // Cleared before the menu opens, so the same Alt press cannot open it a second time.
    user_state().alt_alone = false;
    Window* root = root_of(w);
    if (root->menu) SendMessage(root->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
  }
  return 0;
}

static LRESULT def_cancelmode(Window* w) {
  // Only this window's own capture is dropped; another window's stays.
  if (user_state().capture == w->handle) ReleaseCapture();
  return 0;
}

// Controls draw with the system colours: fields on the window colour, the
// rest on the face colour.
static LRESULT def_ctlcolor(UINT msg, HDC dc) {
  bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE));
  // The control paints its background with the returned brush. It is a system brush, so nobody
  // should delete it.
  return reinterpret_cast<LRESULT>(GetSysColorBrush(field ? COLOR_WINDOW : COLOR_3DFACE));
}

static LRESULT def_geticon(Window* w, WPARAM which) {
  if (!w->cls) return 0;
  // Type 0 asks for the small icon and gets the normal one if the class has none; other types get
  // the normal icon.
  return reinterpret_cast<LRESULT>(which == 0 && w->cls->icon_small ? w->cls->icon_small : w->cls->icon);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = own_window(hwnd);
  // Handles that are not live windows of this process, and the desktop, get 0 for every message.
  if (w == nullptr || w->desktop) return 0;
  switch (msg) {
    case WM_NCCREATE: return def_nccreate(w, lp);
    case WM_NCCALCSIZE: return 0;
    case WM_NCHITTEST: return default_hit_test(w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCPAINT: return def_ncpaint(w);
    // Repaints the frame in its new active or inactive colours; TRUE lets the change of activation
    // proceed.
    case WM_NCACTIVATE: invalidate_nc(w); return TRUE;
    case WM_ERASEBKGND: return def_erasebkgnd(w, reinterpret_cast<HDC>(wp));
    case WM_PAINT: return def_paint(w);
    case WM_SETTEXT: return def_settext(w, lp);
    case WM_GETTEXT:
      // WPARAM can be wider than int, so the buffer size is capped before the cast; otherwise a
      // huge size could turn negative.
      return copy_text(w->text, reinterpret_cast<LPSTR>(lp), static_cast<int>(std::min<WPARAM>(wp, 0x7FFFFFFF)));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return def_syscommand(w, wp, lp);
    case WM_NCLBUTTONDOWN: return def_nc_button_down(w, wp, lp);
    case WM_NCLBUTTONDBLCLK: return def_nclbuttondblclk(w, wp, lp);
    case WM_RBUTTONUP: return def_rbuttonup(w, lp);
    case WM_NCRBUTTONUP: return def_ncrbuttonup(w, wp, lp);
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL: return def_to_parent(w, msg, wp, lp);
    case WM_SETCURSOR: return def_setcursor(w, wp, lp);
    case WM_MOUSEACTIVATE: return def_mouseactivate(w, wp, lp);
    case WM_ACTIVATE: return def_activate(w, wp);
    case WM_WINDOWPOSCHANGED: return def_windowposchanged(w, lp);
    case WM_SYSKEYDOWN: return def_syskeydown(w, wp, lp);
    case WM_SYSCHAR: return def_syschar(w, wp, lp);
    case WM_SYSKEYUP: return def_syskeyup(w, wp);
    case WM_CANCELMODE: return def_cancelmode(w);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return def_ctlcolor(msg, reinterpret_cast<HDC>(wp));
    case WM_GETICON: return def_geticon(w, wp);
    case WM_QUERYENDSESSION:
    // TRUE agrees to the end of the session or to the window being opened from its minimised
    // state; the final 0 would refuse both.
    case WM_QUERYOPEN: return TRUE;
  }
  return 0;
}

}  // namespace win
