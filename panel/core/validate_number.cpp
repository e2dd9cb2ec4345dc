// Parsing and checking typed whole numbers.
#include "validate_number.h"

namespace marvex {

namespace {

// Turns typed text into a signed 32-bit number and grades it. check_number calls
// parse_whole_number, which reads blanks, sign, base prefix and digits from left to right, while
// this function decides which characters count as digits in the base. Only a parsed number reaches
// the range check.
int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

std::optional<std::int32_t> parse_whole_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Catches blanks, a lone sign and a bare prefix such as "$" or "0x".
  if (i == text.size()) return std::nullopt;
  // Decimal numbers must fit the signed range (2^31 only for a negative
  // one); hexadecimal ones are the 32 bits of the number, so $FFFFFFFF is -1.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : negative ? 2147483648ull : 2147483647ull;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    int d = digit_value(text[i], base);
    if (d < 0) return std::nullopt;
    magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    // Testing after each digit keeps the magnitude within 32 bits, so the next multiplication
    // cannot overflow 64.
    if (magnitude > limit) return std::nullopt;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  // Unsigned negation wraps without overflow: 2147483648 keeps its bits and becomes the lowest
  // signed value.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

NumberCheck check_number(std::string_view text, std::int32_t low, std::int32_t high, bool range_check) {
  std::optional<std::int32_t> number = parse_whole_number(text);
  if (!number) return {kNotANumber, 0, kNotANumberText};
  // The rejected number is still returned in value.
  if (range_check && (*number < low || *number > high)) return {kOutOfRange, *number, kOutOfRangeText};
  return {kNumberOk, *number, nullptr};
}

}  // namespace marvex
