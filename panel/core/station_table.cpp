// The station table and the list lookups by name.
#include "station_table.h"

namespace marvex {

namespace {
// Maps slots 1..200 to array positions 0..199 and scans the bands in slot order. Lookups go
// through slot(), which answers a number outside the table with this shared empty station, so
// callers need no range check of their own.
const Station kNoStation{};
}

void StationTable::load(Settings& settings, const ErrorReport& report) {
  // Clearing first means that a read which throws midway leaves the later slots empty, not holding
  // older stations.
  m_slots.fill(Station{});
  for (int s = 1; s <= kSlotCount; ++s) {
    Station station;
    station.name = settings.read_string(kSectionTV, slot_key("Station", s), "");
    station.logo = static_cast<std::uint16_t>(read_limited(settings, slot_key("Image", s), 0, 0, 65535, report));
    m_slots[static_cast<std::size_t>(s - 1)] = std::move(station);
  }
}

const Station& StationTable::slot(int s) const {
  if (s < 1 || s > kSlotCount) return kNoStation;
  return m_slots[static_cast<std::size_t>(s - 1)];
}

void StationTable::set_slot(int s, Station station) {
  if (s < 1 || s > kSlotCount) return;
  m_slots[static_cast<std::size_t>(s - 1)] = std::move(station);
}

std::vector<ListItem> StationTable::band_items(bool cable) const {
  std::vector<ListItem> items;
  for (int s = first_slot(cable); s <= last_slot(cable); ++s) {
    const Station& st = slot(s);
    // Skipped slots make list positions differ from slot numbers: names in slots 1 and 3 become
    // items 0 and 1.
    if (!st.name.empty()) items.push_back({st.name, st.logo});
  }
  return items;
}

int StationTable::find_in_band(std::string_view name, bool cable) const {
  if (name.empty()) return 0;  // an empty name is no station, never an empty slot
  for (int s = first_slot(cable); s <= last_slot(cable); ++s)
    if (slot(s).name == name) return s;
  return 0;
}

int last_item_named(const std::vector<std::string>& items, std::string_view name) {
  // The scan runs on after a match, so a later duplicate overwrites an earlier one: "A", "B", "A"
  // gives 2 for "A", where first_item_named gives 0.
  int found = -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == name) found = static_cast<int>(i);
  return found;
}

int first_item_named(const std::vector<std::string>& items, std::string_view name) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace marvex
