// What the user sees: the main window with its ribbon, and every dialog of
// the program, drawn on the headless display and written as PNG files
// (build/tests/vexel_*.png) to look at.
#include "app.h"
#include "ids.h"
#include "program_fixture.h"
#include "resources.h"

#include "user/headless/headless.h"

#include <win/dialogs.h>
#include <win/resources.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vexel;
namespace headless = platform::headless;
using vexel_test::Binding;

class Screens : public vexel_test::ProgramFixture {
protected:
  static std::string shot(const char* name) { return std::string(TELVANA_TEST_DIR) + "/vexel_" + name + ".png"; }
};

// Counts pixels of the shot that differ from the dialog face colour.
int inkPixels(const platform::Surface& s) {
  const std::uint32_t face = s.pixels.empty() ? 0 : s.pixels[s.width * (s.height / 2) + 2];
  int ink = 0;
  for (std::uint32_t p : s.pixels) ink += p != face;
  return ink;
}

TEST_F(Screens, TheRibbonShowsItsControlsAndTheChannel) {
  installDriver(Binding::Win95);
  ASSERT_TRUE(start({"42"}));
  g_client.showRibbon = 1;
  answerDialog(kOkId);  // keep the options as they are: ribbon on
  command(CMD_CONFIGURE);
  platform::headless::advance(100);
  ASSERT_TRUE(platform::headless::write_window_shot(mainWindow(), shot("main")));
  EXPECT_EQ(channelDisplay(), "42");

  // In the shot: the light grey ribbon right of its last frame, and the
  // channel number in dark pixels inside the channel display.
  const platform::Surface s = platform::headless::window_shot(mainWindow());
  win::POINT client{0, 0};
  win::ClientToScreen(mainWindow(), &client);
  const win::RECT outer = outerRect();
  const int dx = client.x - outer.left, dy = client.y - outer.top;
  EXPECT_EQ(s.row(dy + 12)[dx + 300], 0xC0C0C0u);
  int dark = 0;
  for (int y = 4; y < 20; ++y)
    for (int x = 204; x < 236; ++x) dark += (s.row(dy + y)[dx + x] & 0xFFFFFF) < 0x404040;
  EXPECT_GT(dark, 10);
}

// The video area of the main window in a window shot.
std::vector<std::uint32_t> videoPixels(win::HWND main, win::HWND video) {
  const platform::Surface s = platform::headless::window_shot(main);
  win::RECT outer, area;
  win::GetWindowRect(main, &outer);
  win::GetWindowRect(video, &area);
  std::vector<std::uint32_t> pixels;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) pixels.push_back(s.row(y - outer.top)[x - outer.left] & 0xFFFFFF);
  return pixels;
}

double meanLevel(const std::vector<std::uint32_t>& pixels) {
  double sum = 0;
  for (std::uint32_t p : pixels) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return pixels.empty() ? 0 : sum / (3.0 * static_cast<double>(pixels.size()));
}

TEST_F(Screens, WithCaptionAndMenuTheMenuBarShowsAboveTheVideo) {
  installDriver(Binding::Win95);
  ASSERT_TRUE(start({"5"}));
  answerDialog(kOkId, [](win::HWND dialog) {
    win::SendDlgItemMessage(dialog, IDC_CAPTION, win::BM_CLICK, 0, 0);
    win::SendDlgItemMessage(dialog, IDC_MENU, win::BM_CLICK, 0, 0);
  });
  command(CMD_CONFIGURE);
  ASSERT_NE(win::GetMenu(mainWindow()), nullptr);
  headless::advance(100);
  ASSERT_TRUE(headless::write_window_shot(mainWindow(), shot("caption_menu")));
  // The video area keeps its size under caption and menu bar.
  EXPECT_EQ(videoSize().cx, 320);
  EXPECT_EQ(videoSize().cy, 240);
}

TEST_F(Screens, TheSimulatedDriversPictureFillsTheVideoWindow) {
  installRealDriver(Binding::Nt);
  ASSERT_TRUE(start({"8"}));
  platform::headless::advance(200);
  // Start-up sends the four picture values as 0, which this driver shows
  // as a black picture, until the panel sends its values.
  const std::vector<std::uint32_t> dark = videoPixels(mainWindow(), g_windows.videoWindow);
  ASSERT_EQ(dark.size(), 320u * 240u);
  EXPECT_EQ(std::count(dark.begin(), dark.end(), 0xFF00FFu), 0);
  EXPECT_LT(meanLevel(dark), 20.0);

  for (win::WORD id : {CMD_SET_BRIGHTNESS, CMD_SET_CONTRAST, CMD_SET_COLOR}) command(id, 100);
  platform::headless::advance(200);
  ASSERT_TRUE(platform::headless::write_window_shot(mainWindow(), shot("channel8")));
  const std::vector<std::uint32_t> card = videoPixels(mainWindow(), g_windows.videoWindow);
  EXPECT_EQ(std::count(card.begin(), card.end(), 0xFF00FFu), 0);
  EXPECT_GT(meanLevel(card), 40.0);

  // Another channel, another picture.
  command(CMD_SET_CHANNEL, 1);
  platform::headless::advance(200);
  ASSERT_TRUE(platform::headless::write_window_shot(mainWindow(), shot("channel1")));
  const std::vector<std::uint32_t> bars = videoPixels(mainWindow(), g_windows.videoWindow);
  int changed = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) changed += bars[i] != card[i];
  EXPECT_GT(changed, static_cast<int>(bars.size() / 2));
}

TEST_F(Screens, EveryDialogOpensAtItsTemplateSize) {
  installDriver(Binding::Win95);
  ASSERT_TRUE(start({"5"}));
  struct Case {
    const char* name;
    const char* resource;
    win::WORD command;
  };
  const Case cases[] = {
      {"configuration", kDialogConfiguration, CMD_CONFIGURE},
      {"picture", "#10000", CMD_PICTURE_DIALOG},
      {"about", kDialogAbout, CMD_ABOUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const win::DLGTEMPLATE* t = win::FindDialogResource(nullptr, c.resource);
    ASSERT_NE(t, nullptr);
    answerDialog(kCancelId, [&](win::HWND dialog) {
      platform::headless::advance(0);
      win::RECT units{0, 0, t->cx, t->cy};
      win::MapDialogRect(dialog, &units);
      win::RECT client;
      win::GetClientRect(dialog, &client);
      EXPECT_EQ(client.right, units.right);
      EXPECT_EQ(client.bottom, units.bottom);
      EXPECT_TRUE(platform::headless::write_window_shot(dialog, shot(c.name)));
      EXPECT_GT(inkPixels(platform::headless::window_shot(dialog)), 500);
    });
    command(c.command);
  }
}

TEST_F(Screens, ErrorDialogs) {
  recording_driver::State& driver = installDriver(Binding::Win95);
  driver.initResult = 0;
  answerDialog(kOkId, [&](win::HWND dialog) {
    platform::headless::advance(0);
    EXPECT_TRUE(platform::headless::write_window_shot(dialog, shot("nodriver")));
  });
  EXPECT_FALSE(start({"5"}));
}

}  // namespace
