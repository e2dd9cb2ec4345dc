// One tuned playlist entry: a thread of its own opens it with FFmpeg,
// decodes picture and sound, deinterlaces interlaced pictures, scales the
// newest picture to the size the video window asked for straight into the
// overlay's pixel format (0x00RRGGBB), paces a file to its timestamps and
// hands the sound to the audio output. A stream that cannot be opened,
// breaks off or ends is opened again every kRetryMs in the background.
//
// stop() ends it at once for the viewer: its sound is dropped, blocking
// reads are interrupted and a tuner command is ended; when the thread is
// still stuck after kStopWaitMs (a name lookup cannot be interrupted) it is
// left to finish on its own, holding what it uses.
#pragma once

#include "audio_out.h"
#include "playlist.h"

#include "picture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace capture::stream {

// How long opening may take, how long a stream may stay silent, and the
// pause before it is tried again.
inline constexpr int kOpenTimeoutMs = 5000;
inline constexpr int kStallTimeoutMs = 3000;
inline constexpr int kRetryMs = 2000;
// A picture older than this counts as no signal.
inline constexpr int kStaleMs = 2500;
// How long stop() waits for the thread.
inline constexpr int kStopWaitMs = 150;

enum class Reception { Tuning, Playing, NoSignal };

struct ReceptionStatus {
  Reception state = Reception::Tuning;
  std::string reason;  // why there is no signal, for the card
};

class Receiver {
 public:
  // Starts receiving `entry`. `audio_track`: 0 no sound, 1..n the stream's
  // n-th sound track, anything else its default one. `audio` may be null
  // (no sound).
  static std::shared_ptr<Receiver> start(Entry entry, std::shared_ptr<AudioOut> audio, int audio_track);
  Receiver(Entry entry, std::shared_ptr<AudioOut> audio, int audio_track);
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  // Ends the reception (see above); call it before letting go.
  void stop();

  const Entry& entry() const { return m_entry; }
  int audio_track() const { return m_audio_track; }

  // The size the pictures are scaled to from now on.
  void request_size(int width, int height);
  // The newest picture at width x height through `transform` into dst;
  // false (dst untouched) when there is none, it is older than kStaleMs,
  // or the stream ended or broke off since.
  bool picture(std::uint32_t* dst, int width, int height, int stride, const PictureTransform& transform);
  ReceptionStatus status() const;
  // Pictures decoded so far.
  std::uint64_t pictures() const { return m_pictures.load(); }

 private:
  void run();
  std::string play_once();
  void publish(AVFrame* frame);
  bool pause_until(std::chrono::steady_clock::time_point t);

  const Entry m_entry;
  const std::shared_ptr<AudioOut> m_audio;
  const int m_audio_track;
  std::uint64_t m_generation = 0;

  std::atomic<bool> m_stop{false};
  std::atomic<int> m_want_w{0}, m_want_h{0};
  std::atomic<std::uint64_t> m_pictures{0};
  std::mutex m_wait_mutex;
  std::condition_variable m_wait;
  bool m_finished = false;  // the thread is done (under m_wait_mutex)

  mutable std::mutex m_mutex;  // guards everything below
  ReceptionStatus m_status;
  int m_w = 0, m_h = 0;
  std::vector<std::uint32_t> m_newest;
  AVFrame* m_source = nullptr;  // the newest decoded picture, for another size
  std::chrono::steady_clock::time_point m_newest_at{};
  SwsContext* m_render_sws = nullptr;
  std::vector<std::uint32_t> m_rescaled;

  SwsContext* m_decode_sws = nullptr;  // the thread's own
  std::vector<std::uint32_t> m_back;
  std::thread m_thread;
};

// Waits until every receiver's thread, stopped ones left to finish included,
// has ended, or `limit` has passed; true when none runs. The driver's end
// call uses it, so no tuner command outlives the client.
bool wait_for_receivers(std::chrono::milliseconds limit);

// Whether `entry` gives a first decoded picture before `deadline` (or
// before *stop turns true).
bool probe_entry(const Entry& entry, std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* stop);

}  // namespace capture::stream
