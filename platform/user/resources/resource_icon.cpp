// Decoding icon and cursor files: the directory of images, then the chosen
// image's DIB (colour rows bottom-up, followed by the 1-bit AND mask).
// Every read is checked against the file's length.
#include "user/resources/resource_icon.h"

#include "files/read_file.h"
#include "gdi/bitmap.h"
#include "gdi/bmp.h"

#include <win/gdi.h>
#include <win/user.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxSide = 256;
constexpr int kWanted = 32;

std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

IconFileResult fail(std::string message) { return IconFileResult{std::nullopt, std::move(message)}; }

struct DirEntry {
  int width = 0;
  int height = 0;
  int bits = 0;
  int hot_x = 0;
  int hot_y = 0;
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
};

// Decodes one DIB image of an icon directory entry: its header counts the
// colour rows and the AND mask's rows together, so the colour part is the
// packed DIB with half that height, decoded by the bitmap reader; the mask
// (and a 32-bit image's alpha byte, which the bitmap reader drops) is read
// here.
IconFileResult decode_dib(std::span<const std::uint8_t> img) {
  if (img.size() >= 8 && img[0] == 0x89 && img[1] == 'P' && img[2] == 'N' && img[3] == 'G')
    return fail("PNG-compressed icon images are not supported");
  if (img.size() < 40) return fail("the image header is truncated");
  std::uint32_t header = u32(img, 0);
  if (header < 40 || header > img.size()) return fail("the image header has a bad size");
  std::int32_t w = static_cast<std::int32_t>(u32(img, 4));
  std::int32_t h2 = static_cast<std::int32_t>(u32(img, 8));
  std::uint32_t bits = u16(img, 14);
  std::uint32_t compression = u32(img, 16);
  std::uint32_t used = u32(img, 32);
  if (w <= 0 || w > kMaxSide || h2 <= 0 || h2 > 2 * kMaxSide || (h2 & 1))
    return fail("the image has a bad size");
  int h = h2 / 2;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return fail("the image has an unsupported depth of " + std::to_string(bits) + " bits");
  if (compression != 0) return fail("compressed icon images are not supported");

  std::vector<std::uint8_t> colour_dib(img.begin(), img.end());
  const std::int32_t rows = h;
  std::memcpy(colour_dib.data() + 8, &rows, sizeof rows);
  ImageResult colour = load_dib(colour_dib);
  if (!colour) return fail(colour.error);

  // Where the bitmap reader found the pixels: after the header and the
  // colour table (a full one for depths up to 8 unless the header counts it).
  std::size_t colours = bits <= 8 ? (used != 0 ? used : std::size_t{1} << bits) : used;
  std::size_t at = header + colours * 4;
  std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
  std::size_t mask_stride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
  std::size_t xor_bytes = stride * static_cast<std::size_t>(h);
  std::size_t and_bytes = mask_stride * static_cast<std::size_t>(h);
  // Some writers leave the AND mask out of 32-bit images: alpha alone then.
  bool has_mask = at + xor_bytes + and_bytes <= img.size();
  if (!has_mask && bits != 32) return fail("the transparency mask is truncated");

  CursorImage out;
  out.width = w;
  out.height = h;
  out.argb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  bool any_alpha = false;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* src = colour.image->pixels.row(y);
    const std::uint8_t* row = img.data() + at + static_cast<std::size_t>(h - 1 - y) * stride;
    std::uint32_t* dst = out.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      std::uint32_t alpha = bits == 32 ? row[x * 4 + 3] : 0xFF;
      any_alpha |= bits == 32 && alpha != 0;
      dst[x] = (alpha << 24) | (src[x] & 0xFFFFFF);
    }
  }
  bool use_mask = has_mask && !(bits == 32 && any_alpha);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* mrow =
        has_mask ? img.data() + at + xor_bytes + static_cast<std::size_t>(h - 1 - y) * mask_stride : nullptr;
    for (int x = 0; x < w; ++x) {
      std::uint32_t& p = out.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
      if (use_mask) {
        bool clear = (mrow[x / 8] >> (7 - x % 8)) & 1;
        p = clear ? 0 : (0xFF000000u | (p & 0xFFFFFF));
      } else if (bits == 32 && !any_alpha) {
        p |= 0xFF000000u;  // no alpha and no mask: opaque
      }
    }
  }
  return IconFileResult{std::move(out), {}};
}

}  // namespace

IconFileResult decode_icon_file(std::span<const std::uint8_t> file) {
  if (file.size() < 6) return fail("the file is too short for an icon directory");
  std::uint32_t type = u16(file, 2);
  std::uint32_t count = u16(file, 4);
  if (u16(file, 0) != 0 || (type != 1 && type != 2)) return fail("the file is no icon or cursor");
  if (count == 0) return fail("the file holds no images");
  if (6 + static_cast<std::size_t>(count) * 16 > file.size()) return fail("the icon directory is truncated");
  const DirEntry* best = nullptr;
  std::vector<DirEntry> entries(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t at = 6 + static_cast<std::size_t>(i) * 16;
    DirEntry& e = entries[i];
    e.width = file[at] == 0 ? 256 : file[at];
    e.height = file[at + 1] == 0 ? 256 : file[at + 1];
    if (type == 2) {
      e.hot_x = static_cast<int>(u16(file, at + 4));
      e.hot_y = static_cast<int>(u16(file, at + 6));
    } else {
      e.bits = static_cast<int>(u16(file, at + 6));
    }
    e.size = u32(file, at + 8);
    e.offset = u32(file, at + 12);
    auto distance = [](const DirEntry& d) { return std::abs(d.width - kWanted) + std::abs(d.height - kWanted); };
    if (best == nullptr || distance(e) < distance(*best) ||
        (distance(e) == distance(*best) && e.bits > best->bits))
      best = &e;
  }
  if (static_cast<std::uint64_t>(best->offset) + best->size > file.size() || best->size == 0)
    return fail("the image lies outside the file");
  IconFileResult r = decode_dib(file.subspan(best->offset, best->size));
  if (r.image) {
    r.image->hotspot = win::POINT{type == 2 ? std::min(best->hot_x, r.image->width - 1) : r.image->width / 2,
                                  type == 2 ? std::min(best->hot_y, r.image->height - 1) : r.image->height / 2};
  }
  return r;
}

IconFileResult load_icon_file(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!read_regular_file(path, 16 << 20, &bytes, &error)) return fail(error);
  IconFileResult r = decode_icon_file(bytes);
  if (!r) r.error = path + ": " + r.error;
  return r;
}

// The window system takes icons as a colour picture and an AND mask; a
// pixel of the picture shows where its alpha is at least half.
win::HICON make_icon(const CursorImage& image, bool cursor) {
  if (image.width <= 0 || image.height <= 0 ||
      image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    return nullptr;
  std::vector<std::uint32_t> color(image.argb.size()), mask(image.argb.size());
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    std::uint32_t p = image.argb[i];
    bool shown = (p >> 24) >= 0x80;
    color[i] = shown ? (p & 0xFFFFFF) : 0;
    mask[i] = shown ? 0 : 0xFFFFFF;
  }
  win::ICONINFO info;
  info.fIcon = cursor ? win::FALSE : win::TRUE;
  info.xHotspot = static_cast<win::DWORD>(image.hotspot.x);
  info.yHotspot = static_cast<win::DWORD>(image.hotspot.y);
  info.hbmColor = win::CreateBitmap(image.width, image.height, 1, 32, color.data());
  info.hbmMask = win::CreateBitmap(image.width, image.height, 1, 32, mask.data());
  win::HICON icon = (info.hbmColor && info.hbmMask) ? win::CreateIconIndirect(&info) : nullptr;
  if (info.hbmColor) win::DeleteObject(info.hbmColor);
  if (info.hbmMask) win::DeleteObject(info.hbmMask);
  return icon;
}

namespace {

// LoadImage (gdi) reads icon and cursor files through the window system.
IconLoad load_icon_for_gdi(const std::string& path, bool cursor) {
  IconFileResult file = load_icon_file(path);
  if (!file) return IconLoad{nullptr, false, file.error};
  return IconLoad{make_icon(*file.image, cursor), true, {}};
}

[[maybe_unused]] const bool s_icon_loader = (set_icon_loader(&load_icon_for_gdi), true);

}  // namespace

}  // namespace platform
