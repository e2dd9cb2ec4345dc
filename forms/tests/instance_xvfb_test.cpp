// Two copies of a program with the single-instance guard on a private X
// display with a window manager: the second brings the first forward, in
// front of the window that covered it and active, and ends with exit code
// 0 before its form's OnCreate. The test watches as the window manager
// reports it (_NET_ACTIVE_WINDOW, _NET_CLIENT_LIST_STACKING).
#include <gtest/gtest.h>

// Last: Xlib's macros must not meet GoogleTest's names.
#include "tests/support/xvfb.h"
#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<Window> window_list(Display* d, const char* property) {
  Atom prop = XInternAtom(d, property, False);
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Window> out;
  if (XGetWindowProperty(d, DefaultRootWindow(d), prop, 0, 4096, False, XA_WINDOW, &type, &format, &n, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32)
    for (unsigned long i = 0; i < n; ++i) out.push_back(static_cast<Window>(reinterpret_cast<long*>(data)[i]));
  if (data) XFree(data);
  return out;
}

Window active_window(Display* d) {
  std::vector<Window> w = window_list(d, "_NET_ACTIVE_WINDOW");
  return w.empty() ? None : w[0];
}

// The managed client whose name starts with `prefix`, or None.
Window client_named(Display* d, const std::string& prefix) {
  for (Window w : window_list(d, "_NET_CLIENT_LIST")) {
    XTextProperty text{};
    std::string name;
    if (XGetWMName(d, w, &text) && text.value) {
      name.assign(reinterpret_cast<const char*>(text.value), text.nitems);
      XFree(text.value);
    }
    if (name.starts_with(prefix)) return w;
  }
  return None;
}

// The class part of a window's WM_CLASS.
std::string window_class(Display* d, Window w) {
  XClassHint hint{};
  std::string cls;
  if (XGetClassHint(d, w, &hint)) {
    if (hint.res_class) cls = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return cls;
}

template <class F>
bool wait_until(F&& ready, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return ready();
}

TEST(InstanceXvfb, TheSecondCopyBringsTheFirstForwardAndEndsWithExitCodeZero) {
  telvana::test::Xvfb x({.window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  // A window listed a moment ago may be gone when its name is read.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const std::string program = std::string(TELVANA_TEST_DIR) + "/forms_instance_program";
  const std::string log = std::filesystem::temp_directory_path() / ("instance-" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(log);

  pid_t first = x.spawn({program, log});
  ASSERT_GT(first, 0);
  Window first_form = None;
  ASSERT_TRUE(wait_until([&] { return (first_form = client_named(d, "Instance " + std::to_string(first))) != None; },
                         10s))
      << "the first copy's window never appeared";
  // The form's window class is named after its class, as other programs see it.
  EXPECT_EQ(window_class(d, first_form), "TMainForm");

  // Another program's window comes over it and takes the focus.
  pid_t cover = x.spawn({"/usr/bin/xmessage", "-geometry", "400x300+50+50", "over the first copy"});
  ASSERT_GT(cover, 0);
  Window cover_window = None;
  ASSERT_TRUE(wait_until([&] {
    cover_window = client_named(d, "xmessage");
    return cover_window != None && active_window(d) == cover_window;
  }, 10s)) << "the covering window did not come up";

  pid_t second = x.spawn({program, log});
  ASSERT_GT(second, 0);
  std::optional<int> status = x.wait_child(second, 10s);
  ASSERT_TRUE(status.has_value()) << "the second copy did not end";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);

  EXPECT_TRUE(wait_until([&] { return active_window(d) == first_form; }, 5s)) << "the first copy is not active";
  EXPECT_TRUE(wait_until([&] {
    std::vector<Window> stacking = window_list(d, "_NET_CLIENT_LIST_STACKING");  // bottom first
    auto a = std::find(stacking.begin(), stacking.end(), first_form);
    auto b = std::find(stacking.begin(), stacking.end(), cover_window);
    return a != stacking.end() && b != stacking.end() && a > b;
  }, 5s)) << "the first copy is not in front of the covering window";
  EXPECT_EQ(read_file(log), "create " + std::to_string(first) + "\ntoo many " + std::to_string(second) + "\n");
  EXPECT_EQ(client_named(d, "Instance " + std::to_string(second)), None);
  XCloseDisplay(d);
  std::filesystem::remove(log);
}

}  // namespace
