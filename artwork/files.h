// Encoders for the files artwork writes: plain Windows bitmaps (24-bit,
// 8-bit palettised, 32-bit with alpha) and icon and cursor files whose
// images are 32-bit bitmaps with an AND mask.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

using Bytes = std::vector<std::uint8_t>;

// A picture with an alpha plane (icons, cursors).
struct RgbaImage {
  platform::Surface rgb;
  Alpha alpha;
};
RgbaImage make_rgba(int w, int h);

// BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up, BI_RGB.
Bytes encode_bmp24(const platform::Surface& s);
// 8 bits per pixel with a palette of the picture's distinct colours, in the
// order they first appear scanning top-down; `first` (if given) is entry 0.
// Returns an empty result when the picture has more than 256 colours.
Bytes encode_bmp8(const platform::Surface& s, const Colour* first = nullptr);
// The picture with at most `count` colours: the most frequent colours are
// kept (ties by colour value) and every other pixel takes its nearest kept
// colour. `reserved` is kept exactly and given only to pixels that already
// have it.
platform::Surface reduce_colours(const platform::Surface& s, int count, Colour reserved);

// 32 bits per pixel, BI_RGB, the fourth byte holding alpha.
Bytes encode_bmp32(const RgbaImage& img);

// An .ico with one image per entry (each square, at most 256 pixels).
Bytes encode_icon(const std::vector<const RgbaImage*>& images);
// A .cur with one image and its hot spot.
Bytes encode_cursor(const RgbaImage& img, int hot_x, int hot_y);

// Reads a bitmap of the kinds written above (BI_RGB, 8, 24 or 32 bits,
// bottom-up or top-down). Returns false with a message for anything else or
// for a damaged file; the 32-bit alpha byte goes to *alpha when given.
bool decode_bmp(const Bytes& bytes, platform::Surface* out, Alpha* alpha, std::string* error);
bool read_file(const std::string& path, Bytes* bytes, std::string* error);

// Writes the whole file or fails with a message in *error.
bool write_file(const std::string& path, const Bytes& bytes, std::string* error);

}  // namespace artwork
