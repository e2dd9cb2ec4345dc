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

// Start-up: panel (327 x 60) and the frame above it (338 x 261 around a
// 320 x 240 picture) end on a 1024 x 768 desktop, moved as little as it takes.
TEST(Placement, TheStartPlaceKeepsPanelAndFrameOnTheDesktop) {
  struct Case {
    const char* name;
    int left, top;
    int expectedLeft, expectedTop;
  };
  const Case cases[] = {
      {"stored while hidden", 2000, 600, 1024 - 332, 600},
      {"no stored place", 0, 0, 6, 261},
      {"on the screen", 348, 420, 348, 420},
      {"below the bottom", 348, 900, 348, 768 - 60},
      {"far left and up", -5000, -5000, 6, 261},
  };
  const win::RECT desktop{0, 0, 1024, 768};
  for (const Case& c : cases) {
    const win::POINT p = marvex::panel_start_place(c.left, c.top, 327, 60, 320, 240, desktop);
    EXPECT_EQ(p.x, c.expectedLeft) << c.name;
    EXPECT_EQ(p.y, c.expectedTop) << c.name;
    const marvex::FrameRect f = marvex::frame_around_video(p.x, p.y, 327, 320, 240);
    EXPECT_GE(f.left, 0) << c.name;
    EXPECT_LE(f.left + f.width, 1024) << c.name;
    EXPECT_GE(f.top, 0) << c.name;
  }
  // A desktop on a second monitor's coordinates: the place follows it.
  const win::POINT off = marvex::panel_start_place(2000, 600, 327, 60, 320, 240, win::RECT{-1280, 0, 1024, 768});
  EXPECT_EQ(off.x, 1024 - 332);

  // Showing a hidden panel again keeps a place partly on the desktop and
  // brings back one off it.
  EXPECT_EQ(marvex::panel_shown_place(-100, 500, 327, 60, desktop).x, -100);
  EXPECT_EQ(marvex::panel_shown_place(2000, 500, 327, 60, desktop).x, 1024 - 327);
  EXPECT_EQ(marvex::panel_shown_place(100, -300, 327, 60, desktop).y, 0);
}
