// The video client's window-free arithmetic (see logic.h).
#include "logic.h"

#include "driver.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vexel {

// Splits a command's lParam according to its packing. Paired values come out high word first: as a
// Size, 0x028001E0 gives {640, 480}.
CommandValue unpackCommandValue(Packing packing, LPARAM lParam) {
  // Only the low 32 bits carry data, so a sign-extended 64-bit lParam unpacks the same way.
  const auto bits = static_cast<DWORD>(lParam);
  switch (packing) {
    case Packing::None: return {};
    case Packing::Whole: return {static_cast<LONG>(bits), 0};
    case Packing::Value16: return {win::LOWORD(bits), 0};
    case Packing::Position:
      // Coordinates may be negative, so each half is sign-extended: 0xFFF60014 gives {-10, 20}.
      // Sizes below stay unsigned.
      return {static_cast<win::SHORT>(win::HIWORD(bits)), static_cast<win::SHORT>(win::LOWORD(bits))};
    case Packing::Size: return {win::HIWORD(bits), win::LOWORD(bits)};
  }
  return {};
}

// The inverse of unpackCommandValue for pairs: a goes to the high word and b to the low word. Each
// is cut to 16 bits.
LPARAM packPair(int a, int b) {
  return win::MAKELONG(static_cast<WORD>(b), static_cast<WORD>(a));
}

// Wraps from the last channel to 1. A current channel beyond count also goes to 1, as does any
// channel when count is 0.
WORD channelUp(WORD current, WORD count) {
  return current >= count ? 1 : static_cast<WORD>(current + 1);
}

WORD channelDown(WORD current, WORD count) {
  return current > 2 ? static_cast<WORD>(current - 1) : count;
}

// Steps by 50 up to 1000. Testing before adding lets an uneven volume such as 960 end at 1000 and
// keeps the 16-bit sum from wrapping.
WORD volumeUp(WORD volume) {
  return volume >= 950 ? 1000 : static_cast<WORD>(volume + 50);
}

// The test comes first because the result is unsigned: 30 must become 0, not wrap to a large
// volume.
WORD volumeDown(WORD volume) {
  return volume <= 50 ? 0 : static_cast<WORD>(volume - 50);
}

POINT moveAbovePosition(int x, int y, int width, int height) {
  // The panel's video area is centred 164 pixels right of its left edge in
  // the normal layout and 84 in the mini layout, which a narrow window means.
  const int centre = width >= 320 ? 164 : 84;
  // Centres the window on that point and rests its bottom edge on y. A width of 400 gives x + 164
  // - 200 = x - 36; a width of 300 gives x + 84 - 150 = x - 66.
  return {x + centre - width / 2, y - height};
}

RECT videoSizeRect(const RECT& outer, const RECT& client, int width, int height, bool center,
                   int desktopWidth, int desktopHeight) {
  // Outer size minus client size is what the frame takes, so the requested size is that of the
  // client area. With a frame 8 wider than its client, a width of 320 gives 328.
  const int outerWidth = width + (outer.right - outer.left) - (client.right - client.left);
  const int outerHeight = height + (outer.bottom - outer.top) - (client.bottom - client.top);
  int left = outer.left;
  int top = outer.top;
  if (center) {
    left = (desktopWidth - width) / 2;
    top = (desktopHeight - height) / 2;
  }
  return {left, top, left + outerWidth, top + outerHeight};
}

// Window limits are the video limits plus the present frame and the ribbon's height, so both
// rectangles must describe the same window at the same moment.
POINT minimumTrackSize(const RECT& outer, const RECT& client, int ribbonHeight) {
  const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
  const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
  return {frameWidth + kMinVideoWidth, frameHeight + ribbonHeight + kMinVideoHeight};
}

POINT maximumTrackSize(const RECT& outer, const RECT& client, int ribbonHeight) {
  const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
  const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
  return {frameWidth + kMaxVideoWidth, frameHeight + ribbonHeight + kMaxVideoHeight};
}

namespace {

// The table is indexed by channel number up to and including count, so it needs count + 1 entries.
// The range test must come before the read.
bool markedInTable(WORD channel, WORD count, const DWORD* marks) {
  return channel <= count && marks[channel] != 0;
}

}  // namespace

// Finds the next marked channel upwards, wrapping to 1. With count 5, current 3 and only channel 1
// marked, it tries 4, 5 and 1. With no table or no other marked channel it returns current.
WORD nextEnabled(WORD current, WORD count, const DWORD* marks) {
  if (!marks) return current;
  WORD c = current;
  // From inside the table the walk is back at `current` after `count`
  // steps; from beyond it, the first step enters the table at 1.
  for (int step = 0; step <= count; ++step) {
    c = c < count ? static_cast<WORD>(c + 1) : 1;
    // Coming back to the start ends the search even when current itself is not marked.
    if (c == current) return current;
    if (markedInTable(c, count, marks)) return c;
  }
  return current;
}

WORD prevEnabled(WORD current, WORD count, const DWORD* marks) {
  if (!marks) return current;
  WORD c = current;
  for (int step = 0; step <= count + 1; ++step) {
    // A channel beyond the table steps down to the table's top at once.
    c = c > 0 ? std::min<WORD>(static_cast<WORD>(c - 1), count) : count;
    if (c == current) return current;
    if (markedInTable(c, count, marks)) return c;
  }
  return current;
}

// Any non-zero mark counts as set and becomes 0. A missing table or a channel above count is
// ignored.
void toggleEnabled(WORD channel, WORD count, DWORD* marks) {
  if (!marks || channel > count) return;
  marks[channel] = marks[channel] == 0 ? 1 : 0;
}

// Handles one scan report. Only the low words count, so channel 0x10005 is treated as 5. True
// means a station was found within the table's range, even when there is no table to mark.
bool markFound(LONG channel, LONG found, WORD count, DWORD* marks) {
  const WORD c = win::LOWORD(static_cast<DWORD>(channel));
  if (win::LOWORD(static_cast<DWORD>(found)) == 0 || c > count) return false;
  // The mark is indexed by the checked low word, never by the full value.
  if (marks) marks[c] = 1;
  return true;
}

namespace {

constexpr PictureRow kPictureRows[] = {
    {10010, PROP_BRIGHTNESS, &ClientState::brightness, 100, 10, 200},
    {10020, PROP_CONTRAST, &ClientState::contrast, 100, 10, 200},
    {10030, PROP_HUE, &ClientState::hue, 0, -180, 180},
    {10040, PROP_COLOR, &ClientState::color, 100, 10, 200},
};

}  // namespace

// Each row owns three consecutive ids: 10010 resets brightness, 10011 steps it up and 10012 steps
// it down. Null means the id belongs to no row.
const PictureRow* pictureRowFor(WORD controlId) {
  for (const PictureRow& row : kPictureRows)
    if (controlId >= row.resetId && controlId <= row.resetId + 2) return &row;
  return nullptr;
}

LONG pictureValue(const PictureRow& row, WORD controlId, LONG current) {
  // 64-bit arithmetic: the panel may have set any 32-bit value.
  std::int64_t value = row.resetValue;
  if (controlId == row.resetId + 1) value = std::int64_t{current} + kPictureStep;
  if (controlId == row.resetId + 2) value = std::int64_t{current} - kPictureStep;
  // The clamp also covers a current value outside the row's limits, so the result fits a LONG.
  // Brightness already at 200 stays there on a step up.
  return static_cast<LONG>(std::clamp<std::int64_t>(value, row.low, row.high));
}

ConfigBoxes configBoxesFor(const ClientState& state) {
  ConfigBoxes boxes;
  boxes.onTop = state.alwaysOnTop != 0;
  boxes.center = state.centerOnDesktop != 0;
  boxes.sizable = state.sizableFrame != 0;
  boxes.caption = state.showCaption != 0;
  // Without a caption the menu box is shown clear and disabled, even if showMenu is set; the wish
  // itself stays in the state.
  boxes.menu = boxes.caption && state.showMenu != 0;
  boxes.menuEnabled = boxes.caption;
  boxes.transparentCursor = state.transparentCursor != 0;
  boxes.ribbon = state.showRibbon != 0;
  return boxes;
}

// Expects boxes.caption to hold the new tick. Turning the caption off saves the menu tick before
// clearing it, and turning it on brings the saved tick back.
void captionToggled(ClientState& state, ConfigBoxes& boxes) {
  boxes.menuEnabled = boxes.caption;
  if (!boxes.caption) {
    state.savedMenuChoice = boxes.menu;
    boxes.menu = false;
  } else {
    boxes.menu = state.savedMenuChoice != 0;
  }
}

// Copies the boxes into the state and returns 1 when a changed setting needs the window made anew,
// else 0.
int applyConfiguration(ClientState& state, const ConfigBoxes& boxes) {
  bool newWindow = false;
  auto take = [&newWindow](BOOL& field, bool box, bool needsWindow) {
    // Compared as truth values, so a field holding any non-zero number matches a ticked box and
    // does not ask for a new window.
    if (needsWindow && (field != 0) != box) newWindow = true;
    field = box ? 1 : 0;
  };
  take(state.alwaysOnTop, boxes.onTop, false);
  take(state.centerOnDesktop, boxes.center, false);
  take(state.sizableFrame, boxes.sizable, true);
  take(state.showCaption, boxes.caption, true);
  // Must follow the caption's update. With no caption the menu box is clear only because it is
  // disabled, so the saved choice is kept in place of the box.
  if (state.showCaption)
    take(state.showMenu, boxes.menu, true);
  else
    state.showMenu = state.savedMenuChoice;
  take(state.showRibbon, boxes.ribbon, false);
  take(state.transparentCursor, boxes.transparentCursor, false);
  state.savedMenuChoice = state.showMenu;
  return newWindow ? 1 : 0;
}

// Reads a decimal number after optional white space and one sign, stopping at the first other
// character: "-12abc" gives -12. Null text or text without digits gives 0.
LONG parseChannelArgument(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  std::int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Capping after each digit keeps long input from overflowing 64 bits. The cap is one above
    // INT_MAX so that "-2147483648" can still reach INT_MIN; the final clamp lowers the positive
    // case.
    if (value > std::int64_t{INT_MAX} + 1) value = std::int64_t{INT_MAX} + 1;
  }
  if (negative) value = -value;
  return static_cast<LONG>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace vexel
