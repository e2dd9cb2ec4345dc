// The TV window size dialog: the 4:3 height of each width, the layout
// switch at 312, what each move sends in the three cases of the panel
// (locked with the frame, unlocked, locked on the video desktop), and what
// opening the dialog applies.
#include "panel_fixture.h"

#include "commands.h"

namespace marvex_test {
namespace {

constexpr win::LONG pack(int a, int b) { return pack_pair(a, b); }

class SizeDialog : public PanelTest {
 public:
  // The panel at 400, 600 with the frame (video desktop off) and the given video size.
  void start_with(const std::string& extra = "", int width = 320, int height = 240) {
    start_shown("CurChannel=1\nStation1=One\nPanelLeft=400\nPanelTop=600\nSpecialMode=1\nWidth=" +
                std::to_string(width) + "\nHeight=" + std::to_string(height) + "\n" + extra);
  }
  void open() {
    Form5->Show();
    hl::advance(10);
  }
  void move_to(int width) {
    commands.clear();
    Form5->TrackBar1->SetPosition(width);
    hl::advance(10);
  }
};

TEST_F(SizeDialog, EachWidthTakesItsFourThirdsHeight) {
  start_with();
  open();
  EXPECT_EQ(Form5->Caption(), "Size of TV-Window (4:3)...");
  // Placed at the panel's corner + 5.
  EXPECT_EQ(Form5->Left(), 405);
  EXPECT_EQ(Form5->Top(), 605);
  struct Case {
    int width, height;
  } cases[] = {{160, 120}, {161, 121}, {162, 122}, {166, 124}, {1020, 765}, {320, 240}};
  for (const Case& c : cases) {
    move_to(c.width);
    EXPECT_EQ(Form5->Label3->Caption(), std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), (Command{CMD_RESIZE, pack(c.width, c.height)}));
    EXPECT_EQ(panel_state().TvWidth, c.width);
    EXPECT_EQ(panel_state().TvHeight, c.height);
  }
}

TEST_F(SizeDialog, TheLayoutSwitchesAt312) {
  start_with();
  open();
  struct Case {
    int width;
    bool mini;
    int panel_width;
  } cases[] = {{311, true, 167}, {312, false, 327}, {160, true, 167}, {1020, false, 327}};
  for (const Case& c : cases) {
    move_to(c.width);
    EXPECT_EQ(panel_state().MiniLayout, c.mini) << c.width;
    EXPECT_EQ(Form1->ClientWidth(), c.panel_width) << c.width;
  }
}

TEST_F(SizeDialog, WhatAMoveSendsInEachCaseOfThePanel) {
  struct Case {
    const char* what;
    bool locked;
    int special_mode;
    Commands sent;
    bool frame_placed;
  } cases[] = {
      // Frame and video placed around a 400 x 300 picture above the 327-wide panel.
      {"locked, frame", true, 1, {{CMD_RESIZE, pack(400, 300)}, {CMD_MOVE_ABOVE, pack(399, 593)}}, true},
      {"unlocked", false, 1, {{CMD_RESIZE, pack(400, 300)}}, false},
      // The video desktop: the panel's own corner, no frame.
      {"locked, video desktop", true, 0, {{CMD_RESIZE, pack(400, 300)}, {CMD_MOVE_ABOVE, pack(400, 600)}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    start_with();
    open();
    panel_state().Locked = c.locked;
    panel_state().SpecialMode = c.special_mode;
    const TRect frame_before = Form7->BoundsRect();
    move_to(400);
    EXPECT_EQ(commands, c.sent);
    if (c.frame_placed) {
      // Top 600 - 300 - 21, left 400 + 163.5 - 200 - 9 = 354.5, to the even 354.
      EXPECT_EQ(Form7->BoundsRect(), Bounds(354, 279, 418, 321));
      EXPECT_EQ(Form7->Image5->Width(), 378);
      EXPECT_EQ(Form7->Image7->Width(), 378);
      EXPECT_EQ(Form7->Image6->Height(), 281);
      EXPECT_EQ(Form7->Image8->Height(), 281);
    } else {
      EXPECT_EQ(Form7->BoundsRect(), frame_before);
    }
  }
}

// The slider starts at 160 in every run and keeps its place between openings.
TEST_F(SizeDialog, OpeningAppliesTheStoredWidthWhenTheSliderMoves) {
  start_with("", 100, 75);
  struct Case {
    int width, height;  // TvWidth and TvHeight before the opening
    Commands sent;      // the opening's first command, if any
    std::string caption;
    int tv_width, tv_height;
  } cases[] = {
      // 100 clamps to 160, where the slider is: nothing is sent, the stored pair shows.
      {100, 75, {}, "100x75", 100, 75},
      {320, 240, {{CMD_RESIZE, pack(320, 240)}}, "320x240", 320, 240},
      // Outside 160..1020 the slider goes to the nearest end and that width applies.
      {1200, 900, {{CMD_RESIZE, pack(1020, 765)}}, "1020x765", 1020, 765},
      {100, 75, {{CMD_RESIZE, pack(160, 120)}}, "160x120", 160, 120},
      // Equal to the slider's place: nothing is sent, even for a pair that is not 4:3.
      {160, 100, {}, "160x100", 160, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    panel_state().TvWidth = c.width;
    panel_state().TvHeight = c.height;
    commands.clear();
    open();
    if (c.sent.empty()) {
      EXPECT_TRUE(commands.empty());
    } else {
      ASSERT_FALSE(commands.empty());
      EXPECT_EQ(commands.front(), c.sent.front());
    }
    EXPECT_EQ(Form5->Label3->Caption(), c.caption);
    EXPECT_EQ(panel_state().TvWidth, c.tv_width);
    EXPECT_EQ(panel_state().TvHeight, c.tv_height);
    Form5->Close();
    hl::advance(10);
  }
}

TEST_F(SizeDialog, WithoutTheVideoWindowEachMoveSaysSoAndTheSizeStillChanges) {
  start_with();
  open();
  win::DestroyWindow(panel_state().VideoWindow);
  move_to(400);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"\"MARVEX\" Not Found!"}));
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(panel_state().TvWidth, 400);
  EXPECT_EQ(panel_state().TvHeight, 300);
  EXPECT_FALSE(panel_state().MiniLayout);
}

// Arrow keys step the width by 1 and apply it; Enter and Esc on the slider close the dialog.
TEST_F(SizeDialog, KeysStepTheSliderAndEnterOrEscCloses) {
  start_with();
  struct Case {
    win::UINT closing;
    int width, height;
  } cases[] = {{win::VK_RETURN, 321, 241}, {win::VK_ESCAPE, 322, 242}};
  for (const Case& c : cases) {
    commands.clear();
    bool closed = run_modal(Form5, [] { Form5->ShowModal(); }, [&c] {
      hl::key_press(win::VK_RIGHT);
      hl::key_press(c.closing);
    });
    EXPECT_TRUE(closed) << "the key did not close the dialog";
    EXPECT_FALSE(Form5->Visible());
    EXPECT_EQ(panel_state().TvWidth, c.width);
    EXPECT_EQ(panel_state().TvHeight, c.height);
    EXPECT_NE(std::find(commands.begin(), commands.end(), Command{CMD_RESIZE, pack(c.width, c.height)}),
              commands.end());
  }
}

}  // namespace
}  // namespace marvex_test
