// The component pack's slider as the panel uses it (vertical, 0..1000 in
// steps of 10, 25 x 30): OnChange exactly when the value changes, from the
// program, the keys, the mouse and the wheel; the bevel and focus mark.
#include <forms/rxslider.h>

#include "forms_support.h"

namespace forms_test {
namespace {

class Slider : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBounds(100, 100, 200, 120);
    slider = new TRxSlider(form);
    slider->SetParent(form);
    slider->SetBounds(105, 21, 25, 30);
    slider->SetOrientation(TSliderOrientation::soVertical);
    slider->SetMaxValue(1000);
    slider->SetIncrement(10);
    slider->OnChange = [this](TObject*) { seen.push_back(slider->Value()); };
    form->Show();
    hl::advance(0);
  }

  TPoint thumb_centre() const {
    win::RECT t = slider->model().thumb_rect();
    return on_screen(slider, (t.left + t.right) / 2, (t.top + t.bottom) / 2);
  }

  TForm* form = nullptr;
  TRxSlider* slider = nullptr;
  std::vector<int> seen;
};

TEST_F(Slider, SettingTheCurrentValueRaisesNothing) {
  struct Case { int set; std::vector<int> events; };
  const Case cases[] = {
      {0, {}},          // already 0
      {1500, {1000}},   // clamped to the maximum
      {1000, {}},       // the clamped value again
      {2000, {}},       // clamps to what it already is
      {995, {995}},
      {-20, {0}},
  };
  for (const Case& c : cases) {
    seen.clear();
    slider->SetValue(c.set);
    EXPECT_EQ(seen, c.events) << c.set;
  }
  slider->SetValue(150);
  seen.clear();
  slider->SetMaxValue(200);  // a range that still holds the value
  EXPECT_TRUE(seen.empty());
  slider->SetMaxValue(100);
  EXPECT_EQ(seen, (std::vector<int>{100}));
}

TEST_F(Slider, KeysStepByTheIncrementAndStopAtTheEnds) {
  slider->SetFocus();
  hl::advance(0);
  for (win::UINT vk : {win::VK_UP, win::VK_RIGHT, win::VK_DOWN, win::VK_PRIOR, win::VK_END, win::VK_UP,
                       win::VK_HOME, win::VK_DOWN}) {
    hl::key_press(vk);
    hl::advance(0);
  }
  // Up/Right +10, Down -10, Page Up a tenth of the range, End the top
  // (Up there changes nothing), Home the bottom (Down there neither).
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 10, 110, 1000, 0}));
}

TEST_F(Slider, ThumbFollowsADragAndAPressBesideItSteps) {
  TPoint c = thumb_centre();
  // Pressing above the thumb raises by one step, then repeats while held.
  hl::mouse_move(c.X, c.Y - 10);
  hl::mouse_down(c.X, c.Y - 10);
  hl::advance(0);
  EXPECT_EQ(seen, (std::vector<int>{10}));
  hl::advance(5000);
  hl::mouse_up(c.X, c.Y - 10);
  hl::advance(0);
  std::size_t stepped = seen.size();
  EXPECT_GT(stepped, 2u);
  for (std::size_t i = 0; i < stepped; ++i) EXPECT_EQ(seen[i], 10 * static_cast<int>(i + 1));
  // The repeat stopped once the thumb was under the pointer.
  win::RECT t = slider->model().thumb_rect();
  TPoint local = slider->ScreenToClient(TPoint{c.X, c.Y - 10});
  EXPECT_TRUE(local.Y >= t.top - 1 && local.Y < t.bottom + 1) << local.Y << " " << t.top;

  // Dragging the thumb to the very top gives the maximum; values snap to steps.
  seen.clear();
  c = thumb_centre();
  hl::mouse_move(c.X, c.Y);
  hl::mouse_down(c.X, c.Y);
  for (int dy = 1; dy <= 40; dy += 3) {
    hl::mouse_move(c.X, c.Y - dy);
    hl::advance(0);
  }
  hl::mouse_up(c.X, c.Y - 40);
  hl::advance(0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1000);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i] % 10, 0) << seen[i];
    if (i > 0) {
      EXPECT_NE(seen[i], seen[i - 1]);  // only changes are reported
    }
  }
}

TEST_F(Slider, SmoothSlidersTakeEveryValueAndTheWheelSteps) {
  slider->SetOptions(TSliderOptions{soShowFocus, soSmooth});
  TPoint c = thumb_centre();
  hl::mouse_move(c.X, c.Y);
  hl::mouse_down(c.X, c.Y);
  hl::mouse_move(c.X, c.Y - 7);
  hl::mouse_up(c.X, c.Y - 7);
  hl::advance(0);
  ASSERT_EQ(seen.size(), 1u);
  TPoint dropped = slider->ScreenToClient(TPoint{c.X, c.Y - 7});
  EXPECT_EQ(seen[0], slider->model().value_at(win::POINT{dropped.X, dropped.Y}));
  EXPECT_NE(seen[0] % 10, 0);  // a smooth slider does not snap
  seen.clear();
  slider->SetValue(500);
  seen.clear();
  hl::wheel(c.X, c.Y, 240);
  hl::advance(0);
  EXPECT_EQ(seen, (std::vector<int>{520}));
}

TEST_F(Slider, FocusMarkAndBevelFrameTheSlider) {
  slider->SetColor(clGray);
  slider->SetFocus();
  hl::advance(0);
  TPoint corner = on_screen(slider, 0, 0);
  EXPECT_NE(screen_pixel(corner.X, corner.Y), clGray);  // the dotted frame
  slider->SetOptions(TSliderOptions{});
  hl::advance(0);
  EXPECT_EQ(screen_pixel(corner.X, corner.Y), clGray);
  // A lowered bevel darkens the top-left edge, a raised one lights it.
  slider->SetBevelStyle(TPanelBevel::bvLowered);
  hl::advance(0);
  EXPECT_EQ(screen_pixel(corner.X, corner.Y), TColor(ColorToRGB(clBtnShadow)));
  slider->SetBevelStyle(TPanelBevel::bvRaised);
  hl::advance(0);
  EXPECT_EQ(screen_pixel(corner.X, corner.Y), TColor(ColorToRGB(clBtnHighlight)));
}

}  // namespace
}  // namespace forms_test
