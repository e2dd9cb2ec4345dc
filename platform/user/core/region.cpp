// Rectangle-list regions: union keeps the pieces disjoint, subtraction cuts
// each piece into at most four.
#include "user/core/region.h"

#include <algorithm>

namespace platform {

using win::RECT;

bool rect_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT rect_intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Disjoint or merely touching inputs give an all-zero rectangle, never an inverted one.
  if (rect_empty(r)) return RECT{};
  return r;
}

RECT rect_union(const RECT& a, const RECT& b) {
  // An empty input does not count, so a running union can start from RECT{} without pulling in the
  // origin.
  if (rect_empty(a)) return b;
  if (rect_empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool rect_contains(const RECT& r, win::POINT p) {
  // Right and bottom edges are exclusive: {0,0,10,10} contains (9, 9) but not (10, 9).
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT rect_offset(RECT r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}

// Appends the parts of `r` outside `cut` to `out`.
static void cut_rect(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
  RECT i = rect_intersect(r, cut);
  if (rect_empty(i)) {
    out.push_back(r);
    return;
  }
  // Top and bottom bands take the full width and the side pieces only the height between, so
  // nothing overlaps. Cutting {3,3,6,6} from {0,0,10,10} leaves {0,0,10,3}, {0,6,10,10}, {0,3,3,6}
  // and {6,3,10,6}.
  if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
  if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
  if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
  if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
}

RECT Region::bounds() const {
  RECT b{};
  for (const RECT& r : m_rects) b = rect_union(b, r);
  return b;
}

void Region::add(const RECT& r) {
  if (rect_empty(r)) return;
  // Only the new rectangle is cut, by each one already held. Adding {5,0,15,10} to {0,0,10,10}
  // appends just {10,0,15,10}; a fully covered rectangle adds nothing.
  std::vector<RECT> pieces{r};
  for (const RECT& have : m_rects) {
    std::vector<RECT> next;
    for (const RECT& p : pieces) cut_rect(p, have, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::subtract(const RECT& r) {
  if (rect_empty(r)) return;
  std::vector<RECT> next;
  for (const RECT& have : m_rects) cut_rect(have, r, next);
  m_rects.swap(next);
}

void Region::intersect(const RECT& r) {
  std::vector<RECT> next;
  for (const RECT& have : m_rects) {
    RECT i = rect_intersect(have, r);
    if (!rect_empty(i)) next.push_back(i);
  }
  m_rects.swap(next);
}

// Intersects every pair. Both lists are disjoint, so the results are too, though there can be more
// of them than in either list.
void Region::intersect(const Region& other) {
  std::vector<RECT> next;
  for (const RECT& a : m_rects)
    for (const RECT& b : other.m_rects) {
      RECT i = rect_intersect(a, b);
      if (!rect_empty(i)) next.push_back(i);
    }
  m_rects.swap(next);
}

void Region::offset(int dx, int dy) {
  for (RECT& r : m_rects) r = rect_offset(r, dx, dy);
}

void Region::simplify(std::size_t limit) {
  if (m_rects.size() <= limit) return;
  // Computed before assign replaces the list it is derived from.
  RECT b = bounds();
  m_rects.assign(1, b);
}

}  // namespace platform
