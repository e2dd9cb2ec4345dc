// Library initialisation shared by every capture library: the video
// window class exists from loading on (DVAInitDll makes sure of it) until
// the process ends. The libraries are linked never to be unmapped, so the
// class's procedure stays valid after FreeLibrary; nothing is torn down at
// exit, when the window system's own tables may be gone already.
#include "library.h"

#include "video_window.h"

namespace capture {

bool init_library() { return register_video_window_class(); }

namespace {

__attribute__((constructor)) void on_load() { register_video_window_class(); }

}  // namespace

}  // namespace capture
