// Library initialisation shared by every capture library: the video
// window class exists from loading on (DVAInitDll makes sure of it) until
// the process ends. The libraries are linked never to be unmapped, so the
// class's procedure stays valid after FreeLibrary; nothing is torn down at
// exit, when the window system's own tables may be gone already.
#include "library.h"

#include "driver_ops.h"
#include "video_window.h"

#include <ctime>
#include <time.h>

namespace capture {

bool init_library() { return register_video_window_class(); }

std::int64_t local_time_of_day_ms() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  time_t secs = now.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  return (static_cast<std::int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 +
         now.tv_nsec / 1000000;
}

namespace {

__attribute__((constructor)) void on_load() { register_video_window_class(); }

}  // namespace

}  // namespace capture
