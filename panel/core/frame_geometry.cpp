// Reference points of the frame's hit test and the geometry of full video.
#include "frame_geometry.h"

#include "commands.h"
#include "placement.h"

#include <cassert>

namespace marvex {

win::LONG frame_video_reference(int frame_left, int frame_top, int frame_width, int frame_height, int panel_width) {
  // Dividing by 2.0 keeps halves for the rounding: left 100, frame width 330 and panel width 327
  // give 101.5, rounded to 102, so x is 100.
  int x = round_half_even(frame_left + frame_width / 2.0 - panel_width / 2.0) - 2;
  int y = frame_top + frame_height - 7;
  return pack_pair(x, y);
}

win::POINT preview_cell_point(int frame_left, int frame_top, int cell, bool rotation_running) {
  assert(cell >= 1 && cell <= 4 && "preview cell outside 1..4");
  if (rotation_running) return {0, 1000};
  // Cells run clockwise from the top left, so 3 is lower right and 4 lower left.
  bool right = cell == 2 || cell == 3;
  bool lower = cell == 3 || cell == 4;
  return {frame_left + (right ? 163 : 5), frame_top + (lower ? 126 : 6)};
}

FullVideoGeometry full_video_geometry(int desktop_width, int desktop_height) {
  FullVideoGeometry g;
  g.tv_width = desktop_width + 2;
  g.tv_height = desktop_height;
  // The extra 3 goes only into the command: 1024 by 768 packs 1026 and 771, while tv_height stays
  // 768.
  g.resize_value = pack_pair(g.tv_width, g.tv_height + 3);
  return g;
}

}  // namespace marvex
