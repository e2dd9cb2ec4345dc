// Vexel started by hand on a private X server with the simulated capture
// driver: its window shows the tuned channel through the overlay, it
// performs the window commands another program sends it, and it writes its
// geometry when it is closed.
#include <gtest/gtest.h>

#include "backend/backend.h"
#include "gdi/png.h"

#include <win/user.h>

#include "tests/support/scratch_folder.h"
// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_tools.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr win::WORD kConfigure = 20035;
constexpr win::WORD kSetChannel = 20101;
constexpr win::WORD kSetBrightness = 20102;
constexpr win::WORD kSetContrast = 20103;
constexpr win::WORD kSetColor = 20107;
constexpr win::WORD kMoveAbove = 20108;
constexpr win::WORD kResize = 20109;
constexpr win::WORD kSnapshot = 20111;
constexpr win::WORD kMove = 20112;

win::LPARAM pair(int high, int low) {
  return win::MAKELONG(static_cast<win::WORD>(low), static_cast<win::WORD>(high));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Stats {
  double red = 0, green = 0, blue = 0;
  double spread = 0;      // mean distance of a pixel from the mean colour
  double keyShare = 0;    // share of pixels in the overlay's key colour
};

Stats stats(const platform::Surface& s) {
  Stats st;
  const double n = static_cast<double>(s.pixels.size());
  for (std::uint32_t p : s.pixels) {
    st.red += (p >> 16) & 0xFF;
    st.green += (p >> 8) & 0xFF;
    st.blue += p & 0xFF;
    if (p == 0xFF00FF) st.keyShare += 1;
  }
  st.red /= n, st.green /= n, st.blue /= n, st.keyShare /= n;
  for (std::uint32_t p : s.pixels)
    st.spread += std::fabs(((p >> 16) & 0xFF) - st.red) + std::fabs(((p >> 8) & 0xFF) - st.green) +
                 std::fabs((p & 0xFF) - st.blue);
  st.spread /= n;
  return st;
}

double meanDifference(const platform::Surface& a, const platform::Surface& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      sum += std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF));
  return sum / static_cast<double>(a.pixels.size());
}

win::HWND waitForWindow(const char* caption, std::chrono::milliseconds timeout) {
  win::HWND hwnd = nullptr;
  telvana::test::wait_until([&] { return (hwnd = win::FindWindow(nullptr, caption)) != nullptr; }, timeout);
  return hwnd;
}

class VexelOnX : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_scratch.enter("vexel-e2e"));
    m_folder = m_scratch.path();
  }
  void TearDown() override { m_scratch.leave(HasFailure()); }
  std::string shotPath(const std::string& name) const { return std::string(TELVANA_TEST_DIR) + "/" + name; }

  telvana::test::ScratchFolder m_scratch;
  std::string m_folder;
};

TEST_F(VexelOnX, ShowsTheChannelPerformsCommandsFromAnotherProgramAndWritesItsGeometry) {
  telvana::test::Xvfb x({.width = 800, .height = 600});
  ASSERT_TRUE(x.ok()) << x.error();
  // This process's own display goes before the server does.
  telvana::test::DisplayReset guard;
  std::ofstream(m_folder + "/MARVEX.INI")
      << "[TV]\nTop=40\nLeft=60\nWidth=320\nHeight=240\n[Config]\nDriver32=ATIDRV32.DLL\n";

  const pid_t vexel = x.spawn({std::string(TELVANA_BIN_DIR) + "/vexel", "7"});
  ASSERT_GT(vexel, 0);
  const win::HWND window = waitForWindow("MARVEX", 10s);
  ASSERT_NE(window, nullptr) << "no window \"MARVEX\" appeared";
  // Its window is found as soon as it exists; it is mapped a moment later.
  const auto shown_by = std::chrono::steady_clock::now() + 5s;
  while (!win::IsWindowVisible(window) && std::chrono::steady_clock::now() < shown_by) std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(win::IsWindowVisible(window));

  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  std::this_thread::sleep_for(600ms);  // a few frames at 25 a second
  win::RECT rect;
  ASSERT_TRUE(win::GetWindowRect(window, &rect));
  EXPECT_EQ(rect.left, 60);
  EXPECT_EQ(rect.top, 40);
  // The overlay covers the whole window. Start-up has sent the picture
  // values as 0, which the simulated driver shows as a black picture.
  const platform::Surface dark = telvana::test::grab_screen(dpy, rect);
  ASSERT_FALSE(dark.pixels.empty());
  platform::write_png(shotPath("vexel_x11_started.png"), dark);
  EXPECT_LT(stats(dark).keyShare, 0.01);
  EXPECT_LT(stats(dark).red + stats(dark).green + stats(dark).blue, 60.0);

  // Another program (this test) sends commands as the panel does: its
  // picture values, then another channel.
  for (win::WORD id : {kSetBrightness, kSetContrast, kSetColor})
    EXPECT_EQ(win::SendMessage(window, win::WM_COMMAND, id, 100), 0);
  std::this_thread::sleep_for(400ms);
  const platform::Surface snow = telvana::test::grab_screen(dpy, rect);
  platform::write_png(shotPath("vexel_x11_channel7.png"), snow);
  // Channel 7 carries no station: grey snow fills the picture.
  const Stats snowStats = stats(snow);
  EXPECT_LT(snowStats.keyShare, 0.01);
  EXPECT_GT(snowStats.spread, 40.0);
  EXPECT_LT(std::fabs(snowStats.red - snowStats.blue), 20.0);

  EXPECT_EQ(win::SendMessage(window, win::WM_COMMAND, kSetChannel, 8), 0);
  std::this_thread::sleep_for(400ms);
  const platform::Surface news = telvana::test::grab_screen(dpy, rect);
  platform::write_png(shotPath("vexel_x11_channel8.png"), news);
  EXPECT_GT(meanDifference(snow, news), 60.0);
  EXPECT_LT(stats(news).keyShare, 0.01);

  win::SendMessage(window, win::WM_COMMAND, kResize, pair(160, 120));
  win::SendMessage(window, win::WM_COMMAND, kMove, pair(100, 80));
  ASSERT_TRUE(win::GetWindowRect(window, &rect));
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 80);
  // The picture is 160 x 120; the window around it has its sizing frame,
  // 4 pixels a side, drawn by the platform.
  EXPECT_EQ(rect.right - rect.left, 160 + 8);
  EXPECT_EQ(rect.bottom - rect.top, 120 + 8);
  XCloseDisplay(dpy);

  win::SendMessage(window, win::WM_CLOSE, 0, 0);
  const std::optional<int> status = x.wait_child(vexel, 10s);
  ASSERT_TRUE(status.has_value()) << "vexel did not end after WM_CLOSE";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  const std::string settings = readFile(m_folder + "/MARVEX.INI");
  EXPECT_NE(settings.find("Top=80\nLeft=100\nWidth=160\nHeight=120\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Driver32=ATIDRV32.DLL"), std::string::npos) << settings;
}

// A snapshot asked for by another program lands on the clipboard whoever
// had it last and whatever the user did in the video client before: the
// claim carries a fresh server time, not the time of the last click, which
// the server would refuse once another client took the clipboard after it.
TEST_F(VexelOnX, ASnapshotCommandTakesTheClipboardAfterInputAndAForeignOwner) {
  struct Case {
    const char* name;
    bool clickFirst;    // the user clicked the picture (its own snapshot)
    bool foreignOwner;  // then another program copied something
  };
  const Case cases[] = {
      {"no input, clipboard free", false, false},
      {"no input, foreign owner", false, true},
      {"after a click, clipboard ours", true, false},
      {"after a click, foreign owner since", true, true},
  };
  std::ofstream(m_folder + "/MARVEX.INI")
      << "[TV]\nTop=40\nLeft=60\nWidth=320\nHeight=240\n[Config]\nDriver32=ATIDRV32.DLL\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    telvana::test::Xvfb x({.width = 800, .height = 600});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    const pid_t vexel = x.spawn({std::string(TELVANA_BIN_DIR) + "/vexel", "5"});
    ASSERT_GT(vexel, 0);
    const win::HWND window = waitForWindow("MARVEX", 10s);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(telvana::test::wait_until([&] { return win::IsWindowVisible(window) != 0; }, 5s));
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    if (c.clickFirst) {
      telvana::test::xdotool(x, {"mousemove", "220", "160", "click", "1"}, 400ms);
      EXPECT_NE(XGetSelectionOwner(dpy, clipboard), 0u) << "the click's own snapshot";
    }
    Window foreign = 0;
    if (c.foreignOwner) {
      foreign = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
      XSetSelectionOwner(dpy, clipboard, foreign, CurrentTime);
      XSync(dpy, False);
      ASSERT_EQ(XGetSelectionOwner(dpy, clipboard), foreign);
    }

    EXPECT_EQ(win::SendMessage(window, win::WM_COMMAND, kSnapshot, 0), 1) << "the copy reports success";
    const Window owner = XGetSelectionOwner(dpy, clipboard);
    EXPECT_NE(owner, 0u);
    EXPECT_NE(owner, foreign) << "the other program still owns the clipboard";
    // What any program pasting now gets: the 320 x 240 picture.
    ASSERT_TRUE(win::OpenClipboard(nullptr));
    const win::HANDLE dib = win::GetClipboardData(win::CF_DIB);
    ASSERT_NE(dib, nullptr);
    const auto* header = static_cast<const std::int32_t*>(win::GlobalLock(dib));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header[1], 320);
    EXPECT_EQ(std::abs(header[2]), 240);
    win::GlobalUnlock(dib);
    win::CloseClipboard();

    if (foreign) XDestroyWindow(dpy, foreign);
    XCloseDisplay(dpy);
    win::SendMessage(window, win::WM_CLOSE, 0, 0);
    ASSERT_TRUE(x.wait_child(vexel, 10s).has_value());
  }
}

// Under AddressSanitizer freed memory waits in quarantine and the shadow
// memory grows with the picture, and a screen-sized picture is drawn so
// slowly that the client stops answering: the test tells nothing there.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The private memory a process holds, in MB, -1 when it cannot be read.
// The overlay plane is left out: a shared object of fixed size that the
// panel maps as well.
long residentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8)) / 1024;
  return -1;
}

// Every size a sender or the settings file gives stays within 160 x 120 ..
// 8192 x 8192 for the video area, and memory comes back when it shrinks.
TEST_F(VexelOnX, SizesStayWithinTheBoundsAndMemoryComesBackOnShrink) {
  if (kSanitized) GTEST_SKIP() << "memory and the largest pictures tell nothing under the sanitizers";
  telvana::test::Xvfb x({.width = 800, .height = 600});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  struct Stored {
    const char* width;
    const char* height;
    int expectedWidth, expectedHeight;
  };
  const Stored stored[] = {{"0", "0", 160, 120}, {"-1", "-1", 160, 120}, {"70000", "70000", 8192, 8192},
                           {"50", "30", 160, 120}};
  for (const Stored& st : stored) {
    SCOPED_TRACE(std::string("settings Width=") + st.width + " Height=" + st.height);
    std::ofstream(m_folder + "/MARVEX.INI") << "[TV]\nTop=0\nLeft=0\nWidth=" << st.width << "\nHeight=" << st.height
                                            << "\n[Config]\nDriver32=ATIDRV32.DLL\n";
    const pid_t vexel = x.spawn({std::string(TELVANA_BIN_DIR) + "/vexel", "5"});
    const win::HWND window = waitForWindow("MARVEX", 10s);
    ASSERT_NE(window, nullptr);
    // Found as soon as it exists; sized and mapped a moment later.
    ASSERT_TRUE(telvana::test::wait_until([&] { return win::IsWindowVisible(window) != 0; }, 5s));
    win::RECT rect{};
    ASSERT_TRUE(win::GetWindowRect(window, &rect));
    // The sizing frame, 4 pixels a side, surrounds the video area.
    EXPECT_EQ(rect.right - rect.left, st.expectedWidth + 8);
    EXPECT_EQ(rect.bottom - rect.top, st.expectedHeight + 8);
    win::SendMessage(window, win::WM_CLOSE, 0, 0);
    ASSERT_TRUE(x.wait_child(vexel, 10s).has_value());
    const std::string settings = readFile(m_folder + "/MARVEX.INI");
    EXPECT_NE(settings.find("Width=" + std::to_string(st.expectedWidth) + "\nHeight=" +
                            std::to_string(st.expectedHeight) + "\n"),
              std::string::npos)
        << settings;
  }

  std::ofstream(m_folder + "/MARVEX.INI")
      << "[TV]\nTop=0\nLeft=0\nWidth=320\nHeight=240\n[Config]\nDriver32=ATIDRV32.DLL\n";
  const pid_t vexel = x.spawn({std::string(TELVANA_BIN_DIR) + "/vexel", "5"});
  const win::HWND window = waitForWindow("MARVEX", 10s);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(telvana::test::wait_until([&] { return win::IsWindowVisible(window) != 0; }, 5s));
  std::this_thread::sleep_for(1s);
  const long start = residentMb(vexel);
  ASSERT_GT(start, 0);
  struct Asked {
    int width, height;
    int expectedWidth, expectedHeight;
  };
  const Asked asked[] = {{50, 30, 160, 120},       {0, 0, 160, 120},         {10000, 10000, 8192, 8192},
                         {65535, 65535, 8192, 8192}, {320, 240, 320, 240}};
  for (const Asked& a : asked) {
    SCOPED_TRACE("CMD_RESIZE " + std::to_string(a.width) + " x " + std::to_string(a.height));
    EXPECT_EQ(win::SendMessage(window, win::WM_COMMAND, kResize, pair(a.width, a.height)), 0);
    win::RECT rect{};
    // This process learns the new size from the server a moment later.
    telvana::test::wait_until(
        [&] {
          win::SendMessage(window, win::WM_NULL, 0, 0);
          return win::GetWindowRect(window, &rect) && rect.right - rect.left == a.expectedWidth + 8 &&
                 rect.bottom - rect.top == a.expectedHeight + 8;
        },
        3s);
    EXPECT_EQ(rect.right - rect.left, a.expectedWidth + 8);
    EXPECT_EQ(rect.bottom - rect.top, a.expectedHeight + 8);
    std::this_thread::sleep_for(300ms);  // a few frames at this size
    // The largest picture costs what it must (its canvas, frame and card
    // at 256 MB each), not the 17 GB that 65000 x 65000 took.
    EXPECT_LT(residentMb(vexel), start + 2000);
  }
  // The large picture's memory comes back once a frame of the small size is made.
  EXPECT_TRUE(telvana::test::wait_until([&] { return residentMb(vexel) < start + 64; }, 3s))
      << residentMb(vexel) << " MB against " << start << " MB at the start";
  win::SendMessage(window, win::WM_CLOSE, 0, 0);
  ASSERT_TRUE(x.wait_child(vexel, 10s).has_value());
}

// The move commands raise the video window to the top of the stacking
// order, over another program's window that lay above it.
TEST_F(VexelOnX, MoveCommandsRaiseTheWindowOverAnotherProgramsWindow) {
  struct Case {
    const char* name;
    bool windowManager;
    win::WORD command;
  };
  const Case cases[] = {
      {"CMD_MOVE, no window manager", false, kMove},
      {"CMD_MOVE_ABOVE, no window manager", false, kMoveAbove},
      {"CMD_MOVE, openbox", true, kMove},
      {"CMD_MOVE_ABOVE, openbox", true, kMoveAbove},
  };
  std::ofstream(m_folder + "/MARVEX.INI")
      << "[TV]\nTop=100\nLeft=100\nWidth=320\nHeight=240\n[Config]\nDriver32=ATIDRV32.DLL\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    telvana::test::Xvfb x({.width = 800, .height = 600, .window_manager = c.windowManager});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    const pid_t vexel = x.spawn({std::string(TELVANA_BIN_DIR) + "/vexel", "5"});
    const win::HWND window = waitForWindow("MARVEX", 10s);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(telvana::test::wait_until([&] { return win::IsWindowVisible(window) != 0; }, 5s));
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    Window video = None;
    ASSERT_TRUE(telvana::test::wait_until(
        [&] { return (video = telvana::test::x_window_named(dpy, "MARVEX", true)) != None; }, 5s));

    // Another program's window comes up over the video.
    const Window other = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 50, 50, 500, 400, 0, 0, 0xFFFFFF);
    XStoreName(dpy, other, "another program");
    XMapRaised(dpy, other);
    XSync(dpy, False);
    using telvana::test::x_stack_place;
    ASSERT_TRUE(telvana::test::wait_until([&] { return x_stack_place(dpy, other) > x_stack_place(dpy, video); }, 5s))
        << "the other window never came over the video";

    EXPECT_EQ(win::SendMessage(window, win::WM_COMMAND, c.command, pair(200, 400)), 0);
    EXPECT_TRUE(telvana::test::wait_until([&] { return x_stack_place(dpy, video) > x_stack_place(dpy, other); }, 3s))
        << "the video window stayed below the other program's window";

    XDestroyWindow(dpy, other);
    XCloseDisplay(dpy);
    win::SendMessage(window, win::WM_CLOSE, 0, 0);
    ASSERT_TRUE(x.wait_child(vexel, 10s).has_value());
  }
}

// The window manager's list of atoms on a window (_NET_WM_ALLOWED_ACTIONS
// and the like), as names.
std::vector<std::string> atom_names(Display* dpy, Window w, const char* property) {
  std::vector<std::string> out;
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, XInternAtom(dpy, property, False), 0, 64, False, XA_ATOM, &type, &format, &n, &after,
                         &data) == Success && data) {
    const long* atoms = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i < n; ++i) {
      char* name = XGetAtomName(dpy, static_cast<Atom>(atoms[i]));
      if (name) out.push_back(name), XFree(name);
    }
  }
  if (data) XFree(data);
  return out;
}

// Under openbox, which would give every dialog minimise and maximise
// buttons, the configuration dialog offers what its style allows: a title
// with a close button drawn by the platform, no frame of the manager's,
// and no resizing or maximising through the manager.
TEST_F(VexelOnX, DialogsOfferOnlyWhatTheirStyleAllowsUnderOpenbox) {
  telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  std::ofstream(m_folder + "/MARVEX.INI")
      << "[TV]\nTop=100\nLeft=100\nWidth=320\nHeight=240\n[Config]\nDriver32=ATIDRV32.DLL\n";
  const pid_t vexel = x.spawn({std::string(TELVANA_BIN_DIR) + "/vexel", "5"});
  const win::HWND window = waitForWindow("MARVEX", 10s);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(win::PostMessage(window, win::WM_COMMAND, kConfigure, 0));
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  Window dialog = None;
  ASSERT_TRUE(telvana::test::wait_until(
      [&] { return (dialog = telvana::test::x_window_named(dpy, "Vexel Configuration", true)) != None; }, 10s));
  // The manager has framed it (its allowed actions are set) ...
  ASSERT_TRUE(
      telvana::test::wait_until([&] { return !atom_names(dpy, dialog, "_NET_WM_ALLOWED_ACTIONS").empty(); }, 5s));
  std::this_thread::sleep_for(300ms);
  // ... with no title bar or border of its own.
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(dpy, dialog, XInternAtom(dpy, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                               &type, &format, &n, &after, &data),
            Success);
  ASSERT_EQ(n, 4u);
  for (unsigned long i = 0; i < 4; ++i) EXPECT_EQ(reinterpret_cast<const long*>(data)[i], 0) << "frame side " << i;
  XFree(data);
  const std::vector<std::string> actions = atom_names(dpy, dialog, "_NET_WM_ALLOWED_ACTIONS");
  for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
    EXPECT_EQ(std::find(actions.begin(), actions.end(), refused), actions.end()) << refused;
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(dpy, dialog, &a));
  int dx = 0, dy = 0;
  Window child = None;
  XTranslateCoordinates(dpy, dialog, DefaultRootWindow(dpy), 0, 0, &dx, &dy, &child);
  platform::write_png(shotPath("vexel_x11_dialog_openbox.png"),
                      telvana::test::grab_screen(dpy, win::RECT{dx, dy, dx + a.width, dy + a.height}));
  XCloseDisplay(dpy);
  x.kill_child(vexel);
}

}  // namespace
