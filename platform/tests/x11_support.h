// Helpers shared by the X11 display's tests: child programs run from the
// test binary itself, and finding a window by its title.
//
// A test file defines its children with X11_TEST_CHILDREN({...}); the test
// binary started with X11_TEST_CHILD=<name> runs that child instead of the
// tests (before GoogleTest's main), with the remaining arguments in
// X11_TEST_ARGS.
#pragma once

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
