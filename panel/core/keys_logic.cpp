// The keyboard commands' tables and arithmetic.
#include "keys_logic.h"

#include <win/messages.h>

#include <cassert>

namespace marvex {

namespace {

constexpr OsmItemSpec kOsmItems[] = {
    {"Volume", 0, 10, 10},
    {"Brightness", 1, 2, 2},
    {"Contrast", 2, 2, 2},
    {"Color", 3, 2, 2},
};

// F2 .. F10 in key order. F9 is 566 high, not the 4:3 height 540.
constexpr SizePreset kSizePresets[] = {
    {true, 160, 120},  {true, 240, 180},  {false, 320, 240}, {false, 400, 300}, {false, 440, 330},
    {false, 480, 360}, {false, 640, 480}, {false, 720, 566}, {false, 312, 234},
};

}  // namespace

const OsmItemSpec& osm_item(int item) {
  assert(item >= 1 && item <= 4 && "only items 1..4 have a slider");
  return kOsmItems[item - 1];
}

int osm_next_item(int item) { return item + 1 > kOsmTime ? kOsmVolume : item + 1; }

int level_bar_width(int item, int value) {
  const int d = osm_item(item).divisor;
  // Slider values are never negative; the division of a non-negative
  // value leaves a remainder 0 .. d - 1.
  int q = value / d, r = value % d;
  if (2 * r > d || (2 * r == d && q % 2 != 0)) ++q;
  return q;
}

const char* osm_time_caption(bool clock_on) { return clock_on ? "Time: ON" : "Time: OFF"; }

std::optional<SizePreset> size_preset(win::WORD key) {
  if (key < win::VK_F2 || key > win::VK_F10) return std::nullopt;
  return kSizePresets[key - win::VK_F2];
}

win::POINT panel_bottom_centre(const win::RECT& desktop, bool mini_layout) {
  const int width = desktop.right - desktop.left, height = desktop.bottom - desktop.top;
  return {desktop.left + width / 2 - (mini_layout ? 84 : 164), desktop.top + height - 100};
}

}  // namespace marvex
