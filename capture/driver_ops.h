// The driver operations every capture driver library offers, whatever the
// source of its picture: the ordinal exports (ordinals.cpp) and the video
// window (video_window.cpp) reach the library's driver only through this.
//
// One card, device 0; calls for any other device are refused and change
// nothing. Calls come from the client's thread.
#pragma once

#include <cstdint>

namespace capture {

// Property numbers.
inline constexpr int kPropBrightness = 1;
inline constexpr int kPropContrast = 2;
inline constexpr int kPropHue = 3;
inline constexpr int kPropColor = 4;
inline constexpr int kPropColorTemp = 10;
inline constexpr int kPropMode = 12;

// Version answered to VM_ABOUT_QUERY and written into XDVALOAD's status
// buffer: major in the high byte, minor in the low byte.
inline constexpr std::uint16_t kDriverVersion = 0x0103;

// Frames wider or taller than this are left black.
inline constexpr int kMaxFrameSide = 8192;

// Called once per channel during a scan: channel number, signal strength in
// percent (0 when nothing was found), found flag (1 or 0). Returning a value
// whose low 16 bits are 0 stops the scan.
using ScanCallback = std::uint32_t (*)(std::uint32_t channel, std::uint32_t strength, std::uint32_t found);

class DriverOps {
 public:
  virtual ~DriverOps() = default;

  // Start and end calls: XDVALOAD / ordinal 30 and XDVAFREE / ordinal 31.
  virtual bool start() = 0;
  virtual void stop() = 0;

  virtual bool set_property(int device, int property, std::int32_t value) = 0;
  // False (and *value untouched) for an unknown property or device.
  virtual bool get_property(int device, int property, std::int32_t* value) const = 0;
  // High 16 bits: the highest channel of the current mode; low 16 bits: the
  // mode (1 cable, 0 antenna).
  virtual bool channels(int device, std::uint32_t* value) const = 0;
  // Calls `callback` for every channel from 0 to the highest, in order, on
  // the caller's thread, and returns when that is done.
  virtual bool scan(int device, ScanCallback callback) = 0;
  virtual bool set_channel(int device, std::uint16_t channel) = 0;
  virtual bool set_cable(int device, std::uint16_t mode) = 0;
  virtual bool set_volume(int device, std::uint16_t volume) = 0;
  virtual bool set_audio_switch(int device, std::uint16_t value) = 0;

  // The current picture at `time_ms` (local time of day in milliseconds)
  // through every picture property, into dst (width x height, stride in
  // pixels, 0x00RRGGBB).
  virtual void render(std::uint32_t* dst, int width, int height, int stride, std::int64_t time_ms) = 0;
  // The same into pixels that still hold what the last render() or
  // render_again() into them (the same dst, size and stride) left there:
  // a driver may redraw only what changed since. By default all of it.
  virtual void render_again(std::uint32_t* dst, int width, int height, int stride, std::int64_t time_ms) {
    render(dst, width, height, stride, time_ms);
  }
};

// Local time of day in milliseconds, for render().
std::int64_t local_time_of_day_ms();

// The driver of this library (one per loaded library); each driver core
// defines it.
DriverOps& library_driver();

}  // namespace capture
