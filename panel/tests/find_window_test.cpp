// Finding the video window: caption containing a text, class containing a
// text, first in the window system's order.
#include "find_window.h"

#include "backend/backend.h"

#include <gtest/gtest.h>

#include <win/user.h>

#include <string>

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
  EXPECT_EQ(marvex::find_video_window(), clone);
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

}  // namespace
