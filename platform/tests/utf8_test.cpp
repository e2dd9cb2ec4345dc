// The platform's UTF-8 helpers: decoding with replacement, encoding, and
// stepping over characters.
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace u = platform::utf8;

// Byte strings with known results are run through decode, encode, append and the stepping
// functions; decode takes the index by reference and moves it past what it consumed, so the
// caller's loop needs no increment.
TEST(Utf8, DecodeReplacesEachBadByteAndGoesOn) {
  struct Case {
    const char* bytes;
    std::u32string want;
  } cases[] = {
      {"A\xC5\xA0", U"A\u0160"},
      {"\xF0\x9F\x93\xBA", U"\U0001F4FA"},
      {"\xC0\x80x", U"\uFFFD\uFFFDx"},     // overlong NUL
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82", U"\uFFFD\uFFFD"},       // cut short
      {"\x8A" "b", U"\uFFFD" "b"},         // stray continuation byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string s = c.bytes;
    std::u32string got;
    for (std::size_t i = 0; i < s.size();) got += u::decode(s, i);
    EXPECT_EQ(got, c.want);
  }
}

TEST(Utf8, EncodeRoundTripsAndDropsWhatIsNoCharacter) {
  // One character for each encoded length, from one byte to four.
  for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F4FA'}) {
    std::string s = u::encode(c);
    std::size_t i = 0;
    EXPECT_EQ(u::decode(s, i), c);
    EXPECT_EQ(i, s.size());
  }
  // One past the last code point, U+10FFFF.
  EXPECT_EQ(u::encode(0x110000), "");
  std::string out = "x";
  u::append(out, 0x0160);
  EXPECT_EQ(out, "x\xC5\xA0");
}

TEST(Utf8, StepsLandOnCharacterStarts) {
  // Characters start at 0, 1 and 3, and the string ends at 6.
  const std::string s = "a\xC5\xA0\xE2\x82\xAC";  // a Š €
  EXPECT_EQ(u::next(s, 0), 1u);
  EXPECT_EQ(u::next(s, 1), 3u);
  EXPECT_EQ(u::next(s, 3), 6u);
  // Stepping stops at the ends: next stays at 6 and prev at 0.
  EXPECT_EQ(u::next(s, 6), 6u);
  EXPECT_EQ(u::prev(s, 6), 3u);
  EXPECT_EQ(u::prev(s, 3), 1u);
  EXPECT_EQ(u::prev(s, 0), 0u);
  // Offset 2 is inside the two-byte character that starts at 1.
  EXPECT_EQ(u::floor(s, 2), 1u);
  EXPECT_EQ(u::floor(s, 5), 3u);
  // An offset beyond the string is brought back to its end.
  EXPECT_EQ(u::floor(s, 9), 6u);
}
