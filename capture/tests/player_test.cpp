// The video window's picture seen through the overlay plane, as a presenter
// sees it: started it shows the tuned channel at the window's place, paused
// it holds still, moved it follows, stopped the plane is empty; a snapshot
// right after a channel change shows the new station.
#include "driver.h"
#include "player.h"
#include "sim_signal.h"

#include "overlay/overlay.h"

#include <gtest/gtest.h>

#include "tests/support/private_shm.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

using capture::Driver;
using capture::VideoPlayer;

namespace {

constexpr std::int64_t kNoon = 12 * 3600 * 1000;
constexpr std::uint32_t kKey = platform::kOverlayKeyPixel;

// A 400x300 key-coloured screen composited from the plane.
std::vector<std::uint32_t> screen(platform::OverlayReader& reader) {
  std::vector<std::uint32_t> px(400 * 300, kKey);
  reader.composite(px.data(), 400, 300, 400, win::RECT{0, 0, 400, 300});
  return px;
}

std::vector<std::uint32_t> reference(int channel, int w, int h, std::int64_t t) {
  capture::Signal s;
  std::vector<std::uint32_t> f(static_cast<std::size_t>(w) * h);
  s.render(channel, capture::PictureTransform(Driver::instance().picture()), f.data(), w, h, w, t);
  return f;
}

// The w x h block of `px` (400 wide) at (x, y).
std::vector<std::uint32_t> block(const std::vector<std::uint32_t>& px, int x, int y, int w, int h) {
  std::vector<std::uint32_t> out;
  for (int r = 0; r < h; ++r) out.insert(out.end(), px.begin() + (y + r) * 400 + x, px.begin() + (y + r) * 400 + x + w);
  return out;
}

class Player : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::overlay_use_display(nullptr);
    Driver::instance().set_channel(0, 1);
  }
  platform::OverlayReader reader;
};

}  // namespace

TEST_F(Player, ShowsTheChannelAtTheWindowAndFollowsIt) {
  VideoPlayer p(Driver::instance());
  p.place({50, 40}, {160, 120}, kNoon);
  EXPECT_EQ(reader.frame_counter(), 0u) << "nothing shows before the start";
  ASSERT_TRUE(p.start(kNoon));
  auto s = screen(reader);
  EXPECT_EQ(block(s, 50, 40, 160, 120), reference(1, 160, 120, kNoon));
  EXPECT_EQ(s[39 * 400 + 50], kKey);
  EXPECT_EQ(s[40 * 400 + 210], kKey);

  // Moved: the same picture at the new place. Resized: a frame of the new size.
  p.place({100, 90}, {160, 120}, kNoon);
  s = screen(reader);
  EXPECT_EQ(block(s, 100, 90, 160, 120), reference(1, 160, 120, kNoon));
  EXPECT_EQ(s[40 * 400 + 50], kKey);
  p.place({0, 0}, {240, 180}, kNoon + 40);
  EXPECT_EQ(block(screen(reader), 0, 0, 240, 180), reference(1, 240, 180, kNoon + 40));

  p.stop();
  EXPECT_EQ(reader.frame_counter(), 0u);
  EXPECT_EQ(screen(reader), std::vector<std::uint32_t>(400 * 300, kKey));
}

TEST_F(Player, TicksRenderNewFramesUnlessPaused) {
  VideoPlayer p(Driver::instance());
  p.place({0, 0}, {160, 120}, kNoon);
  ASSERT_TRUE(p.start(kNoon));
  std::uint64_t c0 = reader.frame_counter();
  p.tick(kNoon + 1000);
  std::uint64_t c1 = reader.frame_counter();
  EXPECT_NE(c1, c0);
  EXPECT_EQ(block(screen(reader), 0, 0, 160, 120), reference(1, 160, 120, kNoon + 1000));

  p.set_paused(true);
  p.tick(kNoon + 2000);
  EXPECT_EQ(reader.frame_counter(), c1) << "paused: no new frame";
  EXPECT_EQ(block(screen(reader), 0, 0, 160, 120), reference(1, 160, 120, kNoon + 1000));
  // Paused, a snapshot is the picture on screen.
  EXPECT_EQ(p.snapshot(kNoon + 3000).pixels, reference(1, 160, 120, kNoon + 1000));
  p.place({10, 10}, {160, 120}, kNoon + 2000);
  EXPECT_EQ(block(screen(reader), 10, 10, 160, 120), reference(1, 160, 120, kNoon + 1000)) << "follows moves";

  p.set_paused(false);
  p.tick(kNoon + 3000);
  EXPECT_EQ(block(screen(reader), 10, 10, 160, 120), reference(1, 160, 120, kNoon + 3000));
}

TEST_F(Player, SnapshotRightAfterAChannelChangeShowsTheNewStation) {
  VideoPlayer p(Driver::instance());
  p.place({0, 0}, {160, 120}, kNoon);
  ASSERT_TRUE(p.start(kNoon));
  for (int channel : {3, 42, 0, 57}) {
    Driver::instance().set_channel(0, static_cast<std::uint16_t>(channel));
    capture::Picture shot = p.snapshot(kNoon + 40);
    ASSERT_EQ(shot.width, 160);
    ASSERT_EQ(shot.height, 120);
    EXPECT_EQ(shot.pixels, reference(channel, 160, 120, kNoon + 40)) << "channel " << channel;
  }
}

// When the plane cannot be had (here a read-only /dev/shm, in a mount
// namespace of the child's own), the picture does not start, no plane is
// left behind, and the user is told once per start.
TEST(PlayerWithoutPlane, TellsTheUserOnceAndLeavesNoPlane) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!telvana::test::enter_private_shm("size=1m", true)) _exit(77);
    platform::overlay_use_display(nullptr);
    int told = 0;
    std::string text;
    VideoPlayer p(Driver::instance());
    p.report = [&](const char* t) {
      ++told;
      text = t;
    };
    p.place({0, 0}, {160, 120}, kNoon);
    if (p.start(kNoon)) _exit(1);
    p.tick(kNoon + 40);
    if (told != 1 || text.find("/dev/shm") == std::string::npos) _exit(2);
    if (access(("/dev/shm" + platform::overlay_plane_name()).c_str(), F_OK) == 0) _exit(3);
    if (p.start(kNoon) || told != 2) _exit(4);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here (unshare refused)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Player, EveryFrameThroughThePlaneIsTheWholePictureOfItsMoment) {
  // The driver draws into the plane's buffers by turns, each over what it
  // held two frames before; moves, a new size and a channel change between.
  VideoPlayer p(Driver::instance());
  Driver::instance().set_channel(0, 8);  // a ticker, a clock
  p.place({0, 0}, {160, 120}, kNoon);
  ASSERT_TRUE(p.start(kNoon));
  struct Step {
    std::int64_t t;
    int channel, x, w;
  } steps[] = {{40, 8, 0, 160},   {80, 8, 0, 160},    {120, 8, 0, 160},   {1000, 8, 0, 160}, {1040, 8, 30, 160},
               {1080, 8, 30, 160}, {1120, 8, 30, 160}, {1160, 8, 30, 200}, {1200, 8, 30, 200}, {1240, 8, 30, 160},
               {1280, 8, 30, 160}, {1320, 42, 30, 160}, {1360, 42, 30, 160}, {1400, 0, 30, 160}, {1440, 42, 30, 160},
               {1480, 42, 30, 160}, {1520, 42, 30, 160}};
  int channel = 8;
  for (const Step& s : steps) {
    if (s.channel != channel) Driver::instance().set_channel(0, static_cast<std::uint16_t>(channel = s.channel));
    p.place({s.x, 0}, {s.w, 120}, kNoon + s.t);
    p.tick(kNoon + s.t);
    EXPECT_EQ(block(screen(reader), s.x, 0, s.w, 120), reference(channel, s.w, 120, kNoon + s.t))
        << "at +" << s.t << " ms, channel " << channel;
  }
}
