// Where the video window and the frame go relative to the panel: the video
// stands above the panel and the frame, W + 18 by H + 21 around a W x H
// picture, sits with its bottom edge on the panel's top edge, centred on it.
#pragma once

#include <win/base.h>

namespace marvex {

// Rounds to the nearest integer, halves to the even neighbour.
int round_half_even(double value);

// The value of CMD_MOVE_ABOVE that places the video window above a panel
// whose top-left corner is (left, top).
win::LONG video_above_panel(int panel_left, int panel_top);

struct FrameRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // The stretched edge pieces: top and bottom are this wide, left and right this high.
  int edge_width() const { return width - 40; }
  int edge_height() const { return height - 40; }
};
FrameRect frame_around_video(int panel_left, int panel_top, int panel_width, int video_width, int video_height);

}  // namespace marvex
