// The window-free rules of the video client: steps at their edges, the
// placement arithmetic, channel marks, picture limits, the configuration
// dialog's decisions and the geometry that gets written.
#include "logic.h"

#include "client_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace vexel;

// A step snaps when the limit is at most 50 away: 950 goes up to 1000 and 50 down to 0, while 949
// gives 999 and 51 gives 1. Above the range, up returns to the limit but down only subtracts, so
// 1500 becomes 1450 and not 1000.
TEST(Steps, VolumeMovesBy50AndSnapsToTheLimitsFromWithinOneStep) {
  struct Case { WORD from, up, down; };
  const Case cases[] = {
      {0, 50, 0},     {40, 90, 0},     {50, 100, 0},    {51, 101, 1},
      {949, 999, 899}, {950, 1000, 900}, {960, 1000, 910}, {1000, 1000, 950},
      {1500, 1000, 1450},  // a value set by CMD_SET_VOLUME beyond the range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(volumeUp(c.from), c.up) << c.from;
    EXPECT_EQ(volumeDown(c.from), c.down) << c.from;
  }
}

// The count is 125 throughout. Channel 0 steps up to 1 and down to 125. A channel far above the
// count wraps to 1 on the way up, but down only subtracts one, so 65533 gives 65532.
TEST(Steps, ChannelUpWrapsToOneAndDownWrapsFromTwoToTheCount) {
  struct Case { WORD from, up, down; };
  const Case cases[] = {
      {125, 1, 124}, {124, 125, 123}, {1, 2, 125}, {2, 3, 125},
      {3, 4, 2},     {0, 1, 125},     {65533, 1, 65532},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(channelUp(c.from, 125), c.up) << c.from;
    EXPECT_EQ(channelDown(c.from, 125), c.down) << c.from;
  }
}

// The position -0x30005 is 0xFFFCFFFB as 32 bits, so its high word reads as -4 and its low word as
// -5. The size 10485880 is 160 * 65536 + 120. A size of 0xFFFF must read as 65535 and not as -1,
// because sizes are unsigned.
TEST(Packing, EachPackingReadsItsWordsWithTheRightSign) {
  struct Case { Packing packing; LPARAM lParam; LONG a, b; };
  const Case cases[] = {
      {Packing::Value16, 0x00010005, 5, 0},
      {Packing::Whole, -70000, -70000, 0},
      {Packing::Position, -0x30005, -4, -5},
      {Packing::Position, packPair(100, 500), 100, 500},
      {Packing::Size, 10485880, 160, 120},
      {Packing::Size, static_cast<LPARAM>(0xFFFF0001u), 65535, 1},
      {Packing::None, 12345, 0, 0},
  };
  for (const Case& c : cases) {
    const CommandValue v = unpackCommandValue(c.packing, c.lParam);
    EXPECT_EQ(v.a, c.a) << c.lParam;
    EXPECT_EQ(v.b, c.b) << c.lParam;
  }
}

// The middle of the panel's video area lies 84 to the right of the panel's left edge, so a width
// of 300 gives 100 + 84 - 150 = 34. The bottom edge rests on y: 500 - 250 = 250.
TEST(Placement, MoveAboveCentresOnThePanelsVideoAreaAndRestsOnItsTop) {
  EXPECT_EQ(moveAbovePosition(100, 500, 300, 250).x, 34);
  EXPECT_EQ(moveAbovePosition(100, 500, 300, 250).y, 250);
  EXPECT_EQ(moveAbovePosition(100, 500, 400, 250).x, 64);
  EXPECT_EQ(moveAbovePosition(100, 500, 320, 264).x, 104);
  // Truncation towards zero of an odd width, and negative coordinates.
  EXPECT_EQ(moveAbovePosition(-4, -5, 161, 10).x, -4 + 84 - 80);
  EXPECT_EQ(moveAbovePosition(-4, -5, 161, 10).y, -15);
}

// The frame is the outer size less the client size, here 8 x 28, and is added to the request: 640
// + 8 = 648 and 480 + 28 = 508. Centring uses the client size without the frame, so left is (800 -
// 640) / 2 = 80 and not 76.
TEST(Placement, VideoSizeKeepsTheFrameAndCentresOnTheRequestedClientSize) {
  const RECT outer{10, 20, 10 + 328, 20 + 268};  // 4-pixel frame, 24-pixel caption
  const RECT client{0, 0, 320, 240};
  const RECT kept = videoSizeRect(outer, client, 640, 480, false, 800, 600);
  EXPECT_EQ(kept.left, 10);
  EXPECT_EQ(kept.top, 20);
  EXPECT_EQ(kept.right - kept.left, 648);
  EXPECT_EQ(kept.bottom - kept.top, 508);
  const RECT centred = videoSizeRect(outer, client, 640, 480, true, 800, 600);
  EXPECT_EQ(centred.left, 80);
  EXPECT_EQ(centred.top, 60);
  EXPECT_EQ(centred.right - centred.left, 648);
}

// The frame takes 8 in each direction here. The smallest height also has to hold the ribbon, 8 +
// 24 + 120 = 152, and drops to 128 when the ribbon's height is 0; the width does not depend on the
// ribbon.
TEST(Placement, MinimumTrackSizeKeepsA160By120VideoArea) {
  const RECT outer{0, 0, 328, 272};
  const RECT client{0, 0, 320, 264};
  EXPECT_EQ(minimumTrackSize(outer, client, 24).x, 168);
  EXPECT_EQ(minimumTrackSize(outer, client, 24).y, 8 + 24 + 120);
  EXPECT_EQ(minimumTrackSize(outer, client, 0).y, 8 + 120);
}

// The table has one entry more than the channel count, so a channel number is its own index and
// entry 0 exists too. It starts with every entry marked, as start-up leaves it.
class Marks : public ::testing::Test {
protected:
  static constexpr WORD kCount = 125;
  std::vector<DWORD> marks = std::vector<DWORD>(kCount + 1, 1);

  // Replays a scan: all marks are cleared, then each channel from 1 to the count is reported once
  // through markFound, with a found flag of 1 for the listed channels and 0 for the others. Entry
  // 0 is never reported and so stays clear.
  void scanFinding(std::initializer_list<LONG> found) {
    std::fill(marks.begin(), marks.end(), 0);
    for (LONG channel = 1; channel <= kCount; ++channel) {
      bool station = false;
      for (LONG f : found) station = station || f == channel;
      markFound(channel, station ? 1 : 0, kCount, marks.data());
    }
  }
};

// The walks skip unmarked channels and carry on past the end of the table: up from 9 comes round
// to 3, and down from 3 comes round to 9.
TEST_F(Marks, SteppingAfterAScanVisitsOnlyFoundChannelsAndWraps) {
  scanFinding({3, 5, 9});
  EXPECT_EQ(nextEnabled(5, kCount, marks.data()), 9);
  EXPECT_EQ(nextEnabled(9, kCount, marks.data()), 3);
  EXPECT_EQ(prevEnabled(3, kCount, marks.data()), 9);
  EXPECT_EQ(prevEnabled(9, kCount, marks.data()), 5);
}

// With no mark set, a walk must end after one pass and give back the channel it started from,
// rather than search for ever.
TEST_F(Marks, AScanThatFoundNothingKeepsTheCurrentChannel) {
  scanFinding({});
  EXPECT_EQ(nextEnabled(5, kCount, marks.data()), 5);
  EXPECT_EQ(prevEnabled(5, kCount, marks.data()), 5);
}

// The two directions treat entry 0 differently. It is marked like the others, so down from 1 stops
// there, but up from 125 goes straight to 1 and passes it over.
TEST_F(Marks, WithAllEnabledDownReachesZeroAndUpWrapsToOne) {
  EXPECT_EQ(prevEnabled(1, kCount, marks.data()), 0);
  EXPECT_EQ(nextEnabled(kCount, kCount, marks.data()), 1);
  EXPECT_EQ(nextEnabled(0, kCount, marks.data()), 1);
}

TEST_F(Marks, ToggleTwiceRestoresAndCallbacksOutsideTheTableChangeNothing) {
  toggleEnabled(7, kCount, marks.data());
  EXPECT_EQ(marks[7], 0u);
  toggleEnabled(7, kCount, marks.data());
  EXPECT_EQ(marks[7], 1u);

  // All marks are cleared first, so a mark wrongly set by one of the next three calls shows up in
  // the count of zeros, which must be the whole table of 126 entries.
  scanFinding({});
  EXPECT_FALSE(markFound(126, 1, kCount, marks.data()));
  EXPECT_FALSE(markFound(7, 0, kCount, marks.data()));
  EXPECT_FALSE(markFound(7, 0x10000, kCount, marks.data()));  // found flag's low word is 0
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 0u), kCount + 1);
  // A channel whose high word is set marks the channel of its low word.
  EXPECT_TRUE(markFound(0x10007, 1, kCount, marks.data()));
  EXPECT_EQ(marks[7], 1u);
}

// 65533 is what the command line's -3 becomes as a 16-bit channel, so a current channel far
// outside the table can really occur.
TEST_F(Marks, ChannelsBeyondTheTableAreNeverIndexedAndWalksEnd) {
  // Only the table itself exists: a read or write past it is caught by ASan.
  std::vector<DWORD> table(kCount + 1, 0);
  // With a single mark, walks from outside the table must come back into it and find channel 4 in
  // both directions.
  table[4] = 1;
  toggleEnabled(65533, kCount, table.data());
  EXPECT_EQ(nextEnabled(65533, kCount, table.data()), 4);
  EXPECT_EQ(prevEnabled(65533, kCount, table.data()), 4);
  // Once that mark is gone the walks return 65533 unchanged; the current channel is kept even
  // though it is not in the table.
  table[4] = 0;
  EXPECT_EQ(nextEnabled(65533, kCount, table.data()), 65533);
  EXPECT_EQ(prevEnabled(65533, kCount, table.data()), 65533);
  // A tuner with no channels: a table of one entry.
  DWORD single = 1;
  EXPECT_EQ(nextEnabled(0, 0, &single), 0);
  EXPECT_EQ(prevEnabled(0, 0, &single), 0);
  EXPECT_EQ(nextEnabled(5, 0, &single), 5);
  // No table at all.
  EXPECT_EQ(nextEnabled(5, kCount, nullptr), 5);
  EXPECT_FALSE(markFound(126, 1, kCount, nullptr));
}

// In each row the first id resets, the next steps up by 10 and the one after steps down by 10. The
// result is clamped: 195 + 10 stops at 200, 15 - 10 at 10 and -175 - 10 at -180. The smallest and
// largest 32-bit values check that a step cannot overflow before it is clamped.
TEST(Picture, StepsAndResetsClampToTheRowsLimits) {
  struct Case { WORD id; LONG from, to; };
  const Case cases[] = {
      {10011, 195, 200}, {10012, 15, 10},  {10012, 5, 10},   {10011, 5, 15},
      {10011, 500, 200}, {10010, 42, 100}, {10031, 175, 180}, {10032, -175, -180},
      {10030, 90, 0},    {10020, 7, 100},  {10041, 200, 200}, {10042, -2147483647 - 1, 10},
      {10041, 2147483647, 200},
  };
  for (const Case& c : cases) {
    const PictureRow* row = pictureRowFor(c.id);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(pictureValue(*row, c.id, c.from), c.to) << c.id << " from " << c.from;
  }
  // 10013 follows the three ids of the first row and 10050 lies beyond the rows used above; an id
  // that belongs to no row gives null, so callers have to test for it.
  EXPECT_EQ(pictureRowFor(10013), nullptr);
  EXPECT_EQ(pictureRowFor(10050), nullptr);
}

// The state after start-up with default geometry. The configuration tests rely on its sizable
// frame being on and its caption and menu being off.
ClientState freshState() {
  ClientState state;
  initClientState(state, StoredGeometry{});
  return state;
}

// The boxes are read from the state before each change, so just the one box differs when they are
// applied. A menu choice without a caption changes nothing visible and so needs no new window.
TEST(Configuration, OnlyFrameCaptionOrAVisibleMenuChangeNeedANewWindow) {
  struct Case {
    const char* name;
    void (*change)(ConfigBoxes&);
    int result;
  };
  const Case cases[] = {
      {"nothing", [](ConfigBoxes&) {}, 0},
      {"on top", [](ConfigBoxes& b) { b.onTop = true; }, 0},
      {"centre", [](ConfigBoxes& b) { b.center = true; }, 0},
      {"ribbon", [](ConfigBoxes& b) { b.ribbon = true; }, 0},
      {"cursor", [](ConfigBoxes& b) { b.transparentCursor = true; }, 0},
      {"menu without caption", [](ConfigBoxes& b) { b.menu = true; }, 0},
      {"sizable", [](ConfigBoxes& b) { b.sizable = false; }, 1},
      {"caption", [](ConfigBoxes& b) { b.caption = true; }, 1},
  };
  for (const Case& c : cases) {
    ClientState state = freshState();
    ConfigBoxes boxes = configBoxesFor(state);
    c.change(boxes);
    EXPECT_EQ(applyConfiguration(state, boxes), c.result) << c.name;
  }

  // With the caption shown, the menu box alone re-creates the window.
  ClientState state = freshState();
  // The caption is set before the boxes are read, so it counts as already shown and the menu box
  // is the sole difference.
  state.showCaption = 1;
  ConfigBoxes boxes = configBoxesFor(state);
  boxes.menu = true;
  EXPECT_EQ(applyConfiguration(state, boxes), 1);
  EXPECT_EQ(state.showMenu, 1);
  EXPECT_EQ(state.savedMenuChoice, 1);
}

// While the caption is off the menu box is cleared and disabled, so the choice has to live in
// savedMenuChoice. Taking the cleared box at face value would lose it.
TEST(Configuration, TheMenuChoiceSurvivesUncheckingTheCaption) {
  ClientState state = freshState();
  state.showCaption = 1;
  state.showMenu = 1;
  state.savedMenuChoice = 1;
  ConfigBoxes boxes = configBoxesFor(state);
  ASSERT_TRUE(boxes.menu && boxes.menuEnabled);

  boxes.caption = false;
  captionToggled(state, boxes);
  EXPECT_FALSE(boxes.menu);
  EXPECT_FALSE(boxes.menuEnabled);
  boxes.caption = true;
  captionToggled(state, boxes);
  EXPECT_TRUE(boxes.menu);
  EXPECT_TRUE(boxes.menuEnabled);

  // OK with the caption off keeps the menu choice for the next time.
  boxes.caption = false;
  captionToggled(state, boxes);
  // The 1 comes from the caption change. The cleared menu box is not taken as a choice, so both
  // menu fields stay 1.
  EXPECT_EQ(applyConfiguration(state, boxes), 1);
  EXPECT_EQ(state.showMenu, 1);
  EXPECT_EQ(state.savedMenuChoice, 1);
  // A dialog opened again on this state shows the menu box off and disabled until the caption is
  // checked, which brings the saved choice back.
  ConfigBoxes reopened = configBoxesFor(state);
  EXPECT_FALSE(reopened.menu);
  EXPECT_FALSE(reopened.menuEnabled);
  reopened.caption = true;
  captionToggled(state, reopened);
  EXPECT_TRUE(reopened.menu);
}

// The stored values are top, left, width and height. A negative top is written as 0. A width of
// 70000 cut to 16 bits would be 4464, so it has to be bounded while still a 32-bit value.
TEST(Geometry, StartValuesAndTheWrittenText) {
  ClientState state;
  state.volume = 77;
  initClientState(state, StoredGeometry{-12, 30, 70000, 200});
  EXPECT_EQ(state.volume, 0);
  EXPECT_EQ(state.sizableFrame, 1);
  EXPECT_EQ(state.userWindowSizes[2].width, 320);
  EXPECT_EQ(state.userWindowSizes[2].height, 240);
  EXPECT_EQ(state.videoWidth, 8192) << "bounded, not wrapped into 16 bits";

  // Whatever the settings file holds, the video area starts within bounds.
  struct Stored { LONG width, height; WORD expectedWidth, expectedHeight; };
  const Stored sizes[] = {{0, 0, 160, 120}, {-1, -1, 160, 120}, {70000, 70000, 8192, 8192},
                          {50, 30, 160, 120}, {8192, 8192, 8192, 8192}, {640, 121, 640, 121}};
  // Width is held to 160..8192 and height to 120..8192, each on its own; 640 x 121 lies inside and
  // passes unchanged.
  for (const Stored& size : sizes) {
    ClientState bounded;
    initClientState(bounded, StoredGeometry{0, 0, size.width, size.height});
    EXPECT_EQ(bounded.videoWidth, size.expectedWidth) << size.width;
    EXPECT_EQ(bounded.videoHeight, size.expectedHeight) << size.height;
  }

  GeometryText text = geometryText(state);
  EXPECT_STREQ(text.top, "0");
  EXPECT_STREQ(text.left, "30");
  EXPECT_STREQ(text.height, "200");

  // The default-position marker stays in the state, but the written text is 0 in its place.
  ClientState unset;
  initClientState(unset, StoredGeometry{});
  EXPECT_EQ(unset.windowLeft, kUseDefault);
  EXPECT_STREQ(geometryText(unset).left, "0");
}

// A minimised window's rectangles say nothing useful about its normal place, so that call leaves
// the state alone. Otherwise position comes from the outer rectangle and size from the video
// rectangle. The negative left is kept in the state and becomes 0 only in the text.
TEST(Geometry, RememberTakesTheWindowUnlessMinimised) {
  ClientState state;
  initClientState(state, StoredGeometry{40, 50, 320, 240});
  const RECT outer{-30, 60, 300, 400};
  const RECT video{0, 0, 640, 480};
  rememberGeometry(state, true, outer, &video);
  EXPECT_EQ(state.windowLeft, 50);
  EXPECT_EQ(state.videoWidth, 320);
  rememberGeometry(state, false, outer, &video);
  EXPECT_EQ(state.windowLeft, -30);
  EXPECT_EQ(state.windowTop, 60);
  EXPECT_EQ(state.videoWidth, 640);
  EXPECT_EQ(state.videoHeight, 480);
  EXPECT_STREQ(geometryText(state).left, "0");
}

// A sign must be followed directly by a digit, so "- 4" gives 0. Values out of range stop at the
// 32-bit limits. Start-up takes 0 as no channel and refuses to run, so text without a number and a
// null pointer have the same effect there.
TEST(CommandLine, ReadsLikeTheStandardConversion) {
  struct Case { const char* text; LONG value; };
  const Case cases[] = {
      {"7", 7},     {"  12", 12},   {"+5", 5},   {"-3", -3},  {"0", 0},
      {"", 0},      {"word", 0},    {"9x", 9},   {"- 4", 0},  {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(parseChannelArgument(c.text), c.value) << c.text;
  EXPECT_EQ(parseChannelArgument(nullptr), 0);
}

}  // namespace
