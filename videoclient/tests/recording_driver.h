// A recording capture driver for the video client's tests: the exports of
// DVA32 (DVAInitDll, Invoke16Func) and of the 32-bit driver library
// (telvana_ordinal_N), each writing down the call it received.
//
// Every call is kept twice: `calls` names the driver operation the same way
// on both bindings ("XDVATUNESETCHANNEL 0 5"), so that tests of the
// commands read alike on either; `raw` keeps what crossed the binding
// ("Invoke16Func 14 [2 2 1] 0 5 &" or "ordinal 15 (0 5)").
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace recording_driver {

struct State {
  // Behaviour.
  std::int32_t initResult = 1;                 // DVAInitDll's answer
  bool loadClearsStatus = false;               // XDVALOAD writes 0 into the status buffer
  bool writeResults = true;                    // Invoke16Func writes the result variables
  std::int32_t tuneChannels = (125 << 16) | 1; // XDVATUNECHANNELS' answer
  std::map<std::uint16_t, std::int32_t> properties;  // XDVAGETPROPERTY answers
  std::vector<std::int32_t> stations;          // channels where a scan finds a station
  std::int32_t scanChannels = 125;             // the scan calls back for 1..scanChannels
  std::vector<std::int32_t> callbackResults;   // what the scan callback answered

  // Records.
  std::vector<std::string> calls;
  std::vector<std::string> raw;
};

State& state();
void reset();

using Callback = std::uint32_t (*)(std::uint32_t channel, std::uint32_t strength, std::uint32_t found);

}  // namespace recording_driver

// The exports, as a loadable driver library defines them.
extern "C" {
std::int32_t DVAInitDll();
std::int32_t Invoke16Func(std::int32_t function, std::int32_t* result16, const std::uint8_t* descriptor, ...);
std::int32_t telvana_ordinal_10(std::uint32_t device, std::uint32_t property);
std::int32_t telvana_ordinal_11(std::uint32_t device, std::uint32_t property, std::int32_t value);
std::int32_t telvana_ordinal_13(std::uint32_t device);
std::int32_t telvana_ordinal_14(std::uint32_t device, recording_driver::Callback callback);
std::int32_t telvana_ordinal_15(std::uint32_t device, std::uint32_t channel);
std::int32_t telvana_ordinal_16(std::uint32_t device, std::uint32_t mode);
std::int32_t telvana_ordinal_20(std::uint32_t device, std::uint32_t volume);
std::int32_t telvana_ordinal_23(std::uint32_t device, std::uint32_t value);
std::int32_t telvana_ordinal_30();
std::int32_t telvana_ordinal_31();
}
