// UTF-8 helpers for all of the platform: stepping over characters,
// decoding and encoding, and case folding for mnemonics and list searches
// (plus the ASCII-only folding that names compare with).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The start of the character after the one at `i` (i < size), or size.
inline std::size_t next(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && is_continuation(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// The start of the character before `i` (i > 0), or 0.
inline std::size_t prev(std::string_view s, std::size_t i) {
  if (i == 0) return 0;
  if (i > s.size()) i = s.size();
  --i;
  while (i > 0 && is_continuation(static_cast<unsigned char>(s[i]))) --i;
  return i;
}

// Moves a byte position back onto the start of the character holding it.
inline std::size_t floor(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  while (i > 0 && is_continuation(static_cast<unsigned char>(s[i]))) --i;
  return i;
}

// Decodes one well-formed character at `i` and moves `i` past it. A
// malformed sequence (a stray or cut-off byte, an overlong form, a surrogate,
// a value beyond U+10FFFF) gives nothing and leaves `i` where it was.
inline std::optional<char32_t> decode_valid(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  std::size_t len;
  char32_t v, min;
  if ((c >> 5) == 6) {
    len = 2, v = c & 0x1F, min = 0x80;
  } else if ((c >> 4) == 14) {
    len = 3, v = c & 0x0F, min = 0x800;
  } else if ((c >> 3) == 30) {
    len = 4, v = c & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + len > s.size()) return std::nullopt;
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if (!is_continuation(cc)) return std::nullopt;
    v = (v << 6) | (cc & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
  i += len;
  return v;
}

// Decodes the character at i; a malformed byte decodes as U+FFFD and
// counts one byte. `i` moves past it.
inline char32_t decode(std::string_view s, std::size_t& i) {
  if (auto c = decode_valid(s, i)) return *c;
  ++i;
  return 0xFFFD;
}

// Appends the bytes of `c`; a value beyond U+10FFFF adds nothing.
inline void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

inline std::string encode(char32_t c) {
  std::string out;
  append(out, c);
  return out;
}

// Lower case for ASCII, Latin-1 and Latin Extended-A (the Czech letters
// among them); other characters stay as they are.
inline char32_t to_lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE) && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    // Pairs start on even code points, except 0x139..0x148 and 0x179..0x17E
    // which start on odd ones; 0x138 and 0x149 have no pair.
    bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (odd_pairs ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
  }
  return c;
}

// ASCII case only, byte by byte: how the names of window classes, fonts,
// modules and resources compare. Other bytes stay as they are.
inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}
inline std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_upper(c);
  return out;
}
inline bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

inline std::string to_lower(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) out += encode(to_lower(decode(s, i)));
  return out;
}

}  // namespace platform::utf8
