// The string grid's model: cells, sizes, current cell, selection, scrolling.
#include <forms/grid_model.h>

#include <algorithm>

namespace forms {

namespace {
// Keeps the text, sizes, current cell, anchor and scroll position of a grid, and converts between
// cells and view pixels without drawing anything. Fixed rows and columns stay at the top and left;
// the others start at m_top_row and m_left_col. Changes to counts, sizes, line widths or the view
// end in clamp_scroll(), which pulls the scroll position back into range. Moves go through
// move_to(), which clamps the target out of the fixed cells and scrolls it into view. Pixel
// positions count a grid line after each row and column, so the measuring helpers must agree on
// that.
const std::string kEmpty;
}  // namespace

GridModel::GridModel() { reshape(m_cols, m_rows); }

void GridModel::reshape(int cols, int rows) {
  // Builds the new table beside the old one and moves over the cells both have in common; text
  // outside the new size is lost. The old cells have to be read before m_cols and m_rows change.
  // On the constructor's call m_cells is still empty, hence the check inside the loop.
  std::vector<std::string> cells(static_cast<std::size_t>(cols) * rows);
  for (int r = 0; r < std::min(rows, m_rows); ++r)
    for (int c = 0; c < std::min(cols, m_cols); ++c)
      if (!m_cells.empty()) cells[static_cast<std::size_t>(r) * cols + c] = std::move(m_cells[index(c, r)]);
  m_cells = std::move(cells);
  m_cols = cols;
  m_rows = rows;
  // Existing columns keep their widths; only added ones get the default.
  m_widths.resize(cols, m_default_width);
  m_heights.resize(rows, m_default_height);
  // At least one column must stay scrollable. Shrinking from 5 columns with 2 fixed to 2 columns
  // leaves 1 fixed, and the current column is then clamped to 1. Without this the lower bound in
  // clamp could exceed the upper one, which std::clamp does not allow.
  m_fixed_cols = std::min(m_fixed_cols, cols - 1);
  m_fixed_rows = std::min(m_fixed_rows, rows - 1);
  auto clamp = [&](GridCoord c) {
    return GridCoord{std::clamp(c.col, m_fixed_cols, cols - 1), std::clamp(c.row, m_fixed_rows, rows - 1)};
  };
  m_current = clamp(m_current);
  // Without range selection the anchor has to equal the current cell, so that selection() yields
  // one cell.
  m_anchor = m_range_select ? clamp(m_anchor) : m_current;
  clamp_scroll();
}

void GridModel::set_col_count(int count) { reshape(std::max(1, count), m_rows); }
void GridModel::set_row_count(int count) { reshape(m_cols, std::max(1, count)); }

// New fixed counts start over at the first scrollable cell, scrolled home.
void GridModel::set_fixed_cols(int count) {
  m_fixed_cols = std::clamp(count, 0, m_cols - 1);
  m_current.col = m_anchor.col = m_left_col = m_fixed_cols;
  reshape(m_cols, m_rows);
}

void GridModel::set_fixed_rows(int count) {
  m_fixed_rows = std::clamp(count, 0, m_rows - 1);
  m_current.row = m_anchor.row = m_top_row = m_fixed_rows;
  // The size stays the same; the call is made for its clamping of the current cell, anchor and
  // scroll position.
  reshape(m_cols, m_rows);
}

void GridModel::set_default_col_width(int width) {
  m_default_width = std::max(0, width);
  // Overwrites widths that were set one by one.
  std::fill(m_widths.begin(), m_widths.end(), m_default_width);
  clamp_scroll();
}

void GridModel::set_default_row_height(int height) {
  m_default_height = std::max(0, height);
  std::fill(m_heights.begin(), m_heights.end(), m_default_height);
  clamp_scroll();
}

int GridModel::col_width(int col) const {
  return col >= 0 && col < m_cols ? m_widths[col] : 0;
}

int GridModel::row_height(int row) const {
  return row >= 0 && row < m_rows ? m_heights[row] : 0;
}

void GridModel::set_col_width(int col, int width) {
  if (col < 0 || col >= m_cols) return;
  m_widths[col] = std::max(0, width);
  clamp_scroll();
}

void GridModel::set_row_height(int row, int height) {
  if (row < 0 || row >= m_rows) return;
  m_heights[row] = std::max(0, height);
  clamp_scroll();
}

void GridModel::set_lines(int vertical, int horizontal) {
  m_v_line = std::max(0, vertical);
  m_h_line = std::max(0, horizontal);
  clamp_scroll();
}

// The reference points into m_cells, so it must not be kept across a call that reshapes the grid
// or changes the cell. Positions outside the grid share one empty string.
const std::string& GridModel::cell(int col, int row) const {
  if (!valid({col, row})) return kEmpty;
  return m_cells[index(col, row)];
}

void GridModel::set_cell(int col, int row, std::string text) {
  if (!valid({col, row})) return;
  m_cells[index(col, row)] = std::move(text);
}

void GridModel::clear_range(const GridRange& range) {
  // The range includes both ends and is clipped to the grid, so it may reach outside.
  for (int r = std::max(0, range.top); r <= std::min(range.bottom, m_rows - 1); ++r)
    for (int c = std::max(0, range.left); c <= std::min(range.right, m_cols - 1); ++c)
      m_cells[index(c, r)].clear();
}

// Anchor and current cell are opposite corners in either order; sorting them gives an inclusive
// range.
GridRange GridModel::selection() const {
  return GridRange{std::min(m_anchor.col, m_current.col), std::min(m_anchor.row, m_current.row),
                   std::max(m_anchor.col, m_current.col), std::max(m_anchor.row, m_current.row)};
}

void GridModel::set_range_select(bool on) {
  m_range_select = on;
  if (!on) m_anchor = m_current;
}

bool GridModel::move_to(GridCoord to, bool extend) {
  // The target may lie outside the grid or in the fixed cells. With 1 fixed row and 10 rows, row
  // -3 becomes 1 and row 12 becomes 9, which lets callers add or subtract steps without checking.
  GridCoord cur{std::clamp(to.col, m_fixed_cols, m_cols - 1), std::clamp(to.row, m_fixed_rows, m_rows - 1)};
  GridCoord anchor = extend && m_range_select ? m_anchor : cur;
  // Reports a change of current cell or anchor; scrolling alone does not count.
  bool changed = !(cur == m_current) || !(anchor == m_anchor);
  m_current = cur;
  m_anchor = anchor;
  scroll_into_view(cur);
  return changed;
}

bool GridModel::move_by(int dcol, int drow, bool extend) {
  return move_to({m_current.col + dcol, m_current.row + drow}, extend);
}

bool GridModel::tab(bool backwards) {
  GridCoord c = m_current;
  if (!backwards) {
    if (++c.col >= m_cols) {
      // Tab wraps to the next row, but stays put on the last cell instead of starting over at the
      // top.
      if (c.row + 1 >= m_rows) return move_to(m_current);
      c.col = m_fixed_cols;
      ++c.row;
    }
  } else if (--c.col < m_fixed_cols) {
    if (c.row - 1 < m_fixed_rows) return move_to(m_current);
    c.col = m_cols - 1;
    --c.row;
  }
  return move_to(c);
}

// -- View -------------------------------------------------------------------------

void GridModel::set_view(int width, int height) {
  m_view_w = std::max(0, width);
  m_view_h = std::max(0, height);
  clamp_scroll();
}

namespace {
// The first index i <= last such that sizes[i..last] (each followed by a
// line, the last line not counted) fit into `avail`; `last` itself when even
// that one does not fit; never below `first`.
int first_fitting(const std::vector<int>& sizes, int line, int first, int last, int avail) {
  // Works backwards from the last index. With sizes of 20, a line of 1, last 9 and 100 pixels, the
  // sum runs 20, 41, 62, 83, 104; the last one is too much, so the answer is 6.
  int top = last;
  int used = 0;
  for (int i = last; i >= first; --i) {
    used += sizes[i] + (i == last ? 0 : line);
    if (used > avail) break;
    top = i;
  }
  return top;
}

int fixed_extent(const std::vector<int>& sizes, int line, int fixed) {
  int total = 0;
  for (int i = 0; i < fixed; ++i) total += sizes[i] + line;
  return total;
}
}  // namespace

// The highest top row that still fills the view down to the last row. It equals m_fixed_rows when
// all scrollable rows fit, which is how the grid control decides whether it needs a scroll bar.
int GridModel::max_top_row() const {
  int avail = m_view_h - fixed_extent(m_heights, m_h_line, m_fixed_rows);
  return first_fitting(m_heights, m_h_line, m_fixed_rows, m_rows - 1, avail);
}

int GridModel::max_left_col() const {
  int avail = m_view_w - fixed_extent(m_widths, m_v_line, m_fixed_cols);
  return first_fitting(m_widths, m_v_line, m_fixed_cols, m_cols - 1, avail);
}

bool GridModel::set_top_row(int row) {
  // The upper bound cannot fall below m_fixed_rows, because reshape() leaves at least one
  // scrollable row.
  int top = std::clamp(row, m_fixed_rows, max_top_row());
  bool moved = top != m_top_row;
  m_top_row = top;
  return moved;
}

bool GridModel::set_left_col(int col) {
  int left = std::clamp(col, m_fixed_cols, max_left_col());
  bool moved = left != m_left_col;
  m_left_col = left;
  return moved;
}

void GridModel::clamp_scroll() {
  set_top_row(m_top_row);
  set_left_col(m_left_col);
}

int GridModel::visible_rows() const {
  int avail = m_view_h - fixed_extent(m_heights, m_h_line, m_fixed_rows);
  int n = 0;
  // Counts rows that fit completely; the line below the last one may fall outside. Four rows of 20
  // with lines of 1 need 83 pixels, not 84.
  for (int r = m_top_row, y = 0; r < m_rows && y + m_heights[r] <= avail; ++r, ++n)
    y += m_heights[r] + m_h_line;
  // At least 1, so that paging by this number still moves when a single row is taller than the
  // view.
  return std::max(1, n);
}

int GridModel::visible_cols() const {
  int avail = m_view_w - fixed_extent(m_widths, m_v_line, m_fixed_cols);
  int n = 0;
  for (int c = m_left_col, x = 0; c < m_cols && x + m_widths[c] <= avail; ++c, ++n)
    x += m_widths[c] + m_v_line;
  return std::max(1, n);
}

void GridModel::scroll_into_view(GridCoord c) {
  if (c.row >= m_fixed_rows && c.row < m_rows) {
    if (c.row < m_top_row) {
      m_top_row = c.row;
    } else {
      int avail = m_view_h - fixed_extent(m_heights, m_h_line, m_fixed_rows);
      // Scrolls down no further than needed, and not at all if the row already fits. With room for
      // 4 equal rows, top row 1 and target 6, first_fitting gives 3, so rows 3 to 6 show. A target
      // of 4 gives 1 and nothing moves.
      m_top_row = std::max(m_top_row, first_fitting(m_heights, m_h_line, m_fixed_rows, c.row, avail));
    }
  }
  if (c.col >= m_fixed_cols && c.col < m_cols) {
    if (c.col < m_left_col) {
      m_left_col = c.col;
    } else {
      int avail = m_view_w - fixed_extent(m_widths, m_v_line, m_fixed_cols);
      m_left_col = std::max(m_left_col, first_fitting(m_widths, m_v_line, m_fixed_cols, c.col, avail));
    }
  }
}

// Returns -1 for a column that is scrolled off or outside the grid. The view's right edge is
// tested only for scrollable columns.
int GridModel::col_x(int col) const {
  if (col < 0 || col >= m_cols) return -1;
  if (col < m_fixed_cols) return fixed_extent(m_widths, m_v_line, col);
  if (col < m_left_col) return -1;
  int x = fixed_extent(m_widths, m_v_line, m_fixed_cols);
  for (int c = m_left_col; c < col; ++c) x += m_widths[c] + m_v_line;
  return x < m_view_w ? x : -1;
}

int GridModel::row_y(int row) const {
  if (row < 0 || row >= m_rows) return -1;
  if (row < m_fixed_rows) return fixed_extent(m_heights, m_h_line, row);
  if (row < m_top_row) return -1;
  int y = fixed_extent(m_heights, m_h_line, m_fixed_rows);
  for (int r = m_top_row; r < row; ++r) y += m_heights[r] + m_h_line;
  return y < m_view_h ? y : -1;
}

// The rectangle leaves out the grid line and may extend past the view, so painting has to clip it.
bool GridModel::cell_rect(GridCoord c, win::RECT* out) const {
  int x = col_x(c.col);
  int y = row_y(c.row);
  if (x < 0 || y < 0) {
    *out = win::RECT{};
    return false;
  }
  *out = win::RECT{x, y, x + m_widths[c.col], y + m_heights[c.row]};
  return true;
}

bool GridModel::cell_at(int x, int y, GridCoord* out) const {
  if (x < 0 || y < 0 || x >= m_view_w || y >= m_view_h) return false;
  // Shown indices are the fixed ones, then first..count-1.
  auto find = [](const std::vector<int>& sizes, int line, int fixed, int first, int count, int p) {
    int pos = 0;
    for (int i = 0; i < count; ++i) {
      // Jumps over the indices scrolled away. With widths of 50, lines of 1, 1 fixed column and
      // left column 3, x = 60 passes column 0 (up to 51) and lands in column 3 (up to 102). A grid
      // line counts as part of the cell before it.
      if (i == fixed) i = first;
      if (i >= count) break;
      pos += sizes[i] + line;
      if (p < pos) return i;
    }
    return -1;
  };
  int col = find(m_widths, m_v_line, m_fixed_cols, m_left_col, m_cols, x);
  int row = find(m_heights, m_h_line, m_fixed_rows, m_top_row, m_rows, y);
  if (col < 0 || row < 0) return false;
  *out = GridCoord{col, row};
  return true;
}

namespace {
std::vector<int> shown(const std::vector<int>& sizes, int line, int fixed, int first, int count, int view) {
  std::vector<int> out;
  int pos = 0;
  // Stops once the view is full, so the last index may be only partly visible.
  for (int i = 0; i < count && pos < view; ++i) {
    if (i == fixed) i = first;
    if (i >= count) break;
    out.push_back(i);
    pos += sizes[i] + line;
  }
  return out;
}
}  // namespace

std::vector<int> GridModel::shown_cols() const {
  return shown(m_widths, m_v_line, m_fixed_cols, m_left_col, m_cols, m_view_w);
}

std::vector<int> GridModel::shown_rows() const {
  return shown(m_heights, m_h_line, m_fixed_rows, m_top_row, m_rows, m_view_h);
}

int GridModel::content_right() const {
  int x = fixed_extent(m_widths, m_v_line, m_fixed_cols);
  for (int c = m_left_col; c < m_cols && x < m_view_w; ++c) x += m_widths[c] + m_v_line;
  // Where the columns end, or the view's edge if they reach beyond it.
  return std::min(x, m_view_w);
}

int GridModel::content_bottom() const {
  int y = fixed_extent(m_heights, m_h_line, m_fixed_rows);
  for (int r = m_top_row; r < m_rows && y < m_view_h; ++r) y += m_heights[r] + m_h_line;
  return std::min(y, m_view_h);
}

}  // namespace forms
