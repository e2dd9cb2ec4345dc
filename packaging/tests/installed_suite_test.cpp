// The installed suite, started as a user starts it: through its launcher,
// on a private X server with a window manager, in a fresh home. The panel
// comes up with the picture in its frame (the video client found its
// capture driver in the private library folder, every picture came from
// share/), and a second launch keeps what the user changed in the settings.
//
// The build is installed into a scratch prefix first; with
// TELVANA_INSTALLED_PREFIX set (/usr after the Debian package is installed)
// the suite already installed there is used instead.
#include <gtest/gtest.h>

#include "gdi/png.h"

#include <win/user.h>

#include "tests/support/scratch_folder.h"
// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_tools.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using telvana::test::wait_until;

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of a key in the file's text ("" when missing).
std::string key_value(const std::string& ini, const std::string& key) {
  std::size_t at = ini.find("\n" + key + "=");
  if (at == std::string::npos) return {};
  at += key.size() + 2;
  return ini.substr(at, ini.find_first_of("\r\n", at) - at);
}

void set_key(std::string& ini, const std::string& key, const std::string& value) {
  std::size_t at = ini.find("\n" + key + "=");
  ASSERT_NE(at, std::string::npos) << key;
  std::size_t end = ini.find('\n', at + 1);
  ini.replace(at + 1, end - at - 1, key + "=" + value);
}

// Mean distance from the mean colour, and key-coloured pixels, in a shot.
struct Look {
  double spread = 0;
  int key_pixels = 0;
};
Look look(const platform::Surface& s) {
  double n = 0, r = 0, g = 0, b = 0;
  Look out;
  for (std::uint32_t p : s.pixels) {
    r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF, n += 1;
    if ((p & 0xFFFFFF) == 0xFF00FF) ++out.key_pixels;
  }
  if (n == 0) return out;
  r /= n, g /= n, b /= n;
  for (std::uint32_t p : s.pixels)
    out.spread += std::fabs(((p >> 16) & 0xFF) - r) + std::fabs(((p >> 8) & 0xFF) - g) + std::fabs((p & 0xFF) - b);
  out.spread /= n;
  return out;
}

using telvana::test::rect_of;

class InstalledSuite : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_scratch.enter("telvana-installed"));
    if (const char* given = std::getenv("TELVANA_INSTALLED_PREFIX"); given && *given) {
      m_prefix = given;
    } else {
      m_prefix = m_scratch.path() + "/usr";
      std::string build = std::filesystem::path(TELVANA_BIN_DIR).parent_path().string();
      std::string command = std::string("\"") + TELVANA_CMAKE + "\" --install \"" + build + "\" --prefix \"" +
                            m_prefix + "\" >\"" + m_scratch.path() + "/install.log\" 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0) << read_text(m_scratch.path() + "/install.log");
    }
    m_launcher = m_prefix + "/bin/telvana";
    ASSERT_TRUE(std::filesystem::exists(m_launcher)) << m_launcher;
    m_work = m_scratch.path() + "/data/telvana";
    m_env = {"XDG_DATA_HOME=" + m_scratch.path() + "/data", "HOME=" + m_scratch.path() + "/home"};
  }
  void TearDown() override { m_scratch.leave(HasFailure()); }

  // Starts the suite through the launcher and waits for the panel, its
  // frame and a few frames of the picture.
  pid_t launch(telvana::test::Xvfb& x) {
    pid_t pid = x.spawn({m_launcher}, m_env);
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(wait_until([&] { return (m_video = win::FindWindow("MARVEX", "MARVEX")) != nullptr; }, 20s))
        << "no video window";
    EXPECT_TRUE(wait_until(
        [&] {
          m_panel = win::FindWindow(nullptr, "Telvana");
          m_frame = win::FindWindow(nullptr, "Form7");
          return m_panel && m_frame && win::IsWindowVisible(m_panel) && win::IsWindowVisible(m_frame);
        },
        20s))
        << "no panel with its frame";
    std::this_thread::sleep_for(1s);
    return pid;
  }

  // Ends the suite with the panel's Exit button, as a user does.
  void exit_with_button(telvana::test::Xvfb& x, pid_t pid) {
    win::RECT p = rect_of(m_panel);
    telvana::test::xdotool(x, {"mousemove", std::to_string(p.left + 313), std::to_string(p.top + 42)});
    telvana::test::xdotool(x, {"click", "1"});
    auto status = x.wait_child(pid, 15s);
    ASSERT_TRUE(status.has_value()) << "the panel did not close on its Exit button";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    ASSERT_TRUE(wait_until([] { return win::FindWindow("MARVEX", "MARVEX") == nullptr; }, 10s))
        << "the video client stayed";
  }

  telvana::test::ScratchFolder m_scratch;
  std::string m_prefix, m_launcher, m_work;
  std::vector<std::string> m_env;
  win::HWND m_video = nullptr, m_panel = nullptr, m_frame = nullptr;
};

TEST_F(InstalledSuite, StartsThroughTheLauncherAndKeepsTheUsersSettings) {
  telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(x.display().c_str()), XCloseDisplay);
  ASSERT_NE(connection, nullptr);
  Display* dpy = connection.get();

  // First launch: the working folder is made, the picture runs in the frame.
  pid_t first = launch(x);
  ASSERT_FALSE(HasFailure());
  const std::string settings = m_work + "/MARVEX.INI";
  EXPECT_EQ(key_value(read_text(settings), "Run"), m_prefix + "/bin/vexel");
  EXPECT_TRUE(std::filesystem::is_symlink(m_work + "/Panel.bmp"));
  platform::write_png(std::string(TELVANA_TEST_DIR) + "/installed_suite.png", telvana::test::grab_screen(dpy, {0, 0, 1024, 768}));
  win::RECT fr = rect_of(m_frame);
  Look picture = look(telvana::test::grab_screen(dpy, {fr.left + 9, fr.top + 11, fr.right - 10, fr.bottom - 11}));
  EXPECT_EQ(picture.key_pixels, 0) << "the key colour shows inside the frame: no picture";
  EXPECT_GT(picture.spread, 10.0) << "the frame's interior is one flat colour";
  Look panel = look(telvana::test::grab_screen(dpy, rect_of(m_panel)));
  EXPECT_GT(panel.spread, 10.0) << "the panel shows no pictures";

  // The video client runs the installed capture driver from the private folder.
  win::DWORD video_pid = 0;
  win::GetWindowThreadProcessId(m_video, &video_pid);
  ASSERT_NE(video_pid, 0u);
  std::string maps = read_text("/proc/" + std::to_string(video_pid) + "/maps");
  std::string driver = std::filesystem::weakly_canonical(m_prefix + "/" TELVANA_INSTALL_LIBDIR "/atidrv32.so").string();
  EXPECT_NE(maps.find(driver), std::string::npos) << "the video client did not load " << driver;

  exit_with_button(x, first);
  ASSERT_FALSE(HasFailure());

  // The user edits the settings: a station's name and the panel's place.
  std::string ini = read_text(settings);
  set_key(ini, "Station1", "My Own Station");
  set_key(ini, "PanelLeft", "120");
  set_key(ini, "PanelTop", "500");
  std::ofstream(settings) << ini;

  // Second launch: the settings file is the user's, and the panel stands
  // where the user put it.
  pid_t second = launch(x);
  ASSERT_FALSE(HasFailure());
  win::RECT p = rect_of(m_panel);
  EXPECT_EQ(p.left, 120);
  EXPECT_EQ(p.top, 500);
  EXPECT_EQ(key_value(read_text(settings), "Station1"), "My Own Station");
  platform::write_png(std::string(TELVANA_TEST_DIR) + "/installed_suite_second.png",
                      telvana::test::grab_screen(dpy, {0, 0, 1024, 768}));
  exit_with_button(x, second);
  EXPECT_EQ(key_value(read_text(settings), "Station1"), "My Own Station");
}

}  // namespace
