// Icon (.ico) and cursor (.cur) files: choosing the image that suits the
// screen and decoding it into the 32-bit picture the window system shows.
#pragma once

#include "backend/backend.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

struct IconFileResult {
  std::optional<CursorImage> image;  // argb top row first; hotspot from a .cur
  std::string error;
  explicit operator bool() const { return image.has_value(); }
};

// Decodes the image closest to 32 x 32 (the deepest of equal sizes). Images
// of 1, 4, 8, 24 and 32 bits with their AND mask are read; a 32-bit image
// with any alpha uses its alpha, other images the mask. Anything malformed
// (truncated, sizes beyond 256, offsets outside the file, a bad depth or
// compression) is refused with a message; nothing outside `file` is read.
IconFileResult decode_icon_file(std::span<const std::uint8_t> file);
IconFileResult load_icon_file(const std::string& path);

// Makes a shared icon or cursor handle of the window system from a picture.
win::HICON make_icon(const CursorImage& image, bool cursor);

}  // namespace platform
