// TStringGrid: a grid of text cells with fixed header rows and columns,
// grid lines, range selection, in-place editing and a vertical scroll bar.
//
// Keys: the arrows, Page Up/Down, Home/End (with Ctrl: the first/last row)
// move the current cell, with Shift they extend the range selection; Tab
// and Shift+Tab move along the row and wrap to the next/previous one, and
// Ctrl+Tab passes the focus on; Enter moves down. With goEditing, typing
// a character opens the cell's editor with that character in place of the
// old text, F2 and a double click open it on the old text, Enter or Tab or
// a move up or down closes it and keeps the text, Esc puts the old text
// back. Edits reach Cells as they are typed. Delete empties the selected
// cells, Ctrl+C copies them (tab-separated rows), Ctrl+X cuts them and
// Ctrl+V pastes such text at the current cell.
//
// Mouse: a click makes a cell current, a drag or Shift+click selects a
// range, the wheel scrolls three rows a notch; the scroll bar works as
// usual. Scrolling by bar or wheel closes the editor first. Columns wider
// than the view scroll with the current cell; no horizontal bar is drawn.
#pragma once

#include <forms/controls.h>
#include <forms/grid_model.h>
#include <forms/grid_scrollbar.h>
#include <forms/std_controls.h>

#include <string>
#include <string_view>

namespace forms {

enum TGridOption {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
  goDrawFocusSelected, goEditing, goAlwaysShowEditor,
};
using TGridOptions = TSet<TGridOption>;

struct TGridCoord {
  int X = 0;
  int Y = 0;
  constexpr bool operator==(const TGridCoord&) const = default;
};

// Columns Left..Right and rows Top..Bottom, inclusive.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr bool operator==(const TGridRect&) const = default;
};

class TStringGrid;

// The grid's cell editor: an EDIT child of the grid over the current cell.
// The keys that move between cells, Enter, Tab and Esc go to the grid; the
// others edit the text, which reaches the cell as it is typed.
class TInplaceEdit : public TCustomEdit {
public:
  explicit TInplaceEdit(TStringGrid* grid);

protected:
  bool wants_key(win::WORD key) const override;
  void key_down(win::WORD& key, TShiftState shift) override;

private:
  TStringGrid* m_grid;
};

class TStringGrid : public TCustomControl {
public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;

  // -- Shape ----------------------------------------------------------------
  int ColCount() const { return m_model.col_count(); }
  void SetColCount(int count);
  int RowCount() const { return m_model.row_count(); }
  void SetRowCount(int count);
  int FixedCols() const { return m_model.fixed_cols(); }
  void SetFixedCols(int count);
  int FixedRows() const { return m_model.fixed_rows(); }
  void SetFixedRows(int count);
  int DefaultColWidth() const { return m_model.default_col_width(); }
  void SetDefaultColWidth(int width);
  int DefaultRowHeight() const { return m_model.default_row_height(); }
  void SetDefaultRowHeight(int height);
  int ColWidths(int col) const { return m_model.col_width(col); }
  void SetColWidths(int col, int width);
  int RowHeights(int row) const { return m_model.row_height(row); }
  void SetRowHeights(int row, int height);
  int GridLineWidth() const { return m_line_width; }
  void SetGridLineWidth(int width);
  TGridOptions Options() const { return m_options; }
  void SetOptions(TGridOptions options);
  // ssVertical and ssBoth show the vertical bar whenever rows are hidden.
  TScrollStyle ScrollBars() const { return m_scroll_bars; }
  void SetScrollBars(TScrollStyle style);
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle style);

  // -- Cells ----------------------------------------------------------------
  // Outside the grid a cell reads as "" and takes nothing.
  const std::string& Cells(int col, int row) const { return m_model.cell(col, row); }
  void SetCells(int col, int row, std::string_view text);

  // -- Current cell, selection, scrolling ---------------------------------
  int Col() const { return m_model.current().col; }
  int Row() const { return m_model.current().row; }
  void SetCol(int col);
  void SetRow(int row);
  TGridRect Selection() const;
  // Makes Left, Top the current cell and selects up to Right, Bottom.
  void SetSelection(const TGridRect& r);
  int TopRow() const { return m_model.top_row(); }
  void SetTopRow(int row);
  int LeftCol() const { return m_model.left_col(); }
  int VisibleRowCount() const { return m_model.visible_rows(); }
  int VisibleColCount() const { return m_model.visible_cols(); }
  // The cell under a client point; false when none.
  bool MouseCoord(int x, int y, TGridCoord& cell) const;
  TRect CellRect(int col, int row) const;  // client coordinates, empty when hidden
  // The cell editor is open.
  bool EditorMode() const { return m_editing; }
  void SetEditorMode(bool on);

  const GridModel& model() const { return m_model; }

protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void DblClick() override;
  bool wants_key(win::WORD key) const override;
  void key_down(win::WORD& key, TShiftState shift) override;
  void key_press(TKeyChar& key) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void focus_changed(bool focused) override;
  void bounds_changed(bool moved, bool sized) override;
  void font_changed() override;

private:
  void layout();
  int border() const { return m_border_style == TBorderStyle::bsSingle ? 2 : 0; }
  win::POINT to_view(int x, int y) const { return {x - border(), y - border()}; }
  void sync_scrollbar();
  void changed();  // layout and repaint
  void move(GridCoord to, bool extend);
  void begin_edit(bool keep_text);
  void end_edit(bool keep);
  void edit_changed();
  // Puts the editor over the current cell.
  void place_editor();
  void copy_selection(bool cut);
  void paste();
  void paint_cell(win::HDC dc, GridCoord c, const win::RECT& r);
  void paint_lines(win::HDC dc);
  bool has_bar() const { return m_bar_shown; }
  // The scroll bar's press: a left press at `p` on the shown bar (true
  // when it lies there; the bar then takes it: scrolling closes the
  // editor), the pointer moving (true while it drags the thumb), and the
  // step a held arrow or track repeats.
  bool press_bar(win::POINT p);
  bool drag_bar(win::POINT p);
  ScrollBarPress::Step bar_step();
  void scroll_to_row(int row);
  // A press on the cells holds the mouse until released; either press
  // ends here and lets the mouse go.
  void press_cells();
  void stop_pressing();

  GridModel m_model;
  TGridOptions m_options;
  TScrollStyle m_scroll_bars = TScrollStyle::ssBoth;
  TBorderStyle m_border_style = TBorderStyle::bsSingle;
  int m_line_width = 1;

  // In-place editor.
  friend class TInplaceEdit;
  bool m_editing = false;
  TInplaceEdit* m_editor = nullptr;  // made at the first edit, owned by the grid
  std::string m_edit_original;

  // Mouse.
  win::POINT m_last_mouse{};
  ScrollBar m_bar;
  bool m_bar_shown = false;
  ScrollBarPress m_scroll;
  bool m_cells_pressed = false;
};

}  // namespace forms
