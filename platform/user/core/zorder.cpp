// Z-order and the window hierarchy: the stacking of top-level windows with
// the topmost band and the owner rules, the children's order, enumeration,
// relations (parent, owner, siblings) and finding windows by name or point.
//
// Top-level rules, as the system keeps them:
// - topmost windows stay above every non-topmost window;
// - making a window topmost makes the windows it owns topmost; making it
//   non-topmost does the same to its owned windows and its owners;
// - a topmost window placed at the bottom or below a non-topmost window
//   stops being topmost;
// - an owned window stays above its owner, and raising a window brings the
//   windows it owns along above it (unless SWP_NOOWNERZORDER).
#include "user/core/internal.h"

#include "common/utf8.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include <unistd.h>

namespace platform {

using namespace win;

namespace {

bool is_topmost(const Window* w) { return w->top && w->top->topmost; }

void set_topmost_flag(Window* w, bool on) {
  if (!w->top) return;
  w->top->topmost = on;
  if (on)
    w->ex_style |= WS_EX_TOPMOST;
  else
    w->ex_style &= ~WS_EX_TOPMOST;
}

bool owns(const Window* owner, const Window* w) {
  // true when `owner` is w's owner, directly or through other owners
  for (int guard = 0; w && w->owner && guard < 64; ++guard) {
    if (w->owner == owner->handle) return true;
    w = own_window(w->owner);
  }
  return false;
}

void set_topmost_owned(Window* w, bool on) {
  set_topmost_flag(w, on);
  for (Window* o : toplevel_order())
    if (o != w && owns(w, o)) set_topmost_flag(o, on);
}

void clear_topmost_owners(Window* w) {
  for (Window* o = own_window(w->owner); o != nullptr; o = own_window(o->owner)) {
    set_topmost_flag(o, false);
    if (o == w) break;
  }
}

std::size_t index_of(const std::vector<Window*>& v, const Window* w) {
  return static_cast<std::size_t>(std::find(v.begin(), v.end(), w) - v.begin());
}

std::size_t first_non_topmost(const std::vector<Window*>& v) {
  std::size_t i = 0;
  while (i < v.size() && is_topmost(v[i])) ++i;
  return i;
}

// Keeps the topmost band contiguous after flags changed: a stable partition.
void regroup_bands(std::vector<Window*>& v) {
  std::stable_partition(v.begin(), v.end(), [](Window* w) { return is_topmost(w); });
}

// Tells the backend every stacking change, from the top down.
void sync_stack() {
  auto& order = toplevel_order();
  for (std::size_t i = 0; i < order.size(); ++i) {
    TopLevel& t = *order[i]->top;
    NativeId above = i == 0 ? 0 : order[i - 1]->top->native;
    if (t.told_above == above && t.told_topmost == t.topmost) continue;
    t.told_above = above;
    t.told_topmost = t.topmost;
    backend().restack(t.native, above, t.topmost);
  }
}

}  // namespace

void insert_toplevel(Window* w) {
  auto& order = toplevel_order();
  std::size_t at = is_topmost(w) ? 0 : first_non_topmost(order);
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), w);
  // An owned window starts above its owner (which may sit higher than the
  // band's top when it is topmost).
  sync_stack();
}

void remove_toplevel(Window* w) {
  auto& order = toplevel_order();
  auto it = std::find(order.begin(), order.end(), w);
  if (it != order.end()) order.erase(it);
  sync_stack();
}

void place_toplevel(Window* w, HWND insert_after, bool move_owned) {
  auto& order = toplevel_order();
  Window* after = nullptr;
  enum class Where { Top, Bottom, After, Stay } where = Where::Top;
  if (insert_after == HWND_TOPMOST) {
    set_topmost_owned(w, true);
  } else if (insert_after == HWND_NOTOPMOST) {
    if (!is_topmost(w)) where = Where::Stay;
    set_topmost_owned(w, false);
    clear_topmost_owners(w);
  } else if (insert_after == HWND_BOTTOM) {
    where = Where::Bottom;
    set_topmost_owned(w, false);
  } else if (insert_after != HWND_TOP) {
    after = own_window(insert_after);
    if (after == nullptr || after == w || after->is_child()) {
      where = Where::Stay;
    } else {
      where = Where::After;
      if (is_topmost(w) && !is_topmost(after)) set_topmost_owned(w, false);
    }
  }
  if (where == Where::Stay) {
    regroup_bands(order);
    sync_stack();
    return;
  }

  order.erase(order.begin() + static_cast<std::ptrdiff_t>(index_of(order, w)));
  regroup_bands(order);
  std::size_t at = 0;
  std::size_t band = first_non_topmost(order);
  switch (where) {
    case Where::Top: at = is_topmost(w) ? 0 : band; break;
    case Where::Bottom: at = order.size(); break;
    case Where::After:
      at = index_of(order, after) + 1;
      if (!is_topmost(w)) at = std::max(at, band);
      else at = std::min(at, band);
      break;
    case Where::Stay: break;
  }
  // Never below the owner.
  if (Window* owner = own_window(w->owner)) {
    std::size_t oi = index_of(order, owner);
    if (oi < order.size() && at > oi && is_topmost(owner) == is_topmost(w)) at = oi;
  }
  at = std::min(at, order.size());
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), w);

  if (move_owned) {
    // The windows w owns (same band) come along, directly above it.
    std::vector<Window*> owned;
    for (Window* o : order)
      if (o != w && owns(w, o) && is_topmost(o) == is_topmost(w)) owned.push_back(o);
    if (!owned.empty()) {
      for (Window* o : owned) order.erase(order.begin() + static_cast<std::ptrdiff_t>(index_of(order, o)));
      std::size_t wi = index_of(order, w);
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(wi), owned.begin(), owned.end());
    }
  }
  // To the top means above other programs' windows too, which this order
  // does not hold: the display is told again even when ours did not change.
  if (where == Where::Top) w->top->told_above = ~NativeId{0};
  sync_stack();
}

void place_child(Window* w, HWND insert_after) {
  auto& sib = w->parent->children;
  sib.erase(std::find(sib.begin(), sib.end(), w));
  std::size_t at = 0;
  if (insert_after == HWND_BOTTOM) {
    at = sib.size();
  } else if (insert_after != HWND_TOP && insert_after != HWND_TOPMOST &&
             insert_after != HWND_NOTOPMOST) {
    Window* after = own_window(insert_after);
    if (after != nullptr && after->parent == w->parent) at = index_of(sib, after) + 1;
  }
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(std::min(at, sib.size())), w);
  if (w->visible_flag()) {
    invalidate_parent_area(w->parent, w->rect);
  }
}

std::vector<HWND> enumerate_toplevel() {
  std::vector<HWND> out;
  std::vector<NativeId> all = backend().list_windows();
  std::unordered_set<Window*> seen;
  for (NativeId id : all) {
    Window* w = foreign_window_for(id);
    if (w == nullptr) continue;
    if (!seen.insert(w).second) continue;
    out.push_back(w->handle);
  }
  for (Window* w : toplevel_order())
    if (!seen.count(w)) out.push_back(w->handle);
  return out;
}

// A foreign stand-in whose window is gone loses its handle for good.
static bool foreign_alive(Window* w, NativeWindowInfo* info_out = nullptr) {
  NativeWindowInfo info;
  if (backend().describe_window(w->foreign_native, info)) {
    if (info_out) *info_out = info;
    return true;
  }
  release_window(w);
  return false;
}

// The deepest visible, enabled window at a point of w's client area
// (coordinates relative to w's client origin); w itself when no child is there.
static Window* child_at(Window* w, POINT p) {
  for (Window* c : w->children) {
    if (!c->visible_flag() || (c->style & WS_DISABLED)) continue;
    if (!rect_contains(c->rect, p)) continue;
    POINT q{p.x - c->rect.left - c->nc.left, p.y - c->rect.top - c->nc.top};
    RECT client = client_in_window(c);
    POINT in_window{p.x - c->rect.left, p.y - c->rect.top};
    if (rect_contains(client, in_window)) return child_at(c, q);
    return c;
  }
  return w;
}

Window* deepest_under(Window* w, POINT screen) {
  Window* p = w->parent;
  if (p == nullptr) return nullptr;
  POINT o = client_origin_on_screen(p);
  POINT q{screen.x - o.x, screen.y - o.y};
  auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), w);
  if (it == sib.end()) return p;
  for (++it; it != sib.end(); ++it) {
    Window* c = *it;
    if (!c->visible_flag() || (c->style & WS_DISABLED) || !rect_contains(c->rect, q)) continue;
    POINT in_window{q.x - c->rect.left, q.y - c->rect.top};
    POINT in_client{in_window.x - c->nc.left, in_window.y - c->nc.top};
    return rect_contains(client_in_window(c), in_window) ? child_at(c, in_client) : c;
  }
  return p;
}

Window* deepest_at(Window* top, POINT screen) {
  POINT o = client_origin_on_screen(top);
  POINT p{screen.x - o.x, screen.y - o.y};
  RECT client = client_in_window(top);
  POINT in_window{screen.x - top->rect.left, screen.y - top->rect.top};
  if (!rect_contains(client, in_window)) return top;
  return child_at(top, p);
}

Window* own_toplevel_at(POINT screen) {
  for (Window* w : toplevel_order()) {
    if (!w->visible_flag() || w->top->state == ShowState::Minimized) continue;
    if (rect_contains(w->rect, screen)) return w;
  }
  return nullptr;
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

BOOL IsWindow(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return FALSE;
  if (w->foreign) return foreign_alive(w) ? TRUE : FALSE;
  return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return FALSE;
  if (w->foreign) {
    NativeWindowInfo info;
    return foreign_alive(w, &info) && info.visible;
  }
  for (Window* p = w; p != nullptr; p = p->parent)
    if (!p->visible_flag()) return FALSE;
  return TRUE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = own_window(hwnd);
  for (Window* p = w ? w->parent : nullptr; p != nullptr; p = p->parent)
    if (p->handle == parent) return TRUE;
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* w = own_window(hwnd);
  if (w == nullptr) return nullptr;
  if (w->parent) return w->parent->handle;
  return w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = own_window(hwnd);
  if (w == nullptr || w->desktop) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->handle : GetDesktopWindow();
    case GA_ROOT: return root_of(w)->handle;
    case GA_ROOTOWNER: {
      Window* r = root_of(w);
      for (int guard = 0; guard < 64; ++guard) {
        Window* o = own_window(r->owner);
        if (o == nullptr) break;
        r = o;
      }
      return r->handle;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return nullptr;
  if (relation == GW_OWNER) return (!w->foreign && !w->parent) ? w->owner : nullptr;
  if (relation == GW_CHILD) {
    if (w->desktop) {
      auto all = enumerate_toplevel();
      return all.empty() ? nullptr : all.front();
    }
    return (!w->foreign && !w->children.empty()) ? w->children.front()->handle : nullptr;
  }
  if (relation == GW_ENABLEDPOPUP) {
    for (Window* o : toplevel_order())
      if (o->owner == hwnd && o->visible_flag() && !(o->style & WS_DISABLED)) return o->handle;
    return nullptr;
  }
  std::vector<HWND> sib;
  if (!w->foreign && w->parent) {
    for (Window* c : w->parent->children) sib.push_back(c->handle);
  } else {
    sib = enumerate_toplevel();
  }
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  if (it == sib.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return (it + 1) == sib.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == sib.begin() ? nullptr : *(it - 1);
  }
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lparam) {
  if (proc == nullptr) return FALSE;
  for (HWND h : enumerate_toplevel()) {
    if (find_window(h) == nullptr) continue;  // destroyed by an earlier callback
    if (!proc(h, lparam)) return FALSE;
  }
  return TRUE;
}

static void collect_children(Window* w, std::vector<HWND>& out) {
  for (Window* c : w->children) {
    out.push_back(c->handle);
    collect_children(c, out);
  }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam) {
  if (proc == nullptr) return FALSE;
  if (parent == nullptr) return EnumWindows(proc, lparam);
  Window* w = own_window(parent);
  if (w == nullptr) return FALSE;
  std::vector<HWND> all;
  collect_children(w, all);
  for (HWND h : all) {
    if (own_window(h) == nullptr) continue;
    if (!proc(h, lparam)) return FALSE;
  }
  return TRUE;
}

static bool matches(HWND h, LPCSTR class_name, LPCSTR caption) {
  Window* w = find_window(h);
  if (w == nullptr) return false;
  if (class_name != nullptr) {
    if (IS_INTRESOURCE(class_name)) {
      if (w->foreign || !w->cls ||
          w->cls->atom != static_cast<ATOM>(reinterpret_cast<UINT_PTR>(class_name)))
        return false;
    } else {
      char buf[256];
      GetClassName(h, buf, sizeof buf);
      if (!utf8::equal_nocase(buf, class_name)) return false;
    }
  }
  if (caption != nullptr) {
    std::string text;
    if (w->foreign) {
      NativeWindowInfo info;
      if (!backend().describe_window(w->foreign_native, info)) return false;
      text = info.caption;
    } else {
      text = w->text;
    }
    if (text != caption) return false;
  }
  return true;
}

HWND FindWindowEx(HWND parent, HWND after, LPCSTR class_name, LPCSTR caption) {
  std::vector<HWND> list;
  if (parent == nullptr || (own_window(parent) && own_window(parent)->desktop)) {
    list = enumerate_toplevel();
  } else {
    Window* p = own_window(parent);
    if (p == nullptr) return nullptr;
    for (Window* c : p->children) list.push_back(c->handle);
  }
  auto it = list.begin();
  if (after != nullptr) {
    it = std::find(list.begin(), list.end(), after);
    if (it == list.end()) return nullptr;
    ++it;
  }
  for (; it != list.end(); ++it)
    if (matches(*it, class_name, caption)) return *it;
  return nullptr;
}

HWND FindWindow(LPCSTR class_name, LPCSTR caption) {
  return FindWindowEx(nullptr, nullptr, class_name, caption);
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND GetLastActivePopup(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return nullptr;
  if (w->foreign) {
    // The topmost visible window the foreign window owns, else itself.
    for (NativeId id : backend().list_windows()) {
      NativeWindowInfo info;
      if (backend().describe_window(id, info) && info.owner == w->foreign_native && info.visible)
        if (Window* o = foreign_window_for(id)) return o->handle;
    }
    return hwnd;
  }
  Window* r = root_of(w);
  if (r->top) {
    Window* p = own_window(r->top->last_active_popup);
    if (p != nullptr && p->visible_flag() && p->owner == r->handle) return p->handle;
  }
  return r->handle;
}

HWND GetDesktopWindow() { return desktop_window()->handle; }

HWND WindowFromPoint(POINT point) {
  for (HWND h : enumerate_toplevel()) {
    Window* w = find_window(h);
    if (w == nullptr) continue;
    if (w->foreign) {
      NativeWindowInfo info;
      if (backend().describe_window(w->foreign_native, info) && info.visible && !info.minimized &&
          rect_contains(info.rect, point))
        return h;
      continue;
    }
    if (!w->visible_flag() || w->top->state == ShowState::Minimized ||
        !rect_contains(w->rect, point))
      continue;
    if (w->style & WS_DISABLED) return nullptr;
    return deepest_at(w, point)->handle;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = own_window(hwnd);
  return (w != nullptr && w->parent) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = own_window(dialog);
  if (w == nullptr) return nullptr;
  for (Window* c : w->children)
    if (static_cast<int>(c->id) == id) return c->handle;
  return nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return 0;
  DWORD pid = static_cast<DWORD>(getpid());
  if (w->foreign) {
    NativeWindowInfo info;
    if (!backend().describe_window(w->foreign_native, info)) return 0;
    pid = static_cast<DWORD>(info.pid);
  }
  if (process_id) *process_id = pid;
  return pid;  // one thread per program: the thread is named by its process
}

HWND SetParent(HWND hwnd, HWND parent) {
  Window* w = own_window(hwnd);
  Window* p = parent ? own_window(parent) : nullptr;
  if (w == nullptr || w->top || (parent != nullptr && p == nullptr)) return nullptr;
  if (p == nullptr || p->desktop) return nullptr;  // making a child top-level is not supported
  for (Window* a = p; a != nullptr; a = a->parent)
    if (a == w) return nullptr;  // would make a cycle
  HWND old = w->parent->handle;
  if (w->visible_flag()) invalidate_parent_area(w->parent, w->rect);
  auto& sib = w->parent->children;
  sib.erase(std::find(sib.begin(), sib.end(), w));
  w->parent = p;
  p->children.insert(p->children.begin(), w);
  if (w->visible_flag()) invalidate_parent_area(p, w->rect);
  return old;
}

}  // namespace win
