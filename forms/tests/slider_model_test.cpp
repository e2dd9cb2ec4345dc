// The component pack slider's model on the panel's volume slider shape:
// 0..1000 in steps of 10, vertical, 25 x 30 with a 19 x 9 thumb picture.
#include <forms/slider_model.h>

#include <gtest/gtest.h>

using namespace forms;

namespace {
SliderModel volume() {
  SliderModel m;
  m.set_vertical(true);
  m.set_max_value(1000);
  m.set_increment(10);
  m.set_size(25, 30);
  m.set_thumb_size(19, 9);
  return m;
}
}  // namespace

TEST(SliderModel, ValueIsClampedAndOnlyADifferentValueCountsAsChange) {
  SliderModel m = volume();
  struct Case { int set; int value; bool changed; };
  for (Case c : {Case{0, 0, false}, Case{1500, 1000, true}, Case{1000, 1000, false},
                 Case{995, 995, true}, Case{-3, 0, true}}) {
    EXPECT_EQ(m.set_value(c.set), c.changed) << c.set;
    EXPECT_EQ(m.value(), c.value) << c.set;
  }
  EXPECT_EQ(m.stepped(3), 30);
  EXPECT_EQ(m.stepped(-1), 0);
  m.set_value(995);
  EXPECT_EQ(m.stepped(1), 1000);
  // Narrowing the range takes the value along and says so.
  EXPECT_TRUE(m.set_max_value(200));
  EXPECT_EQ(m.value(), 200);
}

TEST(SliderModel, VerticalThumbRisesWithTheValue) {
  SliderModel m = volume();
  win::RECT low = m.thumb_rect_at(0), high = m.thumb_rect_at(1000), mid = m.thumb_rect_at(500);
  EXPECT_GT(low.top, mid.top);
  EXPECT_GT(mid.top, high.top);
  EXPECT_GE(high.top, 0);
  EXPECT_LE(low.bottom, 30);
  EXPECT_EQ(low.right - low.left, 19);
  EXPECT_EQ(low.left, 3);  // centred across
  m.set_value(500);
  EXPECT_EQ(m.direction_to({12, high.top}), +1);
  EXPECT_EQ(m.direction_to({12, low.bottom - 1}), -1);
  EXPECT_EQ(m.direction_to({12, mid.top + 4}), 0);
}

TEST(SliderModel, DraggedValuesSnapToIncrementsUnlessSmooth) {
  SliderModel m = volume();
  m.set_max_value(995);  // the maximum is not a multiple of the step
  for (int y = -5; y < 35; ++y) {
    int v = m.value_at({12, y});
    EXPECT_TRUE(v % 10 == 0 || v == 995) << y << " gave " << v;
  }
  EXPECT_EQ(m.value_at({12, -5}), 995);
  EXPECT_EQ(m.value_at({12, 100}), 0);

  m.set_smooth(true);
  m.set_max_value(1000);
  bool off_step = false;
  for (int y = 0; y < 30; ++y) {
    int v = m.value_at({12, y});
    off_step |= v % 10 != 0;
    // Dropping the thumb where the pointer is puts its centre there.
    win::RECT t = m.thumb_rect_at(v);
    int centre = t.top + 9 / 2;
    if (v > 0 && v < 1000) {
      EXPECT_EQ(centre, y) << v;
    }
  }
  EXPECT_TRUE(off_step);
}
