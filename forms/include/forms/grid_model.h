// The string grid's model: a table of text cells with fixed (header) rows
// and columns, column widths and row heights, the current cell with a range
// selection, and the scroll position of a view of a given size.
//
// Plain code without windows: the grid control paints it and turns keys and
// mouse positions into calls here. Columns and rows count from 0; the fixed
// ones come first and never scroll. Each cell is followed by its grid lines
// (line widths 0 when lines are off), as the control draws them.
#pragma once

#include <win/base.h>

#include <string>
#include <vector>

namespace forms {

struct GridCoord {
  int col = 0;
  int row = 0;
  constexpr bool operator==(const GridCoord&) const = default;
};

// An inclusive range of cells: columns left..right, rows top..bottom.
struct GridRange {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr bool contains(GridCoord c) const {
    return c.col >= left && c.col <= right && c.row >= top && c.row <= bottom;
  }
  constexpr bool operator==(const GridRange&) const = default;
};

class GridModel {
public:
  GridModel();

  // -- Shape ---------------------------------------------------------------
  // Counts are at least 1 and always leave one scrollable row and column:
  // fixed counts are cut to count - 1. Shrinking drops the cells beyond.
  // Changing a fixed count makes the first scrollable cell current.
  int col_count() const { return m_cols; }
  int row_count() const { return m_rows; }
  void set_col_count(int count);
  void set_row_count(int count);
  int fixed_cols() const { return m_fixed_cols; }
  int fixed_rows() const { return m_fixed_rows; }
  void set_fixed_cols(int count);
  void set_fixed_rows(int count);

  // Sizes in pixels, at least 0. Setting the default size resets every
  // column (row) to it.
  int default_col_width() const { return m_default_width; }
  int default_row_height() const { return m_default_height; }
  void set_default_col_width(int width);
  void set_default_row_height(int height);
  int col_width(int col) const;
  int row_height(int row) const;
  void set_col_width(int col, int width);
  void set_row_height(int row, int height);
  // Pixels of grid line after each column / below each row.
  int v_line() const { return m_v_line; }
  int h_line() const { return m_h_line; }
  void set_lines(int vertical, int horizontal);

  // -- Cells -----------------------------------------------------------------
  bool valid(GridCoord c) const {
    return c.col >= 0 && c.col < m_cols && c.row >= 0 && c.row < m_rows;
  }
  // Out-of-range coordinates read as "" and write nothing (valid() tells).
  const std::string& cell(int col, int row) const;
  void set_cell(int col, int row, std::string text);
  void clear_range(const GridRange& range);

  // -- Current cell and selection --------------------------------------------
  // The current cell is never a fixed one. With range selection the
  // selection spans the anchor and the current cell; otherwise it is the
  // current cell alone.
  GridCoord current() const { return m_current; }
  GridCoord anchor() const { return m_anchor; }
  GridRange selection() const;
  bool range_select() const { return m_range_select; }
  void set_range_select(bool on);
  // Moves the current cell there, clamped into the scrollable cells, and
  // scrolls it into view. `extend` keeps the anchor (when range selection
  // is on). True when the current cell or the selection changed.
  bool move_to(GridCoord to, bool extend = false);
  // Moves by whole steps from the current cell; Tab order wraps from the
  // last column to the first one of the next row and back.
  bool move_by(int dcol, int drow, bool extend = false);
  bool tab(bool backwards);

  // -- View and scrolling ------------------------------------------------------
  // The area the cells show in (client area less border and scroll bar).
  void set_view(int width, int height);
  int view_width() const { return m_view_w; }
  int view_height() const { return m_view_h; }
  // First scrollable row / column shown.
  int top_row() const { return m_top_row; }
  int left_col() const { return m_left_col; }
  // Clamped to fixed_rows .. max_top_row(); true when it moved.
  bool set_top_row(int row);
  bool set_left_col(int col);
  // The top row that shows the last row at the bottom of the view.
  int max_top_row() const;
  int max_left_col() const;
  // Scrollable rows shown whole from top_row (at least 1).
  int visible_rows() const;
  int visible_cols() const;
  void scroll_into_view(GridCoord c);

  // The cell under a view point (a grid line belongs to the cell before it).
  bool cell_at(int x, int y, GridCoord* out) const;
  // A cell's rectangle in the view, grid lines excluded; false (and an empty
  // rectangle) when the cell is scrolled out of view.
  bool cell_rect(GridCoord c, win::RECT* out) const;
  // The columns / rows at least partly in view, fixed ones first.
  std::vector<int> shown_cols() const;
  std::vector<int> shown_rows() const;
  // Where the shown cells end (right of the last column shown / below the
  // last row shown, lines included), clipped to the view.
  int content_right() const;
  int content_bottom() const;

private:
  int index(int col, int row) const { return row * m_cols + col; }
  void reshape(int cols, int rows);
  int col_x(int col) const;  // view x of a shown column; -1 when scrolled out
  int row_y(int row) const;
  void clamp_scroll();

  int m_cols = 5, m_rows = 5;
  int m_fixed_cols = 1, m_fixed_rows = 1;
  int m_default_width = 64, m_default_height = 24;
  int m_v_line = 1, m_h_line = 1;
  std::vector<int> m_widths, m_heights;
  std::vector<std::string> m_cells;
  GridCoord m_current{1, 1}, m_anchor{1, 1};
  bool m_range_select = false;
  int m_view_w = 0, m_view_h = 0;
  int m_top_row = 1, m_left_col = 1;
};

}  // namespace forms
