// The simulated capture driver's core, shared by the interface library
// (dva32.so, reached through Invoke16Func) and the 32-bit driver library
// (atidrv32.so, reached by ordinal): tuner, audio and picture state, the
// scan, and the frames the video window shows.
//
// One card, device 0; calls for any other device are refused and change
// nothing. Values out of range are clamped. Everything runs on the caller's
// thread.
#pragma once

#include "driver_ops.h"
#include "picture.h"
#include "sim_signal.h"

#include <cstdint>

namespace capture {

class Driver final : public PictureDriver {
 public:
  // The driver of this library (one per loaded library).
  static Driver& instance();

  bool start() override;
  void stop() override;
  bool started() const { return m_started; }

  bool channels(int device, std::uint32_t* value) const override;
  // Tunes every channel from 0 to the highest, calls `callback` for each,
  // then tunes the channel that was tuned before. Blocks a few ms a channel.
  bool scan(int device, ScanCallback callback) override;
  // Any 16-bit channel is accepted; channels without a station show snow.
  bool set_channel(int device, std::uint16_t channel) override;
  // 1 cable (channels 0..125), 0 antenna (0..69); other values read as cable.
  bool set_cable(int device, std::uint16_t mode) override;
  bool set_volume(int device, std::uint16_t volume) override;        // clamped to 0..1000
  bool set_audio_switch(int device, std::uint16_t value) override;   // kept as given

  int channel() const { return m_channel; }
  int volume() const { return m_volume; }
  const PictureSettings& picture() const { return m_picture.settings(); }

  // The current picture at `time_ms` (local time of day in milliseconds
  // drives the clock): the tuned channel through every picture property,
  // into dst (width x height, stride in pixels).
  void render(std::uint32_t* dst, int width, int height, int stride, std::int64_t time_ms) override;
  void render_again(std::uint32_t* dst, int width, int height, int stride, std::int64_t time_ms) override;

  // Frames wider or taller than this are left black.
  static constexpr int kMaxFrameSide = capture::kMaxFrameSide;
  // Milliseconds the scan spends on each channel.
  static constexpr int kScanMsPerChannel = 3;

 private:
  bool m_started = false;
  int m_channel = 1;
  int m_cable = 1;
  int m_volume = 0;
  std::uint16_t m_audio_switch = 0;
  Signal m_signal;
  void draw(std::uint32_t* dst, int width, int height, int stride, std::int64_t time_ms, bool kept);
};

}  // namespace capture
