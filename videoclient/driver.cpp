// The capture driver binding: loading DVA32 or the 32-bit driver library,
// and the ten operations over either binding.
#include "driver.h"

#include "client_state.h"

#include <win/modules.h>
#include <win/profile.h>

#include <cstring>

namespace vexel {

DriverBinding g_driver;

namespace {

// Entry types of the ordinal binding: each argument in its own 32-bit slot,
// the result as the return value. The scan callback is passed as an address.
using Ordinal0 = LONG (*)();
using Ordinal1 = LONG (*)(DWORD);
using Ordinal2 = LONG (*)(DWORD, DWORD);
using OrdinalSetProperty = LONG (*)(DWORD, DWORD, LONG);
using OrdinalScan = LONG (*)(DWORD, ScanCallback);
using InitProc = LONG (*)();

// Descriptors of the Invoke16Func calls, each ended by 0.
constexpr BYTE kDescLoad[] = {kArgWord, kArgPointer, 0};
constexpr BYTE kDescFree[] = {0};
constexpr BYTE kDescSetProperty[] = {kArgWord, kArgWord, kArgLong, 0};
constexpr BYTE kDescDeviceResult[] = {kArgWord, kArgPointer, 0};
// The scan callback's address is a 32-bit integer where addresses are 32
// bits wide; here it is wider and travels as a pointer.
constexpr BYTE kDescScan[] = {kArgWord, sizeof(void*) == 4 ? kArgLong : kArgPointer, kArgPointer, 0};
constexpr BYTE kDescWordResult[] = {kArgWord, kArgWord, kArgPointer, 0};

win::FARPROC ordinalEntry(WORD ordinal) {
  for (int i = 0; i < kOrdinalCount; ++i)
    if (kDriverOrdinals[i] == ordinal) return g_driver.ordinals[i];
  return nullptr;
}

template <typename Proc>
Proc entryAs(win::FARPROC entry) {
  return reinterpret_cast<Proc>(entry);
}

// A 16-bit argument widened to its 32-bit slot with the high half 0.
DWORD slot(WORD value) { return value; }

// Operations of the form (device, word) -> result, on either binding.
LONG deviceWordCall(const DriverOperation& op, WORD device, WORD value) {
  if (g_driver.win95) {
    if (!g_driver.invoke16) return 0;
    LONG ret16 = 0;
    LONG result = kResultUnset;
    g_driver.invoke16(op.function, &ret16, kDescWordResult, slot(device), slot(value),
                      static_cast<void*>(&result));
    return result;
  }
  auto entry = entryAs<Ordinal2>(ordinalEntry(op.ordinal));
  return entry ? entry(slot(device), slot(value)) : 0;
}

}  // namespace

bool loadDriver(bool win95Family) {
  if (win95Family) {
    g_driver.library = win::LoadLibrary("DVA32.DLL");
  } else {
    // This one read has always spelt the file name so; it is the same file.
    char name[80] = {};
    win::GetPrivateProfileString(kSectionConfig, kKeyDriver32, "", name, sizeof name, ".\\MARVEX.ini");
    g_driver.library = name[0] ? win::LoadLibrary(name) : nullptr;
  }
  if (!g_driver.library) {
    unloadDriver();
    return false;
  }

  if (auto init = entryAs<InitProc>(win::GetProcAddress(g_driver.library, "DVAInitDll"))) {
    if (init() == 0) {
      unloadDriver();
      return false;
    }
  }

  if (win95Family) {
    g_driver.invoke16 = entryAs<Invoke16Proc>(win::GetProcAddress(g_driver.library, "Invoke16Func"));
    if (!g_driver.invoke16) return false;
    g_driver.win95 = true;
    BYTE status[4];
    std::memcpy(status, "0123", sizeof status);
    XDVALOAD(0, status);
    return status[0] != 0;
  }

  for (int i = 0; i < kOrdinalCount; ++i)
    g_driver.ordinals[i] = win::GetProcAddress(g_driver.library, win::MAKEINTRESOURCE(kDriverOrdinals[i]));
  g_driver.win95 = false;
  if (auto start = entryAs<Ordinal0>(ordinalEntry(kOpLoad.ordinal))) start();
  return true;
}

void unloadDriver() {
  if (g_driver.invoke16) {
    XDVAFREE();
    g_driver.invoke16 = nullptr;
  }
  if (auto end = entryAs<Ordinal0>(ordinalEntry(kOpFree.ordinal))) end();
  for (win::FARPROC& entry : g_driver.ordinals) entry = nullptr;
  if (g_driver.library) {
    win::FreeLibrary(g_driver.library);
    g_driver.library = nullptr;
  }
}

LONG XDVALOAD(WORD device, BYTE* status) {
  if (g_driver.win95) {
    if (!g_driver.invoke16) return 0;
    LONG ret16 = 0;
    g_driver.invoke16(kOpLoad.function, &ret16, kDescLoad, slot(device), static_cast<void*>(status));
    return ret16;
  }
  auto entry = entryAs<Ordinal0>(ordinalEntry(kOpLoad.ordinal));
  return entry ? entry() : 0;
}

LONG XDVAFREE() {
  if (g_driver.win95) {
    if (!g_driver.invoke16) return 0;
    LONG ret16 = 0;
    g_driver.invoke16(kOpFree.function, &ret16, kDescFree);
    return ret16;
  }
  auto entry = entryAs<Ordinal0>(ordinalEntry(kOpFree.ordinal));
  return entry ? entry() : 0;
}

LONG XDVASETPROPERTY(WORD device, WORD property, LONG value) {
  if (g_driver.win95) {
    if (!g_driver.invoke16) return 0;
    LONG ret16 = 0;
    g_driver.invoke16(kOpSetProperty.function, &ret16, kDescSetProperty, slot(device), slot(property), value);
    return ret16;
  }
  auto entry = entryAs<OrdinalSetProperty>(ordinalEntry(kOpSetProperty.ordinal));
  return entry ? entry(slot(device), slot(property), value) : 0;
}

LONG XDVAGETPROPERTY(WORD device, WORD property) {
  return deviceWordCall(kOpGetProperty, device, property);
}

LONG XDVATUNECHANNELS(WORD device) {
  if (g_driver.win95) {
    if (!g_driver.invoke16) return 0;
    LONG ret16 = 0;
    LONG result = kResultUnset;
    g_driver.invoke16(kOpTuneChannels.function, &ret16, kDescDeviceResult, slot(device),
                      static_cast<void*>(&result));
    return result;
  }
  auto entry = entryAs<Ordinal1>(ordinalEntry(kOpTuneChannels.ordinal));
  return entry ? entry(slot(device)) : 0;
}

LONG XDVATUNESCAN(WORD device, ScanCallback callback) {
  if (g_driver.win95) {
    if (!g_driver.invoke16) return 0;
    LONG ret16 = 0;
    LONG result = kResultUnset;
    g_driver.invoke16(kOpTuneScan.function, &ret16, kDescScan, slot(device),
                      reinterpret_cast<void*>(callback), static_cast<void*>(&result));
    return result;
  }
  auto entry = entryAs<OrdinalScan>(ordinalEntry(kOpTuneScan.ordinal));
  return entry ? entry(slot(device), callback) : 0;
}

LONG XDVATUNESETCHANNEL(WORD device, WORD channel) {
  return deviceWordCall(kOpTuneSetChannel, device, channel);
}

LONG XDVATUNESETCABLE(WORD device, WORD mode) {
  return deviceWordCall(kOpTuneSetCable, device, mode);
}

LONG XDVAAUDIOSETVOLUME(WORD device, WORD volume) {
  return deviceWordCall(kOpAudioSetVolume, device, volume);
}

LONG XDVAAUDIOSETSWITCH(WORD device, WORD value) {
  return deviceWordCall(kOpAudioSetSwitch, device, value);
}

}  // namespace vexel
