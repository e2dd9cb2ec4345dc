// Overlay compositing: the cost per megapixel of compositing the shared
// plane into a key-coloured canvas, against a plain copy of the same pixels
// measured in the same run. Goal: within 2x of the copy.
#include "overlay/overlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main() {
  platform::overlay_use_display(nullptr);
  platform::OverlayWriter writer;
  platform::OverlayReader reader;
  std::printf("%-10s %-12s %14s %14s %10s\n", "size", "canvas", "composite", "plain copy", "ratio");
  std::printf("%-10s %-12s %14s %14s\n", "", "", "ms per MP", "ms per MP");
  bool goal = true;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFF;
    if (!writer.publish(frame.data(), w, h, w, win::POINT{0, 0})) {
      std::fprintf(stderr, "cannot open the overlay plane\n");
      return 1;
    }
    for (int keyed_percent : {100, 50}) {
      std::vector<std::uint32_t> pristine(frame.size(), 0x00404040), canvas(frame.size());
      // Key colour in the left part of every row, as a frame window's interior.
      for (int y = 0; y < h; ++y)
        std::fill_n(pristine.begin() + static_cast<std::ptrdiff_t>(y) * w, w * keyed_percent / 100,
                    platform::kOverlayKeyPixel);
      const int runs = w > 1000 ? 200 : 1000;
      std::vector<double> comp, plain;
      for (int i = 0; i < runs; ++i) {
        std::memcpy(canvas.data(), pristine.data(), canvas.size() * 4);
        auto a = Clock::now();
        long n = reader.composite(canvas.data(), w, h, w, win::RECT{0, 0, w, h});
        comp.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        if (n != static_cast<long>(w * keyed_percent / 100) * h) {
          std::fprintf(stderr, "composite replaced %ld pixels\n", n);
          return 1;
        }
        // The copy writes the same freshly reset canvas, so both start as warm.
        std::memcpy(canvas.data(), pristine.data(), canvas.size() * 4);
        a = Clock::now();
        std::memcpy(canvas.data(), frame.data(), frame.size() * 4);
        asm volatile("" : : "r"(canvas.data()) : "memory");
        plain.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
      }
      double mp = static_cast<double>(w) * h / 1e6;
      double c = median(comp) / mp, p = median(plain) / mp;
      std::printf("%4dx%-5d %3d%% keyed %14.3f %14.3f %9.2fx\n", w, h, keyed_percent, c, p, c / p);
      if (c / p > 2.0) goal = false;
    }
  }
  writer.close();
  std::printf("goal: compositing within 2x of a plain copy of the same pixels: %s\n", goal ? "met" : "NOT met");
  return 0;
}
