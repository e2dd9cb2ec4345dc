// Colours, fonts and pictures as they reach the screen: the named colours
// in the library's encoding, points to pixels, BMP files and their
// transparent colour, pictures drawn plain, stretched and transparent, icon
// files, and a picture taken from the clipboard.
#include "forms_support.h"

#include "tests/test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace forms_test {
namespace {

using testing_support::TempDir;

// A 24-bit bottom-up BMP of `w` x `h` pixels; pixel(x, y) gives 0xRRGGBB.
void write_bmp(const std::string& path, int w, int h, const std::function<std::uint32_t(int, int)>& pixel) {
  // Rows in a BMP are padded to a multiple of four bytes: 8 pixels take 24 bytes and need none, 6
  // pixels take 18 and become 20.
  int row = (w * 3 + 3) / 4 * 4;
  // 54 is the 14-byte file header plus the 40-byte info header. The zero fill also supplies the
  // row padding and the fields not set below, among them the compression, where 0 means plain
  // pixels.
  std::vector<std::uint8_t> b(54 + static_cast<std::size_t>(row * h), 0);
  // Shifting the bytes out one by one writes the little-endian order of the format whatever the
  // host's own order is.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, static_cast<std::uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  b[26] = 1, b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The file's first row is the bottom of the picture, so y is flipped to let `pixel` count
      // from the top: with h = 8, file row 0 asks for y = 7.
      std::uint32_t p = pixel(x, h - 1 - y);
      std::size_t at = 54 + static_cast<std::size_t>(y * row + x * 3);
      // The file stores blue, green, red, which is 0xRRGGBB taken from its lowest byte up.
      b[at] = static_cast<std::uint8_t>(p), b[at + 1] = static_cast<std::uint8_t>(p >> 8),
      b[at + 2] = static_cast<std::uint8_t>(p >> 16);
    }
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // when the caller loads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// An icon file of one `w` x `h` image; pixel(x, y) gives 0xAARRGGBB. With
// 32 bits the alpha goes into the pixels, with 24 the AND mask alone says
// which pixels show (alpha 0: transparent).
void write_ico(const std::string& path, int w, int h, int bits, const std::function<std::uint32_t(int, int)>& pixel) {
  // Both row lengths are padded to four bytes. For w = 12 a colour row is 48 bytes at 32 bits and
  // 36 at 24; the mask has one bit per pixel, so 12 bits grow to 4 bytes.
  const int row = (w * bits / 8 + 3) / 4 * 4, mask_row = ((w + 31) / 32) * 4;
  const std::size_t image = 40 + static_cast<std::size_t>(row * h + mask_row * h);
  std::vector<std::uint8_t> b(6 + 16 + image, 0);
  auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(2, 1, 2), put(4, 1, 2);  // an icon, one image
  // The directory holds each side in one byte, so this works for sides up to 255; 256 would wrap
  // to 0, which the format reads as 256.
  b[6] = static_cast<std::uint8_t>(w), b[7] = static_cast<std::uint8_t>(h);
  put(10, 1, 2), put(12, static_cast<std::uint32_t>(bits), 2);
  // The image starts at 22, right after the 6-byte header and the single 16-byte directory entry.
  put(14, static_cast<std::uint32_t>(image), 4), put(18, 22, 4);
  const std::size_t dib = 22;
  // The height in the image header counts the colour rows and the mask rows together, so a
  // 10-pixel icon says 20.
  put(dib, 40, 4), put(dib + 4, static_cast<std::uint32_t>(w), 4), put(dib + 8, static_cast<std::uint32_t>(2 * h), 4);
  put(dib + 12, 1, 2), put(dib + 14, static_cast<std::uint32_t>(bits), 2);
  const std::size_t colours = dib + 40, mask = colours + static_cast<std::size_t>(row * h);
  for (int y = 0; y < h; ++y)  // bottom row first
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = pixel(x, h - 1 - y);
      put(colours + static_cast<std::size_t>(y * row + x * bits / 8), bits == 32 ? p : p & 0xFFFFFF, bits / 8);
      // Mask bits run from the highest bit of each byte: x = 9 sets 0x40 in the row's second byte.
      // The mask is written at both depths, so it agrees with the alpha at 32 bits.
      if ((p >> 24) == 0) b[mask + static_cast<std::size_t>(y * mask_row + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class Graphics : public FormsTest {};

// Each colour is painted into a one-pixel bitmap and read back through the platform call, so the
// brush and the encoding are checked together.
TEST_F(Graphics, NamedColoursAreBlueGreenRedAndSystemColoursFollowTheScheme) {
  struct Case {
    TColor colour;
    int r, g, b;
  };
  // The last two rows are plain numbers instead of names: 9599065 is 146 * 65536 + 120 * 256 + 89,
  // and 24 has only a red part.
  const Case cases[] = {
      {clBlack, 0, 0, 0},        {clWhite, 255, 255, 255}, {clGray, 128, 128, 128}, {clSilver, 192, 192, 192},
      {clFuchsia, 255, 0, 255},  {clAqua, 0, 255, 255},    {clYellow, 255, 255, 0}, {clBlue, 0, 0, 255},
      {clNavy, 0, 0, 128},       {clRed, 255, 0, 0},       {clLime, 0, 255, 0},     {clOlive, 128, 128, 0},
      {9599065, 89, 120, 146},   {24, 24, 0, 0},
  };
  EXPECT_EQ(clGray, 8421504);
  EXPECT_EQ(clSilver, 12632256);
  TBitmap b;
  b.SetSize(1, 1);
  for (const Case& c : cases) {
    b.Canvas()->Brush()->SetColor(c.colour);
    b.Canvas()->FillRect(Rect(0, 0, 1, 1));
    win::COLORREF p = win::GetPixel(b.Canvas()->Handle(), 0, 0);
    EXPECT_EQ(win::GetRValue(p), c.r) << c.colour;
    EXPECT_EQ(win::GetGValue(p), c.g) << c.colour;
    EXPECT_EQ(win::GetBValue(p), c.b) << c.colour;
  }
  // A system colour is compared with what the platform reports, not with fixed numbers, so the
  // check holds under any scheme.
  b.Canvas()->Brush()->SetColor(clBtnFace);
  b.Canvas()->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(win::GetPixel(b.Canvas()->Handle(), 0, 0), win::GetSysColor(win::COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clWindowText), win::GetSysColor(win::COLOR_WINDOWTEXT));
}

TEST_F(Graphics, FontSizesArePointsAt96DotsAndReachTheText) {
  struct Case {
    int points;
    int height;
  };
  // The height is points * 96 / 72, rounded and negated: 8 points give 10.67, so -11, and 7 give
  // 9.33, so -9. Reading the size back rounds again: 11 * 72 / 96 is 8.25, so 8.
  for (const Case& c : {Case{8, -11}, Case{7, -9}, Case{9, -12}, Case{10, -13}, Case{12, -16}}) {
    TFont f;
    f.SetSize(c.points);
    EXPECT_EQ(f.Height(), c.height) << c.points;
    EXPECT_EQ(f.Size(), c.points) << c.points;
  }
  TFont twelve_pixels;
  twelve_pixels.SetHeight(-12);
  EXPECT_EQ(twelve_pixels.Size(), 9);
  // The description reaches the platform's font: bold text is wider.
  TBitmap b;
  b.SetSize(200, 40);
  TCanvas* c = b.Canvas();
  c->Font()->SetName("MS Sans Serif");
  c->Font()->SetSize(8);
  int plain = c->TextWidth("Brightness");
  c->Font()->SetStyle({fsBold});
  int bold = c->TextWidth("Brightness");
  // The style stays bold here, so `big` and `bold` differ in size alone.
  c->Font()->SetSize(14);
  int big = c->TextWidth("Brightness");
  EXPECT_GT(bold, plain);
  EXPECT_GT(big, bold);
  EXPECT_GE(c->TextHeight("Ag"), 18);
}

TEST_F(Graphics, BitmapsLoadFromFilesAndDrawPlainStretchedAndTransparent) {
  TempDir dir;
  // A red square in an olive field; the bottom-left pixel is olive.
  write_bmp(dir / "pic.bmp", 8, 8, [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6 ? 0xFF0000u : 0x808000u; });
  auto* f = new TForm(Application);
  // Without a border and placed at 0, 0, the form's client coordinates equal screen coordinates,
  // which the pixel checks below rely on.
  f->SetBorderStyle(TFormBorderStyle::bsNone);
  f->SetBounds(0, 0, 200, 100);
  f->SetColor(clBlue);
  auto* plain = new TImage(f);
  plain->SetParent(f);
  plain->SetBounds(0, 0, 40, 40);
  plain->Picture()->LoadFromFile(dir / "pic.bmp");
  auto* stretched = new TImage(f);
  stretched->SetParent(f);
  stretched->SetBounds(50, 0, 40, 40);
  // The 8-pixel picture grows five times to 40, so its red square, 2 to 5 in the file, covers 10
  // to 29 in the control.
  stretched->SetStretch(true);
  stretched->Picture()->LoadFromFile(dir / "pic.bmp");
  auto* clear = new TImage(f);
  clear->SetParent(f);
  clear->SetBounds(100, 0, 8, 8);
  clear->SetTransparent(true);
  clear->Picture()->LoadFromFile(dir / "pic.bmp");
  ASSERT_EQ(plain->Picture()->Width(), 8);
  ASSERT_EQ(plain->Picture()->Height(), 8);
  // No transparent colour has been set, so the bitmap answers with the colour of its bottom-left
  // pixel.
  EXPECT_EQ(plain->Picture()->Bitmap()->TransparentColor(), clOlive);
  f->Show();
  hl::advance(0);
  EXPECT_EQ(screen_pixel(3, 3), clRed);
  EXPECT_EQ(screen_pixel(0, 7), clOlive);
  EXPECT_EQ(screen_pixel(20, 20), clBlue) << "beyond the picture the form shows";
  EXPECT_EQ(screen_pixel(50 + 20, 20), clRed) << "stretched: the square fills the middle";
  // Offset 4 still falls in the first source pixel, since 4 / 5 is 0, and that one is olive.
  EXPECT_EQ(screen_pixel(50 + 4, 4), clOlive);
  EXPECT_EQ(screen_pixel(100 + 3, 3), clRed);
  EXPECT_EQ(screen_pixel(100 + 0, 0), clBlue) << "transparent: the olive field is not painted";
  // A fixed transparent colour replaces the bottom-left pixel's.
  TBitmap* b = clear->Picture()->Bitmap();
  b->SetTransparentColor(clRed);
  clear->Invalidate();
  hl::advance(0);
  EXPECT_EQ(screen_pixel(100 + 3, 3), clBlue);
  EXPECT_EQ(screen_pixel(100 + 0, 0), clOlive);
}

TEST_F(Graphics, IconFilesLoadWithTheirMaskAndCopiesAreWholeIcons) {
  TempDir dir;
  // A red square with a green dot in a transparent field, 12 x 10.
  auto pixel = [](int x, int y) -> std::uint32_t {
    // The dot lies inside the red square, so it must be tested first.
    if (x == 5 && y == 4) return 0xFF00FF00u;
    // The field is white under its zero alpha, so a loader that ignored the mask would paint white
    // and fail the blue checks.
    return x >= 3 && x < 9 && y >= 2 && y < 8 ? 0xFFFF0000u : 0x00FFFFFFu;
  };
  const int depths[] = {32, 24};
  for (int bits : depths) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    // Each depth starts with a new display and application; this also deletes the form of the pass
    // before.
    SetUp();
    const std::string path = dir / ("pic" + std::to_string(bits) + ".ico");
    write_ico(path, 12, 10, bits, pixel);
    TIcon loaded;
    loaded.LoadFromFile(path);
    ASSERT_FALSE(loaded.Empty());
    EXPECT_EQ(loaded.Width(), 12);
    EXPECT_EQ(loaded.Height(), 10);
    auto* f = new TForm(Application);
    f->SetBorderStyle(TFormBorderStyle::bsNone);
    f->SetBounds(0, 0, 100, 40);
    f->SetColor(clBlue);
    auto* image = new TImage(f);
    image->SetParent(f);
    image->SetBounds(0, 0, 12, 10);
    image->Picture()->LoadFromFile(path);  // ".ico": read as an icon
    ASSERT_NE(dynamic_cast<TIcon*>(image->Picture()->Graphic()), nullptr);
    // A copy outlives the icon it was made from.
    auto* original = new TIcon(loaded);
    TIcon copy(*original);
    // Deleting the original before anything is drawn shows that the copy does not depend on it.
    delete original;
    auto* copied = new TImage(f);
    copied->SetParent(f);
    copied->SetBounds(50, 0, 12, 10);
    copied->Picture()->SetGraphic(&copy);
    f->Show();
    hl::advance(0);
    // The loaded icon and the copy must look the same. The points include the square's first
    // corner (3, 2) and the field diagonally past its last one (8, 7), so a shifted or flipped
    // image fails.
    for (int left : {0, 50}) {
      EXPECT_EQ(screen_pixel(left + 3, 2), clRed) << left;
      EXPECT_EQ(screen_pixel(left + 5, 4), clLime) << left;
      EXPECT_EQ(screen_pixel(left + 0, 0), clBlue) << left << ": the transparent field is not painted";
      EXPECT_EQ(screen_pixel(left + 9, 8), clBlue) << left;
    }
  }
}

// The icon holds an 8-pixel picture before each attempt, so its size afterwards tells the outcome:
// 6 means replaced, 8 means kept.
TEST_F(Graphics, AnIconKeepsItsPictureWhenAFileDoesNotLoad) {
  TempDir dir;
  write_ico(dir / "good.ico", 8, 8, 32, [](int, int) { return 0xFF0000FFu; });
  write_bmp(dir / "plain.bmp", 6, 6, [](int x, int y) { return x == 0 && y == 5 ? 0x808000u : 0xFF0000u; });
  std::ofstream(dir / "garbage.ico") << "this is no icon";
  // The same bytes load as plain.bmp and are refused under this name, so the extension decides how
  // a file is read.
  std::filesystem::copy_file(dir / "plain.bmp", dir / "bitmap.ico");
  struct Case {
    std::string file;
    std::string error;  // the start of the message, empty when the file loads
    int size;
  };
  const Case cases[] = {
      {"plain.bmp", "", 6},  // a bitmap: its bottom-left colour is left out
      {"missing.ico", "Cannot open file ", 8},
      {"garbage.ico", "Icon image is not valid (", 8},
      {"bitmap.ico", "Icon image is not valid (", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TIcon icon;
    icon.LoadFromFile(dir / "good.ico");
    std::string error;
    try {
      icon.LoadFromFile(dir / c.file);
    } catch (const Exception& e) {
      error = e.Message();
    }
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    // With an empty expected text the prefix check above passes for any message, so this line is
    // what catches an unexpected error.
    EXPECT_EQ(error.empty(), c.error.empty()) << error;
    EXPECT_FALSE(icon.Empty());
    EXPECT_EQ(icon.Width(), c.size);
    EXPECT_EQ(icon.Height(), c.size);
  }
}

TEST_F(Graphics, APictureTakenFromTheClipboardIsACopyOfItsBitmap) {
  TPicture p;
  Clipboard()->SetAsText("no picture here");
  // A clipboard holding only text is refused with an exception, and the picture stays empty.
  EXPECT_THROW(p.Assign(Clipboard()), EInvalidGraphic);
  EXPECT_EQ(p.Graphic(), nullptr);
  TBitmap snap;
  snap.SetSize(160, 120);
  snap.Canvas()->Brush()->SetColor(clLime);
  snap.Canvas()->FillRect(Rect(0, 0, 160, 120));
  snap.Canvas()->Brush()->SetColor(clRed);
  snap.Canvas()->FillRect(Rect(10, 10, 20, 20));
  Clipboard()->Assign(snap);
  EXPECT_TRUE(Clipboard()->HasFormat(win::CF_BITMAP));
  p.Assign(Clipboard());
  ASSERT_EQ(p.Width(), 160);
  ASSERT_EQ(p.Height(), 120);
  TCanvas* c = p.Bitmap()->Canvas();
  EXPECT_EQ(c->Pixels(15, 15), clRed);
  EXPECT_EQ(c->Pixels(100, 100), clLime);
  // Changing the source afterwards leaves the copy alone.
  snap.Canvas()->FillRect(Rect(0, 0, 160, 120));
  // The brush of `snap` is still red, so this pixel would have turned red if the two shared their
  // pixels.
  EXPECT_EQ(c->Pixels(100, 100), clLime);
}

}  // namespace
}  // namespace forms_test
