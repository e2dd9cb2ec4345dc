// Fuzz target for the video client's command line (its channel number):
// any text reads without a crash as the C library's strtoll reads it,
// clamped to 32 bits; text with no number gives 0 (no channel); a sign
// only flips the value; and a number too large for 32 bits saturates and
// stays saturated however many digits follow.
#include "logic.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool ok, const char* what, const std::string& text) {
  if (!ok) {
    std::fprintf(stderr, "videoclient args fuzz: %s for \"%s\"\n", what, text.c_str());
    std::abort();
  }
}

// The conversion the command line is read with, by the C library.
long long reference(const std::string& text) {
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return v;
}

// True when the text holds a number where the conversion looks for one:
// after blanks and one sign, a digit.
bool has_number(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A command-line argument ends at its first NUL.
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  const long long value = vexel::parseChannelArgument(text.c_str());
  check(value == reference(text), "differs from the standard conversion", text);
  if (!has_number(text)) check(value == 0, "no number but not 0", text);

  // The same digits with a sign in front: the value negated (a positive
  // saturation turns into either end of the negative range).
  const std::size_t digits = text.find_first_not_of("0123456789");
  if (!text.empty() && digits != 0) {
    const long long positive = value;
    const long long negative = vexel::parseChannelArgument(("-" + text).c_str());
    if (positive == INT_MAX)
      check(negative == -INT_MAX || negative == INT_MIN, "a negated saturation is not at the negative end", text);
    else
      check(negative == -positive, "a minus sign does not negate", text);
    check(vexel::parseChannelArgument(("+" + text).c_str()) == positive, "a plus sign changes the value", text);

    // Digits beyond the 32-bit range: saturated, and more digits keep it so.
    const std::string huge = text.substr(0, digits) + "99999999999";
    check(vexel::parseChannelArgument(huge.c_str()) == INT_MAX, "a huge number does not saturate", huge);
    check(vexel::parseChannelArgument(("-" + huge).c_str()) == INT_MIN, "a huge negative does not saturate", huge);
    check(vexel::parseChannelArgument((huge + text).c_str()) == INT_MAX, "more digits undo a saturation", huge);
  }
  return 0;
}
