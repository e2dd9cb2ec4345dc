// The stream driver's operations.
#include "stream_driver.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace capture {

// Gives out the single StreamDriver as its interface; the caller does not own it.
DriverOps& library_driver() { return stream::StreamDriver::instance(); }

namespace stream {

namespace {

using Clock = std::chrono::steady_clock;

// The title is left out on purpose of the comparison: a playlist edit that only renames a channel
// keeps the stream running, and the card keeps the title it started with.
bool same_entry(const Entry& a, const Entry& b) { return a.location == b.location && a.tuner == b.tuner; }

}  // namespace

StreamDriver& StreamDriver::instance() {
  static StreamDriver driver;
  return driver;
}

// The order matters: retune() does nothing until m_started is set, and the receiver it starts
// needs m_audio and the playlist. A volume or channel chosen before this call is applied here.
bool StreamDriver::start() {
  if (m_started) return true;
  static std::once_flag once;
  std::call_once(once, [] {
    // Reasons reach the card; FFmpeg's own messages would repeat on every
    // retry of a dead stream.
    av_log_set_level(AV_LOG_FATAL);
    avformat_network_init();
  });
  m_audio = std::make_shared<AudioOut>();
  m_audio->set_volume(m_volume);
  load_playlist();
  m_started = true;
  retune();
  return true;
}

void StreamDriver::drop_receiver() {
  // Letting go of the pointer alone would not end the stream, since its thread holds the receiver
  // too.
  if (m_receiver) m_receiver->stop();
  m_receiver.reset();
}

void StreamDriver::stop() {
  drop_receiver();
  // A stream left to finish ends its tuner command within moments.
  wait_for_receivers(std::chrono::seconds(2));
  // A receiver still finishing has its own share of the AudioOut, so this does not pull it away.
  // Channel, volume and playlist stay for the next start().
  m_audio.reset();
  m_started = false;
}

// The channel count goes in the upper 16 bits and the cable flag in the lower: 12 entries on cable
// give 0x000C0001.
bool StreamDriver::channels(int device, std::uint32_t* value) const {
  if (device != 0 || value == nullptr) return false;
  *value = static_cast<std::uint32_t>(m_playlist.entries.size()) << 16 | static_cast<std::uint32_t>(m_cable);
  return true;
}

// True even for a number without an entry; the card then says so. The files are checked first, so
// the number is looked up in the current list.
bool StreamDriver::set_channel(int device, std::uint16_t channel) {
  if (device != 0) return false;
  m_channel = channel;
  reload_if_changed();
  retune();
  return true;
}

bool StreamDriver::set_cable(int device, std::uint16_t mode) {
  if (device != 0) return false;
  int cable = mode == 0 ? 0 : 1;
  if (cable != m_cable) {
    m_cable = cable;
    // retune() keeps the stream if the channel names the same entry in the new list, as when both
    // bands fall back to one file.
    load_playlist();
    retune();
  }
  return true;
}

bool StreamDriver::set_volume(int device, std::uint16_t volume) {
  if (device != 0) return false;
  // Kept here as well as passed on, because m_audio exists only between start() and stop().
  m_volume = std::min<int>(volume, 1000);
  if (m_audio) m_audio->set_volume(m_volume);
  return true;
}

bool StreamDriver::set_audio_switch(int device, std::uint16_t value) {
  if (device != 0) return false;
  m_audio_switch = value;
  retune();
  return true;
}

// 0 is no sound and 1 to 16 name a track. Anything above gives -1, which matches no track when the
// entry is opened and so selects the default one.
int StreamDriver::audio_track() const {
  if (m_audio_switch == 0) return 0;
  return m_audio_switch <= 16 ? m_audio_switch : -1;
}

void StreamDriver::load_playlist() {
  const char* own = m_cable ? kCablePlaylist : kAntennaPlaylist;
  const char* other = m_cable ? kAntennaPlaylist : kCablePlaylist;
  struct stat st {};
  // The other band's file is used only when the own one is missing and the other exists. With
  // neither, the own name stays, so the problem text speaks of the band that was asked for.
  m_playlist_name = (stat(own, &st) != 0 && stat(other, &st) == 0) ? other : own;
  m_playlist = read_playlist(m_playlist_name);
  int i = 0;
  // Both files are stamped, not just the one read, so the band's own file is noticed when it
  // appears later. The order must match reload_if_changed().
  for (const char* name : {kCablePlaylist, kAntennaPlaylist}) {
    FileStamp s;
    if (stat(name, &st) == 0) s = {true, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
    m_stamps[i++] = s;
  }
}

void StreamDriver::reload_if_changed() {
  struct stat st {};
  int i = 0;
  for (const char* name : {kCablePlaylist, kAntennaPlaylist}) {
    FileStamp s;
    if (stat(name, &st) == 0) s = {true, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
    if (!(s == m_stamps[i++])) {
      // Refreshes both stamps, so the second file needs no look after this.
      load_playlist();
      return;
    }
  }
}

// Keeps the stream running when the channel still names the same entry
// with the same sound track; otherwise the old stream stops before the new
// one starts.
void StreamDriver::retune() {
  // The setters may run before start(); they only store their values then.
  if (!m_started) return;
  const Entry* entry = nullptr;
  // Channels count from 1. With 12 entries, 0 and 13 leave entry null, which stops the old stream
  // and brings up the card.
  if (m_channel >= 1 && m_channel <= static_cast<int>(m_playlist.entries.size()))
    entry = &m_playlist.entries[static_cast<std::size_t>(m_channel - 1)];
  if (m_receiver && entry && same_entry(m_receiver->entry(), *entry) && m_receiver->audio_track() == audio_track())
    return;
  drop_receiver();
  // The receiver gets its own copy of the entry, so a later playlist reload does not touch it.
  if (entry) m_receiver = Receiver::start(*entry, m_audio, audio_track());
}

CardText StreamDriver::card_text() const {
  if (!m_receiver) {
    CardText t{"No signal", "Channel " + std::to_string(m_channel), ""};
    // A playlist that could not be read explains more than a missing channel number, so it goes
    // first.
    if (!m_playlist.problem.empty())
      t.detail = m_playlist.problem;
    else if (m_started)
      t.detail = m_playlist_name + " has no channel " + std::to_string(m_channel);
    return t;
  }
  ReceptionStatus s = m_receiver->status();
  const std::string& title = m_receiver->entry().title;
  switch (s.state) {
    case Reception::Tuning: return {title, "Tuning\xE2\x80\xA6", ""};
    case Reception::NoSignal: return {"No signal", title, s.reason};
    // render() asks for the card only after picture() gave nothing, so this state means that
    // pictures stopped coming while the stream is still open.
    case Reception::Playing: return {"No signal", title, "The picture stopped"};
  }
  return {"No signal", title, ""};
}

void StreamDriver::render(std::uint32_t* dst, int width, int height, int stride, std::int64_t) {
  if (dst == nullptr || width <= 0 || height <= 0 || stride < width) return;
  // Sizes above the limit are filled with black, without scaling or a card.
  if (width > kMaxFrameSide || height > kMaxFrameSide) {
    for (int y = 0; y < height; ++y) std::fill_n(dst + static_cast<std::size_t>(y) * stride, width, 0u);
    return;
  }
  if (m_receiver) {
    // Asked for at every call, so a new window size reaches the decoding thread without a separate
    // resize call.
    m_receiver->request_size(width, height);
    if (m_receiver->picture(dst, width, height, stride, m_picture.transform())) return;
  }
  m_card.render(card_text(), m_picture.transform(), dst, width, height, stride);
}

ReceptionStatus StreamDriver::reception() const {
  if (!m_receiver) return {Reception::NoSignal, card_text().detail};
  return m_receiver->status();
}

std::uint64_t StreamDriver::pictures() const { return m_receiver ? m_receiver->pictures() : 0; }

std::string StreamDriver::sound_device() const { return m_audio ? m_audio->device() : ""; }

bool StreamDriver::scan(int device, ScanCallback callback) {
  if (device != 0 || callback == nullptr) return false;
  reload_if_changed();
  // Shared with the probes, which may outlive the scan: one stuck where it
  // cannot be interrupted (a name lookup) is counted as nothing found and
  // left to end by itself.
  struct Probes {
    // A copy, so probes that outlive the scan do not depend on m_playlist.
    std::vector<Entry> entries;
    Clock::time_point deadline;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable done;
    std::vector<int> result;  // 0 pending, 1 found, 2 nothing
    void finish(std::size_t i, bool found) {
      std::lock_guard lock(mutex);
      result[i] = found ? 1 : 2;
      done.notify_all();
    }
  };
  auto probes = std::make_shared<Probes>();
  probes->entries = m_playlist.entries;
  probes->deadline = Clock::now() + std::chrono::milliseconds(kScanDeadlineMs);
  const std::size_t n = probes->entries.size();
  probes->result.assign(n, 0);
  // The entry playing now is found without a second look at it (a tuner
  // could not open it twice).
  const bool playing = m_receiver && m_receiver->status().state == Reception::Playing;
  // Collected for one thread that tries them in turn: each probe ends its command before the next
  // one starts. They share the deadline with all others, so late ones may run out of time.
  std::vector<std::size_t> tuner_entries;
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = probes->entries[i];
    if (playing && same_entry(e, m_receiver->entry())) {
      probes->finish(i, true);
    } else if (e.tuner) {
      tuner_entries.push_back(i);
    } else {
      std::thread([probes, i] {
        probes->finish(i, probe_entry(probes->entries[i], probes->deadline, &probes->stop));
      }).detach();
    }
  }
  if (!tuner_entries.empty())
    std::thread([probes, tuner_entries] {
      for (std::size_t i : tuner_entries)
        probes->finish(i, probe_entry(probes->entries[i], probes->deadline, &probes->stop));
    }).detach();

  // Gives probes that end right at the deadline half a second to report.
  const auto last_word = probes->deadline + std::chrono::milliseconds(500);
  // Only the low 16 bits of the callback's answer count, so 0x10000 ends the scan just as 0 does.
  bool go_on = (callback(0, 0, 0) & 0xFFFF) != 0;
  for (std::size_t i = 0; i < n && go_on; ++i) {
    bool found;
    {
      // The lock is released before the callback runs, so a slow callback does not hold up the
      // probes.
      std::unique_lock lock(probes->mutex);
      // Results are reported in channel order, so a slow entry holds back later ones that are
      // done. One still pending at last_word counts as nothing found.
      probes->done.wait_until(lock, last_word, [&] { return probes->result[i] != 0; });
      found = probes->result[i] == 1;
    }
    go_on = (callback(static_cast<std::uint32_t>(i + 1), found ? 100 : 0, found ? 1 : 0) & 0xFFFF) != 0;
  }
  // Also reached when the callback ends the scan early; probes still running then give up at their
  // next check.
  probes->stop = true;
  return true;
}

}  // namespace stream

}  // namespace capture
