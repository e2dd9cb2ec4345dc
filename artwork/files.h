// Encoders for the files artwork writes beyond the platform's BMP writer:
// 32-bit bitmaps that keep an alpha channel, and icon and cursor files
// whose images are 32-bit bitmaps with an AND mask. Plus the colour
// reduction for palettised pictures and whole-file reads and writes.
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

// Reduces the rectangle (x, y, w, h) of `s` to at most `count` colours by
// median cut (boxes split at the weighted median of their widest channel;
// each box becomes its pixels' mean), leaving pixels of colour `reserved`
// alone and never producing that colour for any other pixel.
void reduce_colours(platform::Surface& s, int x, int y, int w, int h, int count, Colour reserved);

// 32 bits per pixel, BI_RGB, the fourth byte holding alpha.
Bytes encode_bmp32(const RgbaImage& img);

// An .ico with one image per entry (each square, at most 256 pixels).
Bytes encode_icon(const std::vector<const RgbaImage*>& images);
// A .cur with one image and its hot spot.
Bytes encode_cursor(const RgbaImage& img, int hot_x, int hot_y);

bool read_file(const std::string& path, Bytes* bytes, std::string* error);

// Writes the whole file beside the target and renames it into place, or
// fails with a message in *error.
bool write_file(const std::string& path, const Bytes& bytes, std::string* error);

}  // namespace artwork
