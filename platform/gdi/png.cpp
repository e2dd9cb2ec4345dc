// PNG codec on libpng's simplified interface, which reports errors in the
// png_image record instead of jumping out of the caller.
#include "gdi/png.h"

#include "gdi/bmp.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace platform {
namespace {

// Returns false so that callers can report and leave in one statement; a null error pointer simply
// drops the message.
bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Surface& image, std::string* error) {
  // The pixel count must agree with the dimensions, because libpng reads width * height * 3 bytes
  // from the buffer built from these pixels.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    fail(error, "cannot write an empty image as PNG");
    return {};
  }
  // Three bytes per pixel, red first, with the top byte dropped: 0x00102030 becomes 10 20 30.
  std::vector<std::uint8_t> rgb(image.pixels.size() * 3);
  std::uint8_t* o = rgb.data();
  for (std::uint32_t p : image.pixels) {
    *o++ = static_cast<std::uint8_t>(p >> 16);
    *o++ = static_cast<std::uint8_t>(p >> 8);
    *o++ = static_cast<std::uint8_t>(p);
  }
  png_image png;
  // libpng requires a zeroed record with its version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer this call only computes the size needed. The row stride of 0 means rows
  // follow each other without padding.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    fail(error, std::string("PNG encoding failed: ") + png.message);
    return {};
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
    fail(error, std::string("PNG encoding failed: ") + png.message);
    return {};
  }
  // The second call stores the number of bytes written in size, so the buffer is cut to that
  // length.
  out.resize(size);
  return out;
}

bool write_png(const std::string& path, const Surface& image, std::string* error) {
  std::vector<std::uint8_t> data = encode_png(image, error);
  if (data.empty()) return false;
  // The data goes to a temporary file beside the target and is then renamed over it, so a failed
  // write leaves an existing file untouched. The process id keeps concurrent processes from
  // sharing a temporary name.
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return fail(error, "cannot create " + tmp + ": " + std::strerror(errno));
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // The call stands before "&& ok" so that flushing, and closing below, happen even after an
  // earlier failure.
  ok = std::fflush(f) == 0 && ok;
  const int saved_errno = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    // Read before std::remove, which may overwrite errno.
    const int e = ok ? errno : saved_errno;
    std::remove(tmp.c_str());
    return fail(error, "cannot write " + path + ": " + std::strerror(e));
  }
  return true;
}

ImageResult decode_png(std::span<const std::uint8_t> bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // This reads only the header, so the limits below are checked before any pixel memory is
  // allocated.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    return ImageResult::fail(std::string("not a readable PNG: ") + png.message);
  if (png.width == 0 || png.height == 0 || png.width > kMaxBmpSide || png.height > kMaxBmpSide ||
      static_cast<std::uint64_t>(png.width) * png.height > kMaxBmpPixels) {
    // A successful begin leaves libpng holding read state, which must be released when decoding
    // stops early.
    png_image_free(&png);
    return ImageResult::fail("PNG of " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                             " pixels is too large");
  }
  Image img;
  img.bits = 32;
  img.pixels.resize(static_cast<int>(png.width), static_cast<int>(png.height));
  // The output format has no alpha channel, so libpng needs a background colour for transparent
  // pixels.
  png_color black{0, 0, 0};
  png.format = PNG_FORMAT_BGR;  // transparency composed onto the background
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(png.width) * png.height * 3);
  if (!png_image_finish_read(&png, &black, bgr.data(), 0, nullptr)) {
    // Copied out before the record is released.
    std::string message = png.message;
    png_image_free(&png);
    return ImageResult::fail("PNG decoding failed: " + message);
  }
  const std::uint8_t* s = bgr.data();
  for (std::uint32_t& p : img.pixels.pixels) {
    // Bytes arrive blue first: 30 20 10 becomes 0x00102030.
    p = (static_cast<std::uint32_t>(s[2]) << 16) | (static_cast<std::uint32_t>(s[1]) << 8) | s[0];
    s += 3;
  }
  return {std::move(img), {}};
}

}  // namespace platform
