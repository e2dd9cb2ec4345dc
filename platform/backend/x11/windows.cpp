// Top-level windows and the operations on any client's window; see windows.h.
#include "backend/x11/windows.h"

#include "backend/x11/properties.h"
#include "backend/x11/window_icon.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace platform::x11 {

namespace {

// Every window made here gets these events, and hints.event_mask can only add to them. The
// backend's state tracking rests on them: StructureNotify brings the configure, map, unmap and
// reparent events, and PropertyChange brings news of _NET_FRAME_EXTENTS and WM_STATE.
constexpr long base_event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask |
                                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                 PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// _MOTIF_WM_HINTS fields.
constexpr std::uint32_t mwm_functions = 1, mwm_decorations = 2;
// Bit 1 is left out on purpose: in the Motif hints it means "all except those listed" and would
// reverse the sense of the other bits.
constexpr std::uint32_t mwm_func_resize = 2, mwm_func_move = 4, mwm_func_minimize = 8, mwm_func_maximize = 16,
                        mwm_func_close = 32;
// These bits do not line up with the function bits (resize is 2 there and 4 here), so one mask
// cannot serve for both words.
constexpr std::uint32_t mwm_decor_border = 2, mwm_decor_resizeh = 4, mwm_decor_title = 8, mwm_decor_menu = 16,
                        mwm_decor_minimize = 32, mwm_decor_maximize = 64;

bool override_redirect_kind(WindowKind k) { return k == WindowKind::Tooltip || k == WindowKind::PopupMenu; }

Atom type_atom(const Atoms& a, WindowKind k) {
  switch (k) {
    case WindowKind::Normal: return a._NET_WM_WINDOW_TYPE_NORMAL;
    case WindowKind::Dialog: return a._NET_WM_WINDOW_TYPE_DIALOG;
    case WindowKind::Utility: return a._NET_WM_WINDOW_TYPE_UTILITY;
    case WindowKind::Tooltip: return a._NET_WM_WINDOW_TYPE_TOOLTIP;
    case WindowKind::PopupMenu: return a._NET_WM_WINDOW_TYPE_POPUP_MENU;
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new kind is not handled.
  return a._NET_WM_WINDOW_TYPE_NORMAL;
}

// Sends a request about a window to whoever holds the substructure redirect on the root, which is
// the window manager. With no manager running nobody acts on it, so callers check first. The
// request is only queued here; flushing is left to the caller.
void send_to_root(Connection& c, Window about, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = about;
  ev.xclient.message_type = type;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = l0;
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  ev.xclient.data.l[4] = l4;
  XSendEvent(c.dpy(), c.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

}  // namespace

// Sets everything on the window before returning it unmapped, because a manager reads most of
// these properties when it first handles the map. The caller maps it later and must flush.
Window create_toplevel(Connection& c, int x, int y, int w, int h, const WindowHints& hints) {
  Display* dpy = c.dpy();
  const Atoms& a = c.atoms();
  XSetWindowAttributes wa{};
  wa.background_pixmap = None;  // we paint every pixel; no flash of a background
  // An explicit border pixel replaces the default of copying the parent's border, which the server
  // refuses with BadMatch when the window's depth differs from the root's.
  wa.border_pixel = 0;
  // On a resize the server keeps the old contents anchored at the top left instead of discarding
  // them.
  wa.bit_gravity = NorthWestGravity;
  wa.event_mask = base_event_mask | hints.event_mask;
  wa.override_redirect = override_redirect_kind(hints.kind) ? True : False;
  wa.colormap = DefaultColormap(dpy, c.screen());
  // The server rejects a width or height of zero with BadValue, so an empty or negative size
  // becomes 1.
  Window win = XCreateWindow(dpy, c.root(), x, y, static_cast<unsigned>(std::max(1, w)),
                             static_cast<unsigned>(std::max(1, h)), 0, c.depth(), InputOutput, c.visual(),
                             CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask | CWOverrideRedirect |
                                 CWColormap,
                             &wa);

  XSizeHints* size = XAllocSizeHints();
  size->flags = USPosition | PPosition | PWinGravity;
  size->x = x;
  size->y = y;
  // Static: the window manager puts its frame around the client area
  // where we placed it, and later moves name the client area's corner too.
  size->win_gravity = StaticGravity;
  XSetWMNormalHints(dpy, win, size);
  XFree(size);

  XWMHints* wm = XAllocWMHints();
  wm->flags = InputHint | StateHint;
  wm->input = True;
  wm->initial_state = NormalState;
  XSetWMHints(dpy, win, wm);
  XFree(wm);

  // Local copies, since XClassHint wants writable char pointers; they must live until
  // XSetClassHint has returned.
  std::string res_name = hints.res_name.empty() ? "telvana" : hints.res_name;
  std::string res_class = hints.res_class.empty() ? "Telvana" : hints.res_class;
  XClassHint cls{res_name.data(), res_class.data()};
  XSetClassHint(dpy, win, &cls);

  set_title(c, win, hints.title);

  XTextProperty machine{};
  std::string host = c.host_name();
  machine.value = reinterpret_cast<unsigned char*>(host.data());
  machine.encoding = XA_STRING;
  machine.format = 8;
  machine.nitems = host.size();
  XSetWMClientMachine(dpy, win, &machine);

  std::uint32_t pid = static_cast<std::uint32_t>(getpid());
  write_card32(dpy, win, a._NET_WM_PID, XA_CARDINAL, {&pid, 1});
  // Our own mark, with the process id as its value. read_info takes it as proof that the window is
  // ours and prefers it to _NET_WM_PID, and list_toplevels accepts it in place of a name.
  write_card32(dpy, win, a.TELVANA_WINDOW, XA_CARDINAL, {&pid, 1});
  set_program_icon(c, win);

  // Announcing the ping is a promise to answer it (X11Backend::on_protocol does); a manager may
  // take a window that stays silent for hung.
  Atom protocols[] = {a.WM_DELETE_WINDOW, a._NET_WM_PING};
  XSetWMProtocols(dpy, win, protocols, 2);

  std::uint32_t type = static_cast<std::uint32_t>(type_atom(a, hints.kind));
  write_card32(dpy, win, a._NET_WM_WINDOW_TYPE, XA_ATOM, {&type, 1});

  set_decorations(c, win, hints);
  if (hints.owner != None) XSetTransientForHint(dpy, win, hints.owner);

  std::vector<std::uint32_t> state;
  if (hints.topmost) state.push_back(static_cast<std::uint32_t>(a._NET_WM_STATE_ABOVE));
  if (hints.skip_taskbar) state.push_back(static_cast<std::uint32_t>(a._NET_WM_STATE_SKIP_TASKBAR));
  // Written straight to the property, which is right only because the window is not mapped yet;
  // afterwards changes go through set_topmost.
  if (!state.empty()) write_card32(dpy, win, a._NET_WM_STATE, XA_ATOM, state);
  return win;
}

// Writes the title twice: WM_NAME in Latin-1 for programs that read only the old property, and
// _NET_WM_NAME with the full UTF-8 text.
void set_title(Connection& c, Window w, const std::string& utf8) {
  std::string latin1 = utf8_to_latin1(utf8);
  XStoreName(c.dpy(), w, latin1.c_str());
  write_utf8(c.dpy(), c.atoms(), w, c.atoms()._NET_WM_NAME, utf8);
}

void set_decorations(Connection& c, Window w, const WindowHints& h) {
  // The words are flags, functions, decorations, input mode and status. With neither kind of
  // caption only the decorations flag is set and its word stays 0, which asks for no frame at all
  // and leaves the functions unrestricted.
  std::uint32_t v[5] = {mwm_decorations, 0, 0, 0, 0};
  if (h.own_caption) {
    // Undecorated, but the manager's own ways (keys, window menu) may do
    // no more than the caption the platform draws offers.
    v[0] = mwm_decorations | mwm_functions;
    v[1] = mwm_func_move | mwm_func_close | (h.sizable ? mwm_func_resize : 0) | (h.minimize ? mwm_func_minimize : 0) |
           (h.maximize ? mwm_func_maximize : 0);
  } else if (h.caption) {
    v[0] = mwm_decorations | mwm_functions;
    // For a captioned window that is not sizable and has neither button, this gives 4 | 32 = 36,
    // and the decorations below give 2 | 8 | 16 = 26. With all three options on they are 62 and
    // 126.
    v[1] = mwm_func_move | mwm_func_close | (h.sizable ? mwm_func_resize : 0) |
           (h.minimize ? mwm_func_minimize : 0) | (h.maximize ? mwm_func_maximize : 0);
    v[2] = mwm_decor_border | mwm_decor_title | mwm_decor_menu | (h.sizable ? mwm_decor_resizeh : 0) |
           (h.minimize ? mwm_decor_minimize : 0) | (h.maximize ? mwm_decor_maximize : 0);
  }
  write_card32(c.dpy(), w, c.atoms()._MOTIF_WM_HINTS, c.atoms()._MOTIF_WM_HINTS, v);
}

void set_topmost(Connection& c, Window w, bool on, bool mapped) {
  const Atoms& a = c.atoms();
  if (mapped && c.has_window_manager()) {
    // Action 1 adds the state and 0 removes it; the 1 in the fourth place says that an ordinary
    // application is asking. The manager then updates the property itself.
    send_to_root(c, w, a._NET_WM_STATE, on ? 1 : 0, static_cast<long>(a._NET_WM_STATE_ABOVE), 0, 1, 0);
    return;
  }
  // Before the first map (or with nobody to ask) the property itself is
  // the request; keep the other states the window has.
  std::vector<std::uint32_t> state;
  if (auto cur = read_card32(c.dpy(), w, a._NET_WM_STATE, XA_ATOM, 64)) state = *cur;
  // Removing it first keeps the atom from appearing twice when the window is already topmost.
  std::erase(state, static_cast<std::uint32_t>(a._NET_WM_STATE_ABOVE));
  if (on) state.push_back(static_cast<std::uint32_t>(a._NET_WM_STATE_ABOVE));
  write_card32(c.dpy(), w, a._NET_WM_STATE, XA_ATOM, state);
}

Extents frame_extents(Connection& c, Window w) {
  Extents e;
  if (!c.has_window_manager()) return e;
  auto v = read_card32(c.dpy(), w, c.atoms()._NET_FRAME_EXTENTS, XA_CARDINAL, 4);
  // Anything but exactly four values counts as no report, and the extents stay zero.
  if (!v || v->size() != 4) return e;
  // A frame wider than a screen is a broken or forged value: ignore it.
  for (std::uint32_t x : *v)
    if (x > 4096) return e;
  // The property's order is left, right, top, bottom, unlike the left, top, right, bottom of a
  // rectangle.
  e.left = static_cast<int>((*v)[0]);
  e.right = static_cast<int>((*v)[1]);
  e.top = static_cast<int>((*v)[2]);
  e.bottom = static_cast<int>((*v)[3]);
  return e;
}

// Searches level by level, so the client nearest the frame wins over a deeper window that also
// carries WM_STATE.
Window client_in_frame(Connection& c, Window frame) {
  Display* dpy = c.dpy();
  std::deque<std::pair<Window, int>> queue{{frame, 0}};
  while (!queue.empty()) {
    auto [w, depth] = queue.front();
    queue.pop_front();
    // The frame itself (depth 0) is never the answer. Windows at depths 1 to 4 are tested, but
    // those at depth 4 are not expanded.
    if (depth > 0 && PropertyList(dpy, w).has(c.atoms().WM_STATE)) return w;
    if (depth >= 4) continue;
    Window r = None, parent = None;
    Window* kids = nullptr;
    unsigned int k = 0;
    // Any of these windows may be destroyed by its client during the walk; the trap turns that
    // into a skipped branch, and the search goes on with the rest of the queue.
    ErrorTrap trap(dpy);
    if (XQueryTree(dpy, w, &r, &parent, &kids, &k) && trap.error_now() == 0)
      for (unsigned int i = 0; i < k; ++i) queue.emplace_back(kids[i], depth + 1);
    if (kids) XFree(kids);
  }
  return None;
}

std::vector<Window> list_toplevels(Connection& c) {
  Display* dpy = c.dpy();
  const Atoms& a = c.atoms();
  std::vector<Window> out;
  Window root_ret = None, parent_ret = None;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(dpy, c.root(), &root_ret, &parent_ret, &children, &n)) return out;
  std::vector<Window> stack(children, children + n);
  if (children) XFree(children);
  // Hidden windows have no place in a window manager's stacking (it may
  // restack its frames above or below them as it likes): they follow the
  // shown ones, in their own order.
  std::vector<Window> hidden;

  // XQueryTree lists children from the bottom up, so walking backwards gives the topmost first.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    Window top = *it;
    if (top == c.message_window()) continue;
    PropertyList props(dpy, top);
    // A child of the root that carries WM_STATE is itself a client, not a frame, and is taken
    // whether or not it is mapped.
    if (props.has(a.WM_STATE)) {
      out.push_back(top);
      continue;
    }
    bool named = props.has(XA_WM_NAME) || props.has(a._NET_WM_NAME) || props.has(XA_WM_CLASS) ||
                 props.has(a.TELVANA_WINDOW);
    XWindowAttributes wa{};
    {
      // The window may have gone since the tree was read; it is then left out of the list. The
      // inner block ends this trap before client_in_frame sets its own.
      ErrorTrap trap(dpy);
      if (!XGetWindowAttributes(dpy, top, &wa) || trap.error_now() != 0) continue;
    }
    if (wa.override_redirect) continue;
    if (wa.map_state == IsUnmapped) {
      // The unmapped frame of an iconified window holds its client.
      if (!named && c.has_window_manager()) {
        if (Window client = client_in_frame(c, top); client != None) {
          out.push_back(client);
          continue;
        }
      }
      // Other unmapped windows are direct children of the root: hidden
      // windows of every client, withdrawn ones included.
      if (named && wa.c_class == InputOutput) hidden.push_back(top);
      continue;
    }
    // Without a manager there are no frames, so a named child of the root is the toplevel itself.
    if (named && !c.has_window_manager()) {
      out.push_back(top);
      continue;
    }
    // A frame of a reparenting window manager.
    Window found = client_in_frame(c, top);
    if (found != None)
      out.push_back(found);
    else if (named)
      out.push_back(top);  // a mapped client of a window manager that does not reparent
  }
  out.insert(out.end(), hidden.begin(), hidden.end());
  return out;
}

ForeignInfo read_info(Connection& c, Window w) {
  ForeignInfo info;
  Display* dpy = c.dpy();
  // Our mark is looked up first, so ours is set only by it. With neither property the pid stays 0,
  // which means unknown.
  if (auto pid = read_card32_one(dpy, w, c.atoms().TELVANA_WINDOW, XA_CARDINAL)) {
    info.ours = true;
    info.pid = *pid;
  } else if (auto npid = read_card32_one(dpy, w, c.atoms()._NET_WM_PID, XA_CARDINAL)) {
    info.pid = *npid;
  }
  // A window that does not name its machine keeps same_host false, so its pid should not be taken
  // for a local process.
  if (auto m = read_bytes(dpy, w, XA_WM_CLIENT_MACHINE, XA_STRING, 256))
    info.same_host = std::string(m->begin(), m->end()) == c.host_name();
  return info;
}

std::optional<Rect> client_rect(Connection& c, Window w) {
  Window root = None, child = None;
  int x = 0, y = 0, rx = 0, ry = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  ErrorTrap trap(c.dpy());
  if (!XGetGeometry(c.dpy(), w, &root, &x, &y, &width, &height, &border, &depth) || trap.error_now()) return {};
  // XGetGeometry gives a position relative to the parent, which may be a frame, so only the size
  // is used from it; the window's own (0, 0) is translated to the root for the position.
  if (!XTranslateCoordinates(c.dpy(), w, c.root(), 0, 0, &rx, &ry, &child) || trap.error_now()) return {};
  return Rect{rx, ry, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Rect> outer_rect(Connection& c, Window w) {
  auto r = client_rect(c, w);
  if (!r) return r;
  Extents e = frame_extents(c, w);
  // With a client at (100, 100) of 300 by 200 and extents of left 1, right 1, top 20 and bottom 5,
  // the result is (99, 80) with 302 by 225.
  return Rect{r->x - e.left, r->y - e.top, r->w + e.left + e.right, r->h + e.top + e.bottom};
}

std::optional<std::uint32_t> wm_state(Connection& c, Window w) {
  // The property holds the state and an icon window, and its type is the WM_STATE atom itself, not
  // CARDINAL.
  auto v = read_card32(c.dpy(), w, c.atoms().WM_STATE, c.atoms().WM_STATE, 2);
  if (!v || v->empty()) return std::nullopt;
  return (*v)[0];
}

bool is_iconic(Connection& c, Window w) {
  auto s = wm_state(c, w);
  if (s && *s == IconicState) return true;
  // Some managers keep WM_STATE at normal and mark a minimized window only with the hidden state,
  // so both are consulted.
  if (auto st = read_card32(c.dpy(), w, c.atoms()._NET_WM_STATE, XA_ATOM, 64))
    return std::find(st->begin(), st->end(), static_cast<std::uint32_t>(c.atoms()._NET_WM_STATE_HIDDEN)) !=
           st->end();
  return false;
}

bool is_viewable(Connection& c, Window w) {
  XWindowAttributes wa{};
  ErrorTrap trap(c.dpy());
  if (!XGetWindowAttributes(c.dpy(), w, &wa) || trap.error_now()) return false;
  // IsViewable also needs every ancestor mapped, so a mapped client inside an unmapped frame
  // counts as not viewable.
  return wa.map_state == IsViewable;
}

void raise(Connection& c, Window w) {
  if (c.has_window_manager() && c.wm_supports(c.atoms()._NET_RESTACK_WINDOW)) {
    // Source 2 makes this a pager's request, acting for the user; the 0 names no sibling, so the
    // window goes above all the manager allows.
    send_to_root(c, w, c.atoms()._NET_RESTACK_WINDOW, 2, 0, Above, 0, 0);
    return;
  }
  XRaiseWindow(c.dpy(), w);
}

void lower(Connection& c, Window w) {
  if (c.has_window_manager() && c.wm_supports(c.atoms()._NET_RESTACK_WINDOW)) {
    send_to_root(c, w, c.atoms()._NET_RESTACK_WINDOW, 2, 0, Below, 0, 0);
    return;
  }
  XLowerWindow(c.dpy(), w);
}

bool is_managed(Connection& c, Window w) {
  if (w == None) return false;
  // When the list can be read it decides alone; WM_STATE and viewability are used only when it is
  // missing.
  if (auto list = read_card32(c.dpy(), c.root(), c.atoms()._NET_CLIENT_LIST_STACKING, XA_WINDOW, 65536))
    return std::find(list->begin(), list->end(), static_cast<std::uint32_t>(w)) != list->end();
  auto s = wm_state(c, w);
  return s && *s != WithdrawnState && is_viewable(c, w);
}

void restack_below(Connection& c, Window w, Window sibling) {
  if (c.has_window_manager() && c.wm_supports(c.atoms()._NET_RESTACK_WINDOW)) {
    // The window manager looks the sibling up among the windows it
    // manages, and openbox crashes on one it does not know (an owned
    // dialog not mapped yet, a window already gone). Below a window that
    // has no place in the manager's stacking there is nowhere to go.
    if (!is_managed(c, sibling)) return;
    send_to_root(c, w, c.atoms()._NET_RESTACK_WINDOW, 2, static_cast<long>(sibling), Below, 0, 0);
    return;
  }
  // With no manager the server restacks directly. It answers BadMatch when the two windows do not
  // share a parent, so both must be children of the root here.
  XWindowChanges ch{};
  ch.sibling = sibling;
  ch.stack_mode = Below;
  XConfigureWindow(c.dpy(), w, CWSibling | CWStackMode, &ch);
}

void restore(Connection& c, Window w, Time t) {
  // The map comes first because it is what takes an iconic window back to normal; the window can
  // be activated only after that.
  XMapWindow(c.dpy(), w);
  if (c.has_window_manager())
    activate(c, w, t);
  else
    XRaiseWindow(c.dpy(), w);
}

void activate(Connection& c, Window w, Time t) {
  if (c.has_window_manager() && c.wm_supports(c.atoms()._NET_ACTIVE_WINDOW)) {
    // Source 2: the request acts for the user (a second start of a program
    // bringing the first forward), so focus-stealing rules must not drop it.
    send_to_root(c, w, c.atoms()._NET_ACTIVE_WINDOW, 2, static_cast<long>(t), 0, 0, 0);
    return;
  }
  XRaiseWindow(c.dpy(), w);
  // Focusing a window that is not viewable is a BadMatch error, so a hidden window is raised but
  // gets no focus.
  if (is_viewable(c, w)) XSetInputFocus(c.dpy(), w, RevertToParent, t ? t : CurrentTime);
}

// This only sends a request, so without a manager nothing happens; X11Backend::show_minimized
// unmaps our own windows in that case.
void iconify(Connection& c, Window w) { XIconifyWindow(c.dpy(), w, c.screen()); }

Window transient_owner(Connection& c, Window w) {
  auto v = read_card32_one(c.dpy(), w, XA_WM_TRANSIENT_FOR, XA_WINDOW);
  return v ? static_cast<Window>(*v) : None;
}

}  // namespace platform::x11
