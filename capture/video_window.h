// The driver's video window class "ATIVideoWindow".
//
// A child window whose client area is the overlay key colour. Started, it
// renders the tuned channel 25 times a second at its own client size into
// the overlay plane at its client area's screen position, so the picture
// shows through every key-coloured pixel there, its own included.
//
// Messages (numbers are the driver's; the video client sends them):
//   VM_START        1027  starts the picture; answers 1, or 0 on failure
//   VM_STOP         1028  stops it and empties the plane; answers 0
//   VM_ABOUT_QUERY  1031  answers the driver version (major << 8 | minor)
//   VM_CONFIG_MODE  1035  wParam 1 pauses the picture, 0 resumes; answers 0
//   VM_SNAPSHOT     1041  puts the current picture on the clipboard as a
//                         bitmap; answers 1, or 0 when that failed
//   WM_MOVE, WM_SIZE, WM_WINDOWPOSCHANGED: the picture follows the window
//   (the video client forwards its main window's WM_MOVE here).
#pragma once

#include <win/base.h>

namespace capture {

inline constexpr win::UINT VM_START = 1027;
inline constexpr win::UINT VM_STOP = 1028;
inline constexpr win::UINT VM_ABOUT_QUERY = 1031;
inline constexpr win::UINT VM_CONFIG_MODE = 1035;
inline constexpr win::UINT VM_SNAPSHOT = 1041;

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
