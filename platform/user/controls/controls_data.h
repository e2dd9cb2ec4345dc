// Per-window state of the standard controls, kept by window handle, and
// their window text. The state is created on WM_NCCREATE and freed on
// WM_NCDESTROY; state left by windows that went without one (a display
// reset forgets its windows silently) is dropped when the next control of
// the class is made.
#pragma once

#include <win/user.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

template <typename T>
class ControlData {
public:
  T* create(win::HWND hwnd) {
    for (auto it = m_map.begin(); it != m_map.end();)
      it = win::IsWindow(it->first) ? std::next(it) : m_map.erase(it);
    auto& slot = m_map[hwnd];
    slot = std::make_unique<T>();
    return slot.get();
  }
  T* get(win::HWND hwnd) const {
    auto it = m_map.find(hwnd);
    return it == m_map.end() ? nullptr : it->second.get();
  }
  void destroy(win::HWND hwnd) { m_map.erase(hwnd); }

private:
  std::unordered_map<win::HWND, std::unique_ptr<T>> m_map;
};

// The window's text (its caption) as a string.
inline std::string window_text(win::HWND hwnd) {
  int n = win::GetWindowTextLength(hwnd);
  std::string s(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  n = win::GetWindowText(hwnd, s.data(), static_cast<int>(s.size()));
  s.resize(static_cast<std::size_t>(std::max(n, 0)));
  return s;
}

}  // namespace platform
