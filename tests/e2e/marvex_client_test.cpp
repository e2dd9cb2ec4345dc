// Marvex and the real Vexel on a private X server: the panel starts the
// video client with the current station's channel, a slider the user moves
// changes the driver's picture, and closing the panel writes the panel's
// keys before the video client writes its own.
#include <gtest/gtest.h>

#include "artwork/manifest.h"
#include "backend/backend.h"
#include "gdi/png.h"

#include <win/user.h>

#include "tests/support/shipped_files.h"
// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_tools.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kPanelLeft = 350;
constexpr int kPanelTop = 600;

using telvana::test::wait_until;
using telvana::test::xdotool;

// The arguments a process was started with.
std::vector<std::string> command_line(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string arg;
  while (std::getline(in, arg, '\0')) args.push_back(arg);
  return args;
}

// True while the process exists and has not ended.
bool running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(in, text)) return false;
  std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The mean brightness (0..255) of the screen inside a rectangle.
double brightness(Display* dpy, const win::RECT& r, const std::string& shot_path) {
  platform::Surface shot = telvana::test::grab_screen(dpy, r);
  if (shot.pixels.empty()) return -1;
  double sum = 0;
  for (std::uint32_t p : shot.pixels) sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
  platform::write_png(shot_path, shot);
  return sum / static_cast<double>(shot.pixels.size());
}

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line number of the first line starting with `prefix`, or -1.
int line_of(const std::vector<std::string>& lines, const std::string& prefix) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
  return -1;
}

// A decoy (the test binary started with DECOY_LOG set): another program's
// hidden window that claims to be the video client (caption and class
// "MARVEX", TELVANA_WINDOW naming its own process) and answers every sent
// message, writing each message number to the log.
__attribute__((constructor)) void run_decoy_if_asked() {
  const char* log = std::getenv("DECOY_LOG");
  if (!log) return;
  Display* d = XOpenDisplay(nullptr);
  if (!d) std::_Exit(2);
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 40, 40, 0, 0, 0);
  XStoreName(d, w, "MARVEX");
  XClassHint hint{const_cast<char*>("MARVEX"), const_cast<char*>("MARVEX")};
  XSetClassHint(d, w, &hint);
  long pid = ::getpid();
  XChangeProperty(d, w, XInternAtom(d, "TELVANA_WINDOW", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  Atom send = XInternAtom(d, "TELVANA_SEND", False), reply = XInternAtom(d, "TELVANA_REPLY", False);
  XSync(d, False);
  std::ofstream(std::string(log) + ".ready") << "ready";
  for (;;) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type != ClientMessage || ev.xclient.message_type != send) continue;
    if (ev.xclient.data.l[0] != 0) std::ofstream(log, std::ios::app) << ev.xclient.data.l[0] << "\n";
    XEvent r{};
    r.xclient.type = ClientMessage;
    r.xclient.window = static_cast<Window>(ev.xclient.data.l[3]);
    r.xclient.message_type = reply;
    r.xclient.format = 32;
    r.xclient.data.l[0] = ev.xclient.data.l[4];
    XSendEvent(d, r.xclient.window, False, NoEventMask, &r);
    XFlush(d);
  }
}

class MarvexWithVexel : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_scratch.enter("marvex-client"));
    telvana::test::copy_built_designs(m_scratch);
  }
  void TearDown() override { m_scratch.leave(HasFailure()); }

  std::string ini_path() const { return m_scratch.path() + "/MARVEX.INI"; }

  telvana::test::ScratchFolder m_scratch;
};

TEST_F(MarvexWithVexel, StartsTheChannelFollowsTheSliderAndClosesAfterWritingItsKeys) {
  telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  // A cable slot: the panel starts the client on channel 105 - 100 = 5.
  std::ofstream(ini_path()) << "[TV]\nRun=" << TELVANA_BIN_DIR << "/vexel\nCurChannel=105\n"
                            << "PanelLeft=" << kPanelLeft << "\nPanelTop=" << kPanelTop << "\n"
                            << "SpecialMode=1\nWidth=320\nHeight=240\n"
                            << "Station105=Cable Five\nVolume105=500\nBrightness105=60\nContrast105=100\n"
                            << "Color105=100\nColorTemp105=0\n"
                            << "[Config]\nDriver32=ATIDRV32.DLL\n";

  pid_t marvex = x.spawn({std::string(TELVANA_BIN_DIR) + "/marvex"});
  ASSERT_GT(marvex, 0);
  win::HWND video = nullptr;
  ASSERT_TRUE(wait_until([&] { return (video = win::FindWindow("MARVEX", "MARVEX")) != nullptr; }, 15s))
      << "the panel started no video client";
  win::DWORD vexel = 0;
  win::GetWindowThreadProcessId(video, &vexel);
  ASSERT_NE(vexel, 0u);
  std::vector<std::string> args = command_line(static_cast<pid_t>(vexel));
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(fs::path(args[0]).filename(), "vexel");
  EXPECT_EQ(args[1], "5");

  win::HWND frame = nullptr;
  ASSERT_TRUE(wait_until(
      [&] {
        frame = win::FindWindow(nullptr, "Form7");
        win::RECT r{};
        return frame && win::IsWindowVisible(frame) && win::GetWindowRect(frame, &r) && r.bottom == kPanelTop;
      },
      15s))
      << "no frame above the panel";
  std::this_thread::sleep_for(800ms);
  win::RECT inside{};
  win::GetWindowRect(frame, &inside);
  inside = {inside.left + 20, inside.top + 30, inside.right - 20, inside.bottom - 20};
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  double before = brightness(dpy, inside, std::string(TELVANA_TEST_DIR) + "/marvex_client_before.png");

  // The brightness slider: a click on its thumb gives it the focus, then
  // Page Up five times takes it from 60 up to 160.
  const int thumb_x = kPanelLeft + 73 + 12, thumb_y = kPanelTop + 21 + 30 - 9;
  xdotool(x, {"mousemove", std::to_string(thumb_x), std::to_string(thumb_y)});
  xdotool(x, {"click", "1"});
  for (int i = 0; i < 5; ++i) xdotool(x, {"key", "Prior"});
  std::this_thread::sleep_for(600ms);
  double after = brightness(dpy, inside, std::string(TELVANA_TEST_DIR) + "/marvex_client_after.png");
  EXPECT_GT(after, before + 20) << "the picture did not get brighter: " << before << " -> " << after;
  XCloseDisplay(dpy);

  // The Exit button.
  xdotool(x, {"mousemove", std::to_string(kPanelLeft + 313), std::to_string(kPanelTop + 42)});
  xdotool(x, {"click", "1"});
  std::optional<int> status = x.wait_child(marvex, 10s);
  ASSERT_TRUE(status.has_value()) << "the panel did not close";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(wait_until([&] { return !running(static_cast<pid_t>(vexel)); }, 10s)) << "the video client still runs";

  // Keys new to the file are added in the order they are written: the
  // panel's come before the video client's.
  std::vector<std::string> lines = lines_of(ini_path());
  int design = line_of(lines, "Design="), volume = line_of(lines, "CurrentVolume=");
  int top = line_of(lines, "Top="), left = line_of(lines, "Left=");
  ASSERT_GE(design, 0);
  ASSERT_GE(volume, 0);
  ASSERT_GE(top, 0) << "the video client wrote no geometry";
  ASSERT_GE(left, 0);
  EXPECT_LT(design, volume);
  EXPECT_LT(volume, top);
  EXPECT_LT(top, left);
  EXPECT_EQ(lines[static_cast<std::size_t>(volume)], "CurrentVolume=500");
  EXPECT_GE(line_of(lines, "CurChannel=105"), 0);
  EXPECT_GE(line_of(lines, "PanelLeft=" + std::to_string(kPanelLeft)), 0);
}

// Windows of other programs that claim to be the video client, one there
// before the panel starts and one made after, never take the remote: the
// commands and Exit's close reach the real client, which ends, and not one
// message reaches a decoy.
TEST_F(MarvexWithVexel, DecoyWindowsNeverTakeTheRemoteAndExitClosesTheRealClient) {
  telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  std::ofstream(ini_path()) << "[TV]\nRun=" << TELVANA_BIN_DIR << "/vexel\nCurChannel=1\n"
                            << "PanelLeft=" << kPanelLeft << "\nPanelTop=" << kPanelTop << "\n"
                            << "SpecialMode=1\nStation1=One\nVolume1=500\n[Config]\nDriver32=ATIDRV32.DLL\n";
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  const std::string exe(self, static_cast<std::size_t>(n));
  auto start_decoy = [&](const std::string& name) {
    const std::string log = m_scratch.path() + "/" + name + ".log";
    pid_t pid = x.spawn({exe}, {"DECOY_LOG=" + log});
    EXPECT_TRUE(wait_until([&] { return fs::exists(log + ".ready"); }, 10s)) << name;
    return std::make_pair(pid, log);
  };
  auto before = start_decoy("before");

  pid_t marvex = x.spawn({std::string(TELVANA_BIN_DIR) + "/marvex"});
  ASSERT_GT(marvex, 0);
  ASSERT_TRUE(wait_until([&] { return win::FindWindow(nullptr, "Form7") != nullptr; }, 15s)) << "the panel did not start";
  auto after = start_decoy("after");
  // Commands after the second decoy appeared: the brightness slider, as
  // in the test above.
  xdotool(x, {"mousemove", std::to_string(kPanelLeft + 73 + 12), std::to_string(kPanelTop + 21 + 30 - 9)});
  xdotool(x, {"click", "1"});
  for (int i = 0; i < 3; ++i) xdotool(x, {"key", "Prior"});
  std::this_thread::sleep_for(500ms);

  xdotool(x, {"mousemove", std::to_string(kPanelLeft + 313), std::to_string(kPanelTop + 42)});
  xdotool(x, {"click", "1"});
  auto t0 = std::chrono::steady_clock::now();
  std::optional<int> status = x.wait_child(marvex, 10s);
  ASSERT_TRUE(status.has_value()) << "the panel did not close";
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
  // Every window of class MARVEX left belongs to a decoy.
  auto only_decoys_left = [&] {
    for (win::HWND h = nullptr; (h = win::FindWindowEx(nullptr, h, "MARVEX", nullptr)) != nullptr;) {
      win::DWORD pid = 0;
      win::GetWindowThreadProcessId(h, &pid);
      if (pid != static_cast<win::DWORD>(before.first) && pid != static_cast<win::DWORD>(after.first)) return false;
    }
    return true;
  };
  EXPECT_TRUE(wait_until(only_decoys_left, 10s))
      << "the real video client still runs";
  for (const auto& decoy : {before, after}) {
    EXPECT_FALSE(fs::exists(decoy.second)) << "a decoy got messages: " << decoy.second;
    EXPECT_TRUE(running(decoy.first)) << "a decoy was closed";
    x.kill_child(decoy.first);
  }
}

}  // namespace
