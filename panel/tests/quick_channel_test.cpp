// Quick channel entry: the typed number becomes the current slot of the
// band shown; the number check's messages keep the dialog open.
#include "panel_fixture.h"

#include "commands.h"

namespace marvex_test {
namespace {

using Strings = std::vector<std::string>;

class QuickChannel : public PanelTest {
 public:
  void start_on(const std::string& ini) {
    start_shown(ini);
    // The keys that open the dialog fill in the current channel.
    Form3->Edit1->SetText("5");
  }
};

TEST_F(QuickChannel, TypedNumberInTheAntennaBand) {
  start_on("CurChannel=1\nStation1=One\nStation7=Seven\nStation8=Seven\nVolume7=200\nContrast7=50\n");
  EXPECT_TRUE(quick_channel("7"));
  EXPECT_EQ(panel_state().CurrentSlot, 7);
  EXPECT_EQ(commands, (Commands{{CMD_SET_VOLUME, 200},
                                {CMD_SET_CONTRAST, 50},
                                {CMD_SET_VOLUME, 200},
                                {CMD_SET_CHANNEL, 7},
                                {CMD_SET_BRIGHTNESS, 0},
                                {CMD_SET_CONTRAST, 50},
                                {CMD_SET_COLOR, 0},
                                {CMD_SET_COLORTEMP, 0}}));
  EXPECT_EQ(Form1->BmpComboBox1->ItemIndex(), 1);  // the first "Seven"
  EXPECT_EQ(Form1->BmpComboBox1->Hint(), "Marvex Channel: 7");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(QuickChannel, TypedNumberInTheCableBand) {
  struct Case {
    const char* typed;
    int slot;
    int channel;
  };
  for (Case c : {Case{"7", 107, 7}, Case{" 12", 112, 12}, Case{"$0A", 110, 10}, Case{"0", 100, 0}}) {
    SCOPED_TRACE(c.typed);
    TearDown();
    SetUp();
    start_on("CurChannel=101\nStation101=C1\nStation107=C7\nStation100=Hundred\n");
    EXPECT_TRUE(quick_channel(c.typed));
    EXPECT_EQ(panel_state().CurrentSlot, c.slot);
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[1], (Command{CMD_SET_CHANNEL, c.channel}));
    EXPECT_EQ(Form1->BmpComboBox1->Hint(), "Marvex Channel: " + std::to_string(c.slot));
  }
}

// A typed slot the list does not show (no name, or slot 100 from the cable
// band) leaves nothing chosen; Save Settings then keeps the slot's name.
TEST_F(QuickChannel, ASlotTheListDoesNotShowLeavesNothingChosen) {
  start_on("CurChannel=101\nStation101=C1\nStation100=Hundred\n");
  EXPECT_TRUE(quick_channel("0"));
  EXPECT_EQ(Form1->BmpComboBox1->ItemIndex(), -1);
  Form1->BitBtn3->Click();
  EXPECT_EQ(ini_value("Station100"), "Hundred");
}

TEST_F(QuickChannel, TextsThatAreNoChannelKeepTheDialogOpen) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {{"100", "ČÍSLO MIMO MEZE !"},
                        {"-1", "ČÍSLO MIMO MEZE !"},
                        {"7a", "VÝRAZ NENÍ CELÉ ČÍSLO !"},
                        {"\b", "VÝRAZ NENÍ CELÉ ČÍSLO !"},  // the field emptied
                        // Slot 0 does not exist: 0 is out of range in the antenna band.
                        {"0", "ČÍSLO MIMO MEZE !"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TearDown();
    SetUp();
    start_on("CurChannel=3\nStation3=Three\n");
    EXPECT_FALSE(quick_channel(c.typed));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].caption, "Kontrola zadání");
    EXPECT_EQ(boxes[0].flags & 0xF0u, forms::box::kIconStop);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(panel_state().CurrentSlot, 3);
    if (std::string(c.typed) == "\b") {
      EXPECT_EQ(Form3->Edit1->Text(), "");
    }
  }
}

// Leaving the field with a text that is no number says so at once and puts
// the focus back into the field.
TEST_F(QuickChannel, LeavingTheFieldWithNoNumberSaysSoAndKeepsTheFocusThere) {
  start_on("CurChannel=3\nStation3=Three\n");
  EXPECT_FALSE(run_quick_channel([] {
    hl::type_text("7a");
    hl::key_press(win::VK_TAB);
  }));
  EXPECT_EQ(box_texts(), (Strings{"VÝRAZ NENÍ CELÉ ČÍSLO !"}));
  EXPECT_TRUE(focus_in_edit_at_end);
  EXPECT_TRUE(commands.empty());
}

// The dialog opens with the focus in the field and its whole text chosen,
// so typing replaces the channel shown.
TEST_F(QuickChannel, TypingReplacesTheChannelShown) {
  start_on("CurChannel=3\nStation3=Three\nStation9=Nine\n");
  Form3->Edit1->SetText("3");
  EXPECT_TRUE(quick_channel("9"));
  EXPECT_EQ(panel_state().CurrentSlot, 9);
}

}  // namespace
}  // namespace marvex_test
