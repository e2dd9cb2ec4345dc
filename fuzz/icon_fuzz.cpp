// Icon and cursor files from outside (the programs' resource files): any
// bytes are either decoded or refused with a message, never read past; a
// decoded image has one pixel a place and its hot spot inside it.
#include "user/resources/resource_icon.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::IconFileResult r = platform::decode_icon_file(std::span<const std::uint8_t>(data, size));
  if (!r) {
    if (r.error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const platform::CursorImage& img = *r.image;
  if (img.width <= 0 || img.height <= 0 || img.width > 256 || img.height > 256) __builtin_trap();
  if (img.argb.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height)) __builtin_trap();
  if (img.hotspot.x < 0 || img.hotspot.x >= img.width || img.hotspot.y < 0 || img.hotspot.y >= img.height)
    __builtin_trap();
  return 0;
}
