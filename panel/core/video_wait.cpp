// The bounded wait for the video window.
#include "video_wait.h"

namespace marvex {

WaitResult wait_for_video_window(const VideoWait& wait, unsigned pause_ms, unsigned limit_ms) {
  unsigned waited = 0;
  for (;;) {
    if (win::HWND window = wait.lookup()) return {WaitEnd::Found, window};
    if (wait.program_ended && wait.program_ended()) return {WaitEnd::ProgramEnded, nullptr};
    if (waited >= limit_ms) return {WaitEnd::TimedOut, nullptr};
    wait.pause(pause_ms);
    waited += pause_ms;
  }
}

}  // namespace marvex
