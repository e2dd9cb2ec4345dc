// Where the frame pieces and the panel's controls sit, and composing a
// frame from its eight pieces the way the frame form draws them. Used by
// the contact sheet and by the tests that check the pieces line up.
#pragma once

#include "canvas.h"

#include <array>

namespace artwork {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The eight frame pictures of a frame fw x fh: corners 1..4 draw at natural
// size (clipped to their box), edges 5..8 are stretched to their box.
std::array<Box, 8> piece_boxes(int fw, int fh);
inline bool piece_stretched(int index) { return index >= 4; }  // 0-based

// Frame of fw x fh on the key colour with the pieces drawn in order 1..8
// (edges over corners) or, with corners_last, 5..8 then 1..4.
platform::Surface compose_frame(const std::array<const platform::Surface*, 8>& pieces, int fw,
                                int fh, bool corners_last = false);

// Where the picture lies inside a frame placed around a W x H picture
// above a panel of width pw standing at panel_left: the frame is W + 18 by
// H + 21, centred on the panel (halves rounded to even); the video window,
// with `allowance` pixels of window frame on each side, stands with its
// outer bottom 7 pixels above the panel and is centred the video client's
// way. Returns the frame's left (relative to the panel's left) and the
// picture's box relative to the frame.
struct FramePlacement {
  int frame_left = 0;  // relative to the panel's left edge
  int frame_width = 0, frame_height = 0;
  Box picture;  // relative to the frame
};
FramePlacement place_frame(int panel_left, int panel_width, int w, int h, int allowance);

}  // namespace artwork
