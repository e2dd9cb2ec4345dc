// PNG output of surfaces (screenshots, the clipboard's image/png) and PNG
// input, through libpng. Pixels are written as 8-bit RGB; the unused top
// byte of a surface pixel is dropped.
#pragma once

#include "gdi/image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Empty result (and *error set) for an empty surface or a libpng failure.
std::vector<std::uint8_t> encode_png(const Surface& image, std::string* error = nullptr);
// Writes beside the target and renames over it.
bool write_png(const std::string& path, const Surface& image, std::string* error = nullptr);
// Any PNG libpng reads; transparency is composed onto black.
ImageResult decode_png(std::span<const std::uint8_t> bytes);

}  // namespace platform
