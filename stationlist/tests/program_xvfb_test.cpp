// Listora as a real program on a private X server: it opens its window,
// loads the settings file of its current directory, takes a name typed
// into the grid, saves with its message, and ends with Quit.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include "backend/backend.h"
#include "gdi/png.h"

#include <win/gdi.h>
#include <win/user.h>

// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_tools.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace listora {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "Telvana - Listora";

// The visible top-level windows with the editor's caption (its main window
// and any message box it shows, which carries the same title).
std::vector<win::HWND> editor_windows() {
  std::vector<win::HWND> found;
  win::EnumWindows(
      [](win::HWND h, win::LPARAM p) -> win::BOOL {
        char text[64] = {};
        win::GetWindowText(h, text, sizeof text);
        if (win::IsWindowVisible(h) && std::string(text) == kTitle)
          reinterpret_cast<std::vector<win::HWND>*>(p)->push_back(h);
        return win::TRUE;
      },
      reinterpret_cast<win::LPARAM>(&found));
  return found;
}

bool wait_for_windows(std::size_t count, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // What this process knows of other windows follows the display's
    // events, which arrive while it looks at its queue.
    win::MSG m;
    while (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessage(&m);
    if (editor_windows().size() == count) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// The screen rectangle of the shown X window with the editor's caption:
// without a window manager the whole window, frame and caption included
// (the platform draws them).
bool client_area(Display* dpy, win::RECT& r) {
  Window w = telvana::test::x_window_named(dpy, kTitle, true), child;
  XWindowAttributes a;
  int x = 0, y = 0;
  if (w == None || !XGetWindowAttributes(dpy, w, &a) ||
      !XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child))
    return false;
  r = {x, y, x + a.width, y + a.height};
  return true;
}

TEST(ProgramOnX, LoadsEditsSavesAndQuits) {
  telvana::test::Xvfb x({.width = 800, .height = 600});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  test::TempFolder folder;
  ::setenv("XDG_CONFIG_HOME", folder.settings().parent_path().c_str(), 1);
  folder.write_settings("[TV]\nStation7=Markiza\nImage7=0x1A\nStation3=CT1\nImage3=4\n");

  const pid_t editor = x.spawn({std::string(TELVANA_BIN_DIR) + "/listora"});
  ASSERT_GT(editor, 0);
  ASSERT_TRUE(wait_for_windows(1, 10s)) << "the editor's window did not appear";
  const win::HWND window = editor_windows()[0];
  win::RECT outer, rect;
  ASSERT_TRUE(win::GetWindowRect(window, &outer));
  EXPECT_NEAR(outer.left, (800 - (outer.right - outer.left)) / 2, 1);
  EXPECT_NEAR(outer.top, (600 - (outer.bottom - outer.top)) / 2, 1);
  // The client area on the screen, as the X server has it (the screenshot's).
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  ASSERT_TRUE(client_area(dpy, rect));

  auto xdotool = [&](std::vector<std::string> args) { telvana::test::xdotool(x, std::move(args)); };
  auto keys = [&](std::vector<std::string> names) {
    names.insert(names.begin(), "key");
    xdotool(names);
  };

  // Keyboard only: the focus starts in the grid; Ctrl+Tab leaves it for the
  // checked radio button Antenna (the arrows reach Cable), Tab walks Load,
  // Save, About, Quit.
  keys({"ctrl+Tab", "Tab", "space"});  // Load
  // Back to the grid, whose row 1 holds slot 3: typing replaces its name.
  keys({"shift+Tab", "shift+Tab"});
  xdotool({"type", "--delay", "20", "Nova"});
  keys({"Return"});

  const platform::Surface shot = telvana::test::grab_screen(dpy, rect);
  XCloseDisplay(dpy);
  std::string error;
  EXPECT_TRUE(platform::write_png(std::string(TELVANA_TEST_DIR) + "/listora_x11_edited.png", shot, &error)) << error;

  keys({"ctrl+Tab", "Tab", "Tab", "space"});  // Save
  ASSERT_TRUE(wait_for_windows(2, 5s)) << "no message after Save";
  keys({"Return"});
  ASSERT_TRUE(wait_for_windows(1, 5s)) << "the message did not close";
  const std::string saved = folder.read_settings();
  EXPECT_NE(saved.find("Station3=Nova\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Image7=0x1A\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("CurChannel=7\n"), std::string::npos) << saved;

  keys({"Tab", "Tab", "space"});  // Quit
  const std::optional<int> status = x.wait_child(editor, 10s);
  ASSERT_TRUE(status.has_value()) << "the editor did not end after Quit";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

// The shown top-level window with this caption, or null.
win::HWND shown_window(const char* caption) {
  win::HWND h = win::FindWindow(nullptr, caption);
  return h && win::IsWindowVisible(h) ? h : nullptr;
}

// The mouse, at points computed from the window rectangle and the nominal
// frame of a single-border form (dialog frame and caption), as a person
// would aim at what is drawn there: About opens its box, whose OK closes
// it, and Quit ends the editor.
TEST(ProgramOnX, TheMouseReachesTheControlsWhereTheFormPutsThem) {
  telvana::test::Xvfb x({.width = 800, .height = 600});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  test::TempFolder folder;
  ::setenv("XDG_CONFIG_HOME", folder.settings().parent_path().c_str(), 1);
  folder.write_settings("[TV]\nStation1=One\nImage1=0\n");
  const pid_t editor = x.spawn({std::string(TELVANA_BIN_DIR) + "/listora"});
  ASSERT_GT(editor, 0);
  ASSERT_TRUE(wait_for_windows(1, 10s)) << "the editor's window did not appear";
  auto click_in = [&](win::HWND h, int cx, int cy) {
    win::RECT r;
    ASSERT_TRUE(win::GetWindowRect(h, &r));
    const int fx = win::GetSystemMetrics(win::SM_CXDLGFRAME);
    const int fy = win::GetSystemMetrics(win::SM_CYDLGFRAME) + win::GetSystemMetrics(win::SM_CYCAPTION);
    telvana::test::xdotool(x, {"mousemove", std::to_string(r.left + fx + cx), std::to_string(r.top + fy + cy), "click", "1"},
                           0ms);
  };
  auto wait_until = [&](auto done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      win::MSG m;
      while (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessage(&m);
      std::this_thread::sleep_for(20ms);
    }
    return done();
  };
  click_in(editor_windows()[0], 280 + 37, 120 + 12);  // About...
  ASSERT_TRUE(wait_until([] { return shown_window("O programu...") != nullptr; })) << "About did not open";
  click_in(shown_window("O programu..."), 167 + 37, 126 + 12);  // its OK
  ASSERT_TRUE(wait_until([] { return shown_window("O programu...") == nullptr; })) << "OK did not close About";
  click_in(editor_windows()[0], 280 + 37, 200 + 12);  // Quit
  const std::optional<int> status = x.wait_child(editor, 10s);
  ASSERT_TRUE(status.has_value()) << "the editor did not end after a click on Quit";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
}  // namespace listora
