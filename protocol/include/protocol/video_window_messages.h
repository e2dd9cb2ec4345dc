// The messages the video client sends to the capture driver's video window
// (class "ATIVideoWindow"). The numbers are the driver's; the driver's window
// procedure and the video client are built from this one header.
//   VM_START        1027  starts the picture; answers 1, or 0 on failure
//   VM_STOP         1028  stops it and empties the plane; answers 0
//   VM_ABOUT_QUERY  1031  answers the driver version (major << 8 | minor)
//   VM_CONFIG_MODE  1035  wParam 1 pauses the picture, 0 resumes; answers 0
//   VM_SNAPSHOT     1041  puts the current picture on the clipboard as a
//                         bitmap; answers 1, or 0 when that failed
#pragma once

#include <win/base.h>

namespace protocol {

inline constexpr win::UINT VM_START = 1027;
inline constexpr win::UINT VM_STOP = 1028;
inline constexpr win::UINT VM_ABOUT_QUERY = 1031;
inline constexpr win::UINT VM_CONFIG_MODE = 1035;
inline constexpr win::UINT VM_SNAPSHOT = 1041;

}  // namespace protocol
