// The window command protocol of the video client: WM_COMMAND with the
// command id in the low word of wParam and a 32-bit value in lParam. The
// panel sends the CMD_SET_* / CMD_MOVE* / CMD_RESIZE / CMD_SNAPSHOT ones; the
// video client's own menu, ribbon and accelerators send the others. The
// numbers are the wire: the panel and the video client are built from this
// one header, and a peer built elsewhere relies on them.
#pragma once

#include <win/base.h>

namespace protocol {

inline constexpr win::WORD CMD_SNAPSHOT_BUTTON = 119;
inline constexpr win::WORD CMD_SIZE_160X120 = 20001;
inline constexpr win::WORD CMD_SIZE_240X180 = 20002;
inline constexpr win::WORD CMD_SIZE_320X240 = 20003;
inline constexpr win::WORD CMD_SIZE_640X480 = 20004;
inline constexpr win::WORD CMD_ABOUT = 20006;
inline constexpr win::WORD CMD_MODE_BUTTON_1 = 20011;
inline constexpr win::WORD CMD_MODE_BUTTON_2 = 20012;
inline constexpr win::WORD CMD_MODE_BUTTON_3 = 20013;
inline constexpr win::WORD CMD_EXIT = 20020;
inline constexpr win::WORD CMD_CONFIGURE = 20035;
inline constexpr win::WORD CMD_RESTORE_SIZE = 20037;
inline constexpr win::WORD CMD_CHANNEL_UP = 20050;
inline constexpr win::WORD CMD_CHANNEL_DOWN = 20051;
inline constexpr win::WORD CMD_VOLUME_UP = 20052;
inline constexpr win::WORD CMD_VOLUME_DOWN = 20053;
inline constexpr win::WORD CMD_NEXT_ENABLED = 20054;
inline constexpr win::WORD CMD_PREV_ENABLED = 20055;
inline constexpr win::WORD CMD_TOGGLE_ENABLED = 20056;
inline constexpr win::WORD CMD_SCAN_CHANNELS = 20059;
inline constexpr win::WORD CMD_PICTURE_DIALOG = 20060;
inline constexpr win::WORD CMD_USER_WINDOW_1 = 20061;
inline constexpr win::WORD CMD_USER_WINDOW_2 = 20062;
inline constexpr win::WORD CMD_USER_WINDOW_3 = 20063;
inline constexpr win::WORD CMD_SET_VOLUME = 20100;      // value: volume 0..1000 (low word)
inline constexpr win::WORD CMD_SET_CHANNEL = 20101;     // value: channel number (low word)
inline constexpr win::WORD CMD_SET_BRIGHTNESS = 20102;  // value: 0..200
inline constexpr win::WORD CMD_SET_CONTRAST = 20103;    // value: 0..200
inline constexpr win::WORD CMD_SET_COLORTEMP = 20105;   // value: 0 warm, 1 cold
inline constexpr win::WORD CMD_SET_COLOR = 20107;       // value: 0..200
inline constexpr win::WORD CMD_MOVE_ABOVE = 20108;      // value: pair, the point the window stands above
inline constexpr win::WORD CMD_RESIZE = 20109;          // value: pair, video width and height
inline constexpr win::WORD CMD_SET_MODE_1 = 20110;      // value ignored; the panel sends it once after start-up
inline constexpr win::WORD CMD_SNAPSHOT = 20111;
inline constexpr win::WORD CMD_MOVE = 20112;            // value: pair, the top-left corner

// A pair travels as a * 65536 + b (x or width high, y or height low), in
// signed 32-bit arithmetic that wraps as the original integer arithmetic
// did: a negative b borrows from a.
constexpr win::LONG pack_pair(win::LONG a, win::LONG b) {
  return static_cast<win::LONG>(static_cast<win::DWORD>(a) * 65536u + static_cast<win::DWORD>(b));
}

}  // namespace protocol
