// TStringGrid: painting, keys, mouse, the in-place editor and the scroll bar
// (its press, the held repeat, the thumb drag and the wheel).
//
// Index: 1. construction and properties  2. layout  3. painting
// 4. keys and the editor  5. mouse, wheel and timers  6. clipboard
#include <forms/grids.h>

#include <forms/clipboard.h>
#include <forms/form.h>

#include <algorithm>
#include <vector>

namespace forms {

using namespace win;

namespace {
// Joins the grid model, an in-place text editor and a scroll bar into one control. Input handlers
// change the model, then bring the bar in line with sync_scrollbar() and invalidate; Paint() later
// draws from the model alone. Anything that alters sizes or options goes through changed(), which
// runs layout() first. An open editor belongs to the model's current cell, so code that moves that
// cell or reshapes the grid must call end_edit() beforehand. Mouse positions arrive in client
// coordinates and are turned into view coordinates, which start inside the border, before the
// model sees them.
constexpr int kTextMargin = 2;

// Accepts the corners in any order and returns them sorted.
GridRange to_range(const TGridRect& r) {
  return GridRange{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                   std::max(r.Top, r.Bottom)};
}
}  // namespace

// == 1. Construction and properties ===========================================
TStringGrid::TStringGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  m_class_name = "TStringGrid";
  m_tab_stop = true;
  m_color = clWindow;
  m_parent_color = false;
  m_width = 320;
  m_height = 120;
  m_options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  m_model.set_range_select(true);
  layout();
}

TStringGrid::~TStringGrid() {
  if (HandleAllocated()) ScrollBarPress::stop_timer(m_handle);
}

void TStringGrid::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  // Without this class style Windows sends no double-click messages, and DblClick() could not open
  // the editor.
  p.ClassStyle |= CS_DBLCLKS;
}

void TStringGrid::changed() {
  layout();
  if (m_editing) place_editor();
  Invalidate();
}

void TStringGrid::SetColCount(int count) {
  // The editor has to close before the model reshapes: the current cell may be clamped to another
  // one, and the text would then be written there.
  end_edit(true);
  m_model.set_col_count(count);
  changed();
}

void TStringGrid::SetRowCount(int count) {
  end_edit(true);
  m_model.set_row_count(count);
  changed();
}

void TStringGrid::SetFixedCols(int count) {
  end_edit(true);
  m_model.set_fixed_cols(count);
  changed();
}

void TStringGrid::SetFixedRows(int count) {
  end_edit(true);
  m_model.set_fixed_rows(count);
  changed();
}

void TStringGrid::SetDefaultColWidth(int width) {
  // Sizes do not move the current cell, so an open editor can stay open here and in the setters
  // below.
  m_model.set_default_col_width(width);
  changed();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  m_model.set_default_row_height(height);
  changed();
}

void TStringGrid::SetColWidths(int col, int width) {
  m_model.set_col_width(col, width);
  changed();
}

void TStringGrid::SetRowHeights(int row, int height) {
  m_model.set_row_height(row, height);
  changed();
}

void TStringGrid::SetGridLineWidth(int width) {
  m_line_width = std::max(0, width);
  changed();
}

void TStringGrid::SetOptions(TGridOptions options) {
  m_options = options;
  // Turning range selection off shrinks the selection to the current cell.
  m_model.set_range_select(options.Contains(goRangeSelect));
  // Text typed so far is kept when editing is switched off.
  if (!options.Contains(goEditing)) end_edit(true);
  changed();
}

void TStringGrid::SetScrollBars(TScrollStyle style) {
  m_scroll_bars = style;
  changed();
}

void TStringGrid::SetBorderStyle(TBorderStyle style) {
  m_border_style = style;
  changed();
}

void TStringGrid::SetCells(int col, int row, std::string_view text) {
  if (!m_model.valid({col, row})) return;
  m_model.set_cell(col, row, std::string(text));
  if (m_editing && m_model.current() == GridCoord{col, row}) {
    m_edit_original = std::string(text);
    m_editor->SetText(text);
  }
  Invalidate();
}

// Goes through move(), so an open editor is closed with its text kept and the selection becomes
// one cell.
void TStringGrid::SetCol(int col) { move({col, Row()}, false); }
void TStringGrid::SetRow(int row) { move({Col(), row}, false); }

TGridRect TStringGrid::Selection() const {
  GridRange s = m_model.selection();
  return TGridRect{s.left, s.top, s.right, s.bottom};
}

void TStringGrid::SetSelection(const TGridRect& r) {
  GridRange g = to_range(r);
  end_edit(true);
  // The anchor is the far corner; the current cell the near one.
  m_model.move_to({g.right, g.bottom});
  // The first move set both anchor and current cell; this one extends from there. Without
  // goRangeSelect the model ignores the extension, and only the near corner ends up selected.
  m_model.move_to({g.left, g.top}, true);
  sync_scrollbar();
  Invalidate();
}

void TStringGrid::SetTopRow(int row) {
  // The model clamps the row and reports whether it moved, so nothing is repainted at the ends.
  if (m_model.set_top_row(row)) {
    sync_scrollbar();
    Invalidate();
  }
}

bool TStringGrid::MouseCoord(int x, int y, TGridCoord& cell) const {
  POINT v = to_view(x, y);
  GridCoord c;
  // Leaves the output cell untouched when the point hits none.
  if (!m_model.cell_at(v.x, v.y, &c)) return false;
  cell = TGridCoord{c.col, c.row};
  return true;
}

TRect TStringGrid::CellRect(int col, int row) const {
  RECT r;
  if (!m_model.cell_rect({col, row}, &r)) return TRect{};
  // The model's rectangle starts inside the border; callers expect client coordinates.
  OffsetRect(&r, border(), border());
  return TRect::from_rect(r);
}

void TStringGrid::SetEditorMode(bool on) {
  // Has no effect unless the options contain goEditing.
  if (on) begin_edit(true);
  else end_edit(true);
}

// == 2. Layout ====================================================================
void TStringGrid::layout() {
  // The model has one line width per direction, so space is reserved if either the fixed or the
  // normal cells want lines. paint_lines() then decides which lines are drawn.
  bool v = m_options.Contains(goVertLine) || m_options.Contains(goFixedVertLine);
  bool h = m_options.Contains(goHorzLine) || m_options.Contains(goFixedHorzLine);
  m_model.set_lines(v ? m_line_width : 0, h ? m_line_width : 0);
  TRect c = ClientRect();
  int b = border();
  int w = std::max(0, c.Width() - 2 * b), ht = std::max(0, c.Height() - 2 * b);
  m_model.set_view(w, ht);
  bool may_bar = m_scroll_bars == TScrollStyle::ssVertical || m_scroll_bars == TScrollStyle::ssBoth;
  // The view was set without a bar first. Whether the rows fit depends on height alone, so this
  // answer still holds after the bar has narrowed the view.
  m_bar_shown = may_bar && m_model.max_top_row() > m_model.fixed_rows();
  if (m_bar_shown) {
    int bw = std::min(ScrollBar::width(), w);
    // With a client width of 320, a border of 2 and a bar of 16, the view shrinks from 316 to 300
    // and the bar covers x from 302 to 318.
    m_model.set_view(w - bw, ht);
    m_bar.set_rect(RECT{b + w - bw, b, b + w, b + ht});
  } else {
    m_bar.set_rect(RECT{});
  }
  sync_scrollbar();
}

void TStringGrid::sync_scrollbar() {
  // The bar counts from the first scrollable row. With 1 fixed row, a highest top row of 31 and
  // top row 11, its range is 0 to 30 and its position 10.
  int fixed = m_model.fixed_rows();
  m_bar.set_range(m_model.max_top_row() - fixed, m_model.visible_rows());
  m_bar.set_pos(m_model.top_row() - fixed);
}

void TStringGrid::bounds_changed(bool moved, bool sized) {
  TCustomControl::bounds_changed(moved, sized);
  if (sized) changed();
}

void TStringGrid::font_changed() {
  TCustomControl::font_changed();
  // Row heights do not follow the font, so a repaint is enough.
  Invalidate();
}

// == 3. Painting ====================================================================
void TStringGrid::Paint() {
  HDC dc = Canvas()->Handle();
  TRect client = ClientRect();
  int b = border();
  // The saved state covers font, text mode, origin and clipping. It is restored before the bar and
  // border are drawn, since those use client coordinates and lie outside the cell view.
  int saved = SaveDC(dc);
  SelectObject(dc, m_font.Handle());
  SetBkMode(dc, TRANSPARENT);

  // The cells, in view coordinates.
  OffsetViewportOrgEx(dc, b, b, nullptr);
  // Keeps partly visible cells at the right and bottom from painting over the bar or the border.
  IntersectClipRect(dc, 0, 0, m_model.view_width(), m_model.view_height());
  HBRUSH bg = CreateSolidBrush(ColorToRGB(m_color));
  RECT view{0, 0, m_model.view_width(), m_model.view_height()};
  // Fills the whole view, including the area beyond the last cell and gaps where lines are
  // switched off.
  FillRect(dc, &view, bg);
  DeleteObject(bg);
  std::vector<int> cols = m_model.shown_cols(), rows = m_model.shown_rows();
  for (int r : rows)
    for (int c : cols) {
      RECT rc;
      if (m_model.cell_rect({c, r}, &rc)) paint_cell(dc, {c, r}, rc);
    }
  paint_lines(dc);
  RestoreDC(dc, saved);

  if (m_bar_shown) {
    m_bar.paint(dc, m_scroll.held(m_bar));
  }
  if (b > 0) {
    RECT edge = client.to_rect();
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  }
}

void TStringGrid::paint_cell(HDC dc, GridCoord c, const RECT& r) {
  bool fixed = c.col < m_model.fixed_cols() || c.row < m_model.fixed_rows();
  bool current = c == m_model.current();
  bool focused = Focused();
  bool selected = !fixed && m_model.selection().contains(c) &&
                  !(current && focused && !m_options.Contains(goDrawFocusSelected));
  COLORREF back = fixed ? GetSysColor(COLOR_BTNFACE)
                        : selected ? GetSysColor(COLOR_HIGHLIGHT) : ColorToRGB(m_color);
  COLORREF fore = fixed ? GetSysColor(COLOR_BTNTEXT)
                        : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ColorToRGB(m_font.Color());
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  if (fixed) {
    RECT e = r;
    DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
  }
  const std::string& text = m_model.cell(c.col, c.row);
  if (!text.empty()) {
    int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    SetTextColor(dc, fore);
    TextOut(dc, r.left + kTextMargin, r.top + kTextMargin, text.c_str(), static_cast<int>(text.size()));
    RestoreDC(dc, saved);
  }
  if (!fixed && current && focused) DrawFocusRect(dc, &r);
}

// Grid lines: the line after each shown column and below each shown row,
// dark within the fixed cells, light between the others.
void TStringGrid::paint_lines(HDC dc) {
  int vl = m_model.v_line(), hl = m_model.h_line();
  if (vl == 0 && hl == 0) return;
  HBRUSH fixed_brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  HBRUSH cell_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  std::vector<int> cols = m_model.shown_cols(), rows = m_model.shown_rows();
  for (int r : rows)
    for (int c : cols) {
      RECT cell;
      if (!m_model.cell_rect({c, r}, &cell)) continue;
      bool fixed = c < m_model.fixed_cols() || r < m_model.fixed_rows();
      HBRUSH brush = fixed ? fixed_brush : cell_brush;
      if (vl > 0 && m_options.Contains(fixed ? goFixedVertLine : goVertLine)) {
        // Runs on through the horizontal gap as well, so the corner where two lines meet is
        // filled. The line lies just outside the cell's rectangle, in the space the model
        // reserved.
        RECT s{cell.right, cell.top, cell.right + vl, cell.bottom + hl};
        FillRect(dc, &s, brush);
      }
      if (hl > 0 && m_options.Contains(fixed ? goFixedHorzLine : goHorzLine)) {
        RECT s{cell.left, cell.bottom, cell.right + vl, cell.bottom + hl};
        FillRect(dc, &s, brush);
      }
    }
  DeleteObject(fixed_brush);
  DeleteObject(cell_brush);
}

// == 4. Keys and the editor ==========================================================
bool TStringGrid::wants_key(WORD key) const {
  switch (key) {
    // Ctrl+Tab is not claimed. The high bit of GetKeyState tells whether the key is down.
    case VK_TAB: return (GetKeyState(VK_CONTROL) & 0x8000) == 0;
    case VK_RETURN: return true;
    // Escape matters to the grid only while there is an edit to cancel.
    case VK_ESCAPE: return m_editing;
    default: return true;
  }
}

void TStringGrid::move(GridCoord to, bool extend) {
  // Has to precede the move, because end_edit() writes to whichever cell is current at that
  // moment.
  end_edit(true);
  m_model.move_to(to, extend);
  sync_scrollbar();
  Invalidate();
}

void TStringGrid::begin_edit(bool keep_text) {
  if (!m_options.Contains(goEditing) || m_editing) return;
  GridCoord c = m_model.current();
  m_edit_original = m_model.cell(c.col, c.row);
  if (!m_editor) m_editor = new TInplaceEdit(this);
  m_editing = true;
  m_model.scroll_into_view(c);
  sync_scrollbar();
  Invalidate();
  place_editor();
  m_editor->SetText(keep_text ? m_edit_original : std::string());
  edit_changed();
  m_editor->SetSelStart(static_cast<int>(m_editor->Text().size()));
  m_editor->Show();
  if (Focused()) m_editor->SetFocus();
}

void TStringGrid::end_edit(bool keep) {
  if (!m_editing) return;
  m_editing = false;
  GridCoord c = m_model.current();
  m_model.set_cell(c.col, c.row, keep ? m_editor->Text() : m_edit_original);
  // The grid takes the focus back before its editor goes.
  if (m_editor->Focused()) win::SetFocus(Handle());
  m_editor->Hide();
  Invalidate();
}

// Writes the editor's text through to the cell.
void TStringGrid::edit_changed() {
  if (!m_editing) return;
  GridCoord c = m_model.current();
  m_model.set_cell(c.col, c.row, m_editor->Text());
}

void TStringGrid::place_editor() {
  TRect r = CellRect(m_model.current().col, m_model.current().row);
  m_editor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TStringGrid::key_down(WORD& key, TShiftState shift) {
  bool ext = shift.Contains(ssShift);
  bool ctrl = shift.Contains(ssCtrl);
  GridCoord cur = m_model.current();
  if (m_editing && key == VK_ESCAPE) {
    end_edit(false);
    key = 0;
    return;
  }
  int page = m_model.visible_rows();
  switch (key) {
    case VK_UP: move({cur.col, cur.row - 1}, ext); break;
    case VK_DOWN: move({cur.col, cur.row + 1}, ext); break;
    case VK_LEFT: move({cur.col - 1, cur.row}, ext); break;
    case VK_RIGHT: move({cur.col + 1, cur.row}, ext); break;
    case VK_PRIOR: move({cur.col, cur.row - page}, ext); break;
    case VK_NEXT: move({cur.col, cur.row + page}, ext); break;
    case VK_HOME: move({m_model.fixed_cols(), ctrl ? m_model.fixed_rows() : cur.row}, ext); break;
    case VK_END: move({m_model.col_count() - 1, ctrl ? m_model.row_count() - 1 : cur.row}, ext); break;
    case VK_RETURN: move({cur.col, cur.row + 1}, false); break;
    case VK_TAB:
      if (ctrl) {
        if (TCustomForm* f = ParentForm()) f->SelectNext(this, !ext, true);
        break;
      }
      end_edit(true);
      m_model.tab(ext);
      sync_scrollbar();
      Invalidate();
      break;
    case VK_F2: begin_edit(true); break;
    case VK_DELETE:
      m_model.clear_range(m_model.selection());
      Invalidate();
      break;
    case 'C': case 'X':
      if (!ctrl) return;
      copy_selection(key == 'X');
      break;
    case 'V':
      if (!ctrl) return;
      paste();
      break;
    default: return;
  }
  key = 0;
}

void TStringGrid::key_press(TKeyChar& key) {
  if (key < 32 || key == 127 || !m_options.Contains(goEditing)) {
    key = 0;
    return;
  }
  // A character typed on the grid opens the editor and is its first.
  begin_edit(false);
  if (m_editing) SendMessage(m_editor->Handle(), WM_CHAR, static_cast<WPARAM>(key), 0);
  key = 0;
}

void TStringGrid::focus_changed(bool focused) {
  Invalidate();
  // While the editor is open the focus belongs in it.
  if (focused && m_editing && m_editor->CanFocus()) m_editor->SetFocus();
}

// == 5. Mouse, wheel and timers ========================================================
void TStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  POINT p{x, y};
  m_last_mouse = p;
  if (press_bar(p)) return;
  POINT v = to_view(x, y);
  GridCoord c;
  if (!m_model.cell_at(v.x, v.y, &c)) return;
  if (c.col < m_model.fixed_cols() || c.row < m_model.fixed_rows()) return;
  move(c, shift.Contains(ssShift));
  press_cells();
}

void TStringGrid::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  m_last_mouse = POINT{x, y};
  if (drag_bar(m_last_mouse) || !m_cells_pressed) return;
  // Dragging past an edge takes the selection one cell further each move.
  POINT v = to_view(x, y);
  int vw = m_model.view_width(), vh = m_model.view_height();
  GridCoord cur = m_model.current();
  GridCoord target = cur;
  GridCoord under;
  POINT clamped{std::clamp<LONG>(v.x, 0, std::max(0, vw - 1)), std::clamp<LONG>(v.y, 0, std::max(0, vh - 1))};
  if (m_model.cell_at(clamped.x, clamped.y, &under)) target = under;
  if (v.y >= vh) target.row = std::max(target.row, cur.row + 1);
  if (v.y < 0) target.row = std::min(target.row, cur.row - 1);
  if (v.x >= vw) target.col = std::max(target.col, cur.col + 1);
  if (v.x < 0) target.col = std::min(target.col, cur.col - 1);
  if (!(target == cur)) move(target, true);
}

void TStringGrid::DblClick() {
  TCustomControl::DblClick();
  POINT v = to_view(m_last_mouse.x, m_last_mouse.y);
  GridCoord c;
  // The cell under the pointer must be the current one, so double clicks on fixed cells, the bar
  // or empty space open no editor.
  if (!m_model.cell_at(v.x, v.y, &c) || !(c == m_model.current())) return;
  if (!m_editing) begin_edit(true);
}

void TStringGrid::scroll_to_row(int row) {
  if (m_model.set_top_row(row)) {
    sync_scrollbar();
    Invalidate();
  }
}

void TStringGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button == TMouseButton::mbLeft) stop_pressing();
}

ScrollBarPress::Step TStringGrid::bar_step() {
  return [this](ScrollBar&, ScrollBar::Part part) {
    scroll_to_row(m_model.top_row() + ScrollBar::step(part, 1, m_model.visible_rows()));
  };
}

bool TStringGrid::press_bar(POINT p) {
  if (!m_bar_shown || !PtInRect(&m_bar.rect(), p)) return false;
  if (m_bar.hit(p) == ScrollBar::Part::None) return true;
  end_edit(true);
  m_scroll.begin(m_handle, m_bar, p, bar_step());
  return true;
}

bool TStringGrid::drag_bar(POINT p) {
  m_scroll.moved(p);
  if (!m_scroll.dragging()) return false;
  scroll_to_row(m_model.fixed_rows() + m_bar.drag_pos(p));
  return true;
}

void TStringGrid::press_cells() {
  m_cells_pressed = true;
  SetCapture(m_handle);
}

void TStringGrid::stop_pressing() {
  bool was = m_scroll.end(m_handle) || m_cells_pressed;
  m_cells_pressed = false;  // before the capture goes: its message ends the press again
  if (was && HandleAllocated() && GetCapture() == m_handle) ReleaseCapture();
  if (was) Invalidate();
}

void TStringGrid::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_CANCELMODE:
      stop_pressing();
      break;
    case WM_MOUSEWHEEL:
      end_edit(true);
      scroll_to_row(m_model.top_row() - wheel_notches(m.WParam) * kWheelLines);
      m.Result = 0;
      return;
    case WM_TIMER:
    case WM_CAPTURECHANGED:
      if (m_scroll.owner_message(m_handle, m, bar_step(), [this] { stop_pressing(); })) return;
      break;
  }
  TCustomControl::WndProc(m);
}

// == 6. Clipboard ================================================================
void TStringGrid::copy_selection(bool cut) {
  GridRange s = m_model.selection();
  std::string text;
  for (int r = s.top; r <= s.bottom; ++r) {
    for (int c = s.left; c <= s.right; ++c) {
      // Tabs go between cells and a line end after each row, the last one included. Two rows of
      // two cells give "a\tb\r\nc\td\r\n", which paste() reads back into the same shape.
      if (c > s.left) text += '\t';
      text += m_model.cell(c, r);
    }
    text += "\r\n";
  }
  Clipboard()->SetAsText(text);
  if (cut) {
    m_model.clear_range(s);
    Invalidate();
  }
}

// Rows split at line ends, cells at tabs; pasted from the current cell on,
// as far as the grid reaches.
void TStringGrid::paste() {
  std::string text = Clipboard()->AsText();
  if (text.empty()) return;
  // Closes the editor before cells are written; otherwise its text could later overwrite what was
  // pasted into the current cell.
  end_edit(true);
  GridCoord at = m_model.current();
  int row = at.row;
  std::size_t pos = 0;
  while (pos <= text.size() && row < m_model.row_count()) {
    std::size_t eol = text.find_first_of("\r\n", pos);
    std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    if (eol == std::string::npos && line.empty()) break;
    int col = at.col;
    std::size_t cpos = 0;
    while (col < m_model.col_count()) {
      std::size_t tab = line.find('\t', cpos);
      // Cells past the last column are dropped. Pasting "a\tb\r\nc" at column 1, row 1 puts a and
      // b in columns 1 and 2, and c in column 1 of row 2. An empty line in the middle clears one
      // cell.
      m_model.set_cell(col++, row, line.substr(cpos, tab == std::string::npos ? std::string::npos : tab - cpos));
      if (tab == std::string::npos) break;
      cpos = tab + 1;
    }
    ++row;
    if (eol == std::string::npos) break;
    // A carriage return and line feed together count as one line end; taken separately they would
    // add an empty row.
    pos = eol + ((text[eol] == '\r' && eol + 1 < text.size() && text[eol + 1] == '\n') ? 2 : 1);
    // A line end at the very end of the text starts no further row, so the cell below the pasted
    // block keeps its content.
    if (pos >= text.size()) break;
  }
  Invalidate();
}

}  // namespace forms

// == TInplaceEdit ==================================================================
namespace forms {

TInplaceEdit::TInplaceEdit(TStringGrid* grid) : TCustomEdit(grid), m_grid(grid) {
  m_class_name = "TInplaceEdit";
  m_tab_stop = false;
  m_auto_select = false;
  m_border_style = TBorderStyle::bsNone;
  m_visible = false;
  OnChange = [grid](TObject*) { grid->edit_changed(); };
  SetParent(grid);
}

bool TInplaceEdit::wants_key(WORD key) const { return m_grid->wants_key(key); }

void TInplaceEdit::key_down(WORD& key, TShiftState shift) {
  switch (key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
    case VK_RETURN: case VK_TAB: case VK_ESCAPE:
      m_grid->key_down(key, shift);
      key = 0;
      return;
  }
  TCustomEdit::key_down(key, shift);
}

}  // namespace forms
