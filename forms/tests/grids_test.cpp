// The string grid driven like a user would: typing into cells, Tab, the
// arrows and Enter, range selection by mouse and keys, the scroll bar and
// the wheel, and the clipboard; on the station editor's grid.
#include <forms/grids.h>

#include "forms_support.h"

namespace forms_test {
namespace {

class Grid : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBounds(50, 50, 400, 320);
    grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 8, 267, 217);
    grid->SetColCount(3);
    grid->SetRowCount(101);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(16);
    grid->SetColWidths(0, 130);
    grid->SetColWidths(1, 60);
    grid->SetColWidths(2, 53);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetScrollBars(TScrollStyle::ssVertical);
    grid->SetCells(0, 0, "TV Station");
    grid->SetCells(1, 0, "Channel");
    grid->SetCells(2, 0, "Logo");
    form->Show();
    hl::advance(0);
  }

  // Clicks the middle of a cell.
  void click_cell(int col, int row) {
    TRect r = grid->CellRect(col, row);
    ASSERT_FALSE(r.IsEmpty()) << col << "," << row << " is not in view";
    click_on(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    hl::advance(0);
  }
  static void key(win::UINT vk) {
    hl::key_press(vk);
    hl::advance(0);
  }
  static void with(win::UINT modifier, win::UINT vk) {
    hl::key_down(modifier);
    hl::key_press(vk);
    hl::key_up(modifier);
    hl::advance(0);
  }
  static void type(const char* text) {
    hl::type_text(text);
    hl::advance(0);
  }

  TForm* form = nullptr;
  TStringGrid* grid = nullptr;
};

TEST_F(Grid, TypingReplacesTheCellAndReachesCellsAtOnce) {
  grid->SetCells(0, 1, "old");
  click_cell(0, 1);
  type("ORF");
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->Cells(0, 1), "ORF");  // a Save now already sees the typed text
  key(win::VK_RETURN);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(grid->Cells(0, 1), "ORF");
  EXPECT_EQ(grid->Row(), 2);

  // Esc puts the old text back; F2 edits the old text at its end.
  grid->SetCells(0, 2, "CT 1");
  type("x");
  EXPECT_EQ(grid->Cells(0, 2), "x");
  key(win::VK_ESCAPE);
  EXPECT_EQ(grid->Cells(0, 2), "CT 1");
  key(win::VK_F2);
  key(win::VK_BACK);
  type("2\xC5\xA0");  // "2Š"
  key(win::VK_LEFT);
  key(win::VK_BACK);
  key(win::VK_RETURN);
  EXPECT_EQ(grid->Cells(0, 2), "CT \xC5\xA0");

  // Without goEditing typing changes nothing.
  grid->SetOptions(grid->Options() - TGridOptions{goEditing});
  type("z");
  EXPECT_EQ(grid->Cells(0, 3), "");
  EXPECT_FALSE(grid->EditorMode());
}

TEST_F(Grid, TabWalksAlongTheRowsAndKeepsTheEdit) {
  click_cell(1, 1);
  type("5");
  key(win::VK_TAB);
  EXPECT_EQ(grid->Cells(1, 1), "5");
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{2, 1}));
  key(win::VK_TAB);
  EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{0, 2}));
  with(win::VK_SHIFT, win::VK_TAB);
  EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{2, 1}));
  // Up and down close the editor too and move.
  type("7");
  key(win::VK_DOWN);
  EXPECT_EQ(grid->Cells(2, 1), "7");
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE(grid->Focused());
}

// The cell editor is part of the grid: opening and closing it leaves the
// grid entered; the grid is left once the focus goes to another control.
TEST_F(Grid, TheGridStaysEnteredWhileItsEditorHasTheFocus) {
  auto* next = new TButton(form);
  next->SetParent(form);
  next->SetBounds(280, 8, 75, 25);
  next->SetFocus();
  hl::advance(0);
  std::vector<std::string> log;
  grid->OnEnter = [&](TObject*) { log.push_back("enter"); };
  grid->OnExit = [&](TObject*) { log.push_back("exit"); };
  click_cell(0, 1);
  type("ORF");
  EXPECT_TRUE(grid->EditorMode());
  key(win::VK_RETURN);
  type("x");
  EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
  next->SetFocus();
  hl::advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_EQ(grid->Cells(0, 2), "x");
}

TEST_F(Grid, MovingOffTheViewScrollsIt) {
  click_cell(0, 1);
  for (int i = 0; i < 11; ++i) key(win::VK_DOWN);
  EXPECT_EQ(grid->Row(), 12);
  EXPECT_EQ(grid->TopRow(), 2);
  with(win::VK_CONTROL, win::VK_END);
  EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{2, 100}));
  EXPECT_EQ(grid->TopRow(), 101 - grid->VisibleRowCount());
  key(win::VK_PRIOR);
  EXPECT_EQ(grid->Row(), 100 - grid->VisibleRowCount());
  with(win::VK_CONTROL, win::VK_HOME);
  EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{0, 1}));
  EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(Grid, RangesSelectByDragAndShiftAndClearWithDelete) {
  for (int r = 1; r <= 6; ++r)
    for (int c = 0; c < 3; ++c) grid->SetCells(c, r, "v");
  TRect from = grid->CellRect(0, 2), to = grid->CellRect(1, 4);
  TPoint a = on_screen(grid, from.Left + 5, from.Top + 5), b = on_screen(grid, to.Left + 5, to.Top + 5);
  hl::mouse_move(a.X, a.Y);
  hl::mouse_down(a.X, a.Y);
  hl::mouse_move(b.X, b.Y);
  hl::mouse_up(b.X, b.Y);
  hl::advance(0);
  EXPECT_EQ(grid->Selection(), (TGridRect{0, 2, 1, 4}));
  key(win::VK_DELETE);
  EXPECT_EQ(grid->Cells(0, 2), "");
  EXPECT_EQ(grid->Cells(1, 4), "");
  EXPECT_EQ(grid->Cells(2, 3), "v");
  EXPECT_EQ(grid->Cells(0, 5), "v");

  // Shift with the arrows, then a plain arrow collapses the range.
  click_cell(2, 5);
  with(win::VK_SHIFT, win::VK_UP);
  with(win::VK_SHIFT, win::VK_LEFT);
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 4, 2, 5}));
  key(win::VK_RIGHT);
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 4, 2, 4}));
}

TEST_F(Grid, ScrollBarAndWheelScrollTheViewOnly) {
  TRect c = grid->ClientRect();
  int bar_x = c.Right - 2 - 8;  // inside the 2-pixel border, mid-bar
  int arrow = 16;
  // The thumb starts at the top of the track; dragged past the bottom it
  // shows the last rows.
  TPoint grab = on_screen(grid, bar_x, 2 + arrow + 3);
  TPoint drop = on_screen(grid, bar_x, c.Bottom + 40);
  hl::mouse_move(grab.X, grab.Y);
  hl::mouse_down(grab.X, grab.Y);
  hl::mouse_move(drop.X, drop.Y);
  hl::mouse_up(drop.X, drop.Y);
  hl::advance(0);
  int last_top = 101 - grid->VisibleRowCount();
  EXPECT_EQ(grid->TopRow(), last_top);

  // The wheel: three rows a notch, clamped at the top.
  TPoint mid = on_screen(grid, 50, 100);
  hl::wheel(mid.X, mid.Y, 120);
  hl::advance(0);
  EXPECT_EQ(grid->TopRow(), last_top - 3);
  hl::wheel(mid.X, mid.Y, 120 * 50);
  hl::advance(0);
  EXPECT_EQ(grid->TopRow(), 1);

  // The down arrow: one row per click, repeating while held. Scrolling
  // closes the editor and keeps its text; the current cell stays.
  click_cell(0, 1);
  type("typing");
  click_on(grid, bar_x, c.Bottom - 2 - arrow / 2);
  hl::advance(0);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(grid->Cells(0, 1), "typing");
  EXPECT_EQ(grid->TopRow(), 2);
  TPoint down = on_screen(grid, bar_x, c.Bottom - 2 - arrow / 2);
  hl::mouse_down(down.X, down.Y);
  hl::advance(1000);
  hl::mouse_up(down.X, down.Y);
  hl::advance(0);
  int held = grid->TopRow();
  EXPECT_GT(held, 10);
  hl::advance(500);
  EXPECT_EQ(grid->TopRow(), held);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(Grid, AnotherWindowTakingTheMouseEndsAHeldArrow) {
  TRect c = grid->ClientRect();
  TPoint down = on_screen(grid, c.Right - 2 - 8, c.Bottom - 2 - 8);
  hl::mouse_move(down.X, down.Y);
  hl::mouse_down(down.X, down.Y);
  hl::advance(400);
  ASSERT_GT(grid->TopRow(), 2) << "the held arrow repeats";
  ASSERT_EQ(win::GetCapture(), grid->Handle());
  win::SetCapture(form->Handle());
  hl::advance(0);
  int top = grid->TopRow();
  hl::advance(500);
  EXPECT_EQ(grid->TopRow(), top) << "the repeat ended with the capture";
  EXPECT_EQ(win::GetCapture(), form->Handle());
  win::ReleaseCapture();
  hl::mouse_up(down.X, down.Y);
  hl::advance(0);
  EXPECT_EQ(grid->TopRow(), top);
}

TEST_F(Grid, CopiesAndPastesRangesAsTabSeparatedRows) {
  grid->SetCells(0, 1, "ORF");
  grid->SetCells(1, 1, "5");
  grid->SetCells(0, 2, "CT 1");
  grid->SetCells(1, 2, "12");
  grid->SetSelection(TGridRect{0, 1, 1, 2});
  with(win::VK_CONTROL, 'C');
  EXPECT_EQ(Clipboard()->AsText(), "ORF\t5\r\nCT 1\t12\r\n");
  click_cell(1, 10);
  with(win::VK_CONTROL, 'V');
  EXPECT_EQ(grid->Cells(1, 10), "ORF");
  EXPECT_EQ(grid->Cells(2, 10), "5");
  EXPECT_EQ(grid->Cells(1, 11), "CT 1");
  EXPECT_EQ(grid->Cells(2, 11), "12");
  // Pasting at the last column drops the cells that do not fit.
  click_cell(2, 6);
  with(win::VK_CONTROL, 'V');
  EXPECT_EQ(grid->Cells(2, 6), "ORF");
  EXPECT_EQ(grid->Cells(2, 7), "CT 1");
  EXPECT_EQ(grid->Cells(0, 7), "");
}

}  // namespace
}  // namespace forms_test
