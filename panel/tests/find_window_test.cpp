// Finding the video window: caption containing a text, class containing a
// text, first in the window system's order; the video client's window by
// its class and, once known, by the process the panel started.
#include "find_window.h"

#include "backend/backend.h"

#include <gtest/gtest.h>

#include <win/user.h>

#include <algorithm>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FindWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::use_headless_display(800, 600);
    for (const char* name : {"MARVEX", "Editor", "MARVEXClone"}) {
      win::WNDCLASS wc;
      wc.lpfnWndProc = win::DefWindowProc;
      wc.lpszClassName = name;
      win::RegisterClass(&wc);
    }
  }
  // A hidden top-level window, put on top of all others.
  win::HWND make(const char* class_name, const std::string& caption) {
    win::HWND h = win::CreateWindowEx(0, class_name, caption.c_str(), win::WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, nullptr, nullptr);
    win::SetWindowPos(h, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
    return h;
  }
};

TEST_F(FindWindowTest, TheVideoWindowNeedsCaptionAndClass) {
  EXPECT_EQ(marvex::find_video_window(), nullptr);
  win::HWND video = make("MARVEX", "MARVEX");
  // An editor showing the settings file is on top, but is no video client.
  win::HWND editor = make("Editor", "MARVEX.INI - Editor");
  EXPECT_EQ(marvex::find_video_window(), video);
  // With no class text any caption holding the word is taken, the first in order.
  EXPECT_EQ(marvex::FindWindowByCaption("MARVEX", ""), editor);
  win::DestroyWindow(video);
  EXPECT_EQ(marvex::find_video_window(), nullptr);
}

TEST_F(FindWindowTest, TextsMatchAsCaseSensitiveSubstrings) {
  win::HWND lower = make("MARVEX", "marvex");
  EXPECT_EQ(marvex::find_video_window(), nullptr);
  win::HWND clone = make("MARVEXClone", "old MARVEX window");
  EXPECT_EQ(marvex::find_video_window(), nullptr) << "the class is MARVEX itself";
  win::HWND video = make("MARVEX", "old MARVEX window");
  EXPECT_EQ(marvex::find_video_window(), video);
  EXPECT_EQ(marvex::FindWindowByCaption("marvex", "MARVEX"), lower);
  EXPECT_EQ(marvex::FindWindowByCaption("MARVEX", "Clone"), clone);
  EXPECT_EQ(marvex::FindWindowByCaption("MARVEX", "Editor"), nullptr);
}

TEST_F(FindWindowTest, OnlyTheFirst254CaptionCharactersCount) {
  make("MARVEX", std::string(249, '.') + "MARVEX");  // ends at character 255
  EXPECT_EQ(marvex::find_video_window(), nullptr);
  win::HWND fits = make("MARVEX", std::string(248, '.') + "MARVEX");
  EXPECT_EQ(marvex::find_video_window(), fits);
}

// Once the panel has started the video client, only windows of that
// process (or of processes it started) count: another program's window
// that claims the name is never taken, whenever it appears.
TEST_F(FindWindowTest, OnceStartedOnlyTheStartedProcessFamilyCounts) {
  pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    ::pause();
    ::_exit(0);
  }
  pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  win::HWND video = make("MARVEX", "MARVEX");  // a window of this process
  struct Case {
    const char* name;
    win::DWORD started;
    bool found;
  } cases[] = {
      {"nothing started yet", 0, true},
      {"this process started", static_cast<win::DWORD>(::getpid()), true},
      {"a launcher that started this process", static_cast<win::DWORD>(::getppid()), true},
      {"another process started", static_cast<win::DWORD>(other), false},
      {"the started process is gone", static_cast<win::DWORD>(dead), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marvex::set_video_process(c.started);
    EXPECT_EQ(marvex::find_video_window(), c.found ? video : nullptr);
  }
  marvex::set_video_process(0);
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
}

// A window found at start-up is attached to only when its process runs
// the program Run names, however Run spells it.
TEST(ProcessRuns, TheProgramRunNamesAndNoOther) {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  ASSERT_GT(n, 0);
  const std::string self(buf, static_cast<std::size_t>(n));
  std::string windows = self;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  const auto me = static_cast<win::DWORD>(::getpid());
  struct Case {
    const char* name;
    win::DWORD pid;
    std::string run;
    bool runs;
  } cases[] = {
      {"its own path", me, self, true},
      {"with backslashes", me, windows, true},
      {"with .EXE", me, self + ".EXE", true},
      {"another program", me, "/bin/sh", false},
      {"a bare name nowhere", me, "telvana-no-such-program", false},
      {"empty Run", me, "", false},
      {"no process", 0, self, false},
  };
  for (const Case& c : cases) EXPECT_EQ(marvex::process_runs(c.pid, c.run), c.runs) << c.name;
}

}  // namespace
