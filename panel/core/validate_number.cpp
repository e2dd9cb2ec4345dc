// Checking typed whole numbers against the form library's integer rule.
#include "validate_number.h"

#include <forms/sysutils.h>

namespace marvex {

NumberCheck check_number(std::string_view text, std::int32_t low, std::int32_t high, bool range_check) {
  std::int32_t number = 0;
  if (!forms::TryStrToInt(text, number)) return {kNotANumber, 0, kNotANumberText};
  if (range_check && (number < low || number > high)) return {kOutOfRange, number, kOutOfRangeText};
  return {kNumberOk, number, nullptr};
}

}  // namespace marvex
