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

// The video client's main window: caption and class "MARVEX". Requiring the
// class keeps any other window whose caption merely holds the word (an
// editor showing MARVEX.INI) from being taken for the video client.
inline constexpr const char* kVideoCaption = "MARVEX";
inline constexpr const char* kVideoClass = "MARVEX";
inline win::HWND find_video_window() { return FindWindowByCaption(kVideoCaption, kVideoClass); }

}  // namespace marvex
