// The X11 display: the event pump and the Backend operations, delegating
// each topic to its own file (index in x11_backend.h).
#include "backend/x11/x11_backend.h"

#include "backend/x11/clipboard.h"
#include "backend/x11/desktop.h"
#include "backend/x11/properties.h"
#include "backend/x11/tray.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char* program_invocation_short_name;

namespace platform::x11 {

namespace {

using clock_type = std::chrono::steady_clock;

bool meets(const RECT& a, const RECT& b, RECT* out = nullptr) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (out) *out = r;
  return r.left < r.right && r.top < r.bottom;
}

bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int font_cursor_for(int idc) {
  switch (idc) {
    case 32513: return XC_xterm;                // IDC_IBEAM
    case 32514: return XC_watch;                // IDC_WAIT
    case 32515: return XC_crosshair;            // IDC_CROSS
    case 32516: return XC_center_ptr;           // IDC_UPARROW
    case 32642: return XC_bottom_right_corner;  // IDC_SIZENWSE
    case 32643: return XC_bottom_left_corner;   // IDC_SIZENESW
    case 32644: return XC_sb_h_double_arrow;    // IDC_SIZEWE
    case 32645: return XC_sb_v_double_arrow;    // IDC_SIZENS
    case 32646: return XC_fleur;                // IDC_SIZEALL
    case 32648: return XC_X_cursor;             // IDC_NO
    case 32649: return XC_hand2;                // IDC_HAND
    case 32650: return XC_watch;                // IDC_APPSTARTING
    default: return XC_left_ptr;                // IDC_ARROW and anything unknown
  }
}

MouseButton button_of(unsigned b) {
  switch (b) {
    case Button1: return MouseButton::Left;
    case Button2: return MouseButton::Middle;
    case Button3: return MouseButton::Right;
    default: return MouseButton{};
  }
}

}  // namespace

// ---- Opening ------------------------------------------------------------------

std::unique_ptr<X11Backend> X11Backend::open(const char* display, std::string& error) {
  auto c = Connection::open(display);
  if (!c) {
    const char* name = display ? display : std::getenv("DISPLAY");
    error = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
    return nullptr;
  }
  return std::unique_ptr<X11Backend>(new X11Backend(std::move(c)));
}

X11Backend::X11Backend(std::unique_ptr<Connection> c) : m_c(std::move(c)) {
  Display* dpy = m_c->dpy();
  overlay_use_display(DisplayString(dpy));
  m_watch = std::make_unique<OverlayWatch>();
  m_overlay.watch_owner(m_watch->fd() >= 0);
  // Held keys repeat as presses only, as the programs expect.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(dpy, True, &supported);
  m_link = std::make_unique<MessageLink>(*m_c, static_cast<MessageHost&>(*this));
  m_keyboard = std::make_unique<Keyboard>(*m_c);
  m_clipboard_x = std::make_unique<Clipboard>(*m_c);
  m_tray_x = std::make_unique<Tray>(*m_c);
  m_desktop = std::make_unique<Desktop>(*m_c);
  m_cache = std::make_unique<WindowCache>(*m_c, [this](Window w) { return is_local(w) || m_tray_x->owns(w); });
  // A window manager that starts, restarts or ends announces itself here.
  m_c->add_foreign_mask(m_c->root(), PropertyChangeMask);
  XFlush(dpy);
}

X11Backend::~X11Backend() {
  m_clipboard_x->hand_over(std::chrono::milliseconds(1000));
  for (auto& [xid, w] : m_windows) {
    m_keyboard->detach(xid);
    w.presenter.reset();
    XDestroyWindow(m_c->dpy(), xid);
  }
  m_windows.clear();
  for (auto& [idc, cur] : m_standard_cursors) XFreeCursor(m_c->dpy(), cur);
  m_cache.reset();
  m_desktop.reset();
  m_tray_x.reset();
  m_clipboard_x.reset();
  m_keyboard.reset();
  m_link.reset();
  XSync(m_c->dpy(), False);
}

X11Backend::Win* X11Backend::find(NativeId id) {
  auto it = m_windows.find(static_cast<Window>(id));
  return it == m_windows.end() ? nullptr : &it->second;
}

// ---- Screen and time ------------------------------------------------------------

Screen X11Backend::screen() {
  Screen s;
  s.primary = {0, 0, m_c->screen_width(), m_c->screen_height()};
  s.desktop = s.primary;
  return s;
}

std::int64_t X11Backend::now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - m_epoch).count();
}

clock_type::time_point X11Backend::next_timer() const {
  if (m_overlay_due) return clock_type::now();
  return m_watch->fd() >= 0 ? clock_type::time_point::max() : m_next_overlay_check;
}

void X11Backend::pump(std::int64_t deadline_ms) {
  Display* dpy = m_c->dpy();
  for (;;) {
    bool delivered = false;
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      delivered |= handle(ev);
    }
    // A repaint asked for by the overlay must reach the core now, not
    // with the next event, which may never come.
    delivered |= run_timers();
    if (m_clipboard_x->take_changed()) {
      if (m_events) m_events->clipboard_changed();
      delivered = true;
    }
    std::int64_t now = now_ms();
    if (delivered || now >= deadline_ms) return;
    auto wake = std::min({next_timer(), m_clipboard_x->run_timers(), m_tray_x->run_timers()});
    // Until the very moment the deadline's millisecond begins (a frame
    // timer then fires on its grid, not up to a millisecond late), at most
    // a second.
    const auto t_now = clock_type::now();
    auto until = deadline_ms == kForever || deadline_ms - now >= 1000
                     ? t_now + std::chrono::seconds(1)
                     : m_epoch + std::chrono::milliseconds(deadline_ms);
    until = std::min(until, wake);
    if (XPending(dpy)) continue;
    update_overlay_interest();
    // The X connection, the plane's changes and its owner's end, and the
    // descriptors the program watches (a session bus).
    pollfd p[3] = {{ConnectionNumber(dpy), POLLIN, 0}, {m_watch->fd(), POLLIN, 0}, {m_overlay.owner_fd(), POLLIN, 0}};
    int n = p[2].fd >= 0 ? 3 : p[1].fd >= 0 ? 2 : 1;
    if (wait_for_descriptors(std::span<pollfd>(p, static_cast<std::size_t>(n)),
                             std::max<std::chrono::nanoseconds>(until - clock_type::now(), std::chrono::nanoseconds(0))))
      return;
    if (n > 1 && (p[1].revents & POLLIN)) {
      m_watch->drain();
      m_overlay_due = true;
    }
    if (n > 2 && (p[2].revents & (POLLIN | POLLHUP | POLLERR))) {
      m_overlay.owner_ended();
      m_overlay_due = true;
    }
  }
}

bool X11Backend::run_timers() {
  bool due = m_overlay_due || (m_watch->fd() < 0 && clock_type::now() >= m_next_overlay_check);
  if (!due) return false;
  m_overlay_due = false;
  bool asked = check_overlay();
  update_overlay_interest();
  return asked;
}

void X11Backend::update_overlay_interest() {
  const OverlayState& st = m_overlay_seen;
  bool shows = st.active && m_desktop->shows_plane_at(st.rect);
  for (auto it = m_windows.begin(); !shows && it != m_windows.end(); ++it) {
    RECT area{};
    const Win& w = it->second;
    // A window over the plane with no key colour there needs no frames
    // (until it is painted anew, when its presenter looks again).
    shows = st.active && w.mapped && meets(w.client, st.rect, &area) && (!w.presenter || w.presenter->shows_plane_at(st.rect));
  }
  m_watch->want_frames(shows);
}

// ---- Events -----------------------------------------------------------------------

bool X11Backend::handle(XEvent& ev) {
  // Presenting waits on these, one a frame: the cheapest test first.
  if (m_c->has_shm() && ev.type == m_c->shm_completion_event()) {
    auto& e = reinterpret_cast<XShmCompletionEvent&>(ev);
    if (Win* w = find(e.drawable); w && w->presenter) w->presenter->completion(ev);
    return false;
  }
  // Messages from other programs next: a sender waits for each answer.
  if (ev.type == ClientMessage && m_link->dispatch(ev)) {
    while (auto p = m_link->take_post())
      if (m_events && m_windows.count(p->window))
        m_events->incoming_message(p->window, p->message, p->wparam, p->lparam, false);
    return true;
  }
  m_cache->note(ev);
  if (m_keyboard->filter(ev)) return false;
  if (ev.type == MappingNotify) {
    m_keyboard->mapping_changed(ev);
    return false;
  }
  if (ev.type == PropertyNotify && ev.xproperty.window == m_c->root() &&
      (ev.xproperty.atom == m_c->atoms()._NET_SUPPORTING_WM_CHECK || ev.xproperty.atom == m_c->atoms()._NET_SUPPORTED))
    m_c->refresh_wm_state();
  if (m_link->dispatch(ev)) {
    while (auto p = m_link->take_post())
      if (m_events && m_windows.count(p->window))
        m_events->incoming_message(p->window, p->message, p->wparam, p->lparam, false);
    return true;
  }
  keep_popups_above(ev);
  keep_topmost_above(ev);
  if (m_clipboard_x->handle(ev)) return true;
  if (m_tray_x->handle(ev, m_tray_events)) return true;
  if (m_desktop->handle(ev, m_overlay)) return true;
  if (Win* w = find(ev.xany.window)) return handle_window_event(*w, ev);
  return false;
}

bool X11Backend::handle_window_event(Win& w, XEvent& ev) {
  if (!m_events) return false;
  switch (ev.type) {
    case Expose: return on_expose(w, ev.xexpose);
    case ConfigureNotify: on_configure(w, ev.xconfigure); return true;
    case MapNotify: w.mapped = true; return false;
    case UnmapNotify: w.mapped = false; return false;
    case ReparentNotify: on_reparent(w, ev.xreparent); return false;
    case PropertyNotify: on_property(w, ev.xproperty); return true;
    case FocusIn:
    case FocusOut: return on_focus(w, ev.xfocus);
    case ButtonPress:
    case ButtonRelease: return on_button(w, ev.xbutton);
    case MotionNotify: return on_motion(w, ev);
    case KeyPress:
    case KeyRelease: return on_key(w, ev.xkey);
    case ClientMessage: return on_protocol(w, ev.xclient);
  }
  return false;
}

bool X11Backend::on_expose(Win& w, const XExposeEvent& ev) {
  m_events->expose(w.xid, {ev.x, ev.y, ev.x + ev.width, ev.y + ev.height});
  return true;
}

void X11Backend::on_reparent(Win& w, const XReparentEvent& ev) {
  w.parent = ev.parent;
  // A parked window the manager let go sits where its frame was: it goes
  // where the core put it meanwhile, and is shown there when a move
  // brought it back on the screen before the manager let it go.
  if (!w.parked || w.parent != m_c->root()) return;
  move_to_client(w);
  if (w.unpark_on_release) {
    w.unpark_on_release = false;
    w.requested.push_back(w.client);
    unpark(w);
  }
  XFlush(m_c->dpy());
}

bool X11Backend::on_focus(Win& w, const XFocusChangeEvent& ev) {
  // Grabs (menus, the move loop) move the focus only for a while.
  if (ev.mode == NotifyGrab || ev.mode == NotifyUngrab || ev.detail == NotifyPointer) return false;
  m_keyboard->focus(w.xid, ev.type == FocusIn);
  m_events->focus(w.xid, ev.type == FocusIn);
  return true;
}

bool X11Backend::on_button(Win& w, const XButtonEvent& ev) {
  m_c->note_user_time(ev.time);
  MouseInput in;
  in.screen = {ev.x_root, ev.y_root};
  if (ev.button == Button4 || ev.button == Button5) {
    if (ev.type == ButtonRelease) return false;
    in.action = MouseAction::Wheel;
    in.wheel = ev.button == Button4 ? 120 : -120;
  } else {
    in.button = button_of(ev.button);
    if (in.button == MouseButton{}) return false;
    in.action = ev.type == ButtonPress ? MouseAction::Down : MouseAction::Up;
  }
  m_events->mouse(w.xid, in);
  return true;
}

bool X11Backend::on_motion(Win& w, XEvent& ev) {
  // Only the latest of a run of queued motions matters: ev becomes it.
  XEvent next;
  while (XEventsQueued(m_c->dpy(), QueuedAlready) > 0) {
    XPeekEvent(m_c->dpy(), &next);
    if (next.type != MotionNotify || next.xmotion.window != ev.xmotion.window) break;
    XNextEvent(m_c->dpy(), &ev);
  }
  MouseInput in;
  in.action = MouseAction::Move;
  in.screen = {ev.xmotion.x_root, ev.xmotion.y_root};
  m_events->mouse(w.xid, in);
  return true;
}

bool X11Backend::on_key(Win& w, XKeyEvent& ev) {
  m_c->note_user_time(ev.time);
  Keyboard::Key k = m_keyboard->translate(ev);
  KeyInput in;
  in.down = ev.type == KeyPress;
  in.vk = k.vk;
  in.text = k.text;
  in.text_known = true;
  if (in.vk == 0 && in.text.empty()) return false;
  if (in.vk == 0) in.vk = 0xE7;  // VK_PACKET: text without a key of its own
  m_events->key(w.xid, in);
  return true;
}

bool X11Backend::on_protocol(Win& w, const XClientMessageEvent& ev) {
  const Atoms& a = m_c->atoms();
  if (ev.message_type != a.WM_PROTOCOLS || ev.format != 32) return false;
  Atom protocol = static_cast<Atom>(ev.data.l[0]);
  if (protocol == a.WM_DELETE_WINDOW) {
    m_events->close_request(w.xid);
    return true;
  }
  if (protocol == a._NET_WM_PING) {
    // Answered to the root, where the manager listens.
    XEvent pong{};
    pong.xclient = ev;
    pong.xclient.window = m_c->root();
    XSendEvent(m_c->dpy(), m_c->root(), False, SubstructureNotifyMask | SubstructureRedirectMask, &pong);
    XFlush(m_c->dpy());
  }
  return false;
}

void X11Backend::on_configure(Win& w, const XConfigureEvent& ev) {
  // A parked window is where the core put it, whatever the manager did
  // while letting it go.
  if (w.parked) return;
  int x = ev.x, y = ev.y;
  // Real events of a reparented window are relative to its frame; the
  // window manager's synthetic ones (and ours under no manager) are root
  // coordinates.
  if (!ev.send_event && w.parent != m_c->root()) {
    Window child = None;
    ErrorTrap trap(m_c->dpy());
    if (!XTranslateCoordinates(m_c->dpy(), w.xid, m_c->root(), 0, 0, &x, &y, &child) || trap.error_now()) return;
  }
  RECT r{x, y, x + ev.width, y + ev.height};
  // Echoes of our own requests arrive late; reporting them would pull the
  // window back along its path (the move loop sends many).
  for (std::size_t i = 0; i < w.requested.size(); ++i) {
    if (same_rect(w.requested[i], r)) {
      w.requested.erase(w.requested.begin(), w.requested.begin() + static_cast<long>(i) + 1);
      w.client = r;
      w.confirmed = r;
      return;
    }
  }
  // A restack reports the geometry the window had before the requests
  // still on their way (under a window manager with the place it has now):
  // that is no change of anybody's making.
  if (!w.requested.empty()) {
    auto same_size = [](const RECT& a, const RECT& b) {
      return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
    };
    bool stale = same_rect(r, w.confirmed);
    if (!stale && same_size(r, w.confirmed))
      stale = std::none_of(w.requested.begin(), w.requested.end(), [&](const RECT& q) { return same_size(q, r); });
    if (stale) return;
  }
  if (same_rect(r, w.client)) {
    w.confirmed = r;
    return;
  }
  if (!w.requested.empty() && (r.right - r.left) == 1 && (r.bottom - r.top) == 1) return;
  w.client = r;
  w.confirmed = r;
  m_events->configured(w.xid, r);
}

void X11Backend::on_property(Win& w, const XPropertyEvent& ev) {
  const Atoms& a = m_c->atoms();
  if (ev.atom == a._NET_FRAME_EXTENTS) {
    Extents e = frame_extents(*m_c, w.xid);
    w.frame = e;
    Insets in{e.left, e.top, e.right, e.bottom};
    if (e.top > 0) {
      m_learned_frame = in;
      m_learned = true;
    }
    m_events->frame_changed(w.xid, in);
    return;
  }
  if (ev.atom == a.WM_STATE || ev.atom == a._NET_WM_STATE) {
    ShowState now = ShowState::Normal;
    auto st = wm_state(*m_c, w.xid);
    if (!st || *st == WithdrawnState || w.parked) return;  // our own hide: the core knows
    if (*st == IconicState) {
      now = ShowState::Minimized;
    } else if (auto net = read_card32(m_c->dpy(), w.xid, a._NET_WM_STATE, XA_ATOM, 64)) {
      bool v = std::find(net->begin(), net->end(), static_cast<std::uint32_t>(a._NET_WM_STATE_MAXIMIZED_VERT)) != net->end();
      bool h = std::find(net->begin(), net->end(), static_cast<std::uint32_t>(a._NET_WM_STATE_MAXIMIZED_HORZ)) != net->end();
      if (v && h) now = ShowState::Maximized;
    }
    if (now != w.reported) {
      w.reported = now;
      m_events->state_changed(w.xid, now);
    }
  }
}

// ---- Popups above the rest ------------------------------------------------------

void X11Backend::note_popup(Window xid, bool open) {
  std::erase(m_popups, xid);
  if (open) m_popups.push_back(xid);
}

void X11Backend::keep_popups_above(const XEvent& ev) {
  if (m_popups.empty()) return;
  // The root's children restacked or mapped (the root's SubstructureNotify,
  // which the window cache selects); a window manager's frames are among
  // them and are not override-redirect.
  Window w = None;
  if (ev.type == ConfigureNotify && ev.xconfigure.event == m_c->root() && !ev.xconfigure.override_redirect)
    w = ev.xconfigure.window;
  else if (ev.type == MapNotify && ev.xmap.event == m_c->root() && !ev.xmap.override_redirect)
    w = ev.xmap.window;
  if (w == None || std::find(m_popups.begin(), m_popups.end(), w) != m_popups.end()) return;
  for (Window p : m_popups) XRaiseWindow(m_c->dpy(), p);
  XFlush(m_c->dpy());
}

void X11Backend::keep_topmost_above(const XEvent& ev) {
  if (m_c->has_window_manager()) return;
  Window w = None;
  if (ev.type == ConfigureNotify && ev.xconfigure.event == m_c->root() && !ev.xconfigure.override_redirect)
    w = ev.xconfigure.window;
  else if (ev.type == MapNotify && ev.xmap.event == m_c->root() && !ev.xmap.override_redirect)
    w = ev.xmap.window;
  if (w == None) return;
  std::vector<Window> ours;
  for (auto& [k, win] : m_windows)
    if (win.topmost && win.mapped && k != w) ours.push_back(k);
  if (ours.empty() || find(w)) return;
  // Another program's topmost window (any of the suite's marks itself so)
  // may stay where it is: raising over it would start a raising match.
  if (auto st = read_card32(m_c->dpy(), w, m_c->atoms()._NET_WM_STATE, XA_ATOM, 64))
    if (std::find(st->begin(), st->end(), static_cast<std::uint32_t>(m_c->atoms()._NET_WM_STATE_ABOVE)) != st->end())
      return;
  for (Window k : ours) XRaiseWindow(m_c->dpy(), k);
  XFlush(m_c->dpy());
}

// ---- The overlay ------------------------------------------------------------------

bool X11Backend::check_overlay() {
  OverlayState st = m_overlay.state();
  // Without a watch the plane is looked at on a timer: while no video runs
  // every 50 ms, so that a picture that starts shows within a frame or two.
  m_next_overlay_check = clock_type::now() + std::chrono::milliseconds(st.active ? 20 : 50);
  const OverlayState& old = m_overlay_seen;
  bool moved = st.active != old.active || st.counter != old.counter || !same_rect(st.rect, old.rect);
  if (!moved) return false;
  bool asked = false;
  for (auto& [xid, w] : m_windows) {
    if (!w.mapped || !w.presenter) continue;
    RECT now_area{}, old_area{};
    bool now_meets = st.active && meets(w.client, st.rect, &now_area);
    bool old_meets = old.active && meets(w.client, old.rect, &old_area);
    if (!now_meets) {
      // The copy goes, and a full present asked for it but not yet made
      // keeps none: when the plane comes back (a parked picture returning)
      // a new one must be asked, or the window shows a still picture.
      w.presenter->keep_copy(false);
      w.wants_full_copy = false;
    }
    if (!now_meets && !old_meets) continue;
    RECT area = now_meets ? now_area : old_area;
    if (now_meets && old_meets)
      area = {std::min(now_area.left, old_area.left), std::min(now_area.top, old_area.top),
              std::max(now_area.right, old_area.right), std::max(now_area.bottom, old_area.bottom)};
    RECT local{area.left - w.client.left, area.top - w.client.top, area.right - w.client.left,
               area.bottom - w.client.top};
    POINT origin{w.client.left, w.client.top};
    if (now_meets) w.presenter->keep_copy(true);
    if (w.presenter->recomposite(local, m_overlay, origin)) {
      w.wants_full_copy = false;
      continue;
    }
    // No copy of the window yet: one full repaint, after which the overlay
    // is recomposited from the copy alone. A picture that left the window
    // wants the repaint too, but no copy: the next time the picture comes
    // it asks again (a preview cell's live picture).
    if (!w.wants_full_copy && m_events) {
      w.wants_full_copy = now_meets;
      asked = true;
      m_events->expose(xid, {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top});
    }
  }
  if (m_desktop->overlay_on_desktop()) m_desktop->paint_overlay(m_overlay, st);
  if (old.active && !st.active) m_desktop->sweep_left_picture();
  m_overlay_seen = st;
  return asked;
}

// ---- Our windows ------------------------------------------------------------------

// Who draws the frame: the window manager for a captioned window it
// manages, the platform for everything else. A window the manager leaves
// undecorated (no caption, a popup menu or tooltip) and every window when no
// manager runs gets an X window over its whole outer rectangle, and the
// platform paints border, sizing frame and caption into it at the nominal
// allowances, as the headless display does. So window rectangle, client
// rectangle and screen positions are what AdjustWindowRectEx promised.
Frame X11Backend::frame_for(const Decoration& d, platform::WindowKind kind, const Insets& nominal) {
  if (!wm_decorates(d, kind)) return Frame{nominal, true};
  // Until the manager reports its frame: the last one it reported, else
  // the nominal allowance.
  return Frame{m_learned ? m_learned_frame : nominal, false};
}

bool X11Backend::wm_decorates(const Decoration& d, platform::WindowKind kind) const {
  if (!m_c->has_window_manager() || kind == platform::WindowKind::Popup || !d.caption) return false;
  // A manager that would add a minimise button the style lacks, or a
  // maximise button to a sizable window without one (a non-sizable window
  // gets none anyway), leaves the frame to the platform, which draws
  // exactly the buttons of the style.
  if (m_c->wm_keeps_title_buttons() && (!d.minimize_box || (d.sizable && !d.maximize_box))) return false;
  return true;
}

NativeId X11Backend::create_window(const WindowSpec& plan) {
  WindowHints h;
  h.title = plan.caption;
  h.res_name = program_invocation_short_name ? program_invocation_short_name : "telvana";
  h.res_class = plan.class_name;
  switch (plan.kind) {
    case platform::WindowKind::Normal: h.kind = WindowKind::Normal; break;
    case platform::WindowKind::Dialog: h.kind = WindowKind::Dialog; break;
    case platform::WindowKind::Utility: h.kind = WindowKind::Utility; h.skip_taskbar = true; break;
    case platform::WindowKind::Popup: h.kind = WindowKind::PopupMenu; break;
  }
  // A window whose frame the platform draws asks every window manager for
  // no decorations, also one that starts later: it keeps its one frame.
  h.caption = wm_decorates(plan.decoration, plan.kind);
  h.own_caption = !h.caption && plan.decoration.caption && m_c->has_window_manager() &&
                  plan.kind != platform::WindowKind::Popup;
  h.sizable = plan.decoration.sizable;
  h.minimize = plan.decoration.minimize_box;
  h.maximize = plan.decoration.maximize_box;
  h.topmost = plan.topmost;
  h.owner = static_cast<Window>(plan.owner);
  int w = std::max<int>(1, plan.rect.right - plan.rect.left), ht = std::max<int>(1, plan.rect.bottom - plan.rect.top);
  Window xid = create_toplevel(*m_c, plan.rect.left, plan.rect.top, w, ht, h);
  Win& win = m_windows[xid];
  win.xid = xid;
  win.client = {plan.rect.left, plan.rect.top, plan.rect.left + w, plan.rect.top + ht};
  win.confirmed = win.client;
  win.topmost = plan.topmost;
  win.kind = plan.kind;
  win.parent = m_c->root();
  if (plan.kind != platform::WindowKind::Popup) m_keyboard->attach(xid);
  // No _NET_REQUEST_FRAME_EXTENTS: openbox answers it by framing the
  // window on trial, and the synthetic ConfigureNotify of that trial frame
  // (at 1,20, with the size before our next request) would move the window
  // there. The frame extents come when the manager frames the window; until
  // then the last frame it reported, or the nominal one, stands in.
  XFlush(m_c->dpy());
  return xid;
}

void X11Backend::destroy_window(NativeId id) {
  Win* w = find(id);
  if (!w) return;
  if (m_grab == w->xid) {
    XUngrabPointer(m_c->dpy(), CurrentTime);
    m_grab = None;
  }
  m_keyboard->detach(w->xid);
  w->presenter.reset();
  Window xid = w->xid;
  note_popup(xid, false);
  if (w->cursor) XFreeCursor(m_c->dpy(), w->cursor);
  m_windows.erase(xid);
  XDestroyWindow(m_c->dpy(), xid);
  XFlush(m_c->dpy());
}

bool X11Backend::off_screen(const Win& w, const RECT& r) const {
  if (!m_c->has_window_manager() || w.kind == platform::WindowKind::Popup) return false;
  return !meets(r, RECT{0, 0, m_c->screen_width(), m_c->screen_height()});
}

void X11Backend::park(Win& w) {
  Display* dpy = m_c->dpy();
  w.parked = true;
  std::uint32_t one = 1;
  write_card32(dpy, w.xid, m_c->atoms().TELVANA_PARKED, XA_CARDINAL, {&one, 1});
  if (w.mapped || is_viewable(*m_c, w.xid)) XWithdrawWindow(dpy, w.xid, m_c->screen());
  w.mapped = false;
  w.requested.clear();
  // In a frame, the move waits until the manager has put the window back
  // on the root (ReparentNotify): moved now, it would move inside the frame.
  if (w.parent == m_c->root()) move_to_client(w);
}

void X11Backend::move_to_client(const Win& w) {
  XMoveResizeWindow(m_c->dpy(), w.xid, w.client.left, w.client.top,
                    static_cast<unsigned>(w.client.right - w.client.left),
                    static_cast<unsigned>(w.client.bottom - w.client.top));
}

void X11Backend::unpark(Win& w) {
  Display* dpy = m_c->dpy();
  const Atoms& a = m_c->atoms();
  w.parked = false;
  XDeleteProperty(dpy, w.xid, a.TELVANA_PARKED);
  // A manager drops the states of a window it lets go: ask for them again,
  // and for no focus on the map (activation is the core's to ask).
  std::vector<std::uint32_t> state;
  if (w.topmost) state.push_back(static_cast<std::uint32_t>(a._NET_WM_STATE_ABOVE));
  if (w.kind == platform::WindowKind::Utility)
    state.push_back(static_cast<std::uint32_t>(a._NET_WM_STATE_SKIP_TASKBAR));
  write_card32(dpy, w.xid, a._NET_WM_STATE, XA_ATOM, state);
  std::uint32_t zero = 0;
  write_card32(dpy, w.xid, a._NET_WM_USER_TIME, XA_CARDINAL, {&zero, 1});
  XMapWindow(dpy, w.xid);
  w.mapped = true;
}

void X11Backend::set_geometry(NativeId id, const RECT& rect) {
  Win* w = find(id);
  if (!w) return;
  int width = std::max<int>(1, rect.right - rect.left), height = std::max<int>(1, rect.bottom - rect.top);
  RECT r{rect.left, rect.top, rect.left + width, rect.top + height};
  if (same_rect(r, w->client) && w->requested.empty()) return;
  bool off = off_screen(*w, r);
  if (!w->parked && off && w->mapped && w->reported != ShowState::Minimized) {
    w->client = r;
    park(*w);
    XFlush(m_c->dpy());
    return;
  }
  if (w->parked) {
    w->client = r;
    w->requested.clear();
    const bool released = w->parent == m_c->root();
    if (released) move_to_client(*w);
    // Still in the manager's frame, the window would be mapped there with
    // its old place and size: it is shown once the manager lets it go.
    w->unpark_on_release = !off && !released;
    if (!off && released) {
      w->requested.push_back(r);
      unpark(*w);
    }
    XFlush(m_c->dpy());
    return;
  }
  XMoveResizeWindow(m_c->dpy(), w->xid, r.left, r.top, static_cast<unsigned>(width), static_cast<unsigned>(height));
  w->requested.push_back(r);
  if (w->requested.size() > 64) w->requested.erase(w->requested.begin());
  w->client = r;
  XFlush(m_c->dpy());
}

void X11Backend::set_caption(NativeId id, std::string_view caption) {
  if (Win* w = find(id)) {
    set_title(*m_c, w->xid, std::string(caption));
    XFlush(m_c->dpy());
  }
}

void X11Backend::set_size_limits(NativeId id, const win::SIZE& min, const win::SIZE& max) {
  Win* w = find(id);
  if (!w) return;
  XSizeHints* size = XAllocSizeHints();
  long supplied = 0;
  XGetWMNormalHints(m_c->dpy(), w->xid, size, &supplied);
  size->flags &= ~(PMinSize | PMaxSize);
  if (min.cx > 0 || min.cy > 0) {
    size->flags |= PMinSize;
    size->min_width = std::max<int>(1, min.cx);
    size->min_height = std::max<int>(1, min.cy);
  }
  if (max.cx > 0 && max.cy > 0 && max.cx < 32768 && max.cy < 32768) {
    size->flags |= PMaxSize;
    size->max_width = std::max<int>(size->min_width, max.cx);
    size->max_height = std::max<int>(size->min_height, max.cy);
  }
  XSetWMNormalHints(m_c->dpy(), w->xid, size);
  XFree(size);
  XFlush(m_c->dpy());
}

void X11Backend::present(NativeId id, const Surface& surface, std::span<const RECT> damage) {
  Win* w = find(id);
  if (!w) return;
  if (!w->presenter) w->presenter = std::make_unique<Presenter>(*m_c, w->xid);
  // A plane that appeared since the last look is looked at now (the
  // watch's word of it may still be on its way): a window shown just after
  // the video started would otherwise show the key colour until then.
  if (!m_overlay_seen.active && m_overlay.state().active) check_overlay();
  OverlayReader* overlay = m_overlay_seen.active ? &m_overlay : nullptr;
  w->presenter->present(surface, damage, overlay, {w->client.left, w->client.top});
  if (w->presenter->has_complete_copy()) w->wants_full_copy = false;
}

// ---- Any window -------------------------------------------------------------------

void X11Backend::show(NativeId id, ShowState state, bool activate_it) {
  Win* w = find(id);
  if (!w) {
    show_foreign(static_cast<Window>(id), state, activate_it);
  } else if (!keep_parked(*w, state)) {
    switch (state) {
      case ShowState::Hidden: show_hidden(*w); break;
      case ShowState::Minimized: show_minimized(*w); break;
      case ShowState::Normal:
      case ShowState::Maximized: show_normal(*w, state, activate_it); break;
    }
  }
  XFlush(m_c->dpy());
}

void X11Backend::show_foreign(Window xid, ShowState state, bool activate_it) {
  switch (state) {
    case ShowState::Hidden: XUnmapWindow(m_c->dpy(), xid); break;
    case ShowState::Minimized: iconify(*m_c, xid); break;
    case ShowState::Normal:
    case ShowState::Maximized:
      if (is_iconic(*m_c, xid) || !is_viewable(*m_c, xid) || activate_it) restore(*m_c, xid, m_c->last_user_time());
      break;
  }
}

bool X11Backend::keep_parked(Win& w, ShowState state) {
  bool shown = state == ShowState::Normal || state == ShowState::Maximized;
  if (w.kind == platform::WindowKind::Popup) note_popup(w.xid, shown);
  if (w.parked && !shown) {
    w.parked = false;
    w.unpark_on_release = false;
    XDeleteProperty(m_c->dpy(), w.xid, m_c->atoms().TELVANA_PARKED);
    return false;
  }
  if (!shown || !(w.parked || (!w.mapped && off_screen(w, w.client)))) return false;
  // Shown off the screen: parked until a move brings it back.
  if (!w.parked) park(w);
  w.reported = state;
  return true;
}

void X11Backend::show_hidden(Win& w) {
  if (w.mapped || is_viewable(*m_c, w.xid)) XWithdrawWindow(m_c->dpy(), w.xid, m_c->screen());
  w.mapped = false;
}

void X11Backend::show_minimized(Win& w) {
  Display* dpy = m_c->dpy();
  if (!m_c->has_window_manager()) {
    // Nobody to keep an icon: a minimised window is simply not shown.
    XUnmapWindow(dpy, w.xid);
    w.mapped = false;
    return;
  }
  if (w.mapped) {
    XIconifyWindow(dpy, w.xid, m_c->screen());
  } else {
    set_map_hints(w.xid, IconicState, true);
    XMapWindow(dpy, w.xid);
  }
  w.reported = ShowState::Minimized;
}

void X11Backend::show_normal(Win& w, ShowState state, bool activate_it) {
  Display* dpy = m_c->dpy();
  // A popup never takes the keyboard.
  set_map_hints(w.xid, NormalState, w.kind != platform::WindowKind::Popup);
  set_user_time(w, activate_it);
  if (w.mapped && m_c->has_window_manager()) request_maximized(w, state == ShowState::Maximized);
  XMapWindow(dpy, w.xid);  // also takes an iconic window back
  w.mapped = true;
  w.reported = state;
  if (!m_c->has_window_manager() && !w.topmost) {
    // Keep our topmost windows above the others by hand.
    for (auto& [k, other] : m_windows)
      if (other.topmost && other.mapped) XRaiseWindow(dpy, k);
  }
  if (activate_it) activate(w.xid);
}

void X11Backend::set_map_hints(Window xid, int initial_state, bool input) {
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = input ? True : False;
  hints->initial_state = initial_state;
  XSetWMHints(m_c->dpy(), xid, hints);
  XFree(hints);
}

void X11Backend::set_user_time(const Win& w, bool activate_it) {
  Time t = m_c->last_user_time();
  if (!activate_it) {
    // 0: the window manager should not give it the focus on map.
    std::uint32_t zero = 0;
    write_card32(m_c->dpy(), w.xid, m_c->atoms()._NET_WM_USER_TIME, XA_CARDINAL, {&zero, 1});
  } else if (t) {
    std::uint32_t ut = static_cast<std::uint32_t>(t);
    write_card32(m_c->dpy(), w.xid, m_c->atoms()._NET_WM_USER_TIME, XA_CARDINAL, {&ut, 1});
  }
}

void X11Backend::request_maximized(const Win& w, bool maximize) {
  const Atoms& a = m_c->atoms();
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w.xid;
  ev.xclient.message_type = a._NET_WM_STATE;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = maximize ? 1 : 0;
  ev.xclient.data.l[1] = static_cast<long>(a._NET_WM_STATE_MAXIMIZED_VERT);
  ev.xclient.data.l[2] = static_cast<long>(a._NET_WM_STATE_MAXIMIZED_HORZ);
  ev.xclient.data.l[3] = 1;
  XSendEvent(m_c->dpy(), m_c->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

void X11Backend::restack(NativeId id, NativeId above, bool topmost) {
  Display* dpy = m_c->dpy();
  Window xid = static_cast<Window>(id);
  Win* w = find(id);
  bool mapped = w ? w->mapped : is_viewable(*m_c, xid);
  bool was_topmost = false;
  if (w) {
    was_topmost = w->topmost;
  } else if (auto st = read_card32(dpy, xid, m_c->atoms()._NET_WM_STATE, XA_ATOM, 64)) {
    was_topmost = std::find(st->begin(), st->end(), static_cast<std::uint32_t>(m_c->atoms()._NET_WM_STATE_ABOVE)) !=
                  st->end();
  }
  if (topmost != was_topmost) set_topmost(*m_c, xid, topmost, mapped && m_c->has_window_manager());
  if (w) w->topmost = topmost;
  if (w && w->kind == platform::WindowKind::Popup && above == 0 && w->mapped) note_popup(xid, true);
  if (w && w->parked) {
    // Not managed while parked; it comes back on top of its layer.
    XFlush(dpy);
    return;
  }
  if (m_c->has_window_manager()) {
    // The manager handles an unmap only when it reads it, so a window we
    // have just hidden is still in its stacking list when a restack naming
    // it arrives, and openbox crashes on such a restack (closing a modal
    // dialog restacks its owner's windows below it). A window that is not
    // shown has no place in the manager's stacking: nothing is sent.
    Win* sibling = above ? find(above) : nullptr;
    if ((w && !w->mapped) || (sibling && !sibling->mapped)) {
      XFlush(dpy);
      return;
    }
  }
  if (above == 0)
    raise(*m_c, xid);
  else
    restack_below(*m_c, xid, static_cast<Window>(above));
  if (!m_c->has_window_manager() && !topmost)
    for (auto& [k, other] : m_windows)
      if (other.topmost && other.mapped) XRaiseWindow(dpy, k);
  XFlush(dpy);
}

void X11Backend::activate(NativeId id) {
  if (Win* w = find(id); w && w->parked) return;
  x11::activate(*m_c, static_cast<Window>(id), m_c->last_user_time());
  XFlush(m_c->dpy());
}

std::vector<NativeId> X11Backend::list_windows() {
  std::vector<NativeId> out;
  for (Window w : m_cache->list()) out.push_back(w);
  return out;
}

bool X11Backend::describe_window(NativeId id, NativeWindowInfo& info) {
  return m_cache->describe(static_cast<Window>(id), info);
}

win::LRESULT X11Backend::message_window(NativeId id, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
                                        bool wait) {
  Window xid = static_cast<Window>(id);
  auto wp = static_cast<std::uint32_t>(wparam);
  auto lp = static_cast<std::int32_t>(lparam);
  if (wait) return m_link->send(xid, msg, wp, lp);
  return m_link->post(xid, msg, wp, lp) ? 1 : 0;
}

// ---- Input helpers ----------------------------------------------------------------

void X11Backend::set_cursor(NativeId id, const CursorImage& image) {
  Win* w = find(id);
  if (!w) return;
  Display* dpy = m_c->dpy();
  Cursor cur = None;
  bool owned = false;
  if (image.standard != 0 || image.width <= 0 || image.height <= 0 ||
      image.argb.size() < static_cast<std::size_t>(image.width) * image.height) {
    auto it = m_standard_cursors.find(image.standard);
    if (it == m_standard_cursors.end())
      it = m_standard_cursors.emplace(image.standard, XCreateFontCursor(dpy, static_cast<unsigned>(font_cursor_for(image.standard)))).first;
    cur = it->second;
  } else {
    // Core cursors are two colours and a mask: dark pixels black, light
    // ones white, the rest (alpha below half) transparent.
    int cw = std::min(image.width, 64), ch = std::min(image.height, 64);
    int row = (cw + 7) / 8;
    std::vector<char> src(static_cast<std::size_t>(row) * ch, 0), mask(static_cast<std::size_t>(row) * ch, 0);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        std::uint32_t p = image.argb[static_cast<std::size_t>(y) * image.width + x];
        if ((p >> 24) < 128) continue;
        unsigned lum = (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
        mask[static_cast<std::size_t>(y) * row + x / 8] |= static_cast<char>(1 << (x % 8));
        if (lum < 128) src[static_cast<std::size_t>(y) * row + x / 8] |= static_cast<char>(1 << (x % 8));
      }
    Pixmap ps = XCreateBitmapFromData(dpy, w->xid, src.data(), static_cast<unsigned>(cw), static_cast<unsigned>(ch));
    Pixmap pm = XCreateBitmapFromData(dpy, w->xid, mask.data(), static_cast<unsigned>(cw), static_cast<unsigned>(ch));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    cur = XCreatePixmapCursor(dpy, ps, pm, &black, &white, static_cast<unsigned>(std::clamp<int>(image.hotspot.x, 0, cw - 1)),
                              static_cast<unsigned>(std::clamp<int>(image.hotspot.y, 0, ch - 1)));
    XFreePixmap(dpy, ps);
    XFreePixmap(dpy, pm);
    owned = true;
  }
  XDefineCursor(dpy, w->xid, cur);
  if (w->cursor) XFreeCursor(dpy, w->cursor);
  w->cursor = owned ? cur : None;
  XFlush(dpy);
}

void X11Backend::grab_pointer(NativeId id, bool grab) {
  Display* dpy = m_c->dpy();
  if (!grab) {
    if (m_grab != None) XUngrabPointer(dpy, CurrentTime);
    m_grab = None;
    XFlush(dpy);
    return;
  }
  Win* w = find(id);
  if (!w) return;
  Time t = m_c->last_user_time() ? m_c->last_user_time() : CurrentTime;
  for (int attempt = 0; attempt < 20; ++attempt) {
    int r = XGrabPointer(dpy, w->xid, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, None, None, t);
    if (r == GrabSuccess) {
      m_grab = w->xid;
      return;
    }
    if (r != AlreadyGrabbed) return;
    poll(nullptr, 0, 5);  // another client lets go in a moment (a menu closing)
  }
}

void X11Backend::warp_pointer(POINT screen) {
  XWarpPointer(m_c->dpy(), None, m_c->root(), 0, 0, 0, 0, screen.x, screen.y);
  XFlush(m_c->dpy());
}

win::SHORT X11Backend::vk_key_scan(char32_t ch) { return m_keyboard->vk_key_scan(ch); }

// ---- Clipboard, tray, desktop -----------------------------------------------------

bool X11Backend::clipboard_publish(const ClipboardData& data) {
  m_clipboard = data;
  // A fresh server time, never the last input's: a copy asked for by
  // another program (a snapshot command) comes after that input, and
  // another client may have taken the clipboard in between. The server
  // ignores a claim older than the last change of owner.
  return m_clipboard_x->publish(data, 0);
}

ClipboardData X11Backend::clipboard_read() { return m_clipboard_x->read(); }

void X11Backend::tray_set(std::uint32_t id, const TrayIconSpec& icon) {
  Backend::tray_set(id, icon);
  m_tray_x->set(id, icon);
}

Window X11Backend::tray_icon_window(std::uint32_t id) const { return m_tray_x->icon_window(id); }

void X11Backend::tray_remove(std::uint32_t id) {
  Backend::tray_remove(id);
  m_tray_x->remove(id);
}

bool X11Backend::set_wallpaper(const Surface* image, bool tiled) {
  Backend::set_wallpaper(image, tiled);
  return m_desktop->set_wallpaper(image, tiled);
}

bool X11Backend::read_desktop_background(Surface& picture) { return m_desktop->read_background(picture); }

void X11Backend::overlay_on_desktop(bool on) {
  Backend::overlay_on_desktop(on);
  m_desktop->overlay_on_desktop(on);
  m_overlay_due = true;
}

// ---- MessageHost ------------------------------------------------------------------

bool X11Backend::is_local(Window w) { return m_windows.count(w) != 0 || w == m_c->message_window(); }

std::optional<std::int32_t> X11Backend::perform_sent(Window target, std::uint32_t message, std::uint32_t wparam,
                                                     std::int32_t lparam) {
  if (!m_windows.count(target) || !m_events) return std::nullopt;
  win::LRESULT r = m_events->incoming_message(target, message, wparam, lparam, true);
  return static_cast<std::int32_t>(r);
}

bool X11Backend::is_urgent(const XEvent& ev) { return m_clipboard_x->is_urgent(ev); }

void X11Backend::handle_urgent(XEvent& ev) { m_clipboard_x->handle(ev); }

void X11Backend::foreign_destroyed(Window w) {
  XEvent ev{};
  ev.xdestroywindow.type = DestroyNotify;
  ev.xdestroywindow.window = w;
  ev.xdestroywindow.event = w;
  m_tray_x->handle(ev, m_tray_events);
}

}  // namespace platform::x11

namespace platform {

// Declared in backend.h; the display chooser looks for it under x11::.
std::unique_ptr<Backend> make_x11_backend(std::string& error) { return x11::X11Backend::open(nullptr, error); }
namespace x11 {
std::unique_ptr<Backend> make_x11_backend(std::string& error) { return platform::make_x11_backend(error); }
}  // namespace x11

}  // namespace platform

