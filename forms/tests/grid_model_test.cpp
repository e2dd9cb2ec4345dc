// The string grid's model without a window: geometry, navigation, range
// selection, reshaping and scrolling, on the station editor's grid shape.
#include <forms/grid_model.h>

#include <gtest/gtest.h>

#include <array>

using namespace forms;

namespace {

// The station editor's grid: 3 columns 130/60/53, a header row and 100 rows
// of 16 pixels, lines of 1 pixel, shown in a 246 x 213 view.
GridModel station_grid() {
  GridModel g;
  g.set_col_count(3);
  g.set_row_count(101);
  g.set_fixed_cols(0);
  g.set_fixed_rows(1);
  g.set_default_row_height(16);
  g.set_col_width(0, 130);
  g.set_col_width(1, 60);
  g.set_col_width(2, 53);
  g.set_range_select(true);
  g.set_view(246, 213);
  return g;
}

win::RECT rect_of(const GridModel& g, int col, int row) {
  win::RECT r;
  EXPECT_TRUE(g.cell_rect({col, row}, &r)) << col << "," << row;
  return r;
}

}  // namespace

TEST(GridModel, CellsAreLaidOutWithTheirLinesAfterThem) {
  GridModel g = station_grid();
  win::RECT h = rect_of(g, 0, 0);
  EXPECT_EQ((std::array{h.left, h.top, h.right, h.bottom}), (std::array{0, 0, 130, 16}));
  win::RECT c = rect_of(g, 2, 1);
  EXPECT_EQ((std::array{c.left, c.top, c.right, c.bottom}), (std::array{192, 17, 245, 33}));

  // A grid line belongs to the cell before it; past the last column is nothing.
  struct Hit { int x, y; bool found; GridCoord cell; };
  for (Hit t : {Hit{0, 0, true, {0, 0}}, Hit{130, 16, true, {0, 0}}, Hit{131, 17, true, {1, 1}},
                Hit{245, 33, true, {2, 1}}, Hit{246, 10, false, {}}, Hit{-1, 5, false, {}}}) {
    GridCoord got{-9, -9};
    EXPECT_EQ(g.cell_at(t.x, t.y, &got), t.found) << t.x << "," << t.y;
    if (t.found) {
      EXPECT_EQ(got, t.cell) << t.x << "," << t.y;
    }
  }
  EXPECT_EQ(g.content_right(), 246);
}

TEST(GridModel, VisibleRowsAndScrollLimitFollowTheView) {
  GridModel g = station_grid();
  // 196 pixels below the header hold 11 rows of 16 plus their lines.
  EXPECT_EQ(g.visible_rows(), 11);
  EXPECT_EQ(g.max_top_row(), 90);
  EXPECT_FALSE(g.set_top_row(0));  // the header row never scrolls
  EXPECT_EQ(g.top_row(), 1);
  EXPECT_TRUE(g.set_top_row(500));
  EXPECT_EQ(g.top_row(), 90);
  // Scrolled: the header stays on top and the next band shows row 90.
  GridCoord got;
  ASSERT_TRUE(g.cell_at(5, 20, &got));
  EXPECT_EQ(got, (GridCoord{0, 90}));
  ASSERT_TRUE(g.cell_at(5, 3, &got));
  EXPECT_EQ(got, (GridCoord{0, 0}));
  win::RECT hidden;
  EXPECT_FALSE(g.cell_rect({0, 89}, &hidden));
  // A taller view lowers the limit at once.
  g.set_view(246, 213 + 17 * 5);
  EXPECT_EQ(g.top_row(), 85);
}

TEST(GridModel, MovingKeepsTheCurrentCellInViewAndOutOfTheHeader) {
  GridModel g = station_grid();
  EXPECT_FALSE(g.move_by(0, -1));  // row 1 is the first one that can be current
  EXPECT_EQ(g.current(), (GridCoord{0, 1}));
  for (int i = 0; i < 11; ++i) g.move_by(0, 1);
  EXPECT_EQ(g.current().row, 12);
  EXPECT_EQ(g.top_row(), 2);  // row 12 is now the last one shown whole
  g.move_to({7, 1000});
  EXPECT_EQ(g.current(), (GridCoord{2, 100}));
  EXPECT_EQ(g.top_row(), 90);
  g.move_to({0, 40});
  EXPECT_EQ(g.top_row(), 40);  // moving above the view scrolls it back
}

TEST(GridModel, TabWrapsAcrossRowsAndStopsAtTheEnds) {
  GridModel g = station_grid();
  struct Step { GridCoord from; bool back; GridCoord to; };
  for (Step s : {Step{{0, 1}, false, {1, 1}}, Step{{2, 1}, false, {0, 2}}, Step{{0, 2}, true, {2, 1}},
                 Step{{2, 100}, false, {2, 100}}, Step{{0, 1}, true, {0, 1}}}) {
    g.move_to(s.from);
    g.tab(s.back);
    EXPECT_EQ(g.current(), s.to) << s.from.col << "," << s.from.row << (s.back ? " back" : "");
  }
}

TEST(GridModel, RangeSelectionSpansAnchorAndCurrentCell) {
  GridModel g = station_grid();
  g.move_to({2, 5});
  g.move_to({0, 3}, true);
  EXPECT_EQ(g.selection(), (GridRange{0, 3, 2, 5}));
  EXPECT_EQ(g.anchor(), (GridCoord{2, 5}));
  g.move_by(0, 1);  // a plain move collapses the range
  EXPECT_EQ(g.selection(), (GridRange{0, 4, 0, 4}));

  g.set_range_select(false);
  g.move_to({2, 9}, true);
  EXPECT_EQ(g.selection(), (GridRange{2, 9, 2, 9}));
}

TEST(GridModel, ReshapingKeepsCellsWhereTheyWere) {
  GridModel g = station_grid();
  g.set_cell(2, 3, "logo");
  g.set_cell(0, 100, "last");
  g.set_col_count(5);
  EXPECT_EQ(g.cell(2, 3), "logo");
  EXPECT_EQ(g.cell(4, 3), "");
  g.move_to({4, 100});
  g.set_row_count(50);
  g.set_col_count(3);
  EXPECT_EQ(g.cell(2, 3), "logo");
  EXPECT_EQ(g.current(), (GridCoord{2, 49}));
  g.set_row_count(101);
  EXPECT_EQ(g.cell(0, 100), "");  // dropped when the grid shrank

  // Outside the grid nothing is read or written.
  g.set_cell(3, 1, "x");
  g.set_cell(-1, 1, "x");
  EXPECT_EQ(g.cell(3, 1), "");
  EXPECT_EQ(g.cell(0, -1), "");
}

TEST(GridModel, ClearRangeEmptiesOnlyThoseCells) {
  GridModel g = station_grid();
  for (int r = 1; r <= 3; ++r)
    for (int c = 0; c < 3; ++c) g.set_cell(c, r, "v");
  g.clear_range({1, 1, 5, 2});
  EXPECT_EQ(g.cell(0, 1), "v");
  EXPECT_EQ(g.cell(1, 1), "");
  EXPECT_EQ(g.cell(2, 2), "");
  EXPECT_EQ(g.cell(1, 3), "v");
}
