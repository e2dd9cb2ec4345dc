// Helpers for tests that drive whole programs on a private X server: a
// window's rectangle, the screen inside a rectangle, xdotool as the user's
// hands, waiting for what another process does, and letting go of the
// display before the server ends (and, from x11_window_search.h, finding
// an X window by its name).
//
// Include it last, after the platform's headers (it brings Xlib's macros
// with tests/support/xvfb.h).
#pragma once

#include "backend/backend.h"
#include "gdi/surface.h"

#include <win/base.h>
#include <win/user.h>

#include "tests/support/x11_window_search.h"
#include "tests/support/xvfb.h"
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace telvana::test {

// Polls `pred` every 20 ms until it holds or `timeout` has passed; the
// last answer counts.
template <class Pred>
bool wait_until(Pred pred, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pred();
}

// A window's rectangle on the screen; empty when there is no such window.
inline win::RECT rect_of(win::HWND h) {
  win::RECT r{};
  win::GetWindowRect(h, &r);
  return r;
}

// The screen inside a rectangle, as 0x00RRGGBB; empty when the server
// gives nothing (a rectangle off the screen).
inline platform::Surface grab_screen(Display* dpy, const win::RECT& r) {
  platform::Surface shot;
  shot.resize(r.right - r.left, r.bottom - r.top);
  XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), r.left, r.top, static_cast<unsigned>(shot.width),
                            static_cast<unsigned>(shot.height), AllPlanes, ZPixmap);
  if (!image) return {};
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) shot.row(y)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return shot;
}

// Runs xdotool on the test's display, checks that it ended well, then
// gives the programs `settle` to answer.
inline void xdotool(Xvfb& x, std::vector<std::string> args,
                    std::chrono::milliseconds settle = std::chrono::milliseconds(150)) {
  args.insert(args.begin(), "/usr/bin/xdotool");
  pid_t p = x.spawn(args);
  ASSERT_GT(p, 0);
  auto status = x.wait_child(p, std::chrono::seconds(10));
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "xdotool " << args[1];
  std::this_thread::sleep_for(settle);
}

// The platform lets go of the display when this goes, before the test's
// server does.
struct DisplayReset {
  ~DisplayReset() { platform::use_backend(nullptr); }
};

}  // namespace telvana::test
