// Switching stations in the station list: the slot a pick stands for, the
// values loaded and the commands sent, in order, and the two hints.
#include "panel_fixture.h"

#include "commands.h"

namespace marvex_test {
namespace {

using Strings = std::vector<std::string>;

// Starts the panel on an ini text through start_on, changes station by pick() or a key press, then
// compares the panel state, the hints and the recorded commands. Expected values come from the ini
// lines each test writes, so the two must be changed together.
class StationSwitch : public PanelTest {
 public:
  void start_on(const std::string& ini) {
    write_ini("Run=./vexel\n" + ini);
    start();
    // Drops what start-up sent, so that a test's list holds just what follows.
    commands.clear();
  }
};

TEST_F(StationSwitch, APickLoadsTheSlotsValuesAndSendsThemInOrder) {
  start_on("CurChannel=101\nStation101=C1\nStation112=C12\nVolume112=700\nBrightness112=150\nContrast112=80\n"
           "ColorTemp112=1\nColor112=90\n");
  // Items count from 0 over the named slots, so item 1 is C12 in slot 112.
  pick(1);
  EXPECT_EQ(panel_state().CurrentSlot, 112);
  // The whole list is compared, so order and repeats count: volume, brightness, contrast and
  // colour go out twice, colour temperature once and last. Slot 112 is sent as channel 12, whereas
  // slots 2 and 4 in the tests below keep their number.
  EXPECT_EQ(commands, (Commands{{CMD_SET_VOLUME, 700},
                                {CMD_SET_BRIGHTNESS, 150},
                                {CMD_SET_CONTRAST, 80},
                                {CMD_SET_COLOR, 90},
                                {CMD_SET_VOLUME, 700},
                                {CMD_SET_CHANNEL, 12},
                                {CMD_SET_BRIGHTNESS, 150},
                                {CMD_SET_CONTRAST, 80},
                                {CMD_SET_COLOR, 90},
                                {CMD_SET_COLORTEMP, 1}}));
  EXPECT_EQ(Form1->BmpComboBox1->Hint(), "TV Channel: 112");
  EXPECT_EQ(Form1->RxTrayIcon1->Hint(), "Telvana (C12)");
  EXPECT_EQ(Form1->RxSlider1->Hint(), "Volume: 70%");
  EXPECT_TRUE(writes().empty());  // nothing is saved by a switch
}

TEST_F(StationSwitch, EitherOfTwoEqualNamesMeansTheLowerSlot) {
  start_on("CurChannel=1\nStation1=One\nStation4=Twin\nStation9=Twin\n");
  ASSERT_EQ(list_items(), (Strings{"One", "Twin", "Twin"}));
  // Item 2 is the row made from slot 9, yet it must also give slot 4. The second round starts on
  // slot 4 already, and the channel command is still expected.
  for (int item : {1, 2}) {
    commands.clear();
    pick(item);
    EXPECT_EQ(panel_state().CurrentSlot, 4) << "item " << item;
    EXPECT_NE(std::find(commands.begin(), commands.end(), Command{CMD_SET_CHANNEL, 4}), commands.end());
    EXPECT_EQ(Form1->BmpComboBox1->Hint(), "TV Channel: 4");
  }
}

// The user's choice in the list itself runs the switch.
TEST_F(StationSwitch, ChoosingWithTheKeyboardSwitches) {
  start_on("CurChannel=1\nStation1=One\nStation2=Two\n");
  show();
  // Showing the panel sends a move command of its own, as the last test shows.
  commands.clear();
  Form1->BmpComboBox1->SetFocus();
  hl::key_press(win::VK_DOWN);
  hl::advance(10);
  EXPECT_EQ(panel_state().CurrentSlot, 2);
  EXPECT_EQ(Form1->RxTrayIcon1->Hint(), "Telvana (Two)");
  EXPECT_NE(std::find(commands.begin(), commands.end(), Command{CMD_SET_CHANNEL, 2}), commands.end());
}

TEST_F(StationSwitch, WithoutTheVideoWindowTheStationStillChanges) {
  start_on("CurChannel=1\nStation1=One\nStation2=Two\nVolume2=600\n");
  // Destroyed after start-up, so the loss is first met during the pick.
  win::DestroyWindow(panel_state().VideoWindow);
  pick(1);
  EXPECT_TRUE(commands.empty());
  // The volume slider and the switch both miss it: one message for the loss.
  EXPECT_EQ(box_texts(), (Strings{"\"MARVEX\" Not Found!"}));
  EXPECT_EQ(panel_state().CurrentSlot, 2);
  EXPECT_EQ(Form1->RxSlider1->Value(), 600);
  EXPECT_EQ(Form1->BmpComboBox1->Hint(), "TV Channel: 2");
}

TEST_F(StationSwitch, ShowingThePanelPlacesTheVideoAboveIt) {
  start_on("CurChannel=1\nStation1=One\nPanelLeft=400\nPanelTop=600\n");
  show();
  // The left edge is in the high word and the top in the low: 400 - 1 = 399 and 600 - 7 = 593.
  EXPECT_EQ(commands, (Commands{{CMD_MOVE_ABOVE, 399 * 65536 + 593}}));
  EXPECT_EQ(Form1->LockedPanel1->Caption(), "Unlock &Panel");
  EXPECT_EQ(Form7->Left(), 394);
  EXPECT_EQ(Form7->Top(), 339);
  EXPECT_EQ(Form7->Width(), 338);
  // The frame's bottom edge meets the panel's top: 339 + 261 = 600.
  EXPECT_EQ(Form7->Height(), 261);
}

}  // namespace
}  // namespace marvex_test
