// A test fixture for the X11 display between processes: a server of the
// test's own, the display's backend opened on it and recording what it
// reports, a plain Xlib connection that looks at the screen as another
// program would, and the test binary's own children (X11_TEST_CHILDREN)
// run to their end.
#pragma once

#include <gtest/gtest.h>

#include "x11_support.h"
#include "backend/x11/x11_backend.h"
#include "tests/support/xvfb.h"

#include <sys/wait.h>

#include <memory>
#include <string>

namespace x11test {

struct BackendOnX : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << x.error();
    std::string error;
    backend = platform::x11::X11Backend::open(x.display().c_str(), error);
    ASSERT_TRUE(backend) << error;
    backend->set_events(&events);
    observer = XOpenDisplay(x.display().c_str());
    ASSERT_TRUE(observer);
  }
  // A test may have made the backend the program's window system.
  void TearDown() override {
    platform::use_backend(nullptr);
    backend.reset();
    if (observer) XCloseDisplay(observer);
  }
  // Runs child `name` with `arg` on the display and waits up to 10 s: its
  // exit status, -1 when it did not end normally in time.
  int run_child(const std::string& name, const std::string& arg = "") {
    pid_t p = x.spawn({self_exe()}, child_env(name, arg));
    auto status = x.wait_child(p, std::chrono::milliseconds(10000));
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }

  telvana::test::Xvfb x;
  std::unique_ptr<platform::x11::X11Backend> backend;
  RecordingEvents events;
  Display* observer = nullptr;
};

}  // namespace x11test
