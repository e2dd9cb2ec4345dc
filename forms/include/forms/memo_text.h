// Editable UTF-8 text with a caret and a selection: the buffer behind the
// memo and the string grid's in-place editor.
//
// Positions are byte offsets that always lie on a character boundary. The
// selection runs between the anchor and the caret; it is empty when both
// are equal. Every operation keeps both inside the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace forms {

// The byte offset of the character after / before `pos` in UTF-8 `text`.
std::size_t utf8_next(std::string_view text, std::size_t pos);
std::size_t utf8_prev(std::string_view text, std::size_t pos);
// `pos` moved back onto the start of the character it falls in (the text's
// size for a position at or past its end).
std::size_t utf8_floor(std::string_view text, std::size_t pos);
// The UTF-8 bytes of one code point (U+FFFD for a value that is none).
std::string utf8_encode(char32_t code_point);

class TextBuffer {
public:
  const std::string& text() const { return m_text; }
  // Replaces the whole text; the caret goes to its end, nothing selected.
  void set_text(std::string text);

  std::size_t caret() const { return m_caret; }
  std::size_t anchor() const { return m_anchor; }
  std::size_t sel_start() const { return m_caret < m_anchor ? m_caret : m_anchor; }
  std::size_t sel_end() const { return m_caret < m_anchor ? m_anchor : m_caret; }
  bool has_selection() const { return m_caret != m_anchor; }
  std::string selected_text() const;

  // Puts the caret at `pos` (moved back to a character boundary, clamped);
  // `extend` keeps the anchor, otherwise the selection collapses there.
  void set_caret(std::size_t pos, bool extend = false);
  void select_all();
  void move_left(bool extend);   // collapses a selection to its start unless extending
  void move_right(bool extend);  // collapses a selection to its end unless extending

  // Replaces the selection (or inserts at the caret); the caret follows.
  void insert(std::string_view text);
  // Deletes the selection, else the character before / after the caret.
  // False when there was nothing to delete.
  bool backspace();
  bool delete_forward();

private:
  std::size_t boundary(std::size_t pos) const;

  std::string m_text;
  std::size_t m_caret = 0;
  std::size_t m_anchor = 0;
};

}  // namespace forms
