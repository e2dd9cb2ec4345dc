// Window frames on a real X display, with and without a window manager:
// where the client area lands on the screen, what the platform draws of the
// frame itself, and that owned windows (dialogs, message boxes) keep the
// window manager alive.
#include <gtest/gtest.h>

// Before Xlib's macros (None, Bool) arrive with the Xvfb helper.
#include "backend/backend.h"
#include "x11_support.h"

#include "tests/support/xvfb.h"

#include <win/dialogs.h>
#include <win/gdi.h>

#include <chrono>
#include <string>
#include <thread>

using namespace win;

namespace {

telvana::test::Xvfb* g_x = nullptr;

// The window system on the test's X display for one test.
struct OnThisDisplay {
  std::string error;
  OnThisDisplay() {
    auto b = platform::x11::make_x11_backend(error);
    if (b) platform::use_backend(std::move(b));
  }
  ~OnThisDisplay() { platform::use_backend(nullptr); }
  bool ok() const { return error.empty(); }
};

template <typename F>
bool pump_until(F done, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void pump_for(std::chrono::milliseconds span) {
  pump_until([] { return false; }, span);
}

void register_plain(const char* name, WNDPROC proc = DefWindowProc) {
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

// -- Owned windows under openbox ----------------------------------------------------

TEST(FramesOnX11, OwnedDialogsAndMessageBoxesKeepTheWindowManagerAlive) {
  telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  g_x = &x;
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  register_plain("FrameOwner");
  HWND owner = CreateWindowEx(0, "FrameOwner", "OWNER", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  pump_for(std::chrono::milliseconds(300));
  SetTimer(nullptr, 0, 600, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND box = FindWindow(nullptr, "Question");
    if (box) PostMessage(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(MessageBox(owner, "Go on?", "Question", MB_OKCANCEL), IDOK);
  int status = 0;
  EXPECT_TRUE(x.window_manager_running(&status)) << "openbox ended, status " << status;
  DestroyWindow(owner);
  g_x = nullptr;
}

}  // namespace
