// Channel list and switch point of preview mode.
#include "preview_logic.h"

#include "commands.h"
#include "placement.h"

namespace marvex {

int fill_preview_channels(const StationTable& table, bool cable, std::array<int, 4>& channels) {
  int filled = 0;
  for (int slot = first_slot(cable); slot <= last_slot(cable) && filled < 4; ++slot)
    if (!table.slot(slot).name.empty()) channels[static_cast<std::size_t>(filled++)] = channel_of(slot);
  return filled;
}

win::LONG preview_move_above(int frame_left, int frame_top, int frame_width, int frame_height, int panel_width) {
  int x = round_half_even(frame_left + frame_width / 2.0 - panel_width / 2.0 - 1);
  return pack_pair(x, frame_top + frame_height - 7);
}

}  // namespace marvex
