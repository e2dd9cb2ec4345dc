// Test cards and snow. Index:
//   drawing primitives (View, fills, blends, circles, text)
//   backdrops: bars, circle, gradient, checker, horizon, rings
//   the card: static layout drawn once per station and size
//   the frame: transform pass, motion, clock
//   snow
#include "sim_signal.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace capture {

namespace {

// The constructor makes m_noise 65536 + kNoiseRow bytes long, so a row may start at any 16-bit
// offset and still read a full kNoiseRow without leaving the buffer.
constexpr int kNoiseRow = 4096;  // snow rows wider than this repeat

// ---- drawing primitives ----------------------------------------------------

// Pixels to draw into; `marks`, when given, collects the rectangles drawn
// (clipped), so the next frame into the same pixels restores only those.
struct View {
  std::uint32_t* px;
  int w, h, stride;
  std::vector<Signal::Box>* marks = nullptr;
  // `stride` counts pixels, not bytes. The row number is not checked, so callers clip first; the
  // cast keeps the product from overflowing int on large pictures.
  std::uint32_t* row(int y) const { return px + static_cast<std::size_t>(y) * stride; }
  // Expects a rectangle already clipped to the view, because render() later copies these boxes
  // back without checking them. Rectangles that clipping left empty are dropped.
  void mark(int x0, int y0, int x1, int y1) const {
    if (marks == nullptr || x0 >= x1 || y0 >= y1) return;
    // Many small ones become their bounding box: the restore stays cheap to walk.
    if (marks->size() >= 32) {
      // The 33rd rectangle folds the first 32 into one, so the list is then two long. The box may
      // cover pixels nobody drew on, which costs some copying but restores the same background
      // there.
      Signal::Box all = marks->front();
      for (const Signal::Box& b : *marks)
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
      marks->assign(1, all);
    }
    marks->push_back({x0, y0, x1, y1});
  }
};

// Clamps each channel, so callers may pass sums and products that overshoot.
constexpr std::uint32_t rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(std::clamp(r, 0, 255) << 16 | std::clamp(g, 0, 255) << 8 | std::clamp(b, 0, 255));
}
constexpr int red(std::uint32_t c) { return (c >> 16) & 0xFF; }
constexpr int green(std::uint32_t c) { return (c >> 8) & 0xFF; }
constexpr int blue(std::uint32_t c) { return c & 0xFF; }

// a: 0 keeps d, 255 gives s.
inline std::uint32_t blend(std::uint32_t d, std::uint32_t s, int a) {
  // Adding 127 before the division rounds to nearest and keeps both ends exact: 255 over 0 at a =
  // 128 gives (32640 + 127) / 255 = 128.
  int na = 255 - a;
  return rgb((red(s) * a + red(d) * na + 127) / 255, (green(s) * a + green(d) * na + 127) / 255,
             (blue(s) * a + blue(d) * na + 127) / 255);
}

// t = 0 gives a and t = 1 gives b. A t slightly outside that range extrapolates and is then
// clamped by rgb(), which the callers' rounding at the edges relies on.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
  return rgb(static_cast<int>(red(a) + (red(b) - red(a)) * t + 0.5),
             static_cast<int>(green(a) + (green(b) - green(a)) * t + 0.5),
             static_cast<int>(blue(a) + (blue(b) - blue(a)) * t + 0.5));
}

std::uint32_t scale(std::uint32_t c, double f) {
  return rgb(static_cast<int>(red(c) * f), static_cast<int>(green(c) * f), static_cast<int>(blue(c) * f));
}

// The rectangle is half-open: x1 and y1 are not drawn, so neighbours that share an edge neither
// overlap nor leave a gap.
void fill_rect(const View& v, int x0, int y0, int x1, int y1, std::uint32_t c, int alpha = 255) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, v.w), y1 = std::min(y1, v.h);
  v.mark(x0, y0, x1, y1);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* r = v.row(y);
    // Clipping can leave x1 below x0, and the max turns that into an empty range for std::fill. In
    // a 640 wide picture the sweep's core starts out at -11..-6, which clips to x0 = 0, x1 = -6.
    if (alpha >= 255)
      std::fill(r + x0, r + std::max(x0, x1), c);
    else
      for (int x = x0; x < x1; ++x) r[x] = blend(r[x], c, alpha);
  }
}

// A disc with a one-pixel soft edge.
void fill_circle(const View& v, double cx, double cy, double radius, std::uint32_t c, int alpha = 255) {
  // The extra pixels on each side make room for the soft edge and for the cast cutting off
  // fractions.
  int x0 = std::max(0, static_cast<int>(cx - radius - 1)), x1 = std::min(v.w, static_cast<int>(cx + radius + 2));
  int y0 = std::max(0, static_cast<int>(cy - radius - 1)), y1 = std::min(v.h, static_cast<int>(cy + radius + 2));
  v.mark(x0, y0, x1, y1);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* r = v.row(y);
    double dy = y + 0.5 - cy;
    for (int x = x0; x < x1; ++x) {
      double dx = x + 0.5 - cx;
      // Coverage is measured at the pixel's centre: a centre exactly on the rim has edge 0.5 and
      // gets half of `alpha`, one half a pixel further in gets all of it, one half a pixel further
      // out none.
      double edge = radius - std::sqrt(dx * dx + dy * dy) + 0.5;
      if (edge <= 0) continue;
      int a = edge >= 1 ? alpha : static_cast<int>(alpha * edge);
      r[x] = blend(r[x], c, a);
    }
  }
}

// The line is centred on `radius`, with half the thickness on either side, and has the same
// one-pixel soft edge as fill_circle().
void ring(const View& v, double cx, double cy, double radius, double thickness, std::uint32_t c) {
  int x0 = std::max(0, static_cast<int>(cx - radius - thickness - 1));
  int x1 = std::min(v.w, static_cast<int>(cx + radius + thickness + 2));
  int y0 = std::max(0, static_cast<int>(cy - radius - thickness - 1));
  int y1 = std::min(v.h, static_cast<int>(cy + radius + thickness + 2));
  v.mark(x0, y0, x1, y1);
  // Pixels farther than `reach` from the circle line stay as they are, so
  // each row visits only the one or two spans that can meet the ring.
  const double reach = thickness / 2 + 0.5, outer = radius + reach + 1.5, inner = radius - reach - 1.5;
  auto blend_span = [&](int y, int from, int to) {
    for (int x = std::max(from, x0); x < std::min(to, x1); ++x) {
      // d is the distance from the circle line. With thickness 2, d = 0 gives 1.5, capped to full
      // cover, d = 1 gives half, and d = 1.5 gives nothing.
      double d = std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius);
      double a = thickness / 2 - d + 0.5;
      if (a > 0) v.row(y)[x] = blend(v.row(y)[x], c, static_cast<int>(255 * std::min(a, 1.0)));
    }
  };
  for (int y = y0; y < y1; ++y) {
    double dy = y + 0.5 - cy;
    // Half the chord that the outer circle cuts from this row, squared; zero or less means the row
    // passes above or below the ring.
    double o2 = outer * outer - dy * dy;
    if (o2 <= 0) continue;
    double ox = std::sqrt(o2);
    int left = static_cast<int>(std::floor(cx - ox)), right = static_cast<int>(std::ceil(cx + ox)) + 1;
    // No hole in this row, either because the ring is too small to have one or because the row
    // passes above or below it: one span covers everything.
    double i2 = inner > 0 ? inner * inner - dy * dy : 0;
    if (i2 <= 0) {
      blend_span(y, left, right);
      continue;
    }
    double ix = std::sqrt(i2);
    // Rounded towards the centre, so the skipped gap is never too wide. Where the gap is under a
    // pixel wide both spans may visit the same column, but the 1.5 slack in `inner` puts that
    // pixel outside the ring, so it is not blended twice.
    int gap_from = static_cast<int>(std::ceil(cx - ix)), gap_to = static_cast<int>(std::floor(cx + ix));
    blend_span(y, left, gap_from);
    blend_span(y, gap_to, right);
  }
}

// Blends a text mask with its top-left corner at (x, y).
void draw_text(const View& v, const TextMask& t, int x, int y, std::uint32_t c, int opacity = 255) {
  v.mark(std::max(0, x), std::max(0, y), std::min(v.w, x + t.width), std::min(v.h, y + t.height));
  for (int ty = 0; ty < t.height; ++ty) {
    int dy = y + ty;
    if (dy < 0 || dy >= v.h) continue;
    const std::uint8_t* src = t.coverage.data() + static_cast<std::size_t>(ty) * t.width;
    std::uint32_t* r = v.row(dy);
    // Clips in mask columns, so text may start left of the picture: at x = -30 drawing begins with
    // column 30 of the mask. The ticker depends on this.
    int tx0 = std::max(0, -x), tx1 = std::min(t.width, v.w - x);
    for (int tx = tx0; tx < tx1; ++tx) {
      int a = src[tx];
      if (a == 0) continue;
      r[x + tx] = blend(r[x + tx], c, a * opacity / 255);
    }
  }
}

void draw_text_shadowed(const View& v, const TextMask& t, int x, int y, std::uint32_t c) {
  // The shadow grows with the text, 2 pixels for a mask 40 high, and is drawn first so that the
  // text lies on top of it.
  int off = std::max(1, t.height / 16);
  draw_text(v, t, x + off, y + off, 0x000000, 160);
  draw_text(v, t, x, y, c);
}

// ---- backdrops -------------------------------------------------------------

void backdrop_bars(const View& v, const Station& s) {
  static constexpr std::uint32_t bars[7] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000, 0xC000C0, 0xC00000, 0x0000C0};
  // Edges are computed as width * i / 7, multiplying first, so each bar ends where the next begins
  // and the last ends at the full width. For 320 pixels the edges are 0, 45, 91, 137, 182, 228,
  // 274 and 320.
  int top_end = v.h * 2 / 3;
  for (int i = 0; i < 7; ++i) fill_rect(v, v.w * i / 7, 0, v.w * (i + 1) / 7, top_end, bars[i]);
  // Reverse bars strip, then a grey step wedge.
  int strip = v.h * 3 / 4;
  // Even positions take the bars from the other end, so blue stands under the grey bar; odd
  // positions are nearly black.
  for (int i = 0; i < 7; ++i)
    fill_rect(v, v.w * i / 7, top_end, v.w * (i + 1) / 7, strip, i % 2 ? 0x131313 : bars[6 - i]);
  for (int i = 0; i < 11; ++i) {
    int g = i * 255 / 10;
    fill_rect(v, v.w * i / 11, strip, v.w * (i + 1) / 11, v.h, rgb(g, g, g));
  }
  // Drawn after the strip because it covers the strip's lowest rows.
  fill_rect(v, 0, strip - std::max(2, v.h / 90), v.w, strip, s.accent);
}

void backdrop_circle(const View& v, const Station& s) {
  fill_rect(v, 0, 0, v.w, v.h, 0x2A2D33);
  int step = std::max(8, v.h / 12);
  int cx = v.w / 2, cy = v.h / 2;
  // Starting at the remainder puts one line on the centre: at width 350 and height 240 the step is
  // 20, cx is 175, and the lines fall at 15, 35 and so on through 175.
  for (int x = cx % step; x < v.w; x += step) fill_rect(v, x, 0, x + std::max(1, v.h / 240), v.h, 0xD8D8D8);
  for (int y = cy % step; y < v.h; y += step) fill_rect(v, 0, y, v.w, y + std::max(1, v.h / 240), 0xD8D8D8);
  double radius = v.h * 0.44;
  for (int y = std::max(0, static_cast<int>(cy - radius)); y < std::min(v.h, static_cast<int>(cy + radius + 1)); ++y) {
    double t = (y - (cy - radius)) / (2 * radius);
    std::uint32_t c = mix(s.accent, s.second, t);
    // Half the chord at the row's centre. The max keeps the square root defined on the outermost
    // rows, whose centres can lie just outside the circle.
    double half = std::sqrt(std::max(0.0, radius * radius - (y + 0.5 - cy) * (y + 0.5 - cy)));
    fill_rect(v, static_cast<int>(cx - half), y, static_cast<int>(cx + half), y + 1, c);
  }
  // The rows of the disc end on whole pixels; the soft ring drawn over them hides the steps.
  ring(v, cx, cy, radius, std::max(2.0, v.h / 120.0), 0xFFFFFF);
  // Colour segments in the upper part of the circle.
  static constexpr std::uint32_t segs[6] = {0xE04040, 0xE0C040, 0x40C060, 0x40B0E0, 0x4060E0, 0xB050D0};
  int sy0 = static_cast<int>(cy - radius * 0.72), sy1 = static_cast<int>(cy - radius * 0.45);
  for (int i = 0; i < 6; ++i) {
    int x0 = static_cast<int>(cx - radius * 0.6 + radius * 1.2 * i / 6);
    fill_rect(v, x0, sy0, static_cast<int>(cx - radius * 0.6 + radius * 1.2 * (i + 1) / 6), sy1, segs[i]);
  }
}

void backdrop_gradient(const View& v, const Station& s) {
  double diag = v.w + v.h;
  int band = std::max(6, v.h / 10);
  // The colour depends on x + y alone: each one once, with its shaded twin.
  std::vector<std::uint32_t> plain(static_cast<std::size_t>(v.w + v.h)), shaded(plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k) {
    plain[k] = mix(s.accent, s.second, static_cast<double>(k) / diag);
    shaded[k] = scale(plain[k], 0.88);
  }
  for (int y = 0; y < v.h; ++y) {
    std::uint32_t* r = v.row(y);
    // The bands follow x - y and so cross the gradient, which follows x + y. Adding v.h keeps the
    // dividend positive, since a negative one would upset the remainder. The largest index, w + h
    // - 2, is within the tables.
    for (int x = 0; x < v.w; ++x) r[x] = (((x + v.h - y) / band) % 2 ? shaded : plain)[static_cast<std::size_t>(x + y)];
  }
}

void backdrop_checker(const View& v, const Station& s) {
  int sq = std::max(6, v.h / 8);
  std::uint32_t dark = scale(s.accent, 0.55);
  for (int y = 0; y < v.h; ++y) {
    std::uint32_t* r = v.row(y);
    // Both colours fade evenly from full strength in the top row towards 0.85 at the bottom, so
    // they are worked out once per row.
    double shade = 0.85 + 0.15 * (1.0 - static_cast<double>(y) / v.h);
    std::uint32_t a = scale(s.accent, shade), b = scale(dark, shade);
    for (int x = 0; x < v.w; ++x) r[x] = ((x / sq + y / sq) % 2) ? a : b;
  }
  // A field line across the middle, as on a pitch.
  fill_rect(v, v.w / 2 - std::max(1, v.h / 200), 0, v.w / 2 + std::max(1, v.h / 200), v.h, s.second, 200);
  ring(v, v.w / 2.0, v.h / 2.0, v.h * 0.3, std::max(2.0, v.h / 100.0), s.second);
}

void backdrop_horizon(const View& v, const Station& s) {
  int horizon = v.h * 62 / 100;
  for (int y = 0; y < v.h; ++y) {
    // Sky above, ground below. On a picture one row high `horizon` is 0, but then no row takes the
    // first branch, so nothing is divided by zero.
    std::uint32_t c = y < horizon ? mix(s.second, s.accent, static_cast<double>(y) / horizon)
                                  : mix(scale(s.accent, 0.5), 0x101010, static_cast<double>(y - horizon) / (v.h - horizon));
    std::fill(v.row(y), v.row(y) + v.w, c);
  }
  fill_circle(v, v.w * 0.8, v.h * 0.2, v.h * 0.1, 0xFFF1C9, 230);
  // Hills: two layers of smooth bumps.
  for (int layer = 0; layer < 2; ++layer) {
    // The farther, higher and lighter layer comes first; the darker one is painted over its foot
    // and reaches v.h / 30 rows below the horizon.
    std::uint32_t c = scale(s.accent, layer ? 0.35 : 0.6);
    for (int x = 0; x < v.w; ++x) {
      double u = static_cast<double>(x) / v.w;
      // The factor in brackets stays within 0.2..1.0, so a hill top never sinks below the horizon.
      // At height 240 the horizon is row 148 and the far hills rise about 6 to 29 rows above it.
      double top = horizon - v.h * (layer ? 0.05 : 0.12) *
                                 (0.6 + 0.4 * std::sin(u * (layer ? 9.0 : 5.0) + layer * 2.0) * std::cos(u * 3.1));
      for (int y = std::max(0, static_cast<int>(top)); y < horizon + (layer ? v.h / 30 : 0) && y < v.h; ++y)
        v.row(y)[x] = c;
    }
  }
}

void backdrop_rings(const View& v, const Station& s) {
  double cx = v.w * 0.5, cy = v.h * 0.5, step = std::max(6.0, v.h / 9.0);
  double far = std::hypot(cx, cy);
  for (int y = 0; y < v.h; ++y) {
    std::uint32_t* r = v.row(y);
    for (int x = 0; x < v.w; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // The wave is 1 at the centre and at each whole step from it, which gives the second colour,
      // and 0 halfway between, which gives the accent.
      double wave = 0.5 + 0.5 * std::cos(d / step * 2 * M_PI);
      std::uint32_t c = mix(s.accent, s.second, wave);
      // Darkens outwards, down to 0.55 of the colour at the corners, whose distance is `far`.
      r[x] = scale(c, 1.0 - 0.45 * d / far);
    }
  }
}

// Takes the first byte after each run of spaces: "North Sea" gives "NS".
std::string initials(const char* name) {
  std::string out;
  bool start = true;
  for (const char* p = name; *p; ++p) {
    if (*p == ' ') {
      start = true;
    } else if (start) {
      out += *p;
      start = false;
    }
  }
  return out;
}

}  // namespace

// ---- the card --------------------------------------------------------------

struct Signal::Card {
  // card() compares this address, not the contents, so the station must stay where it is for as
  // long as the card is kept.
  const Station* station = nullptr;
  int width = 0, height = 0;
  std::uint64_t last_use = 0;
  std::vector<std::uint32_t> background;  // untransformed
  // The background through the transform last used: frames copy it while
  // the picture properties stay (only the card in use keeps one).
  std::vector<std::uint32_t> shown;
  // Means nothing while `shown` is empty: it starts out as the neutral transform, so render()
  // tests for an empty `shown` first.
  PictureTransform shown_by;
  std::uint64_t image = 0;  // names this `shown`: a new one for every rebuild
  TextMask digits[11];                    // '0'..'9', ':'
  int digit_cell = 0;                     // monospaced advance of the clock
  int clock_x = 0, clock_y = 0;
  // Stays empty unless the station's motion is Ticker.
  TextMask ticker;
  int ticker_y = 0;
  // Banner rectangle: the moving parts keep clear of it where it matters.
  int banner_x0 = 0, banner_y0 = 0, banner_x1 = 0, banner_y1 = 0;
};

Signal::Signal() {
  // Grey levels for snow: a fixed pseudo-random texture, read from a fresh
  // offset on every row of every frame.
  m_noise.resize(65536 + kNoiseRow);
  // A xorshift generator from a fixed non-zero start, so the texture is the same in every run;
  // from zero it would yield nothing but zeros.
  std::uint32_t x = 0x9E3779B9u;
  for (std::uint8_t& b : m_noise) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    // The top byte sets the level and five lower bits add a little grain. Levels run from 40 + 0 +
    // 0 - 16 = 24 to 40 + 180 + 31 - 16 = 235.
    int v = static_cast<int>(x >> 24);
    b = static_cast<std::uint8_t>(std::clamp(40 + (v * 180) / 255 + static_cast<int>((x >> 8) & 31) - 16, 0, 255));
  }
}

// Defined here because destroying the pointers in m_cards needs the complete Card type.
Signal::~Signal() = default;

// Finds the card for this station and size or draws it. The reference points to the heap object,
// so it survives growth of m_cards, but a later call may evict the card.
Signal::Card& Signal::card(const Station& station, int width, int height) {
  // One counter for all Signal objects; only the order of the stamps within one m_cards matters.
  static std::uint64_t use_clock = 0;
  for (auto& c : m_cards) {
    if (c->station == &station && c->width == width && c->height == height) {
      c->last_use = ++use_clock;
      return *c;
    }
  }
  // Cards are made per picture size: a new size makes those of other sizes
  // dead weight (a screen-sized card alone is hundreds of MB).
  const auto other_size = std::remove_if(m_cards.begin(), m_cards.end(),
                                         [&](const auto& c) { return c->width != width || c->height != height; });
  if (other_size != m_cards.end()) {
    m_cards.erase(other_size, m_cards.end());
    // Their text masks lay in the heap among smaller blocks: hand the
    // freed pages back instead of keeping them for a size not coming back.
    malloc_trim(0);
  }
  // Room for six stations at the current size; the least recently used one makes way before the
  // new card is built.
  if (m_cards.size() >= 6) {
    auto oldest = std::min_element(m_cards.begin(), m_cards.end(),
                                   [](const auto& a, const auto& b) { return a->last_use < b->last_use; });
    m_cards.erase(oldest);
  }
  auto c = std::make_unique<Card>();
  c->station = &station;
  c->width = width;
  c->height = height;
  c->last_use = ++use_clock;
  c->background.assign(static_cast<std::size_t>(width) * height, 0);
  // No marks here: the card is a still picture, and render() restores from it.
  View v{c->background.data(), width, height, width};
  switch (station.backdrop) {
    case Backdrop::Bars: backdrop_bars(v, station); break;
    case Backdrop::Circle: backdrop_circle(v, station); break;
    case Backdrop::Gradient: backdrop_gradient(v, station); break;
    case Backdrop::Checker: backdrop_checker(v, station); break;
    case Backdrop::Horizon: backdrop_horizon(v, station); break;
    case Backdrop::Rings: backdrop_rings(v, station); break;
  }

  // Banner: name above, channel and clock below.
  int bw = width * 82 / 100, bh = height * 30 / 100;
  // At 320 x 240 the banner is 262 x 72 with its corner at (29, 84), so it spans rows 84 to 155.
  c->banner_x0 = (width - bw) / 2, c->banner_y0 = height * 35 / 100;
  c->banner_x1 = c->banner_x0 + bw, c->banner_y1 = c->banner_y0 + bh;
  fill_rect(v, c->banner_x0, c->banner_y0, c->banner_x1, c->banner_y1, 0x0B0E14, 190);
  int stripe = std::max(3, width / 90);
  fill_rect(v, c->banner_x0, c->banner_y0, c->banner_x0 + stripe, c->banner_y1, station.accent);
  fill_rect(v, c->banner_x0, c->banner_y1 - std::max(2, height / 150), c->banner_x1, c->banner_y1, station.second);

  int name_px = std::max(8, bh * 42 / 100);
  // The name begins two stripes in and keeps two free on the right; the size drops a pixel at a
  // time until it fits or reaches 8.
  TextMask name = render_text(station.name, name_px);
  while (name.width > bw - 4 * stripe && name_px > 8) name = render_text(station.name, --name_px);
  int inner_x = c->banner_x0 + 2 * stripe;
  draw_text_shadowed(v, name, inner_x, c->banner_y0 + bh * 6 / 100, 0xFFFFFF);

  int small_px = std::max(7, bh * 24 / 100);
  char label[32];
  std::snprintf(label, sizeof label, "CH %d", station.channel);
  TextMask ch = render_text(label, small_px);
  int lower_y = c->banner_y0 + bh * 60 / 100;
  draw_text_shadowed(v, ch, inner_x, lower_y, mix(station.second, 0xFFFFFF, 0.35));

  // The clock's glyphs, monospaced so that the time does not wobble.
  for (int d = 0; d < 11; ++d) {
    // Index 10 is the colon; render() uses the same numbering when it spells out the time.
    char text[2] = {d < 10 ? static_cast<char>('0' + d) : ':', 0};
    c->digits[d] = render_text(text, small_px);
    c->digit_cell = std::max(c->digit_cell, c->digits[d].width - 1);
  }
  // Eight cells, for hh:mm:ss, ending one stripe short of the banner's right edge.
  c->clock_x = c->banner_x1 - stripe - 8 * c->digit_cell;
  c->clock_y = lower_y;

  // Corner badge with the station's initials.
  double br = std::max(6.0, height * 0.075);
  // A centre at 1.5 radii leaves half a radius free to the top and left edges.
  double bx = br * 1.5, by = br * 1.5;
  fill_circle(v, bx, by, br, station.accent);
  ring(v, bx, by, br, std::max(1.5, br / 8), 0xFFFFFF);
  TextMask ini = render_text(initials(station.name), std::max(6, static_cast<int>(br * 0.9)));
  draw_text(v, ini, static_cast<int>(bx - ini.width / 2.0), static_cast<int>(by - ini.height / 2.0), 0xFFFFFF);

  if (station.motion == Motion::Ticker) {
    // Only the strip belongs to the still card; the text moves. render() works out the same strip
    // height and line thickness again to centre the text, so change the formulas in both places.
    int th = std::max(8, height / 14);
    c->ticker_y = height - th - height / 40;
    fill_rect(v, 0, c->ticker_y, width, c->ticker_y + th, 0x101010, 200);
    fill_rect(v, 0, c->ticker_y, width, c->ticker_y + std::max(1, th / 12), station.accent);
    // Copies are laid end to end, so the trailing space is what separates one from the next.
    std::string line = std::string("+++ ") + station.name + " +++ on air around the clock +++ stay tuned ";
    c->ticker = render_text(line, std::max(7, th * 62 / 100));
  }
  m_cards.push_back(std::move(c));
  return *m_cards.back();
}

// ---- the frame -------------------------------------------------------------

namespace {

// A triangle wave 0..1..0 with the given period.
double bounce(std::int64_t t, std::int64_t period) {
  // The second remainder keeps the phase non-negative for a negative t. With period 5300, t = 1325
  // gives 0.5, t = 2650 gives 1 and t = 3975 gives 0.5 again.
  double p = static_cast<double>(((t % period) + period) % period) / period;
  return p < 0.5 ? p * 2 : 2 - p * 2;
}

}  // namespace

// Puts the transformed card into dst, then draws the motion and the clock over it and records
// where they went. `kept` is the caller's word that dst still holds the frame last drawn there; if
// that is untrue, stale pixels stay on screen. Invalid sizes draw nothing.
void Signal::render(int channel, const PictureTransform& transform, std::uint32_t* dst, int width, int height,
                    int stride, std::int64_t time_ms, bool kept) {
  if (dst == nullptr || width <= 0 || height <= 0 || stride < width) return;
  const Station* station = station_on(channel);
  if (station == nullptr) {
    // Snow overwrites dst without recording anything, so the old record must go, or a later kept
    // frame would restore a few boxes and leave snow around them.
    forget(dst);
    render_snow(transform, dst, width, height, stride, time_ms);
    return;
  }
  Card& c = card(*station, width, height);
  if (c.shown.empty() || !c.shown_by.same_as(transform)) {
    // Swapping with an empty vector frees the memory, which clear() would not. Returning to such a
    // card costs a transform pass but no redrawing.
    for (auto& other : m_cards)
      if (other.get() != &c) std::vector<std::uint32_t>().swap(other->shown);
    c.shown.resize(c.background.size());
    transform.apply(c.background.data(), c.shown.data(), c.background.size());
    c.shown_by = transform;
    // The number changes with the card and with the transform, so the comparison below notices a
    // new station and a changed picture property alike.
    c.image = ++m_images;
  }
  Drawn* before = nullptr;
  for (Drawn& d : m_drawn)
    if (d.dst == dst) before = &d;
  // The two sides have different row lengths: `stride` in dst, `width` in the card. Four bytes per
  // pixel.
  auto copy_back = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      std::memcpy(dst + static_cast<std::size_t>(y) * stride + x0, c.shown.data() + static_cast<std::size_t>(y) * width + x0,
                  static_cast<std::size_t>(x1 - x0) * 4);
  };
  // All of these must match: another image, size or stride means that the old boxes do not
  // describe what is in dst.
  if (kept && before && before->image == c.image && before->width == width && before->height == height &&
      before->stride == stride) {
    // The card is there already: only what moved on it goes back.
    for (const Box& b : before->boxes) copy_back(b.x0, b.y0, b.x1, b.y1);
  } else {
    copy_back(0, 0, width, height);
    if (before == nullptr) {
      // A buffer not seen before takes the two slots in turn, which suits a caller alternating
      // between two buffers.
      before = &m_drawn[m_drawn_next];
      m_drawn_next ^= 1;
    }
  }
  *before = Drawn{dst, c.image, width, height, stride, std::move(before->boxes)};
  // The vector was moved through the new record to keep its storage; emptying it only now lets the
  // next frame mark without allocating again.
  before->boxes.clear();
  View v{dst, width, height, stride, &before->boxes};
  // The card is already transformed, so whatever is drawn over it must use transformed colours
  // too, or it would ignore the picture properties.
  const std::uint32_t white = transform.map(0xFFFFFF);
  const std::uint32_t accent = transform.map(station->accent);
  const std::uint32_t second = transform.map(station->second);
  const double h = height;

  switch (station->motion) {
    case Motion::Ball: {
      double r = std::max(4.0, h * 0.06);
      // The ball turns back at the edges with its whole radius inside. The two periods have a
      // common multiple of 164300 ms, so the path takes that long to repeat.
      double x = r + (width - 2 * r) * bounce(time_ms, 5300);
      double y = r + (h - 2 * r) * bounce(time_ms, 3100);
      fill_circle(v, x + r * 0.15, y + r * 0.2, r, transform.map(0x000000), 90);
      fill_circle(v, x, y, r, second);
      fill_circle(v, x - r * 0.3, y - r * 0.3, r * 0.35, white, 150);
      break;
    }
    case Motion::Sweep: {
      int bw = std::max(3, width / 40);
      // Runs from just outside the left edge to the right edge in four seconds. At width 640 the
      // bar is 16 wide and stands at 656 / 2 - 16 = 312 after two seconds.
      int x = static_cast<int>((width + bw) * ((time_ms % 4000) / 4000.0)) - bw;
      fill_rect(v, x, 0, x + bw, height, white, 110);
      // A second pass over the middle third makes a brighter core.
      fill_rect(v, x + bw / 3, 0, x + bw * 2 / 3, height, white, 110);
      break;
    }
    case Motion::Ticker: {
      // An empty mask would make the remainder below divide by zero and the drawing loop never
      // advance.
      if (c.ticker.width <= 0) break;
      int th = std::max(8, height / 14);
      int speed = std::max(20, width / 8);  // pixels per second
      // At width 640 the text moves 80 pixels a second: after 2500 ms that is 200, which for a
      // text 150 wide leaves 50, so copies start at -50, 100, 250 and so on.
      int shift = static_cast<int>((time_ms * speed / 1000) % c.ticker.width);
      int ty = c.ticker_y + (th - c.ticker.height) / 2 + std::max(1, th / 12) / 2;
      for (int x = -shift; x < width; x += c.ticker.width) draw_text(v, c.ticker, x, ty, white);
      break;
    }
    case Motion::Orbit: {
      double cx = width / 2.0, cy = h / 2.0, rad = h * 0.42;
      for (int k = 0; k < 3; ++k) {
        // Three discs a third of a turn apart, going round in about 4.8 seconds.
        double a = time_ms / 1000.0 * 1.3 + k * 2.0943951;
        // The path is 1.2 times as wide as it is high, and each disc is smaller than the one
        // before, down to a radius of 3.
        fill_circle(v, cx + std::cos(a) * rad * 1.2, cy + std::sin(a) * rad, std::max(3.0, h * (0.035 - k * 0.007)),
                    k == 1 ? accent : second);
      }
      break;
    }
    case Motion::Pulse: {
      // The lit square moves on every 250 ms and is back at the first after two seconds.
      int n = 8, lit = static_cast<int>((time_ms / 250) % n);
      int size = std::max(4, height / 16), gap = size / 2;
      // Centres eight squares and seven gaps. At 320 x 240 they take 8 * 15 + 7 * 7 = 169 pixels
      // from x = 75, in row 192, clear below the banner.
      int x0 = (width - (n * size + (n - 1) * gap)) / 2, y0 = height * 80 / 100;
      for (int k = 0; k < n; ++k) {
        int x = x0 + k * (size + gap);
        fill_rect(v, x, y0, x + size, y0 + size, k == lit ? second : transform.map(0x202020), k == lit ? 255 : 170);
        if (k == lit) fill_rect(v, x + size / 4, y0 + size / 4, x + size * 3 / 4, y0 + size * 3 / 4, white, 140);
      }
      break;
    }
  }

  // The clock: hh:mm:ss of the time of day.
  std::int64_t day = ((time_ms / 1000) % 86400 + 86400) % 86400;
  // 45296000 ms is second 45296 of the day, hence 12, 34 and 56, and the glyphs 1 2 : 3 4 : 5 6.
  int parts[3] = {static_cast<int>(day / 3600), static_cast<int>(day / 60 % 60), static_cast<int>(day % 60)};
  int glyphs[8] = {parts[0] / 10, parts[0] % 10, 10, parts[1] / 10, parts[1] % 10, 10, parts[2] / 10, parts[2] % 10};
  for (int k = 0; k < 8; ++k) {
    const TextMask& g = c.digits[glyphs[k]];
    // Narrow glyphs such as the colon are centred in their cell, so the others keep their places
    // as the time changes.
    int x = c.clock_x + k * c.digit_cell + (c.digit_cell - g.width) / 2;
    draw_text(v, g, x, c.clock_y, white);
  }
}

// Afterwards the next frame into dst copies the whole card, whatever `kept` says.
void Signal::forget(const std::uint32_t* dst) {
  for (Drawn& d : m_drawn)
    if (d.dst == dst) d = Drawn{};
}

// ---- snow ------------------------------------------------------------------

void Signal::render_snow(const PictureTransform& transform, std::uint32_t* dst, int width, int height, int stride,
                         std::int64_t time_ms) {
  // Snow is grey, so one lookup per pixel replaces the whole colour transform.
  const std::uint32_t* grey = transform.grey_table();
  // The seed depends on the time alone, in steps of 40 ms, so rendering the same moment again
  // gives the same snow.
  std::uint32_t seed = static_cast<std::uint32_t>(time_ms / 40) * 2654435761u + 0x5BD1E995u;
  int w = std::min(width, kNoiseRow);
  for (int y = 0; y < height; ++y) {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    // The furthest byte read is 65535 + 4095 = 69630, within the 69632 bytes of m_noise.
    const std::uint8_t* n = m_noise.data() + (seed & 0xFFFF);
    std::uint32_t* r = dst + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < w; ++x) r[x] = grey[n[x]];
    // Kept apart so that the usual widths do without the remainder.
    for (int x = w; x < width; ++x) r[x] = grey[n[x % w]];
  }
}

}  // namespace capture
