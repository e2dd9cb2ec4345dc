// Placement arithmetic: the video above the panel and the frame around it.
#include "commands.h"
#include "placement.h"

#include <gtest/gtest.h>

namespace {

// Checks the placement functions against worked numbers, without any window. The frame is 18 wider
// and 21 higher than the video, is centred on the panel and ends at its top: 400 + 327/2 - 338/2 =
// 394.5, rounded to 394, and 600 - 261 = 339.
TEST(Placement, FrameSitsOnThePanelCentredWithHalvesToEven) {
  struct Case {
    int pl, pt, pw, w, h;
    int left, top, width, height;
  };
  const Case cases[] = {
      {400, 600, 327, 320, 240, 394, 339, 338, 261},  // 394.5 -> 394
      {400, 600, 167, 160, 120, 394, 459, 178, 141},  // mini layout: 394.5 -> 394
      {401, 600, 327, 320, 240, 396, 339, 338, 261},  // 395.5 -> 396
      {0, 0, 327, 640, 480, -166, -501, 658, 501},    // -165.5 -> -166
      {10, 300, 327, 321, 240, 4, 39, 339, 261},      // 4.0 stays
  };
  for (const Case& c : cases) {
    marvex::FrameRect r = marvex::frame_around_video(c.pl, c.pt, c.pw, c.w, c.h);
    EXPECT_EQ(r.left, c.left) << c.pl << "," << c.pt << " " << c.pw << " " << c.w << "x" << c.h;
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
  }
  marvex::FrameRect r = marvex::frame_around_video(400, 600, 327, 320, 240);
  // Both edge lengths are 40 less than the frame: 338 - 40 and 261 - 40.
  EXPECT_EQ(r.edge_width(), 298);
  EXPECT_EQ(r.edge_height(), 221);
}

TEST(Placement, VideoStandsAbovePanelCorner) {
  // The video goes 1 left of and 7 above the panel corner, with the horizontal value in the high
  // word.
  EXPECT_EQ(marvex::video_above_panel(400, 600), 399 * 65536 + 593);
  // A negative coordinate borrows from the high word, as 32-bit packing does.
  EXPECT_EQ(marvex::video_above_panel(-3, 2), -4 * 65536 - 5);
  EXPECT_EQ(marvex::pack_pair(-4, -5), -262149);
  EXPECT_EQ(marvex::pack_pair(160, 120), 10485880);
}

TEST(Placement, RoundingHalvesGoToTheEvenNeighbour) {
  // Halves of both signs are listed, because plain rounding away from zero would give 1, 3 and -3
  // for 0.5, 2.5 and -2.5.
  const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},     {-0.5, 0},
                                          {-1.5, -2}, {-2.5, -2}, {394.4, 394}, {394.6, 395}};
  for (auto [in, out] : cases) EXPECT_EQ(marvex::round_half_even(in), out) << in;
}

}  // namespace
