// The station table: 200 slots, each a name and a logo number, loaded once
// at start-up. Slots 1..100 are the antenna band, 101..200 the cable band;
// a slot with an empty name holds no station.
#pragma once

#include "settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marvex {

inline constexpr int kSlotCount = 200;
inline constexpr int kBandSize = 100;

// The channel the video client tunes for a slot: the slot itself in the
// antenna band, the slot minus 100 in the cable band.
constexpr int channel_of(int slot) { return slot > kBandSize ? slot - kBandSize : slot; }
constexpr bool is_cable_slot(int slot) { return slot > kBandSize; }
constexpr int first_slot(bool cable) { return cable ? kBandSize + 1 : 1; }
constexpr int last_slot(bool cable) { return cable ? kSlotCount : kBandSize; }

struct Station {
  std::string name;
  std::uint16_t logo = 0;
};

// One entry of the station list: what the list shows.
struct ListItem {
  std::string name;
  std::uint16_t logo = 0;
};

class StationTable {
 public:
  // Empties every slot, then reads Station<n> and Image<n> for n = 1..200
  // in that order. An Image<n> outside 0..65535 is reported and 0 used.
  void load(Settings& settings, const ErrorReport& report);

  // Slot 1..200; any other number reads as an empty slot.
  const Station& slot(int s) const;
  void set_slot(int s, Station station);

  // The named stations of one band in slot order.
  std::vector<ListItem> band_items(bool cable) const;
  // The first slot of the band whose name equals `name` exactly, or 0
  // (also for an empty name).
  int find_in_band(std::string_view name, bool cable) const;

 private:
  std::array<Station, kSlotCount> m_slots{};
};

// Index of the last item whose text equals `name` (-1 when none): how the
// start-up selects the current station among duplicates.
int last_item_named(const std::vector<std::string>& items, std::string_view name);
// Index of the first such item (-1 when none): how quick channel entry selects.
int first_item_named(const std::vector<std::string>& items, std::string_view name);

}  // namespace marvex
