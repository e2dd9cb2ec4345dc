// Bitmap files and packed DIBs from outside (design files, the clipboard):
// any bytes are either decoded or refused with a message, never read past;
// a file that decodes crosses the clipboard (file to packed DIB and back)
// with its pixels unchanged.
#include "gdi/bmp.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  platform::ImageResult file = platform::load_bmp(bytes);
  if (file) {
    // A decoded picture writes back out at its own depth.
    const int bits = file.image->bits == 16 ? 24 : file.image->bits;
    (void)platform::encode_bmp(file.image->pixels, bits, file.image->palette);

    std::string error;
    const std::vector<std::uint8_t> dib = platform::dib_from_bmp_file(bytes, &error);
    if (!dib.empty()) {
      platform::ImageResult packed = platform::load_dib(dib);
      if (!packed || packed.image->pixels.pixels != file.image->pixels.pixels) __builtin_trap();
      platform::ImageResult again = platform::load_bmp(platform::bmp_file_from_dib(dib));
      if (!again || again.image->pixels.pixels != file.image->pixels.pixels) __builtin_trap();
    } else if (error.empty()) {
      __builtin_trap();
    }
  } else if (file.error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  if (size > 14) (void)platform::load_dib(bytes.subspan(14));
  return 0;
}
