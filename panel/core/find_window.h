// Finding the video client's window among the top-level windows.
#pragma once

#include <win/base.h>

#include <string>
#include <string_view>

namespace marvex {

// The search record of FindWindowByCaption.
struct TFindWindowStruct {
  std::string Caption;
  std::string ClassName;  // may be empty: any class
  win::HWND WindowHandle = nullptr;
};

// The first top-level window, in the window system's order, whose caption
// (at most 254 characters) contains `caption` and, when `class_name` is not
// empty, whose class name (at most 254 characters) contains `class_name`;
// both compare case-sensitively. Null when there is none.
win::HWND FindWindowByCaption(std::string_view caption, std::string_view class_name);

// The video client's main window: a window whose caption holds "MARVEX"
// and whose class is "MARVEX". Requiring the class keeps any other window
// whose caption merely holds the word (an editor showing MARVEX.INI) from
// being taken for the video client. Once the panel has started the video
// client (set_video_process), only a window of that process or of a
// process it started counts, so another program's window that claims to be
// the video client never takes the remote (nor is closed by Exit), before
// or after the start. Before that, the first such window of a process that
// exists is taken: one that names a dead process is passed over.
inline constexpr const char* kVideoCaption = "MARVEX";
inline constexpr const char* kVideoClass = "MARVEX";
win::HWND find_video_window();
// The process the panel started for the video client (or attached to); 0:
// none known.
void set_video_process(win::DWORD pid);

// True when process `pid` runs the program that `run` names the way the
// shell finds it (a Windows-style path, relative to the current folder, or
// a bare name on $PATH; a missing ".exe" ending is allowed for). A process
// of another user, whose program cannot be read, is never taken.
bool process_runs(win::DWORD pid, const std::string& run);

}  // namespace marvex
