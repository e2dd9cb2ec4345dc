// Painting: update regions, WM_PAINT and WM_ERASEBKGND, device contexts
// clipped to what of a window is visible in its top-level window's surface
// (WS_CLIPCHILDREN, WS_CLIPSIBLINGS, the parents' client areas), and
// presenting painted surfaces to the display.
//
// Child windows have no surface of their own: they draw into their
// top-level window's surface. Invalidating a parent that does not clip its
// children invalidates the children under the region too, and children paint
// after their parents, so a child always ends up on top.
#include "user/core/internal.h"

#include <win/dialogs.h>
#include <win/gdi.h>

#include <algorithm>
#include <map>
#include <string>

namespace platform {

using namespace win;

namespace {

// Bookkeeping for an open device context. close_dc needs the root to find the surface that
// received the drawing, and the clip to know what may have changed there; handles are kept, not
// pointers, so a window destroyed meanwhile is noticed on lookup.
struct DcRecord {
  HWND root = nullptr;        // whose surface it draws into
  HWND window = nullptr;
  std::vector<RECT> clip;     // surface coordinates
};

std::map<HDC, DcRecord>& dcs() {
  static std::map<HDC, DcRecord> map;
  return map;
}

// A 1 x 1 surface set up on first use. It backs GetDC(nullptr), where there is no window surface
// to draw into.
Surface& screen_scratch() {
  static Surface s;
  if (s.width == 0) {
    s.width = s.height = 1;
    s.pixels.assign(1, 0);
  }
  return s;
}

// Client area with its own top-left corner as origin. Clamped at zero: a window 5 wide with frame
// edges of 4 and 4 gets width 0, not -3.
RECT client_rect_of(const Window* w) {
  return RECT{0, 0, std::max(0, w->width() - w->nc.left - w->nc.right),
              std::max(0, w->height() - w->nc.top - w->nc.bottom)};
}

// Offset of root-window coordinates (outer top-left origin) in the surface.
POINT surface_shift(const Window* root) {
  // When platform_draws is false the surface begins inside the frame insets. With insets left 4
  // and top 30, root point (4, 30) is surface pixel (0, 0).
  if (root->top && !root->top->frame.platform_draws)
    return POINT{root->top->frame.insets.left, root->top->frame.insets.top};
  return POINT{0, 0};
}

// Tests w and its ancestors but stops at the window without a parent, whose own visible flag is
// not looked at.
bool shown_in_parent(const Window* w) {
  for (const Window* p = w; p->parent != nullptr; p = p->parent)
    if (!p->visible_flag()) return false;
  return true;
}

}  // namespace

// client_region is in w's client coordinates. The recursion hands each visible child the part that
// falls on it, moved into that child's client coordinates, so one call marks a whole subtree.
void invalidate(Window* w, const Region& client_region, bool erase, bool all_children) {
  if (w == nullptr || !w->alive || w->desktop) return;
  Region part = client_region;
  part.intersect(client_rect_of(w));
  if (!part.empty()) {
    for (const RECT& r : part.rects()) w->update.add(r);
    // Bounds the cost of many small invalidations: past 32 rectangles the update region turns into
    // its bounding box, which only repaints more than needed.
    w->update.simplify();
    if (erase) w->erase_pending = true;
  }
  if (!all_children && (w->style & WS_CLIPCHILDREN)) return;
  for (Window* c : w->children) {
    if (!c->visible_flag()) continue;
    Region in_child = client_region;
    in_child.intersect(c->rect);
    if (in_child.empty()) continue;
    // c->rect is the child's outer rectangle in the parent's client area, so both its position and
    // its frame come off. For a child at (10, 20) with a frame of 2, the parent's point (15, 25)
    // becomes (3, 3).
    in_child.offset(-c->rect.left - c->nc.left, -c->rect.top - c->nc.top);
    if (c->nc.left || c->nc.top || c->nc.right || c->nc.bottom) c->nc_dirty = true;
    invalidate(c, in_child, erase, all_children);
  }
}

void invalidate_all(Window* w, bool erase) {
  if (w == nullptr || !w->alive) return;
  invalidate(w, Region(client_rect_of(w)), erase, true);
}

void invalidate_nc(Window* w) {
  if (w == nullptr || !w->alive) return;
  if (w->nc.left || w->nc.top || w->nc.right || w->nc.bottom) w->nc_dirty = true;
}

void invalidate_parent_area(Window* parent, const RECT& rect_in_parent) {
  if (parent == nullptr || !parent->alive) return;
  // all_children is true so that children under the area are repainted even when the parent has
  // WS_CLIPCHILDREN.
  invalidate(parent, Region(rect_in_parent), true, true);
}

static bool needs_paint(const Window* w) {
  return !w->update.empty() || w->internal_paint;
}

// Frames are painted on their own, before the next WM_PAINT, so that a
// window whose WM_PAINT handler only validates still gets its frame.
static bool paint_frames_of(Window* w) {
  if (!w->visible_flag()) return false;
  if (w->nc_dirty) {
    // Cleared before the message is sent, so a frame invalidated again by the handler stays marked
    // for a later pass. The wParam of 1 stands for the whole frame.
    w->nc_dirty = false;
    send_message(w, WM_NCPAINT, 1, 0);
    return true;
  }
  // Stops at the first frame painted, because the handler may have changed this very child list;
  // the caller starts over from the top.
  for (Window* c : w->children)
    if (paint_frames_of(c)) return true;
  return false;
}

void paint_pending_frames() {
  // One frame per pass: each paint may change the window tree.
  for (int guard = 0; guard < 10000; ++guard) {
    bool painted = false;
    for (Window* top : toplevel_order()) {
      if (top->top->state == ShowState::Minimized) continue;
      if (paint_frames_of(top)) {
        painted = true;
        break;
      }
    }
    if (!painted) return;
  }
}

// Depth first with the parent tested before its children, which gives the parents-first order. A
// hidden window hides its whole subtree from the search.
static Window* find_paint(Window* w) {
  if (!w->visible_flag()) return nullptr;
  if (needs_paint(w)) return w;
  for (Window* c : w->children)
    if (Window* p = find_paint(c)) return p;
  return nullptr;
}

Window* next_window_to_paint(HWND filter) {
  if (filter != nullptr) {
    Window* w = own_window(filter);
    // find_paint only checks flags from w downwards, so hidden ancestors of a filter window have
    // to be ruled out here.
    if (w == nullptr || !IsWindowVisible(filter)) return nullptr;
    return find_paint(w);
  }
  for (Window* top : toplevel_order()) {
    if (top->top->state == ShowState::Minimized) continue;
    if (Window* p = find_paint(top)) return p;
  }
  return nullptr;
}

// Tells the user, once the current message is done, that a window could not
// get its pixels. One box at a time; a thread timer carries it so it never
// runs inside the geometry change that failed.
static void report_no_memory(int width, int height) {
  // Both are static so that the captureless timer callback can reach them after this function has
  // returned.
  static std::string text;
  static bool pending = false;
  if (pending) return;
  pending = true;
  text = "Not enough memory to draw a window of " + std::to_string(width) + " x " +
         std::to_string(height) + " pixels.";
  // A null window and id 0 make SetTimer choose an unused id, and the delay of 0 is raised to its
  // 10 ms minimum.
  SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
    // Timers repeat, so this one must go before MessageBox, which runs its own message loop and
    // would otherwise see it fire again.
    KillTimer(nullptr, id);
    MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
    // Reset only after the box closes; failures reported until then are dropped.
    pending = false;
  });
}

void resize_surface(Window* w) {
  if (!w->top) return;
  RECT r = native_rect(w);
  int width = std::max(0, r.right - r.left), height = std::max(0, r.bottom - r.top);
  Surface& s = w->top->surface;
  if (s.width == width && s.height == height) return;
  if (!s.resize(width, height, colorref_to_pixel(GetSysColor(COLOR_BTNFACE)))) {
    // The window keeps its old surface: painting stays inside it, and the
    // user learns why the window looks wrong.
    report_no_memory(width, height);
    return;
  }
  // The old damage rectangles were clipped to the former size. One rectangle covering the new
  // surface replaces them, so all of it is presented.
  w->top->damage.clear();
  w->top->damage.push_back(RECT{0, 0, width, height});
}

// Records a changed part of the surface for flush_presents. The rectangle is clipped to the
// surface first, so the list holds no empty or outside areas.
void add_damage(Window* root, const RECT& surface_rect) {
  if (!root->top) return;
  const Surface& s = root->top->surface;
  RECT r = rect_intersect(surface_rect, RECT{0, 0, s.width, s.height});
  if (rect_empty(r)) return;
  auto& d = root->top->damage;
  for (RECT& have : d)
    if (rect_intersect(have, r).right != 0 || (r.left == have.right || r.right == have.left)) {
      RECT u = rect_union(have, r);
      // Merge when the union wastes little.
      long area_u = static_cast<long>(u.right - u.left) * (u.bottom - u.top);
      long area = static_cast<long>(r.right - r.left) * (r.bottom - r.top) +
                  static_cast<long>(have.right - have.left) * (have.bottom - have.top);
      // Joining {0,0,10,10} and {10,0,20,10} gives an area of 200 against a sum of 200, so they
      // merge. With {10,90,20,100} the union is 2000 against 200, more than double, so both stay
      // separate.
      if (area_u <= area * 2) {
        have = u;
        return;
      }
    }
  d.push_back(r);
  // Keeps the list short: the 17th rectangle collapses it into one bounding box.
  if (d.size() > 16) {
    RECT b{};
    for (const RECT& x : d) b = rect_union(b, x);
    d.assign(1, b);
  }
}

void flush_presents() {
  for (Window* w : toplevel_order()) {
    TopLevel& t = *w->top;
    if (t.damage.empty()) continue;
    std::vector<RECT> damage;
    // Takes the list before presenting, so damage added during the call lands in the emptied list
    // and waits for the next flush.
    damage.swap(t.damage);
    backend().present(t.native, t.surface, damage);
  }
}

// Works in root-window coordinates until the end, then shifts into the surface and clips to its
// size. That last clip matters when a resize failed and the surface is smaller than the window.
Region visible_region(Window* w, bool whole_window) {
  Window* root = root_of(w);
  if (!root->top || !shown_in_parent(w)) return Region();
  RECT in_root = rect_in_root(w);
  RECT r = in_root;
  if (!whole_window) {
    RECT c = client_in_window(w);
    r = rect_offset(c, in_root.left, in_root.top);
  }
  Region reg(r);
  for (Window* p = w->parent; p != nullptr; p = p->parent) {
    RECT pr = rect_in_root(p);
    reg.intersect(rect_offset(client_in_window(p), pr.left, pr.top));
  }
  if (w->style & WS_CLIPCHILDREN)
    for (Window* c : w->children)
      if (c->visible_flag()) reg.subtract(rect_in_root(c));
  // Climbs through the ancestors too, since a sibling lying over a parent also covers everything
  // inside that parent.
  for (Window* x = w; x->parent != nullptr; x = x->parent) {
    if (!(x->style & WS_CLIPSIBLINGS)) continue;
    for (Window* s : x->parent->children) {
      if (s == x) break;  // siblings before x are above it
      if (s->visible_flag()) reg.subtract(rect_in_root(s));
    }
  }
  POINT shift = surface_shift(root);
  reg.offset(-shift.x, -shift.y);
  reg.intersect(RECT{0, 0, root->top->surface.width, root->top->surface.height});
  return reg;
}

static HDC open_dc(Window* w, bool whole_window, const Region* limit) {
  Window* root = root_of(w);
  Region clip = visible_region(w, whole_window);
  POINT origin = client_origin_in_surface(w);
  if (whole_window) {
    origin.x -= w->nc.left;
    origin.y -= w->nc.top;
  }
  // The limit arrives in client coordinates, and the clip is in surface coordinates, hence the
  // move by origin before intersecting.
  if (limit != nullptr) {
    Region l = *limit;
    l.offset(origin.x, origin.y);
    clip.intersect(l);
  }
  HDC dc = create_surface_dc(&root->top->surface, origin, clip.rects());
  if (dc != nullptr) dcs()[dc] = DcRecord{root->handle, w->handle, clip.rects()};
  return dc;
}

static void close_dc(HDC dc) {
  auto it = dcs().find(dc);
  if (it == dcs().end()) return;
  // Copied because erasing the entry invalidates the iterator, while the record is still needed
  // for the damage below.
  DcRecord rec = it->second;
  dcs().erase(it);
  destroy_surface_dc(dc);
  if (Window* root = own_window(rec.root))
    for (const RECT& r : rec.clip) add_damage(root, r);
}

void forget_dcs_of(Window* w) {
  // Collected first, since erasing from the map while iterating over it would invalidate the
  // loop's iterator. No damage is recorded for these contexts.
  std::vector<HDC> gone;
  for (auto& [dc, rec] : dcs())
    if (rec.window == w->handle || (w->top && rec.root == w->handle)) gone.push_back(dc);
  for (HDC dc : gone) {
    dcs().erase(dc);
    destroy_surface_dc(dc);
  }
}

// Sends WM_PAINT to w and its descendants that need it, parents first.
static void update_now(HWND hwnd, bool children) {
  Window* w = own_window(hwnd);
  if (w == nullptr || !IsWindowVisible(hwnd)) return;
  if (needs_paint(w)) send_message(w, WM_PAINT, 0, 0);
  if (!children) return;
  std::vector<HWND> kids;
  // The WM_PAINT handler may have destroyed the window or its children, so the window is looked up
  // again and the children are kept as handles, each checked on its own turn.
  if (Window* again = own_window(hwnd))
    for (Window* c : again->children) kids.push_back(c->handle);
  for (HWND k : kids) update_now(k, true);
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == nullptr) {
    for (Window* w : toplevel_order()) {
      invalidate_all(w, erase != FALSE);
      invalidate_nc(w);
    }
    return TRUE;
  }
  Window* w = own_window(hwnd);
  if (w == nullptr) return FALSE;
  Region r(rect ? *rect : client_rect_of(w));
  invalidate(w, r, erase != FALSE, false);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = own_window(hwnd);
  if (w == nullptr) return FALSE;
  if (rect == nullptr) {
    w->update.clear();
    w->erase_pending = false;
    w->internal_paint = false;
  } else {
    // A partial validation leaves erase_pending and internal_paint alone, so an internal paint
    // request still produces WM_PAINT.
    w->update.subtract(*rect);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (own_window(hwnd) == nullptr) return FALSE;
  update_now(hwnd, true);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  if (hwnd == nullptr) hwnd = GetDesktopWindow();
  Window* w = own_window(hwnd);
  if (w == nullptr) return FALSE;
  std::vector<Window*> targets;
  if (w->desktop)
    targets = toplevel_order();
  else
    targets.push_back(w);
  for (Window* t : targets) {
    // For the desktop the given rectangle is ignored, and each top-level window uses its full
    // client area.
    RECT area = rect && !w->desktop ? *rect : client_rect_of(t);
    if (flags & RDW_INVALIDATE) invalidate(t, Region(area), (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
    if (flags & RDW_FRAME) invalidate_nc(t);
    if (flags & RDW_INTERNALPAINT) t->internal_paint = true;
    if (flags & RDW_VALIDATE) {
      if (rect) t->update.subtract(*rect);
      else t->update.clear();
      if (flags & RDW_NOINTERNALPAINT) t->internal_paint = false;
      if (flags & RDW_NOFRAME) t->nc_dirty = false;
    }
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    // Painting runs window procedures that may destroy later targets, so handles replace the
    // pointers before the first update.
    std::vector<HWND> hs;
    for (Window* t : targets) hs.push_back(t->handle);
    for (HWND h : hs) update_now(h, !(flags & RDW_NOCHILDREN));
  }
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* w = own_window(hwnd);
  if (w == nullptr || paint == nullptr || w->desktop) return nullptr;
  if (w->nc_dirty) {
    w->nc_dirty = false;
    send_message(w, WM_NCPAINT, 1, 0);
    if (!w->alive) return nullptr;
  }
  // The state is copied and cleared before any drawing. What the handlers invalidate from here on
  // collects in a fresh region and leads to another WM_PAINT.
  Region update = w->update;
  bool erase = w->erase_pending;
  w->update.clear();
  w->erase_pending = false;
  w->internal_paint = false;
  HDC dc = open_dc(w, false, &update);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = rect_intersect(update.bounds(), client_rect_of(w));
  paint->fErase = FALSE;
  if (erase && dc != nullptr) {
    LRESULT erased = send_message(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // A zero result means the background was not erased, so fErase tells the caller to do it.
    paint->fErase = erased ? FALSE : TRUE;
  }
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint == nullptr || paint->hdc == nullptr) return FALSE;
  close_dc(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (hwnd == nullptr) {
    HDC dc = create_surface_dc(&screen_scratch(), POINT{0, 0}, {});
    // The empty record has no clip rectangles, so closing this context adds no damage.
    if (dc != nullptr) dcs()[dc] = DcRecord{};
    return dc;
  }
  Window* w = own_window(hwnd);
  if (w == nullptr || w->desktop) return nullptr;
  return open_dc(w, false, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
  Window* w = own_window(hwnd);
  if (w == nullptr || w->desktop) return nullptr;
  return open_dc(w, true, nullptr);
}

int ReleaseDC(HWND, HDC dc) {
  // Only contexts listed in dcs() are closed; releasing one twice returns 0 the second time.
  if (dcs().find(dc) == dcs().end()) return 0;
  close_dc(dc);
  return 1;
}

}  // namespace win
