// Exceptions' standard texts, integer conversion and the file-name helpers.
#include <forms/sysutils.h>

#include <win/files.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms {

// Builds the wording for the library's exceptions and converts between text, integers and parts of
// file names. TryStrToInt() does all the integer parsing; StrToInt() turns its failure into an
// exception and StrToIntDef() into a default. Case is folded for ASCII letters only, so other
// bytes must match exactly. The path helpers split at the last slash or backslash, whichever comes
// later.
std::string invalid_integer_text(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}
std::string list_index_text(int index) { return "List index out of bounds (" + std::to_string(index) + ")"; }
std::string range_error_text() { return "Range check error"; }
std::string io_error_text(int code) { return "I/O error " + std::to_string(code); }
std::string open_file_text(std::string_view path) { return "Cannot open file " + std::string(path); }
std::string write_failed_text(std::string_view path) { return "Unable to write to " + std::string(path); }

namespace {

// Returns -1 for a character that is no digit in this base: 'a' is 10, which passes for base 16
// but not for base 10.
int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

// Takes leading spaces, one sign, then decimal digits or hexadecimal ones after "$", "x" or "0x".
// Anything after the digits, even a space, is a failure, and `value` is then left unchanged.
bool TryStrToInt(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it is not a number.
  if (i == text.size()) return false;
  std::uint64_t magnitude = 0;
  // The decimal limit is one above the largest int so that "-2147483648" gets through; the
  // positive case is checked again below. Testing after each digit also keeps the 64-bit magnitude
  // from overflowing.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : 0x80000000ull;
  for (; i < text.size(); ++i) {
    int d = digit_value(text[i], base);
    if (d < 0) return false;
    magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    if (magnitude > limit) return false;
  }
  if (base == 10) {
    if (!negative && magnitude > 0x7FFFFFFFull) return false;
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
  } else {
    // Hexadecimal text fills all 32 bits, so "$FFFFFFFF" gives -1. A minus sign takes the two's
    // complement, so "-$1" gives -1 as well.
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = ~bits + 1u;
    value = static_cast<std::int32_t>(bits);
  }
  return true;
}

std::int32_t StrToInt(std::string_view text) {
  std::int32_t v = 0;
  if (!TryStrToInt(text, v)) throw EConvertError(invalid_integer_text(text));
  return v;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t default_value) {
  std::int32_t v = 0;
  return TryStrToInt(text, v) ? v : default_value;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

// 2.5 gives 2 and 3.5 gives 4. The range test is written as a negation so that NaN, which fails
// both comparisons, throws too.
int Round(double value) {
  double r = std::nearbyint(value);  // the default rounding mode: halves to even
  if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
    throw ERangeError(range_error_text());
  return static_cast<int>(r);
}

namespace {

std::size_t last_separator(std::string_view path) {
  std::size_t p = path.find_last_of("\\/");
  return p;
}

}  // namespace

// The separator is kept, so "a\b.txt" gives "a\"; a path without one gives an empty string.
std::string ExtractFilePath(std::string_view path) {
  std::size_t p = last_separator(path);
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
  std::size_t p = last_separator(path);
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

// The folder part is dropped first, so the dot in "dir.d\file" does not count. The result includes
// its dot.
std::string ExtractFileExt(std::string_view path) {
  std::string name = ExtractFileName(path);
  std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// A directory of that name does not count as a file.
bool FileExists(std::string_view path) {
  std::string p(path);
  win::DWORD a = win::GetFileAttributesA(p.c_str());
  return a != win::INVALID_FILE_ATTRIBUTES && !(a & win::FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace forms
