// The pixel surface that every top-level window paints into, and the device
// contexts that the window layer opens onto it.
//
// Contract between platform/gdi (which implements it) and platform/user and
// the backends (which use it):
// - A Surface is a top-down array of 32-bit pixels 0x00RRGGBB (the X11
//   TrueColor layout), stride = width. COLORREF values (0x00BBGGRR) are
//   converted by gdi when painting.
// - The window layer owns one Surface per top-level window and opens a DC
//   onto it for each paint or GetDC: the origin is the painted window's
//   client origin in surface coordinates; clip lists the rectangles, in
//   surface coordinates, where drawing may land (the window's visible area
//   minus clipped children and siblings). Nothing outside clip changes.
// - The surface must outlive every DC opened onto it.
#pragma once

#include <win/base.h>

#include <cstdint>
#include <vector>

namespace platform {

// The most pixels one surface holds (1 GiB of them, more than eight 8K
// screens); a larger size is refused as if it could not be allocated.
inline constexpr std::uint64_t kMaxSurfacePixels = 1ull << 28;

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height, row-major, top row first

  // Makes the surface w x h, every pixel `fill`. When the pixels cannot be
  // allocated (or w x h is beyond kMaxSurfacePixels) it returns false and the
  // surface keeps its old size and pixels.
  bool resize(int w, int h, std::uint32_t fill = 0) noexcept;
  std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

// Opens a DC that paints into `surface`; see the contract above.
win::HDC create_surface_dc(Surface* surface, win::POINT origin, std::vector<win::RECT> clip);
// Closes a DC made by create_surface_dc; selected objects go back to stock.
void destroy_surface_dc(win::HDC dc);

// 0x00BBGGRR -> 0x00RRGGBB and back.
constexpr std::uint32_t colorref_to_pixel(win::COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr win::COLORREF pixel_to_colorref(std::uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace platform
