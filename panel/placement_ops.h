// Placing frame and video window above the panel, and the video size:
// the operations the panel's start-up, its window modes and its keys use.
#pragma once

#include <win/base.h>

namespace marvex {

// The virtual desktop over every monitor, in screen pixels.
win::RECT desktop_area();

// One synchronous WM_COMMAND to the video window: command and value.
win::LRESULT send_video_command(win::HWND video, win::WORD command, win::LONG value);

// Sends CMD_MOVE_ABOVE with (pL - 1, pT - 7) to the stored video window
// (no lookup), then sizes and places the frame around a TvWidth x TvHeight
// picture with its bottom edge on the panel's top edge, centred on the
// panel, and stretches its edge pieces to the new size. The frame's
// visibility does not change.
void SET_TVWIN();
// The frame's part of SET_TVWIN alone: no command.
void place_frame_above_panel();

// Looks the video window up; sends CMD_RESIZE with width, height, then, if
// Locked and the panel is not hidden, CMD_MOVE_ABOVE with the panel's
// corner; shows the not-found message when it is missing. TvWidth and
// TvHeight take the new size in either case.
void SET_TVSIZE(int width, int height);

}  // namespace marvex
