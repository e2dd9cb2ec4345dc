// Frame piece layout and composition; see layout.h.
#include "layout.h"

#include <cmath>

namespace artwork {

std::array<Box, 8> piece_boxes(int fw, int fh) {
  return {{
      {0, 0, 25, 25},
      {fw - 28, 0, 29, 25},
      {fw - 29, fh - 30, 29, 31},
      {0, fh - 30, 25, 30},
      {24, 0, fw - 40, 11},
      {fw - 14, 24, 14, fh - 40},
      {24, fh - 13, fw - 40, 13},
      {0, 24, 11, fh - 40},
  }};
}

platform::Surface compose_frame(const std::array<const platform::Surface*, 8>& pieces, int fw,
                                int fh, bool corners_last) {
  platform::Surface frame = make_surface(fw, fh, kMagenta);
  std::array<Box, 8> boxes = piece_boxes(fw, fh);
  auto draw = [&](int i) {
    const Box& b = boxes[i];
    if (piece_stretched(i)) {
      stretch(frame, b.x, b.y, b.w, b.h, *pieces[i]);
    } else {
      int w = std::min(b.w, pieces[i]->width), h = std::min(b.h, pieces[i]->height);
      blit(frame, b.x, b.y, *pieces[i], 0, 0, w, h);
    }
  };
  if (corners_last) {
    for (int i = 4; i < 8; ++i) draw(i);
    for (int i = 0; i < 4; ++i) draw(i);
  } else {
    for (int i = 0; i < 8; ++i) draw(i);
  }
  return frame;
}

FramePlacement place_frame(int panel_left, int panel_width, int w, int h, int allowance) {
  FramePlacement p;
  p.frame_width = w + 18;
  p.frame_height = h + 21;
  // Frame left = pL + pW / 2 - W / 2 - 9, rounded half to even.
  double left = panel_left + panel_width / 2.0 - w / 2.0 - 9;
  double fl = std::nearbyint(left);  // default rounding mode: to nearest, ties to even
  p.frame_left = static_cast<int>(fl) - panel_left;
  // The video client puts its window's outer box at x = (pL - 1) + 164 - ow / 2
  // (84 for windows narrower than 320) and its bottom at pT - 7.
  int ow = w + 2 * allowance, oh = h + 2 * allowance;
  int vx = (panel_left - 1) + (ow >= 320 ? 164 : 84) - ow / 2;
  int frame_top_rel = -(h + 21);  // relative to the panel top
  int vy_rel = -7 - oh;
  p.picture = {vx + allowance - static_cast<int>(fl), vy_rel + allowance - frame_top_rel, w, h};
  return p;
}

}  // namespace artwork
