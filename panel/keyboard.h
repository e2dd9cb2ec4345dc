// The keyboard commands of the panel Form1 and the frame Form7: their
// FormKeyDown (keys with modifiers: station up and down, snapshot, quick
// help, the TV-window size presets, the panel to the bottom centre) and
// FormKeyPress (typed characters: the on-screen menu on the frame, mute and
// previous volume, the quick channel, the dialogs, the teletext program).
// Both forms have key preview on, so these see every key first. The
// handlers are members of the two forms, defined in keyboard.cpp.
#pragma once

#include <forms/controls.h>

namespace marvex {

class TForm7;

// True when `shift` is Ctrl alone (no Shift, Alt or mouse button) and
// `key` is the key the keyboard layout types `ch` with: VkKeyScan's whole
// 16-bit answer, whose high byte is the shift state the layout needs, is
// compared with the key code. On a layout that needs Shift for a digit,
// Ctrl+digit therefore matches nothing.
bool ctrl_char_key(win::WORD key, forms::TShiftState shift, char ch);

// Numeric-keypad + and -: the next (+1) or previous (-1) station of the
// list, switched to as if the user had picked it; nothing at either end.
void step_station(int step);

// Binds the frame's key handlers. The frame is made after the panel, by
// the program entry, which calls this once it is there.
void bind_frame_keys(TForm7* frame);

}  // namespace marvex
