// The main window as a user handles it: dragging its frame, the cursor
// over the video, and the hot keys through the program's message loop.
#include "app.h"
#include "ids.h"
#include "program_fixture.h"

#include "user/headless/headless.h"

#include <win/user.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace vexel;
using vexel_test::Binding;
namespace headless = platform::headless;

class MainWindow : public vexel_test::ProgramFixture {
protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    writeSettings("[TV]\nTop=100\nLeft=100\nWidth=320\nHeight=240\n");
    installDriver(Binding::Win95);
  }
};

TEST_F(MainWindow, DraggingTheFrameSmallerStopsAtA160By120VideoArea) {
  for (bool ribbon : {false, true}) {
    SCOPED_TRACE(ribbon ? "with the ribbon" : "without the ribbon");
    TearDown();
    SetUp();
    ASSERT_TRUE(start({"5"}));
    if (ribbon) {
      g_client.showRibbon = 1;
      answerDialog(kOkId);
      command(CMD_CONFIGURE);
    }
    const win::RECT r = outerRect();
    // The size loop runs while the button is down; the pointer moves and
    // lets go from inside it.
    headless::mouse_down(r.right - 2, r.bottom - 2);
    later([&] { headless::mouse_move(r.left + 20, r.top + 20); });
    later([&] { headless::mouse_up(r.left + 20, r.top + 20); });
    headless::advance(50);
    EXPECT_EQ(videoSize().cx, 160);
    EXPECT_EQ(videoSize().cy, 120);
    win::RECT client;
    win::GetClientRect(mainWindow(), &client);
    EXPECT_EQ(client.bottom, 120 + (ribbon ? kRibbonHeight : 0));
  }
}

TEST_F(MainWindow, TheCursorOverTheVideoIsTheCameraOrTheTransparentOne) {
  for (const char* file : {"CAMERA.cur", "TRANSPARENT.cur"})
    std::filesystem::create_symlink(std::string(TELVANA_BIN_DIR) + "/" + file, folder() + "/" + file);
  ASSERT_TRUE(start({"5"}));
  ASSERT_NE(g_windows.cameraCursor, nullptr);
  ASSERT_NE(g_windows.transparentCursor, nullptr);
  const win::RECT r = outerRect();
  headless::mouse_move(r.left + 100, r.top + 100);
  headless::advance(10);
  EXPECT_EQ(win::GetCursor(), g_windows.cameraCursor);
  g_client.transparentCursor = 1;
  headless::mouse_move(r.left + 110, r.top + 110);
  headless::advance(10);
  EXPECT_EQ(win::GetCursor(), g_windows.transparentCursor);
}

TEST_F(MainWindow, HotKeysReachTheCommandsThroughTheMessageLoop) {
  ASSERT_TRUE(start({"5"}));
  // Ctrl+1 makes the video 160 x 120, Page Up tunes the next channel, and
  // Alt+X ends the program, which writes the size.
  headless::key_down(win::VK_CONTROL);
  headless::key_press('1');
  headless::key_up(win::VK_CONTROL);
  headless::key_press(win::VK_PRIOR);
  headless::key_down(win::VK_MENU);
  headless::key_press('X');
  headless::key_up(win::VK_MENU);
  const win::HWND main = mainWindow();
  runToEnd();
  EXPECT_FALSE(win::IsWindow(main));
  EXPECT_EQ(g_client.currentChannel, 6);
  EXPECT_EQ(settingsText(), "[TV]\nTop=100\nLeft=100\nWidth=160\nHeight=120\n");
}

}  // namespace
