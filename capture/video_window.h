// The driver's video window class "ATIVideoWindow".
//
// A child window whose client area is the overlay key colour. Started, it
// renders the tuned channel 25 times a second at its own client size into
// the overlay plane at its client area's screen position, so the picture
// shows through every key-coloured pixel there, its own included.
//
// Messages: the VM_* ones of protocol/video_window_messages.h (the video
// client sends them), and
//   WM_MOVE, WM_SIZE, WM_WINDOWPOSCHANGED: the picture follows the window
//   (the video client forwards its main window's WM_MOVE here).
#pragma once

#include <protocol/video_window_messages.h>
#include <win/base.h>

namespace capture {

using namespace protocol;

inline constexpr const char* kVideoWindowClass = "ATIVideoWindow";
inline constexpr win::UINT kFrameIntervalMs = 40;  // 25 frames a second

// Registers the class (a global class) unless it exists already; true when
// it exists afterwards.
bool register_video_window_class();

// The tuned channel or band changed: every running, unpaused video window
// of this library shows a frame of it now instead of at its next tick, and
// its frames go on from there every kFrameIntervalMs.
void show_new_picture();

}  // namespace capture
