// telvana-remote and MPRIS against the real panel and video client on a
// private X server and a private session bus: a station switch seen on the
// screen, the status lines, the exit codes, and the media player's Next,
// Volume and Metadata.
#include <gtest/gtest.h>

#include "artwork/manifest.h"
#include "gdi/png.h"

#include <win/user.h>

#include "tests/support/shipped_files.h"
// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_tools.h"

#include <spawn.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using telvana::test::wait_until;

constexpr int kPanelLeft = 350;
constexpr int kPanelTop = 600;

struct Outcome {
  int status = -1;  // exit status, -1 when it did not end normally
  std::string out, err;
};

// Runs a program to its end with the test's environment plus `env`,
// collecting what it prints.
Outcome run(std::vector<std::string> argv, const std::vector<std::string>& env = {}) {
  // Each stream gets its own pipe, so a test can check that an error line went to stderr and that
  // stdout stayed empty.
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addclose(&fa, err[0]);
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  envs.insert(envs.end(), env.begin(), env.end());
  // The pointer arrays are filled only once the strings are complete, because they point into them
  // and a growing vector could move its strings. Both arrays end in a null pointer, as posix_spawn
  // requires.
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // The parent's copies of the write ends must go before the reading starts. While one stays open,
  // read never reports the end of the stream and drain would block forever. This also holds when
  // the spawn failed: both drains then return at once.
  close(out[1]);
  close(err[1]);
  Outcome r;
  auto drain = [](int fd, std::string& to) {
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) to.append(buf, static_cast<std::size_t>(n));
    close(fd);
  };
  // Both pipes are read at the same time. Reading them one after the other could hang: a child
  // that fills the unread pipe stops in write and never closes the pipe being read.
  std::thread t([&] { drain(err[0], r.err); });
  drain(out[0], r.out);
  // The thread writes r.err, so it has to finish before r is returned.
  t.join();
  // Without a child there is nothing to wait for, and status stays -1, which no expected exit code
  // matches.
  if (rc != 0) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string remote() { return std::string(TELVANA_BIN_DIR) + "/telvana-remote"; }

// A session bus of the test's own: dbus-daemon prints its address and
// ends with the test.
class PrivateBus {
 public:
  PrivateBus() {
    int fds[2];
    if (pipe(fds) != 0) return;
    // The daemon inherits the pipe's write end under the same descriptor number and prints there:
    // with fds[1] at 7 the argument is --print-address=7.
    std::string fd = "--print-address=" + std::to_string(fds[1]);
    const char* argv[] = {"/usr/bin/dbus-daemon", "--session", "--nofork", fd.c_str(), nullptr};
    // A failed spawn leaves m_pid at 0, so ok() is false and the destructor signals no process.
    if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = 0;
    // Closed before the read below, so that a daemon that dies early, or was never started, gives
    // an end of stream instead of a hang.
    close(fds[1]);
    char buf[512];
    // Blocks until the daemon has printed its address, so a constructed object is either ready to
    // use or reports false from ok(). The newline after the address is stripped below, since env()
    // puts the text into a variable as it is.
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n > 0) m_address.assign(buf, static_cast<std::size_t>(n));
    while (!m_address.empty() && m_address.back() == '\n') m_address.pop_back();
  }
  ~PrivateBus() {
    // Waiting after the signal reaps the daemon, so each pass of a test ends with its bus really
    // gone.
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  std::string env() const { return "DBUS_SESSION_BUS_ADDRESS=" + m_address; }
  bool ok() const { return m_pid > 0 && !m_address.empty(); }

 private:
  pid_t m_pid = 0;
  std::string m_address;
};

// Picks the value out of lines of the form "key value". In "station 8\nband antenna\n" the key
// "station" is found at 0 and the line ends at 9, so one character from position 8 is taken: "8".
// On a last line without a newline the length becomes huge and substr clamps it to the rest of the
// text. An absent key gives "".
std::string status_value(const std::string& status, const std::string& key) {
  std::size_t at = status.find(key + " ");
  if (at == std::string::npos) return "";
  std::size_t end = status.find('\n', at);
  return status.substr(at + key.size() + 1, end - at - key.size() - 1);
}

class RemoteOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_scratch.enter("telvana-remote"));
    telvana::test::copy_built_designs(m_scratch);
    // The shipped settings file, with the panel's place and the first
    // station replaced: Kino Aurora (5) and Meridian News (8) have pictures.
    std::string ini = telvana::test::shipped_settings(
        {"PanelLeft", "PanelTop", "CurChannel"}, "PanelLeft=" + std::to_string(kPanelLeft) + "\nPanelTop=" +
                                                     std::to_string(kPanelTop) +
                                                     "\nCurChannel=5\nWidth=320\nHeight=240\n");
    ASSERT_FALSE(ini.empty());
    // The settings have to be on disk before a test starts the panel. The temporary stream closes
    // at the end of this statement, which flushes the file.
    std::ofstream(m_scratch.path() + "/MARVEX.INI") << ini;
  }
  void TearDown() override { m_scratch.leave(HasFailure()); }

  telvana::test::ScratchFolder m_scratch;
};

TEST_F(RemoteOnX, WithoutAPanelEveryActionFailsWithOneLine) {
  telvana::test::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  // Exit code 3 stands for no panel and 2 for a bad action. The unknown action below must give 2
  // although no panel runs here either, so the action's name is checked before the panel is looked
  // for.
  for (const char* action : {"status", "next"}) {
    Outcome r = run({remote(), action});
    EXPECT_EQ(r.status, 3) << action;
    EXPECT_EQ(r.err, "telvana-remote: no Telvana panel is running on this display\n");
    EXPECT_EQ(r.out, "");
  }
  Outcome r = run({remote(), "rewind"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "telvana-remote: unknown action 'rewind' (see --help)\n");
  r = run({remote(), "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: telvana-remote ACTION"), std::string::npos);
}

TEST_F(RemoteOnX, DrivesTheRealPanelFromTheCommandLineAndTheSessionBus) {
  // Each pass has its own X server, bus and panel, while the scratch folder is shared by both. The
  // tag set below keeps the pictures of the two passes apart.
  for (bool window_manager : {false, true}) {
    SCOPED_TRACE(window_manager ? "with openbox" : "without a window manager");
    telvana::test::Xvfb x({.window_manager = window_manager});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << "no dbus-daemon";
    // The runtime folder points into the scratch folder, which is where the logo file is looked
    // for further down.
    pid_t marvex = x.spawn({std::string(TELVANA_BIN_DIR) + "/marvex"},
                           {bus.env(), "XDG_RUNTIME_DIR=" + m_scratch.path()});
    ASSERT_GT(marvex, 0);
    // A ping that exits with 0 is the sign that the panel takes commands. Each poll runs the whole
    // command line program once.
    ASSERT_TRUE(wait_until([] { return run({remote(), "ping"}).status == 0; }, 15s)) << "no panel answers";
    win::HWND frame = nullptr;
    // The assignment inside the condition keeps the handle of the last poll, so frame is valid for
    // the code below once the wait succeeds.
    ASSERT_TRUE(wait_until([&] { return (frame = win::FindWindow(nullptr, "Form7")) && win::IsWindowVisible(frame); },
                           15s));
    std::this_thread::sleep_for(800ms);
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    win::RECT inside{};
    win::GetWindowRect(frame, &inside);
    // Twenty pixels are taken off each side, so that the comparison covers the picture and not the
    // window's edge.
    inside = {inside.left + 20, inside.top + 20, inside.right - 20, inside.bottom - 20};
    platform::Surface before = telvana::test::grab_screen(dpy, inside);

    Outcome r = run({remote(), "station", "8"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::this_thread::sleep_for(600ms);
    platform::Surface after = telvana::test::grab_screen(dpy, inside);
    std::string tag = window_manager ? "_wm" : "";
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/remote_station_before" + tag + ".png", before);
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/remote_station_after" + tag + ".png", after);
    // The loop below indexes both surfaces with one counter, so unequal sizes must end the test
    // here.
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    std::size_t differing = 0;
    // Each comparison adds 0 or 1. Of 60000 pixels, more than 20000 would have to differ, so a
    // small change such as a redrawn label is not taken for a new picture.
    for (std::size_t i = 0; i < before.pixels.size(); ++i) differing += before.pixels[i] != after.pixels[i];
    EXPECT_GT(differing, before.pixels.size() / 3) << "the picture in the frame did not change with the station";

    r = run({remote(), "status"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(status_value(r.out, "station"), "8");
    EXPECT_EQ(status_value(r.out, "band"), "antenna");
    EXPECT_EQ(status_value(r.out, "mode"), "normal");

    // The media player: Metadata names the station, Next switches, Volume
    // sets the slider.
    const std::string dest = "--dest=org.mpris.MediaPlayer2.telvana";
    // Puts the fixed part of a dbus-send call in front of the member and its arguments. The bus
    // address is passed to this call so that it reaches the test's own bus.
    auto bus_call = [&](std::vector<std::string> args) {
      args.insert(args.begin(), {"/usr/bin/dbus-send", "--session", "--print-reply", dest, "/org/mpris/MediaPlayer2"});
      return run(args, {bus.env()});
    };
    auto get = [&](const std::string& property) {
      return bus_call({"org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player",
                       "string:" + property});
    };
    r = get("Metadata");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("string \"Meridian News\""), std::string::npos) << r.out;
    // Its logo as a picture file for the desktop's player widgets.
    const std::string art = m_scratch.path() + "/telvana-logo-8.png";
    EXPECT_NE(r.out.find("string \"file://" + art + "\""), std::string::npos) << r.out;
    // The file is read right after the Metadata reply, so it must be complete by the time its
    // address is handed out.
    std::ifstream art_file(art, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(art_file)), std::istreambuf_iterator<char>());
    platform::ImageResult logo = platform::decode_png(bytes);
    ASSERT_TRUE(logo) << art << ": " << logo.error;
    EXPECT_EQ(logo.image->pixels.width, 128);
    EXPECT_EQ(logo.image->pixels.height, 64);
    r = bus_call({"org.mpris.MediaPlayer2.Player.Previous"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Previous goes from 8 straight to 5, the other station prepared in SetUp, and not to 7.
    EXPECT_NE(get("Metadata").out.find("string \"Kino Aurora\""), std::string::npos);
    EXPECT_EQ(status_value(run({remote(), "status"}).out, "station"), "5");
    r = bus_call({"org.freedesktop.DBus.Properties.Set", "string:org.mpris.MediaPlayer2.Player", "string:Volume",
                  "variant:double:0.25"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The bus counts volume from 0 to 1 and the status line in thousandths: 0.25 reads as 250. The
    // "+10" below is ten percent of the full range, so 0.25 becomes 0.35.
    EXPECT_EQ(status_value(run({remote(), "status"}).out, "volume"), "250");
    EXPECT_NE(get("Volume").out.find("double 0.25"), std::string::npos);
    r = run({remote(), "volume", "+10"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(get("Volume").out.find("double 0.35"), std::string::npos);

    // PlayPause mutes and restores, as the keys 'q' and 'a'.
    r = bus_call({"org.mpris.MediaPlayer2.Player.PlayPause"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(status_value(run({remote(), "status"}).out, "muted"), "yes");
    EXPECT_NE(get("PlaybackStatus").out.find("string \"Paused\""), std::string::npos);
    r = bus_call({"org.mpris.MediaPlayer2.Player.PlayPause"});
    // The second PlayPause must bring back the level from before the mute: 250 plus the 100 added
    // by "+10".
    EXPECT_EQ(status_value(run({remote(), "status"}).out, "volume"), "350");

    // The snapshot: the picture from the clipboard as a PNG of the video's size.
    const std::string shot = m_scratch.path() + "/shot" + tag + ".png";
    r = run({remote(), "snapshot", shot});
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream shot_file(shot, std::ios::binary);
    std::vector<std::uint8_t> shot_bytes((std::istreambuf_iterator<char>(shot_file)), std::istreambuf_iterator<char>());
    platform::ImageResult picture = platform::decode_png(shot_bytes);
    ASSERT_TRUE(picture) << shot << ": " << picture.error;
    // The size is the Width and Height that SetUp wrote to the settings.
    EXPECT_EQ(picture.image->pixels.width, 320);
    EXPECT_EQ(picture.image->pixels.height, 240);
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/remote_snapshot" + tag + ".png", picture.image->pixels);

    XCloseDisplay(dpy);
    r = run({remote(), "quit"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::optional<int> status = x.wait_child(marvex, 15s);
    ASSERT_TRUE(status) << "the panel did not end after quit";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    // The panel's own exit does not show that the video client has gone, so its window is polled
    // for separately.
    EXPECT_TRUE(wait_until([] { return win::FindWindow("MARVEX", "MARVEX") == nullptr; }, 10s))
        << "the video client stayed";
  }
}

}  // namespace
