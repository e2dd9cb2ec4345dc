// Rectangle arithmetic. A rectangle covers left <= x < right and
// top <= y < bottom; one with no area is empty whatever its corners.
#include <win/gdi.h>

#include <algorithm>

namespace win {

namespace {
// Does rectangle arithmetic on RECTs the caller owns and keeps no state between calls. The
// functions that store a rectangle check their pointers first and return FALSE without writing
// when one is null. The combining functions read their inputs before storing, so dst may be the
// same object as a or b; when no area is left they store all zeros and return FALSE.
bool empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
}  // namespace

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(RECT* dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

// Negative amounts shrink, and edges may cross: {0,0,10,10} with dx = -6 gets left 6 and right 4,
// which empty() then reports as empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (empty(r)) {
    *dst = {};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // An empty input must not stretch the result: {0,0,0,50} joined with {10,10,20,20} gives just
  // {10,10,20,20}.
  const bool ea = empty(*a), eb = empty(*b);
  if (ea && eb) {
    *dst = {};
    return FALSE;
  }
  if (ea) {
    *dst = *b;
  } else if (eb) {
    *dst = *a;
  } else {
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}

// Only removes b from a when the result is still a rectangle: b must span a
// completely in one direction.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT r = *a;
  RECT in;
  // With a = {0,0,10,10} and b = {6,-5,20,30}, the overlap {6,0,10,10} has a's full height and
  // touches its right edge, so right becomes 6. A strip through the middle touches neither edge
  // and leaves a whole.
  if (IntersectRect(&in, a, b)) {
    if (in.top == a->top && in.bottom == a->bottom) {
      if (in.left == a->left) r.left = in.right;
      else if (in.right == a->right) r.right = in.left;
    } else if (in.left == a->left && in.right == a->right) {
      if (in.top == a->top) r.top = in.bottom;
      else if (in.bottom == a->bottom) r.bottom = in.top;
    }
  }
  if (empty(r)) {
    *dst = {};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL IsRectEmpty(const RECT* r) { return !r || empty(*r); }

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}

}  // namespace win
