// The size dialog's arithmetic.
#include "tv_size.h"

#include "placement.h"

namespace marvex {

int tv_height_for_width(int width) { return round_half_even(width / 4.0 * 3.0); }

bool takes_normal_layout(int width) { return width >= kNormalLayoutWidth; }

std::string size_caption(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace marvex
