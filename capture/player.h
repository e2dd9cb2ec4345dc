// The picture behind the driver's video window, apart from any window: it
// renders the tuned channel at the window's size and publishes it into the
// overlay plane at the window's screen position.
//
// The window procedure maps its messages onto it: VM_START start(),
// VM_STOP stop(), VM_CONFIG_MODE set_paused(), WM_MOVE and WM_SIZE place(),
// its frame timer tick(), VM_SNAPSHOT snapshot().
#pragma once

#include "driver_ops.h"

#include <win/base.h>
#include <win/dialogs.h>
#include <win/overlay.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace capture {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
};

class VideoPlayer {
 public:
  explicit VideoPlayer(DriverOps& driver) : m_driver(driver) {}
  ~VideoPlayer() { stop(); }
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Starts the picture and shows a first frame at once; false when the
  // overlay plane cannot be opened.
  bool start(std::int64_t time_ms);
  // Stops the picture and empties the plane.
  void stop();
  // While paused the last frame stays on screen and follows moves.
  void set_paused(bool paused);
  // The window's client area: its top-left corner on screen and its size.
  void place(win::POINT screen_origin, win::SIZE size, std::int64_t time_ms);
  // One frame period passed: a new frame while running and not paused.
  void tick(std::int64_t time_ms);
  // The picture as the viewer sees it now: while running and not paused a
  // fresh frame (so a channel tuned just before shows), else the frame on
  // screen, or a fresh one when none was shown yet.
  Picture snapshot(std::int64_t time_ms);

  bool running() const { return m_running; }
  bool paused() const { return m_paused; }

  // Told once per start when the plane cannot take the picture (a full,
  // too small or read-only /dev/shm): a message box unless replaced.
  std::function<void(const char* text)> report = [](const char* text) {
    win::MessageBox(nullptr, text, "Video", win::MB_OK | win::MB_ICONEXCLAMATION);
  };
  static constexpr const char* kNoPlaneText =
      "The video picture cannot be shown: the shared memory (/dev/shm) is full, too small or read-only.";

 private:
  // A frame drawn into m_frame, and m_frame into the plane.
  void render(std::int64_t time_ms);
  void publish();
  // A frame drawn straight into the plane.
  void show_frame(std::int64_t time_ms);

  DriverOps& m_driver;
  win::OverlayWriter m_writer;
  Picture m_frame;
  win::POINT m_origin;
  win::SIZE m_size;
  bool m_running = false;
  bool m_paused = false;
  bool m_reported = false;
  std::int64_t m_last_time_ms = 0;  // the moment of the frame last drawn
  // The plane's buffers the driver drew frames into, since the last copy
  // into the plane.
  std::uint32_t* m_drawn[2] = {nullptr, nullptr};
  void report_no_plane();
};

}  // namespace capture
