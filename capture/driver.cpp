// The driver core's operations.
#include "driver.h"

#include "lineup.h"

#include <algorithm>
#include <time.h>

namespace capture {

Driver& Driver::instance() {
  // Built on the first call and then shared by every caller in this library, so tuning and volume
  // set through one entry point are seen by the others.
  static Driver driver;
  return driver;
}

DriverOps& library_driver() { return Driver::instance(); }

bool Driver::start() {
  m_started = true;
  return true;
}

void Driver::stop() { m_started = false; }

bool Driver::channels(int device, std::uint32_t* value) const {
  if (device != 0 || value == nullptr) return false;
  // In cable mode with 125 as the highest channel this gives 125 << 16 | 1 = 0x7D0001.
  std::uint32_t highest = m_cable ? kHighestCableChannel : kHighestAntennaChannel;
  *value = highest << 16 | static_cast<std::uint32_t>(m_cable);
  return true;
}

bool Driver::scan(int device, ScanCallback callback) {
  if (device != 0 || callback == nullptr) return false;
  // Channel and limit are read once, so a callback that retunes or switches the mode changes
  // neither the range scanned nor the channel restored at the end.
  int before = m_channel;
  int highest = m_cable ? kHighestCableChannel : kHighestAntennaChannel;
  for (int ch = 0; ch <= highest; ++ch) {
    m_channel = ch;
    timespec pause{0, kScanMsPerChannel * 1000000L};
    // A signal cuts the sleep short and leaves the remainder in `pause`, so the loop sleeps just
    // what is left.
    while (nanosleep(&pause, &pause) != 0) {
    }
    const Station* s = station_on(ch);
    // Stations read 70 to 99: channel 5 gives 70 + 35 % 30 = 75.
    std::uint32_t strength = s ? 70 + static_cast<std::uint32_t>(ch * 7 % 30) : 0;
    std::uint32_t go_on = callback(static_cast<std::uint32_t>(ch), strength, s ? 1u : 0u);
    // The upper half is ignored, so 0x10000 stops the scan too.
    if ((go_on & 0xFFFF) == 0) break;
  }
  m_channel = before;
  return true;
}

bool Driver::set_channel(int device, std::uint16_t channel) {
  if (device != 0) return false;
  // Stored unchecked; draw() handles numbers beyond the mode's range.
  m_channel = channel;
  return true;
}

bool Driver::set_cable(int device, std::uint16_t mode) {
  if (device != 0) return false;
  m_cable = mode == 0 ? 0 : 1;
  return true;
}

bool Driver::set_volume(int device, std::uint16_t volume) {
  if (device != 0) return false;
  m_volume = std::min<int>(volume, 1000);
  return true;
}

bool Driver::set_audio_switch(int device, std::uint16_t value) {
  if (device != 0) return false;
  m_audio_switch = value;
  return true;
}

void Driver::render(std::uint32_t* dst, int width, int height, int stride, std::int64_t time_ms) {
  draw(dst, width, height, stride, time_ms, false);
}

void Driver::render_again(std::uint32_t* dst, int width, int height, int stride, std::int64_t time_ms) {
  draw(dst, width, height, stride, time_ms, true);
}

void Driver::draw(std::uint32_t* dst, int width, int height, int stride, std::int64_t time_ms, bool kept) {
  // A stride below the width would make rows overlap.
  if (dst == nullptr || width <= 0 || height <= 0 || stride < width) return;
  if (width > kMaxFrameSide || height > kMaxFrameSide) {
    // No card is drawn this large; the picture stays black.
    m_signal.forget(dst);
    // Filling row by row leaves the pixels between width and stride untouched.
    for (int y = 0; y < height; ++y) std::fill_n(dst + static_cast<std::size_t>(y) * stride, width, 0u);
    return;
  }
  // Channels above the mode's highest carry nothing, like any empty channel.
  int highest = m_cable ? kHighestCableChannel : kHighestAntennaChannel;
  // m_channel itself stays, so channel 100 is empty under antenna and returns with cable.
  int channel = m_channel <= highest ? m_channel : -1;
  m_signal.render(channel, m_picture.transform(), dst, width, height, stride, time_ms, kept);
}

}  // namespace capture
