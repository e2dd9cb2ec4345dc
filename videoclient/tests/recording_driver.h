// A recording capture driver for the video client's tests: a loadable
// module with the exports of DVA32 (DVAInitDll, Invoke16Func) and of the
// 32-bit driver library (telvana_ordinal_N), each writing down the call it
// received. Built in three variants: complete, without DVAInitDll, and
// without Invoke16Func and ordinals (a library that is no driver at all).
// A test reaches the module's State through its export
// recording_driver_state.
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
  // The video window class "ATIVideoWindow", registered when the driver
  // starts (XDVALOAD or ordinal 30) unless provideVideoClass is false.
  bool provideVideoClass = true;
  std::intptr_t startAnswer = 1;               // VM_START's answer
  std::intptr_t aboutAnswer = 0x50103;         // VM_ABOUT_QUERY's answer
  int moves = 0;                               // WM_MOVE messages the video window received

  // Records. `calls` also holds the VM_ messages the video window received
  // ("VM_START", "VM_CONFIG_MODE 1"), in order with the driver calls.
  std::vector<std::string> calls;
  std::vector<std::string> raw;
};

using Callback = std::uint32_t (*)(std::uint32_t channel, std::uint32_t strength, std::uint32_t found);

// The export that hands a test the module's state.
using StateProc = State* (*)();
inline constexpr const char* kStateExport = "recording_driver_state";
}  // namespace recording_driver
