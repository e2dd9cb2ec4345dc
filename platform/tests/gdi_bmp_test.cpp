// Bitmap files: every depth survives a write and a read, hand-made files in
// the other layouts (top-down, core header, bit fields, RLE4, RLE8) decode
// to the expected pixels, malformed files are refused with a message, and
// LoadImage maps Windows paths and reports why a load failed.
#include "gdi/bitmap.h"
#include "gdi/bmp.h"

#include <win/gdi.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace win;
using platform::Surface;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Writes a bitmap file field by field, independently of the codec, so that
// fixtures can be made exactly as wrong as a case needs.
struct BmpFile {
  // Doubles as the claimed header size and the choice of layout. 12 writes the core header with
  // its 16-bit sizes; any other value writes the full 40 bytes of fields and pads with zeros up to
  // the claim. A value such as 20 therefore only lies in the size field, with 40 bytes still
  // following it.
  std::uint32_t header = 40;
  // A negative height marks a top-down image, as in the format itself. With the defaults a row is
  // 2 * 3 = 6 bytes, padded to 8.
  std::int32_t width = 2, height = 2;
  std::uint16_t planes = 1, bits = 24;
  std::uint32_t compression = 0;
  // Unset, the header reports the size of palette; set it to make the count disagree with the
  // table actually written. A core header has no such field, so it is ignored there.
  std::optional<std::uint32_t> colors_used;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;    // written after a 40-byte header
  // Copied to the file as it stands: the case supplies row padding, row order and any RLE codes
  // itself.
  Bytes pixels;
  // Changes only the number in the file header, never where the pixels go. They follow the palette
  // directly, so a case that wants a gap has to put the filler bytes at the front of pixels.
  std::optional<std::uint32_t> off_bits;
  std::optional<std::size_t> cut;  // truncate the file to this many bytes

  // Little-endian, keeping only the low 16 bits of v; u32 relies on that for its upper half.
  static void u16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  static void u32(Bytes& b, std::uint32_t v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
  }
  // The DIB part is built first because the file header in front of it holds the total size and
  // the pixel offset, and both depend on how long the header, masks and palette turned out.
  Bytes bytes() const {
    Bytes dib;
    u32(dib, header);
    if (header == 12) {
      u16(dib, static_cast<std::uint32_t>(width));
      u16(dib, static_cast<std::uint32_t>(height));
      u16(dib, planes);
      u16(dib, bits);
    } else {
      u32(dib, static_cast<std::uint32_t>(width));
      u32(dib, static_cast<std::uint32_t>(height));
      u16(dib, planes);
      u16(dib, bits);
      u32(dib, compression);
      u32(dib, static_cast<std::uint32_t>(pixels.size()));
      u32(dib, 3780);
      u32(dib, 3780);
      u32(dib, colors_used.value_or(static_cast<std::uint32_t>(palette.size())));
      u32(dib, 0);
      while (dib.size() < header) dib.push_back(0);
      // Headers of 52 bytes or more hold the masks inside, from offset 40. The zero padding above
      // has already made room: the last byte written is 40 + 4 * 2 + 3 = 51.
      if (header >= 52)
        for (std::size_t i = 0; i < masks.size() && i < 3; ++i)
          for (int k = 0; k < 4; ++k) dib[40 + 4 * i + k] = static_cast<std::uint8_t>(masks[i] >> (8 * k));
    }
    // With a 40-byte header the masks lie between header and palette. They become part of dib, so
    // the default pixel offset skips them.
    if (header == 40)
      for (std::uint32_t m : masks) u32(dib, m);
    // Entries are stored blue, green, red. The core header's table has three bytes per entry, the
    // others add a fourth zero byte.
    for (std::uint32_t c : palette) {
      dib.push_back(static_cast<std::uint8_t>(c));
      dib.push_back(static_cast<std::uint8_t>(c >> 8));
      dib.push_back(static_cast<std::uint8_t>(c >> 16));
      if (header != 12) dib.push_back(0);
    }
    Bytes file{'B', 'M'};
    u32(file, static_cast<std::uint32_t>(14 + dib.size() + pixels.size()));
    u32(file, 0);
    // 14 is the length of this file header: 2 bytes of signature and three 32-bit fields.
    u32(file, off_bits.value_or(static_cast<std::uint32_t>(14 + dib.size())));
    file.insert(file.end(), dib.begin(), dib.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    // Cutting comes last, so the size and offset fields still describe the whole file, and a cut
    // beyond the end changes nothing.
    if (cut && *cut < file.size()) file.resize(*cut);
    return file;
  }
};

std::vector<std::uint32_t> rows_of(const Surface& s) { return s.pixels; }

// Fills a surface from colors in a repeatable order; colors must not be empty, since its size is
// the divisor. With 16 colours, pixel (2, 1) takes index (14 + 3) % 16 = 1. As 7 and 16 share no
// factor, 16 neighbours in a row show all 16 colours.
Surface pattern(int w, int h, const std::vector<std::uint32_t>& colors) {
  Surface s;
  s.resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.row(y)[x] = colors[static_cast<std::size_t>(x * 7 + y * 3) % colors.size()];
  return s;
}

}  // namespace

TEST(GdiBmp, EveryDepthRoundTripsPixelExactWhereTheDepthHoldsTheColours) {
  // Odd widths exercise row padding at every depth.
  struct Case {
    int bits;
    std::vector<std::uint32_t> colors;
  };
  // One colour set per depth, each chosen so that the depth can hold it without loss; otherwise
  // the exact comparison below could not hold.
  std::vector<std::uint32_t> c16, c200, c555, many;
  // No channel carries into the next: at i = 15 the bytes are 17 * 15 = 0xFF, 15 * 15 = 0xE1 and 7
  // * 15 = 0x69, giving 0xFFE169.
  for (int i = 0; i < 16; ++i) c16.push_back(static_cast<std::uint32_t>(i * 0x110F07));
  // The multiplier is odd, so its products stay distinct modulo 2^24: 200 different colours, which
  // fit a 256-entry palette.
  for (int i = 0; i < 200; ++i) c200.push_back(static_cast<std::uint32_t>((i * 0x3A1F27) & 0xFFFFFF));
  for (int i = 0; i < 32; ++i) {
    // Widens 5 bits to 8 by repeating the top bits at the bottom: 31 becomes 248 | 7 = 255 and 16
    // becomes 128 | 4 = 132. Dropping the low three bits and widening again gives the same value.
    const std::uint32_t v = static_cast<std::uint32_t>((i << 3) | (i >> 2));  // exact in 5 bits
    // Green runs against red and blue, so the first entry is 0x00FF00 and the last 0xFF00FF; a
    // green channel mixed up with its neighbours would show.
    c555.push_back(v << 16 | ((31 - i) << 3 | (31 - i) >> 2) << 8 | v);
  }
  // The unsigned factor makes the multiplication wrap instead of overflowing a signed int.
  for (int i = 0; i < 1000; ++i) many.push_back(static_cast<std::uint32_t>((i * 0x9E3779B1u) & 0xFFFFFF));
  const Case cases[] = {{1, {0x000000, 0xFFFFFF}}, {4, c16}, {8, c200}, {16, c555}, {24, many}, {32, many}};
  for (const Case& c : cases) {
    // Width 32 is the opposite case: its rows are a multiple of four bytes at every depth, from 4
    // bytes at 1 bit to 96 at 24 bits, so no padding may be added.
    for (int width : {1, 13, 32}) {
      SCOPED_TRACE("bits " + std::to_string(c.bits) + " width " + std::to_string(width));
      const Surface src = pattern(width, 5, c.colors);
      std::string error;
      const Bytes file = platform::encode_bmp(src, c.bits, {}, &error);
      ASSERT_FALSE(file.empty()) << error;
      platform::ImageResult back = platform::load_bmp(file);
      // Must be an ASSERT, because the checks below dereference image.
      ASSERT_TRUE(back) << back.error;
      EXPECT_EQ(back.image->bits, c.bits);
      EXPECT_EQ(back.image->pixels.width, width);
      EXPECT_EQ(back.image->pixels.height, 5);
      EXPECT_EQ(rows_of(back.image->pixels), rows_of(src));
      // Indexed files come back with a full table of 2, 16 or 256 entries, even when the picture
      // is one pixel wide and uses five colours at most.
      if (c.bits <= 8) {
        EXPECT_EQ(back.image->palette.size(), std::size_t{1} << c.bits);
      }
    }
  }
}

TEST(GdiBmp, WritesAFileAndReadsItBack) {
  const auto dir = std::filesystem::path(TELVANA_TEST_DIR) / "gdi_bmp_files";
  std::filesystem::create_directories(dir);
  const Surface src = pattern(9, 4, {0xFF00FF, 0x808080, 0x123456});
  std::string error;
  ASSERT_TRUE(platform::write_bmp((dir / "strip.bmp").string(), src, 8, {}, &error)) << error;
  platform::ImageResult back = platform::load_bmp_file((dir / "strip.bmp").string());
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.image->pixels.pixels, src.pixels);
  EXPECT_EQ(back.image->bits, 8);
  // A folder that does not exist: a message, and no file left behind.
  EXPECT_FALSE(platform::write_bmp((dir / "missing" / "x.bmp").string(), src, 24, {}, &error));
  // The message has to contain the name of the folder that could not be reached.
  EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(GdiBmp, GivenPaletteIsKeptAndForeignColoursTakeTheNearestEntry) {
  const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  Surface src;
  src.resize(3, 1);
  // Off from red by 15, 16 and 16, but from black by 240, 16 and 16.
  src.row(0)[0] = 0xF01010;  // nearest red
  src.row(0)[1] = 0x0000FF;
  src.row(0)[2] = 0x101010;  // nearest black
  platform::ImageResult back = platform::load_bmp(platform::encode_bmp(src, 8, palette));
  ASSERT_TRUE(back) << back.error;
  ASSERT_EQ(back.image->palette.size(), 256u);  // written whole
  // Only the four given entries are compared, in their order; what fills the rest of the table is
  // left open.
  EXPECT_EQ(std::vector<std::uint32_t>(back.image->palette.begin(), back.image->palette.begin() + 4), palette);
  EXPECT_EQ(back.image->pixels.pixels, (std::vector<std::uint32_t>{0xFF0000, 0x0000FF, 0x000000}));

  std::string error;
  // One bit can address two entries, so a palette of four is refused rather than cut. A refusal
  // shows as an empty result with the reason in error.
  EXPECT_TRUE(platform::encode_bmp(src, 1, palette, &error).empty());
  EXPECT_NE(error.find("palette"), std::string::npos);
  // Neither a depth the format lacks nor a surface without pixels yields a file.
  EXPECT_TRUE(platform::encode_bmp(src, 7, {}, &error).empty());
  EXPECT_TRUE(platform::encode_bmp(Surface{}, 24, {}, &error).empty());
}

TEST(GdiBmp, TooManyColoursForTheDepthAreQuantisedClosely) {
  // A smooth 4096-colour gradient into 256 colours.
  Surface src;
  src.resize(64, 64);
  // Red gives x and green gives y, so all 64 * 64 colours differ and the encoder has to choose 256
  // entries by itself.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      src.row(y)[x] = static_cast<std::uint32_t>((x * 4) << 16 | (y * 4) << 8 | ((x + y) * 2));
  platform::ImageResult back = platform::load_bmp(platform::encode_bmp(src, 8));
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.image->palette.size(), 256u);
  int worst = 0;
  for (std::size_t i = 0; i < src.pixels.size(); ++i)
    for (int shift : {0, 8, 16}) {
      // Channels are converted to int before subtracting, since an unsigned difference would wrap
      // below zero.
      const int a = static_cast<int>((src.pixels[i] >> shift) & 0xFF);
      const int b = static_cast<int>((back.image->pixels.pixels[i] >> shift) & 0xFF);
      worst = std::max(worst, std::abs(a - b));
    }
  // The largest error in any one channel, not an average. A 4 by 4 block of neighbours spans 12
  // levels in each channel and 256 such blocks cover the picture, so the bound leaves room for a
  // less even split.
  EXPECT_LE(worst, 24);
}

TEST(GdiBmp, HandMadeLayoutsDecodeToTheirPixels) {
  const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;
  struct Case {
    const char* name;
    BmpFile file;
    int w, h;
    std::vector<std::uint32_t> expect;  // top row first
  };
  std::vector<Case> cases;
  {
    BmpFile f;  // 24-bit top-down, rows padded to 8 bytes
    f.height = -2;
    // Pixels are stored blue, green, red, so 0, 0, 255 is red. The two zeros after each pair of
    // pixels are the row padding.
    f.pixels = {0, 0, 255, 0, 255, 0, 0, 0, /* row 2 */ 255, 0, 0, 255, 255, 255, 0, 0};
    cases.push_back({"top-down 24", f, 2, 2, {R, G, B, W}});
  }
  {
    BmpFile f;  // 24-bit bottom-up: the first row in the file is the bottom one
    // The same bytes as the top-down case; only the sign of the height differs, so the expected
    // rows swap.
    f.pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    cases.push_back({"bottom-up 24", f, 2, 2, {B, W, R, G}});
  }
  {
    BmpFile f;  // core header, 8-bit, three-byte palette entries
    f.header = 12;
    f.bits = 8;
    f.width = 3;
    f.height = 1;
    // A core header has no colour count, so the table is written at the full 256 entries for 8
    // bits.
    f.palette.assign(256, 0);
    f.palette[1] = R;
    f.palette[2] = B;
    f.pixels = {2, 1, 0, 0};
    cases.push_back({"core 8", f, 3, 1, {B, R, K}});
  }
  {
    BmpFile f;  // core header, 4-bit, a table of three entries: the pixel offset tells
    f.header = 12;
    f.bits = 4;
    f.width = 3;
    f.height = 1;
    // Three entries of three bytes put the pixels at 14 + 12 + 9 = 35. A full table of 16 would
    // end at 74, so a reader that assumed one would run past this file.
    f.palette = {K, R, B};
    // The high nibble is the left pixel: 2, 1, then 0 from the second byte.
    f.pixels = {0x21, 0x00, 0, 0};
    cases.push_back({"core 4, short table", f, 3, 1, {B, R, K}});
  }
  {
    BmpFile f;  // 16-bit 5-6-5 through bit fields after a 40-byte header
    f.bits = 16;
    f.compression = BI_BITFIELDS;
    f.masks = {0xF800, 0x07E0, 0x001F};
    f.height = 1;
    // Little-endian words 0xF800 and 0x07E0: all of red, then all of green. Full 5-bit and 6-bit
    // fields must both widen to 255.
    f.pixels = {0x00, 0xF8, 0xE0, 0x07};
    cases.push_back({"565", f, 2, 1, {R, G}});
  }
  {
    BmpFile f;  // 32-bit with masks in a v5 header, alpha in the low byte
    f.header = 124;
    f.bits = 32;
    f.compression = BI_BITFIELDS;
    f.masks = {0xFF000000, 0x00FF0000, 0x0000FF00};
    f.width = 1;
    f.height = 1;
    // Read as a little-endian word this is 0x1020307F. The low byte belongs to no mask and must
    // not reach the pixel.
    f.pixels = {0x7F, 0x30, 0x20, 0x10};  // r 0x10, g 0x20, b 0x30
    cases.push_back({"v5 masks", f, 1, 1, {0x102030}});
  }
  {
    BmpFile f;  // 1-bit with a two-colour palette
    f.bits = 1;
    f.width = 10;
    f.height = 1;
    f.palette = {R, B};
    // The highest bit is the leftmost pixel; the ninth and tenth pixels come from the top two bits
    // of the second byte.
    f.pixels = {0b10100000, 0b01000000, 0, 0};
    cases.push_back({"1 bit", f, 10, 1, {B, R, B, R, R, R, R, R, R, B}});
  }
  {
    BmpFile f;  // RLE8: run, absolute run, end of line, delta, end of bitmap
    f.bits = 8;
    f.compression = BI_RLE8;
    f.width = 4;
    f.height = 3;
    f.palette = {K, R, G, B};
    f.pixels = {2, 1, 1, 2, 1, 3, 0, 0,  // bottom row: R R G B
                0, 2, 2, 0,              // row 1: skip two pixels
                2, 3,                    // row 1: B B
                0, 0,                    // end of line
                0, 4, 3, 2, 1, 0,        // top row: absolute B G R K
                0, 1};
    // Listed top row first, the reverse of the stream. The two pixels the delta skipped come out
    // as palette entry 0.
    cases.push_back({"RLE8", f, 4, 3, {B, G, R, K, K, K, B, B, R, R, G, B}});
  }
  {
    BmpFile f;  // RLE4: nibbles alternate inside a run; absolute runs pad to words
    f.bits = 4;
    f.compression = BI_RLE4;
    f.width = 7;
    f.height = 1;
    f.palette = {K, R, G, B};
    // The run 3, 0x12 gives 1, 2, 1. The absolute run of three takes 3, 2, 1 from 0x32, 0x10 and
    // leaves the last nibble unused. The run 1, 0x20 gives the seventh pixel.
    f.pixels = {3, 0x12, 0, 3, 0x32, 0x10, 1, 0x20, 0, 1};
    cases.push_back({"RLE4", f, 7, 1, {R, G, R, B, G, R, G}});
  }
  {
    BmpFile f;  // pixels placed four bytes after the header, the gap filled with junk
    f.height = 1;
    // The header ends at 54 and the pixels begin at 58; a reader that ignored the offset would
    // decode the 0xEE filler.
    f.off_bits = 14 + 40 + 4;
    f.pixels = {0xEE, 0xEE, 0xEE, 0xEE, 0, 255, 0, 255, 255, 255, 0, 0};
    cases.push_back({"gap before pixels", f, 2, 1, {G, W}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = c.file.bytes();
    platform::ImageResult r = platform::load_bmp(file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.image->pixels.width, c.w);
    EXPECT_EQ(r.image->pixels.height, c.h);
    EXPECT_EQ(r.image->pixels.pixels, c.expect);

    // The clipboard's round trip: file -> packed DIB -> file keeps the pixels.
    std::string error;
    // A packed DIB has no file header and so no pixel offset. The cases with a gap or a short core
    // table survive only if the conversion leaves the pixels where load_dib can find them.
    const Bytes dib = platform::dib_from_bmp_file(file, &error);
    ASSERT_FALSE(dib.empty()) << error;
    platform::ImageResult packed = platform::load_dib(dib);
    ASSERT_TRUE(packed) << packed.error;
    EXPECT_EQ(packed.image->pixels.pixels, c.expect);
    const Bytes again = platform::bmp_file_from_dib(dib, &error);
    ASSERT_FALSE(again.empty()) << error;
    platform::ImageResult reread = platform::load_bmp(again);
    ASSERT_TRUE(reread) << reread.error;
    EXPECT_EQ(reread.image->pixels.pixels, c.expect);
  }
  // What cannot be read is not wrapped or unwrapped either.
  std::string error;
  BmpFile short_file;
  // Leaves the 14-byte file header and 26 of the 40 header bytes.
  short_file.cut = 40;
  EXPECT_TRUE(platform::dib_from_bmp_file(short_file.bytes(), &error).empty());
  EXPECT_FALSE(error.empty());
  // Cleared so that the last check proves the second call set its own message.
  error.clear();
  // Four bytes that claim a 40-byte header and then end.
  EXPECT_TRUE(platform::bmp_file_from_dib(Bytes{40, 0, 0, 0}, &error).empty());
  EXPECT_FALSE(error.empty());
}

TEST(GdiBmp, MalformedFilesAreRefusedWithAMessage) {
  // A valid 4 by 2 image at 8 bits, whose rows need no padding. Each call returns a fresh copy, so
  // a case can spoil one field without touching the others.
  auto base = [] {
    BmpFile f;
    f.bits = 8;
    f.width = 4;
    f.height = 2;
    f.palette = {0, 0xFFFFFF};
    f.pixels.assign(8, 1);
    return f;
  };
  auto rle = [](Bytes data) {
    BmpFile f;
    f.bits = 8;
    f.compression = BI_RLE8;
    f.width = 4;
    f.height = 2;
    f.palette = {0, 0xFFFFFF};
    f.pixels = std::move(data);
    return f;
  };
  ASSERT_TRUE(platform::load_bmp(base().bytes()));  // the cases below break one thing each
  ASSERT_TRUE(platform::load_bmp(rle({4, 1, 0, 0, 4, 1, 0, 1}).bytes()));
  struct Case {
    const char* name;
    Bytes bytes;
    // A fragment the message must contain. It ties each case to its own reason, so a file refused
    // on other grounds fails the test.
    const char* says;
  };
  // Sizes behind some cases: 200 palette entries need 800 bytes where 8 follow the header; an
  // offset of 58 falls inside a two-entry table that ends at 62; cutting at 58 leaves 4 of the 12
  // mask bytes. The most negative height has no positive counterpart in 32 bits, so it cannot
  // simply be negated.
  std::vector<Case> cases;
  auto add = [&](const char* name, BmpFile f, const char* says) { cases.push_back({name, f.bytes(), says}); };
  cases.push_back({"empty", {}, "short"});
  cases.push_back({"signature only", {'B', 'M'}, "short"});
  {
    // Patched in the finished bytes, because BmpFile writes the signature itself.
    Bytes b = base().bytes();
    b[0] = 'P';
    cases.push_back({"no signature", b, "BM"});
  }
  { BmpFile f = base(); f.cut = 30; add("header cut", f, "truncated"); }
  { BmpFile f = base(); f.header = 20; add("header size", f, "header size"); }
  { BmpFile f = base(); f.width = 0; add("zero width", f, "width"); }
  { BmpFile f = base(); f.width = -4; add("negative width", f, "width"); }
  { BmpFile f = base(); f.height = 0; add("zero height", f, "height"); }
  { BmpFile f = base(); f.width = 30000; f.height = 30000; add("huge area", f, "too large"); }
  { BmpFile f = base(); f.width = 0x7FFFFFFF; f.height = 2; add("huge width", f, "too large"); }
  { BmpFile f = base(); f.height = static_cast<std::int32_t>(0x80000000u); add("most negative height", f, "too large"); }
  { BmpFile f = base(); f.planes = 2; add("planes", f, "planes"); }
  { BmpFile f = base(); f.bits = 7; add("odd depth", f, "depth"); }
  { BmpFile f = base(); f.bits = 24; f.compression = BI_RLE8; add("RLE8 at 24 bits", f, "RLE8"); }
  { BmpFile f = base(); f.compression = BI_RLE4; add("RLE4 at 8 bits", f, "RLE4"); }
  { BmpFile f = base(); f.bits = 24; f.compression = BI_BITFIELDS; f.palette.clear(); add("masks at 24 bits", f, "bit-field"); }
  { BmpFile f = base(); f.compression = 4; add("JPEG inside", f, "JPEG"); }
  { BmpFile f = base(); f.compression = 9; add("unknown compression", f, "compression"); }
  { BmpFile f = rle({4, 1, 0, 1}); f.height = -2; add("top-down RLE", f, "top-down"); }
  { BmpFile f = base(); f.colors_used = 300; add("palette over 256", f, "colour table"); }
  { BmpFile f = base(); f.bits = 4; f.colors_used = 17; f.pixels.assign(8, 0); add("palette over 16", f, "colour table"); }
  { BmpFile f = base(); f.colors_used = 200; f.pixels.clear(); add("palette cut", f, "colour table"); }
  { BmpFile f = base(); f.off_bits = 14 + 40 + 4; add("pixels inside palette", f, "colour table"); }
  { BmpFile f = base(); f.off_bits = 100000; add("pixels past the end", f, "past the end"); }
  { BmpFile f = base(); f.pixels.resize(5); add("pixels cut", f, "truncated pixel data"); }
  { BmpFile f = base(); f.bits = 16; f.palette.clear(); f.compression = BI_BITFIELDS; f.masks = {0xF00F, 0x0FF0, 0}; f.pixels.assign(16, 0); add("mask gap", f, "contiguous"); }
  { BmpFile f = base(); f.bits = 32; f.palette.clear(); f.compression = BI_BITFIELDS; f.masks = {0xFF00, 0xFFF0, 0xF}; f.pixels.assign(32, 0); add("masks overlap", f, "overlap"); }
  { BmpFile f = base(); f.bits = 16; f.palette.clear(); f.compression = BI_BITFIELDS; f.masks = {0xF0000, 0xF0, 0xF}; f.pixels.assign(16, 0); add("mask wider than pixel", f, "wider"); }
  { BmpFile f = base(); f.bits = 16; f.palette.clear(); f.compression = BI_BITFIELDS; f.cut = 14 + 40 + 4; add("masks cut", f, "masks"); }
  // Five pixels in a row of four: a run may not wrap into the next row.
  add("RLE run past the row", rle({5, 1, 0, 1}), "past the edge");
  // The zero after the five ones is the pad byte that brings an odd absolute run to a whole word.
  add("RLE absolute run past the row", rle({0, 5, 1, 1, 1, 1, 1, 0, 0, 1}), "past the edge");
  add("RLE absolute run past the data", rle({0, 4, 1, 1}), "ends inside");
  // Both rows are complete, yet the stream is refused because its closing 0, 1 is absent.
  add("RLE without end", rle({4, 1, 0, 0, 4, 1}), "end-of-bitmap");
  // Moves one pixel right and five rows on in an image of two rows.
  add("RLE delta outside", rle({0, 2, 1, 5, 0, 1}), "delta");
  add("RLE delta cut", rle({0, 2, 1}), "delta");
  // Three ends of line in an image of two rows. The next case shows that two are accepted and that
  // the error then comes from drawing a pixel there, so it is the third one that is refused here.
  add("RLE lines below the image", rle({0, 0, 0, 0, 0, 0, 0, 1}), "end-of-line");
  add("RLE pixels below the image", rle({0, 0, 0, 0, 1, 1, 0, 1}), "past the edge");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ImageResult r = platform::load_bmp(c.bytes);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

TEST(GdiBmp, LoadImageMapsWindowsPathsAndSaysWhyItFailed) {
  const auto dir = std::filesystem::path(TELVANA_TEST_DIR) / "gdi_loadimage";
  // Clears what an earlier run left, so that no old file can satisfy a lookup.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Designs");
  const Surface src = pattern(6, 3, {0xFF00FF, 0x000080});
  ASSERT_TRUE(platform::write_bmp((dir / "Designs" / "1oce.bmp").string(), src, 24));
  {
    // The block closes the stream, which flushes the text to disk before it is loaded. The text
    // starts with BM, so the signature alone does not give it away.
    std::ofstream bad(dir / "bad.bmp", std::ios::binary);
    bad << "BM this is not a bitmap";
  }
  const std::string base = dir.string();

  // Backslashes and a different case reach the file.
  const std::string win_path = base + "\\designs\\1OCE.BMP";
  HBITMAP b = reinterpret_cast<HBITMAP>(LoadImage(nullptr, win_path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(b, nullptr) << platform::last_image_error();
  BITMAP bm;
  // GetObject returns the number of bytes it stored, so a full BITMAP is expected.
  ASSERT_EQ(GetObject(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 6);
  EXPECT_EQ(bm.bmHeight, 3);
  EXPECT_EQ(platform::bitmap_surface(b)->pixels, src.pixels);
  DeleteObject(b);

  // Asked size: scaled.
  b = reinterpret_cast<HBITMAP>(LoadImage(nullptr, win_path.c_str(), IMAGE_BITMAP, 12, 6, LR_LOADFROMFILE));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(platform::bitmap_surface(b)->width, 12);
  EXPECT_EQ(platform::bitmap_surface(b)->height, 6);
  DeleteObject(b);

  EXPECT_EQ(LoadImage(nullptr, (base + "/nothing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(platform::last_image_error_kind(), platform::ImageLoadError::not_found);
  EXPECT_NE(std::string(platform::last_image_error()).find("nothing.bmp"), std::string::npos);

  EXPECT_EQ(LoadImage(nullptr, (base + "/bad.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(platform::last_image_error_kind(), platform::ImageLoadError::invalid);
  EXPECT_NE(std::string(platform::last_image_error()).find("bad.bmp"), std::string::npos);

  // The name exists but is a folder, which must be told apart from a missing file.
  std::filesystem::create_directories(dir / "folder.bmp");
  EXPECT_EQ(LoadImage(nullptr, (base + "/folder.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(platform::last_image_error_kind(), platform::ImageLoadError::unreadable);

  // A bitmap is no icon; icons come only from files.
  EXPECT_EQ(LoadImage(nullptr, win_path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(platform::last_image_error_kind(), platform::ImageLoadError::invalid);
  // Without LR_LOADFROMFILE the string is not taken as a path, so the same name fails for a
  // different reason.
  EXPECT_EQ(LoadImage(nullptr, win_path.c_str(), IMAGE_ICON, 0, 0, 0), nullptr);
  EXPECT_EQ(platform::last_image_error_kind(), platform::ImageLoadError::unsupported);
}

// A few bytes of RLE may claim any size: the header is held to the use's
// limit before a pixel is allocated. Wallpapers and clipboard DIBs take
// kMaxBmpPixels, pictures a window loads from a file kMaxPicturePixels.
TEST(GdiBmp, BitmapBombsAreRefusedByTheirHeaderForTheirUse) {
  const auto dir = std::filesystem::path(TELVANA_TEST_DIR) / "gdi_bombs";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Builds a file of 14 + 40 + 8 + 2 = 64 bytes whatever size it claims. Any depth other than 8 is
  // marked RLE4, so only 4 and 8 make sense here.
  auto bomb = [](std::uint16_t bits, std::int32_t w, std::int32_t h) {
    BmpFile f;
    f.bits = bits;
    f.compression = bits == 8 ? BI_RLE8 : BI_RLE4;
    f.width = w;
    f.height = h;
    f.palette = {0, 0xFFFFFF};
    f.pixels = {0, 1};  // end of bitmap at once: the rest is background
    return f.bytes();
  };
  struct Case {
    const char* name;
    std::uint16_t bits;
    std::int32_t w, h;
    bool any_bitmap, picture;  // accepted by load_bmp, by LoadImage
  };
  // The areas bracket both limits. Pictures pass at 3840 * 2160 = 8,294,400 pixels and fail at
  // 4096 * 4096 = 16,777,216; other bitmaps pass at 33,177,600 and fail at about 1.07 billion. The
  // last case has just 80,000 pixels, so it is the length of its side that refuses it.
  const Case cases[] = {
      {"4K screen, RLE4", 4, 3840, 2160, true, true},
      {"a long strip", 8, 32767, 200, true, true},
      {"4096 x 4096, RLE8", 8, 4096, 4096, true, false},
      {"8K, RLE8", 8, 7680, 4320, true, false},
      {"32767 x 32767, RLE8", 8, 32767, 32767, false, false},
      {"wider than any side", 4, 40000, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = bomb(c.bits, c.w, c.h);
    ASSERT_LT(file.size(), 1200u);
    platform::ImageResult r = platform::load_bmp(file);
    EXPECT_EQ(static_cast<bool>(r), c.any_bitmap) << r.error;
    if (!r) {
      EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
    }

    const std::string path = (dir / "bomb.bmp").string();
    {
      // Each case overwrites the same file, and the stream must be closed before LoadImage opens
      // it.
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    auto h = reinterpret_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    EXPECT_EQ(h != nullptr, c.picture) << platform::last_image_error();
    if (h) {
      // An accepted file gets the full size its header claims, although its data draws nothing.
      // The handle is released at once so that large surfaces do not pile up over the loop.
      EXPECT_EQ(platform::bitmap_surface(h)->width, c.w);
      DeleteObject(h);
    } else {
      EXPECT_EQ(platform::last_image_error_kind(), platform::ImageLoadError::invalid);
      EXPECT_NE(std::string(platform::last_image_error()).find("too large"), std::string::npos)
          << platform::last_image_error();
    }
  }
}

// A picture's name may be a FIFO nobody writes to, a folder or a device
// that never ends: each is refused at once, as a bitmap and as an icon.
TEST(GdiBmp, OnlyRegularFilesAreReadAsPicturesAndNothingBlocks) {
  const auto dir = std::filesystem::path(TELVANA_TEST_DIR) / "gdi_not_files";
  // Also needed for a second run, since mkfifo fails when the name already exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.bmp");
  const std::string fifo = (dir / "fifo.bmp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches its end,
  // so a reader without the check would hang the test rather than fail it. /dev/null ends at once
  // and must still be refused for what it is, not as an empty file.
  const std::string names[] = {fifo, (dir / "folder.bmp").string(), "/dev/zero", "/dev/null"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    for (UINT type : {IMAGE_BITMAP, IMAGE_ICON}) {
      EXPECT_EQ(LoadImage(nullptr, name.c_str(), type, 0, 0, LR_LOADFROMFILE), nullptr);
      EXPECT_EQ(platform::last_image_error_kind(), platform::ImageLoadError::unreadable);
      EXPECT_NE(std::string(platform::last_image_error()).find("not a regular file"), std::string::npos)
          << platform::last_image_error();
    }
    // The direct loader has to refuse the same names with the same wording, not just LoadImage.
    platform::ImageResult r = platform::load_bmp_file(name);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
  }
}
