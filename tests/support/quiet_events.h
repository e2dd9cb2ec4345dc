// The core's side of a display for programs that drive a backend without
// the window system (benchmarks, fuzzers): every report is ignored and
// incoming messages are answered with 0. Derive and override what differs.
#pragma once

#include "backend/backend.h"

namespace telvana::test {

struct QuietEvents : platform::Events {
  void mouse(platform::NativeId, const platform::MouseInput&) override {}
  void key(platform::NativeId, const platform::KeyInput&) override {}
  void expose(platform::NativeId, const win::RECT&) override {}
  void close_request(platform::NativeId) override {}
  void configured(platform::NativeId, const win::RECT&) override {}
  void frame_changed(platform::NativeId, const platform::Insets&) override {}
  void state_changed(platform::NativeId, platform::ShowState) override {}
  void focus(platform::NativeId, bool) override {}
  win::LRESULT incoming_message(platform::NativeId, win::UINT, win::WPARAM, win::LPARAM, bool) override { return 0; }
  void clipboard_changed() override {}
};

}  // namespace telvana::test
