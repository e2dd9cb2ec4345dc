// The stream driver's sound output: interleaved 16-bit stereo at 48 kHz to
// the PulseAudio server (PipeWire serves the same API), or, without one, to
// ALSA's default device. With neither, sound is dropped and one line on
// standard error says so; the picture goes on.
//
// Its own thread writes to the device; push() and flush() only touch a
// queue. The gain is the driver's volume: samples are multiplied by
// volume / 1000 (0 silent, 1000 as the stream has it), so the sound level
// in decibels is 20 * log10(volume / 1000).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace capture::stream {

class AudioOut {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;
  // At most this much sound waits in the queue; older sound is dropped.
  static constexpr int kMaxQueuedMs = 1000;

  AudioOut();
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Queues `frames` stereo frames for the device, unless they belong to an
  // older generation than the current one (a stream switched away from).
  void push(const std::int16_t* samples, std::size_t frames, std::uint64_t generation);
  // Starts a new generation: everything queued and what the device still
  // holds is dropped, so no sound of the stream before is heard after.
  std::uint64_t flush();
  std::uint64_t generation() const;
  // 0..1000.
  void set_volume(int volume);
  // Where the sound goes: "pulse", "alsa", "none", or "" while opening.
  std::string device() const;

 private:
  void run();

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::int16_t> m_queue;
  std::uint64_t m_generation = 1;
  bool m_drop_device = false;  // the device's own buffer must go too
  bool m_quit = false;
  int m_volume = 0;
  std::string m_device;
  std::thread m_thread;
};

}  // namespace capture::stream
