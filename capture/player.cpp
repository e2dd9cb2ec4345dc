// The video window's picture: rendering, publishing and pausing; the
// local clock the pictures are rendered at.
#include "player.h"

#include <ctime>
#include <time.h>

namespace capture {

void VideoPlayer::report_no_plane() {
  if (m_reported) return;
  m_reported = true;
  if (report) report(kNoPlaneText);
}

bool VideoPlayer::start(std::int64_t time_ms) {
  m_reported = false;
  if (!m_writer.open()) {
    report_no_plane();
    return false;
  }
  m_running = true;
  m_paused = false;
  show_frame(time_ms);
  return true;
}

void VideoPlayer::stop() {
  // Leaves the writer alone unless a start() has succeeded.
  if (!m_running) return;
  m_running = false;
  m_paused = false;
  m_writer.clear();
}

void VideoPlayer::set_paused(bool paused) {
  bool was = m_paused;
  m_paused = paused && m_running;
  // Frames are drawn straight into the plane; the one that stays on screen
  // is drawn once more for snapshots (the same moment gives the same picture).
  if (m_paused && !was) render(m_last_time_ms);
}

void VideoPlayer::place(win::POINT screen_origin, win::SIZE size, std::int64_t time_ms) {
  bool resized = size.cx != m_size.cx || size.cy != m_size.cy;
  bool moved = screen_origin.x != m_origin.x || screen_origin.y != m_origin.y;
  m_origin = screen_origin;
  m_size = size;
  if (!m_running) return;
  if (resized) {
    // A frame of the old size would not fit the window: draw one at the
    // new size even while paused.
    m_last_time_ms = time_ms;
    render(time_ms);
    publish();
  } else if (moved) {
    m_writer.move(m_origin);
  }
}

void VideoPlayer::tick(std::int64_t time_ms) {
  if (!m_running || m_paused) return;
  show_frame(time_ms);
}

void VideoPlayer::show_frame(std::int64_t time_ms) {
  int w = m_size.cx > 0 ? m_size.cx : 0, h = m_size.cy > 0 ? m_size.cy : 0;
  m_last_time_ms = time_ms;
  if (w > win::OVERLAY_MAX_WIDTH || h > win::OVERLAY_MAX_HEIGHT || w * h == 0) {
    // Larger than the plane (cropped there) or empty: through the picture.
    render(time_ms);
    publish();
    return;
  }
  // The picture is drawn where the presenters read it: no copy of its own.
  // A buffer that still holds the frame drawn there two frames ago (the
  // plane's buffers take turns) needs only what changed since.
  bool kept = false;
  std::uint32_t* dst = m_writer.begin_frame(w, h, &kept);
  if (dst == nullptr) {
    report_no_plane();
    return;
  }
  if (kept && (dst == m_drawn[0] || dst == m_drawn[1]))
    m_driver.render_again(dst, w, h, w, time_ms);
  else
    m_driver.render(dst, w, h, w, time_ms);
  if (dst != m_drawn[0] && dst != m_drawn[1]) m_drawn[m_drawn[0] == nullptr ? 0 : 1] = dst;
  m_writer.commit_frame(m_origin);
}

Picture VideoPlayer::snapshot(std::int64_t time_ms) {
  // A paused frame is reused only while it still has the window's size. Nothing is published here.
  bool frozen = m_paused && m_frame.width == m_size.cx && m_frame.height == m_size.cy && !m_frame.pixels.empty();
  if (!frozen) render(time_ms);
  return m_frame;
}

void VideoPlayer::render(std::int64_t time_ms) {
  int w = m_size.cx > 0 ? m_size.cx : 0, h = m_size.cy > 0 ? m_size.cy : 0;
  if (w > kMaxFrameSide || h > kMaxFrameSide) w = h = 0;
  m_frame.width = w;
  m_frame.height = h;
  const std::size_t n = static_cast<std::size_t>(w) * h;
  // A picture that shrank a lot gives its memory back.
  if (n < m_frame.pixels.capacity() / 2) std::vector<std::uint32_t>().swap(m_frame.pixels);
  m_frame.pixels.resize(n);
  if (w > 0 && h > 0) m_driver.render(m_frame.pixels.data(), w, h, w, time_ms);
}

void VideoPlayer::publish() {
  // The copy goes into a buffer the driver drew earlier frames into.
  m_drawn[0] = m_drawn[1] = nullptr;
  if (m_frame.width > 0 && m_frame.height > 0) {
    if (!m_writer.publish(m_frame.pixels.data(), m_frame.width, m_frame.height, m_frame.width, m_origin))
      report_no_plane();
  } else
    m_writer.clear();
}

std::int64_t local_time_of_day_ms() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  time_t secs = now.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  return (static_cast<std::int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 +
         now.tv_nsec / 1000000;
}

}  // namespace capture
