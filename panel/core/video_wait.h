// The start-up's wait for the video client's window. The panel looks the
// window up, lets its own messages run for a short pause, and looks again,
// until the window is there, the started program has ended, or about ten
// seconds have passed without the window.
#pragma once

#include <win/base.h>

#include <functional>

namespace marvex {

inline constexpr unsigned kWaitPauseMs = 10;  // the shortest timer: the picture comes as soon as the window is there
inline constexpr unsigned kWaitLimitMs = 10000;

struct VideoWait {
  std::function<win::HWND()> lookup;
  // Dispatches the program's messages for about `ms` milliseconds.
  std::function<void(unsigned ms)> pause;
  // True once the started program has ended (null: never known to end).
  std::function<bool()> program_ended;
};

enum class WaitEnd { Found, ProgramEnded, TimedOut };

struct WaitResult {
  WaitEnd end = WaitEnd::TimedOut;
  win::HWND window = nullptr;
};

// The limit counts the pauses, so it holds on any clock the pauses run on.
WaitResult wait_for_video_window(const VideoWait& wait, unsigned pause_ms = kWaitPauseMs,
                                 unsigned limit_ms = kWaitLimitMs);

}  // namespace marvex
