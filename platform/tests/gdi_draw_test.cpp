// Device contexts and shapes: nothing lands outside a DC's clip list, the
// origins move drawing where they say, objects survive being deleted while
// selected, and rectangles, lines, ellipses, 3-D edges and focus marks put
// their pixels where the classic rules place them.
#include "gdi_canvas.h"

#include <win/gdi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace win;

namespace {

// Surface pixels hold red in the high byte, 0xRRGGBB, while a COLORREF holds red in the low byte:
// RGB(255, 0, 0) is 0x0000FF as a number but reads back from a surface as 0xFF0000.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Every primitive, asked to cover the whole 60 x 40 surface and more.
std::vector<std::pair<const char*, std::function<void(HDC)>>> painters() {
  // The name goes into the failure trace and the function gets nothing but a DC, so what a painter
  // creates it must also put back and delete itself.
  return {
      {"FillRect", [](HDC dc) { RECT r{-10, -10, 100, 100}; FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }},
      {"Rectangle", [](HDC dc) { SelectObject(dc, GetStockObject(BLACK_BRUSH)); Rectangle(dc, -5, -5, 80, 80); }},
      {"Ellipse", [](HDC dc) { SelectObject(dc, GetStockObject(GRAY_BRUSH)); Ellipse(dc, -30, -30, 90, 70); }},
      {"LineTo", [](HDC dc) {
         // Slanted lines, 7 rows down over 110 columns and 2 rows apart, run across the sides of
         // the clip rectangles at many heights, with a 3-pixel pen whose width can spill over too.
         HPEN p = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
         SelectObject(dc, p);
         for (int y = -5; y < 50; y += 2) { MoveToEx(dc, -20, y, nullptr); LineTo(dc, 90, y + 7); }
         // The stock pen goes back in first, so that the red pen is no longer selected when it is
         // deleted.
         SelectObject(dc, GetStockObject(BLACK_PEN));
         DeleteObject(p);
       }},
      {"TextOut", [](HDC dc) { for (int y = -5; y < 45; y += 8) TextOut(dc, -3, y, "WWWWWWWWWWWWWWW", -1); }},
      {"DrawText", [](HDC dc) { RECT r{-10, -10, 100, 100}; DrawText(dc, "MMMM MMMM MMMM MMMM MMMM MMMM", -1, &r, DT_WORDBREAK | DT_NOCLIP); }},
      {"InvertRect", [](HDC dc) { RECT r{-10, -10, 100, 100}; InvertRect(dc, &r); }},
      {"PatBlt", [](HDC dc) { PatBlt(dc, -10, -10, 100, 100, BLACKNESS); }},
      {"DrawEdge", [](HDC dc) { RECT r{-1, -1, 61, 41}; DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE); }},
      {"DrawFocusRect", [](HDC dc) { for (int i = 0; i < 20; ++i) { RECT r{i, i, 60 - i, 40 - i}; DrawFocusRect(dc, &r); } }},
      {"SetPixel", [](HDC dc) { for (int y = -2; y < 42; ++y) for (int x = -2; x < 62; ++x) SetPixel(dc, x, y, RGB(1, 2, 3)); }},
      {"BitBlt", [](HDC dc) {
         // The copies run one over the other: plain, then 7 x 7 pixels stretched to 100 x 100,
         // then 50 x 50 doubled with RGB(9, 9, 9) left out. Copying, scaling and keyed copying
         // thus all meet the clip list.
         HDC mem = CreateCompatibleDC(dc);
         HBITMAP b = CreateCompatibleBitmap(dc, 100, 100);
         HGDIOBJ old = SelectObject(mem, b);
         BitBlt(dc, -10, -10, 100, 100, mem, 0, 0, SRCCOPY);
         StretchBlt(dc, -10, -10, 100, 100, mem, 0, 0, 7, 7, NOTSRCCOPY);
         TransparentBlt(dc, -10, -10, 100, 100, mem, 0, 0, 50, 50, RGB(9, 9, 9));
         // The bitmap has to leave the memory DC before it is deleted, and the DC goes last.
         SelectObject(mem, old);
         DeleteObject(b);
         DeleteDC(mem);
       }},
  };
}

}  // namespace

// Checks both directions for each painter: a changed pixel outside the clip list fails, and so
// does a painter that changes nothing inside it.
TEST(GdiDc, NothingLandsOutsideTheClipRectangles) {
  // Two overlapping rectangles and one apart, with an origin as a child
  // window's DC would have.
  const std::vector<RECT> clip = {{10, 5, 30, 25}, {20, 15, 40, 35}, {50, 0, 55, 40}};
  // Tests surface coordinates, not the DC's logical ones, with right and bottom excluded: (10, 24)
  // is inside the first rectangle, (10, 25) is in none.
  auto inside = [&](int x, int y) {
    for (const RECT& r : clip)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  };
  for (const auto& [name, paint] : painters()) {
    SCOPED_TRACE(name);
    // A new surface per painter, so marks left by an earlier one can't count for a later one.
    platform::Surface s;
    s.resize(60, 40, kWhite);
    // The origin moves the drawing but not the clip list: a painter's (-10, -10) lands at surface
    // (-5, -7), while the clip rectangles stay at the surface positions given here.
    HDC dc = platform::create_surface_dc(&s, {5, 3}, clip);
    paint(dc);
    // The DC was given the address of s, so it goes before s does.
    platform::destroy_surface_dc(dc);
    int changed_inside = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        // Only the low 24 bits are compared; whatever a primitive leaves in the top byte does not
        // count as a change.
        const bool changed = (s.row(y)[x] & 0xFFFFFF) != kWhite;
        if (!inside(x, y)) {
          // ASSERT ends the test at the first stray pixel; EXPECT could print up to 2400 messages
          // for one painter.
          ASSERT_FALSE(changed) << "pixel " << x << "," << y;
        }
        changed_inside += changed;
      }
    // Without this a painter that draws nothing would pass.
    EXPECT_GT(changed_inside, 0);
  }
}

// Inverting twice gives white again, so a pixel painted once per clip rectangle shows up. (7, 7)
// lies in the first and third rectangles and would come out white. (15, 15) lies in all three and
// would look right even after three inversions, so the areas shared by just two are the ones that
// tell.
TEST(GdiDc, OverlappingClipRectanglesInvertEachPixelOnce) {
  Canvas cv(40, 40, kWhite, {{0, 0, 30, 30}, {10, 10, 40, 40}, {5, 5, 35, 35}});
  RECT all{0, 0, 40, 40};
  InvertRect(cv.dc, &all);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The three clip rectangles written out as a condition, with the limits that match the
      // surface's own edges left out.
      const bool covered = (x < 30 && y < 30) || (x >= 10 && y >= 10) || (x >= 5 && x < 35 && y >= 5 && y < 35);
      ASSERT_EQ(cv.at(x, y), covered ? 0u : kWhite) << x << "," << y;
    }
}

// A logical point lands at surface origin + viewport origin - window origin + point. The checks
// read the surface directly, so an error in the DC's own mapping can't hide itself.
TEST(GdiDc, OriginsViewportAndClipNarrowingMoveAndLimitDrawing) {
  platform::Surface s;
  s.resize(100, 100, kWhite);
  HDC dc = platform::create_surface_dc(&s, {20, 30}, {RECT{0, 0, 100, 100}});
  HBRUSH black = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT r{0, 0, 2, 2};
  FillRect(dc, &r, black);
  // Logical (0, 0) is surface (20, 30); the pixel one row above must stay white.
  EXPECT_EQ(s.row(30)[20] & 0xFFFFFF, 0u);
  EXPECT_EQ(s.row(29)[20] & 0xFFFFFF, kWhite);

  POINT old;
  OffsetViewportOrgEx(dc, 5, 6, &old);
  // The viewport origin starts at 0 although the DC starts at (20, 30): the surface origin is kept
  // apart and does not show through this call.
  EXPECT_EQ(old.x, 0);
  SetWindowOrgEx(dc, 1, 1, nullptr);
  FillRect(dc, &r, black);  // lands at 20 + 5 - 1, 30 + 6 - 1
  EXPECT_EQ(s.row(35)[24] & 0xFFFFFF, 0u);
  // GetPixel maps the same way: logical (1, 1) is now surface (25, 36), the last pixel of the 2 x
  // 2 square that starts at (24, 35).
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));

  // Narrowing the clip, saved and restored.
  s.resize(100, 100, kWhite);
  // With both origins back at 0, logical (x, y) is surface (20 + x, 30 + y) for the rest of the
  // test.
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  // The returned level is what RestoreDC needs below; the clip has to be saved before it is
  // narrowed.
  const int saved = SaveDC(dc);
  // Clip calls take logical coordinates, so this leaves surface columns 20 to 29 and rows 30 to
  // 39.
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 10, 10), SIMPLEREGION);
  // The hole is surface (22, 32) up to, but not including, (24, 34). What is left is no longer one
  // rectangle, hence COMPLEXREGION.
  EXPECT_EQ(ExcludeClipRect(dc, 2, 2, 4, 4), COMPLEXREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  // The box comes back in logical coordinates, 10 and not 30, and spans the hole.
  EXPECT_EQ(box.right, 10);
  RECT big{-50, -50, 200, 200};
  // The rectangle covers far more than the surface, so the clip alone decides what turns black.
  FillRect(dc, &big, black);
  EXPECT_EQ(s.row(30)[20] & 0xFFFFFF, 0u);
  // Surface (23, 33) is logical (3, 3), the point PtVisible is asked about below.
  EXPECT_EQ(s.row(33)[23] & 0xFFFFFF, kWhite);  // excluded hole
  // Surface (30, 30) is logical (10, 0), the first column past the narrowed clip.
  EXPECT_EQ(s.row(30)[30] & 0xFFFFFF, kWhite);  // outside the narrowed area
  EXPECT_FALSE(PtVisible(dc, 3, 3));
  EXPECT_TRUE(RestoreDC(dc, saved));
  FillRect(dc, &big, black);
  EXPECT_EQ(s.row(33)[23] & 0xFFFFFF, 0u);
  EXPECT_EQ(s.row(0)[0] & 0xFFFFFF, 0u);  // the surface DC's own clip again
  // -1 asks for the latest saved state; the one SaveDC above was already used up by the restore.
  EXPECT_FALSE(RestoreDC(dc, -1));       // nothing left to restore
  platform::destroy_surface_dc(dc);
}

// Follows one brush from creation to its end: selected, deleted while selected, still painting,
// then gone once another brush takes its place. Stock and system objects and made-up handles are
// held against that.
TEST(GdiDc, ObjectsSelectDeleteAndRefuseBadHandles) {
  Canvas cv(20, 20);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(cv.dc, red);
  // A new DC starts with the white stock brush, and old is needed later to let the red one go.
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
  // Deleting a selected brush leaves it usable where it is selected...
  EXPECT_TRUE(DeleteObject(red));
  Rectangle(cv.dc, 0, 0, 10, 10);
  // (5, 5) is well inside the pen's outline, so it shows the brush.
  EXPECT_EQ(cv.at(5, 5), 0xFF0000u);
  // ...and frees it when it is let go.
  EXPECT_EQ(SelectObject(cv.dc, old), reinterpret_cast<HGDIOBJ>(red));
  LOGBRUSH lb;
  // A size of 0 means the handle no longer names an object. The next line checks that selecting it
  // is refused as well.
  EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(red), sizeof lb, &lb), 0);
  EXPECT_EQ(SelectObject(cv.dc, reinterpret_cast<HGDIOBJ>(red)), nullptr);

  // Stock objects and system colour brushes outlive DeleteObject.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  // The delete reported success, yet the pen must still be there for other users of the shared
  // object.
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
  RECT r{0, 0, 20, 20};
  EXPECT_TRUE(FillRect(cv.dc, &r, GetSysColorBrush(COLOR_BTNFACE)));
  EXPECT_EQ(cv.at(0, 0), 0xC0C0C0u);

  // Garbage is refused, not followed.
  int junk = 0;
  // The address of a real int: memory that can be read but holds no GDI object, so the handle must
  // be told apart by more than being non-null.
  auto bogus = reinterpret_cast<HGDIOBJ>(&junk);
  EXPECT_EQ(SelectObject(cv.dc, bogus), nullptr);
  EXPECT_FALSE(DeleteObject(bogus));
  EXPECT_EQ(GetObjectType(bogus), 0u);
  // Here the DC is the bad handle while rectangle and brush are good, so the refusal can come from
  // the DC alone.
  EXPECT_FALSE(FillRect(reinterpret_cast<HDC>(&junk), &r, GetSysColorBrush(COLOR_WINDOW)));

  // What GetObject reports.
  HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
  LOGPEN lp;
  // Success is the number of bytes written, which is why the result is compared with the size of
  // the structure.
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  DeleteObject(pen);
  HFONT font = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  LOGFONTA lf;
  ASSERT_EQ(GetObject(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  // The height comes back as it was asked for, sign included, not as the size of the face chosen.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(GetObject(font, 4, &lf), 0);  // too small a buffer
  DeleteObject(font);
}

// The DC's drawing attributes: a setter gives the old value, refuses one
// out of its range and leaves the attribute; a bad handle gets the failure.
TEST(GdiDc, AttributesGiveTheOldValueAndRefuseBadOnes) {
  // Setters and getters are wrapped to take and give long, so one loop can drive both int and
  // COLORREF attributes. A negative bad value means there is none to try; fail is what both calls
  // give for a bad handle.
  struct Case {
    const char* name;
    std::function<long(HDC, long)> set;
    std::function<long(HDC)> get;
    long initial, value, bad, fail;
  };
  // The bad values sit just outside the ranges: R2_WHITE is the last raster operation, and 0 lies
  // below the first stretch mode. CLR_INVALID goes through the same cast as the results, so they
  // compare equal whatever the width of long.
  const Case cases[] = {
      {"BkMode", [](HDC d, long v) { return long{SetBkMode(d, static_cast<int>(v))}; },
       [](HDC d) { return long{GetBkMode(d)}; }, OPAQUE, TRANSPARENT, 7, 0},
      {"ROP2", [](HDC d, long v) { return long{SetROP2(d, static_cast<int>(v))}; },
       [](HDC d) { return long{GetROP2(d)}; }, R2_COPYPEN, R2_XORPEN, R2_WHITE + 1, 0},
      {"StretchBltMode", [](HDC d, long v) { return long{SetStretchBltMode(d, static_cast<int>(v))}; },
       [](HDC d) { return long{GetStretchBltMode(d)}; }, BLACKONWHITE, HALFTONE, 0, 0},
      {"TextColor", [](HDC d, long v) { return static_cast<long>(SetTextColor(d, static_cast<COLORREF>(v))); },
       [](HDC d) { return static_cast<long>(GetTextColor(d)); }, 0x000000, 0x123456, -1,
       static_cast<long>(CLR_INVALID)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new DC per case, because the first check expects the attribute's starting value.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(c.get(dc), c.initial);
    EXPECT_EQ(c.set(dc, c.value), c.initial);
    EXPECT_EQ(c.get(dc), c.value);
    if (c.bad >= 0) {
      // A refused value gives 0 rather than the old value, and the next line checks that c.value
      // is still in force.
      EXPECT_EQ(c.set(dc, c.bad), 0);
      EXPECT_EQ(c.get(dc), c.value);
    }
    DeleteDC(dc);
    // A made-up number that came from no create call, so both calls must notice it before touching
    // any attribute.
    HDC gone = reinterpret_cast<HDC>(static_cast<UINT_PTR>(0xDEAD0));
    EXPECT_EQ(c.set(gone, c.value), c.fail);
    EXPECT_EQ(c.get(gone), c.fail);
  }
}

// The pixels belong to the bitmap and not to the DC: what is drawn through a is read back through
// b after a is gone.
TEST(GdiDc, MemoryDcsDrawIntoTheirBitmap) {
  Canvas screen(10, 10);
  HDC a = CreateCompatibleDC(screen.dc);
  HDC b = CreateCompatibleDC(screen.dc);
  HBITMAP bmp = CreateCompatibleBitmap(screen.dc, 30, 20);
  BITMAP bm;
  ASSERT_EQ(GetObject(bmp, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 30);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  HGDIOBJ old = SelectObject(a, bmp);
  ASSERT_NE(old, nullptr);
  // While a holds the bitmap, b gets null and keeps what it had.
  EXPECT_EQ(SelectObject(b, bmp), nullptr);  // one DC at a time
  // A memory DC reports the size of its selected bitmap.
  EXPECT_EQ(GetDeviceCaps(a, HORZRES), 30);
  EXPECT_EQ(GetDeviceCaps(a, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen.dc, LOGPIXELSY), 96);
  // (29, 19) is the last pixel of a 30 x 20 bitmap; x = 30 below is one past it and must give
  // CLR_INVALID.
  SetPixel(a, 29, 19, RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(a, 29, 19), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(a, 30, 19), CLR_INVALID);
  // Deleting the DC frees the bitmap for another one.
  DeleteDC(a);
  EXPECT_NE(SelectObject(b, bmp), nullptr);
  EXPECT_EQ(GetPixel(b, 29, 19), RGB(10, 20, 30));
  // b has to go first, so that the bitmap is selected nowhere when it is deleted.
  DeleteDC(b);
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_FALSE(DeleteDC(screen.dc));  // the window layer's DC is not ours to delete
}

TEST(GdiDc, SystemColoursAreTheClassicScheme) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  // 0 is also plain black, so the colour alone can't tell a bad index; the null brush on the next
  // line can.
  EXPECT_EQ(GetSysColor(99), 0u);
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  // A window class's (HBRUSH)(COLOR_xxx + 1) paints that colour.
  Canvas cv(4, 4);
  RECT r{0, 0, 4, 4};
  // The + 1 keeps colour index 0 from looking like a null brush. FillRect has to recognise such
  // small values as colour numbers before treating them as handles.
  FillRect(cv.dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(cv.at(3, 3), 0xC0C0C0u);
}

// Right and bottom are not drawn: (2, 3, 10, 8) covers columns 2 to 9 and rows 3 to 7, with the
// pen on the outermost pixels and the brush within.
TEST(GdiShapes, RectangleOutlinesWithThePenAndExcludesFarEdges) {
  Canvas cv(20, 20);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(cv.dc, red);
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(cv.dc, 2, 3, 10, 8);
  // ink's right and bottom are also one past the last pixel, so they equal the arguments of
  // Rectangle.
  EXPECT_EQ(cv.ink(kWhite).right, 10);
  EXPECT_EQ(cv.ink(kWhite).bottom, 8);
  EXPECT_EQ(cv.at(2, 3), 0xFF0000u);
  EXPECT_EQ(cv.at(9, 7), 0xFF0000u);
  EXPECT_EQ(cv.at(5, 5), 0u);
  // Without an outline the fill is one pixel smaller each way.
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  // Columns and rows 12 to 16 are filled. 17, where the outline would have been, stays as it was.
  Rectangle(cv.dc, 12, 12, 18, 18);
  EXPECT_EQ(cv.at(16, 16), 0u);
  EXPECT_EQ(cv.at(17, 17), kWhite);
  // A hollow brush leaves the inside alone.
  SelectObject(cv.dc, red);
  SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
  Rectangle(cv.dc, 0, 10, 8, 18);
  EXPECT_EQ(cv.at(4, 14), kWhite);
  EXPECT_EQ(cv.at(0, 14), 0xFF0000u);
  // The red pen is deleted only after a stock pen has replaced it.
  SelectObject(cv.dc, GetStockObject(BLACK_PEN));
  DeleteObject(red);
}

TEST(GdiShapes, LinesStopBeforeTheEndPointAndPensShapeThem) {
  Canvas cv(40, 20);
  MoveToEx(cv.dc, 2, 2, nullptr);
  // Columns 2 to 11 are drawn, 10 pixels in all.
  LineTo(cv.dc, 12, 2);
  EXPECT_EQ(cv.changed_in({0, 0, 40, 20}, kWhite), 10);
  EXPECT_EQ(cv.at(11, 2), 0u);
  EXPECT_EQ(cv.at(12, 2), kWhite);
  POINT pos;
  MoveToEx(cv.dc, 0, 0, &pos);
  // The current position moves to the end point even though that pixel is not drawn, so a
  // following line can start there without painting a pixel twice.
  EXPECT_EQ(pos.x, 12);

  // Dots leave gaps; opaque background fills them with the background colour.
  for (int mode : {TRANSPARENT, OPAQUE}) {
    Canvas d(40, 4);
    HPEN dots = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(d.dc, dots);
    SetBkMode(d.dc, mode);
    // Green is set in both modes, so the mode alone decides whether it appears.
    SetBkColor(d.dc, RGB(0, 255, 0));
    MoveToEx(d.dc, 0, 1, nullptr);
    LineTo(d.dc, 30, 1);
    int black = 0, green = 0;
    // Both counts are taken in one pass. The limits below leave the exact dot pattern open and
    // require only that there are both dots and gaps.
    for (int x = 0; x < 30; ++x) black += d.at(x, 1) == 0, green += d.at(x, 1) == 0x00FF00;
    EXPECT_GT(black, 5);
    EXPECT_LT(black, 25);
    EXPECT_EQ(green > 0, mode == OPAQUE);
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dots);
  }

  // A wide pen is that many pixels across.
  Canvas w(20, 20);
  HPEN wide = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
  SelectObject(w.dc, wide);
  MoveToEx(w.dc, 2, 10, nullptr);
  LineTo(w.dc, 18, 10);
  // The thickness is measured as the height of the ink, since the line is level.
  EXPECT_EQ(w.ink(kWhite).bottom - w.ink(kWhite).top, 4);
  SelectObject(w.dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);

  // A line to a point far off the surface draws its visible part at once.
  Canvas f(40, 20);
  MoveToEx(f.dc, 0, 5, nullptr);
  // Stepping through all 2,000,000,000 columns would stall the test; the 40 visible ones are to be
  // found by clipping first.
  LineTo(f.dc, 2000000000, 5);
  EXPECT_EQ(f.changed_in({0, 0, 40, 20}, kWhite), 40);
  SelectObject(f.dc, GetStockObject(BLACK_BRUSH));
  // The half axes are 1,000,000,000, so a product of four of them is 10 to the 36th, far beyond 64
  // bits. The whole surface lies near the centre and must come out filled.
  Ellipse(f.dc, -1000000000, -1000000000, 1000000000, 1000000000);
  EXPECT_EQ(f.changed_in({0, 0, 40, 20}, kWhite), 40 * 20);

  // XOR drawing twice restores the picture.
  Canvas x(20, 20, 0x123456);
  // XOR with white flips every colour bit: 0x123456 becomes 0xEDCBA9 and then 0x123456 again. A
  // pixel drawn twice within one line would spoil this.
  SetROP2(x.dc, R2_XORPEN);
  SelectObject(x.dc, GetStockObject(WHITE_PEN));
  for (int i = 0; i < 2; ++i) {
    MoveToEx(x.dc, 0, 0, nullptr);
    LineTo(x.dc, 19, 13);
  }
  EXPECT_EQ(x.changed_in({0, 0, 20, 20}, 0x123456), 0);
}

TEST(GdiShapes, EllipseAndPolygonFillInsideTheirOutline) {
  Canvas cv(40, 30);
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  // The box is the whole canvas, so the outline must touch all four sides while the corners stay
  // white.
  Ellipse(cv.dc, 0, 0, 40, 30);
  const RECT ink = cv.ink(kWhite);
  EXPECT_EQ(ink.left, 0);
  EXPECT_EQ(ink.top, 0);
  EXPECT_EQ(ink.right, 40);
  EXPECT_EQ(ink.bottom, 30);
  EXPECT_EQ(cv.at(0, 0), kWhite);  // corners stay outside
  EXPECT_EQ(cv.at(39, 29), kWhite);
  EXPECT_EQ(cv.at(20, 15), 0u);
  // Column x is compared with 39 - x, its mirror image in a canvas 40 wide.
  for (int y = 0; y < 30; ++y)  // left-right symmetric
    for (int x = 0; x < 20; ++x) ASSERT_EQ(cv.at(x, y), cv.at(39 - x, y)) << x << "," << y;

  // Rounded corners leave the corner pixels; square corners match Rectangle.
  Canvas rr(40, 30), sq(40, 30), rect(40, 30);
  // Grey fill under the default black pen, so outline and inside can be told apart.
  for (Canvas* c : {&rr, &sq, &rect}) SelectObject(c->dc, GetStockObject(GRAY_BRUSH));
  RoundRect(rr.dc, 2, 2, 38, 28, 12, 10);
  RoundRect(sq.dc, 2, 2, 38, 28, 0, 0);
  Rectangle(rect.dc, 2, 2, 38, 28);
  // Compares the complete pixel arrays, so a difference anywhere counts.
  EXPECT_EQ(sq.surface.pixels, rect.surface.pixels);
  EXPECT_EQ(rr.at(2, 2), kWhite);
  EXPECT_EQ(rr.at(37, 27), kWhite);
  // A 12 x 10 corner ellipse bends the outline for 6 columns and 5 rows, so halfway down the side
  // it is straight.
  EXPECT_EQ(rr.at(2, 15), 0u);   // straight left side, outline
  EXPECT_EQ(rr.at(20, 2), 0u);   // straight top side
  EXPECT_EQ(rr.at(20, 15), 0x808080u);
  EXPECT_EQ(rr.ink(kWhite).right, 38);

  Canvas tri(30, 30);
  // No outline, so that the count below is that of the fill alone.
  HPEN none = reinterpret_cast<HPEN>(GetStockObject(NULL_PEN));
  SelectObject(tri.dc, none);
  SelectObject(tri.dc, GetStockObject(BLACK_BRUSH));
  const POINT pts[] = {{0, 0}, {20, 0}, {0, 20}};
  Polygon(tri.dc, pts, 3);
  const int area = tri.changed_in({0, 0, 30, 30}, kWhite);
  // Half of 20 x 20 is 200. The margin of 20 is one pixel per row, for the choice made along the
  // slanted side.
  EXPECT_NEAR(area, 200, 20);
  // 15 + 15 is more than 20, so the point lies beyond the slanted side though inside the bounding
  // box.
  EXPECT_EQ(tri.at(15, 15), kWhite);
}

TEST(GdiShapes, EdgesUseTheClassicColoursAndAdjustTheRectangle) {
  const std::uint32_t white = 0xFFFFFF, light = 0xC0C0C0, shadow = 0x808080, dark = 0x000000;
  // The colours run from the top-left outer line inwards, then from the bottom-right inner line
  // outwards. BF_SOFT swaps just the two top-left ones of a raised edge.
  struct Case {
    const char* name;
    UINT edge, flags;
    std::uint32_t outer_tl, inner_tl, inner_br, outer_br;
  } cases[] = {
      {"raised", EDGE_RAISED, BF_RECT, light, white, shadow, dark},
      {"raised soft", EDGE_RAISED, BF_RECT | BF_SOFT, white, light, shadow, dark},
      {"sunken", EDGE_SUNKEN, BF_RECT, shadow, dark, light, white},
      {"etched", EDGE_ETCHED, BF_RECT, shadow, white, shadow, white},
      {"bump", EDGE_BUMP, BF_RECT, light, dark, light, dark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Green is none of the edge colours, so an unpainted pixel can't pass for a painted one.
    Canvas cv(20, 20, 0x00FF00);
    RECT r{2, 2, 18, 18};
    ASSERT_TRUE(DrawEdge(cv.dc, &r, c.edge, c.flags | BF_ADJUST | BF_MIDDLE));
    // The side samples are taken at the middle of each side, away from the corners. Outer lines
    // lie at 2 and 17, inner ones at 3 and 16.
    EXPECT_EQ(cv.at(2, 10), c.outer_tl);   // left, outer
    EXPECT_EQ(cv.at(10, 3), c.inner_tl);   // top, inner
    EXPECT_EQ(cv.at(16, 10), c.inner_br);  // right, inner
    EXPECT_EQ(cv.at(10, 17), c.outer_br);  // bottom, outer
    EXPECT_EQ(cv.at(17, 2), c.outer_br);   // the far corners take the bottom-right colour
    EXPECT_EQ(cv.at(10, 10), light);       // middle in button face
    EXPECT_EQ(cv.at(1, 1), 0x00FF00u);
    // BF_ADJUST takes the two edge lines off each side, so 2 becomes 4 and 18 becomes 16.
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.bottom, 16);
  }
  // Only the sides asked for.
  Canvas cv(20, 20, 0x00FF00);
  RECT r{2, 2, 18, 18};
  // Both lines of the top side are drawn, in rows 2 and 3, while the left and bottom stay green.
  DrawEdge(cv.dc, &r, EDGE_ETCHED, BF_TOP);
  EXPECT_EQ(cv.at(10, 2), shadow);
  EXPECT_EQ(cv.at(10, 3), white);
  EXPECT_EQ(cv.at(2, 10), 0x00FF00u);
  EXPECT_EQ(cv.at(10, 17), 0x00FF00u);
}

TEST(GdiShapes, FocusAndInvertedRectanglesUndoThemselves) {
  Canvas cv(30, 20, 0x336699);
  RECT r{3, 3, 25, 15};
  DrawFocusRect(cv.dc, &r);
  EXPECT_GT(cv.changed_in({0, 0, 30, 20}, 0x336699), 10);
  // Each colour byte is taken from 0xFF: 33 becomes CC, 66 becomes 99 and 99 becomes 66.
  EXPECT_EQ(cv.at(3, 3), 0xCC9966u);  // inverted
  EXPECT_EQ(cv.at(4, 3), 0x336699u);  // every other pixel
  EXPECT_EQ(cv.at(10, 10), 0x336699u);
  // This undoes the first call only if the pattern starts on the same pixels both times.
  DrawFocusRect(cv.dc, &r);
  EXPECT_EQ(cv.changed_in({0, 0, 30, 20}, 0x336699), 0);
  InvertRect(cv.dc, &r);
  InvertRect(cv.dc, &r);
  EXPECT_EQ(cv.changed_in({0, 0, 30, 20}, 0x336699), 0);
  FrameRect(cv.dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The rectangle is 22 x 12 and the frame one pixel wide: two rows of 22, and two columns of 10
  // between them so that corners count once.
  EXPECT_EQ(cv.changed_in({0, 0, 30, 20}, 0x336699), 2 * 22 + 2 * 10);
}

TEST(GdiRect, ArithmeticFollowsHalfOpenRectangles) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  // The cast gives the unnamed rectangle an address to pass; it lives until the end of the
  // statement.
  EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{5, 5, 10, 10}));
  RECT far{10, 0, 20, 10};
  EXPECT_FALSE(IntersectRect(&out, &a, &far));  // touching is not overlapping
  // A failed intersection also clears out, so the result from before can't linger.
  EXPECT_TRUE(IsRectEmpty(&out));
  RECT empty{3, 3, 3, 9};
  // A rectangle of no width is empty even though it is 6 high, and the union is simply the other
  // one.
  EXPECT_TRUE(UnionRect(&out, &a, &empty));
  EXPECT_TRUE(EqualRect(&out, &a));
  EXPECT_TRUE(UnionRect(&out, &a, &b));
  EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{0, 0, 20, 20}));
  // The left edge and the last row belong to the rectangle; x = 10, the right edge, does not.
  EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
  RECT inverted{10, 10, 0, 0};
  // Right before left counts as empty too, not just equal edges.
  EXPECT_TRUE(IsRectEmpty(&inverted));
  RECT c = a;
  // Negative shrinks and positive grows, on both sides: x goes from 0..10 to 2..8 and y to -3..13.
  InflateRect(&c, -2, 3);
  EXPECT_TRUE(EqualRect(&c, &(const RECT&)RECT{2, -3, 8, 13}));
  OffsetRect(&c, 1, -1);
  EXPECT_EQ(c.left, 3);
  EXPECT_EQ(c.bottom, 12);
  RECT top_band{0, 0, 10, 4};
  // The band takes the full width, so what is left is still one rectangle; b below only cuts off a
  // corner, which leaves an L shape.
  EXPECT_TRUE(SubtractRect(&out, &a, &top_band));
  EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{0, 4, 10, 10}));
  EXPECT_TRUE(SubtractRect(&out, &a, &b));  // not a rectangle: unchanged
  EXPECT_TRUE(EqualRect(&out, &a));
  SetRectEmpty(&c);
  EXPECT_TRUE(IsRectEmpty(&c));
  CopyRect(&c, &b);
  EXPECT_TRUE(EqualRect(&c, &b));
}
