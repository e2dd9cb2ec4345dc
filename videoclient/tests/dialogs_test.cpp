// The configuration, picture and About dialogs as the user meets them:
// boxes and buttons pressed in the open dialog, and what the client does
// with the dialog's result.
#include "app.h"
#include "driver.h"
#include "ids.h"
#include "program_fixture.h"

#include <win/user.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vexel;
using vexel_test::Binding;
using Strings = std::vector<std::string>;

// Drives the client's dialogs through real window messages and checks what the client does with
// each result. A test registers its presses with answerDialog first and then sends the command
// that opens the dialog, so the presses run while it is open and the checks run after it has
// closed. The checks compare three things: the client's state in g_client, the recorder's list of
// driver calls, and the text of the settings file. SetUp starts the client on channel 5 from a
// known settings file and then empties the call list, so exact comparisons see only what the test
// caused.
class Dialogs : public vexel_test::ProgramFixture {
protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    // Written before start, because the tests count on these values as the starting geometry: 320
    // by 240 is the expected video size, and 40 and 50 are what Cancel must leave in the file.
    writeSettings("[TV]\nTop=40\nLeft=50\nWidth=320\nHeight=240\n");
    installDriver(Binding::Win95);
    ASSERT_TRUE(start({"5"}));
    driver().calls.clear();
  }

  // The message is sent, not posted, so the dialog has already reacted when click returns and the
  // next line may check the boxes.
  static void click(win::HWND dialog, int id) { win::SendDlgItemMessage(dialog, id, win::BM_CLICK, 0, 0); }
  static bool isChecked(win::HWND dialog, int id) { return win::IsDlgButtonChecked(dialog, id) == win::BST_CHECKED; }
  static bool isEnabled(win::HWND dialog, int id) { return win::IsWindowEnabled(win::GetDlgItem(dialog, id)) != 0; }
  // Compares whole strings and says nothing about order or number. The cast is there because
  // driver() has no const form; the list is only read.
  bool called(const std::string& call) const {
    const Strings& calls = const_cast<Dialogs*>(this)->driver().calls;
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(Dialogs, ConfigurationResult0KeepsTheWindowAndAppliesRibbonAndTopmost) {
  const win::HWND before = mainWindow();
  // Moves the window off the file's 40 and 50, so the 200s expected in the settings text can only
  // come from a save made after the move.
  command(CMD_MOVE, 0x00C800C8);  // 200, 200
  answerDialog(kOkId, [](win::HWND dialog) {
    // The boxes show the start values.
    EXPECT_TRUE(isChecked(dialog, IDC_SIZABLE));
    // The caption starts off, which is why the menu box below starts greyed.
    EXPECT_FALSE(isChecked(dialog, IDC_CAPTION));
    EXPECT_FALSE(isEnabled(dialog, IDC_MENU));
    click(dialog, IDC_RIBBON);
    click(dialog, IDC_ON_TOP);
  });
  command(CMD_CONFIGURE);
  EXPECT_EQ(answered(), 1);
  EXPECT_EQ(mainWindow(), before);
  // The second 0 belongs to applying the result, since the Cancel test sees only 1 and 0. No
  // VM_START or VM_STOP appears, so the video was not restarted.
  EXPECT_EQ(driver().calls, (Strings{"VM_CONFIG_MODE 1", "VM_CONFIG_MODE 0", "VM_CONFIG_MODE 0"}));
  EXPECT_TRUE(win::IsWindowVisible(g_windows.ribbon));
  // The ribbon takes its height from outside the video area, so the picture keeps its size.
  EXPECT_EQ(videoSize().cx, 320);
  EXPECT_EQ(videoSize().cy, 240);
  EXPECT_TRUE(win::GetWindowLong(mainWindow(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST);
  // The video now sits below the ribbon.
  win::RECT video;
  win::GetWindowRect(g_windows.videoWindow, &video);
  win::POINT origin{0, 0};
  // GetWindowRect gives screen coordinates, so the client area's origin is converted to the screen
  // too; the frame's thickness then drops out of the difference.
  win::ClientToScreen(mainWindow(), &origin);
  EXPECT_EQ(video.top - origin.y, kRibbonHeight);
  EXPECT_EQ(settingsText(), "[TV]\nTop=200\nLeft=200\nWidth=320\nHeight=240\n");
}

TEST_F(Dialogs, ConfigurationResult1MakesANewWindowWithCaptionAndMenu) {
  const win::HWND before = mainWindow();
  command(CMD_MOVE, 0x00C800C8);  // 200, 200
  answerDialog(kOkId, [](win::HWND dialog) {
    // The caption has to come first: the menu box is greyed until this press enables it.
    click(dialog, IDC_CAPTION);
    EXPECT_TRUE(isEnabled(dialog, IDC_MENU));
    click(dialog, IDC_MENU);
  });
  command(CMD_CONFIGURE);
  ASSERT_TRUE(win::IsWindow(mainWindow()));
  EXPECT_NE(mainWindow(), before);
  // A different handle alone would not show that the old window is gone, so its destruction is
  // checked separately.
  EXPECT_FALSE(win::IsWindow(before));
  EXPECT_TRUE(win::GetWindowLong(mainWindow(), win::GWL_STYLE) & win::WS_CAPTION);
  EXPECT_NE(win::GetMenu(mainWindow()), nullptr);
  EXPECT_EQ(g_client.savedMenuChoice, 1);
  // Only the presence of the two calls is checked, so their order and the other calls of a rebuild
  // stay open.
  EXPECT_TRUE(called("VM_START"));
  EXPECT_TRUE(called("VM_STOP"));
  EXPECT_EQ(settingsText(), "[TV]\nTop=200\nLeft=200\nWidth=320\nHeight=240\n");
  // The new window answers the commands, and its menu marks the size.
  command(CMD_SIZE_240X180);
  EXPECT_EQ(videoSize().cx, 240);
  // The result is masked because GetMenuState returns other flags along with the check mark. The
  // old size is looked at as well, so that a mark left behind on 320 by 240 would show.
  EXPECT_EQ(win::GetMenuState(win::GetMenu(mainWindow()), CMD_SIZE_240X180, win::MF_BYCOMMAND) & win::MF_CHECKED,
            win::MF_CHECKED);
  EXPECT_EQ(win::GetMenuState(win::GetMenu(mainWindow()), CMD_SIZE_320X240, win::MF_BYCOMMAND) & win::MF_CHECKED, 0u);
}

TEST_F(Dialogs, ConfigurationCancelChangesNothing) {
  const win::HWND before = mainWindow();
  command(CMD_MOVE, 0x00C800C8);
  driver().calls.clear();
  answerDialog(kCancelId, [](win::HWND dialog) {
    // One box whose change would need a new window and one whose change would not, so that Cancel
    // is tried against both kinds of result.
    click(dialog, IDC_SIZABLE);
    click(dialog, IDC_RIBBON);
  });
  command(CMD_CONFIGURE);
  EXPECT_EQ(mainWindow(), before);
  EXPECT_EQ(g_client.sizableFrame, 1);
  EXPECT_EQ(g_client.showRibbon, 0);
  EXPECT_FALSE(win::IsWindowVisible(g_windows.ribbon));
  EXPECT_EQ(driver().calls, (Strings{"VM_CONFIG_MODE 1", "VM_CONFIG_MODE 0"}));
  // The position is still the file's own although the window was moved: neither CMD_MOVE nor
  // Cancel writes the settings.
  EXPECT_EQ(settingsText(), "[TV]\nTop=40\nLeft=50\nWidth=320\nHeight=240\n");
}

TEST_F(Dialogs, UncheckingTheCaptionGreysTheMenuBoxAndCheckingItBringsTheChoiceBack) {
  // Set directly in the state the dialog fills its boxes from, with all three values agreeing as
  // they do after an OK with caption and menu checked.
  g_client.showCaption = 1;
  g_client.showMenu = 1;
  g_client.savedMenuChoice = 1;
  answerDialog(kOkId, [](win::HWND dialog) {
    EXPECT_TRUE(isChecked(dialog, IDC_MENU));
    EXPECT_TRUE(isEnabled(dialog, IDC_MENU));
    click(dialog, IDC_CAPTION);
    // The box is cleared as well as greyed, so the choice has to survive outside the dialog, in
    // savedMenuChoice, for the next press to bring it back.
    EXPECT_FALSE(isChecked(dialog, IDC_MENU));
    EXPECT_FALSE(isEnabled(dialog, IDC_MENU));
    click(dialog, IDC_CAPTION);
    EXPECT_TRUE(isChecked(dialog, IDC_MENU));
    EXPECT_TRUE(isEnabled(dialog, IDC_MENU));
    click(dialog, IDC_CAPTION);  // leave it off: OK keeps the menu choice
  });
  // A right click opens the configuration dialog as well.
  win::SendMessage(mainWindow(), win::WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(answered(), 1);
  EXPECT_EQ(g_client.showCaption, 0);
  EXPECT_EQ(g_client.showMenu, 1);
  EXPECT_EQ(g_client.savedMenuChoice, 1);
  // showMenu is still 1, but a window without a caption gets no menu.
  EXPECT_EQ(win::GetMenu(mainWindow()), nullptr);
}

TEST_F(Dialogs, PictureButtonsClampSendAtOnceAndStepChannels) {
  // The dialog reads mode and colour temperature from the driver as it opens, so the recorder
  // needs its answers beforehand.
  driver().properties[PROP_MODE] = 1;
  driver().properties[PROP_COLORTEMP] = 1;
  // Brightness starts one short step below its upper limit and contrast below its lower one, so
  // that a step of 10 meets the clamp in both directions: 195 + 10 is cut to 200, and 5 - 10 is
  // raised to 10.
  command(CMD_SET_BRIGHTNESS, 195);
  command(CMD_SET_CONTRAST, 5);
  command(CMD_SET_COLOR, 150);
  driver().calls.clear();
  answerDialog(kOkId, [](win::HWND dialog) {
    EXPECT_TRUE(isChecked(dialog, IDC_MODE_1));
    EXPECT_FALSE(isChecked(dialog, IDC_MODE_0));
    EXPECT_TRUE(isChecked(dialog, IDC_TEMP_COLD));
    // Within a row the reset button's id comes first, + 1 steps up and + 2 steps down.
    click(dialog, IDC_BRIGHTNESS_RESET + 1);  // 195 -> 200
    click(dialog, IDC_BRIGHTNESS_RESET + 1);  // stays 200
    click(dialog, IDC_CONTRAST_RESET + 2);    // 5 -> 10
    click(dialog, IDC_COLOR_RESET);           // reset sends 100
    click(dialog, IDC_HUE_RESET + 2);         // 0 -> -10
    click(dialog, IDC_TEMP_WARM);
    click(dialog, IDC_MODE_2);
    click(dialog, IDC_NEXT_CHANNEL);
  });
  command(CMD_PICTURE_DIALOG);
  // Two reads on opening, then one call for each of the eight presses in their order. The repeated
  // 200 shows that a press at the limit still sends its value, and nothing follows the last press,
  // so OK itself sends nothing.
  EXPECT_EQ(driver().calls,
            (Strings{"XDVAGETPROPERTY 0 12", "XDVAGETPROPERTY 0 10", "XDVASETPROPERTY 0 1 200", "XDVASETPROPERTY 0 1 200",
                     "XDVASETPROPERTY 0 2 10", "XDVASETPROPERTY 0 4 100", "XDVASETPROPERTY 0 3 -10",
                     "XDVASETPROPERTY 0 10 0", "XDVASETPROPERTY 0 12 2", "XDVATUNESETCHANNEL 0 6"}));
  EXPECT_EQ(g_client.brightness, 200);
  EXPECT_EQ(g_client.contrast, 10);
  EXPECT_EQ(g_client.hue, -10);
  EXPECT_EQ(g_client.colorTemperature, 0);
  // The client was started on channel 5, so one step up gives 6.
  EXPECT_EQ(g_client.currentChannel, 6);
  EXPECT_EQ(channelDisplay(), "6");
}

TEST_F(Dialogs, AboutAsksTheVideoWindowAndOpensCentred) {
  win::RECT about{};
  // The rectangle is taken while the dialog is open, because the window no longer exists when
  // command returns.
  answerDialog(kOkId, [&](win::HWND dialog) { win::GetWindowRect(dialog, &about); });
  command(CMD_ABOUT);
  EXPECT_EQ(driver().calls, Strings{"VM_ABOUT_QUERY"});
  EXPECT_EQ(answered(), 1);
  // The expected place follows from the dialog's own size on an 800 by 600 screen: a width of 300,
  // for instance, would give a left edge of 250.
  EXPECT_EQ(about.left, (800 - (about.right - about.left)) / 2);
  EXPECT_EQ(about.top, (600 - (about.bottom - about.top)) / 2);
}

}  // namespace
