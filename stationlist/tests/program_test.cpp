// The editor's windows on the headless display, driven by injected mouse
// clicks and keys as a user would: Load into the grid, band switches, Save
// with its messages, editing cells, scrolling, the about box and Quit.
#include "about_form.h"
#include "main_form.h"
#include "temp_folder.h"

#include "backend/backend.h"
#include "user/headless/headless.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace listora {
namespace {

using namespace forms;
namespace hl = platform::headless;
using test::TempFolder;
using ::testing::ElementsAreArray;

// Each test gets a new application on a simulated 800 by 600 screen, with the forms created and
// Form1 shown. The static helpers turn a control's own coordinates into screen coordinates, inject
// the input and call hl::advance(), so a test can look at the result on its next line. Message
// boxes do not wait for a user: the handler set in SetUp records them in boxes and answers OK.
// Typically a test writes settings through folder, presses buttons on Form1, then compares grid,
// boxes and file.
class Program : public ::testing::Test {
protected:
  void SetUp() override {
    // Deleting a null pointer does nothing, so this also works after a TearDown. The display is
    // chosen between the old application and the new one.
    delete Application;
    platform::use_headless_display(800, 600);
    Application = new TApplication;
    // The handler captures this fixture, so TearDown must take it out again before the fixture
    // goes away.
    SetMessageBoxHandler([this](const TMessageBoxRequest& r) {
      boxes.push_back(r);
      return box::kIdOk;
    });
    // Set ahead of create_forms(), so the folder is known by the time the forms and their pictures
    // are made.
    set_picture_folder(std::string(TELVANA_BIN_DIR) + "/");
    create_forms();
    Form1->Show();
    hl::advance();
  }
  void TearDown() override {
    SetMessageBoxHandler(nullptr);
    delete Application;
    Application = nullptr;
    // The form pointers are globals; clearing them with Application keeps one test's forms from
    // being used by the next.
    Form1 = nullptr;
    About = nullptr;
  }

  static void click_on(TControl* c, int x, int y) {
    TPoint p = c->ClientToScreen(TPoint{x, y});
    hl::mouse_move(p.X, p.Y);
    hl::click(p.X, p.Y);
    hl::advance();
  }
  static void press(TControl* c) { click_on(c, c->Width() / 2, c->Height() / 2); }
  static void click_cell(int col, int row) {
    TRect r = Form1->StringGrid1->CellRect(col, row);
    click_on(Form1->StringGrid1, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  static void keys(std::initializer_list<win::UINT> vks) {
    for (win::UINT vk : vks) hl::key_press(vk);
    hl::advance();
  }
  static void type(std::string_view text) {
    hl::type_text(text);
    hl::advance();
  }

  // The grid's station rows that hold anything, as "name|channel|logo".
  static std::vector<std::string> grid() {
    std::vector<std::string> out;
    TStringGrid* g = Form1->StringGrid1;
    for (int r = 1; r < g->RowCount(); ++r) {
      std::string row = g->Cells(0, r) + "|" + g->Cells(1, r) + "|" + g->Cells(2, r);
      // A row with three empty cells gives exactly "||" and is left out. The row number goes in
      // front, as in "2:Markiza|7|0x1A", so a gap between rows would show.
      if (row != "||") out.push_back(std::to_string(r) + ":" + row);
    }
    return out;
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes) out.push_back(b.text);
    return out;
  }

  TempFolder folder;
  std::vector<TMessageBoxRequest> boxes;
};

// The slots stand out of order (3, 10, 7, 55) so that a sorted grid is Load's doing. Slots 107 and
// 150 belong to the cable band, where they appear as channels 7 and 50.
constexpr const char* kFixture =
    "[TV]\n"
    "Station3=CT1\nImage3=4\n"
    "Station10=Prima\n"
    "Station7=Markiza\nImage7=0x1A\n"
    "Station55=Nova\nImage55=9\n"
    "Station107=Cable7\nImage107=2\n"
    "Station150=Cable50\n";

TEST_F(Program, StartsWithTitleHeadersAndAnEmptyGrid) {
  EXPECT_EQ(Application->Title(), "Telvana - Listora");
  EXPECT_EQ(Form1->Caption(), "Telvana - Listora");
  EXPECT_EQ(Form1->ClientWidth(), 365);
  EXPECT_EQ(Form1->ClientHeight(), 279);
  TStringGrid* g = Form1->StringGrid1;
  EXPECT_EQ(g->Cells(0, 0), "TV Station");
  EXPECT_EQ(g->Cells(1, 0), "Channel");
  EXPECT_EQ(g->Cells(2, 0), "Logo");
  // One header row and 100 station rows.
  EXPECT_EQ(g->RowCount(), 101);
  EXPECT_TRUE(grid().empty());
  EXPECT_TRUE(Form1->RadioButton1->Checked());
  EXPECT_EQ(Form1->band(), Band::Antenna);
  // The logo strip came from the artwork.
  EXPECT_EQ(Form1->Image1->Picture()->Width(), 320);
}

TEST_F(Program, LoadFillsTheGridForTheChosenBand) {
  folder.write_settings(kFixture);
  press(Form1->Button1);
  EXPECT_THAT(grid(), ElementsAreArray({"1:CT1|3|4", "2:Markiza|7|0x1A", "3:Prima|10|", "4:Nova|55|9"}));

  std::string error;
  ASSERT_TRUE(hl::write_window_shot(Form1->Handle(), std::string(TELVANA_TEST_DIR) + "/listora_loaded.png", &error))
      << error;

  // The band switch alone leaves the grid; the next Load replaces every row.
  press(Form1->RadioButton2);
  EXPECT_EQ(Form1->band(), Band::Cable);
  EXPECT_EQ(grid().size(), 4u);
  press(Form1->Button1);
  EXPECT_THAT(grid(), ElementsAreArray({"1:Cable7|7|2", "2:Cable50|50|"}));
  EXPECT_TRUE(boxes.empty());
}

// A name longer than Load reads is cut in the grid, and Load says so
// (a Save would write the cut name back).
TEST_F(Program, LoadSaysSoWhenItCutsALongName) {
  folder.write_settings("[TV]\nStation2=" + std::string(3000, 'x') + "\nStation3=Prima\n");
  press(Form1->Button1);
  EXPECT_EQ(Form1->StringGrid1->Cells(0, 1).size(), 2047u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Station2"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("2047"), std::string::npos) << boxes[0].text;
}

TEST_F(Program, LoadOfAMissingFileEmptiesTheGrid) {
  folder.write_settings(kFixture);
  press(Form1->Button1);
  ASSERT_FALSE(grid().empty());
  std::filesystem::remove(folder.settings());
  press(Form1->Button1);
  EXPECT_TRUE(grid().empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Program, SaveAfterABandSwitchWritesTheGridIntoTheOtherBand) {
  folder.write_settings("[TV]\nStation7=Markiza\nImage7=3\n");
  press(Form1->Button1);
  press(Form1->RadioButton2);
  press(Form1->Button2);
  EXPECT_THAT(box_texts(), ElementsAreArray({"All definitions SAVED."}));
  EXPECT_EQ(boxes[0].caption, "Telvana - Listora");
  // The grid still says channel 7, and the cable band adds 100, so Save writes slot 107. The
  // Station7 lines stay as they were, because Save adds or replaces keys and removes none.
  EXPECT_THAT(folder.settings_lines(),
              ElementsAreArray({"[TV]", "Station7=Markiza", "Image7=3", "Station107=Markiza", "Image107=3",
                                "Volume107=500", "Brightness107=100", "Contrast107=100", "Color107=100",
                                "ColorTemp107=0", "CurrentChannel=107", "CurChannel=107"}));
}

TEST_F(Program, SaveFailuresShowTheStandardErrorBox) {
  struct Case {
    const char* label;
    bool read_only;
    const char* channel;
    // The box text ends in a period that the message from save_rows does not have.
    const char* message;
  } cases[] = {
      {"cable channel that is no integer", false, "7a", "'7a' is not a valid integer value."},
      {"read-only settings file", true, "7", "Unable to write to .\\MARVEX.INI."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    boxes.clear();
    std::filesystem::remove(folder.settings());
    folder.write_settings("[TV]\nPanelTop=1\n");
    if (c.read_only) {
      ASSERT_EQ(chmod(folder.settings().c_str(), 0444), 0);
    }
    Form1->RadioButton2->SetChecked(true);
    Form1->StringGrid1->SetCells(0, 1, "Sport");
    Form1->StringGrid1->SetCells(1, 1, c.channel);
    press(Form1->Button2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    // The mask keeps only the icon bits, so the button choice in the same flags does not matter.
    EXPECT_EQ(boxes[0].flags & 0xF0, box::kIconStop);
    EXPECT_EQ(folder.read_settings(), "[TV]\nPanelTop=1\n");
    chmod(folder.settings().c_str(), 0644);
  }
}

TEST_F(Program, CellsTypedWithTheKeyboardAreSaved) {
  click_cell(0, 1);
  type("Nova");
  keys({win::VK_TAB});
  type("12");
  keys({win::VK_TAB});
  type("5");
  keys({win::VK_RETURN});
  // Enter moved down to row 2; the arrows move on from there while no cell
  // is being edited, and inside the editor they move the caret.
  keys({win::VK_LEFT, win::VK_LEFT});
  type("Joj");
  keys({win::VK_TAB});
  // The x is deleted again, the 5 typed, and the caret moved in front of it, so the 4 makes the
  // cell read 45.
  type("x");
  keys({win::VK_BACK});
  type("5");
  keys({win::VK_LEFT});
  type("4");
  keys({win::VK_DOWN, win::VK_UP});
  EXPECT_EQ(Form1->StringGrid1->Row(), 2);
  EXPECT_THAT(grid(), ElementsAreArray({"1:Nova|12|5", "2:Joj|45|"}));

  press(Form1->Button2);
  EXPECT_THAT(box_texts(), ElementsAreArray({"All definitions SAVED."}));
  // CurrentChannel and CurChannel stand among the keys of station 12, which wrote them first, but
  // hold 45: a later write changes the value and leaves the line in its place.
  EXPECT_THAT(folder.settings_lines(),
              ElementsAreArray({"[TV]", "Station12=Nova", "Image12=5", "Volume12=500", "Brightness12=100",
                                "Contrast12=100", "Color12=100", "ColorTemp12=0", "CurrentChannel=45", "CurChannel=45",
                                "Station45=Joj", "Image45=", "Volume45=500", "Brightness45=100", "Contrast45=100",
                                "Color45=100", "ColorTemp45=0"}));
}

TEST_F(Program, TheWheelAndTheScrollBarReachTheLastRow) {
  TStringGrid* g = Form1->StringGrid1;
  EXPECT_EQ(g->TopRow(), 1);
  TPoint p = g->ClientToScreen(TPoint{50, 60});
  hl::mouse_move(p.X, p.Y);
  // One wheel notch is 120 and a negative value turns towards the user; it moves the grid three
  // rows, from 1 to 4.
  hl::wheel(p.X, p.Y, -120);
  hl::advance();
  EXPECT_EQ(g->TopRow(), 4);
  // The bar's lower arrow, pressed until nothing moves, shows row 100.
  for (int i = 0; i < 120; ++i) {
    hl::click(g->ClientToScreen(TPoint{g->ClientWidth() - 4, g->ClientHeight() - 4}).X,
              g->ClientToScreen(TPoint{g->ClientWidth() - 4, g->ClientHeight() - 4}).Y);
  }
  hl::advance();
  // Rows count from 0, so the last of the 101 rows is 100.
  EXPECT_EQ(g->TopRow() + g->VisibleRowCount() - 1, 100);
}

TEST_F(Program, AboutShowsModallyAndOkClosesIt) {
  bool was_modal = false;
  std::string error;
  // The press on Button4 returns only once the box is closed, so the checks and the closing key
  // must come from a timer started beforehand. It fires inside the modal loop and switches itself
  // off first, so it acts once.
  auto* t = new TTimer(Application);
  t->SetInterval(50);
  t->OnTimer = [&](TObject*) {
    t->SetEnabled(false);
    was_modal = About->modal() && About->Visible();
    EXPECT_TRUE(hl::write_window_shot(About->Handle(), std::string(TELVANA_TEST_DIR) + "/listora_about.png", &error))
        << error;
    hl::key_press(win::VK_RETURN);
  };
  press(Form1->Button4);
  // Also fails if the timer did not fire, since the flag starts false.
  EXPECT_TRUE(was_modal);
  EXPECT_FALSE(About->Visible());
  EXPECT_EQ(About->Caption(), "O programu...");
  EXPECT_EQ(About->ClientWidth(), 250);
  EXPECT_EQ(About->ClientHeight(), 159);
}

TEST_F(Program, QuitClosesTheWindowAndEndsTheProgram) {
  folder.write_settings(kFixture);
  press(Form1->Button1);
  press(Form1->Button3);
  EXPECT_FALSE(Form1->Visible());
  EXPECT_TRUE(Application->Terminated());
  // Nothing was asked and nothing written.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(folder.read_settings(), kFixture);
}

}  // namespace
}  // namespace listora
