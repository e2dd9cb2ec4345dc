// The window commands the panel sends to the video client: WM_COMMAND with
// the command number in wParam and a 32-bit value in lParam. Pairs travel
// as a * 65536 + b (x or width high, y or height low).
#pragma once

#include <win/base.h>

namespace marvex {

using win::LONG;
using win::WORD;

inline constexpr WORD CMD_SET_VOLUME = 20100;      // value: volume 0..1000
inline constexpr WORD CMD_SET_CHANNEL = 20101;     // value: channel number
inline constexpr WORD CMD_SET_BRIGHTNESS = 20102;  // value: 0..200
inline constexpr WORD CMD_SET_CONTRAST = 20103;    // value: 0..200
inline constexpr WORD CMD_SET_COLORTEMP = 20105;   // value: 0 warm, 1 cold
inline constexpr WORD CMD_SET_COLOR = 20107;       // value: 0..200
inline constexpr WORD CMD_MOVE_ABOVE = 20108;      // value: point the window stands above
inline constexpr WORD CMD_RESIZE = 20109;          // value: video width, height
inline constexpr WORD CMD_SET_MODE_1 = 20110;      // value: 1; sent once after start-up
inline constexpr WORD CMD_SNAPSHOT = 20111;
inline constexpr WORD CMD_MOVE = 20112;            // value: top-left corner

// a * 65536 + b in signed 32-bit arithmetic, wrapping as the original
// integer arithmetic did (a negative b borrows from a).
constexpr LONG pack_pair(LONG a, LONG b) {
  return static_cast<LONG>(static_cast<win::DWORD>(a) * 65536u + static_cast<win::DWORD>(b));
}

}  // namespace marvex
