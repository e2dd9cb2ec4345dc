// The video desktop with the real programs on a private X server, with and
// without a window manager: after Ins the desktop outside every window
// shows the station's moving picture, the panel stays in front of it and
// works; after Ins again frame and picture are back above the panel and
// the desktop shows the background it had before (a wallpaper program's
// picture, a plain root colour); the panel closed in the mode stores it and
// leaves the pink wallpaper without any picture on it.
#include <gtest/gtest.h>

#include "artwork/manifest.h"
#include "backend/backend.h"
#include "gdi/png.h"

#include <win/user.h>

#include "tests/support/scratch_folder.h"
// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_tools.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using telvana::test::wait_until;
constexpr auto grab = &telvana::test::grab_screen;
constexpr std::uint32_t kKey = 0xFF00FF;
constexpr int kPanelLeft = 350, kPanelTop = 600;
const win::RECT kScreen{0, 0, 1024, 768};

win::RECT rect_of(win::HWND h) {
  win::RECT r{};
  win::GetWindowRect(h, &r);
  return r;
}

bool inside(const win::RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A background as another program leaves it on the root.
struct Background {
  const char* name;
  bool pixmap;  // a picture with the root-pixmap properties, else a plain colour
  std::uint32_t at(int x, int y) const {
    if (!pixmap) return 0x3060A0;
    return ((x / 8 + y / 8) % 2) ? 0x20A040 : static_cast<std::uint32_t>(0x101010 + (x % 64) * 0x030000);
  }
};

// Sets it the way a wallpaper program does: a pixmap of a connection of
// its own that outlives it, named by _XROOTPMAP_ID and ESETROOT_PMAP_ID;
// or the way xsetroot -solid does: the root's background colour alone.
void set_background(const std::string& display, const Background& b) {
  Display* dpy = XOpenDisplay(display.c_str());
  ASSERT_NE(dpy, nullptr);
  Window root = DefaultRootWindow(dpy);
  if (!b.pixmap) {
    XSetWindowBackground(dpy, root, b.at(0, 0));
  } else {
    const unsigned w = 64, h = 64;
    Pixmap pm = XCreatePixmap(dpy, root, w, h, static_cast<unsigned>(DefaultDepth(dpy, DefaultScreen(dpy))));
    GC gc = XCreateGC(dpy, pm, 0, nullptr);
    for (int y = 0; y < static_cast<int>(h); ++y)
      for (int x = 0; x < static_cast<int>(w); ++x) {
        XSetForeground(dpy, gc, b.at(x, y));
        XDrawPoint(dpy, pm, gc, x, y);
      }
    XFreeGC(dpy, gc);
    long id = static_cast<long>(pm);
    for (const char* prop : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
      XChangeProperty(dpy, root, XInternAtom(dpy, prop, False), XA_PIXMAP, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&id), 1);
    XSetWindowBackgroundPixmap(dpy, root, pm);
    XSetCloseDownMode(dpy, RetainPermanent);
  }
  XClearWindow(dpy, root);
  XSync(dpy, False);
  XCloseDisplay(dpy);
}

// Pixels of `shot` outside `skip` for which `bad` holds.
int count_outside(const platform::Surface& shot, const win::RECT& skip,
                  const std::function<bool(int, int, std::uint32_t)>& bad) {
  int n = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (!inside(skip, x, y) && bad(x, y, shot.row(y)[x])) ++n;
  return n;
}

platform::Surface crop(const platform::Surface& s, const win::RECT& r) {
  platform::Surface out;
  out.resize(r.right - r.left, r.bottom - r.top);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.row(y)[x] = s.row(r.top + y)[r.left + x];
  return out;
}

class VideoDesktopOnX : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_scratch.enter("marvex-desktop-e2e"));
    for (const artwork::Design& d : artwork::kDesigns) {
      m_scratch.copy_built(d.panel);
      for (const char* piece : d.pieces) m_scratch.copy_built(piece);
    }
    m_scratch.copy_built("Pink.bmp");
  }
  void TearDown() override { m_scratch.leave(HasFailure()); }

  // The shipped settings file with the panel's place and the video desktop off.
  void write_settings() {
    std::ifstream in(std::string(TELVANA_BIN_DIR) + "/MARVEX.INI");
    std::stringstream text;
    text << in.rdbuf();
    std::string ini = text.str();
    for (const char* key : {"\nPanelLeft=", "\nPanelTop=", "\nSpecialMode="}) {
      std::size_t line = ini.find(key);
      if (line != std::string::npos) ini.erase(line + 1, ini.find('\n', line + 1) - line);
    }
    std::size_t at = ini.find("[TV]\n");
    ASSERT_NE(at, std::string::npos);
    ini.insert(at + 5, "PanelLeft=" + std::to_string(kPanelLeft) + "\nPanelTop=" + std::to_string(kPanelTop) +
                           "\nWidth=320\nHeight=240\nDesign=0\nSpecialMode=1\n");
    std::ofstream(m_scratch.path() + "/MARVEX.INI") << ini;
  }

  void save(const platform::Surface& shot, const std::string& name) {
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/" + name + ".png", shot);
  }

  telvana::test::ScratchFolder m_scratch;
};

TEST_F(VideoDesktopOnX, InsMakesThePictureTheDesktopAndInsAgainGivesTheDesktopBack) {
  for (const Background& bg : {Background{"plain", false}, Background{"wm", true}}) {
    const bool wm = bg.pixmap;
    SCOPED_TRACE(wm ? "with a window manager and a wallpaper program's picture"
                    : "without a window manager, on a plain root colour");
    const std::string tag = std::string("marvex_x11_video_desktop_") + bg.name;
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    set_background(x.display(), bg);
    write_settings();
    pid_t marvex = x.spawn({std::string(TELVANA_BIN_DIR) + "/marvex"});
    ASSERT_GT(marvex, 0);
    win::HWND frame = nullptr, panel = nullptr;
    ASSERT_TRUE(wait_until(
        [&] {
          frame = win::FindWindow(nullptr, "Form7");
          return frame && win::IsWindowVisible(frame) && rect_of(frame).bottom == kPanelTop;
        },
        15s))
        << "no frame above the panel";
    panel = win::FindWindow("TForm1", "Telvana");
    ASSERT_NE(panel, nullptr);
    const win::RECT panel_rect = rect_of(panel), frame_rect = rect_of(frame);
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    auto xdotool = [&](std::vector<std::string> args) { telvana::test::xdotool(x, std::move(args)); };
    auto click = [&](int px, int py) {
      xdotool({"mousemove", std::to_string(px), std::to_string(py)});
      xdotool({"click", "1"});
    };

    // The keyboard goes to the panel: a click on its Antenna button.
    click(panel_rect.left + 180 + 8, panel_rect.top + 33 + 8);
    std::this_thread::sleep_for(600ms);
    const platform::Surface before = grab(dpy, kScreen);
    save(before, tag + "_before");
    EXPECT_EQ(count_outside(before, frame_rect, [&](int px, int py, std::uint32_t p) {
                return !inside(panel_rect, px, py) && p != bg.at(px, py);
              }),
              0)
        << "the background set first is not on the desktop";

    xdotool({"key", "Insert"});
    ASSERT_TRUE(wait_until([&] { return !win::IsWindowVisible(frame); }, 5s)) << "the frame stays";
    std::this_thread::sleep_for(1000ms);
    const platform::Surface on1 = grab(dpy, kScreen);
    std::this_thread::sleep_for(500ms);
    const platform::Surface on2 = grab(dpy, kScreen);
    save(on1, tag + "_on");
    EXPECT_EQ(count_outside(on1, panel_rect, [](int, int, std::uint32_t p) { return p == kKey; }), 0)
        << "the key colour shows on the desktop";
    EXPECT_LT(count_outside(on1, panel_rect, [&](int px, int py, std::uint32_t p) { return p == bg.at(px, py); }),
              1024 * 768 / 100)
        << "the desktop still shows its own background";
    EXPECT_GT(count_outside(on1, panel_rect, [&](int px, int py, std::uint32_t p) { return p != on2.row(py)[px]; }),
              1000)
        << "the picture on the desktop does not move";
    // The panel stands in front, as it was.
    EXPECT_EQ(crop(on1, panel_rect).pixels, crop(before, panel_rect).pixels) << "the panel is covered";

    // Its controls work: the colour temperature button turns cold.
    const win::RECT glyph{panel_rect.left + 142 + 3, panel_rect.top + 33 + 3, panel_rect.left + 142 + 14,
                          panel_rect.top + 33 + 14};
    click(panel_rect.left + 142 + 8, panel_rect.top + 33 + 8);
    EXPECT_TRUE(wait_until([&] { return grab(dpy, glyph).pixels != crop(before, glyph).pixels; }, 3s))
        << "the colour temperature button did not answer";
    save(grab(dpy, kScreen), tag + "_cold");

    // Ins again: frame and picture above the panel, the desktop as it was.
    xdotool({"key", "Insert"});
    ASSERT_TRUE(wait_until(
        [&] { return win::IsWindowVisible(frame) && rect_of(frame).bottom == kPanelTop; }, 5s))
        << "the frame is not back";
    std::this_thread::sleep_for(800ms);
    const platform::Surface off = grab(dpy, kScreen);
    save(off, tag + "_off");
    const win::RECT frame_now = rect_of(frame);
    EXPECT_EQ(count_outside(off, frame_now, [&](int px, int py, std::uint32_t p) {
                return !inside(panel_rect, px, py) && p != bg.at(px, py);
              }),
              0)
        << "the desktop did not get its background back";
    const platform::Surface interior =
        crop(off, win::RECT{frame_now.left + 9, frame_now.top + 11, frame_now.right - 10, frame_now.bottom - 11});
    int key_inside = 0;
    for (std::uint32_t p : interior.pixels) key_inside += p == kKey;
    EXPECT_EQ(key_inside, 0) << "the picture is not inside the frame";

    // On once more, then the Exit button: the mode is stored, and with the
    // programs gone the desktop shows the pink wallpaper alone, no picture left.
    xdotool({"key", "Insert"});
    ASSERT_TRUE(wait_until([&] { return !win::IsWindowVisible(frame); }, 5s)) << "the frame stays";
    std::this_thread::sleep_for(500ms);
    click(panel_rect.left + 306 + 7, panel_rect.top + 35 + 7);
    EXPECT_TRUE(x.wait_child(marvex, 10s).has_value()) << "the panel did not end";
    EXPECT_TRUE(wait_until([&] { return win::FindWindow("MARVEX", "MARVEX") == nullptr; }, 10s))
        << "the video client did not end";
    std::this_thread::sleep_for(500ms);
    const platform::Surface after = grab(dpy, kScreen);
    save(after, tag + "_exit");
    EXPECT_EQ(count_outside(after, win::RECT{}, [](int, int, std::uint32_t p) { return p != kKey; }), 0)
        << "the desktop does not show the pink wallpaper alone";
    std::ifstream ini(m_scratch.path() + "/MARVEX.INI");
    std::stringstream text;
    text << ini.rdbuf();
    EXPECT_NE(text.str().find("\nSpecialMode=0\n"), std::string::npos) << "the mode is not stored";
    XCloseDisplay(dpy);
  }
}

}  // namespace
