// Frame generation of the simulated capture driver: one frame with every
// picture property applied, at 640x480 and 1920x1080, against a plain copy
// of the same frame measured in the same run. Goal: a 1080p frame in under
// 4 ms, so full-desktop video at 25 frames a second costs under a tenth of a
// core.
#include "driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double median_ms(int runs, F&& f) {
  std::vector<double> t;
  t.reserve(runs);
  for (int i = 0; i < runs; ++i) {
    auto a = Clock::now();
    f(i);
    t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main() {
  capture::Driver& d = capture::Driver::instance();
  d.set_property(0, capture::kPropBrightness, 130);
  d.set_property(0, capture::kPropContrast, 120);
  d.set_property(0, capture::kPropHue, 25);
  d.set_property(0, capture::kPropColor, 140);
  d.set_property(0, capture::kPropColorTemp, 1);
  d.set_property(0, capture::kPropMode, 2);

  std::printf("%-10s %-16s %10s %10s %12s %10s\n", "size", "picture", "ms/frame", "MP/s", "copy ms", "vs copy");
  bool goal = true;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(w) * h), copy(frame.size());
    const int runs = w > 1000 ? 200 : 1000;
    for (auto [channel, label] : {std::pair{1, "station card"}, std::pair{8, "ticker card"}, std::pair{0, "snow"}}) {
      d.set_channel(0, static_cast<std::uint16_t>(channel));
      // The first frame of a station at a size draws its card once.
      auto a = Clock::now();
      d.render(frame.data(), w, h, w, 0);
      double first = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
      double ms = median_ms(runs, [&](int i) { d.render(frame.data(), w, h, w, 40 * i); });
      // Properties that change on every frame (a slider being dragged).
      double moving = median_ms(runs, [&](int i) {
        d.set_property(0, capture::kPropBrightness, 100 + i % 50);
        d.render(frame.data(), w, h, w, 40 * i);
      });
      double copy_ms = median_ms(runs, [&](int) {
        std::memcpy(copy.data(), frame.data(), frame.size() * 4);
        asm volatile("" : : "r"(copy.data()) : "memory");
      });
      double mp = static_cast<double>(w) * h / 1e6;
      std::printf("%4dx%-5d %-16s %10.3f %10.0f %12.3f %9.2fx\n", w, h, label, ms, mp / (ms / 1000), copy_ms,
                  ms / copy_ms);
      std::printf("%10s %-16s %10.3f   (properties changing every frame)\n", "", "", moving);
      std::printf("%10s %-16s %10.3f   (first frame, card drawn)\n", "", "", first);
      if (w == 1920 && std::max(ms, moving) >= 4.0) goal = false;
    }
  }
  std::printf("goal: a 1920x1080 frame with every property applied in under 4 ms: %s\n", goal ? "met" : "NOT met");
  return 0;
}
