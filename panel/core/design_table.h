// The four designs of panel and frame, by index: the files to load (paths
// relative to the current directory) and the sliders' look.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace marvex {

inline constexpr int kDesignCount = 4;  // 0 ATI, 1 Ocean, 2 Silver, 3 Metal

struct DesignFiles {
  std::string name;
  std::string panel;                 // the panel's background picture
  std::array<std::string, 8> pieces; // frame pieces for Image1..Image8
  std::uint32_t slider_colour = 0;   // blue * 65536 + green * 256 + red
  bool slider_lowered = false;       // lowered bevel, else none
};

// The design with that index; none for an index outside 0..3.
std::optional<DesignFiles> design_files(int index);

}  // namespace marvex
