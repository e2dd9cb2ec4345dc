// The stream capture driver (stream32.so, "STREAM32.DLL"): the channels of
// a band are the entries of its playlist in the working folder, the picture
// is the tuned entry's stream (or a card saying why there is none), the
// sound goes to PulseAudio or ALSA.
//
// - Bands: cable mode (1, what the video client sets) reads "Cable.m3u",
//   antenna mode (0) "Antenna.m3u"; when the band's file is missing the
//   other band's is used. The playlist is read at start, on a band change
//   and again whenever the file changed when a channel is tuned or scanned.
// - Channels: channel n is entry n (1..kMaxEntries); the highest channel is
//   the number of entries. Channel 0 and channels past the end show the
//   "No signal" card.
// - Volume 0..1000 is a linear gain on the samples (volume / 1000).
// - Audio switch: 0 mutes (no sound is decoded), 1..16 picks the stream's
//   n-th sound track (a language), any other value (0xFFFF) gives the
//   stream's default track.
// - Picture properties and modes act as in the simulated driver, on the
//   stream's picture and on the card alike.
// - Scan: every entry is probed at once, each until its first picture
//   decodes or until kScanDeadlineMs after the scan began; the callback
//   then gets the channels in order (found = a first picture). Tuner
//   entries are probed one after another (one tuner); the entry playing
//   counts as found without a probe.
#pragma once

#include "audio_out.h"
#include "card.h"
#include "driver_ops.h"
#include "picture.h"
#include "playlist.h"
#include "receiver.h"

#include <memory>
#include <string>
#include <sys/types.h>

namespace capture::stream {

inline constexpr const char* kCablePlaylist = "Cable.m3u";
inline constexpr const char* kAntennaPlaylist = "Antenna.m3u";
inline constexpr int kScanDeadlineMs = 4000;

class StreamDriver final : public PictureDriver {
 public:
  static StreamDriver& instance();

  bool start() override;
  void stop() override;
  bool channels(int device, std::uint32_t* value) const override;
  bool scan(int device, ScanCallback callback) override;
  bool set_channel(int device, std::uint16_t channel) override;
  bool set_cable(int device, std::uint16_t mode) override;
  bool set_volume(int device, std::uint16_t volume) override;
  bool set_audio_switch(int device, std::uint16_t value) override;
  void render(std::uint32_t* dst, int width, int height, int stride, std::int64_t time_ms) override;

  // For tests and the benchmark: the tuned entry's reception, the pictures
  // it decoded so far, and where the sound goes ("" before start).
  ReceptionStatus reception() const;
  std::uint64_t pictures() const;
  std::string sound_device() const;
  const Playlist& playlist() const { return m_playlist; }

 private:
  struct FileStamp {
    bool exists = false;
    time_t mtime = 0;
    long mtime_ns = 0;
    off_t size = 0;
    bool operator==(const FileStamp&) const = default;
  };
  void load_playlist();
  void reload_if_changed();
  void retune();
  int audio_track() const;
  CardText card_text() const;

  bool m_started = false;
  int m_channel = 1;
  int m_cable = 1;
  int m_volume = 0;
  std::uint16_t m_audio_switch = 0xFFFF;
  Playlist m_playlist;
  std::string m_playlist_name;
  FileStamp m_stamps[2];
  void drop_receiver();

  std::shared_ptr<AudioOut> m_audio;
  std::shared_ptr<Receiver> m_receiver;
  Card m_card;
};

}  // namespace capture::stream
