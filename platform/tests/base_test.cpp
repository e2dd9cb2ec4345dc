// Value packing that crosses between programs: two 16-bit numbers in one
// 32-bit command value, and signed coordinates unpacked from it.
#include <win/base.h>

#include <gtest/gtest.h>

using namespace win;

TEST(BasePacking, WordsRoundTripIncludingNegativeCoordinates) {
  struct Case {
    int high, low;
  } cases[] = {{640, 480}, {0, 0}, {-10, -20}, {32767, -32768}, {1, 0}};
  for (const auto& c : cases) {
    LPARAM v = MAKELONG(static_cast<WORD>(c.low), static_cast<WORD>(c.high));
    EXPECT_EQ(GET_X_LPARAM(v), c.low);
    EXPECT_EQ(GET_Y_LPARAM(v), c.high);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(v)), c.high);
  }
  // A channel sent with a high word of 1 keeps its low word intact.
  EXPECT_EQ(LOWORD(0x00010007), 7);
  EXPECT_EQ(HIWORD(0x00010007), 1);
}

TEST(BasePacking, ColorsAndIntResources) {
  COLORREF c = RGB(255, 0, 128);
  EXPECT_EQ(c, 0x008000FFu);
  EXPECT_EQ(GetRValue(c), 255);
  EXPECT_EQ(GetGValue(c), 0);
  EXPECT_EQ(GetBValue(c), 128);
  EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(30)));
  EXPECT_FALSE(IS_INTRESOURCE("Invoke16Func"));
}
