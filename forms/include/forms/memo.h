// TMemo: multi-line text on the system's multi-line EDIT window, with word
// wrap, a caret, a selection and an optional vertical scroll bar;
// read-only memos still scroll, select and copy.
//
// Lines and Text are two views of the same text (lines end in "\r\n" in
// Text): changing Lines or Text from the program shows at once and raises
// nothing; typing updates Lines and raises OnChange for each edit. Keys:
// the arrows, Home/End (with Ctrl: the text's start and end), Page Up/Down
// move the caret, with Shift they select; Ctrl+A selects everything,
// Ctrl+C copies; unless ReadOnly, typing, Enter, Backspace, Delete, Ctrl+X
// and Ctrl+V edit. Tab and Esc are left to the form, and Enter too while
// ReadOnly. The wheel scrolls three lines a notch.
#pragma once

#include <forms/classes.h>
#include <forms/std_controls.h>

#include <string>

namespace forms {

class TMemo : public TCustomEdit {
public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  TStrings* Lines() { return &m_lines; }
  const TStrings* Lines() const { return &m_lines; }
  void SetText(std::string_view text) override;
  bool WordWrap() const { return m_word_wrap; }
  void SetWordWrap(bool on);
  // ssVertical and ssBoth show a vertical bar; no horizontal bar is drawn.
  TScrollStyle ScrollBars() const { return m_scroll_bars; }
  void SetScrollBars(TScrollStyle style);

  // Rows shown after wrapping, and the first one in view.
  int RowCount() const;
  int TopRow() const;
  void SetTopRow(int row);
  int VisibleRows() const;
  // The text of one shown row (without its line end).
  std::string row_text(int row) const;

protected:
  void CreateParams(TCreateParams& params) override;
  bool wants_key(win::WORD key) const override;
  void window_text_changed() override;

private:
  // The program changed Lines: the window shows their text.
  void lines_changed();

  TStringList m_lines;
  bool m_syncing = false;  // Lines and the window are being matched
  bool m_word_wrap = true;
  TScrollStyle m_scroll_bars = TScrollStyle::ssNone;
};

}  // namespace forms
