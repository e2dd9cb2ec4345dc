// The interface library "DVA32.DLL" (dva32.so): Invoke16Func carries a
// numbered 16-bit operation, its arguments described by a type-code string,
// to the driver core.
//
// Invoke16Func(number, &ret, descriptor, arguments...):
// - descriptor codes: 1 pointer, 2 16-bit integer (passed widened to int),
//   3 32-bit integer, 4 64-bit value; ended by a 0 byte.
// - *ret receives the operation's own return value: 0 done, -1 when there is
//   no operation of that number, when the descriptor is not the one the
//   operation takes (nothing is read from the arguments then), or when the
//   driver refused the call (another device than 0).
// - Results go through the last pointer argument, 16 or 32 bits wide:
//   1 XDVALOAD(dev, status[4])           status[0] = 1 loaded, [1],[2] version
//   2 XDVAFREE()                          (empty descriptor)
//   9 XDVASETPROPERTY(dev, prop, value32)
//  10 XDVAGETPROPERTY(dev, prop, &value32)
//  12 XDVATUNECHANNELS(dev, &value32)     highest channel << 16 | mode
//  13 XDVATUNESCAN(dev, callback, &r16)   the callback travels as a pointer
//                                         (code 1) or a 64-bit value (code 4);
//                                         code 3 only where pointers are 32 bits
//  14 XDVATUNESETCHANNEL(dev, ch, &r16)
//  15 XDVATUNESETCABLE(dev, mode, &r16)
//  22 XDVAAUDIOSETVOLUME(dev, vol, &r32)
//  25 XDVAAUDIOSETSWITCH(dev, value, &r32)
#include "driver.h"
#include "export.h"
#include "library.h"
#include "video_window.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

using capture::Driver;

// True when `desc` is exactly `want` (both 0-terminated). Reads no byte of
// `desc` past the first difference, so a short descriptor is never overrun.
bool descriptor_is(const char* desc, const char* want) {
  if (desc == nullptr) return false;
  for (std::size_t i = 0;; ++i) {
    if (desc[i] != want[i]) return false;
    if (want[i] == 0) return true;
  }
}

std::uint16_t arg16(va_list& ap) { return static_cast<std::uint16_t>(va_arg(ap, int)); }
std::int32_t arg32(va_list& ap) { return static_cast<std::int32_t>(va_arg(ap, int)); }
template <class T>
T* argptr(va_list& ap) {
  return static_cast<T*>(va_arg(ap, void*));
}

// The callback argument of XDVATUNESCAN, in whichever width the descriptor says.
bool scan_callback(const char* desc, va_list& ap, int* dev, capture::ScanCallback* out) {
  std::uintptr_t address = 0;
  if (descriptor_is(desc, "\2\1\1")) {
    *dev = arg16(ap);
    address = reinterpret_cast<std::uintptr_t>(argptr<void>(ap));
  } else if (descriptor_is(desc, "\2\4\1")) {
    *dev = arg16(ap);
    address = static_cast<std::uintptr_t>(va_arg(ap, std::int64_t));
  } else if (sizeof(void*) == 4 && descriptor_is(desc, "\2\3\1")) {
    *dev = arg16(ap);
    address = static_cast<std::uint32_t>(arg32(ap));
  } else {
    return false;
  }
  *out = reinterpret_cast<capture::ScanCallback>(address);
  return true;
}

template <class T>
std::int32_t put(T* result, T value) {
  if (result == nullptr) return -1;
  std::memcpy(result, &value, sizeof value);
  return 0;
}

// The operations, one handler each. Each checks its descriptor first and
// reads no argument when it is not the operation's.
std::int32_t on_load(Driver& d, const char* desc, va_list& ap) {
  if (!descriptor_is(desc, "\2\1")) return -1;
  int dev = arg16(ap);
  auto* status = argptr<std::uint8_t>(ap);
  if (status == nullptr || dev != 0) return -1;
  bool ok = d.start();
  std::uint8_t bytes[4] = {static_cast<std::uint8_t>(ok ? 1 : 0), capture::kDriverVersion >> 8,
                           capture::kDriverVersion & 0xFF, 0};
  std::memcpy(status, bytes, 4);
  return 0;
}

std::int32_t on_free(Driver& d, const char* desc) {
  if (!descriptor_is(desc, "")) return -1;
  d.stop();
  return 0;
}

std::int32_t on_set_property(Driver& d, const char* desc, va_list& ap) {
  if (!descriptor_is(desc, "\2\2\3")) return -1;
  int dev = arg16(ap);
  int prop = arg16(ap);
  std::int32_t value = arg32(ap);
  return d.set_property(dev, prop, value) ? 0 : -1;
}

std::int32_t on_get_property(Driver& d, const char* desc, va_list& ap) {
  if (!descriptor_is(desc, "\2\2\1")) return -1;
  int dev = arg16(ap);
  int prop = arg16(ap);
  auto* result = argptr<std::int32_t>(ap);
  std::int32_t value = 0;
  if (result == nullptr || !d.get_property(dev, prop, &value)) return -1;
  return put(result, value);
}

std::int32_t on_channels(Driver& d, const char* desc, va_list& ap) {
  if (!descriptor_is(desc, "\2\1")) return -1;
  int dev = arg16(ap);
  auto* result = argptr<std::uint32_t>(ap);
  std::uint32_t value = 0;
  if (result == nullptr || !d.channels(dev, &value)) return -1;
  return put(result, value);
}

std::int32_t on_scan(Driver& d, const char* desc, va_list& ap) {
  capture::ScanCallback callback = nullptr;
  int dev = -1;
  if (!scan_callback(desc, ap, &dev, &callback)) return -1;
  auto* result = argptr<std::uint16_t>(ap);
  if (result == nullptr || !d.scan(dev, callback)) return -1;
  return put<std::uint16_t>(result, 0);
}

// The four (dev, 16-bit value, &result) operations: tuning answers in 16
// bits and shows the new channel's first frame at once, sound in 32 bits.
std::int32_t on_word_call(Driver& d, int number, const char* desc, va_list& ap) {
  if (!descriptor_is(desc, "\2\2\1")) return -1;
  int dev = arg16(ap);
  std::uint16_t value = arg16(ap);
  void* result = argptr<void>(ap);
  if (result == nullptr) return -1;
  bool ok = number == 14   ? d.set_channel(dev, value)
            : number == 15 ? d.set_cable(dev, value)
            : number == 22 ? d.set_volume(dev, value)
                           : d.set_audio_switch(dev, value);
  if (!ok) return -1;
  if (number == 14 || number == 15) {
    capture::show_new_picture();
    return put<std::uint16_t>(static_cast<std::uint16_t*>(result), 0);
  }
  return put<std::int32_t>(static_cast<std::int32_t*>(result), 0);
}

std::int32_t call16(int number, const char* desc, va_list& ap) {
  Driver& d = Driver::instance();
  switch (number) {
    case 1: return on_load(d, desc, ap);            // XDVALOAD
    case 2: return on_free(d, desc);                // XDVAFREE
    case 9: return on_set_property(d, desc, ap);    // XDVASETPROPERTY
    case 10: return on_get_property(d, desc, ap);   // XDVAGETPROPERTY
    case 12: return on_channels(d, desc, ap);       // XDVATUNECHANNELS
    case 13: return on_scan(d, desc, ap);           // XDVATUNESCAN
    case 14:                                        // XDVATUNESETCHANNEL
    case 15:                                        // XDVATUNESETCABLE
    case 22:                                        // XDVAAUDIOSETVOLUME
    case 25: return on_word_call(d, number, desc, ap);  // XDVAAUDIOSETSWITCH
    default: return -1;
  }
}

}  // namespace

CAPTURE_EXPORT int Invoke16Func(int number, std::int32_t* ret, const char* desc, ...) {
  va_list ap;
  va_start(ap, desc);
  std::int32_t r = call16(number, desc, ap);
  va_end(ap);
  if (ret) *ret = r;
  return r;
}

CAPTURE_EXPORT int DVAInitDll() { return capture::init_library() ? 1 : 0; }
