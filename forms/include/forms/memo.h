// TMemo: multi-line text with word wrap, a caret, a selection and an
// optional vertical scroll bar; read-only memos still scroll, select and
// copy.
//
// Lines and Text are two views of the same text: changing Lines shows at
// once; typing updates Lines. Keys: the arrows, Home/End (with Ctrl: the
// text's start and end), Page Up/Down move the caret, with Shift they
// select; Ctrl+A selects everything, Ctrl+C copies; unless ReadOnly,
// typing, Enter, Backspace, Delete, Ctrl+X and Ctrl+V edit, and each edit
// raises OnChange. Tab is left to the form. The wheel scrolls three lines
// a notch.
#pragma once

#include <forms/classes.h>
#include <forms/controls.h>
#include <forms/memo_text.h>
#include <forms/scrolling_rows.h>

#include <string>
#include <vector>

namespace forms {

class TMemo : public TScrollingRows {
public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  TStrings* Lines() { return &m_lines; }
  const TStrings* Lines() const { return &m_lines; }
  void SetText(std::string_view text) override;
  bool ReadOnly() const { return m_read_only; }
  void SetReadOnly(bool on) { m_read_only = on; }
  bool WordWrap() const { return m_word_wrap; }
  void SetWordWrap(bool on);
  // ssVertical and ssBoth show a vertical bar; no horizontal bar is drawn.
  TScrollStyle ScrollBars() const { return m_scroll_bars; }
  void SetScrollBars(TScrollStyle style);
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle style);

  // The selection, in bytes of Text (lines end in "\r\n" there).
  int SelStart() const;
  int SelLength() const;
  std::string SelText() const { return m_buffer.selected_text(); }
  void SelectAll();

  // Rows shown after wrapping, and the first one in view.
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  int TopRow() const { return m_top; }
  void SetTopRow(int row);
  int VisibleRows() const;
  // The text of one shown row (without its line end).
  std::string row_text(int row) const;

  TNotifyEvent OnChange;

protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  bool wants_key(win::WORD key) const override;
  void key_down(win::WORD& key, TShiftState shift) override;
  void key_press(TKeyChar& key) override;
  void bounds_changed(bool moved, bool sized) override;
  void font_changed() override;
  int first_row() const override { return m_top; }
  void scroll_to_row(int row) override { SetTopRow(row); }
  int page_rows() const override { return VisibleRows(); }

private:
  struct Row {
    std::size_t start;  // byte range of the buffer's text (without the line end)
    std::size_t end;
  };
  void lines_changed();
  void edited();  // after the user changed the text
  void layout();
  void rewrap();
  int row_of(std::size_t pos) const;
  std::size_t pos_at(win::POINT p) const;
  // The position in `row` nearest `x` pixels from the text's left edge.
  std::size_t offset_in_row(int row, int x) const;
  win::POINT caret_point() const;  // client coordinates of the caret's top
  void caret_moved(bool keep_column);
  int border() const { return m_border_style == TBorderStyle::bsSingle ? 2 : 0; }
  win::RECT text_rect() const;
  int line_height() const { return m_line_height; }
  int width_of(std::string_view s) const;

  TStringList m_lines;
  TextBuffer m_buffer;  // the text with "\n" between lines
  bool m_syncing = false;
  bool m_read_only = false;
  bool m_word_wrap = true;
  TScrollStyle m_scroll_bars = TScrollStyle::ssNone;
  TBorderStyle m_border_style = TBorderStyle::bsSingle;
  std::vector<Row> m_rows;
  int m_top = 0;
  int m_line_height = 13;
  int m_column_x = -1;  // the caret's remembered x for up and down moves
  win::HDC m_measure = nullptr;  // a memory DC with the font, for measuring
};

}  // namespace forms
