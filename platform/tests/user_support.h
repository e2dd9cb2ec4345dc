// Helpers for the window-system tests: a fresh headless display per test and
// a window class that records the messages it gets and lets a test answer
// chosen messages itself.
#pragma once

#include <win/user.h>

#include "backend/backend.h"
#include "user/headless/headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace user_test {

using namespace win;

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// Messages every recording window received, in order, and per-message hooks.
struct Recorder {
  std::vector<Seen> log;
  // Answers a message instead of DefWindowProc; keyed by message number.
  std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> answer;

  std::vector<UINT> messages_of(HWND h) const {
    std::vector<UINT> out;
    for (const Seen& s : log)
      if (s.hwnd == h) out.push_back(s.msg);
    return out;
  }
  int count(HWND h, UINT msg) const {
    int n = 0;
    for (const Seen& s : log) n += (s.hwnd == h || h == nullptr) && s.msg == msg;
    return n;
  }
  void clear() { log.clear(); }
};

inline Recorder& recorder() {
  static Recorder r;
  return r;
}

inline LRESULT CALLBACK recording_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Recorder& r = recorder();
  r.log.push_back(Seen{h, m, wp, lp});
  auto it = r.answer.find(m);
  if (it != r.answer.end()) return it->second(h, wp, lp);
  return DefWindowProc(h, m, wp, lp);
}

inline constexpr const char* kClass = "RecordingWindow";

// Each test gets a new screen, a clean recorder and the recording class.
class HeadlessTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::use_headless_display(screen_width(), screen_height());
    recorder() = Recorder{};
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = recording_proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(5 + 1));  // COLOR_WINDOW
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override { recorder() = Recorder{}; }
  virtual int screen_width() { return 800; }
  virtual int screen_height() { return 600; }

  HWND top(const char* caption, DWORD style, int x, int y, int w, int h, HWND owner = nullptr,
           DWORD ex = 0) {
    return CreateWindowEx(ex, kClass, caption, style, x, y, w, h, owner, nullptr, nullptr, nullptr);
  }
  HWND child(HWND parent, int id, DWORD style, int x, int y, int w, int h) {
    return CreateWindowEx(0, kClass, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
};

// EnumWindows as a list.
inline std::vector<HWND> z_order() {
  std::vector<HWND> out;
  EnumWindows([](HWND h, LPARAM lp) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&out));
  return out;
}

}  // namespace user_test
