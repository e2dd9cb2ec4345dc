// Artwork's drawing routines; see canvas.h for the contracts.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

// The clamp comes before the rounding, so the cast cannot overflow. Halves round up: 127.5 gives
// 128.
int clamp255(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace

Colour mix(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto ch = [t](int x, int y) { return clamp255(x + (y - x) * t); };
  return rgb(ch(red(a), red(b)), ch(green(a), green(b)), ch(blue(a), blue(b)));
}

Colour scale(Colour c, double f) {
  return rgb(clamp255(red(c) * f), clamp255(green(c) * f), clamp255(blue(c) * f));
}

Colour add(Colour c, int d) {
  return rgb(clamp255(red(c) + d), clamp255(green(c) + d), clamp255(blue(c) + d));
}

platform::Surface make_surface(int w, int h, Colour fill) {
  platform::Surface s;
  s.width = w;
  s.height = h;
  // Both factors are widened before multiplying, so a large surface does not overflow int. Neither
  // may be negative, as it would turn into a huge count.
  s.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
  return s;
}

// ---- shapes ---------------------------------------------------------------

Sdf circle(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf ellipse(double cx, double cy, double rx, double ry) {
  // Distance estimate: exact on the axes, close enough for small pictures.
  return [=](double x, double y) {
    // nx and ny scale the ellipse to a unit circle, so k is 1 on the outline, below 1 inside and
    // above 1 outside.
    double nx = (x - cx) / rx, ny = (y - cy) / ry;
    double k = std::hypot(nx, ny);
    // At the centre the gradient below vanishes and the division would be 0/0. The nearest outline
    // point is the shorter radius away.
    if (k == 0) return -std::min(rx, ry);
    double gx = nx / rx, gy = ny / ry;
    // This is k - 1 divided by the length of k's gradient. With radii 4 and 2, a point 6 right of
    // the centre has k = 1.5 and gx = 0.375, giving 0.5 * 1.5 / 0.375 = 2, the true distance.
    return (k - 1.0) * k / std::hypot(gx, gy);
  };
}

Sdf round_rect(double x0, double y0, double x1, double y1, double radius) {
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Half extents of the rectangle shrunk by the radius on every side; subtracting the radius at
  // the end grows it back with rounded corners.
  double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  return [=](double x, double y) {
    double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // At most one of the first two terms is nonzero: the hypot for points beyond the shrunk
    // rectangle, the min for points within it.
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
  };
}

Sdf segment(double x0, double y0, double x1, double y1, double w) {
  return [=](double x, double y) {
    double dx = x1 - x0, dy = y1 - y0;
    double len2 = dx * dx + dy * dy;
    // Clamping the projection to the segment's ends is what makes them round. A zero-length
    // segment keeps t at 0 and becomes a dot of diameter w.
    double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - w / 2;
  };
}

Sdf polygon(std::vector<std::pair<double, double>> pts) {
  return [pts = std::move(pts)](double x, double y) {
    double best = 1e30;
    bool inside = false;
    std::size_t n = pts.size();
    // j trails i and starts at the last point, which closes the polygon. With no points the loop
    // does not run, and the distance stays 1e30, so nothing is painted.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      auto [xi, yi] = pts[i];
      auto [xj, yj] = pts[j];
      double ex = xj - xi, ey = yj - yi;
      double len2 = ex * ex + ey * ey;
      double t = len2 > 0 ? std::clamp(((x - xi) * ex + (y - yi) * ey) / len2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(x - (xi + t * ex), y - (yi + t * ey)));
      // Even-odd rule: each edge crossed to the right of the point flips the state. The strict
      // test on one end only counts a shared corner once, and it skips horizontal edges, so ey is
      // not zero in the division.
      if ((yi > y) != (yj > y) && x < xi + (y - yi) * ex / ey) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Sdf unite(Sdf a, Sdf b) {
  return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
  return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}
Sdf subtract(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so the larger value is negative only inside a and
  // outside b.
  return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf outline(Sdf a, double w) {
  return [=](double x, double y) { return std::abs(a(x, y)) - w / 2; };
}

// ---- canvas ---------------------------------------------------------------

Colour Canvas::get(int x, int y) const {
  // Outside the surface the result is 0, which a caller cannot tell from a black pixel.
  if (x < 0 || y < 0 || x >= m_s.width || y >= m_s.height) return 0;
  return m_s.row(y)[x];
}

void Canvas::set(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= m_s.width || y >= m_s.height) return;
  m_s.row(y)[x] = c & 0xFFFFFF;
  // The alpha plane is indexed by its own width and is not bounds-checked here, so it must cover
  // the whole surface.
  if (m_alpha) m_alpha->a[static_cast<std::size_t>(y) * m_alpha->width + x] = 255;
}

void Canvas::blend(int x, int y, Colour c, double a) {
  if (x < 0 || y < 0 || x >= m_s.width || y >= m_s.height || a <= 0) return;
  if (a >= 1) {
    set(x, y, c);
    return;
  }
  Colour& p = m_s.row(y)[x];
  if (!m_alpha) {
    p = mix(p, c, a);
    return;
  }
  // Porter-Duff "over" on straight (not premultiplied) alpha.
  std::uint8_t& pa = m_alpha->a[static_cast<std::size_t>(y) * m_alpha->width + x];
  double da = pa / 255.0;
  // Coverage 0.5 over a fully transparent pixel gives oa = 0.5. Each channel is then s * 0.5 / 0.5
  // = s, so the hidden old colour does not bleed in, and the stored alpha becomes 128.
  double oa = a + da * (1 - a);
  if (oa <= 0) return;
  auto ch = [&](int s, int d) { return clamp255((s * a + d * da * (1 - a)) / oa); };
  p = rgb(ch(red(c), red(p)), ch(green(c), green(p)), ch(blue(c), blue(p)));
  pa = static_cast<std::uint8_t>(clamp255(oa * 255));
}

void Canvas::fill_rect(int x, int y, int w, int h, Colour c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Canvas::hline(int x0, int x1, int y, Colour c) {
  for (int i = x0; i <= x1; ++i) set(i, y, c);
}

void Canvas::vline(int x, int y0, int y1, Colour c) {
  for (int j = y0; j <= y1; ++j) set(x, j, c);
}

void Canvas::frame_rect(int x, int y, int w, int h, Colour c) {
  // Without this, a zero width would still draw the two vertical lines, at x and x - 1.
  if (w <= 0 || h <= 0) return;
  hline(x, x + w - 1, y, c);
  hline(x, x + w - 1, y + h - 1, c);
  vline(x, y, y + h - 1, c);
  vline(x + w - 1, y, y + h - 1, c);
}

void Canvas::gradient_v(int x, int y, int w, int h, Colour top, Colour bottom) {
  for (int j = 0; j < h; ++j) {
    // Dividing by h - 1 makes the last row exactly the bottom colour. A single row would divide by
    // zero, so it takes the top colour.
    Colour c = mix(top, bottom, h > 1 ? j / double(h - 1) : 0.0);
    hline(x, x + w - 1, y + j, c);
  }
}

void Canvas::bevel(int x, int y, int w, int h, Colour light, Colour dark, int width) {
  for (int k = 0; k < width; ++k) {
    int x0 = x + k, y0 = y + k, x1 = x + w - 1 - k, y1 = y + h - 1 - k;
    // Stops once the rings have shrunk past the middle of a small rectangle.
    if (x1 < x0 || y1 < y0) return;
    hline(x0, x1, y0, light);
    vline(x0, y0, y1, light);
    hline(x0, x1, y1, dark);
    // Dark is drawn after light, so it owns the bottom-left corner; starting one row down leaves
    // the top-right corner light.
    vline(x1, y0 + 1, y1, dark);
  }
}

void Canvas::fill(const Sdf& shape, Colour c, double opacity) {
  fill(shape, [c](double, double) { return c; }, opacity);
}

void Canvas::fill(const Sdf& shape, const Paint& paint, double opacity) {
  for (int y = 0; y < m_s.height; ++y) {
    for (int x = 0; x < m_s.width; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double d = shape(px, py);
      // Coverage is zero from here on, so paint is not called for pixels the shape does not touch.
      if (d >= 0.5) continue;
      // An outline through the pixel centre (d = 0) gives half coverage; d = -0.5 or less gives
      // full coverage, before opacity.
      double cov = std::clamp(0.5 - d, 0.0, 1.0) * opacity;
      blend(x, y, paint(px, py), cov);
    }
  }
}

void Canvas::apply(int x, int y, int w, int h, const std::function<Colour(int, int, Colour)>& f) {
  // The rectangle is clipped first, so f sees only surface coordinates. The alpha plane is left as
  // it was.
  for (int j = std::max(y, 0); j < std::min(y + h, m_s.height); ++j)
    for (int i = std::max(x, 0); i < std::min(x + w, m_s.width); ++i)
      m_s.row(j)[i] = f(i, j, m_s.row(j)[i]) & 0xFFFFFF;
}

// ---- noise ----------------------------------------------------------------

double hash_noise(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  // Rotating between the two inputs keeps x and y from being interchangeable. Unsigned arithmetic
  // wraps, so negative coordinates are fine too.
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The low 24 bits over 2^24 give 0 up to just below 1; 1 itself is not reached.
  return (h & 0xFFFFFF) / double(0x1000000);
}

double smooth_noise(double t, double period, std::uint32_t seed) {
  double u = t / period;
  // Floor, not truncation, keeps k in 0..1 for negative t: t = -30 with period 60 gives u = -0.5,
  // f = -1, k = 0.5. The period must not be zero.
  double f = std::floor(u);
  double k = u - f;
  // This eases k so that the slope is zero at both ends, and neighbouring stretches join without a
  // kink.
  k = k * k * (3 - 2 * k);
  int i = static_cast<int>(f);
  return hash_noise(i, 0, seed) * (1 - k) + hash_noise(i + 1, 0, seed) * k;
}

// ---- copies ---------------------------------------------------------------

void blit(platform::Surface& dst, int dx, int dy, const platform::Surface& src, int sx, int sy,
          int w, int h) {
  // A negative size means the rest of the source from sx or sy onwards.
  if (w < 0) w = src.width - sx;
  if (h < 0) h = src.height - sy;
  for (int j = 0; j < h; ++j) {
    int ty = dy + j, fy = sy + j;
    if (ty < 0 || ty >= dst.height || fy < 0 || fy >= src.height) continue;
    for (int i = 0; i < w; ++i) {
      int tx = dx + i, fx = sx + i;
      if (tx < 0 || tx >= dst.width || fx < 0 || fx >= src.width) continue;
      dst.row(ty)[tx] = src.row(fy)[fx];
    }
  }
}

void blit_keyed(platform::Surface& dst, int dx, int dy, const platform::Surface& src, Colour key) {
  for (int j = 0; j < src.height; ++j) {
    int ty = dy + j;
    if (ty < 0 || ty >= dst.height) continue;
    for (int i = 0; i < src.width; ++i) {
      int tx = dx + i;
      if (tx < 0 || tx >= dst.width) continue;
      Colour c = src.row(j)[i];
      // The whole 32-bit value is compared, so only an exact match is left out.
      if (c != key) dst.row(ty)[tx] = c;
    }
  }
}

void stretch(platform::Surface& dst, int dx, int dy, int w, int h, const platform::Surface& src) {
  if (w <= 0 || h <= 0 || src.width <= 0 || src.height <= 0) return;
  for (int j = 0; j < h; ++j) {
    int ty = dy + j;
    if (ty < 0 || ty >= dst.height) continue;
    // The product is widened to avoid overflow, and j < h keeps fy below src.height. Doubling 30
    // rows to 60 maps rows 58 and 59 to 29.
    int fy = static_cast<int>(static_cast<long long>(j) * src.height / h);
    for (int i = 0; i < w; ++i) {
      int tx = dx + i;
      if (tx < 0 || tx >= dst.width) continue;
      // Shrinking skips columns: from 327 to 167 wide, the last column drawn, 166, reads source
      // column 325, not 326.
      int fx = static_cast<int>(static_cast<long long>(i) * src.width / w);
      dst.row(ty)[tx] = src.row(fy)[fx];
    }
  }
}

}  // namespace artwork
