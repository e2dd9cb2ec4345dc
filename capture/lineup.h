// The simulated tuner's fixed line-up: which channel carries which station,
// and how each station's test card looks.
#pragma once

#include <cstdint>
#include <span>

namespace capture {

// Channels the tuner offers: 0..kHighestCableChannel in cable mode (the
// mode the video client sets), 0..kHighestAntennaChannel in antenna mode.
inline constexpr int kHighestCableChannel = 125;
inline constexpr int kHighestAntennaChannel = 69;

enum class Backdrop { Bars, Circle, Gradient, Checker, Horizon, Rings };
enum class Motion { Ball, Sweep, Ticker, Orbit, Pulse };

struct Station {
  int channel;          // 1..100, so the station fits the antenna band's slots
  const char* name;     // UTF-8
  int logo;             // logo number 0..9 in the settings file
  Backdrop backdrop;
  std::uint32_t accent;  // 0x00RRGGBB
  std::uint32_t second;  // a second colour of the card
  Motion motion;
};

// The whole line-up in channel order; channel 1 carries a station.
std::span<const Station> lineup();
// The station on `channel`, or null when the channel carries none.
const Station* station_on(int channel);

}  // namespace capture
