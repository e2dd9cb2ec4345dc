// BMP and packed-DIB codec; see bmp.h for what is accepted and written.
//
// Decoding keeps one rule: every read goes through Bytes, which checks the
// offset against the span first, and every size is computed in 64 bits and
// compared with kMaxBmpPixels or the data length before anything is
// allocated or read.
#include "gdi/bmp.h"

#include "files/read_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <unistd.h>

namespace platform {
namespace {

// Converts between BMP or packed-DIB bytes and 32-bit surfaces. The loading functions lead to
// decode_dib: load_bmp strips the 14-byte file header and passes the pixel offset on, while
// load_dib passes none and so expects the pixels right after the colour table. decode_dib
// validates header, masks and table before it allocates pixels, and can report where the parts
// lie, which the two container conversions use to add or remove the file header. Encoding picks a
// palette if none is given, builds the DIB, prepends the file header and writes through a
// temporary file.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kPng = 5,
                        kAlphaBitfields = 6;

// A view that does not own its bytes, with little-endian readers. u16, u32 and i32 index without
// checking, so has() must have covered the range first.
struct Bytes {
  std::span<const std::uint8_t> d;
  // Comparing `n` with what remains after `off` avoids the sum off + n, which could overflow; the
  // first test keeps the subtraction from wrapping.
  bool has(std::uint64_t off, std::uint64_t n) const { return off <= d.size() && n <= d.size() - off; }
  std::uint16_t u16(std::size_t off) const { return static_cast<std::uint16_t>(d[off] | (d[off + 1] << 8)); }
  std::uint32_t u32(std::size_t off) const {
    return static_cast<std::uint32_t>(d[off]) | (static_cast<std::uint32_t>(d[off + 1]) << 8) |
           (static_cast<std::uint32_t>(d[off + 2]) << 16) | (static_cast<std::uint32_t>(d[off + 3]) << 24);
  }
  std::int32_t i32(std::size_t off) const { return static_cast<std::int32_t>(u32(off)); }
};

// One colour channel of a 16- or 32-bit pixel, cut out by its mask and brought to 8 bits.
// make_channel fills it; a zero mask reads as 0.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int width = 0;
  std::uint8_t get(std::uint32_t px) const {
    if (!mask) return 0;
    std::uint32_t v = (px & mask) >> shift;
    // Wide channels keep their top 8 bits: a 10-bit value is shifted right by 2.
    if (width >= 8) return static_cast<std::uint8_t>(v >> (width - 8));
    // Narrow channels repeat their top bits below themselves (5 bits abcde
    // become abcdeabc), so full intensity stays 255.
    std::uint32_t out = 0;
    // For width 5 the loop runs twice and yields 10 bits. The value 16 (10000) becomes 1000010000.
    for (int have = 0; have < 8; have += width) out = (out << width) | v;
    int total = ((8 + width - 1) / width) * width;
    // `total` is the number of bits gathered above, 10 for width 5, so the shift is 2: 1000010000
    // becomes 10000100, or 132, and 31 becomes 255.
    return static_cast<std::uint8_t>(out >> (total - 8));
  }
};

// Finds the lowest set bit, then counts the ones above it: 0x07E0 gives shift 5 and width 6. A
// zero mask is accepted as a missing channel, and the early return also keeps the search for a set
// bit from running for ever.
bool make_channel(std::uint32_t mask, Channel* c) {
  c->mask = mask;
  if (!mask) return true;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  std::uint64_t v = mask >> shift;
  int width = 0;
  while (v & 1) {
    v >>= 1;
    ++width;
  }
  // Bits left over after the first run of ones mean a hole: 0x0A shifts to 101, one bit is
  // counted, and 10 remains.
  if (v) return false;  // a gap in the mask
  c->shift = shift;
  c->width = width;
  return true;
}

std::string num(std::uint64_t v) { return std::to_string(v); }

// The fields of the 12-byte header and of the longer ones in a common form. The sizes are signed
// 64-bit so that a negative height, down to the lowest 32-bit value, can be negated.
struct Header {
  std::uint32_t size = 0;
  std::int64_t width = 0, height = 0;
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t image_size = 0;
  // Zero means the full table for the depth, not an empty one. The short header has no such field
  // and leaves it zero.
  std::uint64_t colors_used = 0;
  // In the order red, green, blue, the same order as the Channel array in decode_dib.
  std::uint32_t masks[3] = {0, 0, 0};
  bool core = false;
};

// Builds the 0x00RRGGBB form used for palettes and pixels here, with the top byte zero.
constexpr std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// Where a packed DIB's parts lie, relative to its first byte.
struct Layout {
  std::uint64_t table_end = 0;  // end of header, masks and colour table
  std::uint64_t pixels = 0;     // first byte of the pixel data
};

// Decodes the packed DIB in `in`. pixel_offset, when the file header gave
// one, is where the pixels start relative to the DIB's first byte.
ImageResult decode_dib(Bytes in, std::optional<std::uint64_t> pixel_offset, Layout* where = nullptr,
                       std::uint64_t max_pixels = kMaxBmpPixels) {
  // The first four bytes give the header's own length, so they are checked separately before that
  // length can be.
  if (!in.has(0, 4)) return ImageResult::fail("truncated bitmap header");
  Header h;
  h.size = in.u32(0);
  switch (h.size) {
    case 12: case 40: case 52: case 56: case 108: case 124: break;
    default: return ImageResult::fail("unsupported bitmap header size " + num(h.size));
  }
  if (!in.has(0, h.size)) return ImageResult::fail("truncated bitmap header");
  int planes;
  // The short header stores unsigned 16-bit sides and no compression, so such a bitmap is
  // bottom-up and uncompressed.
  if (h.size == 12) {
    h.core = true;
    h.width = in.u16(4);
    h.height = in.u16(6);
    planes = in.u16(8);
    h.bits = in.u16(10);
  } else {
    h.width = in.i32(4);
    h.height = in.i32(8);
    planes = in.u16(12);
    h.bits = in.u16(14);
    h.compression = in.u32(16);
    h.image_size = in.u32(20);
    h.colors_used = in.u32(32);
  }
  if (h.width <= 0) return ImageResult::fail("bitmap width " + std::to_string(h.width) + " is not positive");
  if (h.height == 0) return ImageResult::fail("bitmap height is zero");
  // A negative height marks rows stored top first; from here on the absolute value `ht` is used.
  h.top_down = h.height < 0;
  const std::uint64_t w = static_cast<std::uint64_t>(h.width);
  const std::uint64_t ht = static_cast<std::uint64_t>(h.height < 0 ? -h.height : h.height);
  // Checked before a pixel is allocated: a few bytes of RLE can claim any size.
  if (w > kMaxBmpSide || ht > kMaxBmpSide || w * ht > max_pixels)
    return ImageResult::fail("bitmap of " + num(w) + " x " + num(ht) + " pixels is too large");
  if (planes != 1) return ImageResult::fail("bitmap has " + num(planes) + " planes, not 1");
  switch (h.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return ImageResult::fail("unsupported depth of " + num(h.bits) + " bits per pixel");
  }
  switch (h.compression) {
    case kRgb: break;
    case kRle8:
      if (h.bits != 8) return ImageResult::fail("RLE8 compression with " + num(h.bits) + "-bit pixels");
      break;
    case kRle4:
      if (h.bits != 4) return ImageResult::fail("RLE4 compression with " + num(h.bits) + "-bit pixels");
      break;
    case kBitfields:
    case kAlphaBitfields:
      if (h.bits != 16 && h.bits != 32)
        return ImageResult::fail("bit-field masks with " + num(h.bits) + "-bit pixels");
      break;
    case kJpeg: case kPng: return ImageResult::fail("JPEG or PNG inside a bitmap is not supported");
    default: return ImageResult::fail("unknown compression " + num(h.compression));
  }
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (rle && h.top_down) return ImageResult::fail("a top-down bitmap cannot be RLE-compressed");

  // Masks: inside v2+ headers, or three (four) words after a 40-byte header.
  std::uint64_t table_start = h.size;
  if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
    std::uint64_t at = 40;
    if (h.size == 40) {
      const std::uint64_t n = h.compression == kAlphaBitfields ? 16 : 12;
      if (!in.has(40, n)) return ImageResult::fail("truncated bit-field masks");
      // The masks push the colour table back. Longer headers hold their masks at offset 40 too,
      // inside h.size, so one read below serves both cases.
      table_start = 40 + n;
    }
    for (int i = 0; i < 3; ++i) h.masks[i] = in.u32(static_cast<std::size_t>(at + 4 * i));
  } else if (h.bits == 16) {
    // The 16-bit default without masks is five bits per channel with the top bit unused.
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  } else if (h.bits == 32) {
    h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
  }
  Channel ch[3];
  // 24-bit pixels are copied byte by byte and need no channels.
  if (h.bits >= 16 && h.bits != 24) {
    const std::uint64_t limit = h.bits == 16 ? 0xFFFFull : 0xFFFFFFFFull;
    for (int i = 0; i < 3; ++i) {
      // Also keeps 16-bit pixels from naming bits that their two bytes do not have.
      if (h.masks[i] > limit) return ImageResult::fail("bit-field mask wider than the pixel");
      if (!make_channel(h.masks[i], &ch[i])) return ImageResult::fail("bit-field mask is not contiguous");
    }
    if ((h.masks[0] & h.masks[1]) || (h.masks[0] & h.masks[2]) || (h.masks[1] & h.masks[2]))
      return ImageResult::fail("bit-field masks overlap");
  }

  // Colour table.
  const std::uint64_t entry = h.core ? 3 : 4;
  std::uint64_t colors = 0;
  if (h.bits <= 8) {
    const std::uint64_t max = 1ull << h.bits;
    if (h.colors_used > max)
      return ImageResult::fail("colour table of " + num(h.colors_used) + " entries for " + num(h.bits) +
                               "-bit pixels");
    // A count of zero means every index has an entry. A smaller count leaves some indices without
    // one, which `pal` turns into black.
    colors = h.colors_used ? h.colors_used : max;
    // Old core files may carry a shorter table; the pixel offset tells.
    if (h.core && pixel_offset && *pixel_offset >= table_start && *pixel_offset < table_start + colors * entry)
      colors = (*pixel_offset - table_start) / entry;
  } else {
    colors = h.colors_used;  // optional optimisation table: skipped
  }
  // In 64 bits even the largest 32-bit count times 4 cannot wrap, so the comparisons that follow
  // hold. An 8-bit core file whose pixels start at 60 has (60 - 12) / 3 = 16 colours, and the
  // table ends at 60.
  const std::uint64_t table_end = table_start + colors * entry;
  std::uint64_t offset;
  if (pixel_offset) {
    offset = *pixel_offset;
    // Applies to indexed depths only. For deeper pixels the table is optional, so an offset inside
    // it passes and just the header and masks are protected by the next check.
    if (h.bits <= 8 && offset < table_end) return ImageResult::fail("colour table runs into the pixel data");
    if (offset < table_start) return ImageResult::fail("pixel data starts inside the header");
  } else {
    offset = table_end;
  }
  if (h.bits <= 8 && !in.has(table_start, colors * entry)) return ImageResult::fail("truncated colour table");
  if (offset > in.d.size()) return ImageResult::fail("pixel data starts past the end of the file");
  // Filled before the pixels are decoded, so callers look at it after they have seen that the
  // result is good.
  if (where) *where = {table_end, offset};

  Image img;
  img.bits = h.bits;
  if (h.bits <= 8) {
    img.palette.reserve(colors);
    for (std::uint64_t i = 0; i < colors; ++i) {
      std::size_t p = static_cast<std::size_t>(table_start + i * entry);
      // Entries are stored blue, green, red; a fourth byte, where there is one, is ignored.
      img.palette.push_back(pack(in.d[p + 2], in.d[p + 1], in.d[p]));
    }
  }
  const std::uint64_t stride = (w * static_cast<std::uint64_t>(h.bits) + 31) / 32 * 4;
  if (!rle) {
    const std::uint64_t last = (w * static_cast<std::uint64_t>(h.bits) + 7) / 8;  // the last row may lack padding
    // Three 24-bit pixels by two rows: the stride is 12, the last row needs 9, so 12 * 1 + 9 = 21
    // bytes suffice.
    const std::uint64_t need = stride * (ht - 1) + last;
    // This one check covers the direct reads through `s` in the row loop below, which do no checks
    // of their own.
    if (!in.has(offset, need))
      return ImageResult::fail("truncated pixel data: " + num(need) + " bytes needed, " +
                               num(in.d.size() - offset) + " present");
  }
  const int W = static_cast<int>(w), H = static_cast<int>(ht);
  img.pixels.resize(W, H);
  // Pixel values may exceed a short table, so an index without an entry gives black rather than a
  // read past the end.
  auto pal = [&](std::uint32_t i) { return i < img.palette.size() ? img.palette[i] : 0u; };
  // Surfaces have the top row first; a bottom-up file's row 0 therefore goes to H - 1.
  auto out_row = [&](std::uint64_t file_row) {
    return img.pixels.row(h.top_down ? static_cast<int>(file_row) : H - 1 - static_cast<int>(file_row));
  };

  if (!rle) {
    for (std::uint64_t r = 0; r < ht; ++r) {
      const std::uint8_t* s = in.d.data() + offset + r * stride;
      std::uint32_t* o = out_row(r);
      switch (h.bits) {
        case 1:
          for (int x = 0; x < W; ++x) o[x] = pal((s[x >> 3] >> (7 - (x & 7))) & 1);
          break;
        case 4:
          for (int x = 0; x < W; ++x) o[x] = pal((s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
          break;
        case 8:
          for (int x = 0; x < W; ++x) o[x] = pal(s[x]);
          break;
        case 16:
          for (int x = 0; x < W; ++x) {
            std::uint32_t v = static_cast<std::uint32_t>(s[2 * x] | (s[2 * x + 1] << 8));
            o[x] = pack(ch[0].get(v), ch[1].get(v), ch[2].get(v));
          }
          break;
        case 24:
          for (int x = 0; x < W; ++x) o[x] = pack(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
          break;
        case 32:
          // A shortcut for the usual layout. It gives the same colours as the channel path without
          // the work per pixel.
          if (h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF) {
            for (int x = 0; x < W; ++x) o[x] = pack(s[4 * x + 2], s[4 * x + 1], s[4 * x]);
          } else {
            for (int x = 0; x < W; ++x) {
              std::uint32_t v = Bytes{{s + 4 * x, 4}}.u32(0);
              o[x] = pack(ch[0].get(v), ch[1].get(v), ch[2].get(v));
            }
          }
          break;
      }
    }
    return {std::move(img), {}};
  }

  // RLE: (count, value) runs; escape 0 then 0 end of line, 1 end of bitmap,
  // 2 delta (dx, dy), n >= 3 an absolute run of n pixels padded to a word.
  std::uint64_t end = in.d.size();
  // The stated size can shorten the data but not extend it beyond the bytes present.
  if (h.image_size && offset + h.image_size < end) end = offset + h.image_size;
  const bool four = h.compression == kRle4;
  std::uint64_t i = offset, x = 0, y = 0;
  for (;;) {
    // Running out of data is an error even when all rows are filled; the end-of-bitmap mark is
    // required.
    if (i + 2 > end) return ImageResult::fail("RLE data ends before the end-of-bitmap mark");
    const std::uint8_t a = in.d[i], b = in.d[i + 1];
    i += 2;
    if (a > 0) {
      // `y` can equal `ht` after the last line end, so it is tested here before out_row turns it
      // into a row number.
      if (y >= ht || x + a > w) return ImageResult::fail("RLE run goes past the edge of the image");
      std::uint32_t* o = out_row(y);
      // For RLE4 the byte holds two colours used in turn: count 3 with 0x12 gives 1, 2, 1. For
      // RLE8 the byte is the one colour.
      for (unsigned k = 0; k < a; ++k)
        o[x + k] = pal(four ? ((k & 1) ? (b & 0xF) : (b >> 4)) : b);
      x += a;
      continue;
    }
    if (b == 0) {
      x = 0;
      // Reaching `ht` itself is allowed, so a line end after the last row may come before the
      // end-of-bitmap mark.
      if (++y > ht) return ImageResult::fail("RLE end-of-line below the last row");
    } else if (b == 1) {
      break;
    } else if (b == 2) {
      if (i + 2 > end) return ImageResult::fail("RLE data ends inside a delta");
      x += in.d[i];
      y += in.d[i + 1];
      i += 2;
      // Landing exactly on the right or lower edge passes; a later run from there is refused by
      // its own check.
      if (x > w || y > ht) return ImageResult::fail("RLE delta moves outside the image");
    } else {
      const std::uint64_t n = b;
      std::uint64_t bytes = four ? (n + 1) / 2 : n;
      // Rounds up to an even count: 5 RLE4 pixels take 3 bytes and 4 with padding, 3 RLE8 pixels
      // take 3 and also 4.
      bytes = (bytes + 1) & ~1ull;
      if (y >= ht || x + n > w) return ImageResult::fail("RLE run goes past the edge of the image");
      if (i + bytes > end) return ImageResult::fail("RLE data ends inside an absolute run");
      std::uint32_t* o = out_row(y);
      for (std::uint64_t k = 0; k < n; ++k) {
        const std::uint8_t v = in.d[i + (four ? k / 2 : k)];
        o[x + k] = pal(four ? ((k & 1) ? (v & 0xF) : (v >> 4)) : v);
      }
      x += n;
      // Steps over the padding as well, so the next code pair starts in the right place.
      i += bytes;
    }
  }
  return {std::move(img), {}};
}

// ---------------------------------------------------------------------------
// Palette choice

int distance(std::uint32_t a, std::uint32_t b) {
  int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
  int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
  int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// A distinct colour and the number of pixels that have it; the count is the weight in median_cut.
struct ColorCount {
  std::uint32_t color;
  std::uint64_t count;
};

// k = 0, 1, 2 selects red, green, blue through shifts of 16, 8 and 0.
int channel(std::uint32_t c, int k) { return static_cast<int>((c >> (16 - 8 * k)) & 0xFF); }

// Median cut: split the box with the widest channel range at the weighted
// median until there are `target` boxes; each box's mean is one entry.
std::vector<std::uint32_t> median_cut(std::vector<ColorCount> colors, std::size_t target) {
  // A half-open range of `colors`. The boxes do not overlap, so sorting inside one leaves the
  // others intact.
  struct Box {
    std::size_t begin, end;
    int axis = 0, range = 0;
  };
  auto measure = [&](Box& b) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (std::size_t i = b.begin; i < b.end; ++i)
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], channel(colors[i].color, k));
        hi[k] = std::max(hi[k], channel(colors[i].color, k));
      }
    // Starting at -1 makes even a box of a single colour take an axis with range 0. On a tie the
    // earlier channel stays.
    b.range = -1;
    for (int k = 0; k < 3; ++k)
      if (hi[k] - lo[k] > b.range) b.range = hi[k] - lo[k], b.axis = k;
  };
  std::vector<Box> boxes{{0, colors.size()}};
  measure(boxes[0]);
  while (boxes.size() < target) {
    // The value boxes.size() means that nothing has been picked yet. Boxes with a single colour
    // are passed over because they cannot be split.
    std::size_t pick = boxes.size();
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].end - boxes[i].begin > 1 && (pick == boxes.size() || boxes[i].range > boxes[pick].range))
        pick = i;
    // With no box left to split the palette comes out shorter than `target`.
    if (pick == boxes.size()) break;
    // A copy, because the push_back further down may move the vector's elements.
    Box b = boxes[pick];
    const int axis = b.axis;
    std::sort(colors.begin() + static_cast<long>(b.begin), colors.begin() + static_cast<long>(b.end),
              [axis](const ColorCount& p, const ColorCount& q) { return channel(p.color, axis) < channel(q.color, axis); });
    std::uint64_t total = 0, half = 0;
    for (std::size_t i = b.begin; i < b.end; ++i) total += colors[i].count;
    std::size_t mid = b.begin + 1;
    // Stops before the last colour, so both halves get at least one. Counts 5, 1, 1, 1 total 8,
    // and the first colour alone reaches half, so the split is one colour against three.
    for (std::size_t i = b.begin; i < b.end - 1; ++i) {
      half += colors[i].count;
      mid = i + 1;
      if (half * 2 >= total) break;
    }
    Box lo{b.begin, mid}, hi{mid, b.end};
    measure(lo);
    measure(hi);
    boxes[pick] = lo;
    boxes.push_back(hi);
  }
  std::vector<std::uint32_t> out;
  for (const Box& b : boxes) {
    // Every box holds at least one colour with a count above zero, so `n` cannot be zero in the
    // division below.
    std::uint64_t sum[3] = {0, 0, 0}, n = 0;
    for (std::size_t i = b.begin; i < b.end; ++i) {
      for (int k = 0; k < 3; ++k) sum[k] += static_cast<std::uint64_t>(channel(colors[i].color, k)) * colors[i].count;
      n += colors[i].count;
    }
    // Adding n / 2 rounds to nearest: one pixel of 10 and two of 11 sum to 32, and (32 + 1) / 3 =
    // 11.
    out.push_back(pack(static_cast<std::uint8_t>((sum[0] + n / 2) / n), static_cast<std::uint8_t>((sum[1] + n / 2) / n),
                       static_cast<std::uint8_t>((sum[2] + n / 2) / n)));
  }
  return out;
}

// Low byte first, as BMP fields are stored; bits above the lower 16 are dropped.
void put_u16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void put_u32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  put_u16(v, x & 0xFFFF);
  put_u16(v, x >> 16);
}

// Returns false so that a caller can report and return in one statement. A null `error` discards
// the message.
bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// A BMP file: the 14-byte file header, then the packed DIB.
std::vector<std::uint8_t> with_file_header(std::span<const std::uint8_t> dib, std::uint64_t pixels_at) {
  std::vector<std::uint8_t> out;
  out.reserve(14 + dib.size());
  out.push_back('B');
  out.push_back('M');
  put_u32(out, static_cast<std::uint32_t>(14 + dib.size()));
  put_u32(out, 0);
  put_u32(out, static_cast<std::uint32_t>(14 + pixels_at));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

}  // namespace

// Without a file header there is no pixel offset, so the pixels are taken to begin where the
// colour table ends.
ImageResult load_dib(std::span<const std::uint8_t> bytes) { return decode_dib(Bytes{bytes}, std::nullopt); }

namespace {

ImageResult load_bmp(std::span<const std::uint8_t> bytes, Layout* where, std::uint64_t max_pixels) {
  Bytes in{bytes};
  if (!in.has(0, 14)) return ImageResult::fail("too short for a bitmap file");
  if (bytes[0] != 'B' || bytes[1] != 'M') return ImageResult::fail("not a bitmap file (no \"BM\" signature)");
  const std::uint32_t off = in.u32(10);
  // Also keeps the unsigned subtraction below from wrapping. A stored offset of 54 becomes 40
  // relative to the DIB.
  if (off < 14) return ImageResult::fail("pixel data starts inside the file header");
  return decode_dib(Bytes{bytes.subspan(14)}, static_cast<std::uint64_t>(off - 14), where, max_pixels);
}

}  // namespace

ImageResult load_bmp(std::span<const std::uint8_t> bytes, std::uint64_t max_pixels) {
  return load_bmp(bytes, nullptr, max_pixels);
}

std::vector<std::uint8_t> bmp_file_from_dib(std::span<const std::uint8_t> dib, std::string* error) {
  Layout where;
  // The full decode serves as validation and to find the pixel position; the image itself is
  // dropped and the caller's bytes are wrapped unchanged.
  ImageResult r = decode_dib(Bytes{dib}, std::nullopt, &where);
  if (!r) {
    fail(error, r.error);
    return {};
  }
  return with_file_header(dib, where.pixels);
}

std::vector<std::uint8_t> dib_from_bmp_file(std::span<const std::uint8_t> file, std::string* error) {
  Layout where;
  ImageResult r = load_bmp(file, &where, kMaxBmpPixels);
  if (!r) {
    fail(error, r.error);
    return {};
  }
  // A packed DIB has its pixels right after the colour table; some writers
  // leave a gap before them, which is closed here.
  if (where.pixels < where.table_end) {
    // Possible only above 8 bits per pixel, since decode_dib has already refused this for indexed
    // depths.
    fail(error, "pixel data starts inside the colour table");
    return {};
  }
  auto body = file.subspan(14);
  // Takes header, masks and table as they are. For an 8-bit core file with 16 colours that is 60
  // bytes, which the filling below extends with black to 12 + 3 * 256 = 780.
  std::vector<std::uint8_t> dib(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(where.table_end));
  // An old core file may carry a short colour table, which only its pixel
  // offset reveals; a packed DIB has no offset, so the table is filled up.
  if (r.image->bits <= 8 && Bytes{body}.u32(0) == 12)
    dib.resize(std::max<std::size_t>(dib.size(), 12 + 3 * (std::size_t{1} << r.image->bits)), 0);
  // Copies from the first pixel to the end of the file, so bytes after the pixel data stay in the
  // result.
  dib.insert(dib.end(), body.begin() + static_cast<std::ptrdiff_t>(where.pixels), body.end());
  return dib;
}

ImageResult load_bmp_file(const std::string& path, std::uint64_t max_pixels) {
  // The largest bitmap accepted fits well inside this; a larger file is not
  // read at all, nor is anything but a regular file.
  std::vector<std::uint8_t> data;
  std::string error;
  // Four bytes for each pixel, the deepest format, plus 4096 for headers and colour table.
  if (!read_regular_file(path, max_pixels * 4 + 4096, &data, &error)) return ImageResult::fail(error);
  ImageResult r = load_bmp(data, max_pixels);
  // The decoder knows no file name, so the path is added here; messages from read_regular_file
  // already contain it.
  if (!r) r.error = path + ": " + r.error;
  return r;
}

std::vector<std::uint32_t> choose_palette(const Surface& image, int bits) {
  // Depths outside 1 to 8 have no palette and give an empty result.
  const std::size_t max = bits >= 1 && bits <= 8 ? std::size_t{1} << bits : 0;
  if (!max) return {};
  std::unordered_map<std::uint32_t, std::uint64_t> counts;
  // The top byte is masked off, so pixels differing only there count as one colour.
  for (std::uint32_t p : image.pixels) ++counts[p & 0xFFFFFF];
  std::vector<ColorCount> colors;
  colors.reserve(counts.size());
  for (const auto& [c, n] : counts) colors.push_back({c, n});
  // The map's iteration order is unspecified; sorting by colour makes the palette the same from
  // run to run.
  std::sort(colors.begin(), colors.end(), [](const ColorCount& a, const ColorCount& b) { return a.color < b.color; });
  if (colors.size() <= max) {
    std::vector<std::uint32_t> out;
    for (const ColorCount& c : colors) out.push_back(c.color);
    // An image without pixels still yields one entry, black, so callers have something to map to.
    if (out.empty()) out.push_back(0);
    return out;
  }
  return median_cut(std::move(colors), max);
}

std::vector<std::uint8_t> encode_dib(const Surface& image, int bits, std::span<const std::uint32_t> palette_in,
                                     std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    fail(error, "cannot write an empty image as a bitmap");
    return {};
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    fail(error, "cannot write " + std::to_string(bits) + "-bit bitmaps");
    return {};
  }
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    // Checked before the table is padded to its full size, since the resize there would silently
    // cut off surplus colours.
    if (palette_in.size() > (std::size_t{1} << bits)) {
      fail(error, "a palette of " + std::to_string(palette_in.size()) + " colours does not fit " +
                      std::to_string(bits) + "-bit pixels");
      return {};
    }
    if (palette_in.empty()) {
      palette = choose_palette(image, bits);
    } else {
      for (std::uint32_t c : palette_in) palette.push_back(c & 0xFFFFFF);
    }
  }
  // The colour table is written whole, as classic writers do: some readers
  // ignore the count of colours used.
  const std::size_t used = palette.size();
  // The unused tail is filled with black so that the table has 2, 16 or 256 entries.
  if (bits <= 8) palette.resize(std::size_t{1} << bits, 0);
  const std::uint64_t w = static_cast<std::uint64_t>(image.width);
  const std::uint64_t stride = (w * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
  const std::uint64_t image_size = stride * static_cast<std::uint64_t>(image.height);
  std::vector<std::uint8_t> out;
  out.reserve(40 + palette.size() * 4 + image_size);
  put_u32(out, 40);
  put_u32(out, static_cast<std::uint32_t>(image.width));
  // A positive height, which means rows are written bottom first; the loop below runs in that
  // order.
  put_u32(out, static_cast<std::uint32_t>(image.height));
  put_u16(out, 1);
  put_u16(out, static_cast<std::uint32_t>(bits));
  put_u32(out, kRgb);
  put_u32(out, static_cast<std::uint32_t>(image_size));
  put_u32(out, 3780);  // 96 dpi
  put_u32(out, 3780);
  put_u32(out, 0);  // colours used: the whole table
  put_u32(out, 0);
  // Low byte first, 0x00RRGGBB comes out as blue, green, red, zero, the order the decoder reads.
  for (std::uint32_t c : palette) put_u32(out, c);
  // Without this a dark pixel could match one of the black filler entries instead of a chosen
  // colour.
  palette.resize(used);  // pixels map to the chosen colours only

  // Remembers the answer for each distinct colour, so the search through the palette runs once per
  // colour and not once per pixel.
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  auto lookup = [&](std::uint32_t p) -> std::uint8_t {
    p &= 0xFFFFFF;
    auto it = index.find(p);
    if (it != index.end()) return it->second;
    std::size_t best = 0;
    int best_d = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
      int d = distance(p, palette[i]);
      // The strict comparison keeps the lowest index when two entries are equally near.
      if (d < best_d) best_d = d, best = i;
    }
    index.emplace(p, static_cast<std::uint8_t>(best));
    return static_cast<std::uint8_t>(best);
  };
  std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
  for (int y = image.height - 1; y >= 0; --y) {
    // The buffer is reused, and the 1- and 4-bit cases OR into it, so old bits would show through.
    // It also leaves the padding and the fourth byte of 32-bit pixels zero.
    std::fill(row.begin(), row.end(), 0);
    const std::uint32_t* s = image.row(y);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = s[x];
      switch (bits) {
        // The leftmost pixel goes into the highest bit, mirroring the decoder.
        case 1: row[x >> 3] |= static_cast<std::uint8_t>(lookup(p) << (7 - (x & 7))); break;
        case 4: row[x >> 1] |= static_cast<std::uint8_t>(lookup(p) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = lookup(p); break;
        case 16: {
          // Keeps the top five bits of each channel: 0xFF becomes 31, and 0x08 becomes 1. The
          // layout is the decoder's default, so no masks are written.
          std::uint32_t v = (((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F);
          row[2 * x] = static_cast<std::uint8_t>(v);
          row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case 24:
          row[3 * x] = static_cast<std::uint8_t>(p);
          row[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
          row[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
          break;
        case 32:
          row[4 * x] = static_cast<std::uint8_t>(p);
          row[4 * x + 1] = static_cast<std::uint8_t>(p >> 8);
          row[4 * x + 2] = static_cast<std::uint8_t>(p >> 16);
          break;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<std::uint8_t> encode_bmp(const Surface& image, int bits, std::span<const std::uint32_t> palette,
                                     std::string* error) {
  std::vector<std::uint8_t> dib = encode_dib(image, bits, palette, error);
  if (dib.empty()) return {};
  // Must match the full table that encode_dib writes. For 8 bits the pixels start at 40 + 1024 =
  // 1064 in the DIB and at 1078 in the file.
  const std::uint32_t colors = bits <= 8 ? 1u << bits : 0u;
  return with_file_header(dib, 40 + colors * 4);
}

bool write_bmp(const std::string& path, const Surface& image, int bits, std::span<const std::uint32_t> palette,
               std::string* error) {
  std::vector<std::uint8_t> data = encode_bmp(image, bits, palette, error);
  if (data.empty()) return false;
  // Beside the target, so that the rename stays within one directory; the process id keeps two
  // processes from sharing a temporary file.
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return fail(error, "cannot create " + tmp + ": " + std::strerror(errno));
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // The call stands before `&& ok` here and in the next steps, so each one runs even after an
  // earlier failure and the file is closed in any case.
  ok = std::fflush(f) == 0 && ok;
  // The data is forced out before the rename, so the final name is not switched to contents still
  // waiting to be written.
  ok = ::fsync(::fileno(f)) == 0 && ok;
  // Taken before fclose and remove, which may overwrite errno.
  const int saved_errno = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::remove(tmp.c_str());
    return fail(error, "cannot write " + path + ": " + std::strerror(saved_errno));
  }
  // The rename replaces an existing file in one step; until then the old file stays as it was, and
  // on failure the temporary file is removed.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    std::remove(tmp.c_str());
    return fail(error, "cannot write " + path + ": " + std::strerror(e));
  }
  return true;
}

}  // namespace platform
