// FindWindowByCaption over EnumWindows.
#include "find_window.h"

#include <win/user.h>

namespace marvex {

namespace {

// Returning TRUE moves on to the next window; FALSE ends the enumeration, so the first match
// stays.
win::BOOL CALLBACK match_window(win::HWND hwnd, win::LPARAM data) {
  auto* search = reinterpret_cast<TFindWindowStruct*>(data);
  char text[255] = {};
  win::GetWindowText(hwnd, text, sizeof text);
  if (std::string_view(text).find(search->Caption) == std::string_view::npos) return win::TRUE;
  if (!search->ClassName.empty()) {
    char name[255] = {};
    win::GetClassName(hwnd, name, sizeof name);
    if (std::string_view(name).find(search->ClassName) == std::string_view::npos) return win::TRUE;
  }
  search->WindowHandle = hwnd;
  return win::FALSE;
}

}  // namespace

win::HWND FindWindowByCaption(std::string_view caption, std::string_view class_name) {
  TFindWindowStruct search{std::string(caption), std::string(class_name), nullptr};
  // The callback runs before EnumWindows returns, so a pointer to the local record is enough. The
  // result is not checked because a match also makes it FALSE; the handle tells the outcome.
  win::EnumWindows(match_window, reinterpret_cast<win::LPARAM>(&search));
  return search.WindowHandle;
}

}  // namespace marvex
