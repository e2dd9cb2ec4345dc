// Rectangles, lines and shapes: FillRect, FrameRect, InvertRect, Rectangle,
// Ellipse, lines and polygons with styled and wide pens, pixels, 3-D edges
// and focus rectangles.
//
// Shapes exclude their right and bottom edges, lines their last point, as
// the classic API does. Pen and brush output goes through the DC's binary
// raster operation (SetROP2); FillRect and friends always copy.
#include "gdi/dc.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {
namespace {

using namespace win;

// Puts the corners in order, so shapes accept them in any order: (10, 2, 4, 8) becomes {4, 2, 10,
// 8}.
RECT normal(int l, int t, int r, int b) { return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

std::uint32_t sys_pixel(int index) { return to_pixel(GetSysColor(index)); }

// Styled pens repeat these on/off runs (in pixels) along a line.
std::vector<int> pen_pattern(int style) {
  // Even entries are drawn runs and odd entries are gaps. Every list has an even length, so this
  // parity still holds when stroke() wraps from the last run to the first. An empty list means an
  // unbroken line, which also covers styles not named here.
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// Walks a line with Bresenham's steps, from a up to but excluding b.
template <class F>
void walk_line(POINT a, POINT b, F&& f) {
  // dy is kept negative so that a single err can track both axes. From (0, 0) to (3, 1), dx = 3,
  // dy = -1 and err starts at 2; the walk visits (0, 0), (1, 0) and (2, 1), then stops on reaching
  // (3, 1).
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  // When a equals b the loop never runs, so a line of zero length draws nothing.
  while (x != b.x || y != b.y) {
    f(x, y);
    // Taken before either update, so both tests judge the same error and a diagonal step can move
    // x and y in one pass.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

// Cuts a very long line down to the part near the surface (Liang-Barsky),
// so that a line to a far-away point costs what its visible part costs.
// Ordinary lines are left alone, keeping their exact pixels.
bool clip_long_line(const DeviceContext& dc, int margin, POINT* a, POINT* b) {
  // Widened before subtracting, because the difference of two far-apart coordinates may not fit in
  // 32 bits.
  const long long dx = static_cast<long long>(b->x) - a->x, dy = static_cast<long long>(b->y) - a->y;
  if (std::max(std::llabs(dx), std::llabs(dy)) <= 1 << 16 || !dc.surface) return true;
  // The box is the surface grown by the margin. A wide pen whose centre runs just outside the
  // surface still has to paint the part of its width that reaches in.
  const double x0 = -margin, y0 = -margin, x1 = dc.surface->width + margin, y1 = dc.surface->height + margin;
  double t0 = 0, t1 = 1;
  const double p[4] = {-static_cast<double>(dx), static_cast<double>(dx), -static_cast<double>(dy), static_cast<double>(dy)};
  // Each index stands for one box edge: left, right, top, bottom. p tells how fast the line moves
  // outward across that edge and q how far inside it the start lies. A negative p means the line
  // is entering and raises t0; a positive p means it is leaving and lowers t1.
  const double q[4] = {a->x - x0, x1 - a->x, a->y - y0, y1 - a->y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      // The line runs parallel to this edge, so it is either wholly outside it or not limited by
      // it at all.
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  // Entering after having left means that the line misses the box. Otherwise t0..t1 is the part to
  // keep: from (0, 10) to (100000, 10) on a 640 by 480 surface with margin 2, t1 = 642 / 100000
  // and the end moves to x = 642.
  if (t0 > t1) return false;
  // Both new ends are worked out from the old a before either point is overwritten.
  const POINT na{static_cast<LONG>(std::lround(a->x + t0 * dx)), static_cast<LONG>(std::lround(a->y + t0 * dy))};
  const POINT nb{static_cast<LONG>(std::lround(a->x + t1 * dx)), static_cast<LONG>(std::lround(a->y + t1 * dy))};
  *a = na;
  *b = nb;
  return true;
}

// Draws a line between device points with the DC's pen, which must not be null. Wide pens stamp a
// square at each step and ignore dash styles, thin solid pens plot single pixels, and thin styled
// pens plot by run. In each case the end point b is left out by walk_line().
void stroke(const DeviceContext& dc, POINT a, POINT b) {
  const Pen& pen = *dc.st.pen;
  if (pen.style == PS_NULL) return;
  if (!clip_long_line(dc, pen.width + 1, &a, &b)) return;
  const std::uint32_t color = to_pixel(pen.color);
  const int rop = dc.st.rop2;
  if (pen.width > 1) {
    // The square is centred as nearly as whole pixels allow: width 3 covers x - 1 to x + 1, width
    // 4 covers x - 2 to x + 1.
    const int w = pen.width, off = w / 2;
    walk_line(a, b, [&](int x, int y) { fill_device(dc, RECT{x - off, y - off, x - off + w, y - off + w}, color, rop); });
    return;
  }
  const std::vector<int> pattern = pen_pattern(pen.style);
  if (pattern.empty()) {
    walk_line(a, b, [&](int x, int y) { plot(dc, x, y, color, rop); });
    return;
  }
  // Gaps show the background colour when the background mode is opaque.
  const bool opaque = dc.st.bk_mode == OPAQUE;
  const std::uint32_t bk = to_pixel(dc.st.bk_color);
  // seg is the current run and left the pixels remaining in it. Both start afresh on each call, so
  // each side of a polygon begins with a drawn run.
  std::size_t seg = 0;
  int left = pattern[0];
  walk_line(a, b, [&](int x, int y) {
    const bool on = (seg % 2) == 0;
    if (on) plot(dc, x, y, color, rop);
    else if (opaque) plot(dc, x, y, bk, rop);
    if (--left == 0) {
      seg = (seg + 1) % pattern.size();
      left = pattern[seg];
    }
  });
}

// Gives the fill colour, or returns false and leaves *pixel untouched when there is nothing to
// fill with.
bool brush_pixel(const DeviceContext& dc, std::uint32_t* pixel) {
  if (!dc.st.brush || dc.st.brush->style == BS_NULL) return false;
  *pixel = to_pixel(dc.st.brush->color);
  return true;
}

// A frame of the given thickness inside r, as four bands that do not overlap.
void fill_frame(const DeviceContext& dc, const RECT& r, int t, std::uint32_t pixel, int rop) {
  // Opposite bands would meet or overlap here, so the whole rectangle is filled once instead.
  // Overlapping bands would apply a raster operation such as XOR twice to the shared pixels and
  // undo it.
  if (r.right - r.left <= 2 * t || r.bottom - r.top <= 2 * t) {
    fill_device(dc, r, pixel, rop);
    return;
  }
  // The top and bottom bands own the corners; the side bands cover only the rows between them.
  fill_device(dc, RECT{r.left, r.top, r.right, r.top + t}, pixel, rop);
  fill_device(dc, RECT{r.left, r.bottom - t, r.right, r.bottom}, pixel, rop);
  fill_device(dc, RECT{r.left, r.top + t, r.left + t, r.bottom - t}, pixel, rop);
  fill_device(dc, RECT{r.right - t, r.top + t, r.right, r.bottom - t}, pixel, rop);
}

// The pixels of row y (centre y + 0.5) inside the box l..r, t..b with
// corners rounded by quarter ellipses of half-axes rx, ry: [x0, x1), empty
// when x0 >= x1. An ellipse is the case rx = half the width, ry = half the
// height.
void rounded_span(double l, double t, double r, double b, double rx, double ry, int y, int* x0, int* x1) {
  *x0 = *x1 = 0;
  const double yc = y + 0.5;
  if (r <= l || b <= t || yc < t || yc > b) return;
  double inset = 0;
  if (rx > 0 && ry > 0) {
    // dy says how far the row centre lies into the curved part, from 0 in the straight middle to 1
    // at the very edge. For a 10 by 10 circle, row 0 has yc = 0.5, dy = 0.9 and an inset of about
    // 2.82, giving the span [3, 7).
    double dy = 0;
    if (yc < t + ry) dy = (t + ry - yc) / ry;
    else if (yc > b - ry) dy = (yc - (b - ry)) / ry;
    // Rounding could carry dy just past 1, which would hand sqrt a negative number.
    if (dy > 1) return;
    inset = rx * (1 - std::sqrt(1 - dy * dy));
  }
  *x0 = static_cast<int>(std::ceil(l + inset - 0.5));
  *x1 = static_cast<int>(std::floor(r - inset - 0.5)) + 1;
}

// Fills and outlines a rounded box row by row: the outline is what lies
// inside the box but outside the same box shrunk by the pen width.
void rounded_shape(const DeviceContext& dc, const RECT& box, double rx, double ry) {
  const Pen& pen = *dc.st.pen;
  const int rop = dc.st.rop2;
  std::uint32_t fill = 0;
  const bool has_fill = brush_pixel(dc, &fill);
  // With no outline the inner box equals the outer one, so the fill reaches the full shape.
  const int w = pen.style == PS_NULL ? 0 : pen.width;
  const std::uint32_t line = to_pixel(pen.color);
  const double l = box.left, t = box.top, r = box.right, b = box.bottom;
  // Only rows on the surface are visited, so a huge box costs no more than the surface height.
  // Without a surface the end is the box top and the loop does not run.
  const int y_end = dc.surface ? std::min<int>(box.bottom, dc.surface->height) : box.top;
  for (int y = std::max<int>(box.top, 0); y < y_end; ++y) {
    int o0, o1, i0, i1;
    rounded_span(l, t, r, b, rx, ry, y, &o0, &o1);
    if (o1 <= o0) continue;
    rounded_span(l + w, t + w, r - w, b - w, std::max(0.0, rx - w), std::max(0.0, ry - w), y, &i0, &i1);
    // Rows inside the top or bottom outline have no interior. Collapsing it to the middle lets the
    // two outline pieces below cover the row exactly once: [3, 7) becomes [3, 5) and [5, 7).
    if (i1 <= i0) i0 = i1 = (o0 + o1) / 2;
    if (has_fill && i1 > i0) fill_device(dc, RECT{i0, y, i1, y + 1}, fill, rop);
    if (w > 0) {
      fill_device(dc, RECT{o0, y, i0, y + 1}, line, rop);
      fill_device(dc, RECT{i1, y, o1, y + 1}, line, rop);
    }
  }
}

// Scanline fill with the alternate (even-odd) rule, pixel centres inside.
void fill_polygon(const DeviceContext& dc, const std::vector<POINT>& pts, std::uint32_t pixel, int rop) {
  if (pts.size() < 3) return;
  int ymin = pts[0].y, ymax = pts[0].y;
  for (const POINT& p : pts) ymin = std::min<int>(ymin, p.y), ymax = std::max<int>(ymax, p.y);
  // Rows off the surface are dropped before the scan, so its cost is bounded by the surface
  // height.
  if (dc.surface) ymin = std::max(ymin, 0), ymax = std::min(ymax, dc.surface->height);
  std::vector<double> xs;
  for (int y = ymin; y < ymax; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const POINT& p = pts[i];
      const POINT& q = pts[(i + 1) % pts.size()];
      // Only edges with ends on opposite sides of the row centre count. Horizontal edges are
      // skipped, so the division below never meets zero, and as vertices have whole coordinates
      // none lies on a centre line. The number of crossings is therefore even.
      if ((p.y <= yc) == (q.y <= yc)) continue;
      xs.push_back(p.x + (yc - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // A pixel belongs to the span when its centre is at or right of the left crossing and left
      // of the right one: crossings 2.5 and 6.5 give pixels 2 to 5. Using one rule for both ends
      // keeps shapes that share an edge from overlapping.
      const int x0 = static_cast<int>(std::ceil(xs[i] - 0.5));
      const int x1 = static_cast<int>(std::ceil(xs[i + 1] - 0.5));
      if (x1 > x0) fill_device(dc, RECT{x0, y, x1, y + 1}, pixel, rop);
    }
  }
}

}  // namespace
}  // namespace platform::gdi

namespace win {

using namespace platform::gdi;

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = dc_from(h);
  COLORREF c;
  if (!dc || !rect || !brush_color(brush, &c)) return FALSE;
  fill_device(*dc, to_device(*dc, *rect), to_pixel(c));
  return TRUE;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = dc_from(h);
  COLORREF c;
  if (!dc || !rect || !brush_color(brush, &c)) return FALSE;
  // An empty or inverted rectangle counts as success. It has to stop here, since fill_frame()
  // would treat it as too thin for a frame and try a solid fill.
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  fill_frame(*dc, to_device(*dc, *rect), 1, to_pixel(c), R2_COPYPEN);
  return TRUE;
}

BOOL InvertRect(HDC h, const RECT* rect) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !rect) return FALSE;
  // The pixel argument has no effect, as R2_NOT looks only at the destination. Inverting the same
  // area again restores its colours.
  fill_device(*dc, to_device(*dc, *rect), 0, R2_NOT);
  return TRUE;
}

BOOL Rectangle(HDC h, int l, int t, int r, int b) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  // The corners can be ordered before conversion because to_device() only shifts them.
  RECT box = to_device(*dc, normal(l, t, r, b));
  const Pen& pen = *dc->st.pen;
  const int rop = dc->st.rop2;
  std::uint32_t fill = 0;
  const bool has_fill = brush_pixel(*dc, &fill);
  if (pen.style == PS_NULL) {
    // Without an outline the filled area is one pixel smaller each way.
    if (has_fill) fill_device(*dc, RECT{box.left, box.top, box.right - 1, box.bottom - 1}, fill, rop);
    return TRUE;
  }
  if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
  const int w = pen.width;
  // The interior leaves out the frame, so each pixel gets the raster operation once. When the box
  // is no wider or higher than two pen widths, this rectangle is empty and fill_frame() covers the
  // box alone.
  if (has_fill) fill_device(*dc, RECT{box.left + w, box.top + w, box.right - w, box.bottom - w}, fill, rop);
  if (pen_pattern(pen.style).empty() || w > 1) {
    fill_frame(*dc, box, w, to_pixel(pen.color), rop);
  } else {
    // These are the outermost pixels inside the box, hence the minus one on the right and bottom.
    // Each stroke omits its end point, which the next side draws as its start.
    const POINT c[] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                       {box.left, box.bottom - 1}};
    for (int i = 0; i < 4; ++i) stroke(*dc, c[i], c[(i + 1) % 4]);
  }
  return TRUE;
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  const RECT box = to_device(*dc, normal(l, t, r, b));
  // Radii of half the box size make the corner curves meet, leaving no straight sides.
  rounded_shape(*dc, box, (box.right - box.left) / 2.0, (box.bottom - box.top) / 2.0);
  return TRUE;
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int ew, int eh) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  const RECT box = to_device(*dc, normal(l, t, r, b));
  const double w = box.right - box.left, ht = box.bottom - box.top;
  // ew and eh are full widths and heights of the corner ellipse, hence the halving. They are
  // capped at the box size so that opposite corners cannot overlap: ew = 30 on a box 20 wide gives
  // a radius of 10.
  rounded_shape(*dc, box, std::min<double>(std::abs(ew), w) / 2.0, std::min<double>(std::abs(eh), ht) / 2.0);
  return TRUE;
}

BOOL MoveToEx(HDC h, int x, int y, POINT* old) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  if (old) *old = dc->st.pos;
  // The position is kept in logical coordinates, so changing an origin before the next LineTo also
  // moves where that line starts.
  dc->st.pos = {x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC h, POINT* pos) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !pos) return FALSE;
  *pos = dc->st.pos;
  return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return FALSE;
  // The end point is not drawn, but it becomes the new position, so a following LineTo draws it as
  // its start. Joined lines thus touch the shared pixel once.
  stroke(*dc, to_device(*dc, dc->st.pos.x, dc->st.pos.y), to_device(*dc, x, y));
  dc->st.pos = {x, y};
  return TRUE;
}

BOOL Polygon(HDC h, const POINT* pts, int n) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !pts || n < 2) return FALSE;
  std::vector<POINT> dev;
  dev.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) dev.push_back(to_device(*dc, pts[i].x, pts[i].y));
  std::uint32_t fill = 0;
  // The fill goes first so that the outline lies on top of it. With two points nothing is filled,
  // and the outline runs there and back.
  if (brush_pixel(*dc, &fill)) fill_polygon(*dc, dev, fill, dc->st.rop2);
  // The index wraps, so the figure is closed without the caller repeating the first point.
  for (std::size_t i = 0; i < dev.size(); ++i) stroke(*dc, dev[i], dev[(i + 1) % dev.size()]);
  return TRUE;
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return CLR_INVALID;
  POINT p = to_device(*dc, x, y);
  // Points outside the clip list are refused as well as those off the surface. The write below
  // ignores the DC's raster operation.
  if (!visible(*dc, p.x, p.y)) return CLR_INVALID;
  dc->surface->row(p.y)[p.x] = to_pixel(color);
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC h, int x, int y) {
  DeviceContext* dc = dc_from(h);
  if (!dc) return CLR_INVALID;
  POINT p = to_device(*dc, x, y);
  // The clip list limits reading too: a pixel that exists but is clipped away gives CLR_INVALID.
  if (!visible(*dc, p.x, p.y)) return CLR_INVALID;
  return platform::pixel_to_colorref(dc->surface->row(p.y)[p.x] & 0xFFFFFF);
}

BOOL DrawEdge(HDC h, RECT* rect, UINT edge, UINT flags) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !rect) return FALSE;
  RECT r = to_device(*dc, *rect);
  struct Layer {
    bool present;
    int tl, br;
  };
  // If both the raised and the sunken bit of a layer are set, raised wins.
  const bool raised_outer = edge & BDR_RAISEDOUTER, sunken_outer = !raised_outer && (edge & BDR_SUNKENOUTER);
  const bool raised_inner = edge & BDR_RAISEDINNER, sunken_inner = !raised_inner && (edge & BDR_SUNKENINNER);
  const bool soft = flags & BF_SOFT;
  Layer outer{raised_outer || sunken_outer, 0, 0}, inner{raised_inner || sunken_inner, 0, 0};
  if (raised_outer) outer.tl = soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, outer.br = COLOR_3DDKSHADOW;
  if (sunken_outer) outer.tl = soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, outer.br = COLOR_BTNHIGHLIGHT;
  if (raised_inner) inner.tl = soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, inner.br = COLOR_BTNSHADOW;
  if (sunken_inner) inner.tl = soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, inner.br = COLOR_3DLIGHT;
  // Flat and mono replace only the colours. Which layers are present is unchanged, so the edge
  // keeps its thickness; mono wins when both flags are given.
  if (flags & (BF_FLAT | BF_MONO)) {
    const int o = (flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
    const int i = (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE;
    outer.tl = outer.br = o;
    inner.tl = inner.br = i;
  }
  // The outer layer is drawn first and shrinks r, so the inner one lands just inside it. With all
  // four sides and both layers, 0..10 ends as 2..8.
  for (const Layer* layer : {&outer, &inner}) {
    if (!layer->present || r.right <= r.left || r.bottom <= r.top) continue;
    const std::uint32_t tl = sys_pixel(layer->tl), br = sys_pixel(layer->br);
    // Top and left first; bottom and right then cover the two far corners.
    if (flags & BF_TOP) fill_device(*dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, tl);
    if (flags & BF_LEFT) fill_device(*dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, tl);
    if (flags & BF_BOTTOM) fill_device(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    if (flags & BF_RIGHT) fill_device(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
    // Only sides that were drawn shrink, so the inner layer and the middle run right up to any
    // side left open.
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_BOTTOM) --r.bottom;
    if (flags & BF_RIGHT) --r.right;
  }
  if (flags & BF_MIDDLE)
    fill_device(*dc, r, sys_pixel((flags & (BF_FLAT | BF_MONO)) ? COLOR_WINDOW : COLOR_BTNFACE));
  if (flags & BF_ADJUST) {
    // Conversion is a plain shift, so subtracting where logical (0, 0) lands turns the remaining
    // rectangle back into the caller's coordinates.
    const POINT zero = to_device(*dc, 0, 0);
    *rect = {r.left - zero.x, r.top - zero.y, r.right - zero.x, r.bottom - zero.y};
  }
  return TRUE;
}

BOOL DrawFocusRect(HDC h, const RECT* rect) {
  DeviceContext* dc = dc_from(h);
  if (!dc || !rect) return FALSE;
  const RECT r = to_device(*dc, *rect);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // Counting from the rectangle's own corner makes the dots depend only on the rectangle. Drawing
  // the same one again inverts the same pixels and removes it.
  auto dot = [&](int x, int y) {
    if (((x - r.left) + (y - r.top)) % 2 == 0) plot(*dc, x, y, 0, R2_NOT);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a rectangle one pixel high both rows are the same, and a second inversion would erase the
    // dots just drawn.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // The corners were done with the rows above, so the sides skip the first and last row.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  return TRUE;
}

}  // namespace win
