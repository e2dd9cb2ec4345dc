// Static controls on the screen: text placed left, centred or right as its
// style says, a new text repainting the control, frames painting only their
// outline so what lies inside stays visible, and filled rectangles.
#include "user_support.h"

#include <win/dialogs.h>
#include <win/gdi.h>

#include <string>

using namespace user_test;
namespace hl = platform::headless;

namespace {

class Statics : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    parent_ = top("statics", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  }
  HWND make(DWORD style, const char* text, int x, int y, int w, int h) {
    HWND s = CreateWindowEx(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_, nullptr, nullptr,
                            nullptr);
    hl::advance();
    return s;
  }
  // Left and right edges of the dark (text) pixels inside a rectangle.
  std::pair<int, int> ink(const RECT& r) {
    platform::Surface s = hl::window_shot(parent_);
    int lo = 10000, hi = -1;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if ((s.row(y)[x] & 0xFF) < 0x60) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
  }
  COLORREF at(int x, int y) { return platform::pixel_to_colorref(hl::window_shot(parent_).row(y)[x]); }

  HWND parent_ = nullptr;
};

TEST_F(Statics, TextSitsWhereItsStyleSaysAndANewTextRepaints) {
  struct Case {
    DWORD style;
    int min_left, max_right;  // where the ink must lie within the 0..200 wide control
  };
  const Case cases[] = {{SS_LEFT, 0, 80}, {SS_CENTER, 60, 140}, {SS_RIGHT, 120, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND s = make(c.style, "Vexel", 0, 10, 200, 20);
    auto [lo, hi] = ink(RECT{0, 10, 200, 30});
    EXPECT_GE(lo, c.min_left);
    EXPECT_LE(hi, c.max_right);
    EXPECT_GT(hi, lo);
    SetWindowText(s, "");
    hl::advance();
    EXPECT_EQ(ink(RECT{0, 10, 200, 30}).second, -1) << "the old text is gone";
    DestroyWindow(s);
  }
}

TEST_F(Statics, FramesPaintTheirOutlineOnlyAndRectanglesFill) {
  // The frame is made first, so it lies above the window inside it.
  make(SS_BLACKFRAME, "", 10, 10, 60, 60);
  CreateWindowEx(0, kClass, "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, parent_, nullptr, nullptr, nullptr);
  hl::advance();
  make(SS_GRAYRECT, "", 100, 10, 30, 30);
  make(SS_ETCHEDFRAME, "", 150, 10, 30, 30);
  EXPECT_EQ(at(10, 10), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(at(69, 69), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(at(30, 30), GetSysColor(COLOR_WINDOW)) << "the window inside the frame still shows";
  EXPECT_EQ(at(115, 25), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(at(150, 10), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(at(151, 11), GetSysColor(COLOR_3DHILIGHT));
}

}  // namespace
