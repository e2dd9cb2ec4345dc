// The start-up's wait for the video window: found, the started program
// ended, or given up after about ten seconds.
#include "video_wait.h"

#include <gtest/gtest.h>

namespace {

using marvex::WaitEnd;

win::HWND fake_window() { return reinterpret_cast<win::HWND>(0x1234); }

struct Script {
  int appears_after = -1;  // pauses before the window is there (-1: never)
  int ends_after = -1;     // pauses before the program has ended (-1: never)
  int pauses = 0;
  int lookups = 0;
  unsigned paused_ms = 0;

  marvex::VideoWait wait() {
    return {[this]() -> win::HWND {
              ++lookups;
              return appears_after >= 0 && pauses >= appears_after ? fake_window() : nullptr;
            },
            [this](unsigned ms) {
              ++pauses;
              paused_ms += ms;
            },
            [this] { return ends_after >= 0 && pauses >= ends_after; }};
  }
};

TEST(VideoWait, AWindowAlreadyThereNeedsNoPause) {
  Script s{.appears_after = 0};
  marvex::WaitResult r = marvex::wait_for_video_window(s.wait());
  EXPECT_EQ(r.end, WaitEnd::Found);
  EXPECT_EQ(r.window, fake_window());
  EXPECT_EQ(s.pauses, 0);
}

TEST(VideoWait, PausesBetweenLookupsUntilTheWindowOpens) {
  Script s{.appears_after = 7};
  marvex::WaitResult r = marvex::wait_for_video_window(s.wait());
  EXPECT_EQ(r.end, WaitEnd::Found);
  EXPECT_EQ(s.pauses, 7);
  EXPECT_EQ(s.lookups, 8);
  EXPECT_EQ(s.paused_ms, 7 * marvex::kWaitPauseMs);
}

TEST(VideoWait, GivesUpWhenTheProgramEnds) {
  Script s{.ends_after = 3};
  marvex::WaitResult r = marvex::wait_for_video_window(s.wait());
  EXPECT_EQ(r.end, WaitEnd::ProgramEnded);
  EXPECT_EQ(r.window, nullptr);
  EXPECT_EQ(s.pauses, 3);
}

TEST(VideoWait, AWindowOpenedBeforeTheEndStillCounts) {
  Script s{.appears_after = 3, .ends_after = 3};
  EXPECT_EQ(marvex::wait_for_video_window(s.wait()).end, WaitEnd::Found);
}

TEST(VideoWait, GivesUpAfterTenSecondsWithoutTheWindow) {
  Script s;
  marvex::WaitResult r = marvex::wait_for_video_window(s.wait());
  EXPECT_EQ(r.end, WaitEnd::TimedOut);
  EXPECT_EQ(s.paused_ms, 10000u);
  EXPECT_EQ(s.lookups, s.pauses + 1);  // one last look after the last pause
}

}  // namespace
