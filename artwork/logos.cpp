// The station logo strip: ten 32 x 16 logos side by side, numbered 0..9
// from the left, on clGray wherever no logo is painted.
//
// The stations follow the simulated tuner's line-up (logo number, name and
// accent colour); change kStations to restyle or rename them.
#include "logos.h"

#include "files.h"
#include "manifest.h"

#include <cmath>
#include <numbers>

namespace artwork {

namespace {

enum class Emblem { One, Ball, Film, Globe, Blocks, Note, Arch, Cloud, Ring, Rays };

struct StationLogo {
  const char* station;  // as the tuner names it
  const char* label;    // the station's mark beside the emblem
  Colour badge;         // background of the badge
  Colour ink;           // emblem and lettering
  Emblem emblem;
};

constexpr StationLogo kStations[kLogoCount] = {
    {"Telvana One", "TV", rgb(0x2B, 0x6C, 0xD4), rgb(0xF2, 0xB6, 0x32), Emblem::One},
    {"Nova Sport", "NS", rgb(0x1E, 0x9E, 0x4A), rgb(0xFF, 0xFF, 0xFF), Emblem::Ball},
    {"Kino Aurora", "KA", rgb(0xC2, 0x37, 0x5B), rgb(0xF6, 0xC0, 0x6D), Emblem::Film},
    {"Meridian News", "MN", rgb(0xB3, 0x26, 0x1E), rgb(0xFF, 0xFF, 0xFF), Emblem::Globe},
    {"Pixel Kids", "PK", rgb(0xF2, 0x8C, 0x28), rgb(0x5B, 0x1F, 0xA4), Emblem::Blocks},
    {"Vega Music", "VM", rgb(0x8E, 0x2D, 0xE2), rgb(0x7F, 0xF6, 0xF0), Emblem::Note},
    {"Atlas Docs", "AD", rgb(0x3E, 0x7C, 0x59), rgb(0xF1, 0xE2, 0xAE), Emblem::Arch},
    {"Cirrus Weather", "CW", rgb(0x2F, 0x9B, 0xDB), rgb(0xFF, 0xFF, 0xFF), Emblem::Cloud},
    {"Orbit Travel", "OT", rgb(0x0E, 0x7C, 0x86), rgb(0xF4, 0xD3, 0x5E), Emblem::Ring},
    {"Lumen Arts", "LA", rgb(0x6D, 0x4C, 0x9F), rgb(0xF9, 0xE8, 0xB6), Emblem::Rays},
};

constexpr double kPi = std::numbers::pi;

// The emblem in a 12 x 12 box at (x, y).
void emblem(Canvas& cv, Emblem e, double x, double y, Colour ink, Colour badge) {
  double cx = x + 6, cy = y + 6;
  switch (e) {
    case Emblem::One:
      cv.fill(circle(cx, cy, 5.6), ink);
      cv.fill(polygon({{cx - 2.2, cy - 1.8}, {cx + 0.6, cy - 4.2}, {cx + 1.6, cy - 4.2}, {cx + 1.6, cy + 3.6},
                       {cx - 0.4, cy + 3.6}, {cx - 0.4, cy - 1.6}, {cx - 1.6, cy - 0.6}}),
              badge);
      break;
    case Emblem::Ball:
      cv.fill(circle(cx, cy, 5.4), ink);
      cv.fill(polygon({{cx, cy - 2.2}, {cx + 2.1, cy - 0.7}, {cx + 1.3, cy + 1.8}, {cx - 1.3, cy + 1.8},
                       {cx - 2.1, cy - 0.7}}),
              rgb(20, 20, 20));
      for (int i = 0; i < 5; ++i) {
        double a = -kPi / 2 + i * 2 * kPi / 5;
        cv.fill(segment(cx + 2.2 * std::cos(a), cy + 2.2 * std::sin(a), cx + 5.2 * std::cos(a),
                        cy + 5.2 * std::sin(a), 0.9),
                rgb(20, 20, 20));
      }
      break;
    case Emblem::Film:
      cv.fill(round_rect(x + 1, y + 1.5, x + 11, y + 10.5, 1), ink);
      for (int i = 0; i < 4; ++i) {
        cv.fill(round_rect(x + 1.8 + i * 2.5, y + 2.2, x + 3.2 + i * 2.5, y + 3.4, 0.2), badge);
        cv.fill(round_rect(x + 1.8 + i * 2.5, y + 8.6, x + 3.2 + i * 2.5, y + 9.8, 0.2), badge);
      }
      cv.fill(polygon({{x + 4.5, y + 4.2}, {x + 8.2, y + 6}, {x + 4.5, y + 7.8}}), badge);
      break;
    case Emblem::Globe:
      cv.fill(circle(cx, cy, 5.4), ink);
      cv.fill(outline(ellipse(cx, cy, 2.4, 5.0), 0.9), badge);
      cv.fill(segment(cx, cy - 5, cx, cy + 5, 0.9), badge);
      cv.fill(segment(cx - 5, cy, cx + 5, cy, 0.9), badge);
      break;
    case Emblem::Blocks: {
      const Colour c[] = {ink, rgb(255, 255, 255), rgb(0x1E, 0x9E, 0x4A), ink};
      for (int i = 0; i < 4; ++i) cv.fill_rect(static_cast<int>(x) + 1 + (i % 2) * 5, static_cast<int>(y) + 1 + (i / 2) * 5, 5, 5, c[i]);
      break;
    }
    case Emblem::Note:
      cv.fill(ellipse(cx - 2, cy + 3, 2.4, 1.8), ink);
      cv.fill(ellipse(cx + 3, cy + 2, 2.4, 1.8), ink);
      cv.fill(segment(cx + 0.2, cy + 3, cx + 0.2, cy - 4.5, 1.2), ink);
      cv.fill(segment(cx + 5.2, cy + 2, cx + 5.2, cy - 5.5, 1.2), ink);
      cv.fill(polygon({{cx - 0.4, cy - 4.5}, {cx + 5.8, cy - 6}, {cx + 5.8, cy - 4}, {cx - 0.4, cy - 2.5}}), ink);
      break;
    case Emblem::Arch: {
      double base = y + 10;
      cv.fill(intersect(subtract(circle(cx, base, 5.6), circle(cx, base, 2.8)),
                        [base](double, double py) { return py - base; }),
              ink);
      cv.fill(round_rect(x + 0.2, base, x + 11.8, base + 1.4, 0.3), ink);
      break;
    }
    case Emblem::Cloud:
      cv.fill(circle(cx + 2.5, cy - 2.5, 3.0), rgb(255, 214, 60));
      cv.fill(unite(unite(circle(cx - 2, cy + 1.5, 2.8), circle(cx + 1.2, cy, 3.4)),
                    round_rect(x + 1, y + 2.5 + 2, x + 11.5, y + 10, 2.2)),
              ink);
      break;
    case Emblem::Ring:
      cv.fill(circle(cx, cy, 3.2), ink);
      cv.fill(outline(ellipse(cx, cy, 6.0, 2.4), 1.1), ink);
      cv.fill(circle(cx + 4.6, cy - 1.6, 1.1), rgb(255, 255, 255));
      break;
    case Emblem::Rays:
      for (int i = 0; i < 7; ++i) {
        double a = kPi + i * kPi / 6;
        cv.fill(segment(cx + 2.5 * std::cos(a), cy + 3 + 2.5 * std::sin(a), cx + 6 * std::cos(a),
                        cy + 3 + 6 * std::sin(a), 1.1),
                ink);
      }
      cv.fill(circle(cx, cy + 3, 2.0), ink);
      break;
  }
}

}  // namespace

const char* logo_station(int index) { return kStations[index].station; }

platform::Surface draw_logo_strip(const LabelWriter& write_label) {
  platform::Surface strip = make_surface(kLogoCount * kLogoWidth, kLogoHeight, kGray);
  for (int i = 0; i < kLogoCount; ++i) {
    const StationLogo& s = kStations[i];
    // Each logo is drawn alone, then set into the strip; the strip's gray
    // stays wherever the logo leaves its cell unpainted.
    RgbaImage cell = make_rgba(kLogoWidth, kLogoHeight);
    Canvas cv(cell.rgb, &cell.alpha);
    Sdf badge = round_rect(1, 1, kLogoWidth - 1, kLogoHeight - 1, 3);
    // A flat badge with a lighter upper half: few colours, so the 256-colour
    // strip keeps the letters' edges smooth.
    cv.fill(badge, [&](double, double y) { return y < 7 ? add(s.badge, 22) : s.badge; });
    cv.fill(outline(round_rect(1.5, 1.5, kLogoWidth - 1.5, kLogoHeight - 1.5, 2.5), 1.0), scale(s.badge, 0.55));
    emblem(cv, s.emblem, 2, 2, s.ink, s.badge);
    if (write_label) {
      // A shadow one pixel down and right keeps the letters clear of the badge.
      write_label(cell.rgb, s.label, scale(s.badge, 0.5), Box{15, 3, kLogoWidth - 17, kLogoHeight - 4});
      write_label(cell.rgb, s.label, s.ink, Box{14, 2, kLogoWidth - 17, kLogoHeight - 4});
    }
    for (int y = 0; y < kLogoHeight; ++y)
      for (int x = 0; x < kLogoWidth; ++x) {
        double a = cell.alpha.a[static_cast<std::size_t>(y) * kLogoWidth + x] / 255.0;
        if (a <= 0) continue;
        Colour c = mix(kGray, cell.rgb.row(y)[x], a);
        if (c == kGray) c ^= 0x010000;  // painted, so never the unpainted colour
        strip.row(y)[i * kLogoWidth + x] = c;
      }
  }
  return strip;
}

}  // namespace artwork
