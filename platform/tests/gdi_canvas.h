// A plain surface with a DC over all of it, for the drawing tests.
#pragma once

#include "gdi/surface.h"

#include <win/gdi.h>

#include <cstdint>
#include <vector>

struct Canvas {
  platform::Surface surface;
  win::HDC dc = nullptr;

  Canvas(int w, int h, std::uint32_t fill = 0xFFFFFF, std::vector<win::RECT> clip = {}) {
    surface.resize(w, h, fill);
    if (clip.empty()) clip.push_back({0, 0, w, h});
    dc = platform::create_surface_dc(&surface, {0, 0}, std::move(clip));
  }
  ~Canvas() { platform::destroy_surface_dc(dc); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  std::uint32_t at(int x, int y) const { return surface.row(y)[x] & 0xFFFFFF; }
  // Pixels in r that differ from `background`.
  int changed_in(const win::RECT& r, std::uint32_t background) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) != background;
    return n;
  }
  // Bounding box of pixels that differ from `background` (empty if none).
  win::RECT ink(std::uint32_t background) const {
    win::RECT b{surface.width, surface.height, 0, 0};
    for (int y = 0; y < surface.height; ++y)
      for (int x = 0; x < surface.width; ++x)
        if (at(x, y) != background) {
          if (x < b.left) b.left = x;
          if (y < b.top) b.top = y;
          if (x + 1 > b.right) b.right = x + 1;
          if (y + 1 > b.bottom) b.bottom = y + 1;
        }
    if (b.right == 0) return {};
    return b;
  }
};
