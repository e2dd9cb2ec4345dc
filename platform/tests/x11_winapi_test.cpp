// The platform API on a real X display, as the panel and the video client
// use it between them: a program started hidden through the shell, found by
// its caption, driven with synchronous commands, brought forward and made
// topmost from the other process, closed; and the wallpaper through
// SystemParametersInfo with its WIN.INI and registry records.
#include <gtest/gtest.h>

#include "x11_support.h"

#include <win/gdi.h>
#include <win/profile.h>
#include <win/shell.h>
#include <win/system.h>
#include <win/user.h>
#include <win/wallpaper.h>

#include "registry/registry.h"
#include "gdi/bmp.h"
#include "test_support.h"
#include "tests/support/xvfb.h"

#include <X11/Xatom.h>

using namespace win;
using std::chrono::milliseconds;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

constexpr UINT cmd_set_volume = 20100, cmd_last = 20999;

// The video client's stand-in: a hidden "MARVEX" window that answers
// WM_COMMAND with the value plus the number of commands before it.
LRESULT CALLBACK video_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  static int commands = 0;
  switch (m) {
    case WM_COMMAND:
      if (LOWORD(wp) >= cmd_set_volume && LOWORD(wp) <= cmd_last) return lp + commands++;
      return 0;
    case WM_CLOSE:
      DestroyWindow(h);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(h, m, wp, lp);
}

int video_child(const std::string&) {
  WNDCLASS wc;
  wc.lpfnWndProc = video_proc;
  wc.lpszClassName = "MARVEX";
  if (!RegisterClass(&wc)) return 2;
  HWND w = CreateWindowEx(0, "MARVEX", "MARVEX", WS_POPUP | WS_BORDER, 100, 100, 320, 240, nullptr, nullptr,
                          nullptr, nullptr);
  if (!w) return 3;
  ShowWindow(w, SW_SHOWNORMAL);  // the start-up show command decides
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

struct Search {
  const char* text;
  HWND found = nullptr;
};

HWND find_by_caption(const char* text) {
  Search s{text};
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        char caption[255] = "";
        GetWindowText(h, caption, sizeof caption);
        if (std::strstr(caption, s->text)) {
          s->found = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

void pump_messages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

bool wait_for(const std::function<bool()>& done, milliseconds timeout = milliseconds(5000)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pump_messages();
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

// The panel's way of being dragged: its whole surface answers HTCAPTION.
LRESULT CALLBACK drag_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_NCHITTEST) return HTCAPTION;
  return DefWindowProc(h, m, wp, lp);
}

void xdotool(telvana::test::Xvfb& x, std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/xdotool");
  pid_t p = x.spawn(args);
  // Our own messages must flow while it runs: the move loop is ours.
  wait_for([&] { return x.wait_child(p, milliseconds(1)).has_value(); }, milliseconds(5000));
}

}  // namespace

X11_TEST_CHILDREN({{"video", video_child}})

// One display for the whole program: the platform picks its display once.
class WinApi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new TempDir();
    s_x = new telvana::test::Xvfb({.window_manager = true});
    setenv("XDG_CONFIG_HOME", s_dir->path().c_str(), 1);
  }
  static void TearDownTestSuite() {
    // The display goes before its server does.
    platform::use_backend(nullptr);
    delete s_x;
    delete s_dir;
  }
  void SetUp() override {
    ASSERT_TRUE(s_x->ok()) << s_x->error();
    observer = XOpenDisplay(s_x->display().c_str());
  }
  void TearDown() override {
    if (observer) XCloseDisplay(observer);
  }
  static telvana::test::Xvfb* s_x;
  static TempDir* s_dir;
  Display* observer = nullptr;
};
telvana::test::Xvfb* WinApi::s_x = nullptr;
TempDir* WinApi::s_dir = nullptr;

TEST_F(WinApi, AHiddenProgramIsFoundDrivenRaisedAndClosedFromAnother) {
  HINSTANCE started;
  {
    ScopedEnv child("X11_TEST_CHILD", "video");
    started = ShellExecute(nullptr, "OPEN", x11test::self_exe().c_str(), "5", "", SW_HIDE);
  }
  ASSERT_GT(reinterpret_cast<UINT_PTR>(started), 32u);
  HWND video = nullptr;
  ASSERT_TRUE(wait_for([&] { return (video = find_by_caption("MARVEX")) != nullptr; })) << "no MARVEX window";
  char cls[64] = "";
  GetClassName(video, cls, sizeof cls);
  EXPECT_STREQ(cls, "MARVEX");
  EXPECT_FALSE(IsWindowVisible(video)) << "started with SW_HIDE, it must stay hidden";

  // Synchronous commands, performed in order.
  for (int i = 0; i < 50; ++i)
    ASSERT_EQ(SendMessage(video, WM_COMMAND, cmd_set_volume, 1000 * i), 1000 * i + i) << i;

  // Topmost from this side: the window manager's "above" state.
  ASSERT_TRUE(SetWindowPos(video, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  Atom net_state = XInternAtom(observer, "_NET_WM_STATE", False);
  Atom above = XInternAtom(observer, "_NET_WM_STATE_ABOVE", False);
  Window xw = static_cast<Window>(0);
  for (Window w : platform::backend().list_windows()) {
    platform::NativeWindowInfo info;
    if (platform::backend().describe_window(w, info) && info.caption == "MARVEX") xw = w;
  }
  ASSERT_NE(xw, 0u);
  auto has_above = [&] {
    auto st = platform::x11::read_card32(observer, xw, net_state, XA_ATOM, 16);
    return st && std::find(st->begin(), st->end(), above) != st->end();
  };
  EXPECT_TRUE(wait_for(has_above));

  // Brought forward as a second instance of a program would do it:
  // shown and made the foreground window; minimised (by its user), then
  // restored.
  EXPECT_EQ(GetLastActivePopup(video), video);
  ShowWindow(video, SW_RESTORE);
  ASSERT_TRUE(wait_for([&] { return IsWindowVisible(video) != FALSE; }));
  SetForegroundWindow(video);
  Atom active = XInternAtom(observer, "_NET_ACTIVE_WINDOW", False);
  auto is_active = [&] {
    return platform::x11::read_card32_one(observer, DefaultRootWindow(observer), active, XA_WINDOW) ==
           std::optional<std::uint32_t>(static_cast<std::uint32_t>(xw));
  };
  EXPECT_TRUE(wait_for(is_active)) << "the window manager did not activate it";
  ShowWindow(video, SW_MINIMIZE);
  ASSERT_TRUE(wait_for([&] { return IsIconic(video) != FALSE; })) << "not minimised";
  ShowWindow(video, SW_RESTORE);
  ASSERT_TRUE(wait_for([&] { return !IsIconic(video) && IsWindowVisible(video); })) << "not restored";
  EXPECT_TRUE(wait_for(is_active)) << "restored but not in front";
  EXPECT_TRUE(has_above()) << "still topmost once shown";

  // Closing it ends the program; its handle goes with it.
  SendMessage(video, WM_CLOSE, 0, 0);
  EXPECT_TRUE(wait_for([&] { return find_by_caption("MARVEX") == nullptr; }));
  EXPECT_EQ(SendMessage(video, WM_COMMAND, cmd_set_volume, 1), 0);
}

TEST_F(WinApi, SystemParametersInfoSetsTheWallpaperAndRecordsIt) {
  TempDir dir;
  platform::Surface pic;
  pic.width = 8;
  pic.height = 6;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) pic.pixels.push_back(static_cast<std::uint32_t>((x * 30) << 16 | (y * 40) << 8 | 0x80));
  testing_support::write_file(dir / "Pink.bmp", std::string(reinterpret_cast<const char*>(platform::encode_bmp(pic).data()),
                                                           platform::encode_bmp(pic).size()));
  testing_support::ScopedCwd cwd(dir.path());
  platform::registry::write_string("HKEY_CURRENT_USER\\Control Panel\\desktop", "TileWallPaper", "1");
  char name[] = ".\\pink.BMP";
  ASSERT_TRUE(SystemParametersInfo(SPI_SETDESKWALLPAPER, 1, name, SPIF_UPDATEINIFILE));

  auto screen = x11test::grab_screen(observer, 0, 0, 24, 12);
  int wrong = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x) wrong += screen[static_cast<std::size_t>(y) * 24 + x] != pic.pixels[(y % 6) * 8 + x % 8];
  EXPECT_EQ(wrong, 0) << "not tiled on the desktop";

  char windir[1024] = "";
  GetWindowsDirectory(windir, sizeof windir);
  char recorded[256] = "";
  GetPrivateProfileString("Desktop", "Wallpaper", "", recorded, sizeof recorded, (std::string(windir) + "\\WIN.INI").c_str());
  EXPECT_EQ(std::string(recorded), dir / "Pink.bmp");
  EXPECT_EQ(platform::registry::read_string("HKEY_CURRENT_USER\\Control Panel\\desktop", "Wallpaper"),
            std::optional<std::string>(dir / "Pink.bmp"));
  char got[256] = "";
  ASSERT_TRUE(SystemParametersInfo(SPI_GETDESKWALLPAPER, sizeof got, got, 0));
  EXPECT_STREQ(got, recorded);

  // A picture that cannot be read changes nothing.
  char missing[] = ".\\gone.bmp";
  EXPECT_FALSE(SystemParametersInfo(SPI_SETDESKWALLPAPER, 1, missing, SPIF_UPDATEINIFILE));
  char after[256] = "";
  SystemParametersInfo(SPI_GETDESKWALLPAPER, sizeof after, after, 0);
  EXPECT_STREQ(after, recorded);
  EXPECT_EQ(x11test::grab_screen(observer, 0, 0, 24, 12), screen);
}

TEST_F(WinApi, DraggingABorderlessWindowMovesItWithThePointer) {
  WNDCLASS wc;
  wc.lpfnWndProc = drag_proc;
  wc.lpszClassName = "DragMe";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindowEx(0, "DragMe", "panel", WS_POPUP, 200, 300, 160, 60, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(w, SW_SHOWNORMAL);
  UpdateWindow(w);
  ASSERT_TRUE(wait_for([&] { return IsWindowVisible(w) != FALSE; }));
  pump_messages();
  std::this_thread::sleep_for(milliseconds(200));
  pump_messages();
  // Press on the window, move in steps, let go: it follows, 90 right and
  // 40 up, and stays there. One xdotool does it all, while our messages
  // (the move loop among them) flow.
  xdotool(*s_x, {"mousemove", "250", "320", "mousedown", "1", "sleep", "0.1", "mousemove", "280", "307", "sleep",
                 "0.05", "mousemove", "310", "294", "sleep", "0.05", "mousemove", "340", "280", "sleep", "0.1",
                 "mouseup", "1"});
  RECT r{};
  EXPECT_TRUE(wait_for([&] {
    GetWindowRect(w, &r);
    return r.left == 290 && r.top == 260;
  })) << r.left << "," << r.top;
  // The X window is there too (a borderless window has no frame).
  Window xw = 0;
  for (Window c : platform::backend().list_windows()) {
    platform::NativeWindowInfo info;
    if (platform::backend().describe_window(c, info) && info.caption == "panel") xw = c;
  }
  ASSERT_NE(xw, 0u);
  int x = 0, y = 0;
  Window child;
  EXPECT_TRUE(wait_for([&] {
    XTranslateCoordinates(observer, xw, DefaultRootWindow(observer), 0, 0, &x, &y, &child);
    return x == 290 && y == 260;
  })) << x << "," << y;
  DestroyWindow(w);
}
