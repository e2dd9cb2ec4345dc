// The capture driver binding: loadDriver, unloadDriver and the ten driver
// operations the rest of the video client calls.
//
// Two bindings reach the same operations. On the Windows 95 family the
// client loads the interface library "DVA32.DLL" and calls its export
// Invoke16Func with an operation number, a descriptor of the argument
// types and the arguments. Elsewhere it loads the 32-bit driver library
// named by key Driver32 of section Config and calls its entries by ordinal.
// Which one is active is decided once by loadDriver; callers never know.
//
// Every operation first tests its entry and, when the library lacks it,
// makes no call and returns 0. Results that the operations write are
// preset to 99, so a driver that does not answer leaves 99 behind.
#pragma once

#include <win/base.h>

#include <cstdint>

namespace vexel {

using win::BYTE;
using win::DWORD;
using win::LONG;
using win::WORD;

// Called by the driver once per channel during XDVATUNESCAN: channel number,
// a value the client ignores, non-zero when a station was found. Returns 1
// to go on.
using ScanCallback = DWORD (*)(DWORD channel, DWORD unused, DWORD found);

// Invoke16Func(function, &result16, descriptor, arguments...). The
// descriptor holds one type code per argument, ended by 0.
using Invoke16Proc = LONG (*)(LONG function, LONG* result16, const BYTE* descriptor, ...);

// Argument type codes of an Invoke16Func descriptor.
inline constexpr BYTE kArgPointer = 1;  // 32-bit pointer, converted for the 16-bit side
inline constexpr BYTE kArgWord = 2;     // 16-bit integer, passed as 32 bits with the high half 0
inline constexpr BYTE kArgLong = 3;     // 32-bit integer

// The value result variables hold before the driver writes them.
inline constexpr LONG kResultUnset = 99;

// Picture and tuner properties.
inline constexpr WORD PROP_BRIGHTNESS = 1;
inline constexpr WORD PROP_CONTRAST = 2;
inline constexpr WORD PROP_HUE = 3;
inline constexpr WORD PROP_COLOR = 4;
inline constexpr WORD PROP_COLORTEMP = 10;
inline constexpr WORD PROP_MODE = 12;

// The operations: Invoke16Func function number and 32-bit driver ordinal.
struct DriverOperation {
  const char* name;
  LONG function;
  WORD ordinal;
};
inline constexpr DriverOperation kOpLoad{"XDVALOAD", 1, 30};
inline constexpr DriverOperation kOpFree{"XDVAFREE", 2, 31};
inline constexpr DriverOperation kOpSetProperty{"XDVASETPROPERTY", 9, 11};
inline constexpr DriverOperation kOpGetProperty{"XDVAGETPROPERTY", 10, 10};
inline constexpr DriverOperation kOpTuneChannels{"XDVATUNECHANNELS", 12, 13};
inline constexpr DriverOperation kOpTuneScan{"XDVATUNESCAN", 13, 14};
inline constexpr DriverOperation kOpTuneSetChannel{"XDVATUNESETCHANNEL", 14, 15};
inline constexpr DriverOperation kOpTuneSetCable{"XDVATUNESETCABLE", 15, 16};
inline constexpr DriverOperation kOpAudioSetVolume{"XDVAAUDIOSETVOLUME", 22, 20};
inline constexpr DriverOperation kOpAudioSetSwitch{"XDVAAUDIOSETSWITCH", 25, 23};

// The ordinals the client takes from a 32-bit driver library.
inline constexpr WORD kDriverOrdinals[] = {10, 11, 13, 14, 15, 16, 20, 23, 30, 31};
inline constexpr int kOrdinalCount = sizeof kDriverOrdinals / sizeof kDriverOrdinals[0];

// The binding state, one per program.
struct DriverBinding {
  bool win95 = false;               // the Invoke16Func binding is active
  win::HMODULE library = nullptr;   // DVA32 or the 32-bit driver library
  Invoke16Proc invoke16 = nullptr;  // DVA32's export, null when missing
  win::FARPROC ordinals[kOrdinalCount] = {};  // in kDriverOrdinals order, null when missing
};

extern DriverBinding g_driver;

// Binds the driver for the given platform family; true when a binding is
// ready. On failure the caller shows "NoDriver" and still calls
// unloadDriver, which releases whatever was loaded.
bool loadDriver(bool win95Family);
void unloadDriver();

// The ten operations. Device is always 0 from the client; 16-bit values
// travel in the low half of their argument.
LONG XDVALOAD(WORD device, BYTE* status);  // status: 4-byte buffer
LONG XDVAFREE();
LONG XDVASETPROPERTY(WORD device, WORD property, LONG value);
LONG XDVAGETPROPERTY(WORD device, WORD property);
LONG XDVATUNECHANNELS(WORD device);
LONG XDVATUNESCAN(WORD device, ScanCallback callback);
LONG XDVATUNESETCHANNEL(WORD device, WORD channel);
LONG XDVATUNESETCABLE(WORD device, WORD mode);
LONG XDVAAUDIOSETVOLUME(WORD device, WORD volume);
LONG XDVAAUDIOSETSWITCH(WORD device, WORD value);

}  // namespace vexel
