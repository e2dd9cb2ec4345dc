// Clipboard bitmap formats; see images.h.
#include "backend/x11/images.h"

#include <png.h>

#include <cstring>

namespace platform::x11 {

namespace {

// Converts clipboard pictures between packed DIBs, BMP files, PNG data and the shared Rgba form,
// whose pixels are 0xAARRGGBB words with the top row first. The DIB readers pass through layout(),
// which checks the header against the bytes present and yields the offsets and masks that later
// steps use without checking again. The little-endian readers u32 and u16 do no bounds checks, so
// a caller must prove the length first. The decoders report failure by returning false with a
// message, while encode_png returns an empty vector.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Appends the low byte first, as BMP fields need on any host: 0x00000028 goes out as 28 00 00 00.
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int k = 0; k < 4; ++k) v.push_back(static_cast<std::uint8_t>(x >> (8 * k)));
}
void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}

constexpr std::uint32_t bi_rgb = 0, bi_bitfields = 3, bi_alphabitfields = 6;

// Where things lie in a packed DIB. The offsets count bytes from the start of the header, and the
// values may be relied on only after layout() has returned true.
struct DibLayout {
  std::uint32_t header = 0;
  int width = 0;
  int height = 0;  // positive
  bool top_down = false;
  int bpp = 0;
  std::uint32_t compression = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // r, g, b, a
  std::size_t palette_at = 0;
  // Entries of 4 bytes each. It can be non-zero for true-colour pictures too, where it only moves
  // the pixels further on.
  std::size_t palette_count = 0;
  std::size_t pixels_at = 0;
  std::size_t stride = 0;
};

// Reads the header fields, then works out masks, colour table, pixel start and row size in the
// order they are stored. Each step adds to the offset of the one before, and the last check proves
// that every row lies inside the span, so callers can index pixels freely.
bool layout(std::span<const std::uint8_t> dib, DibLayout& l, std::string& error) {
  if (dib.size() < 40) return error = "bitmap header is truncated", false;
  l.header = u32(dib, 0);
  // The upper limit by dib.size() also covers the later reads inside larger headers, such as the
  // alpha mask at offset 52.
  if (l.header < 40 || l.header > 1024 || l.header > dib.size()) return error = "bitmap header size is invalid", false;
  std::int32_t w = static_cast<std::int32_t>(u32(dib, 4));
  std::int32_t h = static_cast<std::int32_t>(u32(dib, 8));
  if (u16(dib, 12) != 1) return error = "bitmap has more than one plane", false;
  l.bpp = u16(dib, 14);
  l.compression = u32(dib, 16);
  std::uint32_t used = u32(dib, 32);
  // The range check comes before the sign is dropped: the most negative 32-bit height has no
  // positive counterpart, so negating it would overflow.
  if (w <= 0 || w > kMaxImageSide || h == 0 || h < -kMaxImageSide || h > kMaxImageSide)
    return error = "bitmap size is out of range", false;
  l.width = w;
  l.top_down = h < 0;
  l.height = h < 0 ? -h : h;
  // The side limit alone is not enough: 16384 x 16384 passes it but has 268435456 pixels, over the
  // limit of 67108864. A picture of 8192 x 8192 just fits.
  if (static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height) > kMaxImagePixels)
    return error = "bitmap is too large", false;
  switch (l.bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return error = "bitmap depth is not supported", false;
  }
  std::size_t after = l.header;
  if (l.compression == bi_bitfields || l.compression == bi_alphabitfields) {
    if (l.bpp != 16 && l.bpp != 32) return error = "bit fields need 16 or 32 bits", false;
    int count = l.compression == bi_alphabitfields ? 4 : 3;
    // The masks sit at offset 40 in both cases. With a 40-byte header they are extra data that
    // pushes the colour table back, to 52 for three masks; a larger header already contains them.
    std::size_t masks_at = 40;
    if (l.header == 40) after += static_cast<std::size_t>(count) * 4;  // masks follow the header
    if (masks_at + static_cast<std::size_t>(count) * 4 > dib.size()) return error = "bitmap masks are truncated", false;
    for (int k = 0; k < count; ++k) l.masks[k] = u32(dib, masks_at + 4 * static_cast<std::size_t>(k));
    if (l.header >= 56 && count == 3) l.masks[3] = u32(dib, 52);
  } else if (l.compression != bi_rgb) {
    return error = "compressed bitmaps are not supported here", false;
  } else if (l.bpp == 16) {
    // Without bit fields a 16-bit pixel is 5-5-5, with the top bit unused. The alpha mask stays
    // zero, which decode_dib takes as opaque.
    l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
  } else if (l.bpp >= 24) {
    l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
  }
  if (l.bpp <= 8) {
    std::size_t max = std::size_t{1} << l.bpp;
    // Zero colours used means a full table: at 8 bits that is 256 entries, so after a 40-byte
    // header the pixels start at 40 + 1024 = 1064.
    l.palette_count = used ? used : max;
    if (l.palette_count > max) return error = "bitmap palette is too large", false;
  } else if (used > 256) {
    return error = "bitmap palette is too large", false;
  } else {
    l.palette_count = used;  // an optional table that true-colour pixels ignore
  }
  l.palette_at = after;
  l.pixels_at = after + l.palette_count * 4;
  // Rows are padded to whole 32-bit units. Five pixels at 24 bits need 15 bytes: (120 + 31) / 32 =
  // 4 units, so the stride is 16.
  l.stride = ((static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.bpp) + 31) / 32) * 4;
  // Dividing the remaining bytes by the stride avoids multiplying sizes from the input. The stride
  // is at least 4 because the width and depth are already known to be positive. The first test
  // must come first, or the subtraction could wrap.
  if (l.pixels_at > dib.size() || (dib.size() - l.pixels_at) / l.stride < static_cast<std::size_t>(l.height))
    return error = "bitmap pixels are truncated", false;
  return true;
}

// Takes the field under the mask and brings it to 0..255. Wider fields lose their low bits and
// shorter ones are repeated downwards. An empty mask gives 0 and must return early, since counting
// trailing zeros of 0 is undefined.
std::uint32_t scale(std::uint32_t v, std::uint32_t mask) {
  if (!mask) return 0;
  v &= mask;
  v >>= __builtin_ctz(mask);
  int bits = __builtin_popcount(mask);
  if (bits >= 8) return v >> (bits - 8);
  // Spread a short field over 8 bits (5 bits 11111 -> 255).
  std::uint32_t out = 0;
  // For 5 bits the shifts are 3 and -2, so 10000 (16) becomes 128 | 4 = 132. A single bit is
  // copied to all eight places.
  for (int shift = 8 - bits; shift > -bits; shift -= bits) out |= shift >= 0 ? v << shift : v >> -shift;
  return out & 0xFF;
}

}  // namespace

// Nothing is written to the output until layout() has accepted the input, so a refused DIB leaves
// it as it was.
bool decode_dib(std::span<const std::uint8_t> dib, Rgba& out, std::string& error) {
  DibLayout l;
  if (!layout(dib, l, error)) return false;
  out.width = l.width;
  out.height = l.height;
  out.pixels.assign(static_cast<std::size_t>(l.width) * l.height, 0);
  std::vector<std::uint32_t> palette(l.palette_count);
  // Entries are stored as blue, green, red and a reserved byte. The little-endian read puts red on
  // top, and the reserved byte is replaced by full alpha.
  for (std::size_t i = 0; i < l.palette_count; ++i)
    palette[i] = 0xFF000000u | (u32(dib, l.palette_at + 4 * i) & 0xFFFFFF);
  bool has_alpha = l.masks[3] != 0;
  for (int row = 0; row < l.height; ++row) {
    const std::uint8_t* src = dib.data() + l.pixels_at + static_cast<std::size_t>(row) * l.stride;
    // Bottom-up pictures store the last row first: with height 3, stored row 0 goes to y = 2.
    int y = l.top_down ? row : l.height - 1 - row;
    std::uint32_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * l.width;
    for (int x = 0; x < l.width; ++x) {
      std::uint32_t p = 0;
      switch (l.bpp) {
        case 1: case 4: case 8: {
          std::size_t bit = static_cast<std::size_t>(x) * l.bpp;
          // The leftmost pixel is in the highest bits. At 4 bits, x = 1 starts at bit 4, so the
          // shift is 8 - 4 - 4 = 0 and the low half of the byte is taken. An index past a
          // shortened table becomes opaque black.
          unsigned index = (src[bit / 8] >> (8 - l.bpp - bit % 8)) & ((1u << l.bpp) - 1);
          p = index < palette.size() ? palette[index] : 0xFF000000u;
          break;
        }
        case 16: {
          std::uint32_t v = static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8));
          p = (scale(v, l.masks[0]) << 16) | (scale(v, l.masks[1]) << 8) | scale(v, l.masks[2]) |
              ((has_alpha ? scale(v, l.masks[3]) : 0xFFu) << 24);
          break;
        }
        case 24:
          p = 0xFF000000u | (static_cast<std::uint32_t>(src[3 * x + 2]) << 16) |
              (static_cast<std::uint32_t>(src[3 * x + 1]) << 8) | src[3 * x];
          break;
        case 32: {
          std::uint32_t v = static_cast<std::uint32_t>(src[4 * x]) | (static_cast<std::uint32_t>(src[4 * x + 1]) << 8) |
                            (static_cast<std::uint32_t>(src[4 * x + 2]) << 16) |
                            (static_cast<std::uint32_t>(src[4 * x + 3]) << 24);
          p = (scale(v, l.masks[0]) << 16) | (scale(v, l.masks[1]) << 8) | scale(v, l.masks[2]) |
              ((has_alpha ? scale(v, l.masks[3]) : 0xFFu) << 24);
          break;
        }
      }
      dst[x] = p;
    }
  }
  return true;
}

std::vector<std::uint8_t> encode_dib(const Rgba& image) {
  std::vector<std::uint8_t> v;
  std::size_t n = static_cast<std::size_t>(image.width) * image.height;
  v.reserve(40 + n * 4);
  put32(v, 40);
  put32(v, static_cast<std::uint32_t>(image.width));
  put32(v, static_cast<std::uint32_t>(image.height));  // bottom-up
  put16(v, 1);
  put16(v, 32);
  put32(v, bi_rgb);
  put32(v, static_cast<std::uint32_t>(n * 4));
  put32(v, 3780);  // 96 dpi
  put32(v, 3780);
  put32(v, 0);
  put32(v, 0);
  // Rows go out last to first to match the positive height. At 32 bits each row is already a
  // multiple of 4 bytes, so no padding is needed.
  for (int y = image.height - 1; y >= 0; --y)
    for (int x = 0; x < image.width; ++x) put32(v, image.pixels[static_cast<std::size_t>(y) * image.width + x]);
  return v;
}

std::vector<std::uint8_t> dib_to_bmp_file(std::span<const std::uint8_t> dib) {
  DibLayout l;
  std::string error;
  // The file header must say where the pixels start. If layout() refuses the DIB, the offset falls
  // back to the end of its header, and the bytes are still wrapped unchanged.
  std::size_t pixels_at = layout(dib, l, error) ? l.pixels_at : (dib.size() >= 4 ? u32(dib, 0) : 0);
  std::vector<std::uint8_t> f;
  f.reserve(14 + dib.size());
  f.push_back('B');
  f.push_back('M');
  put32(f, static_cast<std::uint32_t>(14 + dib.size()));
  put32(f, 0);
  put32(f, static_cast<std::uint32_t>(14 + pixels_at));
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

bool bmp_file_to_dib(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& dib, std::string& error) {
  if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M') return error = "not a BMP file", false;
  std::uint32_t off_bits = u32(file, 10);
  auto body = file.subspan(14);
  DibLayout l;
  if (!layout(body, l, error)) return false;
  // The place where the pixels would start with nothing between them and the tables: 14 + 40 = 54
  // for a plain 24-bit picture. An offset of 0 is taken to mean the same.
  std::size_t expected = 14 + l.pixels_at;
  if (off_bits == expected || off_bits == 0) {
    dib.assign(body.begin(), body.end());
    return true;
  }
  // Pixels placed further on: close the gap, a packed DIB has none.
  if (off_bits < expected || off_bits > file.size()) return error = "BMP pixel offset is invalid", false;
  // layout() only proved the rows fit at the packed position. Starting later leaves fewer bytes,
  // so the check is repeated from the real offset.
  if ((file.size() - off_bits) / l.stride < static_cast<std::size_t>(l.height))
    return error = "bitmap pixels are truncated", false;
  dib.assign(body.begin(), body.begin() + static_cast<long>(l.pixels_at));
  dib.insert(dib.end(), file.begin() + off_bits, file.end());
  return true;
}

bool decode_png(std::span<const std::uint8_t> png, Rgba& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    error = image.message;
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
      static_cast<std::size_t>(image.width) * image.height > kMaxImagePixels) {
    // The read has begun but will not be finished, so the libpng state has to be released here.
    png_image_free(&image);
    error = "PNG size is out of range";
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // in memory B, G, R, A: 0xAARRGGBB words
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

std::vector<std::uint8_t> encode_png(const Rgba& image) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  bool opaque = true;
  // One pixel that is not fully opaque is enough to keep the alpha channel for the whole picture.
  for (std::uint32_t p : image.pixels) opaque &= (p >> 24) == 0xFF;
  img.format = opaque ? PNG_FORMAT_BGR : PNG_FORMAT_BGRA;
  std::vector<std::uint8_t> rows;
  const void* data = image.pixels.data();
  if (opaque) {
    rows.resize(image.pixels.size() * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      rows[3 * i] = static_cast<std::uint8_t>(image.pixels[i]);
      rows[3 * i + 1] = static_cast<std::uint8_t>(image.pixels[i] >> 8);
      rows[3 * i + 2] = static_cast<std::uint8_t>(image.pixels[i] >> 16);
    }
    data = rows.data();
  }
  // The first call has no buffer and only reports the size needed. The second writes the data and
  // updates the size, to which the vector is then cut.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, data, 0, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, data, 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace platform::x11
