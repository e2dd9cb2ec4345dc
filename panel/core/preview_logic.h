// Preview mode's arithmetic apart from windows: the channel list of the
// four previewed stations, the rotation's next cell and where the video
// stands when the mode switches.
#pragma once

#include "station_table.h"

#include <win/base.h>

#include <array>

namespace marvex {

// The rotation's video size, 160 x 120, as CMD_RESIZE carries it.
inline constexpr win::LONG kPreviewVideoSize = 10485880;
// The rotation parks the video window at (0, 1000), below the screen.
inline constexpr win::LONG kPreviewParking = 1000;
// The picture size preview mode puts the frame around.
inline constexpr int kPreviewTvWidth = 320;
inline constexpr int kPreviewTvHeight = 240;

// Fills channels from entry 0 with the channel numbers of the band's named
// stations in slot order, stopping after four; entries past the last
// station keep what they held. Returns how many were filled.
int fill_preview_channels(const StationTable& table, bool cable, std::array<int, 4>& channels);

// The cell refreshed after `index` (0..3): the next one, 3 wraps to 0.
constexpr int next_preview_index(int index) { return index + 1 > 3 ? 0 : index + 1; }

// The CMD_MOVE_ABOVE value of the mode switch: below the middle of the
// frame's bottom edge, x = R(fL + fW / 2 - pW / 2 - 1) (R rounds halves to
// the even neighbour; the 1 comes off before rounding), y = fT + fH - 7.
win::LONG preview_move_above(int frame_left, int frame_top, int frame_width, int frame_height, int panel_width);

}  // namespace marvex
