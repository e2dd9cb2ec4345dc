// Sound output over pulse-simple, else ALSA, else nothing.
#include "audio_out.h"

#include <alsa/asoundlib.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace capture::stream {

namespace {

// ALSA's library would print its own lines about a missing card.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// At most 960 stereo frames, 1920 samples, are taken from the queue per pass of run(), so a flush,
// a quit or a new volume is noticed after at most one such write.
constexpr std::size_t kChunkFrames = 960;  // 20 ms
constexpr int kDeviceLatencyMs = 150;

// One open device of either kind.
class Device {
 public:
  ~Device() {
    if (m_pulse) pa_simple_free(m_pulse);
    if (m_alsa) snd_pcm_close(m_alsa);
  }
  // Pulse first, then ALSA; the name of what opened, or "none".
  std::string open() {
    pa_sample_spec format{PA_SAMPLE_S16LE, AudioOut::kRate, AudioOut::kChannels};
    // The fields set to -1 leave the choice to the server; only tlength is fixed, at 150 ms, which
    // is 48000 * 4 * 0.15 = 28800 bytes.
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kDeviceLatencyMs * 1000, &format));
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    m_pulse = pa_simple_new(nullptr, "Telvana", PA_STREAM_PLAYBACK, nullptr, "Television", &format, nullptr, &attr, &error);
    if (m_pulse) return "pulse";
    std::string why = std::string("PulseAudio: ") + pa_strerror(error);
    snd_lib_error_set_handler(quiet_alsa);
    if (snd_pcm_open(&m_alsa, "default", SND_PCM_STREAM_PLAYBACK, 0) == 0 &&
        snd_pcm_set_params(m_alsa, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, AudioOut::kChannels,
                           AudioOut::kRate, 1, kDeviceLatencyMs * 1000) == 0)
      return "alsa";
    // The open can succeed and the parameters still be refused. Closing and nulling the handle
    // here keeps the destructor from closing it a second time.
    if (m_alsa) snd_pcm_close(m_alsa);
    m_alsa = nullptr;
    std::fprintf(stderr, "STREAM32: no sound server or sound device (%s; ALSA: no default device): picture without sound\n",
                 why.c_str());
    return "none";
  }
  void write(const std::int16_t* samples, std::size_t frames) {
    if (m_pulse) {
      int error = 0;
      pa_simple_write(m_pulse, samples, frames * AudioOut::kChannels * sizeof(std::int16_t), &error);
    } else if (m_alsa) {
      while (frames > 0) {
        // ALSA may take fewer frames than offered, so the loop advances by what it took. A
        // negative result is an error such as an underrun: after a successful recover the same
        // samples are tried again, otherwise the rest of the chunk is given up.
        snd_pcm_sframes_t n = snd_pcm_writei(m_alsa, samples, frames);
        if (n < 0) {
          if (snd_pcm_recover(m_alsa, static_cast<int>(n), 1) < 0) return;
          continue;
        }
        samples += static_cast<std::size_t>(n) * AudioOut::kChannels;
        frames -= static_cast<std::size_t>(n);
      }
    }
  }
  void drop() {
    if (m_pulse) {
      int error = 0;
      pa_simple_flush(m_pulse, &error);
    } else if (m_alsa) {
      snd_pcm_drop(m_alsa);
      // A dropped PCM is stopped and accepts no samples until it is prepared again.
      snd_pcm_prepare(m_alsa);
    }
  }

 private:
  pa_simple* m_pulse = nullptr;
  snd_pcm_t* m_alsa = nullptr;
};

}  // namespace

AudioOut::AudioOut() { m_thread = std::thread([this] { run(); }); }

// The flag is set under the mutex so that run() cannot miss it between testing its condition and
// going to sleep. Sound still queued is not played.
AudioOut::~AudioOut() {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void AudioOut::push(const std::int16_t* samples, std::size_t frames, std::uint64_t generation) {
  {
    std::lock_guard lock(m_mutex);
    if (generation != m_generation || m_device == "none") return;
    m_queue.insert(m_queue.end(), samples, samples + frames * kChannels);
    const std::size_t limit = static_cast<std::size_t>(kRate) * kMaxQueuedMs / 1000 * kChannels;
    // The limit is 48000 * 1000 / 1000 * 2 = 96000 samples. Both it and the queue's size are even,
    // so whole frames go and left and right stay in step.
    if (m_queue.size() > limit) m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<long>(m_queue.size() - limit));
  }
  m_wake.notify_all();
}

// Clearing the queue and raising the generation under one lock means a late push() with the old
// number is refused. Callers pass the returned number with the new stream's samples.
std::uint64_t AudioOut::flush() {
  std::lock_guard lock(m_mutex);
  m_queue.clear();
  m_drop_device = true;
  m_wake.notify_all();
  return ++m_generation;
}

std::uint64_t AudioOut::generation() const {
  std::lock_guard lock(m_mutex);
  return m_generation;
}

// The volume starts at 0, so nothing is audible until this is called.
void AudioOut::set_volume(int volume) {
  std::lock_guard lock(m_mutex);
  m_volume = std::clamp(volume, 0, 1000);
}

std::string AudioOut::device() const {
  std::lock_guard lock(m_mutex);
  return m_device;
}

void AudioOut::run() {
  Device device;
  std::string name = device.open();
  {
    std::lock_guard lock(m_mutex);
    m_device = name;
    // Emptied under the same lock that publishes "none", after which push() refuses samples, so
    // nothing stays queued once this thread ends.
    if (name == "none") m_queue.clear();
  }
  if (name == "none") return;
  std::vector<std::int16_t> chunk;
  for (;;) {
    bool drop = false;
    int volume = 0;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [&] { return m_quit || m_drop_device || !m_queue.empty(); });
      if (m_quit) return;
      drop = m_drop_device;
      m_drop_device = false;
      std::size_t n = std::min(m_queue.size(), kChunkFrames * kChannels);
      chunk.assign(m_queue.begin(), m_queue.begin() + static_cast<long>(n));
      m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<long>(n));
      volume = m_volume;
    }
    // The drop comes before the write: flush() emptied the queue, so this chunk was pushed after
    // it and must not be thrown away with the old sound. The lock is already released, so a
    // blocking device does not hold up push().
    if (drop) device.drop();
    if (chunk.empty()) continue;
    // The gain, in Q10 so 1000 is almost exactly 1.
    const std::int32_t gain = volume * 1024 / 1000;
    // Volume 500 gives a gain of 512, so a sample of 1000 becomes 500. The largest product, 32768
    // * 1024, fits in 32 bits.
    for (std::int16_t& s : chunk) s = static_cast<std::int16_t>(std::clamp<std::int32_t>(s * gain / 1024, -32768, 32767));
    device.write(chunk.data(), chunk.size() / kChannels);
  }
}

}  // namespace capture::stream
