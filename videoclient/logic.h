// The video client's arithmetic, apart from any window: command value
// packing, channel and volume steps, the placement rules of the move and
// size commands, the channel marks, the picture dialog's limits and the
// configuration dialog's decisions. Window procedures call these and then
// apply the results to their windows.
#pragma once

#include "client_state.h"

#include <win/base.h>

namespace vexel {

using win::LPARAM;
using win::POINT;
using win::RECT;

// How a command's lParam is read.
enum class Packing {
  None,      // lParam ignored
  Whole,     // the full 32-bit value, signed
  Value16,   // low word, unsigned; the high word is ignored
  Position,  // high word x, low word y, each signed 16-bit
  Size,      // high word width, low word height, each unsigned 16-bit
};

// A command value after unpacking: `a` is the whole value, the 16-bit
// value, x or width; `b` is y or height.
struct CommandValue {
  LONG a = 0;
  LONG b = 0;
};
CommandValue unpackCommandValue(Packing packing, LPARAM lParam);
// The sender's side of a pair: a in the high word, b in the low word.
LPARAM packPair(int a, int b);

// The fixed video sizes of CMD_SIZE_160X120 .. CMD_SIZE_640X480, in order.
inline constexpr WindowSize kFixedSizes[4] = {{160, 120}, {240, 180}, {320, 240}, {640, 480}};

// Channel steps ignore the marks: up wraps from channelCount (or above) to
// 1, down wraps from 2 (or below) to channelCount.
WORD channelUp(WORD current, WORD count);
WORD channelDown(WORD current, WORD count);

// Volume steps of 50 within 0..1000, snapping to a limit within one step.
WORD volumeUp(WORD volume);
WORD volumeDown(WORD volume);

// Top-left corner that puts a window of the given outer size above the
// panel's top-left corner (x, y): centred on the panel's video area and
// with its bottom edge on y.
POINT moveAbovePosition(int x, int y, int width, int height);

// setVideoSize's outer rectangle: the client area becomes width x height;
// when centred the window moves to the middle of the desktop computed from
// the requested client size, otherwise its top-left corner stays.
RECT videoSizeRect(const RECT& outer, const RECT& client, int width, int height, bool center,
                   int desktopWidth, int desktopHeight);

// WM_GETMINMAXINFO: the smallest outer size that keeps a 160 x 120 video
// area, and the largest that keeps it within the client's maximum.
POINT minimumTrackSize(const RECT& outer, const RECT& client, int ribbonHeight);
POINT maximumTrackSize(const RECT& outer, const RECT& client, int ribbonHeight);

// Marks: every walk is bounded by one pass over the table, and a channel
// beyond the table is never used as an index. A null table leaves the
// current channel.
WORD nextEnabled(WORD current, WORD count, const DWORD* marks);
WORD prevEnabled(WORD current, WORD count, const DWORD* marks);
// Flips the mark of `channel` when it lies in the table.
void toggleEnabled(WORD channel, WORD count, DWORD* marks);
// The scan callback's rule: returns true (and marks the channel) when the
// driver found a station on a channel of the table.
bool markFound(LONG channel, LONG found, WORD count, DWORD* marks);

// Picture dialog limits and steps: the result of reset or step, clamped to
// the row's limits as a signed value.
struct PictureRow {
  WORD resetId;            // resets; resetId + 1 steps up, resetId + 2 steps down
  WORD property;
  LONG ClientState::*field;
  LONG resetValue;
  LONG low;
  LONG high;
};
inline constexpr int kPictureStep = 10;
const PictureRow* pictureRowFor(WORD controlId);
LONG pictureValue(const PictureRow& row, WORD controlId, LONG current);

// The configuration dialog's seven boxes.
struct ConfigBoxes {
  bool onTop = false;
  bool center = false;
  bool sizable = false;
  bool menu = false;
  bool menuEnabled = false;
  bool transparentCursor = false;
  bool caption = false;
  bool ribbon = false;
};
ConfigBoxes configBoxesFor(const ClientState& state);
// The caption box was clicked and now shows boxes.caption: the menu box is
// enabled with it; unchecking keeps the menu choice in savedMenuChoice,
// checking brings it back.
void captionToggled(ClientState& state, ConfigBoxes& boxes);
// OK: takes the boxes into the state. Returns 1 when the main window must be
// made anew (frame, caption or, with a caption, the menu changed), else 0.
int applyConfiguration(ClientState& state, const ConfigBoxes& boxes);

}  // namespace vexel

namespace vexel {

// The command line's channel number, read as the standard string-to-integer
// conversion does: leading blanks, an optional sign, digits up to the first
// other character; 0 when there is no number. Values beyond the 32-bit
// range saturate instead of overflowing.
LONG parseChannelArgument(const char* text);

}  // namespace vexel
