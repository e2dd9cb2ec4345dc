// The number check of the quick channel dialog: the typed text must be a
// whole number, and with the range check on lie within the bounds. The
// messages are Czech; the dialog shows them in an error box.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace marvex {

inline constexpr int kNumberOk = 0;
inline constexpr int kNotANumber = 1;
inline constexpr int kOutOfRange = 2;

inline constexpr const char* kNumberCaption = "Kontrola zadání";
inline constexpr const char* kNotANumberText = "VÝRAZ NENÍ CELÉ ČÍSLO !";
inline constexpr const char* kOutOfRangeText = "ČÍSLO MIMO MEZE !";

// A signed 32-bit whole number: leading blanks, an optional sign, then
// decimal digits or hexadecimal ones after "$", "x", "X", "0x" or "0X", and
// nothing after them. Empty text, any other character or a number that
// does not fit 32 bits is none: decimal numbers must lie in the signed
// range, hexadecimal ones give the 32 bits of the number ($FFFFFFFF is -1),
// as the form library converts integers.
std::optional<std::int32_t> parse_whole_number(std::string_view text);

struct NumberCheck {
  int code = kNumberOk;          // kNumberOk, kNotANumber or kOutOfRange
  std::int32_t value = 0;        // the number, when there is one
  const char* message = nullptr; // the text to show, null for kNumberOk
};
NumberCheck check_number(std::string_view text, std::int32_t low, std::int32_t high, bool range_check);

}  // namespace marvex
