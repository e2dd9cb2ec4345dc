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

// The panel's top-left corner at start-up: the stored one, moved as little
// as it takes for the panel and the frame above it to lie on the desktop
// (a place stored while the panel was hidden, or none at all, would leave
// one of them off the screen). Aligned to the desktop's top-left corner when
// they are larger than it.
win::POINT panel_start_place(int left, int top, int panel_width, int panel_height, int video_width,
                             int video_height, const win::RECT& desktop);

// The panel's top-left corner when it is shown again: the remembered one
// when the panel lies at least partly on the desktop, else moved onto it.
win::POINT panel_shown_place(int left, int top, int panel_width, int panel_height, const win::RECT& desktop);

}  // namespace marvex
