// The sliders and the small buttons: the command each sends, the hints,
// the colour temperature, Save Settings, the band buttons and Teletext.
#include "panel_fixture.h"

#include "commands.h"

namespace marvex_test {
namespace {

using Strings = std::vector<std::string>;

// Operates the panel's controls as a user would and compares what they cause with recorded lists:
// commands to the video window, message boxes, shell calls and settings writes. Each test first
// calls start_on with its own settings, then acts on Form1 and reads the logs and panel_state.
// Tests of a missing video window destroy it after start-up, so the panel has already found it
// once.
class Controls : public PanelTest {
 public:
  // Clearing comes after start(), so the commands and settings accesses of start-up do not count.
  // The boxes and shell calls are not cleared here.
  void start_on(const std::string& ini) {
    write_ini("Run=./vexel\n" + ini);
    start();
    commands.clear();
    settings_log.clear();
  }
};

TEST_F(Controls, EachSliderSendsItsCommandAndSetsItsHint) {
  start_on("CurChannel=1\nStation1=One\n");
  struct Case {
    TRxSlider* slider;
    int value;
    win::WORD command;
    const char* hint;
  };
  // Volume runs to 1000, so its hint shows a tenth, rounded down: 995 gives 99%. The other sliders
  // show their value unchanged.
  const Case cases[] = {
      {Form1->RxSlider1, 995, CMD_SET_VOLUME, "Volume: 99%"},
      {Form1->RxSlider1, 1000, CMD_SET_VOLUME, "Volume: 100%"},
      {Form1->RxSlider2, 200, CMD_SET_BRIGHTNESS, "Brightness: 200%"},
      {Form1->RxSlider3, 57, CMD_SET_CONTRAST, "Contrast: 57%"},
      {Form1->RxSlider4, 3, CMD_SET_COLOR, "Color: 3%"},
  };
  for (const Case& c : cases) {
    commands.clear();
    c.slider->SetValue(c.value);
    EXPECT_EQ(commands, (Commands{{c.command, c.value}})) << c.hint;
    EXPECT_EQ(c.slider->Hint(), c.hint);
  }
  commands.clear();
  Form1->RxSlider2->SetValue(200);  // the value it has: nothing
  EXPECT_TRUE(commands.empty());
}

TEST_F(Controls, ASliderTheUserMovesSendsItsValue) {
  start_on("CurChannel=1\nStation1=One\nBrightness1=100\n");
  show();
  commands.clear();
  Form1->RxSlider2->SetFocus();
  hl::key_press(win::VK_UP);
  // One key press moves the slider by one, from the stored 100 to 101.
  hl::advance(10);
  EXPECT_EQ(commands, (Commands{{CMD_SET_BRIGHTNESS, 101}}));
  EXPECT_EQ(Form1->RxSlider2->Hint(), "Brightness: 101%");
}

TEST_F(Controls, WithoutTheVideoWindowSlidersSayNotFoundAndStillSetTheHint) {
  start_on("CurChannel=1\nStation1=One\n");
  // The stored handle now names a dead window, so the slider has to notice the loss when it sends.
  win::DestroyWindow(panel_state().VideoWindow);
  Form1->RxSlider1->SetValue(500);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(box_texts(), (Strings{"\"MARVEX\" Not Found!"}));
  EXPECT_EQ(Form1->RxSlider1->Hint(), "Volume: 50%");
}

TEST_F(Controls, ColourTemperatureFlipsSendsAndShowsItsPicture) {
  // The 5 shows that any nonzero value counts as cold: the first click makes it 0, and the second
  // makes it 1, not 5 again.
  start_on("CurChannel=1\nStation1=One\nColorTemp1=5\n");
  EXPECT_EQ(panel_state().ColorTempCold, 5);
  TBitmap warm, cold;
  warm.LoadFromFile(std::string(TELVANA_BIN_DIR) + "/TempWarm.bmp");
  cold.LoadFromFile(std::string(TELVANA_BIN_DIR) + "/TempCold.bmp");
  auto glyph_is = [&](TBitmap& expected) {
    TBitmap* g = Form1->BitBtn2->Glyph();
    // Sizes are compared first, so the pixel loops stay inside both pictures.
    if (g->Width() != expected.Width() || g->Height() != expected.Height()) return false;
    for (int y = 0; y < g->Height(); ++y)
      for (int x = 0; x < g->Width(); ++x)
        if (g->Canvas()->Pixels(x, y) != expected.Canvas()->Pixels(x, y)) return false;
    return true;
  };
  EXPECT_TRUE(glyph_is(cold));
  Form1->BitBtn2->Click();
  EXPECT_EQ(panel_state().ColorTempCold, 0);
  EXPECT_TRUE(glyph_is(warm));
  Form1->BitBtn2->Click();
  EXPECT_EQ(panel_state().ColorTempCold, 1);
  EXPECT_TRUE(glyph_is(cold));
  EXPECT_EQ(commands, (Commands{{CMD_SET_COLORTEMP, 0}, {CMD_SET_COLORTEMP, 1}}));

  win::DestroyWindow(panel_state().VideoWindow);
  commands.clear();
  Form1->BitBtn2->Click();
  EXPECT_EQ(panel_state().ColorTempCold, 1);  // nothing flips
  EXPECT_EQ(box_texts(), (Strings{"\"MARVEX\" Not Found!"}));
}

TEST_F(Controls, SaveSettingsWritesTheCurrentSlotsKeysInOrder) {
  start_on("CurChannel=150\nStation150=Cable Fifty\nColorTemp150=2\nVolume150=300\n");
  // Only brightness is moved; volume comes from the file, and the keys the file lacks are saved as
  // 0.
  Form1->RxSlider2->SetValue(120);
  // Drops the slider's own brightness command, so the last check shows that saving sends nothing.
  commands.clear();
  Form1->BitBtn3->Click();
  EXPECT_EQ(writes(), (Strings{"write TV/Station150=Cable Fifty", "write TV/Volume150=300",
                               "write TV/Brightness150=120", "write TV/Contrast150=0", "write TV/ColorTemp150=2",
                               "write TV/Color150=0"}));
  EXPECT_EQ(ini_value("Brightness150"), "120");
  EXPECT_EQ(panel_state().CurrentSlot, 150);
  EXPECT_TRUE(commands.empty());
}

TEST_F(Controls, CableShowsItsStationsAndSwitchesToTheFirst) {
  start_on("CurChannel=1\nStation1=One\nStation103=C3\nStation120=C20\nVolume103=250\nColor103=60\n");
  Form1->BitBtn5->Click();
  EXPECT_EQ(list_items(), (Strings{"C3", "C20"}));
  EXPECT_EQ(panel_state().CurrentSlot, 103);
  EXPECT_TRUE(panel_state().CableBand);
  // The first two commands come from sliders that change while the slot's values load; brightness
  // and contrast are already 0 and send nothing. The other six are the full station send, in which
  // slot 103 tunes channel 3.
  EXPECT_EQ(commands, (Commands{{CMD_SET_VOLUME, 250},
                                {CMD_SET_COLOR, 60},
                                {CMD_SET_VOLUME, 250},
                                {CMD_SET_CHANNEL, 3},
                                {CMD_SET_BRIGHTNESS, 0},
                                {CMD_SET_CONTRAST, 0},
                                {CMD_SET_COLOR, 60},
                                {CMD_SET_COLORTEMP, 0}}));
  EXPECT_EQ(Form1->BmpComboBox1->Hint(), "TV Channel: 103");
  commands.clear();
  Form1->BitBtn4->Click();
  EXPECT_EQ(list_items(), (Strings{"One"}));
  EXPECT_EQ(panel_state().CurrentSlot, 1);
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[commands.size() - 5], (Command{CMD_SET_CHANNEL, 1}));
}

// A band without stations has none to switch to: the list is empty, the
// current station stays, and Save Settings keeps the slot's name.
TEST_F(Controls, ABandWithoutStationsSendsNothingAndLosesNoName) {
  start_on("CurChannel=4\nStation4=Four\nVolume4=300\n");
  Form1->BitBtn5->Click();
  EXPECT_TRUE(list_items().empty());
  // The band shown and the current slot may disagree: the band is now cable, while slot 4 still
  // belongs to the antenna.
  EXPECT_TRUE(panel_state().CableBand);
  EXPECT_EQ(panel_state().CurrentSlot, 4);
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(boxes.empty());
  // Nothing is selected in the empty list, yet the save must still write slot 4 under its old
  // name.
  Form1->BitBtn3->Click();
  EXPECT_EQ(ini_value("Station4"), "Four");
  EXPECT_EQ(ini_value("Volume4"), "300");
}

TEST_F(Controls, TeletextStartsItsProgramShownNormally) {
  start_on("CurChannel=1\nStation1=One\nTTX=./teletext --big\n");
  // Leaves the click's launch as the only call counted below.
  shell_calls.clear();
  Form1->BitBtn1->Click();
  ASSERT_EQ(shell_calls.size(), 1u);
  EXPECT_EQ(shell_calls[0].operation, "OPEN");
  // The whole TTX value, arguments included, is passed as the file; the parameters stay empty.
  EXPECT_EQ(shell_calls[0].file, "./teletext --big");
  EXPECT_EQ(shell_calls[0].parameters, "");
  EXPECT_EQ(shell_calls[0].directory, "");
  EXPECT_EQ(shell_calls[0].show, win::SW_SHOWNORMAL);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Controls, ButtonHints) {
  start_on("CurChannel=1\nStation1=One\n");
  EXPECT_EQ(Form1->BitBtn1->Hint(), "Teletext");
  EXPECT_EQ(Form1->BitBtn2->Hint(), "Color Temperature");
  EXPECT_EQ(Form1->BitBtn3->Hint(), "Save Settings...");
  EXPECT_EQ(Form1->BitBtn4->Hint(), "Antenna");
  EXPECT_EQ(Form1->BitBtn5->Hint(), "Cable");
  EXPECT_EQ(Form1->BitBtn6->Hint(), "Exit");
  // A hint shows when the pointer rests on the button.
  Form1->Show();
  hl::advance(50);
  // The mouse works in screen coordinates, so a point inside the button is converted first.
  TPoint p = Form1->BitBtn4->ClientToScreen(TPoint{8, 8});
  hl::mouse_move(p.X, p.Y);
  // The hint appears only after the pointer has rested a while, so time is moved on by a second.
  hl::advance(1000);
  EXPECT_EQ(forms::Application->hint_text(), "Antenna");
}

}  // namespace
}  // namespace marvex_test
