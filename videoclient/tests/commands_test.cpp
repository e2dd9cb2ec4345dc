// The window command protocol, one row per command: the value sent, the
// driver calls and video-window messages it must cause, in order, and what
// it must do to the windows and to ClientState.
#include "app.h"
#include "ids.h"
#include "logic.h"
#include "program_fixture.h"

#include <win/dialogs.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vexel;
using vexel_test::Binding;
using Strings = std::vector<std::string>;

// Sends commands to a running client and compares the recorded driver calls, the video window's
// messages, the windows and the shared state with what each command should cause. The fixture
// starts the client on channel 5 from a known settings file. The rows of cases() are then run by
// one loop that restarts the client for each row, so no row depends on another. Stages and checks
// reach into the globals g_client and g_windows directly. Two further tests send longer sequences
// after a channel scan.
class CommandTable : public vexel_test::ProgramFixture {
protected:
  // The driver and the settings must be in place before start(), because start-up binds the one
  // and reads the other. Afterwards the client is on channel 5 with volume 0 and a mark on each
  // channel.
  void SetUp() override {
    ProgramFixture::SetUp();
    installDriver(Binding::Win95);
    writeSettings("[TV]\nTop=40\nLeft=50\nWidth=320\nHeight=240\n");
    ASSERT_TRUE(start({"5"}));
  }
};

// One row of the table. The recorded calls must equal `calls` exactly and in order, so an empty
// list means that the command may cause none.
struct CommandCase {
  const char* name;
  WORD id;
  LPARAM value;
  // Runs before the record is cleared, so commands sent here do not show up in `calls`.
  std::function<void(CommandTable&)> before;  // sets the stage; may be null
  Strings calls;                              // driver calls and VM_ messages
  // When null, the loop checks instead that the window has kept its outer rectangle.
  std::function<void(CommandTable&)> check;   // windows and state afterwards; may be null
};

// Both expectations are non-fatal, so a wrong width does not hide a wrong height.
void sizeIs(CommandTable& t, int width, int height) {
  EXPECT_EQ(t.videoSize().cx, width);
  EXPECT_EQ(t.videoSize().cy, height);
}

// The checked button among the ribbon's ids first..first+count-1, or 0.
int checkedRibbonButton(int first, int count) {
  // Becomes -1 as soon as a second checked button turns up and stays there, so two checked buttons
  // can't pass for one.
  int found = 0;
  for (int id = first; id < first + count; ++id)
    if (win::IsDlgButtonChecked(g_windows.ribbon, id) == win::BST_CHECKED) found = found ? -1 : id;
  return found;
}
// Relies on the three mode ids being consecutive.
int modeButton() { return checkedRibbonButton(CMD_MODE_BUTTON_1, 3); }
// Covers the four fixed sizes, whose ids must be consecutive too; 0 means that the current size is
// none of them.
int sizeButton() { return checkedRibbonButton(CMD_SIZE_160X120, 4); }

// Sets the outer size, not the video area. SWP_NOZORDER makes the null insert-after handle
// irrelevant.
void placeWindow(CommandTable& t, int width, int height) {
  win::SetWindowPos(t.mainWindow(), nullptr, 100, 100, width, height, win::SWP_NOZORDER);
}

// Built on the first call and kept. The lambdas capture nothing and get the fixture as an
// argument, so the table is not tied to one test object. Pairs travel in a single value, high word
// first: the resize row's 10485880 is 160 * 65536 + 120.
const std::vector<CommandCase>& cases() {
  static const std::vector<CommandCase> table = {
      {"snapshot button", CMD_SNAPSHOT_BUTTON, 0, nullptr, {"VM_SNAPSHOT"}, nullptr},
      {"size 160x120", CMD_SIZE_160X120, 0, nullptr, {},
       [](CommandTable& t) {
         sizeIs(t, 160, 120);
         EXPECT_EQ(sizeButton(), CMD_SIZE_160X120);
       }},
      {"size 240x180", CMD_SIZE_240X180, 0, nullptr, {}, [](CommandTable& t) { sizeIs(t, 240, 180); }},
      {"size 320x240", CMD_SIZE_320X240, 0, [](CommandTable& t) { t.command(CMD_SIZE_160X120); }, {},
       [](CommandTable& t) { sizeIs(t, 320, 240); }},
      {"size 640x480 centred", CMD_SIZE_640X480, 0, [](CommandTable&) { g_client.centerOnDesktop = 1; }, {},
       [](CommandTable& t) {
         sizeIs(t, 640, 480);
         // Centring uses the requested video size without the frame: (800 - 640) / 2 = 80 and (600
         // - 480) / 2 = 60 on an 800 x 600 desktop.
         EXPECT_EQ(t.outerRect().left, 80);
         EXPECT_EQ(t.outerRect().top, 60);
       }},
      {"size 640x480 with the ribbon", CMD_SIZE_640X480, 0,
       [](CommandTable&) {
         g_client.showRibbon = 1;
         // Flag and height are set by hand because no configuration dialog runs here; the size
         // command has to allow for the ribbon from these values.
         g_windows.ribbonHeight = kRibbonHeight;
       },
       {},
       [](CommandTable& t) {
         win::RECT client;
         win::GetClientRect(t.mainWindow(), &client);
         // The ribbon's 24 pixels come on top of the video area and are not taken from it, giving
         // 504.
         EXPECT_EQ(client.bottom, 480 + 24);
       }},
      {"mode button 1", CMD_MODE_BUTTON_1, 0, nullptr, {"XDVASETPROPERTY 0 12 2"},
       [](CommandTable&) { EXPECT_EQ(modeButton(), CMD_MODE_BUTTON_1); }},
      {"mode button 2", CMD_MODE_BUTTON_2, 0, nullptr, {"XDVASETPROPERTY 0 12 1"},
       [](CommandTable&) { EXPECT_EQ(modeButton(), CMD_MODE_BUTTON_2); }},
      {"mode button 3", CMD_MODE_BUTTON_3, 0, [](CommandTable& t) { t.command(CMD_MODE_BUTTON_1); },
       {"XDVASETPROPERTY 0 12 0"}, [](CommandTable&) { EXPECT_EQ(modeButton(), CMD_MODE_BUTTON_3); }},
      {"exit", CMD_EXIT, 0, nullptr, {"VM_STOP", "VM_STOP"},
       [](CommandTable& t) { EXPECT_FALSE(win::IsWindow(t.mainWindow())); }},
      {"restore size", CMD_RESTORE_SIZE, 0, [](CommandTable& t) { t.command(CMD_SIZE_640X480); }, {},
       [](CommandTable& t) { sizeIs(t, 320, 240); }},
      {"channel up at the top wraps to 1", CMD_CHANNEL_UP, 0, [](CommandTable&) { g_client.currentChannel = 125; },
       {"XDVATUNESETCHANNEL 0 1"}, [](CommandTable& t) { EXPECT_EQ(t.channelDisplay(), "1"); }},
      {"channel up", CMD_CHANNEL_UP, 0, nullptr, {"XDVATUNESETCHANNEL 0 6"},
       [](CommandTable& t) { EXPECT_EQ(t.channelDisplay(), "6"); }},
      {"channel down from 2 wraps to the top", CMD_CHANNEL_DOWN, 0, [](CommandTable&) { g_client.currentChannel = 2; },
       {"XDVATUNESETCHANNEL 0 125"}, [](CommandTable& t) { EXPECT_EQ(t.channelDisplay(), "125"); }},
      {"volume up near the top", CMD_VOLUME_UP, 0, [](CommandTable&) { g_client.volume = 960; },
       {"XDVAAUDIOSETVOLUME 0 1000"}, nullptr},
      {"volume down near the bottom", CMD_VOLUME_DOWN, 0, [](CommandTable&) { g_client.volume = 40; },
       {"XDVAAUDIOSETVOLUME 0 0"}, nullptr},
      {"next enabled", CMD_NEXT_ENABLED, 0, [](CommandTable&) { g_client.channelEnabled[6] = 0; },
       {"XDVATUNESETCHANNEL 0 7"}, [](CommandTable& t) { EXPECT_EQ(t.channelDisplay(), "7"); }},
      {"previous enabled", CMD_PREV_ENABLED, 0, [](CommandTable&) { g_client.channelEnabled[4] = 0; },
       {"XDVATUNESETCHANNEL 0 3"}, nullptr},
      {"toggle enabled", CMD_TOGGLE_ENABLED, 0, nullptr, {},
       [](CommandTable&) { EXPECT_EQ(g_client.channelEnabled[5], 0u); }},
      {"scan", CMD_SCAN_CHANNELS, 0, [](CommandTable& t) { t.driver().stations = {3, 9}; },
       {"XDVATUNESCAN 0 callback", "XDVATUNESETCHANNEL 0 5"},
       [](CommandTable& t) {
         EXPECT_EQ(g_client.channelEnabled[3], 1u);
         // Channel 5 was current but is no station, so it loses its mark, yet the client tunes
         // back to it after the scan.
         EXPECT_EQ(g_client.channelEnabled[5], 0u);
         // Start-up sets entry 0 to 1 as well, so a 0 here shows that the scan clears the table
         // from its first entry.
         EXPECT_EQ(g_client.channelEnabled[0], 0u);
         EXPECT_EQ(t.channelDisplay(), "5");
       }},
      {"user window 1", CMD_USER_WINDOW_1, 0, [](CommandTable& t) { t.command(CMD_SIZE_160X120); }, {},
       [](CommandTable& t) { sizeIs(t, 320, 240); }},
      {"user window 2", CMD_USER_WINDOW_2, 0, [](CommandTable& t) { t.command(CMD_SIZE_160X120); }, {},
       [](CommandTable& t) { sizeIs(t, 320, 240); }},
      {"user window 3", CMD_USER_WINDOW_3, 0, [](CommandTable& t) { t.command(CMD_SIZE_160X120); }, {},
       [](CommandTable& t) { sizeIs(t, 320, 240); }},
      {"set volume beyond the range", CMD_SET_VOLUME, 1500, nullptr, {"XDVAAUDIOSETVOLUME 0 1500"},
       [](CommandTable& t) {
         // The set command passes 1500 on unclamped. The next step up must then land on the limit
         // of 1000 and not on 1550.
         t.driver().calls.clear();
         t.command(CMD_VOLUME_UP);
         EXPECT_EQ(t.driver().calls, Strings{"XDVAAUDIOSETVOLUME 0 1000"});
       }},
      {"set channel with a high word", CMD_SET_CHANNEL, 0x00010005 + 2, nullptr, {"XDVATUNESETCHANNEL 0 7"},
       [](CommandTable& t) {
         // The value is 0x00010007; only its low word, 7, counts as the channel.
         EXPECT_EQ(g_client.currentChannel, 7);
         EXPECT_EQ(t.channelDisplay(), "5");  // the display is not updated
       }},
      {"set brightness", CMD_SET_BRIGHTNESS, -70000, nullptr, {"XDVASETPROPERTY 0 1 -70000"},
       [](CommandTable&) { EXPECT_EQ(g_client.brightness, -70000); }},
      {"set contrast", CMD_SET_CONTRAST, 150, nullptr, {"XDVASETPROPERTY 0 2 150"},
       [](CommandTable&) { EXPECT_EQ(g_client.contrast, 150); }},
      {"set colour temperature", CMD_SET_COLORTEMP, 1, nullptr, {"XDVASETPROPERTY 0 10 1"},
       [](CommandTable&) { EXPECT_EQ(g_client.colorTemperature, 1); }},
      {"set colour", CMD_SET_COLOR, 90, nullptr, {"XDVASETPROPERTY 0 4 90"},
       [](CommandTable&) { EXPECT_EQ(g_client.color, 90); }},
      {"move above a 300-pixel window", CMD_MOVE_ABOVE, packPair(100, 500),
       [](CommandTable& t) { placeWindow(t, 300, 250); }, {},
       [](CommandTable& t) {
         EXPECT_EQ(t.outerRect().left, 34);
         // The bottom edge rests on y, so the top is 500 - 250 = 250.
         EXPECT_EQ(t.outerRect().top, 250);
         // Moving must not change the size.
         EXPECT_EQ(t.outerRect().right - t.outerRect().left, 300);
       }},
      {"move above a 400-pixel window", CMD_MOVE_ABOVE, packPair(100, 500),
       [](CommandTable& t) { placeWindow(t, 400, 250); }, {},
       [](CommandTable& t) {
         EXPECT_EQ(t.outerRect().left, 64);
         EXPECT_EQ(t.outerRect().bottom, 500);
       }},
      {"resize", CMD_RESIZE, 10485880, nullptr, {}, [](CommandTable& t) { sizeIs(t, 160, 120); }},
      {"resize to no fixed size", CMD_RESIZE, packPair(330, 240), nullptr, {},
       [](CommandTable& t) {
         sizeIs(t, 330, 240);
         // The height of 240 matches a fixed size but the width does not, so no size button may
         // stay checked.
         EXPECT_EQ(sizeButton(), 0);
       }},
      {"set mode 1", CMD_SET_MODE_1, 77, [](CommandTable& t) { t.command(CMD_MODE_BUTTON_1); },
       {"XDVASETPROPERTY 0 12 1"}, [](CommandTable&) { EXPECT_EQ(modeButton(), CMD_MODE_BUTTON_1); }},
      {"snapshot", CMD_SNAPSHOT, 0, nullptr, {"VM_SNAPSHOT"}, nullptr},
      {"move to negative coordinates", CMD_MOVE, -0x30005, nullptr, {},
       [](CommandTable& t) {
         // As 32 bits the value is 0xFFFCFFFB: the high word 0xFFFC is -4 and the low word 0xFFFB
         // is -5, each with its own sign.
         EXPECT_EQ(t.outerRect().left, -4);
         EXPECT_EQ(t.outerRect().top, -5);
       }},
      {"the gap between set contrast and set colour temperature", 20104, 5, nullptr, {}, nullptr},
      {"an id below the table", 20000, 5, nullptr, {}, nullptr},
      {"an id above the table", 20113, 5, nullptr, {}, nullptr},
  };
  return table;
}

// Unknown ids run through the same loop as real commands: they too must return 0, call nothing and
// leave the window in place.
TEST_F(CommandTable, EachCommandCausesItsDriverCallsAndWindowChanges) {
  for (const CommandCase& c : cases()) {
    SCOPED_TRACE(c.name);
    // Every row starts from a freshly started client.
    close();
    // Called by hand to renew the fixture inside a single test. The framework's own SetUp and
    // TearDown still enclose the loop, so the calls stay paired.
    TearDown();
    SetUp();
    if (c.before) c.before(*this);
    // Drops what start-up and the stage recorded, leaving only the calls of the command under
    // test.
    driver().calls.clear();
    // Taken after the stage, which may itself have moved or resized the window.
    const win::RECT before = outerRect();
    EXPECT_EQ(command(c.id, c.value), 0);
    EXPECT_EQ(driver().calls, c.calls);
    if (c.check) {
      c.check(*this);
    } else if (win::IsWindow(mainWindow())) {
      // Commands without a window change leave the window where it was.
      const win::RECT after = outerRect();
      EXPECT_EQ(after.left, before.left);
      EXPECT_EQ(after.top, before.top);
      EXPECT_EQ(after.right, before.right);
      EXPECT_EQ(after.bottom, before.bottom);
    }
  }
}

}  // namespace

namespace {

// From channel 5 with marks on 3, 5 and 9, next goes to 9, next wraps to 3, and previous wraps
// back to 9. Once 9 has lost its mark, next still starts from there, wraps to 3 and then reaches
// 5.
TEST_F(CommandTable, AfterAScanTheStepsVisitOnlyTheChannelsFound) {
  driver().stations = {3, 5, 9};
  command(CMD_SCAN_CHANNELS);
  // The scan's own calls, including the retuning at its end, are not part of this check.
  driver().calls.clear();
  command(CMD_NEXT_ENABLED);
  command(CMD_NEXT_ENABLED);
  command(CMD_PREV_ENABLED);
  command(CMD_TOGGLE_ENABLED);  // channel 9 loses its mark
  command(CMD_NEXT_ENABLED);
  command(CMD_NEXT_ENABLED);
  // Six commands but five calls, because toggling a mark does not touch the driver.
  EXPECT_EQ(driver().calls, (Strings{"XDVATUNESETCHANNEL 0 9", "XDVATUNESETCHANNEL 0 3", "XDVATUNESETCHANNEL 0 9",
                                     "XDVATUNESETCHANNEL 0 3", "XDVATUNESETCHANNEL 0 5"}));
  EXPECT_EQ(channelDisplay(), "5");
  // The callback answered 1 for every channel, so the scan ran to the end.
  EXPECT_EQ(driver().callbackResults, std::vector<std::int32_t>(125, 1));
}

// With no station set, the scan leaves no mark at all, not even on channel 5. Each walk must still
// end after one pass over the table.
TEST_F(CommandTable, AScanThatFindsNothingLeavesTheStepsOnTheCurrentChannel) {
  command(CMD_SCAN_CHANNELS);
  driver().calls.clear();
  command(CMD_NEXT_ENABLED);
  command(CMD_PREV_ENABLED);
  // The steps tune channel 5 again even though the channel has not changed.
  EXPECT_EQ(driver().calls, (Strings{"XDVATUNESETCHANNEL 0 5", "XDVATUNESETCHANNEL 0 5"}));
}

}  // namespace
