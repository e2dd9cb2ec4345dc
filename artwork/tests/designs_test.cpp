// The designs: each has its panel and eight frame pieces at the sizes the
// frame form lays out, the pieces put together at any frame size form one
// unbroken ring around a clear picture area, and the four looks are the
// ones their names promise.
#include "designs.h"
#include "layout.h"
#include "shipped.h"

#include <cmath>

namespace artwork::test {
namespace {

// Checks the frame pieces one by one, then pasted together by compose_frame, then against the ring
// that render_frame draws in one go at the same size. The bitmaps come from the cache in
// shipped.h, and shipped_frame builds the frames that the ring, overlap and look tests examine.
// Designs and looks are paired by position, so the default comes last in both lists. The last test
// averages colours and holds four named designs to numeric limits.
std::vector<Design> all_designs() {
  std::vector<Design> d(std::begin(kDesigns), std::end(kDesigns));
  d.push_back(kDefaultDesign);
  return d;
}

TEST(Designs, EachHasItsPanelAndEightPiecesAtTheFrameFormsSizes) {
  // Sizes of the frame form's pictures 1..8 and the panel's background.
  const int sizes[8][2] = {{25, 25}, {29, 25}, {29, 31}, {25, 30}, {17, 11}, {14, 25}, {25, 13}, {11, 17}};
  for (const Design& d : all_designs()) {
    SCOPED_TRACE(d.name);
    const platform::Surface& panel = bitmap(d.panel);
    EXPECT_EQ(panel.width, 327);
    EXPECT_EQ(panel.height, 60);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(d.pieces[i]);
      EXPECT_NE(find_entry(d.pieces[i]), nullptr);
      const platform::Surface& p = bitmap(d.pieces[i]);
      EXPECT_EQ(p.width, sizes[i][0]);
      EXPECT_EQ(p.height, sizes[i][1]);
    }
  }
}

TEST(Designs, EdgePiecesAreTheSameAllAlongSoStretchingShowsNoSeam) {
  for (const Design& d : all_designs()) {
    // Pieces 4 to 7 are the edges. Pieces 4 and 6 run horizontally, so each row must repeat its
    // pixel in column 0; pieces 5 and 7 run vertically, so each column must repeat its pixel in
    // row 0.
    for (int i = 4; i < 8; ++i) {
      SCOPED_TRACE(d.pieces[i]);
      const platform::Surface& p = bitmap(d.pieces[i]);
      bool horizontal = i == 4 || i == 6;
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
          ASSERT_EQ(pixel(p, x, y), horizontal ? pixel(p, 0, y) : pixel(p, x, 0)) << x << "," << y;
    }
  }
}

// A frame put together from the shipped pieces.
platform::Surface shipped_frame(const Design& d, int fw, int fh, bool corners_last) {
  // These pointers lead into the static map behind bitmap(). Map entries stay where they are when
  // others are added, so loading a later piece does not invalidate an earlier pointer.
  std::array<const platform::Surface*, 8> pieces;
  for (int i = 0; i < 8; ++i) pieces[i] = &bitmap(d.pieces[i]);
  return compose_frame(pieces, fw, fh, corners_last);
}

// Frames around pictures of 160 x 120 .. 1024 x 768, odd sizes included.
const int kFrames[][2] = {{178, 141}, {258, 201}, {338, 261}, {419, 333}, {658, 501}, {1042, 789}};

TEST(Designs, PiecesFormOneRingAroundAClearPictureAtAnyFrameSize) {
  for (const Design& d : all_designs()) {
    for (auto [fw, fh] : kFrames) {
      SCOPED_TRACE(std::string(d.name) + " " + std::to_string(fw) + "x" + std::to_string(fh));
      // Corners are painted first here; the next test shows that the other order gives the same
      // pixels.
      platform::Surface f = shipped_frame(d, fw, fh, false);
      int in_ring = 0, holes = 0, covered = 0;
      for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
          bool key = pixel(f, x, y) == 0xFF00FF;
          // The ring is fixed in thickness whatever the frame size: a pixel belongs to it when it
          // lies within the left, right, top or bottom margin.
          bool ring = x < kRingLeft || x >= fw - kRingRight || y < kRingTop || y >= fh - kRingBottom;
          // The picture area's corners are rounded off by a few pixels.
          int cx = std::min(x - kRingLeft, fw - kRingRight - 1 - x);
          // cx and cy count pixels from the nearer inner edge of the ring, 0 being the first
          // picture pixel. The 3 x 3 block at each inner corner is counted neither as hole nor as
          // cover, since rounding may paint part of it. Inside the ring the distances can be
          // negative, hence the !ring test.
          int cy = std::min(y - kRingTop, fh - kRingBottom - 1 - y);
          bool corner = !ring && cx < 3 && cy < 3;
          if (ring) {
            ++in_ring;
            holes += key;
          } else if (!corner) {
            covered += !key;
          }
        }
      EXPECT_GT(in_ring, 0);
      EXPECT_EQ(holes, 0) << "key colour shows through the ring";
      EXPECT_EQ(covered, 0) << "the ring covers the picture";
    }
  }
}

TEST(Designs, PiecesMeetTheSameWhicheverIsPaintedLastAndMatchTheWholeRing) {
  // looks[k] must describe designs[k], so kLooks has to keep the order and length of kDesigns, and
  // Look::Default is appended to match the default design that all_designs() puts last.
  std::vector<Look> looks(std::begin(kLooks), std::end(kLooks));
  looks.push_back(Look::Default);
  std::vector<Design> designs = all_designs();
  for (std::size_t k = 0; k < designs.size(); ++k) {
    for (auto [fw, fh] : kFrames) {
      SCOPED_TRACE(std::string(designs[k].name) + " " + std::to_string(fw) + "x" + std::to_string(fh));
      platform::Surface a = shipped_frame(designs[k], fw, fh, false);
      platform::Surface b = shipped_frame(designs[k], fw, fh, true);
      platform::Surface whole = render_frame(looks[k], fw, fh);
      int differ_order = 0, differ_whole = 0;
      std::string first;
      // Whole pixel values are compared, top byte included, unlike pixel(), which masks it off.
      // Only the first mismatch is recorded, as column and row: at width 178, index 357 is
      // reported as 1,2.
      for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        differ_order += a.pixels[i] != b.pixels[i];
        differ_whole += a.pixels[i] != whole.pixels[i];
        if (first.empty() && (a.pixels[i] != b.pixels[i] || a.pixels[i] != whole.pixels[i]))
          first = " first at " + std::to_string(i % fw) + "," + std::to_string(i / fw);
      }
      EXPECT_EQ(differ_order, 0) << "edges and corners disagree where they overlap" << first;
      EXPECT_EQ(differ_whole, 0) << "pieces do not reproduce the ring at this size" << first;
    }
  }
}

struct Mean {
  double r = 0, g = 0, b = 0;
  // The weights add up to 1, so a neutral grey of 200 has a luma of 200 and the limits below can
  // be read on the 0 to 255 scale.
  double luma() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

// A surface with no pixels left to count gives 0/0, which is NaN; the comparisons in the look test
// are then false, so such a picture fails instead of passing unnoticed.
Mean mean_colour(const platform::Surface& s, bool skip_key) {
  Mean m;
  int n = 0;
  for (std::uint32_t p : s.pixels) {
    // The key fills the picture area of a frame and would pull the mean towards magenta.
    if (skip_key && (p & 0xFFFFFF) == 0xFF00FF) continue;
    m.r += red(p);
    m.g += green(p);
    m.b += blue(p);
    ++n;
  }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  return m;
}

// The limits must separate similar looks as well as describe them. A mean of 75,20,20 has a luma
// of 36.5 and is dark enough for ATI, but fails its g > 0.6 * r test (20 against 45), while it
// meets both red ratios of Metal (75 against 50).
TEST(Designs, EachLookIsWhatItsNameSays) {
  struct Case {
    const char* name;
    bool (*holds)(const Mean&);
    const char* what;
  } cases[] = {
      {"ATI", [](const Mean& m) { return m.luma() < 70 && m.g > 0.6 * m.r && std::abs(m.g - m.b) < 12; },
       "dark grey"},
      {"Ocean", [](const Mean& m) { return m.b > m.r + 50 && m.b > m.g + 15; }, "blue"},
      {"Silver", [](const Mean& m) { return m.luma() > 150 && std::abs(m.r - m.b) < 12; }, "light and neutral"},
      {"Metal", [](const Mean& m) { return m.luma() < 80 && m.r > 2.5 * m.g && m.r > 2.5 * m.b; }, "dark red"},
  };
  for (const Case& c : cases) {
    const Design* d = nullptr;
    for (const Design& k : kDesigns)
      if (std::string(k.name) == c.name) d = &k;
    // ASSERT leaves the test here, because d is dereferenced just below.
    ASSERT_NE(d, nullptr) << c.name;
    Mean panel = mean_colour(bitmap(d->panel), false);
    Mean frame = mean_colour(shipped_frame(*d, 338, 261, false), true);
    EXPECT_TRUE(c.holds(panel)) << c.name << " panel is not " << c.what << ": " << panel.r << "," << panel.g
                                << "," << panel.b;
    EXPECT_TRUE(c.holds(frame)) << c.name << " frame is not " << c.what << ": " << frame.r << "," << frame.g
                                << "," << frame.b;
  }
}

}  // namespace
}  // namespace artwork::test
