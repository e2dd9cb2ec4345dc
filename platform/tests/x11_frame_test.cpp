// Window frames on a real X display, with and without a window manager:
// where the client area lands on the screen, what the platform draws of the
// frame itself, and that owned windows (dialogs, message boxes) keep the
// window manager alive.
#include <gtest/gtest.h>

// Before Xlib's macros (None, Bool) arrive with the Xvfb helper.
#include "backend/backend.h"
#include "x11_support.h"

#include "tests/support/x11_window_search.h"
#include "tests/support/xvfb.h"

#include <win/dialogs.h>
#include <win/gdi.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace win;

namespace {

LRESULT CALLBACK quit_on_destroy(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(h, m, wp, lp);
}

// Another program whose window its user has minimised.
int minimised_child(const std::string&) {
  WNDCLASS wc;
  wc.lpfnWndProc = quit_on_destroy;
  wc.lpszClassName = "Minimised";
  if (!RegisterClass(&wc)) return 2;
  HWND w = CreateWindowEx(0, "Minimised", "Minimised one", WS_OVERLAPPEDWINDOW, 120, 100, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
  if (!w) return 3;
  ShowWindow(w, SW_SHOWNORMAL);
  SetTimer(w, 1, 500, [](HWND h, UINT, UINT_PTR id, DWORD) {
    KillTimer(h, id);
    ShowWindow(h, SW_MINIMIZE);
  });
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

}  // namespace

X11_TEST_CHILDREN({{"minimised", minimised_child}})

namespace {

telvana::test::Xvfb* g_x = nullptr;

using x11test::OnThisDisplay;


using telvana::test::x_window_named;

void register_plain(const char* name, WNDPROC proc = DefWindowProc) {
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

// -- Owned windows under openbox ----------------------------------------------------

// Where a message box is, by the platform and by the server.
struct BoxSeen {
  bool found = false;
  RECT platform{}, server{};
};
BoxSeen g_box;
std::string g_display;

// Message boxes owned as the programs own them: by a shown window, by the
// application's hidden window (1 x 1 at -100,-100, never mapped) and by
// nobody. Each keeps openbox running and lies where the platform says.
TEST(FramesOnX11, MessageBoxesUnderOpenboxKeepItAliveAndLieWhereThePlatformSays) {
  telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  g_x = &x;
  g_display = x.display();
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  register_plain("FrameOwner");
  HWND shown = CreateWindowEx(0, "FrameOwner", "OWNER", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
  HWND hidden = CreateWindowEx(WS_EX_TOOLWINDOW, "FrameOwner", "Application", WS_POPUP, -100, -100, 1, 1, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(hidden, nullptr);
  x11test::pump_messages_for(std::chrono::milliseconds(300));
  struct Case {
    const char* name;
    HWND owner;
  };
  const Case cases[] = {{"shown owner", shown}, {"hidden owner", hidden}, {"no owner", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_box = {};
    SetTimer(nullptr, 0, 700, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      HWND box = FindWindow(nullptr, "Question");
      if (!box) return;
      GetWindowRect(box, &g_box.platform);
      if (Display* dpy = XOpenDisplay(g_display.c_str())) {
        if (Window xw = x_window_named(dpy, "Question"); xw != None) {
          XWindowAttributes wa{};
          int rx = 0, ry = 0;
          Window child = None;
          if (XGetWindowAttributes(dpy, xw, &wa) &&
              XTranslateCoordinates(dpy, xw, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child)) {
            g_box.server = RECT{rx, ry, rx + wa.width, ry + wa.height};
            g_box.found = true;
          }
        }
        XCloseDisplay(dpy);
      }
      PostMessage(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(MessageBox(c.owner, "\"Telvana\" is always running!", "Question", MB_OKCANCEL), IDOK);
    int status = 0;
    ASSERT_TRUE(x.window_manager_running(&status)) << "openbox ended, status " << status;
    ASSERT_TRUE(g_box.found) << "no message box on the display";
    // A box has no minimise or maximise button, which openbox would add:
    // the platform frames it, and its X window is the whole window.
    EXPECT_EQ(g_box.platform.left, g_box.server.left);
    EXPECT_EQ(g_box.platform.top, g_box.server.top);
    EXPECT_EQ(g_box.platform.right, g_box.server.right);
    EXPECT_EQ(g_box.platform.bottom, g_box.server.bottom);
  }
  DestroyWindow(hidden);
  DestroyWindow(shown);
  g_x = nullptr;
}

// -- Input at computed places ---------------------------------------------------------

int g_clicked = 0;

LRESULT CALLBACK record_commands(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) g_clicked = LOWORD(wp);
  return DefWindowProc(h, m, wp, lp);
}

// Runs xdotool with these arguments and pumps until it has finished.
void xdotool(telvana::test::Xvfb& x, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t p = x.spawn(argv);
  std::optional<int> done;
  x11test::pump_messages_until([&] { return (done = x.wait_child(p, std::chrono::milliseconds(0))).has_value(); },
             std::chrono::milliseconds(5000));
  x11test::pump_messages_for(std::chrono::milliseconds(150));
}

std::string str(int v) { return std::to_string(v); }

class Clicks : public ::testing::TestWithParam<bool> {};

// A button clicked where the program computes it: from the window
// rectangle and the nominal frame (as the programs and their tests do), and
// through ClientToScreen. Without a window manager both must hit; with one
// the frame is the manager's, and ClientToScreen must still hit.
TEST_P(Clicks, AtComputedClientPointsReachTheirControl) {
  bool wm = GetParam();
  telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = wm});
  ASSERT_TRUE(x.ok()) << x.error();
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  register_plain("Clicked", record_commands);
  RECT outer{100, 100, 400, 300};
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND w = CreateWindowEx(0, "Clicked", "Clicks", WS_OVERLAPPEDWINDOW | WS_VISIBLE, outer.left, outer.top,
                          outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  struct Target {
    int id, x, y;
  };
  const Target targets[] = {{11, 10, 10}, {12, 200, 150}};
  for (const Target& t : targets)
    CreateWindowEx(0, "BUTTON", "B", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, t.x, t.y, 80, 24, w,
                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(t.id)), nullptr, nullptr);
  x11test::pump_messages_for(std::chrono::milliseconds(wm ? 900 : 400));
  RECT wr{};
  GetWindowRect(w, &wr);
  for (const Target& t : targets) {
    POINT through{t.x + 40, t.y + 12};
    ClientToScreen(w, &through);
    POINT nominal{wr.left + GetSystemMetrics(SM_CXFRAME) + t.x + 40,
                  wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + t.y + 12};
    std::vector<POINT> ways{through};
    if (!wm) ways.push_back(nominal);
    for (const POINT& p : ways) {
      SCOPED_TRACE(testing::Message() << "button " << t.id << " at " << p.x << "," << p.y);
      g_clicked = 0;
      xdotool(x, {"mousemove", str(p.x), str(p.y), "click", "1"});
      EXPECT_TRUE(x11test::pump_messages_until([] { return g_clicked != 0; }, std::chrono::milliseconds(2000)));
      EXPECT_EQ(g_clicked, t.id);
    }
  }
  DestroyWindow(w);
}

// A message box shown before any form exists, owned by the application's
// hidden window (never mapped, 1 x 1 at -100,-100), as a second start of
// the panel shows it: a mouse click on its OK button closes it.
telvana::test::Xvfb* g_clicks_x = nullptr;

TEST_P(Clicks, OnAMessageBoxOwnedByTheHiddenApplicationWindowCloseIt) {
  bool wm = GetParam();
  telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
  ASSERT_TRUE(x.ok()) << x.error();
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  register_plain("HiddenOwner");
  HWND hidden = CreateWindowEx(WS_EX_TOOLWINDOW, "HiddenOwner", "Telvana", WS_POPUP, -100, -100, 1, 1, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(hidden, nullptr);
  g_clicks_x = &x;
  // Once the box has settled, xdotool clicks OK where the platform has it.
  SetTimer(nullptr, 0, wm ? 900 : 500, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND box = FindWindow(nullptr, "Clicked box");
    HWND ok = box ? GetDlgItem(box, IDOK) : nullptr;
    if (!ok) return;
    RECT r{};
    GetWindowRect(ok, &r);
    g_clicks_x->spawn({"/usr/bin/xdotool", "mousemove", str((r.left + r.right) / 2), str((r.top + r.bottom) / 2),
                       "click", "1"});
  });
  // A click that went nowhere: the box is cancelled instead of waiting forever.
  SetTimer(nullptr, 0, 6000, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (HWND box = FindWindow(nullptr, "Clicked box")) PostMessage(box, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(MessageBox(hidden, "\"Telvana\" is always running!", "Clicked box", MB_OKCANCEL), IDOK);
  g_clicks_x = nullptr;
  DestroyWindow(hidden);
}

INSTANTIATE_TEST_SUITE_P(Display, Clicks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Openbox" : "NoWindowManager");
                         });

// Without a window manager the platform's caption and frame do what a
// manager's would: the caption moves the window, the sizing frame sizes it,
// the close button closes it; and the X window follows.
TEST(FramesOnX11, WithoutAWindowManagerThePlatformsCaptionMovesSizesAndCloses) {
  telvana::test::Xvfb x({.width = 800, .height = 600});
  ASSERT_TRUE(x.ok()) << x.error();
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  register_plain("Framed");
  HWND w = CreateWindowEx(0, "Framed", "Framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  x11test::pump_messages_for(std::chrono::milliseconds(300));
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  Window xw = x_window_named(dpy, "Framed");
  ASSERT_NE(xw, None);
  auto x_rect = [&] {
    XWindowAttributes wa{};
    XGetWindowAttributes(dpy, xw, &wa);
    return RECT{wa.x, wa.y, wa.x + wa.width, wa.y + wa.height};
  };
  auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  const int frame = GetSystemMetrics(SM_CYFRAME), caption = GetSystemMetrics(SM_CYCAPTION);

  // Drag by the caption.
  POINT grip{100 + 80, 100 + frame + caption / 2};
  xdotool(x, {"mousemove", str(grip.x), str(grip.y), "mousedown", "1", "mousemove", str(grip.x + 20),
              str(grip.y + 10), "sleep", "0.1", "mousemove", str(grip.x + 40), str(grip.y + 30), "sleep", "0.1",
              "mouseup", "1"});
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_TRUE(same(r, RECT{140, 130, 440, 330})) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
  EXPECT_TRUE(x11test::pump_messages_until([&] { return same(x_rect(), r); }, std::chrono::milliseconds(2000)))
      << "the X window is not where the window is";

  // Size by the lower right corner of the sizing frame.
  xdotool(x, {"mousemove", str(r.right - 2), str(r.bottom - 2), "mousedown", "1", "mousemove", str(r.right + 10),
              str(r.bottom + 5), "sleep", "0.1", "mousemove", str(r.right + 28), str(r.bottom + 18), "sleep",
              "0.1", "mouseup", "1"});
  GetWindowRect(w, &r);
  EXPECT_TRUE(same(r, RECT{140, 130, 470, 350})) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
  RECT client{};
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 330 - 2 * frame);
  EXPECT_EQ(client.bottom, 220 - 2 * frame - caption);
  EXPECT_TRUE(x11test::pump_messages_until([&] { return same(x_rect(), r); }, std::chrono::milliseconds(2000)))
      << "the X window did not follow the size";

  // The close button, at the caption's right end.
  xdotool(x, {"mousemove", str(r.right - frame - 2 - 8), str(r.top + frame + caption / 2), "click", "1"});
  EXPECT_TRUE(x11test::pump_messages_until([&] { return !IsWindow(w); }, std::chrono::milliseconds(2000))) << "not closed";
  XCloseDisplay(dpy);
}

// A window made while no window manager ran keeps the platform's frame
// when one starts: the manager is asked for no decorations of its own.
TEST(FramesOnX11, AWindowManagerThatStartsLaterAddsNoSecondFrame) {
  telvana::test::Xvfb x({.width = 800, .height = 600});
  ASSERT_TRUE(x.ok()) << x.error();
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  register_plain("Early");
  HWND w = CreateWindowEx(0, "Early", "Early", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  x11test::pump_messages_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(x.start_window_manager()) << x.error();
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  Window xw = x_window_named(dpy, "Early");
  ASSERT_NE(xw, None);
  Atom extents = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);
  std::optional<std::vector<std::uint32_t>> e;
  EXPECT_TRUE(x11test::pump_messages_until([&] { return (e = platform::x11::read_card32(dpy, xw, extents, XA_CARDINAL, 4)).has_value(); },
                         std::chrono::milliseconds(5000)))
      << "the window manager did not take the window";
  if (e) {
    EXPECT_EQ(*e, (std::vector<std::uint32_t>{0, 0, 0, 0})) << "the manager framed it a second time";
  }
  XCloseDisplay(dpy);
  DestroyWindow(w);
}

// A window manager that ends takes its frame along: the window is then its
// client area, which stays where it was on the screen.
TEST(FramesOnX11, AWindowManagerThatEndsLeavesTheClientAreaWhereItWas) {
  telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  register_plain("Late");
  HWND w = CreateWindowEx(0, "Late", "Late", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  x11test::pump_messages_for(std::chrono::milliseconds(800));
  POINT before{0, 0};
  ClientToScreen(w, &before);
  RECT client{};
  GetClientRect(w, &client);
  x.stop_window_manager();
  x11test::pump_messages_for(std::chrono::milliseconds(800));
  POINT after{0, 0};
  ClientToScreen(w, &after);
  RECT wr{}, now{};
  GetWindowRect(w, &wr);
  GetClientRect(w, &now);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(now.right, client.right);
  EXPECT_EQ(now.bottom, client.bottom);
  // No frame left: the window rectangle is the client area.
  EXPECT_EQ(wr.left, after.x);
  EXPECT_EQ(wr.top, after.y);
  EXPECT_EQ(wr.right, after.x + now.right);
  EXPECT_EQ(wr.bottom, after.y + now.bottom);
  DestroyWindow(w);
}

// -- Positions while a window manager takes a window in ------------------------------

std::vector<POINT> g_moves;

LRESULT CALLBACK record_moves(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_MOVE) g_moves.push_back(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
  return DefWindowProc(h, m, wp, lp);
}

TEST(FramesOnX11, EveryMoveWhileTheWindowManagerFramesAWindowIsOnTheScreen) {
  telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  register_plain("Mover", record_moves);
  g_moves.clear();
  HWND w = CreateWindowEx(0, "Mover", "Mover", WS_OVERLAPPEDWINDOW, 200, 150, 300, 200, nullptr, nullptr, nullptr,
                          nullptr);
  ASSERT_NE(w, nullptr);
  POINT placed{0, 0};
  ClientToScreen(w, &placed);
  g_moves.clear();
  ShowWindow(w, SW_SHOWNORMAL);
  x11test::pump_messages_for(std::chrono::milliseconds(1000));
  POINT now{0, 0};
  ClientToScreen(w, &now);
  // The manager puts its frame around the client area where it was placed.
  EXPECT_EQ(now.x, placed.x);
  EXPECT_EQ(now.y, placed.y);
  for (const POINT& p : g_moves) {
    EXPECT_EQ(p.x, now.x) << "a move to " << p.x << "," << p.y;
    EXPECT_EQ(p.y, now.y) << "a move to " << p.x << "," << p.y;
  }
  DestroyWindow(w);
}

// -- Another program's minimised window ---------------------------------------------

TEST(FramesOnX11, ANewProcessFindsAndRestoresAnotherProgramsMinimisedWindow) {
  telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  pid_t child = x.spawn({x11test::self_exe()}, x11test::child_env("minimised", ""));
  ASSERT_GT(child, 0);
  // Wait, from outside, until the window manager has iconified it: its
  // frame is unmapped (after openbox's animation) and holds the client.
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  Atom wm_state = XInternAtom(dpy, "WM_STATE", False);
  auto iconic = [&] {
    Window w = x_window_named(dpy, "Minimised one");
    if (w == None) return false;
    auto st = platform::x11::read_card32(dpy, w, wm_state, wm_state, 2);
    if (!st || st->empty() || (*st)[0] != 3) return false;
    Window root = None, frame = None, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, w, &root, &frame, &kids, &n)) return false;
    if (kids) XFree(kids);
    XWindowAttributes wa{};
    return frame != root && XGetWindowAttributes(dpy, frame, &wa) && wa.map_state == IsUnmapped;
  };
  ASSERT_TRUE(x11test::eventually(iconic, std::chrono::milliseconds(8000))) << "never minimised";

  // This process starts only now: it has never seen the window shown.
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  HWND other = FindWindow(nullptr, "Minimised one");
  ASSERT_NE(other, nullptr) << "the minimised window is not listed";
  EXPECT_TRUE(IsIconic(other));
  ShowWindow(other, SW_RESTORE);
  EXPECT_TRUE(x11test::pump_messages_until([&] { return !IsIconic(other) && IsWindowVisible(other); }, std::chrono::milliseconds(5000)))
      << "not restored";
  EXPECT_EQ(FindWindow(nullptr, "Minimised one"), other);
  SendMessage(other, WM_CLOSE, 0, 0);
  EXPECT_TRUE(x.wait_child(child, std::chrono::milliseconds(5000)).has_value()) << "the other program did not end";
  XCloseDisplay(dpy);
}

// -- Moves that follow a restack -----------------------------------------------------

// Raising a window makes the server report the window's place; moves asked
// for before that report is read must not be undone by it, or the window
// keeps a place that only the platform believes in. (Without a window
// manager: openbox keeps a window partly above the screen on it at times.)
TEST(FramesOnX11, MovesRightAfterARaiseKeepTheirPlace) {
  {
    telvana::test::Xvfb x({.width = 1024, .height = 768});
    ASSERT_TRUE(x.ok()) << x.error();
    g_x = &x;
    OnThisDisplay display;
    ASSERT_TRUE(display.ok()) << display.error;
    register_plain("Plain");
    HWND w = CreateWindowEx(0, "Plain", "Moved", WS_POPUP | WS_VISIBLE, 342, 159, 338, 261, nullptr, nullptr,
                            nullptr, nullptr);
    HWND other = CreateWindowEx(0, "Plain", "Other", WS_POPUP | WS_VISIBLE, 300, 100, 200, 200, nullptr, nullptr,
                                nullptr, nullptr);
    x11test::pump_messages_for(std::chrono::milliseconds(300));
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    auto on_screen = [&] {
      Window xw = x_window_named(dpy, "Moved");
      XWindowAttributes wa{};
      XGetWindowAttributes(dpy, xw, &wa);
      int rx = 0, ry = 0;
      Window child = None;
      XTranslateCoordinates(dpy, xw, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
      return std::vector<int>{rx, ry, wa.width, wa.height};
    };
    auto believed = [&] {
      RECT r{};
      GetWindowRect(w, &r);
      return std::vector<int>{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(w, nullptr, -10, -369, 1044, 789, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(w, nullptr, -10, -10, 1044, 789, SWP_NOZORDER | SWP_NOACTIVATE);
    x11test::pump_messages_for(std::chrono::milliseconds(300));
    EXPECT_EQ(believed(), (std::vector<int>{-10, -10, 1044, 789}));
    EXPECT_EQ(on_screen(), believed());
    // And back to where it stood before the raise.
    SetWindowPos(w, nullptr, 342, 159, 338, 261, SWP_NOZORDER | SWP_NOACTIVATE);
    x11test::pump_messages_for(std::chrono::milliseconds(300));
    EXPECT_EQ(on_screen(), (std::vector<int>{342, 159, 338, 261}));
    XCloseDisplay(dpy);
    DestroyWindow(other);
    DestroyWindow(w);
    g_x = nullptr;
  }
}

// -- Where the client area is -------------------------------------------------------

struct FrameCase {
  const char* name;
  DWORD style;
  DWORD ex_style;
};

// Captioned windows are framed by a window manager when one runs, except
// under openbox those without a minimise button (openbox would add one);
// the others (and every window without a manager) by the platform.
const FrameCase kFrameCases[] = {
    {"Overlapped", WS_OVERLAPPEDWINDOW, 0},
    {"DialogFrame", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME},
    {"SizingPopup", WS_POPUPWINDOW | WS_THICKFRAME, 0},
    {"BorderedPopup", WS_POPUP | WS_BORDER, 0},
    {"Borderless", WS_POPUP, 0},
};

struct FrameParam {
  FrameCase c;
  bool wm;
};

void PrintTo(const FrameParam& p, std::ostream* os) { *os << p.c.name << (p.wm ? " under openbox" : " without a window manager"); }

class ClientArea : public ::testing::TestWithParam<FrameParam> {};

constexpr std::uint32_t kClientColour = 0xFF0000;

TEST_P(ClientArea, LiesOnTheScreenWhereThePlatformSaysAndHasTheSizeAsked) {
  const FrameCase& fc = GetParam().c;
  telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = GetParam().wm});
  ASSERT_TRUE(x.ok()) << x.error();
  g_x = &x;
  OnThisDisplay display;
  ASSERT_TRUE(display.ok()) << display.error;
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
  wc.lpszClassName = "RedClient";
  ASSERT_NE(RegisterClass(&wc), 0);
  // As the programs do: the outer rectangle from the client size wanted.
  RECT want{150, 120, 150 + 365, 120 + 279};
  RECT outer = want;
  AdjustWindowRectEx(&outer, fc.style, FALSE, fc.ex_style);
  HWND w = CreateWindowEx(fc.ex_style, "RedClient", "Frame test", fc.style | WS_VISIBLE, outer.left, outer.top,
                          outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  x11test::pump_messages_for(std::chrono::milliseconds(GetParam().wm ? 900 : 400));

  RECT client{};
  ASSERT_TRUE(GetClientRect(w, &client));
  EXPECT_EQ(client.right, 365);
  EXPECT_EQ(client.bottom, 279);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  RECT wr{};
  GetWindowRect(w, &wr);
  bool wm_frames = GetParam().wm && (fc.style & WS_CAPTION) == WS_CAPTION && (fc.style & WS_MINIMIZEBOX);
  if (!wm_frames) {
    // The platform's own frame: exactly the allowance the program added.
    EXPECT_EQ(origin.x, want.left);
    EXPECT_EQ(origin.y, want.top);
    EXPECT_EQ(wr.left, outer.left);
    EXPECT_EQ(wr.top, outer.top);
    EXPECT_EQ(wr.right, outer.right);
    EXPECT_EQ(wr.bottom, outer.bottom);
  }

  // What is on the screen: the client colour exactly inside the client
  // rectangle the platform reports, and the frame around it.
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  int gx = origin.x - 1, gy = origin.y - 1, gw = client.right + 2, gh = client.bottom + 2;
  std::vector<std::uint32_t> px = x11test::grab_screen(dpy, gx, gy, gw, gh);
  auto at = [&](int sx, int sy) { return px[static_cast<std::size_t>(sy - gy) * gw + (sx - gx)]; };
  x11test::save_png(std::string(TELVANA_TEST_DIR) + "/x11_frame_" + fc.name + (GetParam().wm ? "_wm" : "") + ".png",
                    px, gw, gh);
  EXPECT_EQ(at(origin.x, origin.y), kClientColour);
  EXPECT_EQ(at(origin.x + client.right - 1, origin.y + client.bottom - 1), kClientColour);
  if (fc.style & (WS_BORDER | WS_THICKFRAME | WS_DLGFRAME)) {
    EXPECT_NE(at(origin.x - 1, origin.y - 1), kClientColour) << "no frame above and left of the client area";
    EXPECT_NE(at(origin.x + client.right, origin.y + client.bottom), kClientColour)
        << "no frame below and right of the client area";
  }

  // The X window: the whole outer rectangle when the platform frames it,
  // the client area inside the manager's frame otherwise.
  Window xw = x_window_named(dpy, "Frame test");
  ASSERT_NE(xw, None);
  XWindowAttributes wa{};
  ASSERT_TRUE(XGetWindowAttributes(dpy, xw, &wa));
  int rx = 0, ry = 0;
  Window child = None;
  XTranslateCoordinates(dpy, xw, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
  RECT native{rx, ry, rx + wa.width, ry + wa.height};
  RECT expect_native = wm_frames ? RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom} : wr;
  EXPECT_EQ(native.left, expect_native.left);
  EXPECT_EQ(native.top, expect_native.top);
  EXPECT_EQ(native.right, expect_native.right);
  EXPECT_EQ(native.bottom, expect_native.bottom);
  XCloseDisplay(dpy);
  DestroyWindow(w);
  g_x = nullptr;
}

std::vector<FrameParam> frame_params() {
  std::vector<FrameParam> out;
  for (bool wm : {false, true})
    for (const FrameCase& c : kFrameCases) out.push_back({c, wm});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Styles, ClientArea, ::testing::ValuesIn(frame_params()),
                         [](const ::testing::TestParamInfo<FrameParam>& i) {
                           return std::string(i.param.c.name) + (i.param.wm ? "_Openbox" : "_NoWindowManager");
                         });

}  // namespace
