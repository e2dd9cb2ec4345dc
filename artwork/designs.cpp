// The four designs and the default look: frame ring and panel background.
//
// The ring is lit from the top left: its top and left sides carry the
// highlight on their outer edge and a shadow where they step down to the
// picture; bottom and right the reverse. Each side's shading depends only
// on the distance across the ring, never along it, and any grain runs along
// the ring, so the edge pieces stretch without seams. Ornaments (screws,
// a lamp) sit only in the four small squares where two sides meet, which
// no edge piece overlaps.
#include "designs.h"

#include "layout.h"
#include "manifest.h"

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

enum class Side { Top, Left, Bottom, Right };

bool lit(Side s) { return s == Side::Top || s == Side::Left; }

struct RingStyle {
  Colour outline;
  Colour outer_lit, outer_shade;  // one pixel in from the outline
  Colour body_lit_out, body_lit_in;
  Colour body_shade_out, body_shade_in;
  double sheen = 0;  // extra light across the body, peaking at sheen_at (0 outer .. 1 inner)
  double sheen_at = 0.3;
  Colour step_lit, step_shade;  // the step down to the picture, on lit / shaded sides
  Colour lip;                    // the line around the picture
  int grain = 0;                 // +- amplitude of the grain along the ring
  std::uint32_t seed = 1;
  int accent_d = 0;  // a pinstripe this far in from the outer edge (0: none)
  Colour accent_lit = 0, accent_shade = 0;
  enum class Ornament { None, Lamp, Screw, Rivet, Gem } ornament = Ornament::None;
};

RingStyle ring_style(Look look) {
  RingStyle s;
  switch (look) {
    case Look::Ati:
      // Black cabinet with a chrome trim around the picture.
      s.outline = rgb(0, 0, 0);
      s.outer_lit = rgb(104, 104, 108);
      s.outer_shade = rgb(18, 18, 20);
      s.body_lit_out = rgb(62, 62, 66);
      s.body_lit_in = rgb(26, 26, 28);
      s.body_shade_out = rgb(40, 40, 44);
      s.body_shade_in = rgb(20, 20, 22);
      s.sheen = 0.12;
      s.sheen_at = 0.30;
      s.step_lit = rgb(150, 150, 158);
      s.step_shade = rgb(214, 214, 222);
      s.lip = rgb(0, 0, 0);
      s.grain = 2;
      s.seed = 11;
      s.ornament = RingStyle::Ornament::Lamp;
      break;
    case Look::Ocean:
      s.outline = rgb(3, 20, 46);
      s.outer_lit = rgb(150, 200, 245);
      s.outer_shade = rgb(12, 48, 96);
      s.body_lit_out = rgb(78, 146, 214);
      s.body_lit_in = rgb(24, 76, 146);
      s.body_shade_out = rgb(44, 104, 172);
      s.body_shade_in = rgb(18, 58, 118);
      s.sheen = 0.30;
      s.sheen_at = 0.28;
      s.step_lit = rgb(8, 30, 66);
      s.step_shade = rgb(96, 160, 224);
      s.lip = rgb(2, 10, 26);
      s.grain = 0;
      s.seed = 23;
      s.ornament = RingStyle::Ornament::Gem;
      break;
    case Look::Silver:
      s.outline = rgb(84, 84, 88);
      s.outer_lit = rgb(255, 255, 255);
      s.outer_shade = rgb(136, 136, 140);
      s.body_lit_out = rgb(236, 236, 238);
      s.body_lit_in = rgb(184, 184, 190);
      s.body_shade_out = rgb(206, 206, 210);
      s.body_shade_in = rgb(160, 160, 166);
      s.sheen = 0.22;
      s.sheen_at = 0.30;
      s.step_lit = rgb(112, 112, 118);
      s.step_shade = rgb(246, 246, 248);
      s.lip = rgb(48, 48, 52);
      s.grain = 6;
      s.seed = 37;
      s.ornament = RingStyle::Ornament::Screw;
      break;
    case Look::Metal:
      s.outline = rgb(14, 0, 0);
      s.outer_lit = rgb(186, 72, 64);
      s.outer_shade = rgb(40, 4, 4);
      s.body_lit_out = rgb(122, 26, 24);
      s.body_lit_in = rgb(66, 10, 10);
      s.body_shade_out = rgb(88, 16, 14);
      s.body_shade_in = rgb(52, 6, 6);
      s.sheen = 0.16;
      s.sheen_at = 0.35;
      s.step_lit = rgb(24, 0, 0);
      s.step_shade = rgb(140, 48, 44);
      s.lip = rgb(0, 0, 0);
      s.grain = 16;
      s.seed = 53;
      s.ornament = RingStyle::Ornament::Rivet;
      break;
    case Look::Default:
      s.outline = rgb(64, 64, 64);
      s.outer_lit = rgb(255, 255, 255);
      s.outer_shade = rgb(128, 128, 128);
      s.body_lit_out = s.body_lit_in = s.body_shade_out = s.body_shade_in = rgb(192, 192, 192);
      s.step_lit = rgb(128, 128, 128);
      s.step_shade = rgb(255, 255, 255);
      s.lip = rgb(64, 64, 64);
      break;
  }
  return s;
}

Colour ring_pixel(const RingStyle& st, Side side, int d, double s) {
  bool l = lit(side);
  if (d == 0) return st.outline;
  if (d == 1) return l ? st.outer_lit : st.outer_shade;
  if (st.accent_d && d == st.accent_d) return l ? st.accent_lit : st.accent_shade;
  Colour c = l ? mix(st.body_lit_out, st.body_lit_in, s) : mix(st.body_shade_out, st.body_shade_in, s);
  if (st.sheen > 0) {
    double k = std::exp(-std::pow((s - st.sheen_at) / 0.18, 2));
    c = mix(c, rgb(255, 255, 255), st.sheen * k * (l ? 1.0 : 0.6));
  }
  if (st.grain) {
    // The grain follows the ring: one value per line across it, per side.
    std::uint32_t seed = st.seed * 4 + static_cast<std::uint32_t>(side);
    double n = hash_noise(d, 0, seed) - 0.5;
    c = add(c, static_cast<int>(std::lround(n * 2 * st.grain)));
  }
  return c;
}

void draw_ornament(Canvas& cv, const RingStyle& st, double cx, double cy, int corner) {
  using O = RingStyle::Ornament;
  switch (st.ornament) {
    case O::None:
      break;
    case O::Lamp:
      // A small red lamp, lit, in the bottom-right corner only.
      if (corner != 2) break;
      cv.fill(circle(cx, cy, 2.6), rgb(20, 0, 0));
      cv.fill(circle(cx, cy, 1.9), [&](double x, double y) {
        return mix(rgb(255, 90, 70), rgb(170, 0, 0), std::hypot(x - cx + 0.6, y - cy + 0.6) / 2.2);
      });
      cv.fill(circle(cx - 0.7, cy - 0.7, 0.6), rgb(255, 220, 210), 0.9);
      break;
    case O::Gem:
      cv.fill(circle(cx, cy, 2.7), rgb(6, 30, 70));
      cv.fill(circle(cx, cy, 2.1), [&](double x, double y) {
        return mix(rgb(170, 245, 255), rgb(20, 130, 200), std::hypot(x - cx + 0.8, y - cy + 0.8) / 2.6);
      });
      cv.fill(circle(cx - 0.8, cy - 0.8, 0.7), rgb(255, 255, 255), 0.8);
      break;
    case O::Screw:
      cv.fill(circle(cx, cy, 3.0), rgb(90, 90, 96));
      cv.fill(circle(cx, cy, 2.4), [&](double x, double y) {
        return mix(rgb(252, 252, 252), rgb(150, 150, 156), ((x - cx) + (y - cy)) / 4.8 + 0.5);
      });
      cv.fill(segment(cx - 1.6, cy, cx + 1.6, cy, 0.8), rgb(96, 96, 102));
      cv.fill(segment(cx, cy - 1.6, cx, cy + 1.6, 0.8), rgb(96, 96, 102));
      break;
    case O::Rivet:
      cv.fill(circle(cx + 0.5, cy + 0.6, 2.8), rgb(10, 0, 0), 0.8);
      cv.fill(circle(cx, cy, 2.5), [&](double x, double y) {
        return mix(rgb(220, 200, 196), rgb(70, 56, 54), std::hypot(x - cx + 1.0, y - cy + 1.0) / 3.2);
      });
      break;
  }
}

// ---- panel backgrounds ------------------------------------------------------

struct PanelStyle {
  Colour outline, lit, shade;
  Colour top, bottom;      // body gradient
  double sheen = 0;         // light over the upper part
  int grain = 0;            // brushed grain amplitude
  double grain_period = 40;
  int fine = 0;             // fine speckle amplitude
  std::uint32_t seed = 1;
  int accent_y = 0;         // a pinstripe row (0: none)
  Colour accent = 0, accent_glow = 0;
  bool groove = false;      // an engraved double line near the bottom
  bool waves = false;       // two faint swells along the bottom
};

PanelStyle panel_style(Look look) {
  PanelStyle p;
  switch (look) {
    case Look::Ati:
      p = {rgb(0, 0, 0), rgb(112, 112, 112), rgb(14, 14, 14), rgb(58, 58, 60), rgb(22, 22, 24)};
      p.sheen = 0.06;
      p.fine = 2;
      p.seed = 101;
      p.accent_y = 3;
      p.accent = rgb(200, 24, 24);
      p.accent_glow = rgb(90, 20, 20);
      break;
    case Look::Ocean:
      p = {rgb(3, 20, 46), rgb(150, 200, 245), rgb(10, 40, 84), rgb(64, 130, 200), rgb(16, 56, 116)};
      p.sheen = 0.22;
      p.grain = 3;
      p.grain_period = 90;
      p.seed = 202;
      p.waves = true;
      break;
    case Look::Silver:
      p = {rgb(84, 84, 88), rgb(255, 255, 255), rgb(128, 128, 134), rgb(232, 232, 234), rgb(176, 176, 182)};
      p.sheen = 0.18;
      p.grain = 7;
      p.grain_period = 28;
      p.fine = 3;
      p.seed = 303;
      p.groove = true;
      break;
    case Look::Metal:
      p = {rgb(14, 0, 0), rgb(178, 64, 58), rgb(34, 2, 2), rgb(112, 24, 22), rgb(50, 6, 6)};
      p.sheen = 0.08;
      p.grain = 16;
      p.grain_period = 22;
      p.fine = 6;
      p.seed = 404;
      p.groove = true;
      break;
    case Look::Default:
      p = {rgb(64, 64, 64), rgb(255, 255, 255), rgb(128, 128, 128), rgb(192, 192, 192), rgb(192, 192, 192)};
      break;
  }
  return p;
}

platform::Surface draw_panel(Look look) {
  const int w = 327, h = 60;
  PanelStyle st = panel_style(look);
  platform::Surface s = make_surface(w, h, st.top);
  Canvas cv(s);
  for (int y = 0; y < h; ++y) {
    double t = y / double(h - 1);
    Colour row = mix(st.top, st.bottom, t);
    if (st.sheen > 0) row = mix(row, rgb(255, 255, 255), st.sheen * std::max(0.0, 1 - t / 0.45));
    for (int x = 0; x < w; ++x) {
      Colour c = row;
      if (st.grain) {
        // Brushed streaks: slow variation along each line, different per line.
        double n = smooth_noise(x + 7.0 * y, st.grain_period, st.seed + y) * 0.6 +
                   hash_noise(y, 3, st.seed) * 0.4 - 0.5;
        c = add(c, static_cast<int>(std::lround(n * 2 * st.grain)));
      }
      if (st.fine) c = add(c, static_cast<int>(std::lround((hash_noise(x, y, st.seed) - 0.5) * 2 * st.fine)));
      cv.set(x, y, c);
    }
  }
  if (st.groove) {
    // Engraved line: a dark line with a light one beneath it.
    int gy = h - 7;
    for (int x = 3; x < w - 3; ++x) {
      cv.set(x, gy, mix(cv.get(x, gy), st.shade, 0.55));
      cv.set(x, gy + 1, mix(cv.get(x, gy + 1), st.lit, 0.35));
    }
  }
  if (st.waves) {
    // Swells of light along the lower part; their period is long enough to
    // stay waves when the narrow layout squeezes the panel.
    for (int x = 3; x < w - 3; ++x)
      for (int k = 0; k < 2; ++k) {
        double yc = h - 12 + 5 * k + 1.6 * std::sin(x / (14.0 + 5 * k) + 1.7 * k);
        for (int y = static_cast<int>(yc) - 1; y <= static_cast<int>(yc) + 2; ++y) {
          double a = std::max(0.0, 1 - std::abs(y + 0.5 - yc) / 1.3) * (k ? 0.22 : 0.30);
          cv.set(x, y, mix(cv.get(x, y), rgb(170, 220, 255), a));
        }
      }
  }
  if (st.accent_y) {
    for (int x = 2; x < w - 2; ++x) {
      cv.set(x, st.accent_y, st.accent);
      cv.set(x, st.accent_y + 1, mix(cv.get(x, st.accent_y + 1), st.accent_glow, 0.6));
    }
  }
  // Border: outline, then a raised bevel two pixels wide that survives the
  // panel's horizontal squeeze in the narrow layout.
  cv.frame_rect(0, 0, w, h, st.outline);
  cv.bevel(1, 1, w - 2, h - 2, st.lit, st.shade, 1);
  cv.bevel(2, 2, w - 4, h - 4, mix(st.lit, st.top, 0.5), mix(st.shade, st.bottom, 0.5), 1);
  return s;
}

}  // namespace

platform::Surface render_frame(Look look, int fw, int fh) {
  RingStyle st = ring_style(look);
  platform::Surface s = make_surface(fw, fh, kMagenta);
  Canvas cv(s);
  const int L = kRingLeft, T = kRingTop, R = kRingRight, B = kRingBottom;
  Sdf hole = round_rect(L, T, fw - R, fh - B, 3.0);
  for (int y = 0; y < fh; ++y) {
    for (int x = 0; x < fw; ++x) {
      double e = hole(x + 0.5, y + 0.5);
      if (e < 0) continue;  // the picture shows here
      // The side whose band this pixel belongs to: the smallest distance
      // across the band relative to the band's width, which mitres the
      // corners from the outer corner to the inner one.
      struct Cand {
        Side side;
        int d;
        int t;
      } c[4] = {{Side::Top, y, T}, {Side::Left, x, L}, {Side::Bottom, fh - 1 - y, B}, {Side::Right, fw - 1 - x, R}};
      const Cand* best = &c[0];
      for (const Cand& k : c)
        if ((k.d + 0.5) / k.t < (best->d + 0.5) / best->t) best = &k;
      Colour px;
      if (e < 1.0) {
        px = st.lip;
      } else if (e < 2.0 && best->d > 1) {
        px = lit(best->side) ? st.step_lit : st.step_shade;
      } else {
        double sp = (best->d + 0.5) / (best->d + 0.5 + e);
        px = ring_pixel(st, best->side, best->d, sp);
      }
      cv.set(x, y, px);
    }
  }
  // Ornaments are drawn in each corner square's own coordinates, so that
  // their pixels come out the same whatever the frame's size.
  const Box squares[4] = {{0, 0, L, T}, {fw - R, 0, R, T}, {fw - R, fh - B, R, B}, {0, fh - B, L, B}};
  for (int k = 0; k < 4; ++k) {
    const Box& q = squares[k];
    platform::Surface tile = make_surface(q.w, q.h, 0);
    blit(tile, 0, 0, s, q.x, q.y, q.w, q.h);
    Canvas tc(tile);
    draw_ornament(tc, st, q.w / 2.0, q.h / 2.0, k);
    blit(s, q.x, q.y, tile);
  }
  return s;
}

DesignArt draw_design(Look look) {
  // Cut the pieces from a ring of the size the frame has around a 320 x 240
  // picture. A corner picture reaching one pixel past the frame repeats the
  // frame's last column or row there.
  const int fw = 338, fh = 261;
  platform::Surface ring = render_frame(look, fw, fh);
  auto at = [&](int x, int y) {
    return ring.row(std::clamp(y, 0, fh - 1))[std::clamp(x, 0, fw - 1)];
  };
  DesignArt art;
  std::array<Box, 8> boxes = piece_boxes(fw, fh);
  for (int i = 0; i < 8; ++i) {
    const Box& b = boxes[i];
    if (!piece_stretched(i)) {
      art.pieces[i] = make_surface(b.w, b.h, 0);
      for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) art.pieces[i].row(y)[x] = at(b.x + x, b.y + y);
    }
  }
  // Edges: their natural sizes, every line along the edge the same.
  struct EdgeCut {
    int index, w, h;
    bool horizontal;
    int offset;  // first row (horizontal edges) or column (vertical edges) in the ring
  } edges[] = {{4, 17, 11, true, 0}, {5, 14, 25, false, fw - 14}, {6, 25, 13, true, fh - 13}, {7, 11, 17, false, 0}};
  for (const EdgeCut& e : edges) {
    platform::Surface p = make_surface(e.w, e.h, 0);
    for (int y = 0; y < e.h; ++y)
      for (int x = 0; x < e.w; ++x)
        p.row(y)[x] = e.horizontal ? at(fw / 2, e.offset + y) : at(e.offset + x, fh / 2);
    art.pieces[e.index] = std::move(p);
  }
  art.panel = draw_panel(look);
  return art;
}

}  // namespace artwork
