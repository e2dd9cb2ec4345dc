// Helpers for the form-library tests: a fresh headless display and a fresh
// application per test, message boxes recorded (and answered) instead of
// shown, and screenshots written beside the test programs.
#pragma once

#include <forms/forms.h>

#include "backend/backend.h"
#include "user/headless/headless.h"
#include "gdi/surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forms_test {

using namespace forms;
namespace hl = platform::headless;

class FormsTest : public ::testing::Test {
protected:
  void SetUp() override {
    delete Application;  // the previous test's forms and windows
    platform::use_headless_display(screen_width(), screen_height());
    Application = new TApplication;
    Application->SetTitle("Forms Test");
    boxes.clear();
    SetMessageBoxHandler([this](const TMessageBoxRequest& r) {
      boxes.push_back(r);
      return box_answer;
    });
  }
  void TearDown() override {
    SetMessageBoxHandler(nullptr);
    delete Application;
    Application = nullptr;
  }
  virtual int screen_width() { return 800; }
  virtual int screen_height() { return 600; }

  // Where the test's pictures go.
  static std::string out_path(const std::string& name) { return std::string(TELVANA_TEST_DIR) + "/" + name; }

  // The colour of a screen pixel as a TColor (blue * 65536 + green * 256 + red).
  static TColor screen_pixel(int x, int y) {
    platform::Surface s = hl::screenshot();
    std::uint32_t p = s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)];
    return static_cast<TColor>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
  }

  // A point of a control in screen coordinates.
  static TPoint on_screen(TControl* c, int x, int y) { return c->ClientToScreen(TPoint{x, y}); }
  static void click_on(TControl* c, int x, int y, platform::MouseButton b = platform::MouseButton::Left) {
    TPoint p = on_screen(c, x, y);
    hl::mouse_move(p.X, p.Y);
    hl::click(p.X, p.Y, b);
  }

  std::vector<TMessageBoxRequest> boxes;
  int box_answer = box::kIdOk;
};

}  // namespace forms_test
