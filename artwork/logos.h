// The station logo strip of the station list and the station list editor.
#pragma once

#include "canvas.h"
#include "layout.h"

#include <functional>

namespace artwork {

inline constexpr int kLogoCount = 10;
inline constexpr int kLogoWidth = 32;
inline constexpr int kLogoHeight = 16;

// Writes `text` in `ink` centred in `box` of a logo's cell, over what is
// there; supplied by whoever renders text.
using LabelWriter = std::function<void(platform::Surface& cell, const char* text, Colour ink, const Box& box)>;

// The strip, 320 x 16, in 24 bits; gray (clGray) where nothing is painted
// and no painted pixel is that gray. Without a label writer the logos carry
// their emblems only.
platform::Surface draw_logo_strip(const LabelWriter& write_label);

// The station a logo belongs to.
const char* logo_station(int index);

}  // namespace artwork
