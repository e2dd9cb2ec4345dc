// Editable UTF-8 text with a caret and a selection.
#include <forms/memo_text.h>

#include <algorithm>

namespace forms {

namespace {
// In UTF-8 the bytes after the first of a character have the form 10xxxxxx; the mask keeps those
// top two bits. In the pair C3 A9 the second byte matches and the first does not.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t utf8_next(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  ++pos;
  while (pos < text.size() && continuation(static_cast<unsigned char>(text[pos]))) ++pos;
  return pos;
}

std::size_t utf8_prev(std::string_view text, std::size_t pos) {
  if (pos == 0) return 0;
  pos = std::min(pos, text.size());
  --pos;
  while (pos > 0 && continuation(static_cast<unsigned char>(text[pos]))) --pos;
  return pos;
}

// Moves a position inside a character back to its start: within C3 A9, 1 becomes 0. set_caret()
// uses this so that the caret does not split a character.
std::size_t utf8_floor(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  while (pos > 0 && continuation(static_cast<unsigned char>(text[pos]))) --pos;
  return pos;
}

std::string utf8_encode(char32_t cp) {
  // Surrogates and values past 10FFFF have no valid UTF-8 form, so the replacement character
  // stands in.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC splits into 2, 02 and 2C (4, 6 and 6 bits) and gives E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

void TextBuffer::set_text(std::string text) {
  m_text = std::move(text);
  m_caret = m_anchor = m_text.size();
}

std::string TextBuffer::selected_text() const {
  return m_text.substr(sel_start(), sel_end() - sel_start());
}

std::size_t TextBuffer::boundary(std::size_t pos) const { return utf8_floor(m_text, pos); }

// The selection lies between m_anchor and m_caret, in either order. With extend one end moves;
// without it both meet and the selection is empty.
void TextBuffer::set_caret(std::size_t pos, bool extend) {
  m_caret = boundary(pos);
  if (!extend) m_anchor = m_caret;
}

void TextBuffer::select_all() {
  m_anchor = 0;
  m_caret = m_text.size();
}

void TextBuffer::move_left(bool extend) {
  // Without extend, a selection first collapses to its left edge and no character is passed.
  if (!extend && has_selection()) {
    set_caret(sel_start());
    return;
  }
  set_caret(utf8_prev(m_text, m_caret), extend);
}

void TextBuffer::move_right(bool extend) {
  if (!extend && has_selection()) {
    set_caret(sel_end());
    return;
  }
  set_caret(utf8_next(m_text, m_caret), extend);
}

// Also serves as delete: an empty text replaces the selection with nothing. Without a selection it
// inserts at the caret.
void TextBuffer::insert(std::string_view text) {
  std::size_t start = sel_start();
  m_text.replace(start, sel_end() - start, text);
  m_caret = m_anchor = start + text.size();
}

bool TextBuffer::backspace() {
  if (has_selection()) {
    insert({});
    return true;
  }
  if (m_caret == 0) return false;
  std::size_t from = utf8_prev(m_text, m_caret);
  m_text.erase(from, m_caret - from);
  m_caret = m_anchor = from;
  return true;
}

bool TextBuffer::delete_forward() {
  if (has_selection()) {
    insert({});
    return true;
  }
  if (m_caret >= m_text.size()) return false;
  std::size_t to = utf8_next(m_text, m_caret);
  // The caret stays, since the erased bytes lie after it.
  m_text.erase(m_caret, to - m_caret);
  return true;
}

}  // namespace forms
