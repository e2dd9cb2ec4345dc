// Start-up and end of the video client: the refusals of the command line,
// the order of driver calls, every failure path (each leaving the settings
// file alone and the driver released), and the geometry written at close.
#include "app.h"
#include "driver.h"
#include "ids.h"
#include "logic.h"
#include "program_fixture.h"
#include "user/core/core.h"

#include <win/dialogs.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vexel;
using vexel_test::Binding;
using vexel_test::Recorder;
using Strings = std::vector<std::string>;

class StartUp : public vexel_test::ProgramFixture {};

// Top and Left differ on purpose of comparison: a start that swapped them would open the window at
// 40, 50 instead of 50, 40. Tests also compare the file with this text exactly, so spacing and
// line order count.
const char* const kStoredGeometry = "[TV]\nTop=40\nLeft=50\nWidth=320\nHeight=240\n";

// Each argument list here gives channel 0. "  0x12" is the subtle one: a decimal reading takes the
// 0 and ends at the x, so it is refused and not taken as 18.
TEST_F(StartUp, WithoutANonZeroChannelOnlyTheMessageBoxShows) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"0"}, {"word"}, {"  0x12"}, {""}}) {
    SCOPED_TRACE(args.empty() ? "no argument" : "\"" + args[0] + "\"");
    // Every round needs its own fixture, since answered() counts dialogs from the fixture's start
    // and is expected to be 1 each time.
    TearDown();
    SetUp();
    recording_driver::State& driver = installDriver(Binding::Win95);
    writeSettings(kStoredGeometry);
    std::string caption, message;
    // The answer has to be queued before start(), which does not return while the box is open. The
    // texts are copied inside the callback because the box is gone afterwards.
    answerDialog(1, [&](win::HWND box) {
      caption = text(box);
      message = childTexts(box);
    });
    EXPECT_FALSE(start(args));
    EXPECT_EQ(answered(), 1);
    EXPECT_EQ(caption, "Telvana");
    EXPECT_NE(message.find("Please execute <MARVEX.EXE> file!"), std::string::npos) << message;
    // Both records stay empty, so the refusal comes before anything crosses the binding.
    EXPECT_TRUE(driver.raw.empty());
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(settingsText(), kStoredGeometry);
  }
}

TEST_F(StartUp, BindsTunesAndOpensTheWindowInOrder) {
  installDriver(Binding::Win95);
  writeSettings(kStoredGeometry);
  ASSERT_TRUE(start({"  7"}));
  // The order matters as much as the calls: the tuner is set and the sound put to volume 0 before
  // VM_START, and property 12 is read only after it, because createMainWindow asks for the mode
  // once the video has started.
  EXPECT_EQ(driver().calls, (Strings{"XDVALOAD 0 \"0123\"", "XDVATUNESETCABLE 0 1", "XDVATUNECHANNELS 0",
                                     "XDVATUNESETCHANNEL 0 7", "XDVAAUDIOSETSWITCH 0 65535", "XDVAAUDIOSETVOLUME 0 0",
                                     "XDVASETPROPERTY 0 1 0", "XDVASETPROPERTY 0 2 0", "XDVASETPROPERTY 0 3 0",
                                     "XDVASETPROPERTY 0 4 0", "VM_START", "XDVAGETPROPERTY 0 12"}));
  // The recorder answers XDVATUNECHANNELS with (125 << 16) | 1, and the count is the high word.
  EXPECT_EQ(g_client.channelCount, 125);
  EXPECT_EQ(g_client.currentChannel, 7);
  EXPECT_EQ(channelDisplay(), "7");

  char caption[16] = {};
  win::GetWindowText(mainWindow(), caption, sizeof caption);
  EXPECT_STREQ(caption, "MARVEX");
  EXPECT_EQ(win::FindWindow("MARVEX", nullptr), mainWindow());
  EXPECT_EQ(outerRect().left, 50);
  EXPECT_EQ(outerRect().top, 40);
  EXPECT_EQ(videoSize().cx, 320);
  EXPECT_EQ(videoSize().cy, 240);
  EXPECT_TRUE(win::IsWindowVisible(mainWindow()));
  EXPECT_FALSE(win::IsWindowVisible(g_windows.ribbon));
  // Without the ribbon the video starts at the top of the client area.
  win::RECT video;
  win::GetWindowRect(g_windows.videoWindow, &video);
  win::POINT origin{0, 0};
  win::ClientToScreen(mainWindow(), &origin);
  EXPECT_EQ(video.top, origin.y);
}

TEST_F(StartUp, TheRibbonStartsWithTheDriversModeAndTheSizeChecked) {
  // Set before start(), because the mode is read once while the window is created.
  // createMainWindow checks the button CMD_MODE_BUTTON_3 - mode, so 1 selects button 2.
  installDriver(Binding::Win95).properties[12] = 1;
  ASSERT_TRUE(start({"5"}));
  EXPECT_EQ(win::IsDlgButtonChecked(g_windows.ribbon, CMD_MODE_BUTTON_2), win::BST_CHECKED);
  EXPECT_EQ(win::IsDlgButtonChecked(g_windows.ribbon, CMD_MODE_BUTTON_3), win::BST_UNCHECKED);
  // No geometry was stored in this test, so the check also shows that 320 x 240 is the size used
  // without settings.
  EXPECT_EQ(win::IsDlgButtonChecked(g_windows.ribbon, CMD_SIZE_320X240), win::BST_CHECKED);
}

// The channel is cut to 16 bits before it is tuned and stored: -3 becomes 65536 - 3 = 65533, which
// is not zero and so passes the command line's refusal.
TEST_F(StartUp, ANegativeChannelBindsAndTunesItsSixteenBitValue) {
  installDriver(Binding::Nt);
  ASSERT_TRUE(start({"-3"}));
  EXPECT_EQ(driver().calls[0], "XDVALOAD");
  EXPECT_EQ(driver().calls[3], "XDVATUNESETCHANNEL 0 65533");
  EXPECT_EQ(g_client.currentChannel, 65533);
}

// As the panel starts it: the start-up show command says hidden.
class HiddenStart : public StartUp {
protected:
  void SetUp() override {
    StartUp::SetUp();
    platform::set_startup_show_command(win::SW_HIDE);
  }
  // The show command is set on the platform, outside the fixture's own members, so it is put back
  // here to keep SW_HIDE from reaching later tests.
  void TearDown() override {
    StartUp::TearDown();
    platform::set_startup_show_command(-1);
  }
};

TEST_F(HiddenStart, TheMainWindowStaysHiddenAndTakesCommands) {
  installDriver(Binding::Win95);
  // SW_SHOWDEFAULT tells ShowWindow to use the start-up show command, which SetUp made SW_HIDE.
  // Passing SW_SHOWNORMAL would show the window.
  ASSERT_TRUE(start({"5"}, win::SW_SHOWDEFAULT));
  EXPECT_FALSE(win::IsWindowVisible(mainWindow()));
  EXPECT_EQ(win::FindWindow(nullptr, "MARVEX"), mainWindow());
  command(CMD_SET_VOLUME, 300);
  command(CMD_SIZE_640X480);
  // The volume call is still the last one after the size command, so resizing added no record of
  // its own.
  EXPECT_EQ(driver().calls.back(), "XDVAAUDIOSETVOLUME 0 300");
  EXPECT_EQ(videoSize().cx, 640);
  EXPECT_FALSE(win::IsWindowVisible(mainWindow()));
}

// Hiding applies to the main window alone: a failed start must still tell the user. Visibility is
// read inside the callback, while the dialog exists.
TEST_F(HiddenStart, AnErrorDialogStillShows) {
  recording_driver::State& driver = installDriver(Binding::Win95);
  driver.initResult = 0;
  bool visible = false;
  answerDialog(1, [&](win::HWND dialog) { visible = win::IsWindowVisible(dialog) != 0; });
  EXPECT_FALSE(start({"5"}, win::SW_SHOWDEFAULT));
  EXPECT_TRUE(visible);
}

// One way for start-up to fail. `arrange` changes the recorder or the settings after the driver is
// installed and may be null; as a plain function pointer it takes only lambdas without captures,
// so the fixture is handed in as an argument.
struct FailurePath {
  const char* name;
  Binding binding;
  Recorder recorder;
  void (*arrange)(recording_driver::State&, vexel_test::DriverFixture&);
  const char* dialogText;  // the error dialog's line
  const char* lastCall;    // the driver's last call; null: the driver saw no call
};

TEST_F(StartUp, FailuresShowTheirDialogReleaseTheDriverAndWriteNothing) {
  const FailurePath paths[] = {
      {"DVAInitDll answers 0 (Invoke16Func binding)", Binding::Win95, Recorder::Complete,
       [](recording_driver::State& s, vexel_test::DriverFixture&) { s.initResult = 0; },
       "Video driver not found.", nullptr},
      {"DVA32 without Invoke16Func", Binding::Win95, Recorder::NoEntries, nullptr, "Video driver not found.", nullptr},
      {"XDVALOAD reports no driver", Binding::Win95, Recorder::Complete,
       [](recording_driver::State& s, vexel_test::DriverFixture&) { s.loadClearsStatus = true; },
       "Video driver not found.", "XDVAFREE"},
      {"DVAInitDll answers 0 (ordinal binding)", Binding::Nt, Recorder::Complete,
       [](recording_driver::State& s, vexel_test::DriverFixture&) { s.initResult = 0; },
       "Video driver not found.", nullptr},
      {"Driver32 names no library", Binding::Nt, Recorder::Complete,
       [](recording_driver::State&, vexel_test::DriverFixture& f) {
         f.writeSettings("[TV]\nTop=40\n[Config]\nDriver32=GONE.DLL\n");
       },
       "Video driver not found.", nullptr},
      {"no video window class", Binding::Nt, Recorder::Complete,
       [](recording_driver::State& s, vexel_test::DriverFixture&) { s.provideVideoClass = false; },
       "Could not start video display.", "XDVAFREE"},
      {"VM_START answers 0", Binding::Win95, Recorder::Complete,
       [](recording_driver::State& s, vexel_test::DriverFixture&) { s.startAnswer = 0; },
       "Could not start video display.", "XDVAFREE"},
  };
  for (const FailurePath& path : paths) {
    SCOPED_TRACE(path.name);
    TearDown();
    SetUp();
    recording_driver::State& driver = installDriver(path.binding, path.recorder);
    if (path.arrange) path.arrange(driver, *this);
    // Read after installDriver and arrange, so that the later comparison covers whatever they left
    // in the file.
    const std::string settings = settingsText();
    std::string caption, line;
    answerDialog(1, [&](win::HWND dialog) {
      caption = text(dialog);
      line = text(dialog, kStaticId);
    });
    EXPECT_FALSE(start({"5"}));
    EXPECT_EQ(answered(), 1);
    EXPECT_EQ(caption, "Vexel");
    EXPECT_EQ(line, path.dialogText);
    EXPECT_EQ(settingsText(), settings);
    EXPECT_EQ(g_driver.library, nullptr);
    // This also holds for the VM_START path, where the main window was already created and shown
    // before it failed.
    EXPECT_EQ(win::FindWindow("MARVEX", nullptr), nullptr);
    // Whatever was started was ended again.
    if (path.lastCall) {
      // Stops the test here when nothing was recorded, since back() on an empty vector is
      // undefined.
      ASSERT_FALSE(driver.calls.empty());
      EXPECT_EQ(driver.calls.back(), path.lastCall);
    } else {
      EXPECT_TRUE(driver.calls.empty());
    }
  }
}

TEST_F(StartUp, ClosingSilencesWritesTheGeometryAndReleasesTheDriver) {
  installDriver(Binding::Win95);
  writeSettings(kStoredGeometry);
  ASSERT_TRUE(start({"5"}));
  command(CMD_MOVE, packPair(-30, 70));
  command(CMD_SIZE_640X480);
  // Drops the start-up and command records, so that the list below holds only what closing causes.
  driver().calls.clear();
  close();
  // VM_STOP appears twice because onMainClose sends it and the WM_DESTROY that follows from
  // DestroyWindow sends it again. Volume 0 comes before XDVAFREE, while the driver can still take
  // it.
  EXPECT_EQ(driver().calls, (Strings{"VM_STOP", "VM_STOP", "XDVAAUDIOSETVOLUME 0 0", "XDVAFREE"}));
  // The window was moved to -30, 70; a negative coordinate is written as 0.
  EXPECT_EQ(settingsText(), "[TV]\nTop=70\nLeft=0\nWidth=640\nHeight=480\n");
  EXPECT_EQ(g_driver.library, nullptr);
}

TEST_F(StartUp, ClosingWhileMinimisedKeepsTheRememberedGeometry) {
  writeSettings(kStoredGeometry);
  installDriver(Binding::Nt);
  ASSERT_TRUE(start({"5"}));
  command(CMD_MOVE, packPair(200, 300));
  command(CMD_SIZE_160X120);
  win::ShowWindow(mainWindow(), win::SW_MINIMIZE);
  ASSERT_TRUE(win::IsIconic(mainWindow()));
  close();
  // The move to 200, 300 and the size 160 x 120 are not written, because a minimised window leaves
  // the geometry from start-up in place. Only these four lines are searched for, so other entries
  // in the file do not matter.
  EXPECT_NE(settingsText().find("Top=40\nLeft=50\nWidth=320\nHeight=240\n"), std::string::npos) << settingsText();
}

TEST_F(StartUp, AStartWithoutStoredGeometryWritesWhereTheWindowWas) {
  installDriver(Binding::Win95);
  ASSERT_TRUE(start({"5"}));
  // Taken before close(), which destroys the window. The expected text limits both coordinates at
  // 0, as the written file does.
  const win::RECT outer = outerRect();
  close();
  const std::string expected = "[TV]\nTop=" + std::to_string(std::max<LONG>(0, outer.top)) +
                               "\nLeft=" + std::to_string(std::max<LONG>(0, outer.left)) + "\nWidth=320\nHeight=240\n";
  EXPECT_EQ(settingsText(), expected);
}

}  // namespace
