// Where the frame's hit test and full video put the video window: plain
// arithmetic on the frame's and the panel's rectangles, apart from windows.
#pragma once

#include <win/base.h>

namespace marvex {

// The CMD_MOVE_ABOVE value the frame's hit test sends outside preview mode:
// the reference point of a panel `panel_width` wide standing centred right
// below the frame, x = R(fL + fW / 2 - pW / 2) - 2 (R rounds halves to the
// even neighbour; the 2 comes off after rounding) and y = fT + fH - 7.
win::LONG frame_video_reference(int frame_left, int frame_top, int frame_width, int frame_height, int panel_width);

// The screen corner of preview cell 1..4 inside a frame at (left, top), or
// (0, 1000) while the preview rotation timer runs. A cell outside 1..4 is a
// programming error.
win::POINT preview_cell_point(int frame_left, int frame_top, int cell, bool rotation_running);

// Full video on a desktop of the given size: the picture size the panel
// keeps meanwhile, the CMD_RESIZE value, and where the frame and the video
// window's corner go.
struct FullVideoGeometry {
  int tv_width = 0;   // desktop width + 2
  int tv_height = 0;  // desktop height
  win::LONG resize_value = 0;  // tv_width * 65536 + tv_height + 3
};
FullVideoGeometry full_video_geometry(int desktop_width, int desktop_height);

// CMD_MOVE value that puts the video window's corner at (-4, -5): the bits
// FFFC (-4) in the high word and FFFB (-5) in the low word.
inline constexpr win::LONG kFullVideoCorner = -196613;
// The frame's corner in full video.
inline constexpr int kFullVideoFrameLeft = -10;
inline constexpr int kFullVideoFrameTop = -10;

}  // namespace marvex
