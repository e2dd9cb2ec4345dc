// The reference points the frame's hit test sends and the geometry of full
// video, as plain arithmetic.
#include "frame_geometry.h"

#include <gtest/gtest.h>

#include <win/base.h>

namespace {

TEST(FrameGeometry, HitTestReferenceStandsBelowTheFrameRoundedThenLessTwo) {
  struct Case {
    int fl, ft, fw, fh, pw;
    int x, y;
  };
  const Case cases[] = {
      {100, 50, 338, 261, 327, 104, 304},  // 105.5 -> 106 (even), then - 2
      {101, 50, 338, 261, 327, 104, 304},  // 106.5 -> 106 (even)
      {100, 50, 338, 261, 167, 184, 304},  // mini panel: 185.5 -> 186
      {-10, -10, 1044, 789, 327, 346, 772},   // 348.5 -> 348
      {-300, 20, 178, 141, 327, -376, 154},  // -374.5 -> -374; a negative x borrows from the high word
  };
  for (const Case& c : cases) {
    win::LONG v = marvex::frame_video_reference(c.fl, c.ft, c.fw, c.fh, c.pw);
    EXPECT_EQ(v, static_cast<win::LONG>(static_cast<win::DWORD>(c.x) * 65536u + static_cast<win::DWORD>(c.y)))
        << c.fl << "," << c.ft << " " << c.fw << "x" << c.fh << " panel " << c.pw;
  }
  EXPECT_EQ(marvex::frame_video_reference(100, 50, 338, 261, 327), 104 * 65536 + 304);
}

TEST(FrameGeometry, PreviewCellCornersAndTheRotationPoint) {
  struct Case {
    int cell;
    bool rotating;
    int x, y;
  };
  const Case cases[] = {{1, false, 105, 56}, {2, false, 263, 56}, {3, false, 263, 176},
                        {4, false, 105, 176}, {3, true, 0, 1000}};
  for (const Case& c : cases) {
    win::POINT p = marvex::preview_cell_point(100, 50, c.cell, c.rotating);
    EXPECT_EQ(p.x, c.x) << "cell " << c.cell;
    EXPECT_EQ(p.y, c.y) << "cell " << c.cell;
  }
}

TEST(FrameGeometry, FullVideoOnA1024By768Desktop) {
  marvex::FullVideoGeometry g = marvex::full_video_geometry(1024, 768);
  EXPECT_EQ(g.tv_width, 1026);
  EXPECT_EQ(g.tv_height, 768);
  EXPECT_EQ(g.resize_value, 1026 * 65536 + 771);
  // The video client reads the corner as two signed 16-bit words.
  auto corner = static_cast<win::DWORD>(marvex::kFullVideoCorner);
  EXPECT_EQ(static_cast<short>(corner >> 16), -4);
  EXPECT_EQ(static_cast<short>(corner & 0xFFFF), -5);
}

}  // namespace
