// The panel's start-up: the settings it reads, how it starts the video
// client and waits for its window, the station list it shows, and the
// commands it sends, in order, with their values.
#include "panel_fixture.h"

#include "commands.h"

namespace marvex_test {
namespace {

using Strings = std::vector<std::string>;

// Runs the whole start against a settings file written by the test and compares what the fixture
// recorded: the launch of the client, the settings read, the message boxes and the commands. The
// settings, and any values that steer the fake launch, must be in place before start(), which
// reads the settings, attaches to a video window or launches a client and waits for one, then
// fills the station list and sets the sliders. Sliders that move send their value at once; after
// that a fixed run of seven commands goes out, so the lists differ only by the sliders that moved.
class Startup : public PanelTest {};

TEST_F(Startup, CableSlotStartsTheClientOnItsChannelAndSendsTheFirstCommands) {
  write_ini("Run=./vexel\nCurChannel=105\nStation3=Antenna Three\nStation105=Cable Five\nImage105=2\n"
            "Station150=Cable Fifty\nVolume105=300\nBrightness105=120\nContrast105=90\nColorTemp105=1\n"
            "Color105=80\n");
  start();
  ASSERT_EQ(shell_calls.size(), 1u);
  EXPECT_EQ(shell_calls[0].operation, "OPEN");
  EXPECT_EQ(shell_calls[0].file, "./vexel");
  // The client gets the channel within its band, 105 - 100 = 5, not the slot number.
  EXPECT_EQ(shell_calls[0].parameters, "5");
  EXPECT_EQ(shell_calls[0].directory, "");
  EXPECT_EQ(shell_calls[0].show, win::SW_HIDE);
  // Each slider that takes a new value sends it on its own first.
  EXPECT_EQ(startup_commands, (Commands{{CMD_SET_VOLUME, 300},
                                {CMD_SET_BRIGHTNESS, 120},
                                {CMD_SET_CONTRAST, 90},
                                {CMD_SET_COLOR, 80},
                                {CMD_SET_MODE_1, 1},
                                {CMD_SET_VOLUME, 300},
                                {CMD_SET_CHANNEL, 5},
                                {CMD_SET_BRIGHTNESS, 120},
                                {CMD_SET_CONTRAST, 90},
                                {CMD_SET_COLOR, 80},
                                {CMD_SET_COLORTEMP, 1}}));
  // Only the band of the starting slot is listed, so the station in slot 3 is left out.
  EXPECT_EQ(list_items(), (Strings{"Cable Five", "Cable Fifty"}));
  EXPECT_EQ(Form1->BmpComboBox1->Text(), "Cable Five");
  EXPECT_EQ(Form1->BmpComboBox1->Hint(), "TV Channel: 105");
  EXPECT_EQ(Form1->RxTrayIcon1->Hint(), "Telvana (Cable Five)");
  EXPECT_EQ(panel_state().VolumeMemory, 300);
  // The text after << is evaluated only when the check fails, and then there is at least one box
  // to index.
  EXPECT_TRUE(boxes.empty()) << box_texts()[0];
}

TEST_F(Startup, SlotHundredIsTheAntennaBand) {
  // Slots 100 and 101 stand on either side of the border between the bands. Slot 100 keeps its own
  // number as the channel, where subtracting 100 would give 0.
  write_ini("Run=./vexel\nCurChannel=100\nStation100=Hundred\nStation101=Cable One\n");
  start();
  ASSERT_EQ(shell_calls.size(), 1u);
  EXPECT_EQ(shell_calls[0].parameters, "100");
  EXPECT_EQ(list_items(), (Strings{"Hundred"}));
  EXPECT_FALSE(panel_state().CableBand);
  // No values are stored for the slot, so no slider moves and only the seven fixed commands go
  // out, starting with the mode.
  EXPECT_EQ(startup_commands, (Commands{{CMD_SET_MODE_1, 1},
                                {CMD_SET_VOLUME, 0},
                                {CMD_SET_CHANNEL, 100},
                                {CMD_SET_BRIGHTNESS, 0},
                                {CMD_SET_CONTRAST, 0},
                                {CMD_SET_COLOR, 0},
                                {CMD_SET_COLORTEMP, 0}}));
}

TEST_F(Startup, AStoredVolumeBeyondTheSliderIsClampedAndSentClamped) {
  write_ini("Run=./vexel\nCurChannel=4\nStation4=Four\nVolume4=1500\n");
  start();
  ASSERT_GE(startup_commands.size(), 3u);
  // The first volume comes from the slider as it moves from 0 to its limit. The one after the mode
  // command repeats the slider's value, not the stored 1500.
  EXPECT_EQ(startup_commands[0], (Command{CMD_SET_VOLUME, 1000}));
  EXPECT_EQ(startup_commands[1], (Command{CMD_SET_MODE_1, 1}));
  EXPECT_EQ(startup_commands[2], (Command{CMD_SET_VOLUME, 1000}));
  EXPECT_EQ(Form1->RxSlider1->Hint(), "Volume: 100%");
  // The remembered volume is the limited one too, so restoring it after a mute cannot ask for
  // 1500.
  EXPECT_EQ(panel_state().VolumeMemory, 1000);
}

TEST_F(Startup, AStoredVolumeOfZeroChangesNoSliderAndSendsOnlyTheExplicitVolume) {
  write_ini("Run=./vexel\nCurChannel=4\nStation4=Four\nVolume4=0\nBrightness4=0\nContrast4=0\nColor4=0\n");
  start();
  EXPECT_EQ(startup_commands, (Commands{{CMD_SET_MODE_1, 1},
                                {CMD_SET_VOLUME, 0},
                                {CMD_SET_CHANNEL, 4},
                                {CMD_SET_BRIGHTNESS, 0},
                                {CMD_SET_CONTRAST, 0},
                                {CMD_SET_COLOR, 0},
                                {CMD_SET_COLORTEMP, 0}}));
  // The hint is written when the slider changes. A stored 0 equals the place where the slider
  // starts, so there is no change and the hint stays empty.
  EXPECT_EQ(Form1->RxSlider1->Hint(), "");
}

TEST_F(Startup, WithDuplicateNamesTheLastMatchingItemIsSelected) {
  write_ini("Run=./vexel\nCurChannel=3\nStation3=Twin\nStation5=Other\nStation7=Twin\n");
  start();
  EXPECT_EQ(list_items(), (Strings{"Twin", "Other", "Twin"}));
  // The selection is found by name, and both slots 3 and 7 are called "Twin": rows 0 and 2 match
  // and the later one wins. The current slot still comes from CurChannel and stays 3.
  EXPECT_EQ(Form1->BmpComboBox1->ItemIndex(), 2);
  EXPECT_EQ(panel_state().CurrentSlot, 3);
}

TEST_F(Startup, ReadsTheSettingsInTheirOrder) {
  write_ini("Run=./vexel\nCurChannel=2\nStation2=Two\n");
  start();
  // Nine general keys, then a name and a logo for each of the 200 slots, which makes 400, then
  // five values of the starting slot.
  ASSERT_GE(settings_log.size(), 9u + 400u + 5u);
  EXPECT_EQ(Strings(settings_log.begin(), settings_log.begin() + 9),
            (Strings{"read TV/PanelTop", "read TV/PanelLeft", "read TV/CurChannel", "read TV/Run", "read TV/TTX",
                     "read TV/Height", "read TV/Width", "read TV/SpecialMode", "read TV/Design"}));
  EXPECT_EQ(settings_log[9], "read TV/Station1");
  EXPECT_EQ(settings_log[10], "read TV/Image1");
  // Slot n has its name at 9 + 2(n - 1) and its logo one further on, so the logo of slot 200 is at
  // 10 + 398 = 408. Slots without a station are read as well.
  EXPECT_EQ(settings_log[408], "read TV/Image200");
  EXPECT_EQ(Strings(settings_log.begin() + 409, settings_log.begin() + 414),
            (Strings{"read TV/Volume2", "read TV/Brightness2", "read TV/Contrast2", "read TV/ColorTemp2",
                     "read TV/Color2"}));
}

TEST_F(Startup, PlacesThePanelAndChoosesTheLayoutByTheVideoWidth) {
  struct Case {
    int width;
    bool mini;
    int panel_width;
  };
  // The widths 311 and 312 stand on either side of the change of layout.
  for (Case c : {Case{311, true, 167}, Case{312, false, 327}, Case{320, false, 327}}) {
    SCOPED_TRACE(c.width);
    // A started panel cannot be started again with other settings, so each case gets a new fixture
    // before its file is written.
    TearDown();
    SetUp();
    write_ini("Run=./vexel\nCurChannel=1\nStation1=One\nPanelTop=500\nPanelLeft=300\nWidth=" +
              std::to_string(c.width) + "\nHeight=200\n");
    start();
    EXPECT_EQ(panel_state().MiniLayout, c.mini);
    EXPECT_EQ(Form1->ClientWidth(), c.panel_width);
    EXPECT_EQ(Form1->BitBtn3->Visible(), !c.mini);
    EXPECT_EQ(Form1->Left(), 300);
    EXPECT_EQ(Form1->Top(), 500);
    EXPECT_EQ(panel_state().TvWidth, c.width);
    // The stored height is taken as it stands, though 200 is not the 4:3 height of any of these
    // widths.
    EXPECT_EQ(panel_state().TvHeight, 200);
  }
}

// The wait runs the panel's messages between lookups; the window that
// comes after 300 ms ends it.
TEST_F(Startup, WaitsForAWindowThatOpensLater) {
  write_ini("Run=./vexel\nCurChannel=1\nStation1=One\n");
  // Makes the video window appear 300 ms after the launch, so the first lookups find nothing.
  window_after_ms = 300;
  std::int64_t before = hl::now();
  start();
  EXPECT_GE(hl::now() - before, 300);
  // The wait ends soon after the window appears and does not run on to its limit of ten seconds.
  EXPECT_LT(hl::now() - before, 1000);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(startup_commands.size(), 7u);
}

// A missing, zero or too large CurChannel would start the client without a
// channel it takes: the panel starts on slot 1.
TEST_F(Startup, CurChannelOutsideTheTableStartsOnSlotOne) {
  // The empty text leaves the key out of the file. 0 and 201 lie just outside the table's slots, 1
  // to 200.
  for (const char* stored : {"", "CurChannel=0\n", "CurChannel=201\n"}) {
    SCOPED_TRACE(stored);
    TearDown();
    SetUp();
    write_ini(std::string("Run=./vexel\nStation1=First\n") + stored);
    start();
    ASSERT_EQ(shell_calls.size(), 1u);
    EXPECT_EQ(shell_calls[0].parameters, "1");
    EXPECT_EQ(Form1->BmpComboBox1->Text(), "First");
    ASSERT_GE(startup_commands.size(), 3u);
    // Slot 1 has no stored volume, so no slider sends anything first and the channel is third,
    // after the mode and the volume.
    EXPECT_EQ(startup_commands[2], (Command{CMD_SET_CHANNEL, 1}));
  }
}

// A video client already running is attached to: no second one starts, and
// the panel loads its table and values so that closing writes real values.
TEST_F(Startup, AttachesToAVideoWindowThatIsAlreadyThere) {
  write_ini("Run=./vexel\nCurChannel=7\nStation7=Seven\nVolume7=400\nDesign=2\nPanelTop=500\n");
  // The window must exist before start(), because the panel looks for one before it launches
  // anything.
  make_video_window();
  start();
  EXPECT_TRUE(shell_calls.empty());
  EXPECT_EQ(list_items(), (Strings{"Seven"}));
  // Attaching sends the same commands as a launch: one from the volume slider, which moved to 400,
  // and then the seven fixed ones.
  EXPECT_EQ(startup_commands, (Commands{{CMD_SET_VOLUME, 400},
                                {CMD_SET_MODE_1, 1},
                                {CMD_SET_VOLUME, 400},
                                {CMD_SET_CHANNEL, 7},
                                {CMD_SET_BRIGHTNESS, 0},
                                {CMD_SET_CONTRAST, 0},
                                {CMD_SET_COLOR, 0},
                                {CMD_SET_COLORTEMP, 0}}));
  close_panel();
  EXPECT_EQ(ini_value("CurChannel"), "7");
  // The file had no CurrentVolume before, so this 400 can only come from the Volume7 that the
  // panel loaded.
  EXPECT_EQ(ini_value("CurrentVolume"), "400");
  EXPECT_EQ(ini_value("Design"), "2");
  EXPECT_EQ(ini_value("PanelTop"), "500");
  EXPECT_EQ(closes, 1);
}

// A window whose caption merely holds the word is not the video client: the
// panel starts its own and sends to that one only.
TEST_F(Startup, AWindowOfAnotherClassIsNeverTakenForTheVideoClient) {
  write_ini("Run=./vexel\nCurChannel=1\nStation1=One\n");
  // Opened before the start, so a lookup by caption alone would find it and skip the launch.
  win::HWND impostor = make_impostor_window();
  start();
  EXPECT_EQ(shell_calls.size(), 1u);
  EXPECT_NE(panel_state().VideoWindow, impostor);
  EXPECT_EQ(startup_commands.size(), 7u);
}

TEST_F(Startup, OutOfRangeDesignColorTempAndLogoAreReportedAndTheDefaultsUsed) {
  write_ini("Run=./vexel\nCurChannel=5\nStation5=Five\nImage5=70000\nColorTemp5=300\nDesign=300\n");
  start();
  Strings texts = box_texts();
  // Stops here if a box is missing, since the lines below index all three. The boxes come in the
  // order in which the settings are read: design, logo, colour temperature.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("Design=300"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("Image5=70000"), std::string::npos) << texts[1];
  EXPECT_NE(texts[2].find("ColorTemp5=300"), std::string::npos) << texts[2];
  EXPECT_EQ(panel_state().Design, 0);
  // A bad logo costs the station only its logo; its name is kept.
  EXPECT_EQ(slot_name(5), "Five");
  EXPECT_EQ(panel_state().Stations.slot(5).logo, 0);
  EXPECT_EQ(startup_commands.back(), (Command{CMD_SET_COLORTEMP, 0}));
  close_panel();
  // The default replaces the bad value in the file when the panel closes, so the next start does
  // not report it again.
  EXPECT_EQ(ini_value("Design"), "0");
}

// A second panel: the message, the first panel comes forward, and this one
// ends before its start-up, so it never starts a second video client.
TEST_F(Startup, ASecondPanelBringsTheFirstForwardAndEnds) {
  write_ini("Run=./vexel\nCurChannel=1\nStation1=One\n");
  std::vector<int> quits;
  forms::Application->SetQuitHandler([&](int code) { quits.push_back(code); });
  forms::Application->SetTitle("Telvana");
  forms::Application->Handle();
  // Plays the first panel's application window, with the class and title the second panel can find
  // it by.
  win::HWND first_app = win::CreateWindowEx(win::WS_EX_TOOLWINDOW, "TApplication", "Telvana", win::WS_POPUP, 0, 0,
                                            0, 0, nullptr, nullptr, nullptr, nullptr);
  // Owned by the application window above, as that first application's panel.
  win::HWND first_panel = win::CreateWindowEx(0, "Editor", "first panel", win::WS_POPUP, 300, 300, 327, 60,
                                              first_app, nullptr, nullptr, nullptr);
  // Starts minimized, so that the later check can tell whether the second panel restored it.
  win::ShowWindow(first_panel, win::SW_SHOWMINIMIZED);
  // Whatever this panel gave the notification area, while its box is up and after.
  std::size_t icons_during_box = 0;
  // This handler also adds each request to boxes, because box_texts() below reads from there. The
  // icons are counted inside it, at the moment the message is up.
  forms::SetMessageBoxHandler([&](const forms::TMessageBoxRequest& r) {
    boxes.push_back(r);
    icons_during_box = platform::backend().tray_icons().size();
    return forms::box::kIdOk;
  });
  start();
  EXPECT_EQ(box_texts(), (Strings{"\"Telvana\" is always running!"}));
  EXPECT_EQ(icons_during_box, 0u) << "the refusing panel showed a tray icon beside the first one's";
  EXPECT_TRUE(platform::backend().tray_icons().empty());
  // The panel asks to quit once, with exit code 0: a second start is not treated as an error.
  EXPECT_EQ(quits, std::vector<int>{0});
  EXPECT_FALSE(win::IsIconic(first_panel));
  EXPECT_TRUE(shell_calls.empty());
  // An empty log shows that the panel ended before its first setting was read.
  EXPECT_TRUE(settings_log.empty());
  EXPECT_TRUE(commands.empty());
}

// -- The launch that fails ------------------------------------------------------------------
struct Failure {
  const char* name;
  // Follows the rule of the Windows shell call, where a result above 32 means that the program was
  // started: 2 is a refusal and 42 a success.
  int shell_result;
  // The delay until the video window appears, in milliseconds; the cases with -1 are those in
  // which none ever comes.
  int window_after_ms;
  // Tells a client that has exited from one that still runs but shows no window.
  bool program_ended;
};

class StartupFailure : public PanelTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(StartupFailure, SaysSoAndClosesThePanel) {
  const Failure& f = GetParam();
  write_ini("Run=./vexel\nCurChannel=3\nStation3=Three\n");
  // These values steer the fake launch, so they must be copied to the fixture before start() uses
  // them.
  shell_result = f.shell_result;
  window_after_ms = f.window_after_ms;
  program_ended = f.program_ended;
  std::int64_t before = hl::now();
  start();
  // The launch message, then the shutdown's message for the missing window.
  EXPECT_EQ(box_texts(), (Strings{"MARVEX not found!", "\"MARVEX\" Not Found!"}));
  EXPECT_TRUE(forms::Application->Terminated());
  // Without a window there is nothing to send to, so the panel stops before its sliders and
  // commands.
  EXPECT_TRUE(startup_commands.empty());
  EXPECT_EQ(ini_value("CurChannel"), "3");  // the shutdown still wrote its keys
  // Only this case has to use up the whole wait: the client was started and still runs, so only
  // the time limit can end it. The upper bound leaves half a second for the steps around the wait.
  if (std::string(f.name) == "NoWindowForTenSeconds") {
    EXPECT_GE(hl::now() - before, 10000);
    EXPECT_LT(hl::now() - before, 10500);
  }
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Launch, StartupFailure,
                         ::testing::Values(Failure{"ShellRefuses", 2, 0, false},
                                           Failure{"ProgramEndsWithoutWindow", 42, -1, true},
                                           Failure{"NoWindowForTenSeconds", 42, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marvex_test
