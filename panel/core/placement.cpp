// Placement arithmetic of the frame and the video window.
#include "placement.h"

#include "commands.h"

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

}  // namespace marvex
