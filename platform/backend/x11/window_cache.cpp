// The event-kept cache of top-level windows; see window_cache.h.
#include "backend/x11/window_cache.h"

#include "backend/x11/properties.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <deque>

namespace platform::x11 {

namespace {

// Answers which client windows exist and what they look like from cached values that X events
// invalidate. Both list and describe start with catch_up, which runs the waiting events through
// note so that outdated values are dropped first. Then classify decides what each child of the
// root stands for and remembers it in m_tops, while entry holds the per-window values that
// describe fills in when they are empty. m_client_top links a client back to its frame, so a
// change on the client also drops the frame's classification.
constexpr auto sync_interval = std::chrono::milliseconds(100);

// Answering False for each event makes XCheckIfEvent walk the whole queue and remove nothing. The
// pump meets the same events again later, so note has to tolerate repeats; it only drops cached
// values.
Bool scan_only(Display*, XEvent* ev, XPointer arg) {
  reinterpret_cast<WindowCache*>(arg)->note(*ev);
  return False;
}

}  // namespace

WindowCache::WindowCache(Connection& c, std::function<bool(Window)> mine) : m_c(c), m_mine(std::move(mine)) {
  // Children of the root appearing, going, mapping and moving into frames.
  m_c.add_foreign_mask(m_c.root(), SubstructureNotifyMask);
}

WindowCache::~WindowCache() {
  for (auto& [w, e] : m_entries)
    if (e.watched) m_c.remove_foreign_mask(w, PropertyChangeMask | StructureNotifyMask);
  m_c.remove_foreign_mask(m_c.root(), SubstructureNotifyMask);
}

// Removes a window in whichever role it has. If client C sits in frame F, forgetting C also drops
// F from m_tops, so F is classified anew.
void WindowCache::forget(Window w) {
  auto it = m_entries.find(w);
  if (it != m_entries.end()) {
    if (it->second.watched) m_c.forget_foreign(w);
    m_entries.erase(it);
  }
  m_tops.erase(w);
  auto ct = m_client_top.find(w);
  if (ct != m_client_top.end()) {
    m_tops.erase(ct->second);
    m_client_top.erase(ct);
  }
}

void WindowCache::note(const XEvent& ev) {
  const Atoms& a = m_c.atoms();
  // The window may be a child of the root or a client inside a frame, so both lookups are tried.
  auto drop_top_of = [&](Window w) {
    m_tops.erase(w);
    auto ct = m_client_top.find(w);
    if (ct != m_client_top.end()) m_tops.erase(ct->second);
  };
  switch (ev.type) {
    case PropertyNotify: {
      Window w = ev.xproperty.window;
      Atom at = ev.xproperty.atom;
      auto it = m_entries.find(w);
      if (it != m_entries.end()) {
        Entry& e = it->second;
        if (at == XA_WM_NAME || at == a._NET_WM_NAME) e.title.reset();
        if (at == XA_WM_CLASS) e.cls.reset();
        // All three properties reset the same value, because info is read as one piece.
        if (at == a.TELVANA_WINDOW || at == a._NET_WM_PID || at == XA_WM_CLIENT_MACHINE) e.info.reset();
        if (at == a.WM_STATE) e.wm_state.reset();
        if (at == a._NET_WM_STATE) e.net_state.reset();
        if (at == a._NET_FRAME_EXTENTS) e.outer.reset();
        if (at == XA_WM_TRANSIENT_FOR) e.owner.reset();
        if (at == a.TELVANA_PARKED) e.parked.reset();
      }
      // These are the properties classify looks at, so a change to one can turn an unlisted window
      // into a client or the reverse.
      if (at == a.WM_STATE || at == XA_WM_NAME || at == a._NET_WM_NAME || at == XA_WM_CLASS ||
          at == a.TELVANA_WINDOW)
        drop_top_of(w);
      break;
    }
    case ConfigureNotify: {
      Window w = ev.xconfigure.window;
      if (auto it = m_entries.find(w); it != m_entries.end()) it->second.outer.reset();
      // A frame that moves carries its client along.
      if (auto t = m_tops.find(w); t != m_tops.end() && t->second.client != w)
        if (auto it = m_entries.find(t->second.client); it != m_entries.end()) it->second.outer.reset();
      break;
    }
    case MapNotify:
    case UnmapNotify: {
      Window w = ev.type == MapNotify ? ev.xmap.window : ev.xunmap.window;
      if (auto it = m_entries.find(w); it != m_entries.end()) {
        // Mapping can change the state and the outer rectangle along with the visibility, so all
        // three are read again.
        it->second.viewable.reset();
        it->second.wm_state.reset();
        it->second.outer.reset();
      }
      drop_top_of(w);
      break;
    }
    case ReparentNotify: {
      Window w = ev.xreparent.window;
      if (auto it = m_entries.find(w); it != m_entries.end()) it->second.outer.reset();
      drop_top_of(w);
      // The new parent may have just become a frame, and the window the event was reported on may
      // have lost its client; neither old classification can stand.
      m_tops.erase(ev.xreparent.parent);
      m_tops.erase(ev.xreparent.event);
      break;
    }
    case DestroyNotify:
      forget(ev.xdestroywindow.window);
      break;
  }
}

// XSync is a full round trip, so it runs at most once per interval. After a list at 0 ms, a
// describe at 30 ms makes do with the events that have arrived, and one at 120 ms syncs again.
void WindowCache::catch_up() {
  auto now = std::chrono::steady_clock::now();
  if (now - m_synced >= sync_interval) {
    XSync(m_c.dpy(), False);
    m_synced = now;
  }
  XEvent ev;
  XCheckIfEvent(m_c.dpy(), &ev, scan_only, reinterpret_cast<XPointer>(this));
}

// The event mask is selected before the caller reads any value, so a change after the read is sure
// to be announced. Windows of this connection are not watched, as their masks are set elsewhere.
WindowCache::Entry& WindowCache::entry(Window w) {
  Entry& e = m_entries[w];
  if (!e.watched && !m_mine(w)) {
    m_c.add_foreign_mask(w, PropertyChangeMask | StructureNotifyMask);
    e.watched = true;
  }
  return e;
}

// Returns nothing when the window is gone, an empty Top when there is nothing to list, and
// otherwise the client to list. The tests run from cheap to costly, and the search inside a frame
// comes last.
std::optional<WindowCache::Top> WindowCache::classify(Window top) {
  if (auto it = m_tops.find(top); it != m_tops.end()) return it->second;
  Display* dpy = m_c.dpy();
  const Atoms& a = m_c.atoms();
  PropertyList props(dpy, top);
  // WM_STATE directly on a child of the root means that it is a client without a frame.
  if (props.has(a.WM_STATE)) {
    Top t{top, false};
    XWindowAttributes wa{};
    ErrorTrap trap(dpy);
    if (XGetWindowAttributes(dpy, top, &wa) && !trap.error_now()) t.hidden = wa.map_state == IsUnmapped;
    m_tops[top] = t;
    return t;
  }
  bool named = props.has(XA_WM_NAME) || props.has(a._NET_WM_NAME) || props.has(XA_WM_CLASS) ||
               props.has(a.TELVANA_WINDOW);
  XWindowAttributes wa{};
  {
    ErrorTrap trap(dpy);
    if (!XGetWindowAttributes(dpy, top, &wa) || trap.error_now()) return std::nullopt;
  }
  if (wa.override_redirect) {
    m_tops[top] = Top{};  // menus and tooltips are never listed
    return Top{};
  }
  if (wa.map_state == IsUnmapped && !named && m_c.has_window_manager()) {
    // The unmapped frame of an iconified (minimised) window still holds
    // its client: list the client where the frame stands.
    if (Window client = client_in_frame(m_c, top); client != None) {
      m_tops[top] = Top{client, false};
      // The reverse link lets a later event on the client, such as its withdrawal, drop this
      // frame's entry.
      m_client_top[client] = top;
      entry(client);
      return m_tops[top];
    }
  }
  if (wa.map_state == IsUnmapped) {
    // Hidden windows are direct children of the root. One that has no
    // name yet may get one: watch it.
    Top t{named && wa.c_class == InputOutput ? top : None, true};
    if (!named && !m_mine(top)) entry(top);
    m_tops[top] = t;
    return t;
  }
  // Without a window manager there are no frames, so a named mapped window is its own client.
  if (named && !m_c.has_window_manager()) {
    m_tops[top] = Top{top, false};
    return m_tops[top];
  }
  // A frame of a reparenting window manager.
  Window found = client_in_frame(m_c, top);
  if (found != None) {
    m_tops[top] = Top{found, false};
    m_client_top[found] = top;
    entry(found);  // its changes (withdrawal) must reach us
    return m_tops[top];
  }
  // A frame whose client is not managed yet: ask again next time.
  return named ? std::optional<Top>(Top{top, false}) : std::optional<Top>(Top{});
}

std::vector<Window> WindowCache::list() {
  // Resetting the time forces a sync, so a listing takes in everything the server has sent so far.
  m_synced = {};
  catch_up();
  Display* dpy = m_c.dpy();
  std::vector<Window> shown, hidden;
  Window root_ret = None, parent_ret = None, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(dpy, m_c.root(), &root_ret, &parent_ret, &children, &n)) return shown;
  std::vector<Window> stack(children, children + n);
  if (children) XFree(children);
  // XQueryTree returns children bottom to top, so walking backwards puts the topmost window first:
  // A, B, C is listed as C, B, A.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (*it == m_c.message_window()) continue;
    auto t = classify(*it);
    if (!t || t->client == None) continue;
    (t->hidden ? hidden : shown).push_back(t->client);
  }
  // Hidden windows have no place in a window manager's stacking: they
  // follow the shown ones.
  shown.insert(shown.end(), hidden.begin(), hidden.end());
  return shown;
}

// Fills only the values that are empty, so an unchanged window costs no property reads.
bool WindowCache::describe(Window w, NativeWindowInfo& info) {
  catch_up();
  Display* dpy = m_c.dpy();
  const Atoms& a = m_c.atoms();
  // No events invalidate entries of our own windows here, so they get a scratch entry and are read
  // afresh on each call.
  bool cached = !m_mine(w);
  Entry scratch;
  Entry& e = cached ? entry(w) : scratch;
  // The rectangle comes first because it doubles as the test for existence. After forget the
  // reference e is no longer valid, hence the immediate return.
  if (!e.outer) {
    e.outer = outer_rect(m_c, w);
    if (!e.outer) {
      forget(w);
      return false;
    }
  }
  if (!e.title) e.title = read_title(dpy, a, w);
  if (!e.cls) e.cls = read_class(dpy, w);
  if (!e.info) e.info = read_info(m_c, w);
  // A missing state is stored as 0, so the absence is cached too and not asked for again.
  if (!e.wm_state) e.wm_state = x11::wm_state(m_c, w).value_or(0);
  if (!e.net_state) e.net_state = read_card32(dpy, w, a._NET_WM_STATE, XA_ATOM, 64).value_or(std::vector<std::uint32_t>{});
  if (!e.viewable) e.viewable = is_viewable(m_c, w);
  if (!e.owner) e.owner = transient_owner(m_c, w);
  if (!e.parked) e.parked = read_card32_one(dpy, w, a.TELVANA_PARKED, XA_CARDINAL).has_value();
  auto has_state = [&](Atom s) {
    return std::find(e.net_state->begin(), e.net_state->end(), static_cast<std::uint32_t>(s)) != e.net_state->end();
  };
  info = {};
  info.caption = *e.title;
  info.class_name = *e.cls;
  info.pid = static_cast<int>(e.info->pid);
  info.telvana = e.info->ours;
  info.minimized = *e.wm_state == IconicState || has_state(a._NET_WM_STATE_HIDDEN);
  // A parked window (see X11Backend::set_geometry) is shown off the screen.
  info.visible = *e.wm_state == NormalState || *e.wm_state == IconicState || *e.viewable || *e.parked;
  info.topmost = has_state(a._NET_WM_STATE_ABOVE);
  // Right and bottom are exclusive edges: x = 10 with width 300 gives a right edge of 310.
  info.rect = {e.outer->x, e.outer->y, e.outer->x + e.outer->w, e.outer->y + e.outer->h};
  info.owner = *e.owner;
  return true;
}

}  // namespace platform::x11
