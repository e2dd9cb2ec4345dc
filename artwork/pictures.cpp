// The suite's small pictures; see pictures.h. Index:
//   helpers        flatten, pixel rows, shared shapes (speaker, sun, TV set)
//   button glyphs  TempWarm, TempCold, Teletext, Save, Antenna, Cable, Exit
//   panel          slider thumb, pictures above the sliders
//   frame          mute symbol, level bar
//   menu           the four external tools
//   about boxes    icon pictures and small pictures
//   icons          Marvex (and its tray frames), APPLICATIONICON, cursors
#include "pictures.h"

#include "manifest.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace artwork {

namespace {

// Draws the small pictures in code, from signed distance shapes and from character maps. Most
// pictures are painted on a transparent Rgba pair of colour and alpha; flatten() then sets them
// hard-edged on a key colour, while on_colour() blends them into a known background. Pictures
// without transparency are painted straight onto a surface, and icons keep their alpha.
// draw_picture() finds a drawing function by file name, and draw_icon() picks an icon or cursor by
// name and size. Each call starts from fresh images, so no drawing state carries over.
constexpr double kPi = std::numbers::pi;

// ---- helpers ----------------------------------------------------------------

struct Rgba {
  RgbaImage img;
  Canvas cv;
  // Members are initialised in declaration order, so img has to stay ahead of cv, which is built
  // on its colour surface and alpha mask. Whatever is painted through cv therefore ends up in img.
  Rgba(int w, int h) : img(make_rgba(w, h)), cv(img.rgb, &img.alpha) {}
};

// Rows of characters, one per pixel; each character picks a colour from
// `palette` (index = position in `keys`), ' ' and '.' leave the pixel alone.
void pixels(Canvas& cv, int x0, int y0, std::initializer_list<const char*> rows, const char* keys,
            std::initializer_list<Colour> palette) {
  std::vector<Colour> pal(palette);
  int y = y0;
  for (const char* r : rows) {
    for (int x = 0; r[x]; ++x) {
      // The position of the character in `keys` is the index into the palette: with keys "bdw",
      // 'd' gives 1, the second colour. A character missing from `keys` is skipped, but the
      // palette must hold a colour for every key that the rows use, as the index is not checked.
      const char* k = std::strchr(keys, r[x]);
      if (r[x] != ' ' && r[x] != '.' && k) cv.set(x0 + x, y, pal[k - keys]);
    }
    ++y;
  }
}

// A shape with a dark rim: the rim first, `rim` wider, then the fill.
void rimmed(Canvas& cv, const Sdf& shape, double rim, Colour rim_colour, const Paint& fill) {
  // Shapes are signed distances, negative inside, so subtracting `rim` grows the shape by that
  // much. A point 0.5 outside gives 0.5 - 1.1 = -0.6 with a rim of 1.1 and is painted. The fill
  // then covers the middle and leaves the rim as a band.
  cv.fill([&](double x, double y) { return shape(x, y) - rim; }, rim_colour);
  cv.fill(shape, fill);
}
void rimmed(Canvas& cv, const Sdf& shape, double rim, Colour rim_colour, Colour fill) {
  rimmed(cv, shape, rim, rim_colour, [fill](double, double) { return fill; });
}

// Arc of radius r around (cx, cy) from angle a0 to a1 (radians, 0 = right,
// clockwise on screen), stroke width w.
Sdf arc(double cx, double cy, double r, double a0, double a1, double w) {
  // The closure copies its parameters, since it is called long after arc() has returned.
  return [=](double x, double y) {
    // atan2 yields -pi to pi, so a0 and a1 must lie in that range with a0 <= a1; an arc crossing
    // the left-hand direction cannot be given in one piece.
    double a = std::atan2(y - cy, x - cx);
    // Within the angle span the distance is measured to the circle line itself. For r = 4.5 and w
    // = 1.5, a point 5.0 from the centre gives 0.5 - 0.75 = -0.25, which is inside the stroke.
    if (a >= a0 && a <= a1) return std::abs(std::hypot(x - cx, y - cy) - r) - w / 2;
    // Outside the span the nearest part of the arc is one of its two end points, which gives the
    // stroke round caps of radius w / 2.
    double e0 = std::hypot(x - (cx + r * std::cos(a0)), y - (cy + r * std::sin(a0)));
    double e1 = std::hypot(x - (cx + r * std::cos(a1)), y - (cy + r * std::sin(a1)));
    return std::min(e0, e1) - w / 2;
  };
}

// A loudspeaker facing right, its box's left edge at x, centred on cy,
// `s` = height of the cone's mouth.
Sdf speaker(double x, double cy, double s) {
  // All proportions hang on s. For s = 12 the box is 3.84 wide and 5.04 high and the cone adds
  // 4.56, so the whole speaker is 8.4 wide; callers place what stands beside it by that.
  double bw = s * 0.32, bh = s * 0.42, cw = s * 0.38;
  return polygon({{x, cy - bh / 2},
                  {x + bw, cy - bh / 2},
                  {x + bw + cw, cy - s / 2},
                  {x + bw + cw, cy + s / 2},
                  {x + bw, cy + bh / 2},
                  {x, cy + bh / 2}});
}

// A sun: disc plus eight rays.
void sun(Canvas& cv, double cx, double cy, double r, double ray0, double ray1, double ray_w,
         Colour rim, Colour ray, Colour core_light, Colour core_dark, double rim_w) {
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4;
    Sdf s = segment(cx + ray0 * std::cos(a), cy + ray0 * std::sin(a), cx + ray1 * std::cos(a),
                    cy + ray1 * std::sin(a), ray_w);
    // Each ray's rim goes down before the ray, so only its border stays visible. A rim width of 0
    // skips this step.
    if (rim_w > 0) cv.fill([&](double x, double y) { return s(x, y) - rim_w; }, rim);
    cv.fill(s, ray);
  }
  rimmed(cv, circle(cx, cy, r), rim_w, rim, [=](double x, double y) {
    // The lightest point sits 0.4 r up and left of the centre. The farthest point of the disc is
    // about 1.57 r from there, so dividing by 1.6 r nearly reaches core_dark at the lower right
    // edge.
    return mix(core_light, core_dark, std::hypot(x - cx + r * 0.4, y - cy + r * 0.4) / (r * 1.6));
  });
}

// The product's TV set, drawn into a box of `size` pixels at (ox, oy):
// charcoal cabinet, glossy screen, knobs, rabbit-ear antenna.
// `tint` picks the screen's colours; `scan` (1..3) draws a bright line a
// quarter, half or three quarters down the screen (the tray animation).
void tv_set(Canvas& cv, double ox, double oy, double size, int scan, int tint) {
  // Coordinates below are given on a 32 x 32 grid and scaled by k: at size 16, k is 0.5 and X(16)
  // is ox + 8.
  double k = size / 32.0;
  auto X = [&](double v) { return ox + v * k; };
  auto Y = [&](double v) { return oy + v * k; };
  // Thin lines would fade out at small sizes, so the width stops at one pixel: at size 16, 1.3 *
  // 0.5 = 0.65 becomes 1.0.
  double lw = std::max(1.0, 1.3 * k);
  // Antenna.
  for (double tip : {9.0, 23.0}) {
    // The rods end at 7 on the grid, below the cabinet's top edge at 6, so the cabinet has to be
    // painted after them to cover their joint.
    cv.fill(segment(X(16), Y(7), X(tip), Y(1.6), lw + 0.8), rgb(20, 20, 24));
    cv.fill(segment(X(16), Y(7), X(tip), Y(1.6), lw * 0.6), rgb(170, 170, 180));
    cv.fill(circle(X(tip), Y(1.6), 1.3 * k + 0.3), rgb(200, 30, 30));
  }
  // Cabinet.
  Sdf body = round_rect(X(1.5), Y(6), X(30.5), Y(27.5), 3.2 * k);
  rimmed(cv, body, std::max(0.8, k), rgb(12, 12, 14), [&](double, double y) {
    return mix(rgb(96, 96, 104), rgb(34, 34, 38), (y - Y(6)) / (21.5 * k));
  });
  cv.fill(round_rect(X(2.5), Y(6.8), X(29.5), Y(8.2), 1 * k), rgb(150, 150, 160), 0.5);
  // Screen.
  static const Colour tints[][2] = {{rgb(120, 190, 255), rgb(20, 60, 170)},
                                    {rgb(130, 235, 170), rgb(20, 110, 80)},
                                    {rgb(255, 190, 120), rgb(170, 60, 30)},
                                    {rgb(200, 160, 255), rgb(80, 30, 160)}};
  // The remainder keeps the index within the four colour pairs for any tint that is not negative.
  const Colour* tc = tints[tint % 4];
  Sdf screen = round_rect(X(4), Y(9), X(23), Y(24.5), 2.2 * k);
  rimmed(cv, screen, std::max(0.8, 0.9 * k), rgb(8, 8, 10), [&](double x, double y) {
    // The shade runs mostly downwards and a little to the right. It passes 1 before the bottom
    // right corner, where it would be (19 * 0.35 + 15.5) / 17, about 1.3.
    double t = ((x - X(4)) * 0.35 + (y - Y(9))) / (17 * k);
    return mix(tc[0], tc[1], t);
  });
  // Cutting the triangle with the screen keeps the reflection from spilling over the rounded
  // corner.
  cv.fill(intersect(screen, polygon({{X(4), Y(9)}, {X(16), Y(9)}, {X(4), Y(18)}})), rgb(255, 255, 255), 0.28);
  if (scan > 0) {
    // The screen spans 9 to 24.5 on the grid, so scan 2 puts the line at 9 + 15.5 * 2 / 4 = 16.75,
    // its middle. Scan 0 draws no line.
    double sy = Y(9 + 15.5 * scan / 4.0);
    cv.fill(intersect(screen, [=](double, double y) { return std::abs(y - sy) - 1.1 * k; }), rgb(255, 255, 255), 0.75);
  }
  // Knobs and speaker grille.
  if (size >= 24) {
    for (double ky : {12.0, 17.0}) {
      cv.fill(circle(X(26.8), Y(ky), 1.9 * k), rgb(16, 16, 18));
      cv.fill(circle(X(26.8), Y(ky), 1.4 * k), [&](double x, double y) {
        return mix(rgb(240, 240, 245), rgb(120, 120, 128), ((x - X(26.8)) + (y - Y(ky))) / (4 * k) + 0.5);
      });
    }
    for (double gy : {21.0, 23.0}) cv.fill(segment(X(25.2), Y(gy), X(28.4), Y(gy), 0.9 * k), rgb(18, 18, 20));
  } else {
    // Below 24 pixels two knobs and a grille would blur together, so one larger knob stands in for
    // them.
    cv.fill(circle(X(26.8), Y(14), 2.2 * k), rgb(200, 200, 210));
  }
  // Feet.
  cv.fill(round_rect(X(5), Y(27), X(9), Y(30), 0.8 * k), rgb(20, 20, 22));
  cv.fill(round_rect(X(23), Y(27), X(27), Y(30), 0.8 * k), rgb(20, 20, 22));
}

// ---- button glyphs ------------------------------------------------------------

platform::Surface glyph_warm() {
  Rgba p(11, 11);
  sun(p.cv, 5.5, 5.5, 2.7, 3.7, 5.3, 1.2, rgb(150, 40, 0), rgb(235, 90, 10), rgb(255, 250, 140),
      rgb(250, 140, 20), 0.0);
  // The sun is drawn with a rim width of 0, so this thin ring is what sets the disc off from its
  // rays. It must come last, as the disc would cover its inner half.
  p.cv.fill(outline(circle(5.5, 5.5, 2.7), 0.7), rgb(190, 60, 0));
  return flatten(p.img, kFaceKey);
}

platform::Surface glyph_cold() {
  Rgba p(11, 11);
  pixels(p.cv, 0, 0,
         {".....d.....",
          "....dbd....",
          "..b..b..b..",
          "...b.b.b...",
          ".d..bbb..d.",
          "dbbbbwbbbbd",
          ".d..bbb..d.",
          "...b.b.b...",
          "..b..b..b..",
          "....dbd....",
          ".....d....."},
         "bdw", {rgb(30, 110, 230), rgb(10, 50, 150), rgb(220, 244, 255)});
  return flatten(p.img, kFaceKey);
}

platform::Surface glyph_teletext() {
  Rgba p(32, 14);
  Canvas& cv = p.cv;
  // This rectangle and the next one overlap but both miss the four corner pixels. Those stay
  // unpainted and become the key colour, which the manifest requires of the bottom-left pixel.
  cv.fill_rect(1, 0, 30, 14, rgb(0, 0, 0));
  cv.fill_rect(0, 1, 32, 12, rgb(0, 0, 0));
  cv.frame_rect(1, 1, 30, 12, rgb(64, 64, 72));
  // Header line of a teletext page.
  pixels(cv, 3, 2, {"ww.www.ww.w..www.ww.wwww.w"}, "w", {rgb(200, 200, 200)});
  // "TXT" in the page's yellow block letters.
  pixels(cv, 8, 4,
         {"#####.#...#.#####",
          "..#....#.#....#..",
          "..#.....#.....#..",
          "..#....#.#....#..",
          "..#...#...#...#.."},
         "#", {rgb(255, 255, 0)});
  // The four coloured keys' bar.
  const Colour bars[] = {rgb(255, 32, 32), rgb(32, 224, 32), rgb(255, 255, 32), rgb(32, 224, 224)};
  // The bars start at x = 3, 10, 17 and 24 and are 5 wide, so they end at 28, under the same
  // columns as the header line.
  for (int i = 0; i < 4; ++i) cv.fill_rect(3 + 7 * i, 10, 5, 2, bars[i]);
  return flatten(p.img, kFaceKey);
}

platform::Surface glyph_save() {
  Rgba p(11, 11);
  pixels(p.cv, 0, 0,
         {"oooooooooo.",
          "obsssssbboo",
          "obsssdsbbbo",
          "obsssdsbbbo",
          "obbbbbbbbbo",
          "obwwwwwwwbo",
          "obwlllllwbo",
          "obwwwwwwwbo",
          "obwlllllwbo",
          "obwwwwwwwbo",
          ".oooooooooo"},
         "obsdwl",
         {rgb(16, 28, 72), rgb(48, 84, 176), rgb(212, 212, 222), rgb(60, 60, 80), rgb(246, 246, 246),
          rgb(150, 160, 190)});
  return flatten(p.img, kFaceKey);
}

platform::Surface glyph_antenna() {
  Rgba p(11, 11);
  Canvas& cv = p.cv;
  // The rods come first, so that the base drawn from row 7 down covers the point where they meet.
  for (double tip : {1.5, 9.5}) {
    cv.fill(segment(5.5, 7.5, tip, 1.2, 1.1), rgb(40, 40, 48));
    cv.fill(circle(tip, 1.2, 1.1), rgb(200, 30, 30));
  }
  pixels(cv, 0, 7,
         {"....ddd....",
          "...dhhhd...",
          "..dhmmmmd..",
          "..ddddddd.."},
         "dhm", {rgb(24, 24, 28), rgb(150, 150, 160), rgb(90, 90, 100)});
  return flatten(p.img, kFaceKey);
}

platform::Surface glyph_cable() {
  Rgba p(11, 11);
  pixels(p.cv, 0, 0,
         {"...........",
          "......ooo..",
          ".....ohhho.",
          "....oohsso.",
          "kkkkfohssop",
          "kkkkfohssop",
          "kkkkfohssop",
          "....oohsso.",
          ".....ossso.",
          "......ooo..",
          "..........."},
         "ohsfkp",
         {rgb(70, 70, 78), rgb(240, 240, 246), rgb(168, 168, 178), rgb(120, 120, 130), rgb(28, 28, 30),
          rgb(214, 150, 50)});
  return flatten(p.img, kFaceKey);
}

platform::Surface glyph_exit() {
  Rgba p(8, 8);
  pixels(p.cv, 0, 0,
         {".h....h.",
          "hrr..hrd",
          ".rrrhrd.",
          "..rrrd..",
          "..hrrr..",
          ".hrdrrr.",
          "hrd..rrd",
          ".d....d."},
         "hrd", {rgb(255, 110, 100), rgb(214, 20, 20), rgb(120, 0, 0)});
  return flatten(p.img, kFaceKey);
}

// ---- panel ----------------------------------------------------------------------

platform::Surface slider_thumb() {
  platform::Surface s = make_surface(19, 9, 0);
  Canvas cv(s);
  cv.gradient_v(0, 0, 19, 9, rgb(250, 250, 252), rgb(140, 140, 148));
  cv.frame_rect(0, 0, 19, 9, rgb(26, 26, 30));
  cv.hline(1, 17, 1, rgb(255, 255, 255));
  cv.hline(1, 17, 7, rgb(110, 110, 118));
  // The corners are lightened after the frame has been drawn, which makes the thumb look slightly
  // rounded; drawn earlier, they would be overwritten.
  for (auto [x, y] : {std::pair{0, 0}, {18, 0}, {0, 8}, {18, 8}}) cv.set(x, y, rgb(96, 96, 102));
  // Grip: a dark groove with a light line under it, and a centre mark.
  cv.hline(3, 15, 4, rgb(70, 70, 78));
  cv.hline(3, 15, 5, rgb(255, 255, 255));
  cv.set(9, 3, rgb(70, 70, 78));
  return s;
}

// The four pictures above the sliders: light symbols with a dark rim on
// the key colour, in the 20 lowest rows (the panel shows only those).
platform::Surface pic_volume() {
  Rgba p(33, 32);
  Canvas& cv = p.cv;
  const Colour rim = rgb(16, 16, 18), fill = rgb(240, 240, 240);
  rimmed(cv, speaker(8.5, 21.5, 12), 1.1, rim, fill);
  // The inner arc ends at radius 4.5 + 0.75 = 5.25 and the outer arc's rim begins at 8 - 0.75 -
  // 1.0 = 6.25, so painting the second rim leaves the first arc intact. Changed radii or widths
  // should keep that gap.
  for (double r : {4.5, 8.0}) {
    Sdf a = arc(16.5, 21.5, r, -kPi / 4, kPi / 4, 1.5);
    cv.fill([&](double x, double y) { return a(x, y) - 1.0; }, rim);
    cv.fill(a, fill);
  }
  return flatten(p.img, kOliveKey);
}

platform::Surface pic_brightness() {
  Rgba p(33, 32);
  sun(p.cv, 16.5, 21.5, 3.6, 5.6, 8.0, 1.6, rgb(16, 16, 18), rgb(255, 226, 80), rgb(255, 255, 210),
      rgb(255, 200, 40), 1.0);
  return flatten(p.img, kOliveKey);
}

platform::Surface pic_contrast() {
  Rgba p(33, 32);
  Canvas& cv = p.cv;
  const double cx = 16.5, cy = 21.5, r = 6.8;
  cv.fill(circle(cx, cy, r + 1.1), rgb(16, 16, 18));
  cv.fill(circle(cx, cy, r), rgb(240, 240, 240));
  // x - cx is negative to the left of the centre, so the intersection keeps the left half; the
  // next line flips the sign for the right half. The radius of r - 1.3 leaves a light ring around
  // the dark half.
  cv.fill(intersect(circle(cx, cy, r - 1.3), [cx](double x, double) { return x - cx; }), rgb(240, 240, 240));
  cv.fill(intersect(circle(cx, cy, r - 1.3), [cx](double x, double) { return cx - x; }), rgb(24, 24, 26));
  return flatten(p.img, kOliveKey);
}

platform::Surface pic_colour() {
  Rgba p(33, 32);
  Canvas& cv = p.cv;
  // The discs sit o from the centre at 120 degree steps, 0.87 and 0.5 standing for the sine and
  // cosine of 60 degrees. As r is larger than o, all three cover the centre and the white middle
  // is never empty.
  const double cx = 16.5, cy = 21.5, r = 3.9, o = 3.1;
  struct C {
    double x, y;
    Colour c;
  } cs[] = {{cx, cy - o, rgb(240, 40, 40)},
            {cx - o * 0.87, cy + o * 0.5, rgb(40, 200, 60)},
            {cx + o * 0.87, cy + o * 0.5, rgb(50, 100, 245)}};
  // The rim is taken from the union of the discs, so it follows the outer contour only.
  Sdf all = unite(unite(circle(cs[0].x, cs[0].y, r), circle(cs[1].x, cs[1].y, r)), circle(cs[2].x, cs[2].y, r));
  cv.fill([&](double x, double y) { return all(x, y) - 1.1; }, rgb(16, 16, 18));
  for (const C& c : cs) cv.fill(circle(c.x, c.y, r), c.c);
  cv.fill(intersect(intersect(circle(cs[0].x, cs[0].y, r), circle(cs[1].x, cs[1].y, r)), circle(cs[2].x, cs[2].y, r)),
          rgb(250, 250, 250));
  return flatten(p.img, kOliveKey);
}

// ---- frame ----------------------------------------------------------------------

platform::Surface mute_symbol() {
  Rgba p(25, 25);
  Canvas& cv = p.cv;
  const Colour rim = rgb(10, 10, 12);
  rimmed(cv, speaker(2.5, 12.5, 14), 1.4, rim, [](double, double y) {
    return mix(rgb(255, 255, 255), rgb(190, 190, 200), (y - 5) / 15);
  });
  // Both rims are painted before either red stroke; otherwise the second stroke's rim would cut
  // through the first one at the crossing.
  for (auto [a, b, c, d] : {std::array{15.0, 8.5, 22.0, 16.5}, std::array{22.0, 8.5, 15.0, 16.5}}) {
    Sdf s = segment(a, b, c, d, 2.4);
    cv.fill([&](double x, double y) { return s(x, y) - 1.3; }, rim);
  }
  for (auto [a, b, c, d] : {std::array{15.0, 8.5, 22.0, 16.5}, std::array{22.0, 8.5, 15.0, 16.5}})
    cv.fill(segment(a, b, c, d, 2.4), rgb(240, 36, 30));
  return flatten(p.img, kMagentaKey);
}

platform::Surface level_bar() {
  const int w = 100, h = 12;
  platform::Surface s = make_surface(w, h, rgb(0, 0, 0));
  Canvas cv(s);
  for (int x = 1; x < w - 1; ++x) {
    // Skipping every fourth column leaves lamps three pixels wide, at 1 to 3, 5 to 7 and so on;
    // the last, at 97 and 98, is cut short by the border.
    if (x % 4 == 0) continue;  // gaps between the lamps
    double t = x / double(w - 1);
    // Both ramps meet in the same yellow at t = 0.6, so the colour does not jump there.
    Colour c = t < 0.6 ? mix(rgb(40, 220, 70), rgb(250, 230, 30), t / 0.6)
                       : mix(rgb(250, 230, 30), rgb(250, 50, 30), (t - 0.6) / 0.4);
    for (int y = 1; y < h - 1; ++y) {
      // v runs from 0 to 1 over the ten lit rows. The top three (v = 0, 0.11, 0.22) are mixed with
      // white for a gloss, and the others darken down to about 0.74 of the colour in the last row.
      double v = (y - 1) / double(h - 3);
      Colour px = v < 0.25 ? mix(c, rgb(255, 255, 255), 0.45 - v) : scale(c, 1.0 - 0.35 * (v - 0.25));
      cv.set(x, y, px);
    }
  }
  return s;
}

// ---- menu ------------------------------------------------------------------------

platform::Surface menu_mixer() {
  Rgba p(16, 16);
  Canvas& cv = p.cv;
  const int knobs[] = {4, 9, 6};
  for (int i = 0; i < 3; ++i) {
    // The tracks stand at x = 3, 8 and 13 and the knobs reach from x - 2 to x + 2, so the last
    // knob ends exactly at column 15.
    int x = 3 + 5 * i;
    cv.vline(x, 1, 14, rgb(30, 30, 34));
    cv.vline(x + 1, 1, 14, rgb(120, 120, 128));
    int ky = knobs[i];
    cv.fill_rect(x - 2, ky, 5, 3, rgb(30, 30, 34));
    cv.fill_rect(x - 1, ky + 1, 3, 1, i == 1 ? rgb(230, 60, 40) : rgb(236, 236, 240));
  }
  return flatten(p.img, kFaceKey);
}

platform::Surface menu_vps_info() {
  Rgba p(16, 16);
  Canvas& cv = p.cv;
  rimmed(cv, circle(8, 8, 6.6), 0.9, rgb(10, 30, 90), [](double x, double y) {
    return mix(rgb(110, 170, 255), rgb(20, 70, 190), std::hypot(x - 5.5, y - 5.5) / 9);
  });
  cv.fill(circle(8, 4.6, 1.3), rgb(255, 255, 255));
  cv.fill_rect(7, 7, 2, 5, rgb(255, 255, 255));
  cv.fill_rect(6, 7, 1, 1, rgb(255, 255, 255));
  cv.fill_rect(6, 11, 4, 1, rgb(255, 255, 255));
  return flatten(p.img, kFaceKey);
}

platform::Surface menu_atimisch() {
  Rgba p(16, 16);
  pixels(p.cv, 0, 2,
         {"..ggggggggggggg.",
          "sgggggggggggggg.",
          "shg.kkkk.rr.ggg.",
          "shg.kkkk.rr.g.g.",
          "sgg.kkkk....ggg.",
          "ggg.kkkk.kk.ggg.",
          "..g......kk.....",
          "..ggggggggggggg.",
          "..y.y.y.y.y.y.y.",
          "..y.y.y.y.y.y.y."},
         "gshkryd",
         {rgb(30, 130, 60), rgb(200, 200, 210), rgb(250, 250, 255), rgb(20, 20, 24), rgb(220, 30, 30),
          rgb(230, 180, 40), rgb(0, 0, 0)});
  return flatten(p.img, kFaceKey);
}

platform::Surface menu_mtune() {
  Rgba p(16, 16);
  Canvas& cv = p.cv;
  for (int i = 0; i < 7; ++i) {
    // With y pointing down, the ticks start at the lower left (0.75 pi) and run clockwise in 45
    // degree steps to the lower right (2.25 pi), leaving the bottom open like a dial.
    double a = kPi * (0.75 + i * 0.25);
    cv.fill(segment(8 + 6.2 * std::cos(a), 8.5 + 6.2 * std::sin(a), 8 + 7.4 * std::cos(a),
                    8.5 + 7.4 * std::sin(a), 1.0),
            rgb(40, 40, 46));
  }
  rimmed(cv, circle(8, 8.5, 4.8), 0.9, rgb(16, 16, 18), [](double x, double y) {
    return mix(rgb(230, 230, 236), rgb(100, 100, 110), ((x - 8) + (y - 8.5)) / 10 + 0.5);
  });
  cv.fill(segment(8, 8.5, 10.8, 5.7, 1.4), rgb(220, 30, 30));
  return flatten(p.img, kFaceKey);
}

// ---- about boxes --------------------------------------------------------------

platform::Surface on_colour(const RgbaImage& img, int w, int h, int dx, int dy, Colour bg) {
  platform::Surface s = make_surface(w, h, bg);
  for (int y = 0; y < img.rgb.height; ++y)
    for (int x = 0; x < img.rgb.width; ++x) {
      // Unlike flatten(), partial alpha is blended here, which keeps edges smooth; this suits only
      // pictures shown on exactly the background `bg`.
      double a = img.alpha.a[static_cast<std::size_t>(y) * img.alpha.width + x] / 255.0;
      int tx = x + dx, ty = y + dy;
      // The shift by dx, dy can push pixels beyond the target, and those are dropped.
      if (tx >= 0 && ty >= 0 && tx < w && ty < h) s.row(ty)[tx] = mix(bg, img.rgb.row(y)[x], a);
    }
  return s;
}

platform::Surface about_icon() {
  Rgba p(32, 32);
  tv_set(p.cv, 0, 0, 32, 0, 0);
  // The 32 x 32 picture is moved down one pixel, leaving the top row and the right column yellow.
  // The yellow equals the transparent colour the manifest lists for this file.
  return on_colour(p.img, 33, 33, 0, 1, rgb(255, 255, 0));
}

// A small scene of the product: frame with picture above the panel, on a
// dark desk.
platform::Surface about_picture() {
  platform::Surface s = make_surface(49, 33, 0);
  Canvas cv(s);
  cv.gradient_v(0, 0, 49, 33, rgb(40, 60, 110), rgb(10, 16, 36));
  // Frame and picture.
  cv.fill_rect(9, 3, 31, 21, rgb(0, 0, 0));
  cv.bevel(10, 4, 29, 19, rgb(120, 120, 124), rgb(24, 24, 26), 1);
  cv.fill_rect(11, 5, 27, 17, rgb(52, 52, 56));
  cv.hline(11, 37, 6, rgb(200, 24, 24));
  cv.gradient_v(13, 8, 23, 8, rgb(70, 130, 220), rgb(250, 190, 120));
  cv.gradient_v(13, 16, 23, 4, rgb(50, 100, 140), rgb(20, 40, 70));
  // The hills stand on y = 16, the row where the sky gradient ends and the ground begins.
  cv.fill(polygon({{13, 16}, {20, 12}, {26, 15}, {31, 11}, {36, 16}}), rgb(40, 70, 50));
  // Panel.
  cv.fill_rect(12, 24, 25, 6, rgb(30, 30, 32));
  cv.bevel(12, 24, 25, 6, rgb(110, 110, 112), rgb(8, 8, 8), 1);
  for (int i = 0; i < 4; ++i) cv.fill_rect(14 + 3 * i, 26, 2, 3, rgb(128, 128, 128));
  cv.fill_rect(27, 26, 7, 2, rgb(0, 0, 0));
  cv.hline(28, 31, 26, rgb(255, 255, 0));
  return s;
}

platform::Surface listora_icon() {
  Rgba p(32, 32);
  Canvas& cv = p.cv;
  // A sheet with a grid of stations, the TV set's screen colours as logos.
  rimmed(cv, round_rect(4, 2, 28, 30, 1.5), 1.0, rgb(20, 20, 24), rgb(252, 252, 252));
  cv.fill_rect(5, 3, 22, 4, rgb(10, 36, 106));
  for (int r = 0; r < 5; ++r) {
    // Rows are 4 apart, starting at 9: a logo takes three pixel rows and the separator the fourth,
    // so the last separator lies at 28, still on the sheet.
    int y = 9 + r * 4;
    const Colour logos[] = {rgb(220, 30, 30), rgb(30, 140, 60), rgb(30, 90, 220), rgb(240, 170, 20),
                            rgb(120, 40, 160)};
    cv.fill_rect(6, y, 5, 3, logos[r]);
    cv.fill_rect(13, y + 1, 9 - (r % 3) * 2, 1, rgb(40, 40, 48));
    cv.hline(5, 26, y + 3, rgb(200, 200, 210));
  }
  cv.vline(12, 7, 28, rgb(200, 200, 210));
  // A pencil across the corner.
  cv.fill(segment(19, 29, 29, 19, 3.6), rgb(30, 30, 34));
  cv.fill(segment(20.5, 27.5, 28.5, 19.5, 2.2), rgb(250, 200, 40));
  cv.fill(polygon({{17.2, 30.8}, {18.6, 26.6}, {21.4, 29.4}}), rgb(240, 210, 170));
  return on_colour(p.img, 32, 32, 0, 0, rgb(255, 255, 0));
}

platform::Surface listora_picture() {
  platform::Surface s = make_surface(49, 33, rgb(255, 255, 255));
  Canvas cv(s);
  cv.fill_rect(0, 0, 49, 5, rgb(192, 192, 192));
  cv.bevel(0, 0, 49, 5, rgb(255, 255, 255), rgb(128, 128, 128), 1);
  const Colour logos[] = {rgb(220, 30, 30), rgb(30, 140, 60), rgb(30, 90, 220), rgb(240, 170, 20),
                          rgb(120, 40, 160), rgb(0, 150, 160)};
  for (int r = 0; r < 6; ++r) {
    // The sixth row starts at 30 and runs past the bottom edge at 32, so the list looks cut off;
    // this relies on Canvas dropping pixels outside the surface.
    int y = 5 + r * 5;
    cv.hline(0, 48, y + 4, rgb(192, 192, 192));
    // The remainder only varies the length of the name: 16, 11, 15, 10, 14 and 9 pixels.
    cv.fill_rect(2, y + 1, 16 - (r * 5) % 9, 2, rgb(30, 30, 40));
    cv.fill_rect(27, y + 1, 3, 2, rgb(30, 30, 40));
    cv.fill_rect(38, y, 8, 4, logos[r]);
  }
  cv.vline(24, 0, 32, rgb(160, 160, 160));
  cv.vline(35, 0, 32, rgb(160, 160, 160));
  // The border is drawn last, over the ends of the row and column lines.
  cv.frame_rect(0, 0, 49, 33, rgb(64, 64, 64));
  return s;
}

// ---- icons ------------------------------------------------------------------------

RgbaImage video_client_icon(int size) {
  Rgba p(size, size);
  Canvas& cv = p.cv;
  double k = size / 32.0;
  // A monitor showing colour bars, on a stand.
  cv.fill(round_rect(12 * k, 25 * k, 20 * k, 29 * k, 1 * k), rgb(60, 60, 66));
  cv.fill(round_rect(7 * k, 28 * k, 25 * k, 31 * k, 1.2 * k), rgb(40, 40, 44));
  Sdf body = round_rect(1 * k, 3 * k, 31 * k, 26 * k, 2.5 * k);
  rimmed(cv, body, std::max(0.8, k), rgb(14, 14, 16), [&](double, double y) {
    return mix(rgb(220, 220, 228), rgb(140, 140, 150), y / (26 * k));
  });
  Sdf screen = round_rect(3.5 * k, 5.5 * k, 28.5 * k, 22.5 * k, 1.2 * k);
  cv.fill([&](double x, double y) { return screen(x, y) - 0.8 * k; }, rgb(20, 20, 24));
  const Colour bars[] = {rgb(235, 235, 235), rgb(235, 235, 20), rgb(20, 235, 235), rgb(20, 235, 20),
                         rgb(235, 20, 235), rgb(235, 20, 20), rgb(20, 20, 235)};
  // The screen is 25 grid units wide, shared by seven bars, about 3.57 pixels each at size 32. Bar
  // edges therefore fall between pixels.
  double bw = 25.0 * k / 7;
  for (int i = 0; i < 7; ++i) {
    double x0 = 3.5 * k + i * bw;
    // The larger of the two differences is negative only between the bar's left and right edge.
    // Intersecting with the screen gives the outer bars its rounded corners.
    cv.fill(intersect(screen, [=](double x, double) { return std::max(x0 - x, x - (x0 + bw)); }), bars[i]);
  }
  cv.fill(intersect(screen, [&](double, double y) { return 18.5 * k - y; }), rgb(24, 24, 30));
  // A red record lamp on the bezel.
  cv.fill(circle(27.5 * k, 24.3 * k, 0.9 * k + 0.3), rgb(230, 30, 30));
  // A member of a local object is not moved implicitly on return, so without std::move the whole
  // image would be copied.
  return std::move(p.img);
}

RgbaImage camera_cursor() {
  Rgba p(32, 32);
  Canvas& cv = p.cv;
  const Colour ink = rgb(0, 0, 0), paper = rgb(255, 255, 255);
  // Black outline around white shapes, as a cursor reads on any background.
  Sdf body = round_rect(4.5, 9.5, 27.5, 23.5, 2.0);
  Sdf top = round_rect(9.5, 6.5, 16.5, 10.5, 1.0);
  // Joining the two parts before outlining them keeps the black line from running between the body
  // and its top.
  Sdf shape = unite(body, top);
  cv.fill([&](double x, double y) { return shape(x, y) - 1.0; }, ink);
  cv.fill(shape, paper);
  // The lens is stacked from large to small circles, so their order matters. Its centre (16, 16)
  // touches pixel (15, 15), the hot spot in kHotSpots; moving the lens means moving that too.
  cv.fill(circle(16, 16, 5.2), ink);
  cv.fill(circle(16, 16, 3.8), rgb(60, 60, 70));
  cv.fill(circle(16, 16, 2.2), rgb(20, 20, 26));
  cv.fill(circle(14.8, 14.8, 1.0), paper);
  cv.fill_rect(22, 11, 3, 2, ink);
  return std::move(p.img);
}

}  // namespace

// The surface starts out filled with the key, so pixels skipped below need no writing. A single
// key colour cannot express partial cover, hence the hard cut: alpha 127 stays key, 128 is painted
// in full colour.
platform::Surface flatten(const RgbaImage& img, Colour key) {
  platform::Surface s = make_surface(img.rgb.width, img.rgb.height, key);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      if (img.alpha.a[static_cast<std::size_t>(y) * img.alpha.width + x] < 128) continue;
      Colour c = img.rgb.row(y)[x];
      // A painted pixel that happens to equal the key would vanish when the picture is drawn
      // transparently. Flipping its lowest bit avoids that with no visible change: 0xC0C0C0
      // becomes 0xC0C0C1.
      if (c == key) c ^= 1;
      s.row(y)[x] = c;
    }
  return s;
}

// Returns false and leaves *out untouched when the name is not in the table. The comparison is
// exact, including case, so a new picture needs the same spelling here as in the manifest.
bool draw_picture(const std::string& name, platform::Surface* out) {
  struct Maker {
    const char* name;
    platform::Surface (*draw)();
  };
  static const Maker makers[] = {
      {"TempWarm.bmp", glyph_warm},
      {"TempCold.bmp", glyph_cold},
      {"GlyphTeletext.bmp", glyph_teletext},
      {"GlyphSave.bmp", glyph_save},
      {"GlyphAntenna.bmp", glyph_antenna},
      {"GlyphCable.bmp", glyph_cable},
      {"GlyphExit.bmp", glyph_exit},
      {"SliderThumb.bmp", slider_thumb},
      {"PicVolume.bmp", pic_volume},
      {"PicBrightness.bmp", pic_brightness},
      {"PicContrast.bmp", pic_contrast},
      {"PicColor.bmp", pic_colour},
      {"Mute.bmp", mute_symbol},
      {"LevelBar.bmp", level_bar},
      {"MenuMixer.bmp", menu_mixer},
      {"MenuVPSInfo.bmp", menu_vps_info},
      {"MenuATImisch.bmp", menu_atimisch},
      {"MenuMTune.bmp", menu_mtune},
      {"AboutIcon.bmp", about_icon},
      {"AboutPicture.bmp", about_picture},
      {"ListoraIcon.bmp", listora_icon},
      {"ListoraPicture.bmp", listora_picture},
  };
  for (const Maker& m : makers)
    if (name == m.name) {
      *out = m.draw();
      return true;
    }
  return false;
}

// There is no failure result: any name not matched here yields the plain TV set, as for
// Marvex.ico. Both cursors ignore `size` and are always 32 x 32.
RgbaImage draw_icon(const std::string& name, int size) {
  if (name == "CAMERA.cur") return camera_cursor();
  // A fresh image with nothing painted on it is fully transparent, which is all this cursor needs.
  if (name == "TRANSPARENT.cur") return make_rgba(32, 32);
  if (name == "APPLICATIONICON.ico") return video_client_icon(size);
  Rgba p(size, size);
  int frame = name == "MarvexTray1.ico" ? 1 : name == "MarvexTray2.ico" ? 2 : name == "MarvexTray3.ico" ? 3 : 0;
  // The frame number serves as both scan and tint, so each tray frame moves the bright line down
  // and changes the screen colour; frame 2 has the line at half height and the third colour pair.
  tv_set(p.cv, 0, 0, size, frame, frame);
  return std::move(p.img);
}

}  // namespace artwork
