// Fonts and text: every classic face name draws with a real face and sane
// metrics, DrawText lands where its flags say, prefixes, wrapping and
// ellipsis behave, and a sample sheet is written for people to look at.
#include "gdi_canvas.h"

#include "gdi/bmp.h"
#include "gdi/png.h"

#include <win/gdi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace win;

namespace {

// Red is in the high byte, as the surface stores it. This is also what a Canvas is filled with
// when no colour is given.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A negative height asks for the size of the characters without internal leading, a positive one
// for the height of the whole cell. The caller owns the font; the tests mostly hand it to
// Selected.
HFONT make_font(const char* face, int height, int weight = FW_NORMAL, bool italic = false, bool underline = false) {
  return CreateFont(height, 0, 0, 0, weight, italic, underline, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, face);
}

// Selects a font for a scope, then deletes it.
struct Selected {
  // Kept so the destructor can undo the selection. Declare a Selected after its Canvas: locals go
  // in reverse order, so the font leaves the DC while the DC still exists.
  HDC dc;
  HGDIOBJ old;
  Selected(HDC d, HFONT f) : dc(d), old(SelectObject(d, f)) {}
  // SelectObject puts the old font back and returns ours, which is then selected nowhere and can
  // be deleted.
  ~Selected() { DeleteObject(SelectObject(dc, old)); }
};

}  // namespace

TEST(GdiText, EveryMappedFaceDrawsInsideItsCellWithSaneMetrics) {
  // Negative and positive heights are both present, since they set different rules for the metrics
  // below.
  struct Case {
    const char* face;
    int height;
    int weight;
  } cases[] = {{"MS Sans Serif", -11, FW_NORMAL}, {"MS Sans Serif", -11, FW_BOLD}, {"Tahoma", -11, FW_NORMAL},
               {"Small Fonts", -9, FW_BOLD},     {"Courier New", -12, FW_NORMAL}, {"Arial", 19, FW_BOLD},
               {"Times New Roman", -16, FW_NORMAL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face + std::string(" ") + std::to_string(c.height));
    Canvas cv(200, 40);
    Selected font(cv.dc, make_font(c.face, c.height, c.weight));
    SetBkMode(cv.dc, TRANSPARENT);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    if (c.height < 0) {
      // For -11 the cell must be 11 to 16 pixels high (11 * 3 / 2 = 16), and what exceeds 11 is
      // the internal leading.
      EXPECT_GE(tm.tmHeight, -c.height);
      EXPECT_LE(tm.tmHeight, -c.height * 3 / 2);
      EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight + c.height);
    } else {
      // A positive height is the cell height itself, so 19 must give exactly 19.
      EXPECT_EQ(tm.tmHeight, c.height);
    }
    EXPECT_GT(tm.tmAscent, tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);

    SIZE one, two;
    // A length of -1 means up to the terminating zero.
    ASSERT_TRUE(GetTextExtentPoint32(cv.dc, "Kanal", -1, &one));
    ASSERT_TRUE(GetTextExtentPoint32(cv.dc, "Kanal 12", -1, &two));
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(two.cx, one.cx);
    // The height is that of the cell, whatever letters the text has.
    EXPECT_EQ(one.cy, tm.tmHeight);

    ASSERT_TRUE(TextOut(cv.dc, 10, 5, "Kanal", -1));
    // The bounding box of the changed pixels, with right and bottom one past the last.
    RECT ink = cv.ink(kWhite);
    // Ink inside the text's cell, and covering most of its width.
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 5);
    // One pixel is allowed for a last letter that leans out of its cell.
    EXPECT_LE(ink.right, 10 + one.cx + 1);
    EXPECT_LE(ink.bottom, 5 + tm.tmHeight);
    // Catches text that is measured but drawn only in part or much too small.
    EXPECT_GT(ink.right - ink.left, one.cx * 3 / 4);
    EXPECT_GT(cv.changed_in({0, 0, 200, 40}, kWhite), 20);
  }
}

TEST(GdiText, FacesMapToDifferentLookAlikes) {
  // Monospaced, sans and serif requests must not all land on one face.
  Canvas cv(10, 10);
  // The width is copied out before Selected deletes the font at the end of the call, so calls for
  // different faces don't disturb each other.
  auto width_of = [&](const char* face, const char* text) {
    Selected font(cv.dc, make_font(face, -12));
    SIZE s;
    GetTextExtentPoint32(cv.dc, text, -1, &s);
    return s.cx;
  };
  // Equal widths for the narrowest and widest letters mean a monospaced face; the next line
  // expects the opposite of the sans one.
  EXPECT_EQ(width_of("Courier New", "iiii"), width_of("Courier New", "MMMM"));
  EXPECT_LT(width_of("MS Sans Serif", "iiii"), width_of("MS Sans Serif", "MMMM"));
  // Width stands in for the face here: two names that landed on the same face and size would
  // measure the same.
  EXPECT_NE(width_of("Times New Roman", "Telvana Listora"), width_of("MS Sans Serif", "Telvana Listora"));
}

TEST(GdiText, BoldItalicUnderlineChangeTheInk) {
  auto draw = [](int weight, bool italic, bool underline) {
    // The canvas is on the heap because it is returned. The font is local to the lambda and is
    // taken out of the DC before the caller gets the canvas, which keeps just the pixels.
    auto cv = std::make_unique<Canvas>(120, 30);
    Selected font(cv->dc, make_font("MS Sans Serif", -11, weight, italic, underline));
    TextOut(cv->dc, 4, 4, "Hlasitost", -1);
    return cv;
  };
  auto plain = draw(FW_NORMAL, false, false);
  auto bold = draw(FW_BOLD, false, false);
  auto italic = draw(FW_NORMAL, true, false);
  auto underlined = draw(FW_NORMAL, false, true);
  const RECT all{0, 0, 120, 30};
  // Bold strokes are thicker, so more pixels change for the same word.
  EXPECT_GT(bold->changed_in(all, kWhite), plain->changed_in(all, kWhite));
  // A slant need not change the number of pixels, so the pictures themselves are compared.
  EXPECT_NE(italic->surface.pixels, plain->surface.pixels);
  // The underline is a row of full ink below the letters.
  TEXTMETRICA tm;
  GetTextMetrics(underlined->dc, &tm);
  const RECT ink = underlined->ink(kWhite);
  const RECT plain_ink = plain->ink(kWhite);
  // No letter of the word goes below the baseline, so lower ink can only be the underline.
  EXPECT_GT(ink.bottom, plain_ink.bottom);
  int dark = 0;
  // Counts black pixels in the lowest inked row. Three quarters of the width is more than the feet
  // of separate letters would give.
  for (int x = ink.left; x < ink.right; ++x) dark += underlined->at(x, ink.bottom - 1) == 0;
  EXPECT_GT(dark, (ink.right - ink.left) * 3 / 4);
}

TEST(GdiText, CzechLettersHaveGlyphsAndUtf8IsMeasuredByCharacter) {
  Canvas cv(300, 30);
  Selected font(cv.dc, make_font("MS Sans Serif", -11));
  SIZE accented, plain, replacement;
  GetTextExtentPoint32(cv.dc, "čřžšů", -1, &accented);
  GetTextExtentPoint32(cv.dc, "crzsu", -1, &plain);
  GetTextExtentPoint32(cv.dc, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", -1, &replacement);
  // Five letters, as wide as their plain forms give or take a pixel each,
  // and not five replacement boxes.
  EXPECT_NEAR(accented.cx, plain.cx, 5);
  TextOut(cv.dc, 2, 2, "čřžšů", -1);
  // A second canvas with the same font and position, so the two ink boxes can be compared row for
  // row.
  Canvas base(300, 30);
  Selected font2(base.dc, make_font("MS Sans Serif", -11));
  TextOut(base.dc, 2, 2, "crzsu", -1);
  // The háčeks and the ring add ink above the plain letters.
  EXPECT_LT(cv.ink(kWhite).top, base.ink(kWhite).top);

  // A broken UTF-8 byte is one replacement character, not a crash.
  SIZE broken;
  // 0xC3 begins a two-byte character, but the string ends there; measuring must not run past the
  // terminating zero.
  EXPECT_TRUE(GetTextExtentPoint32(cv.dc, "a\xC3", -1, &broken));
  EXPECT_GT(broken.cx, 0);

  INT fit = -1;
  INT dx[10] = {};
  SIZE size;
  // 1000 pixels is ample room, so the whole string fits and the result shows how characters are
  // counted.
  ASSERT_TRUE(GetTextExtentExPoint(cv.dc, "ač", -1, 1000, &fit, dx, &size));
  // One byte for a and two for č.
  EXPECT_EQ(fit, 3);  // bytes
  // dx has an entry per byte, holding the width up to and including its character. Both bytes of č
  // therefore carry the same value, which is also the full width.
  EXPECT_EQ(dx[1], dx[2]);
  EXPECT_EQ(dx[2], size.cx);
}

TEST(GdiText, DrawTextAlignsInsideTheRectangle) {
  struct Case {
    UINT format;
    const char* where;
  } cases[] = {{DT_LEFT | DT_TOP | DT_SINGLELINE, "left top"},
               {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centre"},
               {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "right bottom"},
               {DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "right middle"}};
  // 200 x 60, far larger than the word, so a wrong alignment puts the ink well away from where it
  // is expected.
  const RECT box{20, 10, 220, 70};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Canvas cv(240, 80);
    Selected font(cv.dc, make_font("MS Sans Serif", -11));
    SetBkMode(cv.dc, TRANSPARENT);
    SIZE ext;
    GetTextExtentPoint32(cv.dc, "Station", -1, &ext);
    // A copy, because DrawText takes a rectangle it may change and box is needed for the next
    // case.
    RECT r = box;
    const int h = DrawText(cv.dc, "Station", -1, &r, c.format);
    EXPECT_GT(h, 0);
    const RECT ink = cv.ink(kWhite);
    ASSERT_LT(ink.left, ink.right);
    // Works out the expected cell from the measured size. DT_LEFT and DT_TOP are 0 and can't be
    // tested for, so they are the starting values. With a word 40 wide, centring gives (20 + 220 -
    // 40) / 2 = 100 and right alignment 220 - 40 = 180.
    int cell_left = box.left, cell_top = box.top;
    if (c.format & DT_CENTER) cell_left = (box.left + box.right - ext.cx) / 2;
    if (c.format & DT_RIGHT) cell_left = box.right - ext.cx;
    if (c.format & DT_VCENTER) cell_top = (box.top + box.bottom - ext.cy) / 2;
    if (c.format & DT_BOTTOM) cell_top = box.bottom - ext.cy;
    // One pixel of play on either side for letters that lean over their cell; none is allowed
    // above or below.
    EXPECT_GE(ink.left, cell_left - 1);
    EXPECT_LE(ink.right, cell_left + ext.cx + 1);
    EXPECT_GE(ink.top, cell_top);
    EXPECT_LE(ink.bottom, cell_top + ext.cy);
    EXPECT_LE(ink.left - cell_left, 3);  // the ink starts at the cell, not somewhere inside
  }
}

TEST(GdiText, DrawTextClipsToItsRectangleUnlessNoClip) {
  for (bool noclip : {false, true}) {
    Canvas cv(200, 30);
    Selected font(cv.dc, make_font("MS Sans Serif", -11));
    // Only 20 pixels wide, much less than the text needs.
    RECT r{10, 5, 30, 25};
    DrawText(cv.dc, "A long station name", -1, &r, DT_SINGLELINE | (noclip ? DT_NOCLIP : 0));
    // Counts what lies to the right of the rectangle, from its excluded edge at x = 30 on. The
    // same text must spill there with DT_NOCLIP and leave it untouched without.
    const int outside = cv.changed_in({30, 0, 200, 30}, kWhite);
    if (noclip) EXPECT_GT(outside, 0);
    else EXPECT_EQ(outside, 0);
  }
}

TEST(GdiText, PrefixesUnderlineOneLetterAndDoubleAmpersandShowsOne) {
  Canvas cv(10, 10);
  Selected font(cv.dc, make_font("MS Sans Serif", -11));
  // DT_CALCRECT draws nothing and writes the size into the rectangle; starting from zero, right is
  // simply the width.
  RECT a{0, 0, 0, 0}, b{0, 0, 0, 0}, c{0, 0, 0, 0};
  DrawText(cv.dc, "&Channel", -1, &a, DT_CALCRECT | DT_SINGLELINE);
  DrawText(cv.dc, "Channel", -1, &b, DT_CALCRECT | DT_SINGLELINE);
  DrawText(cv.dc, "&Channel", -1, &c, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // The & is taken out and adds no width, while DT_NOPREFIX keeps it as a letter and comes out
  // wider.
  EXPECT_EQ(a.right, b.right);
  EXPECT_GT(c.right, b.right);
  SIZE amp;
  // The extent call knows nothing of prefixes and measures the & as it stands, which gives the
  // width that && must have in DrawText.
  GetTextExtentPoint32(cv.dc, "A&B", -1, &amp);
  RECT d{0, 0, 0, 0};
  DrawText(cv.dc, "A&&B", -1, &d, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(d.right, amp.cx);

  // The underline sits under the first letter only.
  auto draw = [](UINT extra) {
    auto cv = std::make_unique<Canvas>(100, 20);
    Selected f(cv->dc, make_font("MS Sans Serif", -11));
    RECT r{0, 0, 100, 20};
    DrawText(cv->dc, "&Channel", -1, &r, DT_SINGLELINE | extra);
    return cv;
  };
  // DT_HIDEPREFIX drops the & but draws no line, so the two pictures differ in the underline
  // alone.
  auto shown = draw(0), hidden = draw(DT_HIDEPREFIX);
  SIZE c_width;
  GetTextExtentPoint32(shown->dc, "C", -1, &c_width);
  std::vector<int> diff_x;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x)
      if (shown->at(x, y) != hidden->at(x, y)) diff_x.push_back(x);
  // With no differences at all the loop below would have nothing to check and would pass.
  ASSERT_FALSE(diff_x.empty());
  for (int x : diff_x) EXPECT_LT(x, c_width.cx);
}

TEST(GdiText, WordBreakWrapsAtBlanksAndCalcRectMeasuresLines) {
  Canvas cv(200, 200);
  Selected font(cv.dc, make_font("MS Sans Serif", -11));
  TEXTMETRICA tm;
  GetTextMetrics(cv.dc, &tm);
  const char* text = "Telvana is free software for watching television on the desktop";
  // The width on a single line, from which the least possible number of lines follows.
  SIZE whole;
  GetTextExtentPoint32(cv.dc, text, -1, &whole);
  // The width is the limit to wrap at; the height of 0 is filled in by the call.
  RECT r{0, 0, 120, 0};
  const int h = DrawText(cv.dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
  const int lines = h / tm.tmHeight;
  EXPECT_EQ(h % tm.tmHeight, 0);
  // Rounds up: a text 300 wide needs at least (300 + 119) / 120 = 3 lines. Breaking at blanks
  // leaves unused space, so it can take more lines but not fewer.
  EXPECT_GE(lines, (whole.cx + 119) / 120);
  EXPECT_LE(r.right, 120);
  EXPECT_EQ(r.bottom, h);

  // Explicit line breaks, CR LF included, without word breaking.
  RECT m{0, 0, 500, 0};
  // CR LF counts as one break, or this would be four lines.
  EXPECT_EQ(DrawText(cv.dc, "one\r\ntwo\nthree", -1, &m, DT_CALCRECT), 3 * tm.tmHeight);
  RECT s{0, 0, 500, 0};
  // DT_SINGLELINE ignores the breaks, so the same text is one line high.
  EXPECT_EQ(DrawText(cv.dc, "one\r\ntwo\nthree", -1, &s, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);

  // Drawn wrapped text stays within the width and fills the lines measured.
  RECT box{10, 10, 130, 190};
  // The box is 120 wide like the measured one, so the text has to break in the same places.
  DrawText(cv.dc, text, -1, &box, DT_WORDBREAK);
  const RECT ink = cv.ink(kWhite);
  EXPECT_LE(ink.right, 130);
  // The ink must reach into the last measured line, and by the next check not go below it.
  EXPECT_GT(ink.bottom, 10 + (lines - 1) * tm.tmHeight);
  EXPECT_LE(ink.bottom, 10 + lines * tm.tmHeight);

  // An empty text measures nothing.
  RECT e{5, 5, 50, 50};
  // The rectangle shrinks to its own top-left corner instead of keeping the old right and bottom.
  EXPECT_EQ(DrawText(cv.dc, "", -1, &e, DT_CALCRECT), 0);
  EXPECT_EQ(e.right, 5);
  EXPECT_EQ(e.bottom, 5);
}

TEST(GdiText, EndEllipsisShortensToTheWidth) {
  Canvas cv(300, 20);
  Selected font(cv.dc, make_font("MS Sans Serif", -11));
  RECT r{0, 0, 60, 20};
  // Together with DT_CALCRECT this measures the shortened text. It must fit in 60 pixels but still
  // fill more than half of them, so cutting away nearly everything fails too.
  DrawText(cv.dc, "Ceska televize 1 HD", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(r.right, 60);
  EXPECT_GT(r.right, 30);
}

TEST(GdiText, OpaqueBackgroundFillsTheCellTransparentLeavesIt) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Canvas cv(100, 20, 0x00FF00);
    Selected font(cv.dc, make_font("MS Sans Serif", -11));
    SetBkMode(cv.dc, mode);
    // The background colour is set in both modes; in transparent mode it must have no effect.
    SetBkColor(cv.dc, RGB(0, 0, 255));
    SetTextColor(cv.dc, RGB(255, 255, 0));
    TextOut(cv.dc, 0, 0, "ab", -1);
    SIZE s;
    GetTextExtentPoint32(cv.dc, "ab", -1, &s);
    // (0, 0) is the corner of the cell. RGB(0, 0, 255) reads as 0x0000FF on the surface, where
    // blue is the low byte.
    const bool corner_blue = cv.at(0, 0) == 0x0000FF;
    EXPECT_EQ(corner_blue, mode == OPAQUE);
    // s.cx is the first column after the text, so the background must end just before it.
    EXPECT_EQ(cv.at(s.cx, 0), 0x00FF00u);  // nothing past the cell
    // Text colour is used at full strength somewhere.
    bool yellow = false;
    // Smoothed edges may blend with the background, so one pixel of pure yellow is enough.
    for (std::uint32_t p : cv.surface.pixels) yellow |= (p & 0xFFFFFF) == 0xFFFF00;
    EXPECT_TRUE(yellow);
  }
}

TEST(GdiText, CharacterExtraSpacesLettersInEveryCall) {
  Canvas plain(200, 30), spaced(200, 30);
  Selected f1(plain.dc, make_font("MS Sans Serif", 19, FW_BOLD));
  Selected f2(spaced.dc, make_font("MS Sans Serif", 19, FW_BOLD));
  // The setter gives the previous spacing, which is 0 in a new DC.
  EXPECT_EQ(SetTextCharacterExtra(spaced.dc, 3), 0);
  SIZE a, b;
  GetTextExtentPoint32(plain.dc, "Telvana", -1, &a);
  GetTextExtentPoint32(spaced.dc, "Telvana", -1, &b);
  // Each of the 7 letters gets 3 more pixels, the last one included.
  EXPECT_EQ(b.cx, a.cx + 7 * 3);
  RECT r{0, 0, 0, 0};
  DrawText(spaced.dc, "Telvana", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  // DrawText must measure with the same spacing as the extent call, or aligned text would be
  // misplaced.
  EXPECT_EQ(r.right, b.cx);
  TextOut(plain.dc, 0, 0, "Telvana", -1);
  TextOut(spaced.dc, 0, 0, "Telvana", -1);
  // The last letter moves by the 6 gaps before it, 18 pixels; the extra space after it holds no
  // ink.
  EXPECT_EQ(spaced.ink(kWhite).right - plain.ink(kWhite).right, 6 * 3);
}

// A sheet of what the programs draw, for a person to look at:
// build/tests/gdi_sample_sheet.png.
TEST(GdiText, SampleSheet) {
  // Button-face grey, as behind a dialog. The position of what is drawn is not checked; the one
  // thing that can fail here is writing the file.
  Canvas cv(520, 360, 0xC0C0C0);
  HDC dc = cv.dc;
  SetBkMode(dc, TRANSPARENT);
  struct Face {
    const char* face;
    int height;
    int weight;
    bool italic;
  } faces[] = {{"MS Sans Serif", -11, FW_NORMAL, false}, {"MS Sans Serif", -11, FW_BOLD, false},
               {"Tahoma", -11, FW_BOLD, true},          {"Small Fonts", -9, FW_BOLD, false},
               {"Courier New", -12, FW_NORMAL, false},  {"Times New Roman", -16, FW_NORMAL, false}};
  int y = 8;
  for (const Face& f : faces) {
    HFONT font = make_font(f.face, f.height, f.weight, f.italic);
    HGDIOBJ old = SelectObject(dc, font);
    // The sentence is full of Czech accents, so a face without them is easy to spot.
    std::string line = std::string(f.face) + " " + std::to_string(f.height) +
                       ": Příliš žluťoučký kůň úpěl ďábelské ódy 0123";
    TextOut(dc, 8, y, line.c_str(), -1);
    TEXTMETRICA tm;
    GetTextMetrics(dc, &tm);
    // Moves down by the real height of the face, so that larger fonts don't overlap the next line.
    y += tm.tmHeight + 3;
    DeleteObject(SelectObject(dc, old));
  }
  // Keeps the font the DC came with, to be put back at the very end.
  HGDIOBJ gui = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));

  // A push button, a sunken edit field, an etched separator, a focus mark.
  RECT button{8, 130, 83, 153};
  DrawEdge(dc, &button, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
  RECT label = button;
  DrawText(dc, "&Apply", -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT inner = button;
  // The focus mark goes 4 pixels inside the button, clear of its edge.
  InflateRect(&inner, -4, -4);
  DrawFocusRect(dc, &inner);
  RECT field{95, 130, 215, 151};
  // BF_ADJUST leaves field as the area within the edge, so the fill that follows doesn't paint
  // over the edge.
  DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &field, GetSysColorBrush(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT text = field;
  text.left += 2;
  DrawText(dc, "Kanál 12", -1, &text, DT_VCENTER | DT_SINGLELINE);
  // Two pixels high, just enough for the two lines that an etched top side draws.
  RECT etched{8, 160, 215, 162};
  DrawEdge(dc, &etched, EDGE_ETCHED, BF_TOP);
  RECT bump{230, 130, 300, 153};
  DrawEdge(dc, &bump, EDGE_BUMP, BF_RECT);

  // The station list: black, bold yellow text after a logo from a strip.
  HFONT bold = make_font("MS Sans Serif", -11, FW_BOLD);
  SelectObject(dc, bold);
  RECT item{8, 170, 135, 192};
  FillRect(dc, &item, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  platform::Surface strip;
  // The grey is the same colour as RGB(128, 128, 128) in the TransparentBlt below, so whatever the
  // loop leaves unpainted is see-through.
  strip.resize(64, 16, 0x808080);
  for (int yy = 2; yy < 14; ++yy)
    for (int xx = 4; xx < 28; ++xx) strip.row(yy)[xx] = (xx + yy) % 6 < 3 ? 0xE00000 : 0xFFFFFF;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP strip_bitmap = CreateCompatibleBitmap(dc, 64, 16);
  HGDIOBJ old_bitmap = SelectObject(mem, strip_bitmap);
  // A plain surface can't be selected into a DC, so it gets a DC of its own for as long as it
  // takes to copy it into the bitmap.
  HDC strip_dc = platform::create_surface_dc(&strip, {0, 0}, {RECT{0, 0, 64, 16}});
  BitBlt(mem, 0, 0, 64, 16, strip_dc, 0, 0, SRCCOPY);
  platform::destroy_surface_dc(strip_dc);
  // Takes the first 32 x 16 pixels of the strip and leaves out the grey ones, so the black item
  // shows around the logo.
  TransparentBlt(dc, item.left + 4, item.top + 3, 32, 16, mem, 0, 0, 32, 16, RGB(128, 128, 128));
  SetTextColor(dc, RGB(255, 255, 0));
  // Starts 40 pixels in: 4 before the logo, 32 for it and 4 after. The highlighted item below uses
  // the same 40, so the names line up.
  RECT item_text{item.left + 32 + 8, item.top, item.right, item.bottom};
  DrawText(dc, "ČT 1 Praha", -1, &item_text, DT_SINGLELINE | DT_VCENTER);
  // Highlighted item.
  RECT sel{8, 192, 135, 214};
  FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  RECT sel_text{sel.left + 40, sel.top, sel.right, sel.bottom};
  DrawText(dc, "Nova", -1, &sel_text, DT_SINGLELINE | DT_VCENTER);

  // The frame's magenta interior with its aqua caption and clock.
  RECT magenta{150, 170, 330, 240};
  HBRUSH fuchsia = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(dc, &magenta, fuchsia);
  // FillRect takes the brush as an argument and it is never selected, so it can go at once.
  DeleteObject(fuchsia);
  SetTextColor(dc, RGB(0, 255, 255));
  TextOut(dc, 156, 176, "Volume", -1);
  RECT clock{290, 222, 326, 237};
  FillRect(dc, &clock, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Drawn in the aqua set for the caption above, as the text colour stays until it is changed.
  DrawText(dc, "21:47", -1, &clock, DT_RIGHT | DT_SINGLELINE);

  // A stretched bitmap, halftone and nearest.
  StretchBlt(dc, 340, 130, 96, 48, mem, 0, 0, 32, 16, SRCCOPY);
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, 440, 130, 16, 8, mem, 0, 0, 32, 16, SRCCOPY);
  // The memory DC was still needed for the two stretched copies, so it is taken apart only here:
  // bitmap out, bitmap deleted, DC deleted.
  SelectObject(mem, old_bitmap);
  DeleteObject(strip_bitmap);
  DeleteDC(mem);

  // Shapes with pens.
  HPEN red = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
  HPEN dots = CreatePen(PS_DOT, 1, RGB(0, 0, 128));
  // Only the first selection gives the DC's original pen; the later one for dots would return red.
  HGDIOBJ old_pen = SelectObject(dc, red);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Ellipse(dc, 340, 190, 400, 240);
  Rectangle(dc, 410, 190, 470, 240);
  RoundRect(dc, 476, 190, 512, 240, 12, 12);
  SelectObject(dc, dots);
  MoveToEx(dc, 340, 250, nullptr);
  LineTo(dc, 500, 250);
  // Goes on from (500, 250), where the previous line ended.
  LineTo(dc, 420, 300);
  SelectObject(dc, old_pen);
  DeleteObject(red);
  DeleteObject(dots);

  // Multi-line text as in the about box memo.
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // The bold font is no longer selected now and can be deleted.
  DeleteObject(bold);
  SetTextColor(dc, 0);
  RECT memo{8, 250, 330, 350};
  // Filled first and edged afterwards, the other way round from the edit field, so the edge lies
  // on top of the fill.
  FillRect(dc, &memo, GetSysColorBrush(COLOR_WINDOW));
  DrawEdge(dc, &memo, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // Two more pixels of margin, taken from the inside that BF_ADJUST left.
  InflateRect(&memo, -2, -2);
  DrawText(dc,
           "Tento program je volně šiřitelný. Telvana is distributed free of charge; "
           "copy it to your friends as it is, with this notice.\nVersion 4.1",
           -1, &memo, DT_WORDBREAK);
  // Puts back the DC's first font, so that the canvas ends with what it started with.
  SelectObject(dc, gui);

  std::string error;
  const std::string path = std::string(TELVANA_TEST_DIR) + "/gdi_sample_sheet.png";
  // ASSERT with the message, so a missing folder or a failed write says why.
  ASSERT_TRUE(platform::write_png(path, cv.surface, &error)) << error;
}
