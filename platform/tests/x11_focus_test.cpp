// Activation on a real X display. A program with two visible top-level
// windows (the panel and its frame) shows and activates one after the
// other; the display's focus events for the first arrive after the second
// was activated. Those late events must not start the two windows taking
// the focus from each other: activation settles and stays put, with and
// without a window manager.
#include <gtest/gtest.h>

#include "x11_support.h"

#include <win/user.h>

#include "tests/support/xvfb.h"

#include <cstdio>

using namespace win;
using std::chrono::milliseconds;

namespace {

int g_activations = 0;

LRESULT CALLBACK counting_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE) ++g_activations;
  return DefWindowProc(h, m, wp, lp);
}

void pump_for(milliseconds span) {
  auto end = std::chrono::steady_clock::now() + span;
  MSG msg;
  while (std::chrono::steady_clock::now() < end) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::this_thread::sleep_for(milliseconds(2));
  }
}

// Writes "<activations while settled> <active is the second window>".
int two_windows_child(const std::string& out_path) {
  WNDCLASS wc;
  wc.lpfnWndProc = counting_proc;
  wc.lpszClassName = "TwoWindows";
  if (!RegisterClass(&wc)) return 2;
  HWND first = CreateWindowEx(0, "TwoWindows", "first", WS_POPUP, 10, 10, 200, 100, nullptr, nullptr, nullptr,
                              nullptr);
  HWND second = CreateWindowEx(0, "TwoWindows", "second", WS_POPUP, 10, 200, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
  if (!first || !second) return 3;
  for (int round = 0; round < 3; ++round) {
    ShowWindow(first, SW_SHOW);
    SetForegroundWindow(first);
    ShowWindow(second, SW_SHOW);
    SetForegroundWindow(second);
  }
  pump_for(milliseconds(700));
  g_activations = 0;
  pump_for(milliseconds(700));
  std::FILE* out = std::fopen(out_path.c_str(), "w");
  if (!out) return 4;
  std::fprintf(out, "%d %d\n", g_activations, GetActiveWindow() == second ? 1 : 0);
  return std::fclose(out) == 0 ? 0 : 5;
}

std::string run_child(telvana::test::Xvfb& x, const std::string& out_path) {
  pid_t p = x.spawn({x11test::self_exe()}, x11test::child_env("two", out_path));
  std::optional<int> rc = x.wait_child(p, milliseconds(20000));
  if (!rc || *rc != 0) return "child failed: " + (rc ? std::to_string(*rc) : std::string("still running"));
  std::FILE* f = std::fopen(out_path.c_str(), "r");
  if (!f) return "no output";
  char line[64] = "";
  if (!std::fgets(line, sizeof line, f)) line[0] = 0;
  std::fclose(f);
  return line;
}

}  // namespace

X11_TEST_CHILDREN({{"two", two_windows_child}})

TEST(X11Focus, LateFocusEventsDoNotStartAnActivationLoop) {
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "with a window manager" : "without a window manager");
    telvana::test::Xvfb x({.window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    std::string out = run_child(x, std::string(TELVANA_TEST_DIR) + "/x11_focus_child.txt");
    int activations = -1, second_active = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d", &activations, &second_active), 2) << out;
    EXPECT_EQ(activations, 0) << "activation kept moving after the program went quiet";
    EXPECT_EQ(second_active, 1) << "the window activated last is not the active one";
  }
}
