// Bitmap formats as they cross the clipboard: the packed DIB the platform
// keeps (CF_DIB), the BMP file other programs read (image/bmp) and PNG
// (image/png). Everything read here may come from another program, so the
// decoders check every size against the bytes present and refuse what
// does not fit, with a message.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::x11 {

struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first
};

// Limits for images from outside: beyond them a picture is refused.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::size_t kMaxImagePixels = 64u << 20;

// A packed DIB (BITMAPINFOHEADER or a later header, colour table, pixels):
// 1, 4, 8, 16, 24 and 32 bits, BI_RGB or BI_BITFIELDS, bottom-up or
// top-down. False with `error` set for anything else or anything short.
bool decode_dib(std::span<const std::uint8_t> dib, Rgba& out, std::string& error);
// A bottom-up 32-bit BI_RGB packed DIB, the form every reader takes.
std::vector<std::uint8_t> encode_dib(const Rgba& image);

// BMP file <-> packed DIB: the 14-byte "BM" header in front.
std::vector<std::uint8_t> dib_to_bmp_file(std::span<const std::uint8_t> dib);
bool bmp_file_to_dib(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& dib, std::string& error);

bool decode_png(std::span<const std::uint8_t> png, Rgba& out, std::string& error);
std::vector<std::uint8_t> encode_png(const Rgba& image);

}  // namespace platform::x11
