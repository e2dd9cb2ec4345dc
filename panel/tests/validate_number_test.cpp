// The quick channel dialog's number check and its messages.
#include "validate_number.h"

#include <gtest/gtest.h>

namespace {

// Runs check_number over a table of texts and compares the code, then the value or the message
// that belongs to the expected code. A new rule for what counts as a number needs a row here.
TEST(ValidateNumber, CodesValuesAndMessages) {
  struct Case {
    const char* text;
    int low, high;
    // When false, low and high are ignored: -1 passes against 0 to 99.
    bool range;
    int code;
    int value;  // when there is a number
  };
  // Leading spaces are skipped, trailing ones are refused. A sign may stand before a hex prefix,
  // so "-$A" is -10. Hex fills 32 bits: "$FFFFFFFF" reads as -1 and then fails the range 0 to 99,
  // while "$100000000" needs a 33rd bit and is no number. Decimals beyond int are no number
  // either, even with the range off.
  const Case cases[] = {
      {"7", 0, 99, true, marvex::kNumberOk, 7},
      {"0", 0, 99, true, marvex::kNumberOk, 0},
      {"99", 0, 99, true, marvex::kNumberOk, 99},
      {"100", 0, 99, true, marvex::kOutOfRange, 100},
      {"-1", 0, 99, true, marvex::kOutOfRange, -1},
      {"-1", 0, 99, false, marvex::kNumberOk, -1},
      {"100", 0, 99, false, marvex::kNumberOk, 100},
      {"  12", 0, 99, true, marvex::kNumberOk, 12},
      {"\t12", 0, 99, true, marvex::kNotANumber, 0},  // only spaces are blanks
      {" \t12", 0, 99, true, marvex::kNotANumber, 0},
      {"+12", 0, 99, true, marvex::kNumberOk, 12},
      {"$0A", 0, 99, true, marvex::kNumberOk, 10},
      {"0x1A", 0, 99, true, marvex::kNumberOk, 26},
      {"0X1a", 0, 99, true, marvex::kNumberOk, 26},
      {"x1A", 0, 99, true, marvex::kNumberOk, 26},
      {"-$A", -20, 99, true, marvex::kNumberOk, -10},
      {"2147483647", 0, 99, false, marvex::kNumberOk, 2147483647},
      {"-2147483648", 0, 99, false, marvex::kNumberOk, -2147483647 - 1},
      {"$7FFFFFFF", 0, 99, false, marvex::kNumberOk, 2147483647},
      {"$FFFFFFFF", 0, 99, false, marvex::kNumberOk, -1},
      {"$FFFFFFFF", 0, 99, true, marvex::kOutOfRange, -1},
      {"7a", 0, 99, true, marvex::kNotANumber, 0},
      {"", 0, 99, true, marvex::kNotANumber, 0},
      {"   ", 0, 99, true, marvex::kNotANumber, 0},
      {"12 ", 0, 99, true, marvex::kNotANumber, 0},
      {"1 2", 0, 99, true, marvex::kNotANumber, 0},
      {"-", 0, 99, true, marvex::kNotANumber, 0},
      {"$", 0, 99, true, marvex::kNotANumber, 0},
      {"0x", 0, 99, true, marvex::kNotANumber, 0},
      {"$G", 0, 99, true, marvex::kNotANumber, 0},
      {"1.5", 0, 99, true, marvex::kNotANumber, 0},
      {"2147483648", 0, 99, false, marvex::kNotANumber, 0},
      {"-2147483649", 0, 99, false, marvex::kNotANumber, 0},
      {"$100000000", 0, 99, false, marvex::kNotANumber, 0},
      {"99999999999999999999", 0, 99, false, marvex::kNotANumber, 0},
  };
  for (const Case& c : cases) {
    marvex::NumberCheck r = marvex::check_number(c.text, c.low, c.high, c.range);
    EXPECT_EQ(r.code, c.code) << '"' << c.text << '"';
    // The value is compared in this branch alone.
    if (c.code == marvex::kNumberOk) {
      EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
      // A null message marks success, so callers can tell it from both failures.
      EXPECT_EQ(r.message, nullptr) << '"' << c.text << '"';
    } else if (c.code == marvex::kOutOfRange) {
      ASSERT_NE(r.message, nullptr);
      // Compared byte by byte, so this file and the messages' source must share one text encoding.
      EXPECT_STREQ(r.message, "ČÍSLO MIMO MEZE !") << '"' << c.text << '"';
    } else {
      // ASSERT ends the whole test, so the rows after a missing message are not run.
      ASSERT_NE(r.message, nullptr);
      EXPECT_STREQ(r.message, "VÝRAZ NENÍ CELÉ ČÍSLO !") << '"' << c.text << '"';
    }
  }
}

}  // namespace
