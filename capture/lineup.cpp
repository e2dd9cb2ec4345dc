// The ten stations of the simulated line-up.
#include "lineup.h"

namespace capture {

namespace {

// Keeps the stations in one constant table in ascending channel order, served whole as a span or
// searched by channel from front to back. Both functions hand out the table's own records, so a
// station's address stays fixed and can serve as its identity.
constexpr Station kStations[] = {
    {1, "Telvana One", 0, Backdrop::Bars, 0x2B6CD4, 0xF2B632, Motion::Ball},
    {3, "Nova Sport", 1, Backdrop::Checker, 0x1E9E4A, 0xE8F0E0, Motion::Sweep},
    {5, "Kino Aurora", 2, Backdrop::Horizon, 0xC2375B, 0xF6A04D, Motion::Orbit},
    {8, "Meridian News", 3, Backdrop::Gradient, 0xB3261E, 0x1D2A4A, Motion::Ticker},
    {12, "Pixel Kids", 4, Backdrop::Circle, 0xF28C28, 0x7B3FC4, Motion::Pulse},
    {21, "Vega Music", 5, Backdrop::Gradient, 0x8E2DE2, 0x16C6C0, Motion::Orbit},
    {27, "Atlas Docs", 6, Backdrop::Horizon, 0x3E7C59, 0xD9C48E, Motion::Sweep},
    {33, "Cirrus Weather", 7, Backdrop::Circle, 0x2F9BDB, 0xFFFFFF, Motion::Ball},
    {42, "Orbit Travel", 8, Backdrop::Checker, 0x0E7C86, 0xF4D35E, Motion::Ticker},
    {57, "Lumen Arts", 9, Backdrop::Rings, 0x6D4C9F, 0xE9D8A6, Motion::Pulse},
};

}  // namespace

std::span<const Station> lineup() { return kStations; }

const Station* station_on(int channel) {
  // Channels between entries, such as 2 or 4, fall through to null, which Signal::render() shows
  // as snow.
  for (const Station& s : kStations)
    if (s.channel == channel) return &s;
  return nullptr;
}

}  // namespace capture
