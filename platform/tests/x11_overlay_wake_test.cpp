// Which windows a playing picture wakes: another process publishes frames
// into the overlay plane, and a window of ours lies over the plane. While
// the window holds no key colour there, the frames neither wake our message
// loop nor make it put anything; once it is painted key-coloured, they do,
// and the picture shows through it.
#include "x11_backend_fixture.h"
#include "overlay/overlay.h"

#include <unistd.h>

using namespace platform;

namespace {

constexpr std::uint32_t magenta = 0xFF00FF, grey = 0x808080;
constexpr RECT plane{120, 90, 280, 210};

std::uint32_t frame_pixel(int x, int y, int frame) {
  return static_cast<std::uint32_t>((x * 3 & 0xFF) << 16 | (y * 2 & 0xFF) << 8 | (frame * 29 & 0xFF));
}

// Publishes a new frame at `plane` every 20 ms until killed.
int frames_child(const std::string&) {
  overlay_use_display(std::getenv("DISPLAY"));
  OverlayWriter writer;
  const int w = plane.right - plane.left, h = plane.bottom - plane.top;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int frame = 0;; ++frame) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = frame_pixel(x, y, frame);
    if (!writer.publish(px.data(), w, h, w, {plane.left, plane.top})) return 4;
    usleep(20000);
  }
}

}  // namespace

X11_TEST_CHILDREN({{"frames", frames_child}})

struct OverlayWakes : x11test::BackendOnX {
  OverlayReader frames;  // the plane as the test sees it, to count frames
  std::uint64_t frame_now() { return frames.state().counter; }
  unsigned long requests() { return XNextRequest(backend->connection().dpy()); }

  // Pumps our message loop while `n` more frames are published; what it
  // did meanwhile: how often the plane woke it, how many requests it made.
  struct Work {
    std::uint64_t wakes = 0;
    unsigned long requests = 0;
  };
  Work during_frames(int n) {
    const std::uint64_t until = frame_now() + static_cast<std::uint64_t>(n);
    const std::uint64_t wakes0 = backend->overlay_wakes();
    const unsigned long requests0 = requests();
    EXPECT_TRUE(x11test::pump_until(*backend, [&] { return frame_now() >= until; })) << "the frames stopped";
    return {backend->overlay_wakes() - wakes0, requests() - requests0};
  }
};

TEST_F(OverlayWakes, FramesWakeAWindowOnlyWhileItHoldsKeyColourOverThePicture) {
  // A grey window that covers the whole plane.
  RECT client{60, 40, 360, 260};
  const int w = client.right - client.left, h = client.bottom - client.top;
  WindowSpec s;
  s.rect = client;
  s.caption = "beside the picture";
  NativeId id = backend->create_window(s);
  Surface surface = x11test::solid_surface(w, h, grey);
  RECT all{0, 0, w, h};
  int exposes = 0;
  events.on_expose = [&](NativeId win, const RECT&) {
    ++exposes;
    backend->present(win, surface, {&all, 1});
  };
  backend->show(id, ShowState::Normal, false);
  backend->present(id, surface, {&all, 1});

  pid_t publisher = x.spawn({x11test::self_exe()}, x11test::child_env("frames", ""));
  ASSERT_TRUE(x11test::pump_until(*backend, [&] { return frames.state().active; })) << "no frames published";
  // The first frames: the window is looked at once (a full paint for its
  // copy, one look for key colour), then it is known to hold none.
  during_frames(5);

  const int n = 40;
  exposes = 0;
  Work keyless = during_frames(n);
  EXPECT_LE(keyless.wakes, 2u) << n << " frames woke a window that shows none of them";
  EXPECT_LE(keyless.requests, 4u) << "frames the window does not show were put to the server";
  EXPECT_EQ(exposes, 0) << "frames the window does not show repainted it";
  auto px = x11test::grab_screen(observer, plane.left, plane.top, 1, 1);
  EXPECT_EQ(px[0], grey);

  // The same window painted key-coloured: now every frame is its business.
  surface = x11test::solid_surface(w, h, magenta);
  backend->present(id, surface, {&all, 1});
  during_frames(5);
  Work keyed = during_frames(n);
  EXPECT_GE(keyed.wakes, static_cast<std::uint64_t>(n / 2)) << "frames of a key-coloured window did not wake it";
  EXPECT_GE(keyed.requests, static_cast<unsigned long>(n / 2)) << "frames of a key-coloured window were not put";
  EXPECT_TRUE(x11test::pump_until(*backend, [&] {
    px = x11test::grab_screen(observer, plane.left + 10, plane.top + 7, 1, 1);
    return (px[0] & 0xFFFF00) == (frame_pixel(10, 7, 0) & 0xFFFF00);
  })) << "the picture does not show through the key colour";
  x.kill_child(publisher);
}
