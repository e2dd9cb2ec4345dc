// Placement arithmetic of the frame and the video window.
#include "placement.h"

#include "commands.h"

#include <algorithm>
#include <cmath>

namespace marvex {

// Pure arithmetic on panel corners and picture sizes, with no shared state. frame_around_video
// centres the frame and rounds its left edge here, so exact halves go to the even pixel.
int round_half_even(double value) {
  double floor = std::floor(value);
  double fraction = value - floor;
  if (fraction > 0.5) return static_cast<int>(floor) + 1;
  if (fraction < 0.5) return static_cast<int>(floor);
  long long f = static_cast<long long>(floor);
  return static_cast<int>(f % 2 == 0 ? f : f + 1);
}

win::LONG video_above_panel(int panel_left, int panel_top) { return pack_pair(panel_left - 1, panel_top - 7); }

FrameRect frame_around_video(int panel_left, int panel_top, int panel_width, int video_width, int video_height) {
  FrameRect r;
  r.top = panel_top - video_height - 21;
  r.height = video_height + 21;
  // The 9 is half of the 18 added to the width. Panel left 100, width 401, video 320: 131.5
  // becomes 132.
  r.left = round_half_even(panel_left + panel_width / 2.0 - video_width / 2.0 - 9);
  r.width = video_width + 18;
  return r;
}

namespace {

// How far to move [low, high) to bring it inside [min, max): none when it
// is inside, onto `min` when it does not fit.
int shift_into(int low, int high, int min, int max) {
  if (high > max) return std::max(min, low - (high - max)) - low;
  if (low < min) return min - low;
  return 0;
}

}  // namespace

win::POINT panel_start_place(int left, int top, int panel_width, int panel_height, int video_width,
                             int video_height, const win::RECT& desktop) {
  const FrameRect frame = frame_around_video(left, top, panel_width, video_width, video_height);
  const int group_left = std::min(left, frame.left);
  const int group_right = std::max(left + panel_width, frame.left + frame.width);
  const int group_top = std::min(top, frame.top);
  const int group_bottom = std::max(top + panel_height, frame.top + frame.height);
  return {left + shift_into(group_left, group_right, desktop.left, desktop.right),
          top + shift_into(group_top, group_bottom, desktop.top, desktop.bottom)};
}

win::POINT panel_shown_place(int left, int top, int panel_width, int panel_height, const win::RECT& desktop) {
  const bool on_desktop = left < desktop.right && left + panel_width > desktop.left && top < desktop.bottom &&
                          top + panel_height > desktop.top;
  if (on_desktop) return {left, top};
  return {left + shift_into(left, left + panel_width, desktop.left, desktop.right),
          top + shift_into(top, top + panel_height, desktop.top, desktop.bottom)};
}

}  // namespace marvex
