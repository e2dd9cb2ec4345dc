// Regions as lists of disjoint rectangles: update regions of windows and the
// clip lists handed to device contexts. Private to platform/user.
#pragma once

#include <win/base.h>

#include <vector>

namespace platform {

bool rect_empty(const win::RECT& r);
win::RECT rect_intersect(const win::RECT& a, const win::RECT& b);  // empty when disjoint
win::RECT rect_union(const win::RECT& a, const win::RECT& b);      // bounding box
bool rect_contains(const win::RECT& r, win::POINT p);
win::RECT rect_offset(win::RECT r, int dx, int dy);

class Region {
public:
  Region() = default;
  explicit Region(const win::RECT& r) { add(r); }

  bool empty() const { return m_rects.empty(); }
  const std::vector<win::RECT>& rects() const { return m_rects; }
  win::RECT bounds() const;
  void clear() { m_rects.clear(); }

  void add(const win::RECT& r);       // union
  void subtract(const win::RECT& r);
  void intersect(const win::RECT& r);
  void intersect(const Region& other);
  void offset(int dx, int dy);
  // Keeps the region small: past `limit` rectangles it becomes its bounding
  // box (only for regions where covering more is harmless, like update regions).
  void simplify(std::size_t limit = 32);

private:
  std::vector<win::RECT> m_rects;  // disjoint, none empty
};

}  // namespace platform
