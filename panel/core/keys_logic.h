// The keyboard commands' arithmetic apart from windows: the on-screen
// menu's items and level bar, the TV-window size presets of F2 .. F10 and
// the panel's place at the bottom centre of the desktop.
#pragma once

#include <win/base.h>

#include <optional>

namespace marvex {

// -- On-screen menu ---------------------------------------------------------------
// Items 1..4 adjust a slider, item 5 is the clock.
inline constexpr int kOsmVolume = 1;
inline constexpr int kOsmTime = 5;

struct OsmItemSpec {
  const char* caption;
  int slider;   // 0..3: RxSlider1 (volume) .. RxSlider4 (colour)
  int step;     // what one 'z' or 'x' moves the slider by
  int divisor;  // level bar width = slider value / divisor
};
// Items 1..4; any other number is a programming error.
const OsmItemSpec& osm_item(int item);

// The item 'c' shows after `item`: the next one, Volume after Time.
int osm_next_item(int item);

// The level bar's width for a slider value: value / divisor, rounded to
// the nearest integer with halves going to the even neighbour (volume 5
// gives 0, brightness 101 gives 50, 103 gives 52).
int level_bar_width(int item, int value);

// The Time item's caption.
const char* osm_time_caption(bool clock_on);

// -- TV-window size presets ---------------------------------------------------------
struct SizePreset {
  bool mini;  // the panel layout that goes with it
  int width, height;
};
// The preset of F2 .. F10; none for other keys.
std::optional<SizePreset> size_preset(win::WORD key);

// -- Bottom centre ----------------------------------------------------------------------
// The panel's corner at the bottom centre of the virtual desktop (every
// monitor): centred on the desktop by the layout's width (84 or 164 left of
// the middle), 100 pixels above the desktop's bottom edge.
win::POINT panel_bottom_centre(const win::RECT& desktop, bool mini_layout);

}  // namespace marvex
