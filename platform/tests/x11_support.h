// Helpers shared by the X11 display's tests: child programs run from the
// test binary itself, finding a window by its title, the window system on
// the test's display and pumping its messages.
//
// A test file defines its children with X11_TEST_CHILDREN({...}); the test
// binary started with X11_TEST_CHILD=<name> runs that child instead of the
// tests (before GoogleTest's main), with the remaining arguments in
// X11_TEST_ARGS.
#pragma once

// First: Xlib's macros (None, Bool) must not meet the backend's names.
#include "backend/backend.h"
#include <win/user.h>

#include "backend/x11/connection.h"
#include "backend/x11/properties.h"
#include "backend/x11/windows.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace x11test {

using ChildMain = int (*)(const std::string& arg);

inline std::string self_exe() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

inline std::vector<std::string> child_env(const std::string& name, const std::string& arg) {
  return {"X11_TEST_CHILD=" + name, "X11_TEST_ARGS=" + arg};
}

// Polls the display until a top-level window's title equals `title`.
inline Window find_by_title(platform::x11::Connection& c, const std::string& title,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    for (Window w : platform::x11::list_toplevels(c))
      if (platform::x11::read_title(c.dpy(), c.atoms(), w) == title) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return None;
}

// Waits until `done` holds, pumping nothing; for conditions another
// process makes true.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace x11test

#define X11_TEST_CHILDREN(...)                                                          \
  namespace {                                                                           \
  __attribute__((constructor)) void x11_test_run_child() {                              \
    const char* name = std::getenv("X11_TEST_CHILD");                                   \
    if (!name) return;                                                                  \
    const char* arg = std::getenv("X11_TEST_ARGS");                                     \
    const std::map<std::string, x11test::ChildMain> children = __VA_ARGS__;             \
    auto it = children.find(name);                                                      \
    std::_Exit(it == children.end() ? 100 : it->second(arg ? arg : ""));                \
  }                                                                                     \
  }

#include "gdi/png.h"

#include <deque>
#include <fstream>
#include <optional>
#include <vector>

namespace x11test {

// The core's side as a test sees it: records what the display reports,
// and answers incoming messages through `on_message`.
struct RecordingEvents : platform::Events {
  struct Mouse {
    platform::NativeId window;
    platform::MouseInput input;
  };
  struct Key {
    platform::NativeId window;
    platform::KeyInput input;
  };
  struct Message {
    platform::NativeId window;
    win::UINT msg;
    win::WPARAM wparam;
    win::LPARAM lparam;
    bool sent;
  };
  std::vector<Mouse> mice;
  std::vector<Key> keys;
  std::vector<std::pair<platform::NativeId, win::RECT>> exposes, configures;
  std::vector<std::pair<platform::NativeId, platform::Insets>> frames;
  std::vector<std::pair<platform::NativeId, platform::ShowState>> states;
  std::vector<platform::NativeId> closes;
  std::vector<std::pair<platform::NativeId, bool>> focuses;
  std::vector<Message> messages;
  int clipboard_changes = 0;
  std::function<win::LRESULT(const Message&)> on_message;
  std::function<void(platform::NativeId, const win::RECT&)> on_expose;

  void mouse(platform::NativeId w, const platform::MouseInput& in) override { mice.push_back({w, in}); }
  void key(platform::NativeId w, const platform::KeyInput& in) override { keys.push_back({w, in}); }
  void expose(platform::NativeId w, const win::RECT& r) override {
    exposes.push_back({w, r});
    if (on_expose) on_expose(w, r);
  }
  void close_request(platform::NativeId w) override { closes.push_back(w); }
  void configured(platform::NativeId w, const win::RECT& r) override { configures.push_back({w, r}); }
  void frame_changed(platform::NativeId w, const platform::Insets& i) override { frames.push_back({w, i}); }
  void state_changed(platform::NativeId w, platform::ShowState s) override { states.push_back({w, s}); }
  void focus(platform::NativeId w, bool gained) override { focuses.push_back({w, gained}); }
  win::LRESULT incoming_message(platform::NativeId w, win::UINT msg, win::WPARAM wp, win::LPARAM lp,
                                bool sent) override {
    Message m{w, msg, wp, lp, sent};
    messages.push_back(m);
    return on_message ? on_message(m) : 0;
  }
  void clipboard_changed() override { ++clipboard_changes; }
};

// Pumps `backend` until `done` holds or the time is up.
inline bool pump_until(platform::Backend& backend, const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    backend.pump(backend.now_ms() + 10);
  }
  return true;
}

// Pumps for a while, whatever happens.
inline void pump_for(platform::Backend& backend, std::chrono::milliseconds span) {
  auto deadline = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < deadline) backend.pump(backend.now_ms() + 10);
}

// The window system on the test's X display for one test; it lets go of
// the display before the server ends.
struct OnThisDisplay {
  std::string error;
  OnThisDisplay() {
    auto b = platform::x11::make_x11_backend(error);
    if (b) platform::use_backend(std::move(b));
  }
  ~OnThisDisplay() { platform::use_backend(nullptr); }
  bool ok() const { return error.empty(); }
};

// Runs the program's message loop for a while of real time, or until
// `done` holds; false when the time ran out.
inline bool pump_messages_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    win::MSG m;
    while (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) {
      win::TranslateMessage(&m);
      win::DispatchMessage(&m);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline void pump_messages_for(std::chrono::milliseconds span) {
  pump_messages_until([] { return false; }, span);
}

// The screen's pixels in a rectangle as 0x00RRGGBB, read from the server.
inline std::vector<std::uint32_t> grab_screen(Display* dpy, int x, int y, int w, int h) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
  XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                          AllPlanes, ZPixmap);
  if (!img) return out;
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) out[static_cast<std::size_t>(yy) * w + xx] = XGetPixel(img, xx, yy) & 0xFFFFFF;
  XDestroyImage(img);
  return out;
}

// Writes 0x00RRGGBB pixels as a PNG, to look at.
inline void save_png(const std::string& path, const std::vector<std::uint32_t>& px, int w, int h) {
  platform::Surface img;
  img.resize(w, h);
  img.pixels = px;
  platform::write_png(path, img);
}

inline platform::Surface solid_surface(int w, int h, std::uint32_t colour) {
  platform::Surface s;
  s.width = w;
  s.height = h;
  s.pixels.assign(static_cast<std::size_t>(w) * h, colour);
  return s;
}

}  // namespace x11test
