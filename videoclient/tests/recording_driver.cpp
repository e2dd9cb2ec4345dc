// The recording capture driver (see recording_driver.h).
#include "recording_driver.h"

#include <win/user.h>

#include <cstdarg>
#include <cstdint>
#include <string>

namespace recording_driver {

namespace {

// Plays the capture driver for both bindings: Invoke16Func takes a function number and a
// descriptor of its arguments, while the telvana_ordinal_N exports take theirs directly. Both
// paths write the call into this one State and draw their answers from it, so a test sets the
// behaviour fields first, lets the client call, and then reads the records. Starting the driver by
// either path also registers the video window class, whose procedure adds the client's messages to
// the same list of calls. The State belongs to the loaded module, so a pointer to it is good only
// while the module stays loaded.
State g_state;

// These numbers belong to Invoke16Func alone; ordinalName has its own. Setting a property is
// function 9 but ordinal 11, and 13 is the scan here but the channel count there. Unused in the
// variant built without entries, like the other marked helpers.
[[maybe_unused]] const char* operationName(std::int32_t function) {
  switch (function) {
    case 1: return "XDVALOAD";
    case 2: return "XDVAFREE";
    case 9: return "XDVASETPROPERTY";
    case 10: return "XDVAGETPROPERTY";
    case 12: return "XDVATUNECHANNELS";
    case 13: return "XDVATUNESCAN";
    case 14: return "XDVATUNESETCHANNEL";
    case 15: return "XDVATUNESETCABLE";
    case 22: return "XDVAAUDIOSETVOLUME";
    case 25: return "XDVAAUDIOSETSWITCH";
  }
  return "unknown";
}

[[maybe_unused]] const char* ordinalName(int ordinal) {
  switch (ordinal) {
    case 10: return "XDVAGETPROPERTY";
    case 11: return "XDVASETPROPERTY";
    case 13: return "XDVATUNECHANNELS";
    case 14: return "XDVATUNESCAN";
    case 15: return "XDVATUNESETCHANNEL";
    case 16: return "XDVATUNESETCABLE";
    case 20: return "XDVAAUDIOSETVOLUME";
    case 23: return "XDVAAUDIOSETSWITCH";
    case 30: return "XDVALOAD";
    case 31: return "XDVAFREE";
  }
  return "unknown";
}

// The callback's answers are kept but do not end the scan early. With scanChannels 3 and stations
// {2} it is called with (1, 0, 0), (2, 80, 1) and (3, 0, 0).
[[maybe_unused]] void scan(Callback callback) {
  for (std::int32_t channel = 1; channel <= g_state.scanChannels; ++channel) {
    bool found = false;
    for (std::int32_t station : g_state.stations) found = found || station == channel;
    g_state.callbackResults.push_back(static_cast<std::int32_t>(callback(channel, found ? 80 : 0, found ? 1 : 0)));
  }
}

// What a result-bearing operation answers.
[[maybe_unused]] std::int32_t answer(const char* name, const std::vector<std::uint32_t>& words) {
  const std::string op = name;
  if (op == "XDVATUNECHANNELS") return g_state.tuneChannels;
  // words holds only the integer arguments, so words[1] is the property that follows the device. A
  // property the test has not set reads as 0; XDVASETPROPERTY is recorded and answered with 1 but
  // does not change properties.
  if (op == "XDVAGETPROPERTY" && words.size() > 1) {
    auto it = g_state.properties.find(static_cast<std::uint16_t>(words[1]));
    return it == g_state.properties.end() ? 0 : it->second;
  }
  return 1;
}

[[maybe_unused]] std::int32_t ordinalCall(int ordinal, std::vector<std::uint32_t> words) {
  const char* name = ordinalName(ordinal);
  std::string call = name;
  std::string raw = "ordinal " + std::to_string(ordinal) + " (";
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The signed conversion keeps negative values readable: ordinal 11 with 0, 3 and -1 becomes
    // "XDVASETPROPERTY 0 3 -1" and not 4294967295 at the end.
    call += " " + std::to_string(static_cast<std::int32_t>(words[i]));
    raw += (i ? " " : "") + std::to_string(static_cast<std::int32_t>(words[i]));
  }
  g_state.calls.push_back(call);
  g_state.raw.push_back(raw + ")");
  return answer(name, words);
}

// The driver's video window: writes down the messages the client sends it.
win::LRESULT videoWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  switch (msg) {
    case 1027: g_state.calls.push_back("VM_START"); return g_state.startAnswer;
    case 1028: g_state.calls.push_back("VM_STOP"); return 0;
    case 1031: g_state.calls.push_back("VM_ABOUT_QUERY"); return g_state.aboutAnswer;
    case 1035: g_state.calls.push_back("VM_CONFIG_MODE " + std::to_string(wParam)); return 0;
    case 1041: g_state.calls.push_back("VM_SNAPSHOT"); return 0;
    // Only counted, so moves leave no entries among the calls a test compares.
    case win::WM_MOVE: ++g_state.moves; return 0;
  }
  return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registered for every instance; a class left from an earlier start stays.
[[maybe_unused]] void registerVideoClass() {
  if (!g_state.provideVideoClass) return;
  win::WNDCLASS wc;
  wc.lpfnWndProc = videoWindowProc;
  wc.lpszClassName = "ATIVideoWindow";
  wc.hbrBackground = static_cast<win::HBRUSH>(nullptr);
  win::RegisterClass(&wc);
}

}  // namespace

}  // namespace recording_driver

using recording_driver::g_state;

#define RECORDER_EXPORT __attribute__((visibility("default")))

extern "C" {

RECORDER_EXPORT recording_driver::State* recording_driver_state() { return &g_state; }

#ifndef RECORDING_DRIVER_NO_INIT
RECORDER_EXPORT std::int32_t DVAInitDll() {
  // Goes into raw only: the ordinals have no counterpart to this call, and calls is meant to read
  // alike on both bindings.
  g_state.raw.push_back("DVAInitDll");
  return g_state.initResult;
}
#endif

#ifndef RECORDING_DRIVER_NO_ENTRIES
// Reads the arguments by the descriptor's codes: 1 an address, 2 and 3 a
// 32-bit integer. The scan's callback is the first address of its call.
RECORDER_EXPORT std::int32_t Invoke16Func(std::int32_t function, std::int32_t* result16, const std::uint8_t* descriptor, ...) {
  using namespace recording_driver;
  va_list args;
  va_start(args, descriptor);
  const char* name = operationName(function);
  std::string call = name;
  std::string raw = "Invoke16Func " + std::to_string(function) + " [";
  for (const std::uint8_t* code = descriptor; *code; ++code) raw += (code == descriptor ? "" : " ") + std::to_string(*code);
  raw += "]";
  std::vector<std::uint32_t> words;
  void* status = nullptr;
  std::int32_t* result = nullptr;
  Callback callback = nullptr;
  const bool isScan = function == 13;
  // Each va_arg must match the type the caller passed, in the descriptor's order; a zero byte ends
  // the descriptor. Function 12 with codes 2 1 and the arguments 0 and &r is kept as "Invoke16Func
  // 12 [2 1] 0 &" and "XDVATUNECHANNELS 0", and r becomes tuneChannels, by default (125 << 16) | 1
  // = 8192001.
  for (const std::uint8_t* code = descriptor; *code; ++code) {
    if (*code == 1 && isScan && !callback) {
      callback = reinterpret_cast<Callback>(va_arg(args, void*));
      raw += " callback";
      call += " callback";
    } else if (*code == 1) {
      void* pointer = va_arg(args, void*);
      raw += " &";
      // XDVALOAD's address is the status buffer, so no answer is written through it; for other
      // functions the last address receives the result.
      if (function == 1) status = pointer;
      else result = static_cast<std::int32_t*>(pointer);
    } else {
      const std::uint32_t word = va_arg(args, std::uint32_t);
      words.push_back(word);
      raw += " " + std::to_string(static_cast<std::int32_t>(word));
      call += " " + std::to_string(static_cast<std::int32_t>(word));
    }
  }
  va_end(args);
  if (function == 1 && status) {
    // The status buffer is shown as the text it holds when the call comes.
    call += " \"" + std::string(static_cast<const char*>(status), 4) + "\"";
  }
  // Recorded before the scan runs, so that the scan stands ahead of any driver calls its callback
  // causes.
  g_state.calls.push_back(call);
  g_state.raw.push_back(raw);
  if (function == 1 && status && g_state.loadClearsStatus) static_cast<std::uint8_t*>(status)[0] = 0;
  if (function == 1) registerVideoClass();
  if (callback) scan(callback);
  // The answer travels through the caller's variable, since the return value is 0 in every case.
  // With writeResults false the variable keeps what the caller had put there.
  if (result && g_state.writeResults) *result = answer(name, words);
  if (result16) *result16 = 0;
  return 0;
}

RECORDER_EXPORT std::int32_t telvana_ordinal_10(std::uint32_t device, std::uint32_t property) {
  return recording_driver::ordinalCall(10, {device, property});
}
RECORDER_EXPORT std::int32_t telvana_ordinal_11(std::uint32_t device, std::uint32_t property, std::int32_t value) {
  return recording_driver::ordinalCall(11, {device, property, static_cast<std::uint32_t>(value)});
}
RECORDER_EXPORT std::int32_t telvana_ordinal_13(std::uint32_t device) {
  return recording_driver::ordinalCall(13, {device});
}
RECORDER_EXPORT std::int32_t telvana_ordinal_14(std::uint32_t device, recording_driver::Callback callback) {
  // Recorded here and not through ordinalCall, whose 32-bit words cannot hold a callback's address
  // on a 64-bit build.
  g_state.calls.push_back("XDVATUNESCAN " + std::to_string(device) + " callback");
  g_state.raw.push_back("ordinal 14 (" + std::to_string(device) + " callback)");
  recording_driver::scan(callback);
  return 1;
}
RECORDER_EXPORT std::int32_t telvana_ordinal_15(std::uint32_t device, std::uint32_t channel) {
  return recording_driver::ordinalCall(15, {device, channel});
}
RECORDER_EXPORT std::int32_t telvana_ordinal_16(std::uint32_t device, std::uint32_t mode) {
  return recording_driver::ordinalCall(16, {device, mode});
}
RECORDER_EXPORT std::int32_t telvana_ordinal_20(std::uint32_t device, std::uint32_t volume) {
  return recording_driver::ordinalCall(20, {device, volume});
}
RECORDER_EXPORT std::int32_t telvana_ordinal_23(std::uint32_t device, std::uint32_t value) {
  return recording_driver::ordinalCall(23, {device, value});
}
RECORDER_EXPORT std::int32_t telvana_ordinal_30() {
  // This start takes no status buffer, so loadClearsStatus has no effect on the ordinal binding.
  recording_driver::registerVideoClass();
  return recording_driver::ordinalCall(30, {});
}
RECORDER_EXPORT std::int32_t telvana_ordinal_31() { return recording_driver::ordinalCall(31, {}); }
#endif

}  // extern "C"
