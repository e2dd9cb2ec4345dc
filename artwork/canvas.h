// Artwork's own drawing routines: flat fills, gradients, bevels, smooth
// (anti-aliased) shapes given as signed distance functions, and seeded
// noise for textures, all painting into a platform::Surface.
//
// Everything here is deterministic: the same calls give the same pixels on
// every run. Coordinates are pixels; shapes sample at pixel centres
// (x + 0.5, y + 0.5). Colours are 0x00RRGGBB, as in the surface.
#pragma once

#include "gdi/surface.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace artwork {

using Colour = std::uint32_t;

constexpr Colour rgb(int r, int g, int b) {
  return (static_cast<Colour>(r & 0xFF) << 16) | (static_cast<Colour>(g & 0xFF) << 8) |
         static_cast<Colour>(b & 0xFF);
}
constexpr int red(Colour c) { return (c >> 16) & 0xFF; }
constexpr int green(Colour c) { return (c >> 8) & 0xFF; }
constexpr int blue(Colour c) { return c & 0xFF; }

inline constexpr Colour kMagenta = rgb(255, 0, 255);  // the overlay key colour
inline constexpr Colour kGray = rgb(128, 128, 128);   // clGray, the logo strip's unpainted colour

// a + (b - a) * t, per channel, rounded; t is clamped to 0..1.
Colour mix(Colour a, Colour b, double t);
// Every channel times f (1 = unchanged), clamped to 0..255.
Colour scale(Colour c, double f);
// Adds d to every channel, clamped.
Colour add(Colour c, int d);

// A surface of w x h pixels filled with `fill`.
platform::Surface make_surface(int w, int h, Colour fill);

// Signed distance from a pixel-space point to a shape's outline: negative
// inside, positive outside. Coverage of a pixel is 0.5 - d, clamped.
using Sdf = std::function<double(double x, double y)>;
// Colour of a shape at a point.
using Paint = std::function<Colour(double x, double y)>;

Sdf circle(double cx, double cy, double r);
Sdf ellipse(double cx, double cy, double rx, double ry);
Sdf round_rect(double x0, double y0, double x1, double y1, double radius);
// A stroke of width w along the segment (x0, y0)-(x1, y1), round ends.
Sdf segment(double x0, double y0, double x1, double y1, double w);
// A closed polygon (points in order, either winding).
Sdf polygon(std::vector<std::pair<double, double>> points);
Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
// The band of width w centred on a's outline.
Sdf outline(Sdf a, double w);

// Optional alpha plane beside a surface, for pictures with soft edges
// (icons, cursors): 0 transparent .. 255 opaque, one byte per pixel.
struct Alpha {
  int width = 0;
  std::vector<std::uint8_t> a;
};

class Canvas {
 public:
  explicit Canvas(platform::Surface& s, Alpha* alpha = nullptr) : m_s(s), m_alpha(alpha) {}

  int width() const { return m_s.width; }
  int height() const { return m_s.height; }
  Colour get(int x, int y) const;
  // Opaque write; ignored outside the surface.
  void set(int x, int y, Colour c);
  // Paints c over the pixel with coverage a (0..1).
  void blend(int x, int y, Colour c, double a);

  void fill_rect(int x, int y, int w, int h, Colour c);
  void hline(int x0, int x1, int y, Colour c);  // x0..x1 inclusive
  void vline(int x, int y0, int y1, Colour c);  // y0..y1 inclusive
  // One-pixel rectangle outline.
  void frame_rect(int x, int y, int w, int h, Colour c);
  void gradient_v(int x, int y, int w, int h, Colour top, Colour bottom);
  // A raised (light top-left, dark bottom-right) or, swapping the colours,
  // sunken border `width` pixels thick inside the rectangle.
  void bevel(int x, int y, int w, int h, Colour light, Colour dark, int width = 1);

  // Smooth shapes.
  void fill(const Sdf& shape, Colour c, double opacity = 1.0);
  void fill(const Sdf& shape, const Paint& paint, double opacity = 1.0);

  // Every pixel p of the rectangle becomes f(x, y, p).
  void apply(int x, int y, int w, int h, const std::function<Colour(int, int, Colour)>& f);

 private:
  platform::Surface& m_s;
  Alpha* m_alpha;
};

// Seeded noise in 0..1.
double hash_noise(int x, int y, std::uint32_t seed);
// Smooth 1-D value noise in 0..1 with features about `period` apart.
double smooth_noise(double t, double period, std::uint32_t seed);

// Copies a rectangle of `src` into `dst` at (dx, dy); parts outside either
// surface are skipped.
void blit(platform::Surface& dst, int dx, int dy, const platform::Surface& src, int sx = 0,
          int sy = 0, int w = -1, int h = -1);
// Copies src, except pixels of colour `key`, into dst at (dx, dy).
void blit_keyed(platform::Surface& dst, int dx, int dy, const platform::Surface& src, Colour key);
// Scales src to w x h at (dx, dy), nearest pixel, as a stretched picture
// control draws it.
void stretch(platform::Surface& dst, int dx, int dy, int w, int h, const platform::Surface& src);

}  // namespace artwork
