// The skins: four designs plus the forms' own default look, each a frame
// ring around the picture and a panel background.
//
// A design's frame is drawn once as a whole ring (render_frame) and its
// eight pieces are cut out of it: corners from the corner regions, edges
// from the middle of each side, where the ring does not change along its
// length. Stretching an edge therefore repeats exactly what the ring holds
// there, and corners meet the edges at any frame size.
#pragma once

#include "canvas.h"

#include <array>

namespace artwork {

enum class Look { Ati, Ocean, Silver, Metal, Default };
inline constexpr Look kLooks[] = {Look::Ati, Look::Ocean, Look::Silver, Look::Metal};

struct DesignArt {
  platform::Surface panel;                 // 327 x 60
  std::array<platform::Surface, 8> pieces;  // frame pictures 1..8
};

DesignArt draw_design(Look look);

// The whole frame fw x fh of a look, drawn directly (key colour inside).
platform::Surface render_frame(Look look, int fw, int fh);

}  // namespace artwork
