// Blits and DIB transfers: raster operations combine pattern, source and
// destination as their names say, copies stop where the source ends,
// overlapping copies on one surface come out right, scaling picks and
// averages the right pixels, the transparent colour stays unpainted,
// 1-bit masks work the classic way, and DIB bits go in and out in the
// layouts their headers name.
#include "gdi_canvas.h"

#include "gdi/bitmap.h"

#include <win/gdi.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace win;

namespace {

// A memory DC holding a fresh 32-bit bitmap filled with `fill`.
struct MemBitmap {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  MemBitmap(int w, int h, std::uint32_t fill, int bits = 32) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = bits == 1 ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(dc, w, h);
    old = SelectObject(dc, bitmap);
    for (std::uint32_t& p : platform::bitmap_surface(bitmap)->pixels) p = fill;
  }
  ~MemBitmap() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  platform::Surface& pixels() { return *platform::bitmap_surface(bitmap); }
  std::uint32_t at(int x, int y) { return pixels().row(y)[x] & 0xFFFFFF; }
};

}  // namespace

TEST(GdiBlit, RasterOperationsCombinePatternSourceAndDestination) {
  const std::uint32_t S = 0x00F0CC, D = 0x0F33AA, P = 0x5A5A5A;  // P as a pixel: RGB(0x5A, 0x5A, 0x5A)
  struct Case {
    const char* name;
    DWORD rop;
    std::uint32_t expect;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, S},
      {"SRCPAINT", SRCPAINT, S | D},
      {"SRCAND", SRCAND, S & D},
      {"SRCINVERT", SRCINVERT, S ^ D},
      {"SRCERASE", SRCERASE, S & (~D & 0xFFFFFF)},
      {"NOTSRCCOPY", NOTSRCCOPY, ~S & 0xFFFFFF},
      {"NOTSRCERASE", NOTSRCERASE, ~(S | D) & 0xFFFFFF},
      {"MERGECOPY", MERGECOPY, P & S},
      {"MERGEPAINT", MERGEPAINT, (~S & 0xFFFFFF) | D},
      {"PATCOPY", PATCOPY, P},
      {"PATINVERT", PATINVERT, P ^ D},
      {"PATPAINT", PATPAINT, P | (~S & 0xFFFFFF) | D},
      {"DSTINVERT", DSTINVERT, ~D & 0xFFFFFF},
      {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas dst(4, 4, D);
    MemBitmap src(4, 4, S);
    HBRUSH brush = CreateSolidBrush(RGB(0x5A, 0x5A, 0x5A));
    HGDIOBJ old = SelectObject(dst.dc, brush);
    ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, c.rop));
    EXPECT_EQ(dst.at(1, 1), c.expect);
    EXPECT_EQ(dst.at(2, 2), c.expect);
    EXPECT_EQ(dst.at(0, 0), D);
    EXPECT_EQ(dst.at(3, 3), D);
    SelectObject(dst.dc, old);
    DeleteObject(brush);
  }
}

TEST(GdiBlit, CopiesStopWhereTheSourceEnds) {
  Canvas dst(10, 10, 0x111111);
  MemBitmap src(4, 4, 0xABCDEF);
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 10, 10, src.dc, -2, -2, SRCCOPY));
  EXPECT_EQ(dst.at(1, 1), 0x111111u);  // source -1, -1: none
  EXPECT_EQ(dst.at(2, 2), 0xABCDEFu);
  EXPECT_EQ(dst.at(5, 5), 0xABCDEFu);
  EXPECT_EQ(dst.at(6, 6), 0x111111u);
  EXPECT_EQ(dst.changed_in({0, 0, 10, 10}, 0x111111), 16);
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 0, 0, src.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));  // no source needed
}

TEST(GdiBlit, OverlappingCopiesOnOneSurfaceReadTheOldPixels) {
  // Scrolling right and down by one: every pixel must come from its
  // neighbour as it was before the copy.
  for (int dir : {1, -1}) {
    Canvas cv(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) cv.surface.row(y)[x] = static_cast<std::uint32_t>(y * 8 + x);
    const platform::Surface before = cv.surface;
    ASSERT_TRUE(BitBlt(cv.dc, 1 + dir, 1 + dir, 5, 5, cv.dc, 1, 1, SRCCOPY));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(cv.at(1 + dir + x, 1 + dir + y), before.row(1 + y)[1 + x] & 0xFFFFFF) << x << "," << y;
  }
}

TEST(GdiBlit, StretchingPicksNearestAndHalftoneAverages) {
  MemBitmap src(2, 2, 0);
  src.pixels().row(0)[0] = 0xFF0000;
  src.pixels().row(0)[1] = 0x00FF00;
  src.pixels().row(1)[0] = 0x0000FF;
  src.pixels().row(1)[1] = 0xFFFFFF;
  Canvas big(8, 8);
  ASSERT_TRUE(StretchBlt(big.dc, 0, 0, 8, 8, src.dc, 0, 0, 2, 2, SRCCOPY));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(big.at(x, y), src.at(x / 4, y / 4)) << x << "," << y;

  MemBitmap checker(4, 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) checker.pixels().row(y)[x] = (x + y) % 2 ? 0xFFFFFF : 0;
  Canvas small(2, 2);
  SetStretchBltMode(small.dc, HALFTONE);
  ASSERT_TRUE(StretchBlt(small.dc, 0, 0, 2, 2, checker.dc, 0, 0, 4, 4, SRCCOPY));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const std::uint32_t p = small.at(x, y);
      EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 1);
      EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
    }
  SetStretchBltMode(small.dc, COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(small.dc, 0, 0, 2, 2, checker.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_TRUE(small.at(0, 0) == 0 || small.at(0, 0) == 0xFFFFFF);
  EXPECT_FALSE(StretchBlt(small.dc, 0, 0, -2, 2, checker.dc, 0, 0, 4, 4, SRCCOPY));
}

TEST(GdiBlit, TransparentBlitLeavesTheKeyColourUnpainted) {
  // A 32 x 16 logo cut from a strip, grey where nothing is to be painted.
  MemBitmap strip(64, 16, 0x808080);
  for (int y = 4; y < 12; ++y)
    for (int x = 36; x < 60; ++x) strip.pixels().row(y)[x] = 0xFFFF00;
  for (bool stretched : {false, true}) {
    SCOPED_TRACE(stretched ? "stretched" : "same size");
    Canvas dst(80, 40, 0x000000);
    const int w = stretched ? 64 : 32, h = stretched ? 32 : 16;
    ASSERT_TRUE(TransparentBlt(dst.dc, 10, 5, w, h, strip.dc, 32, 0, 32, 16, RGB(128, 128, 128)));
    int yellow = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) {
        const std::uint32_t p = dst.at(x, y);
        ASSERT_TRUE(p == 0 || p == 0xFFFF00) << x << "," << y;  // no grey anywhere
        yellow += p == 0xFFFF00;
      }
    EXPECT_EQ(yellow, stretched ? 24 * 8 * 4 : 24 * 8);
    EXPECT_EQ(dst.at(10 + (stretched ? 8 : 4), 5 + (stretched ? 8 : 4)), 0xFFFF00u);
  }
}

TEST(GdiBlit, MonochromeMasksWorkTheClassicWay) {
  // Colour to 1 bit: the source's background colour becomes white.
  MemBitmap picture(4, 1, 0xFF00FF);
  picture.pixels().row(0)[1] = 0x123456;
  picture.pixels().row(0)[2] = 0x00FF00;
  MemBitmap mask(4, 1, 0, 1);
  SetBkColor(picture.dc, RGB(255, 0, 255));
  ASSERT_TRUE(BitBlt(mask.dc, 0, 0, 4, 1, picture.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(mask.at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(mask.at(1, 0), 0u);
  EXPECT_EQ(mask.at(2, 0), 0u);
  BITMAP bm;
  GetObject(mask.bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);

  // 1 bit to colour: black takes the text colour, white the background.
  Canvas dst(4, 1, 0x333333);
  SetTextColor(dst.dc, RGB(255, 0, 0));
  SetBkColor(dst.dc, RGB(0, 0, 255));
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.at(0, 0), 0x0000FFu);
  EXPECT_EQ(dst.at(1, 0), 0xFF0000u);

  // The mask trick: clear the picture's key pixels (the mask ANDed on with
  // white text on black, so white mask bits become black), AND the mask
  // onto the background, OR the picture on: the background shows through.
  Canvas scene(4, 1, 0x808080);
  SetTextColor(scene.dc, RGB(0, 0, 0));
  SetBkColor(scene.dc, RGB(255, 255, 255));
  SetBkColor(picture.dc, RGB(0, 0, 0));
  SetTextColor(picture.dc, RGB(255, 255, 255));
  BitBlt(picture.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCAND);
  BitBlt(scene.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCAND);
  BitBlt(scene.dc, 0, 0, 4, 1, picture.dc, 0, 0, SRCPAINT);
  EXPECT_EQ(scene.at(0, 0), 0x808080u);
  EXPECT_EQ(scene.at(1, 0), 0x123456u);
  EXPECT_EQ(scene.at(2, 0), 0x00FF00u);
  EXPECT_EQ(scene.at(3, 0), 0x808080u);
}

TEST(GdiBlit, DibSectionsAndDibBitsUseTheirHeadersLayout) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = -2;  // top-down
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(bits, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, section);
  SetPixel(mem, 2, 1, RGB(10, 20, 30));
  const auto* b = static_cast<const std::uint8_t*>(bits);
  EXPECT_EQ(b[(1 * 3 + 2) * 4 + 0], 30);  // blue first
  EXPECT_EQ(b[(1 * 3 + 2) * 4 + 2], 10);
  static_cast<std::uint8_t*>(bits)[0] = 200;  // writes show in the bitmap
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 200));
  BITMAP bm;
  GetObject(section, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBits, bits);

  // Bottom-up 24-bit rows out of GetDIBits, padded to 4 bytes.
  BITMAPINFO out{};
  out.bmiHeader.biWidth = 3;
  out.bmiHeader.biHeight = 2;
  out.bmiHeader.biBitCount = 24;
  std::uint8_t rows[2 * 12];
  std::memset(rows, 0xEE, sizeof rows);
  ASSERT_EQ(GetDIBits(mem, section, 0, 2, rows, &out, DIB_RGB_COLORS), 2);
  EXPECT_EQ(rows[2 * 3 + 0], 30);  // first row out is the bottom one
  EXPECT_EQ(rows[2 * 3 + 2], 10);
  EXPECT_EQ(rows[12 + 0], 200);
  EXPECT_EQ(rows[9], 0);  // padding cleared
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(section);

  // Only 32-bit top-down sections are made.
  info.bmiHeader.biHeight = 2;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);

  // An 8-bit bottom-up DIB with a palette into a bitmap, and scaled out.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[2];
  } pal{};
  pal.h.biWidth = 2;
  pal.h.biHeight = 2;
  pal.h.biBitCount = 8;
  pal.h.biClrUsed = 2;
  pal.colors[1] = RGBQUAD{0, 0, 255, 0};  // red
  const std::uint8_t idx[8] = {1, 0, 0, 0, 0, 1, 0, 0};  // bottom row: red black; top: black red
  HDC any = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(any, 2, 2);
  DeleteDC(any);
  ASSERT_EQ(SetDIBits(nullptr, target, 0, 2, idx, reinterpret_cast<BITMAPINFO*>(&pal), DIB_RGB_COLORS), 2);
  const platform::Surface& t = *platform::bitmap_surface(target);
  EXPECT_EQ(t.row(1)[0] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(t.row(0)[1] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(t.row(0)[0] & 0xFFFFFF, 0u);
  DeleteObject(target);

  Canvas cv(4, 4, 0x00FF00);
  ASSERT_EQ(StretchDIBits(cv.dc, 0, 0, 4, 4, 0, 0, 2, 2, idx, reinterpret_cast<BITMAPINFO*>(&pal), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(cv.at(0, 3), 0xFF0000u);
  EXPECT_EQ(cv.at(3, 0), 0xFF0000u);
  EXPECT_EQ(cv.at(3, 3), 0u);
  // A colour table beyond the depth is refused like a file's.
  pal.h.biClrUsed = 300;
  EXPECT_EQ(StretchDIBits(cv.dc, 0, 0, 4, 4, 0, 0, 2, 2, idx, reinterpret_cast<BITMAPINFO*>(&pal), DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(GdiBlit, CompatibleBitmapsTakeTheDepthOfTheirDc) {
  MemBitmap mono(2, 2, 0, 1);
  HDC fresh = CreateCompatibleDC(nullptr);
  struct Case {
    const char* name;
    HDC dc;
    int bits;  // 0: no bitmap
  };
  const Case cases[] = {
      {"no DC: the screen's", nullptr, 32},
      {"a fresh memory DC", fresh, 32},
      {"a memory DC holding a 1-bit bitmap", mono.dc, 1},
      {"a handle that is no DC", reinterpret_cast<HDC>(static_cast<std::intptr_t>(0x5A5A)), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP b = CreateCompatibleBitmap(c.dc, 7, 3);
    if (c.bits == 0) {
      EXPECT_EQ(b, nullptr);
      continue;
    }
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, c.bits);
    DeleteObject(b);
  }
  DeleteDC(fresh);
}
