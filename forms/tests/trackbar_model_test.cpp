// The track bar's model: clamping, steps and their notifications, ticks and
// the mapping between positions and pixels, on the size dialog's 160..1020
// bar of 150 x 17.
#include <forms/trackbar_model.h>

#include <gtest/gtest.h>

using namespace forms;

namespace {
TrackBarModel size_bar() {
  TrackBarModel m;
  m.set_max(1020);
  m.set_min(160);
  m.set_line_size(1);
  m.set_page_size(10);
  m.set_frequency(80);
  m.set_thumb_length(10);
  m.set_size(150, 17);
  return m;
}
}  // namespace

TEST(TrackBarModel, PositionIsClampedAndReportsChange) {
  TrackBarModel m = size_bar();
  EXPECT_EQ(m.position(), 160);
  struct Case { int set; int pos; bool changed; };
  for (Case c : {Case{320, 320, true}, Case{320, 320, false}, Case{5000, 1020, true},
                 Case{1021, 1020, false}, Case{-7, 160, true}}) {
    EXPECT_EQ(m.set_position(c.set), c.changed) << c.set;
    EXPECT_EQ(m.position(), c.pos) << c.set;
  }
  // A range that no longer holds the position moves it without a word.
  m.set_position(900);
  m.set_max(500);
  EXPECT_EQ(m.position(), 500);
  m.set_min(800);
  EXPECT_EQ(m.max(), 800);
  EXPECT_EQ(m.position(), 800);
}

TEST(TrackBarModel, StepsNotifyEvenWhenThePositionStays) {
  TrackBarModel m = size_bar();
  struct Step { TrackNotify (*act)(TrackBarModel&); TrackNotify code; int pos; };
  const Step steps[] = {
      {[](TrackBarModel& t) { return t.step_line(false); }, TrackNotify::LineUp, 160},  // at the end
      {[](TrackBarModel& t) { return t.step_line(true); }, TrackNotify::LineDown, 161},
      {[](TrackBarModel& t) { return t.step_page(true); }, TrackNotify::PageDown, 171},
      {[](TrackBarModel& t) { return t.step_page(false); }, TrackNotify::PageUp, 161},
      {[](TrackBarModel& t) { return t.go_end(true); }, TrackNotify::Bottom, 1020},
      {[](TrackBarModel& t) { return t.step_page(true); }, TrackNotify::PageDown, 1020},
      {[](TrackBarModel& t) { return t.go_end(false); }, TrackNotify::Top, 160},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.act(m), s.code);
    EXPECT_EQ(m.position(), s.pos);
  }
}

TEST(TrackBarModel, TicksEveryFrequencyFromTheMinimumPlusTheMaximum) {
  TrackBarModel m = size_bar();
  EXPECT_EQ(m.tick_positions(), (std::vector<int>{160, 240, 320, 400, 480, 560, 640, 720, 800, 880, 960, 1020}));
  m.set_frequency(0);
  EXPECT_EQ(m.tick_positions(), (std::vector<int>{160, 1020}));
  m.set_max(160);
  EXPECT_EQ(m.tick_positions(), (std::vector<int>{160}));
}

TEST(TrackBarModel, PixelsAndPositionsMapBothWays) {
  TrackBarModel m = size_bar();
  EXPECT_EQ(m.pixel_of(160), m.first_pixel());
  EXPECT_EQ(m.pixel_of(1020), m.last_pixel());
  EXPECT_LT(m.last_pixel(), 150);
  EXPECT_EQ(m.position_at(-100), 160);
  EXPECT_EQ(m.position_at(10000), 1020);
  for (int x = m.first_pixel(); x <= m.last_pixel(); ++x)
    EXPECT_EQ(m.pixel_of(m.position_at(x)), x) << x;

  // The thumb is centred on its position, points at the ticks below it,
  // and stays inside the control.
  m.set_position(590);
  win::RECT t = m.thumb_rect();
  EXPECT_EQ((t.left + t.right - 1) / 2, m.pixel_of(590));
  EXPECT_EQ(t.bottom - t.top, 10);
  EXPECT_GE(t.top, 0);
  EXPECT_LE(m.tick_offset() + m.tick_length(), 17);
  EXPECT_GE(m.tick_offset(), t.bottom);
  win::RECT c = m.channel_rect();
  EXPECT_GT(c.top, t.top);
  EXPECT_LT(c.bottom, t.bottom);
}
