// The track bar on the size dialog's settings: when OnChange runs (every
// scroll notification the user causes, a changed Position from the
// program), driven by keys and the mouse.
#include <forms/trackbar.h>

#include "forms_support.h"

namespace forms_test {
namespace {

class TrackBar : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBounds(100, 100, 200, 80);
    bar = new TTrackBar(form);
    bar->SetParent(form);
    bar->SetBounds(9, 13, 150, 17);
    bar->SetMax(1020);
    bar->SetMin(160);
    bar->SetPosition(160);
    bar->SetLineSize(1);
    bar->SetPageSize(10);
    bar->SetFrequency(80);
    bar->SetThumbLength(10);
    bar->OnChange = [this](TObject*) { seen.push_back(bar->Position()); };
    form->Show();
    hl::advance(0);
  }

  // The pixel of the channel where a position's thumb centre lies.
  int x_of(int pos) const { return bar->model().pixel_of(pos); }
  int mid_y() const {
    win::RECT t = bar->model().thumb_rect();
    return (t.top + t.bottom) / 2;
  }

  TForm* form = nullptr;
  TTrackBar* bar = nullptr;
  std::vector<int> seen;  // Position at each OnChange
};

TEST_F(TrackBar, SettingThePositionRunsOnChangeOnlyForADifferentValue) {
  bar->SetPosition(160);
  EXPECT_TRUE(seen.empty());
  bar->SetPosition(320);
  bar->SetPosition(320);
  bar->SetPosition(5000);  // clamped to 1020
  bar->SetPosition(1020);
  EXPECT_EQ(seen, (std::vector<int>{320, 1020}));
  seen.clear();
  bar->SetMax(500);  // moves the position quietly
  EXPECT_EQ(bar->Position(), 500);
  EXPECT_TRUE(seen.empty());
}

TEST_F(TrackBar, EveryKeyPressAndReleaseNotifies) {
  bar->SetFocus();
  hl::advance(0);
  struct Case { win::UINT vk; int pos; };
  // Left at the minimum changes nothing and still notifies twice.
  for (Case c : {Case{win::VK_LEFT, 160}, Case{win::VK_RIGHT, 161}, Case{win::VK_NEXT, 171},
                 Case{win::VK_UP, 170}, Case{win::VK_END, 1020}, Case{win::VK_DOWN, 1020},
                 Case{win::VK_PRIOR, 1010}, Case{win::VK_HOME, 160}}) {
    seen.clear();
    hl::key_down(c.vk);
    hl::advance(0);
    EXPECT_EQ(seen, (std::vector<int>{c.pos})) << c.vk << " down";
    hl::key_up(c.vk);
    hl::advance(0);
    EXPECT_EQ(seen, (std::vector<int>{c.pos, c.pos})) << c.vk << " up";
  }
}

TEST_F(TrackBar, AHeldClickPagesUntilTheThumbReachesThePointer) {
  TPoint target = on_screen(bar, x_of(300), mid_y());
  hl::mouse_move(target.X, target.Y);
  hl::mouse_down(target.X, target.Y);
  hl::advance(0);
  EXPECT_EQ(seen, (std::vector<int>{170}));
  hl::advance(3000);
  int pos = bar->Position();
  win::RECT thumb = bar->model().thumb_rect();
  EXPECT_TRUE(x_of(300) >= thumb.left && x_of(300) < thumb.right) << pos;
  EXPECT_EQ((pos - 160) % 10, 0);
  std::size_t steps = seen.size();
  EXPECT_EQ(steps, static_cast<std::size_t>((pos - 160) / 10));
  hl::advance(1000);
  EXPECT_EQ(seen.size(), steps);  // no further steps once there
  hl::mouse_up(target.X, target.Y);
  hl::advance(0);
  ASSERT_EQ(seen.size(), steps + 1);  // the release
  EXPECT_EQ(seen.back(), pos);
  EXPECT_TRUE(bar->Focused());
}

TEST_F(TrackBar, DraggingTheThumbNotifiesEachNewPositionAndTheRelease) {
  bar->SetPosition(400);
  seen.clear();
  TPoint grab = on_screen(bar, x_of(400), mid_y());
  hl::mouse_move(grab.X, grab.Y);
  hl::mouse_down(grab.X, grab.Y);
  hl::advance(0);
  EXPECT_TRUE(seen.empty());  // pressing the thumb moves nothing
  for (int dx = 1; dx <= 20; ++dx) {
    hl::mouse_move(grab.X + dx, grab.Y);
    hl::advance(0);
  }
  int pos = bar->Position();
  EXPECT_EQ(pos, bar->model().position_at(x_of(400) + 20));
  std::size_t moves = seen.size();
  EXPECT_GE(moves, 10u);
  EXPECT_LE(moves, 20u);
  hl::mouse_move(grab.X + 20, grab.Y + 40);  // off the bar, same column: no new position
  hl::mouse_up(grab.X + 20, grab.Y + 40);
  hl::advance(0);
  ASSERT_EQ(seen.size(), moves + 2);  // thumb released, track ended: the same size twice
  EXPECT_EQ(seen[moves], pos);
  EXPECT_EQ(seen[moves + 1], pos);
}

TEST_F(TrackBar, TypedKeysReachOnKeyPress) {
  std::vector<TKeyChar> typed;
  bar->OnKeyPress = [&](TObject*, TKeyChar& k) { typed.push_back(k); };
  bar->SetFocus();
  hl::key_press(win::VK_RETURN);
  hl::key_press(win::VK_ESCAPE);
  hl::advance(0);
  EXPECT_EQ(typed, (std::vector<TKeyChar>{U'\r', U'\x1b'}));
}

}  // namespace
}  // namespace forms_test
