// The desktop background between programs: what another program left on
// the root is read (a wallpaper program's pixmap, a plain colour) and a
// wallpaper of ours is known as ours; setting no wallpaper gives back the
// background from before the first wallpaper of ours, also from a later
// process; and the video desktop's picture on the root follows windows
// that move and close over it and goes when its painter is killed.
#include "x11_backend_fixture.h"
#include "registry/registry.h"
#include "gdi/bmp.h"
#include "overlay/overlay.h"
#include "test_support.h"
#include "tests/support/x11_root_background.h"

#include <win/wallpaper.h>


#include <csignal>
#include <unistd.h>

using namespace platform;
using platform::x11::X11Backend;
using std::chrono::milliseconds;

namespace {

constexpr std::uint32_t magenta = 0xFF00FF, cover_colour = 0x00C000;
constexpr RECT plane{100, 100, 260, 220};

std::uint32_t frame_pixel(int x, int y, int frame) {
  return static_cast<std::uint32_t>((x * 2 & 0xFF) << 16 | (y * 2 & 0xFF) << 8 | (frame * 37 & 0xFF));
}

// A wallpaper program's picture: 0x3060A0 and 0xC08020 squares of 8.
std::uint32_t their_pattern(int x, int y) { return ((x / 8 + y / 8) % 2) ? 0xC08020 : 0x3060A0; }

// Sets the background as a wallpaper program does (its picture), or as
// xsetroot -solid does.
void set_their_background(const std::string& display, bool pixmap) {
  ASSERT_TRUE(pixmap ? telvana::test::set_root_picture(display, 16, 16, their_pattern)
                     : telvana::test::set_root_colour(display, 0x3060A0));
}

// Paints the video desktop: frames at `plane` every 20 ms, onto the root,
// until killed.
int painter_child(const std::string&) {
  std::string error;
  auto b = X11Backend::open(nullptr, error);
  if (!b) return 2;
  x11test::RecordingEvents events;
  b->set_events(&events);
  b->overlay_on_desktop(true);
  OverlayWriter writer;
  int w = plane.right - plane.left, h = plane.bottom - plane.top;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int frame = 0;; ++frame) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = frame_pixel(x, y, frame);
    if (!writer.publish(px.data(), w, h, w, {plane.left, plane.top})) return 4;
    b->pump(b->now_ms() + 20);
  }
}

// A later program that asks for no wallpaper.
int no_wallpaper_child(const std::string&) {
  char none[] = "";
  return win::SystemParametersInfo(win::SPI_SETDESKWALLPAPER, 1, none, win::SPIF_UPDATEINIFILE) ? 0 : 5;
}

}  // namespace

X11_TEST_CHILDREN({{"painter", painter_child}, {"no_wallpaper", no_wallpaper_child}})

struct Background_ : x11test::BackendOnX {
  // Pixels of the screen rectangle `r` for which `bad` holds.
  int count(const RECT& r, const std::function<bool(int, int, std::uint32_t)>& bad) {
    int w = r.right - r.left, h = r.bottom - r.top, n = 0;
    auto px = x11test::grab_screen(observer, r.left, r.top, w, h);
    for (int y = 0; y < h; ++y)
      for (int x2 = 0; x2 < w; ++x2) n += bad(r.left + x2, r.top + y, px[static_cast<std::size_t>(y) * w + x2]);
    return n;
  }
};

TEST_F(Background_, WhatAnotherProgramLeftIsReadAndOursIsKnown) {
  Surface got;
  set_their_background(x.display(), false);
  EXPECT_FALSE(backend->read_desktop_background(got));
  ASSERT_EQ(got.width, x.width());
  ASSERT_EQ(got.height, x.height());
  int wrong = 0;
  for (std::uint32_t p : got.pixels) wrong += p != 0x3060A0;
  EXPECT_EQ(wrong, 0) << "the plain root colour";

  set_their_background(x.display(), true);
  EXPECT_FALSE(backend->read_desktop_background(got));
  ASSERT_EQ(got.width, x.width());
  wrong = 0;
  for (int y = 0; y < got.height; y += 7)
    for (int x2 = 0; x2 < got.width; x2 += 5) wrong += got.row(y)[x2] != their_pattern(x2 % 16, y % 16);
  EXPECT_EQ(wrong, 0) << "the wallpaper program's picture, tiled as the server tiles it";

  Surface pink = x11test::solid_surface(32, 32, magenta);
  ASSERT_TRUE(backend->set_wallpaper(&pink, true));
  EXPECT_TRUE(backend->read_desktop_background(got));

  // Another program replaces ours: it is theirs again.
  set_their_background(x.display(), true);
  EXPECT_FALSE(backend->read_desktop_background(got));
  EXPECT_EQ(got.row(9)[1], their_pattern(1, 9));
}

TEST_F(Background_, NoWallpaperGivesBackTheBackgroundFromBeforeTheFirstOfOurs) {
  testing_support::TempDir dir;
  testing_support::ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
  testing_support::ScopedCwd cwd(dir.path());
  ASSERT_TRUE(write_bmp(dir / "Pink.bmp", x11test::solid_surface(40, 40, magenta)));
  ASSERT_TRUE(registry::write_string("HKEY_CURRENT_USER\\Control Panel\\desktop", "TileWallPaper", "1"));
  platform::use_backend(std::move(backend));
  set_their_background(x.display(), true);
  auto shows = [&](const std::function<std::uint32_t(int, int)>& want) {
    return count(RECT{0, 0, 400, 300}, [&](int px, int py, std::uint32_t p) { return p != want(px, py); }) == 0;
  };
  auto pink = [](int, int) { return magenta; };
  char name[] = ".\\Pink.bmp", none[] = "";

  // Twice: the second replaces a wallpaper of ours, which is no reason to
  // forget theirs.
  ASSERT_TRUE(win::SystemParametersInfo(win::SPI_SETDESKWALLPAPER, 1, name, win::SPIF_UPDATEINIFILE));
  ASSERT_TRUE(win::SystemParametersInfo(win::SPI_SETDESKWALLPAPER, 1, name, win::SPIF_UPDATEINIFILE));
  EXPECT_TRUE(shows(pink));
  // A program started later gives it back.
  ASSERT_EQ(run_child("no_wallpaper"), 0);
  EXPECT_TRUE(shows(their_pattern)) << "their picture is not back";
  char recorded[256] = "x";
  win::SystemParametersInfo(win::SPI_GETDESKWALLPAPER, sizeof recorded, recorded, 0);
  EXPECT_STREQ(recorded, "");

  // Now a plain colour: that is what comes back next time.
  set_their_background(x.display(), false);
  ASSERT_TRUE(win::SystemParametersInfo(win::SPI_SETDESKWALLPAPER, 1, name, win::SPIF_UPDATEINIFILE));
  EXPECT_TRUE(shows(pink));
  ASSERT_TRUE(win::SystemParametersInfo(win::SPI_SETDESKWALLPAPER, 1, none, win::SPIF_UPDATEINIFILE));
  EXPECT_TRUE(shows([](int, int) { return 0x3060A0u; })) << "the plain colour is not back";
}

TEST_F(Background_, ThePictureOnTheRootFollowsWindowsOverItAndGoesWithAKilledPainter) {
  Surface pink = x11test::solid_surface(32, 32, magenta);
  ASSERT_TRUE(backend->set_wallpaper(&pink, true));
  Window cover = XCreateSimpleWindow(observer, DefaultRootWindow(observer), 90, 90, 90, 80, 0, 0, cover_colour);
  XMapWindow(observer, cover);
  XSync(observer, False);
  pid_t painter = x.spawn({x11test::self_exe()}, x11test::child_env("painter", ""));
  // Covered parts show the cover, the rest of the plane the picture, the
  // desktop around it the wallpaper.
  auto scene = [&](const RECT& c) {
    return [&, c](int px, int py, std::uint32_t p) {
      bool covered = px >= c.left && px < c.right && py >= c.top && py < c.bottom;
      bool in_plane = px >= plane.left && px < plane.right && py >= plane.top && py < plane.bottom;
      if (covered) return p != cover_colour;
      if (!in_plane) return p != magenta;
      return (p & 0xFFFF00) != (frame_pixel(px - plane.left, py - plane.top, 0) & 0xFFFF00);
    };
  };
  const RECT area{60, 60, 320, 280};
  int wrong = -1;
  EXPECT_TRUE(x11test::pump_until(*backend, [&] { return (wrong = count(area, scene({90, 90, 180, 170}))) == 0; }))
      << wrong << " pixels differ at the start";
  // Moved over the plane's other corner and beyond it: where it was, the
  // picture again; where it is, the window.
  XMoveWindow(observer, cover, 200, 160);
  XSync(observer, False);
  EXPECT_TRUE(x11test::pump_until(*backend, [&] { return (wrong = count(area, scene({200, 160, 290, 240}))) == 0; }))
      << wrong << " pixels differ after the move";
  XRaiseWindow(observer, cover);
  XDestroyWindow(observer, cover);
  XSync(observer, False);
  EXPECT_TRUE(x11test::pump_until(*backend, [&] { return (wrong = count(area, scene({0, 0, 0, 0}))) == 0; }))
      << wrong << " pixels differ after the close";
  x11test::save_png(std::string(TELVANA_TEST_DIR) + "/x11_root_picture.png",
                    x11test::grab_screen(observer, area.left, area.top, 260, 220), 260, 220);

  // Killed, it cannot take its picture away: this process, which saw the
  // picture run, does.
  x11test::pump_for(*backend, milliseconds(400));
  kill(painter, SIGKILL);
  x.wait_child(painter, milliseconds(5000));
  EXPECT_TRUE(x11test::pump_until(*backend, [&] {
    return (wrong = count(area, [](int, int, std::uint32_t p) { return p != magenta; })) == 0;
  })) << wrong << " pixels of the picture are left";
}
