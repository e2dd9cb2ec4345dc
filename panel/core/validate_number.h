// The number check of the quick channel dialog: the typed text must be a
// whole number by the form library's integer rule (forms::TryStrToInt), and
// with the range check on lie within the bounds. The messages are Czech; the
// dialog shows them in an error box.
#pragma once

#include <cstdint>
#include <string_view>

namespace marvex {

inline constexpr int kNumberOk = 0;
inline constexpr int kNotANumber = 1;
inline constexpr int kOutOfRange = 2;

inline constexpr const char* kNumberCaption = "Kontrola zadání";
inline constexpr const char* kNotANumberText = "VÝRAZ NENÍ CELÉ ČÍSLO !";
inline constexpr const char* kOutOfRangeText = "ČÍSLO MIMO MEZE !";

struct NumberCheck {
  int code = kNumberOk;          // kNumberOk, kNotANumber or kOutOfRange
  std::int32_t value = 0;        // the number, when there is one
  const char* message = nullptr; // the text to show, null for kNumberOk
};
NumberCheck check_number(std::string_view text, std::int32_t low, std::int32_t high, bool range_check);

}  // namespace marvex
