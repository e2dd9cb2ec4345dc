// The bounded wait for the video window.
#include "video_wait.h"

#include <sys/wait.h>

#include <cstring>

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

bool child_process_ended() {
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  // WNOWAIT leaves the ended child to be collected by whoever started it.
  if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
  return info.si_pid != 0;
}

}  // namespace marvex
