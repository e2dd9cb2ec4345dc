// The TV window size dialog's arithmetic: the 4:3 height of a width, the
// layout a width calls for, and the size caption.
#pragma once

#include <string>

namespace marvex {

inline constexpr int kTvMinWidth = 160;
inline constexpr int kTvMaxWidth = 1020;
// Widths from here on take the normal panel layout, narrower ones the mini one.
inline constexpr int kNormalLayoutWidth = 312;

// w / 4 * 3 rounded to the nearest integer, halves to the even neighbour
// (166 gives 124.5, which becomes 124).
int tv_height_for_width(int width);
bool takes_normal_layout(int width);
// "320x240".
std::string size_caption(int width, int height);

}  // namespace marvex
