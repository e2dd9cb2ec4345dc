// The desktop and the overlay between processes: a wallpaper that
// outlives the process that set it (and frees its predecessor), overlay
// frames published by one process showing in another process's magenta
// window with every other pixel untouched, and the video desktop painted
// onto the background.
#include "x11_backend_fixture.h"
#include "backend/x11/desktop.h"
#include "overlay/overlay.h"

#include <X11/Xatom.h>

#include <unistd.h>

using namespace platform;
using platform::x11::X11Backend;
using std::chrono::milliseconds;

namespace {

// Neither colour can come out of frame_pixel(), whose red and green are always even, so a magenta
// or white pixel on screen is never mistaken for part of a frame.
constexpr std::uint32_t magenta = 0xFF00FF, white = 0xFFFFFF;
// Right and bottom are exclusive: the plane is 160 x 120, covering x 100 to 259 and y 100 to 219.
constexpr RECT plane{100, 100, 260, 220};  // where the publisher shows its frames

// A frame pixel names its own position (red, green) and the frame (blue).
std::uint32_t frame_pixel(int x, int y, int frame) {
  // Pixel (10, 20) of frame 3 gives red 20, green 40, blue 111. Red wraps at x = 128, so the last
  // 32 columns repeat the first ones. As 37 is odd, blue takes 256 different values before it
  // repeats, so consecutive frames always differ in it.
  return static_cast<std::uint32_t>((x * 2 & 0xFF) << 16 | (y * 2 & 0xFF) << 8 | (frame * 37 & 0xFF));
}

std::uint32_t x11test_pattern(int x, int y, int seed) {
  // For a 64 x 48 picture with seed 1 or 2 neither red (at most 254) nor green (at most 235)
  // wraps, so each position has its own colour. Blue is 40 or 80 and tells the two seeds apart.
  return static_cast<std::uint32_t>((x * 4 + seed) & 0xFF) << 16 | static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 |
         static_cast<std::uint32_t>(seed * 40 & 0xFF);
}

Surface picture(int w, int h, int seed) {
  Surface s = x11test::solid_surface(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.pixels[static_cast<std::size_t>(y) * w + x] = x11test_pattern(x, y, seed);
  return s;
}

// Publishes frames at `plane` every 20 ms until killed.
int publisher_child(const std::string&) {
  // The writer here has no X11Backend beside it, so the display is named before the first publish.
  overlay_use_display(std::getenv("DISPLAY"));
  OverlayWriter writer;
  int w = plane.right - plane.left, h = plane.bottom - plane.top;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int frame = 0;; ++frame) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = frame_pixel(x, y, frame);
    // The loop has no other way out: the child ends with 4 when publishing fails, or when the test
    // kills it.
    if (!writer.publish(px.data(), w, h, w, {plane.left, plane.top})) return 4;
    usleep(20000);
  }
}

// Sets a wallpaper ("tiled seed" or "centred seed") and ends.
int wallpaper_child(const std::string& arg) {
  char how[16] = "";
  int seed = 0;
  // The width 15 leaves room for the terminating NUL in how[16]. Each failure has its own exit
  // code, so a failed run_child() shows which step broke.
  if (std::sscanf(arg.c_str(), "%15s %d", how, &seed) != 2) return 3;
  std::string error;
  auto b = X11Backend::open(nullptr, error);
  if (!b) return 2;
  Surface s = picture(64, 48, seed);
  // Any word other than "tiled" means centred.
  bool ok = b->set_wallpaper(&s, std::string(how) == "tiled");
  return ok ? 0 : 5;
}

}  // namespace

X11_TEST_CHILDREN({{"publisher", publisher_child}, {"wallpaper", wallpaper_child}})

struct Desktop_ : x11test::BackendOnX {
  // Reads through the observer's connection, so it sees what any other client would. None means
  // the property could not be read as a pixmap.
  Pixmap root_pixmap() {
    auto v = x11::read_card32_one(observer, DefaultRootWindow(observer), XInternAtom(observer, "_XROOTPMAP_ID", False),
                                  XA_PIXMAP);
    return v ? *v : None;
  }
};

// run_child() returns the child's exit code, so by the time the screen is read the setter has
// ended and its connection is gone.
TEST_F(Desktop_, TheWallpaperOutlivesItsSetterAndReplacesTheOneBefore) {
  ASSERT_EQ(run_child("wallpaper", "tiled 1"), 0);
  Pixmap first = root_pixmap();
  ASSERT_NE(first, None);
  auto px = x11test::grab_screen(observer, 0, 0, 200, 120);
  int wrong = 0;
  // 200 x 120 spans more than three tiles across and two down, so the repeat is checked too: (70,
  // 50) must equal picture pixel (6, 2).
  for (int y = 0; y < 120; ++y)
    for (int x2 = 0; x2 < 200; ++x2) wrong += px[static_cast<std::size_t>(y) * 200 + x2] != x11test_pattern(x2 % 64, y % 48, 1);
  EXPECT_EQ(wrong, 0) << "the tiled wallpaper is not on the root after its setter ended";

  ASSERT_EQ(run_child("wallpaper", "centred 2"), 0);
  Pixmap second = root_pixmap();
  EXPECT_NE(second, first);
  // The first setter's retained pixmap went with it.
  {
    // Asking for the geometry of a freed pixmap is an X error, which by default ends the process.
    // The trap turns it into the value expected here.
    x11::ErrorTrap trap(observer);
    Window r;
    int gx, gy;
    unsigned gw, gh, gb, gd;
    XGetGeometry(observer, first, &r, &gx, &gy, &gw, &gh, &gb, &gd);
    EXPECT_NE(trap.sync_error(), 0);
  }
  // The grab starts 4 pixels before the picture on both axes, so the picture fills columns 4 to 67
  // and rows 4 to 51 of the 72 x 56 block. mid[0] is therefore plain desktop, and the other two
  // checks are the picture's first and last pixels.
  int cx = (x.width() - 64) / 2, cy = (x.height() - 48) / 2;
  auto mid = x11test::grab_screen(observer, cx - 4, cy - 4, 72, 56);
  EXPECT_EQ(mid[0], x11::kDesktopColour);
  EXPECT_EQ(mid[static_cast<std::size_t>(4) * 72 + 4], x11test_pattern(0, 0, 2));
  EXPECT_EQ(mid[static_cast<std::size_t>(51) * 72 + 67], x11test_pattern(63, 47, 2));
}

TEST_F(Desktop_, OverlayFramesFromAnotherProcessShowThroughTheMagentaOnly) {
  // Our window: magenta with a white bar across the plane's middle.
  RECT client{50, 50, 350, 250};
  WindowSpec s;
  s.rect = client;
  s.caption = "frame";
  NativeId id = backend->create_window(s);
  // The plane lies at (50, 50) to (210, 170) in client coordinates, so the bar in rows 95 to 104
  // crosses it and must stay white there.
  Surface surface = x11test::solid_surface(300, 200, magenta);
  for (int y = 95; y < 105; ++y)
    for (int x2 = 0; x2 < 300; ++x2) surface.pixels[static_cast<std::size_t>(y) * 300 + x2] = white;
  RECT all{0, 0, 300, 200};
  events.on_expose = [&](NativeId w, const RECT&) { backend->present(w, surface, {&all, 1}); };
  backend->show(id, ShowState::Normal, false);
  backend->present(id, surface, {&all, 1});

  pid_t publisher = x.spawn({x11test::self_exe()}, x11test::child_env("publisher", ""));
  // Counts the wrong pixels of a grab of the client area, and stores the blue of the first frame
  // pixel as a sign of which frame is showing, or -1 if there is none.
  auto check = [&](std::vector<std::uint32_t>& px, int* blue) {
    int wrong = 0;
    *blue = -1;
    for (int y = 0; y < 200; ++y)
      for (int x2 = 0; x2 < 300; ++x2) {
        int sx = client.left + x2, sy = client.top + y;
        std::uint32_t got = px[static_cast<std::size_t>(y) * 300 + x2];
        bool in_plane = sx >= plane.left && sx < plane.right && sy >= plane.top && sy < plane.bottom;
        std::uint32_t own = surface.pixels[static_cast<std::size_t>(y) * 300 + x2];
        if (!in_plane || own != magenta) {
          wrong += got != own;  // untouched
          continue;
        }
        // The frame on screen is unknown, but it only affects blue. Frame 0 therefore serves for
        // comparing red and green.
        std::uint32_t want = frame_pixel(sx - plane.left, sy - plane.top, 0);
        wrong += (got & 0xFFFF00) != (want & 0xFFFF00);
        if (*blue < 0) *blue = static_cast<int>(got & 0xFF);
      }
    return wrong;
  };
  std::vector<std::uint32_t> px;
  int blue1 = -1, wrong = -1;
  // The publisher only supplies frames; this process's backend draws them into its window, so it
  // has to be pumped between grabs.
  ASSERT_TRUE(x11test::pump_until(*backend, [&] {
    px = x11test::grab_screen(observer, client.left, client.top, 300, 200);
    wrong = check(px, &blue1);
    return wrong == 0;
  })) << wrong << " pixels differ";
  x11test::save_png(std::string(TELVANA_TEST_DIR) + "/x11_overlay_window.png", px, 300, 200);
  // Later frames replace it: the window is repainted as the counter moves.
  int blue2 = blue1;
  // A changed blue alone is not enough: the whole window must also be correct in the same grab.
  EXPECT_TRUE(x11test::pump_until(*backend, [&] {
    px = x11test::grab_screen(observer, client.left, client.top, 300, 200);
    return check(px, &blue2) == 0 && blue2 != blue1;
  }));
  x.kill_child(publisher);
  // An owner that has gone leaves an empty plane: the magenta comes back.
  EXPECT_TRUE(x11test::pump_until(*backend, [&] {
    px = x11test::grab_screen(observer, plane.left, plane.top, 1, 1);
    return px[0] == magenta;
  }));
}

// Here the publisher again only supplies frames, and this process's backend paints them on the
// root. The cover belongs to the observer's connection, so the backend must spare a window it did
// not create.
TEST_F(Desktop_, TheVideoDesktopPaintsTheBackgroundBehindEveryWindow) {
  Surface pink = x11test::solid_surface(32, 32, magenta);
  ASSERT_TRUE(backend->set_wallpaper(&pink, true));
  // Another client's window covers the plane's left half.
  Window cover = XCreateSimpleWindow(observer, DefaultRootWindow(observer), 90, 90, 90, 140, 0, 0, 0x00FF00);
  XMapWindow(observer, cover);
  XSync(observer, False);
  backend->overlay_on_desktop(true);
  pid_t publisher = x.spawn({x11test::self_exe()}, x11test::child_env("publisher", ""));
  int wrong = -1;
  ASSERT_TRUE(x11test::pump_until(*backend, [&] {
    // The grab reaches 20 pixels beyond the plane on every side, so paint spilling outside it is
    // counted as well.
    auto px = x11test::grab_screen(observer, 80, 80, 200, 160);
    wrong = 0;
    for (int y = 0; y < 160; ++y)
      for (int x2 = 0; x2 < 200; ++x2) {
        int sx = 80 + x2, sy = 80 + y;
        std::uint32_t got = px[static_cast<std::size_t>(y) * 200 + x2];
        bool covered = sx >= 90 && sx < 180 && sy >= 90 && sy < 230;
        bool in_plane = sx >= plane.left && sx < plane.right && sy >= plane.top && sy < plane.bottom;
        // The cover is tested first because it overlaps both other regions: it hides plane columns
        // 100 to 179 and a 10-pixel strip of wallpaper to the left, above and below.
        if (covered)
          wrong += got != 0x00FF00;
        else if (!in_plane)
          wrong += got != magenta;
        else
          wrong += (got & 0xFFFF00) != (frame_pixel(sx - plane.left, sy - plane.top, 0) & 0xFFFF00);
      }
    return wrong == 0;
  })) << wrong << " pixels differ";
  x11test::save_png(std::string(TELVANA_TEST_DIR) + "/x11_video_desktop.png",
                    x11test::grab_screen(observer, 80, 80, 200, 160), 200, 160);
  backend->overlay_on_desktop(false);
  x.kill_child(publisher);
}
