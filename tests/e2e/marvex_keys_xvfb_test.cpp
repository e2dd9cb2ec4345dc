// Marvex's keys with the real video client on a private X server, typed
// with xdotool: the on-screen menu drawn on the frame over the live
// picture, F8's 640 x 480 picture inside the frame, Ctrl+Ins's snapshot on
// the clipboard with the viewer shown, and a tool of the settings file
// started from the Teletext button's menu.
#include <gtest/gtest.h>

#include "artwork/manifest.h"
#include "backend/backend.h"
#include "gdi/bmp.h"
#include "gdi/png.h"

#include <win/gdi.h>
#include <win/user.h>

#include "tests/support/shipped_files.h"
// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_tools.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using telvana::test::wait_until;

using telvana::test::rect_of;

int key_pixels(const platform::Surface& s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += s.row(y)[x] == 0xFF00FF;
  return n;
}

class MarvexKeysOnX : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_scratch.enter("marvex-keys"));
    m_folder = m_scratch.path();
    for (const char* piece : artwork::kDesigns[0].pieces) m_scratch.copy_built(piece);
    m_scratch.copy_built(artwork::kDesigns[0].panel);
  }
  void TearDown() override { m_scratch.leave(HasFailure()); }

  // The shipped settings with the panel at 350, 600, a 320 x 240 picture
  // of Meridian News (channel 8) and `more` lines after them.
  void write_settings(const std::string& more = "") {
    // The first of two equal keys counts: these go in front.
    std::string ini = telvana::test::shipped_settings(
        {}, "PanelLeft=350\nPanelTop=600\nWidth=320\nHeight=240\nCurChannel=8\nDesign=0\n");
    ASSERT_FALSE(ini.empty());
    std::ofstream(m_folder + "/MARVEX.INI") << ini << more;
  }

  void start(telvana::test::Xvfb& x) {
    m_marvex = x.spawn({std::string(TELVANA_BIN_DIR) + "/marvex"});
    ASSERT_GT(m_marvex, 0);
    ASSERT_TRUE(wait_until([&] { return (m_video = win::FindWindow("MARVEX", "MARVEX")) != nullptr; }, 15s));
    ASSERT_TRUE(wait_until(
        [&] {
          m_frame = win::FindWindow(nullptr, "Form7");
          m_panel = win::FindWindow("TForm1", "Telvana");
          return m_frame && m_panel && win::IsWindowVisible(m_frame) && rect_of(m_frame).bottom == 600;
        },
        15s))
        << "no frame above the panel";
    std::this_thread::sleep_for(800ms);  // the picture values arrive, a few frames pass
  }

  // Keys to the window under a press on its left edge (a press on the
  // panel or frame surface drags, so it must not move).
  void focus(telvana::test::Xvfb& x, win::HWND window) {
    win::RECT r = rect_of(window);
    telvana::test::xdotool(x, {"mousemove", std::to_string(r.left + 3), std::to_string(r.top + 40)});
    telvana::test::xdotool(x, {"click", "1"});
  }
  void keys(telvana::test::Xvfb& x, std::vector<std::string> names) {
    names.insert(names.begin(), "key");
    telvana::test::xdotool(x, std::move(names), 300ms);
  }

  telvana::test::ScratchFolder m_scratch;
  std::string m_folder;
  pid_t m_marvex = -1;
  win::HWND m_video = nullptr, m_frame = nullptr, m_panel = nullptr;
};

// 'c' 'c' 'x' on the frame: the caption "Brightness" in aqua and the level
// bar, 51 pixels of its picture for brightness 102, float over the live
// picture; Esc takes both away again.
TEST_F(MarvexKeysOnX, TypedKeysDriveTheOnScreenMenuOverThePicture) {
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "with a window manager" : "without a window manager");
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    write_settings();
    start(x);
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    focus(x, m_frame);
    keys(x, {"c", "c", "x"});
    const win::RECT fr = rect_of(m_frame);
    ASSERT_EQ(fr.bottom - fr.top, 261);
    platform::Surface shot = telvana::test::grab_screen(dpy, fr);
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_x11_osm" + (wm ? "_wm" : "") + ".png", shot);

    // The bar's picture from its left edge, at the frame's 13, 236.
    platform::ImageResult bar = platform::load_bmp_file(std::string(TELVANA_BIN_DIR) + "/LevelBar.bmp");
    ASSERT_TRUE(bar) << bar.error;
    int same = 0;
    for (int y = 0; y < 12; ++y)
      for (int bx = 0; bx < 51; ++bx) same += shot.row(236 + y)[13 + bx] == bar.image->pixels.row(y)[bx];
    EXPECT_EQ(same, 51 * 12) << "the level bar is not where it belongs";
    // The caption's aqua letters at 14, 219; the picture all around them.
    int aqua = 0;
    for (int y = 219; y < 232; ++y)
      for (int cx = 14; cx < 80; ++cx) aqua += shot.row(y)[cx] == 0x00FFFF;
    EXPECT_GT(aqua, 40) << "no aqua caption";
    EXPECT_EQ(key_pixels(shot, 9, 11, 338 - 10, 261 - 11), 0) << "the key colour shows inside the frame";

    keys(x, {"Escape"});
    platform::Surface after = telvana::test::grab_screen(dpy, fr);
    aqua = 0;
    for (int y = 219; y < 232; ++y)
      for (int cx = 14; cx < 80; ++cx) aqua += after.row(y)[cx] == 0x00FFFF;
    EXPECT_EQ(aqua, 0) << "Esc leaves the caption";
    XCloseDisplay(dpy);
    x.kill_child(m_marvex);
  }
}

// F8 on the panel: a 640 x 480 picture, the frame 658 x 501 around it
// standing on the panel, the picture inside it everywhere.
TEST_F(MarvexKeysOnX, F8GivesA640x480PictureInsideTheFrame) {
  telvana::test::Xvfb x({.width = 1024, .height = 768});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  write_settings();
  start(x);
  focus(x, m_panel);
  keys(x, {"F8"});
  ASSERT_TRUE(wait_until(
      [&] {
        win::RECT fr = rect_of(m_frame);
        return fr.right - fr.left == 658 && fr.bottom - fr.top == 501 && fr.bottom == 600;
      },
      5s));
  const win::RECT fr = rect_of(m_frame);
  EXPECT_TRUE(wait_until(
      [&] {
        win::RECT vr = rect_of(m_video);
        return vr.left >= fr.left && vr.right <= fr.right && vr.top >= fr.top && vr.bottom <= fr.bottom;
      },
      5s))
      << "the picture is not inside the frame";
  std::this_thread::sleep_for(400ms);
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  platform::Surface shot = telvana::test::grab_screen(dpy, fr);
  platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_x11_f8.png", shot);
  EXPECT_EQ(key_pixels(shot, 9, 11, 658 - 10, 501 - 11), 0) << "the key colour shows inside the frame";
  XCloseDisplay(dpy);
  x.kill_child(m_marvex);
}

// Ctrl+Ins on the panel: the picture goes to the clipboard, as another
// program reads it, and the clipboard viewer shows.
TEST_F(MarvexKeysOnX, CtrlInsPutsThePictureOnTheClipboard) {
  telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  write_settings();
  start(x);
  focus(x, m_panel);
  keys(x, {"ctrl+Insert"});
  win::HWND viewer = nullptr;
  EXPECT_TRUE(wait_until(
      [&] { return (viewer = win::FindWindow("TForm9", nullptr)) != nullptr && win::IsWindowVisible(viewer); }, 5s))
      << "no clipboard viewer";

  ASSERT_TRUE(wait_until([] { return win::IsClipboardFormatAvailable(win::CF_DIB) != 0; }, 5s))
      << "no picture on the clipboard";
  ASSERT_TRUE(win::OpenClipboard(nullptr));
  win::HANDLE dib = win::GetClipboardData(win::CF_DIB);
  ASSERT_NE(dib, nullptr);
  ASSERT_GE(win::GlobalSize(dib), sizeof(win::BITMAPINFOHEADER));
  win::BITMAPINFOHEADER header;
  std::memcpy(&header, win::GlobalLock(dib), sizeof header);
  win::GlobalUnlock(dib);
  win::CloseClipboard();
  EXPECT_EQ(header.biWidth, 320);
  EXPECT_EQ(std::abs(header.biHeight), 240);

  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_x11_snapshot.png",
                      telvana::test::grab_screen(dpy, win::RECT{0, 0, 1024, 768}));
  XCloseDisplay(dpy);
  x.kill_child(m_marvex);
}

// A right click on the Teletext button opens the tools; T starts MTune,
// whose path holds a blank, with no arguments.
TEST_F(MarvexKeysOnX, AToolOfTheSettingsStartsFromTheTeletextButtonsMenu) {
  telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = true});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  const std::string dir = m_folder + "/tuner tools";
  std::filesystem::create_directories(dir);
  {
    std::ofstream tool(dir + "/mtune");
    tool << "#!/bin/sh\necho \"$#\" > \"" << m_folder << "/mtune-started\"\n";
  }
  std::filesystem::permissions(dir + "/mtune", std::filesystem::perms::owner_all);
  write_settings("\n[ExternalPrg]\nMTune=" + dir + "/mtune\n");
  start(x);
  // The Teletext button: 48 x 22 at 273, 8 of the panel.
  win::RECT pr = rect_of(m_panel);
  telvana::test::xdotool(x, {"mousemove", std::to_string(pr.left + 297), std::to_string(pr.top + 19)});
  telvana::test::xdotool(x, {"click", "3"}, 400ms);
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_x11_tools_menu.png",
                      telvana::test::grab_screen(dpy, win::RECT{pr.left + 150, pr.top - 40, pr.right + 150, 768}));
  XCloseDisplay(dpy);
  keys(x, {"t"});
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(m_folder + "/mtune-started"); }, 5s))
      << "the tool did not start";
  std::ifstream started(m_folder + "/mtune-started");
  std::string args;
  std::getline(started, args);
  EXPECT_EQ(args, "0");
  x.kill_child(m_marvex);
}

}  // namespace
