// A decoded picture as the image codecs (BMP, PNG) hand it over: 32-bit
// pixels in a Surface plus what the file said about its colours, or an
// error message that says why the bytes were refused.
#pragma once

#include "gdi/surface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Image {
  Surface pixels;                      // 0x00RRGGBB, top row first
  int bits = 0;                        // bits per pixel stored in the file
  std::vector<std::uint32_t> palette;  // the file's colour table, 0x00RRGGBB
};

// Either an image or the reason there is none.
struct ImageResult {
  std::optional<Image> image;
  std::string error;
  explicit operator bool() const { return image.has_value(); }
  static ImageResult fail(std::string message) { return {std::nullopt, std::move(message)}; }
};

}  // namespace platform
