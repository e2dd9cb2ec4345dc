// Reading and writing Windows bitmap files (.bmp) and packed DIBs (the
// clipboard's form: info header, colour table, pixels).
//
// The reader takes 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up and
// top-down rows, RLE4, RLE8 and bit-field masks, with the core (12-byte) and
// the info, v4 and v5 headers. It never reads outside the given bytes and
// refuses a malformed file with a message: bad sizes, a colour table larger
// than the depth allows, a compression that does not fit the depth, pixel
// data shorter than the rows need, RLE runs past a row or the data's end,
// and more than kMaxBmpPixels pixels.
//
// The writer stores bottom-up BI_RGB files of 1, 4, 8, 16 (5-5-5), 24 or 32
// bits. Depths up to 8 use the given palette (nearest colour for pixels not
// in it) or, without one, the picture's own colours when they fit, else a
// median-cut palette; the colour table is always written in full (2, 16 or
// 256 entries).
#pragma once

#include "gdi/image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Decoded-size limits, checked on the header before any pixel is allocated:
// - kMaxBmpPixels (33.5 million, 128 MB decoded): any bitmap, the most an
//   8K picture needs; clipboard DIBs and wallpapers are held to it;
// - kMaxPicturePixels (8.4 million, 32 MB decoded): a picture file that a
//   window shows (LoadImage from a file: form pictures, glyphs, designs,
//   logos), the most a 4K screen (3840 x 2160) can show at once;
// - kMaxBmpSide: either side, for both.
inline constexpr std::uint64_t kMaxBmpPixels = 1ull << 25;
inline constexpr std::uint64_t kMaxPicturePixels = 1ull << 23;
inline constexpr int kMaxBmpSide = 32767;

ImageResult load_bmp(std::span<const std::uint8_t> file, std::uint64_t max_pixels = kMaxBmpPixels);
ImageResult load_dib(std::span<const std::uint8_t> packed_dib);
// Reads only a regular file (a FIFO or device is refused without blocking)
// no longer than a bitmap of max_pixels can be.
ImageResult load_bmp_file(const std::string& path, std::uint64_t max_pixels = kMaxBmpPixels);

// A packed DIB as a BMP file: the 14-byte "BM" header in front, pointing at
// the pixels. Empty (and *error set) for a DIB load_dib refuses.
std::vector<std::uint8_t> bmp_file_from_dib(std::span<const std::uint8_t> dib, std::string* error = nullptr);
// The packed DIB inside a BMP file, with any gap the file leaves between the
// colour table and the pixels closed. Empty (and *error set) for a file
// load_bmp refuses.
std::vector<std::uint8_t> dib_from_bmp_file(std::span<const std::uint8_t> file, std::string* error = nullptr);

// Empty result (and *error set) for an empty surface, a depth not listed
// above, or a palette with more colours than the depth holds.
std::vector<std::uint8_t> encode_bmp(const Surface& image, int bits = 24,
                                     std::span<const std::uint32_t> palette = {},
                                     std::string* error = nullptr);
std::vector<std::uint8_t> encode_dib(const Surface& image, int bits = 24,
                                     std::span<const std::uint32_t> palette = {},
                                     std::string* error = nullptr);
// Writes beside the target and renames over it, so a failed write never
// leaves a truncated file.
bool write_bmp(const std::string& path, const Surface& image, int bits = 24,
               std::span<const std::uint32_t> palette = {}, std::string* error = nullptr);

// The palette encode_bmp would choose for `image` at a depth up to 8 bits.
std::vector<std::uint32_t> choose_palette(const Surface& image, int bits);

}  // namespace platform
