// Marvex with the real video client on a private X server, with and
// without a window manager: the skinned frame stands above the panel with
// the station's picture inside it, after a drag of the locked panel frame
// and picture stand above the panel's new place, and the picture follows
// the frame dragged on its own; preview mode shows four stations at once
// and one of them live.
#include <gtest/gtest.h>

#include "artwork/manifest.h"
#include "backend/backend.h"
#include "gdi/bmp.h"
#include "gdi/png.h"

#include <win/user.h>

#include "tests/support/shipped_files.h"
// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_command_recorder.h"
#include "tests/support/x11_tools.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using telvana::test::wait_until;
constexpr auto grab = &telvana::test::grab_screen;

// Key-coloured pixels and the mean distance from the mean colour inside
// [x0, x1) x [y0, y1) of a shot.
struct Area {
  int key_pixels = 0;
  double spread = 0;
};
Area area(const platform::Surface& s, int x0, int y0, int x1, int y1) {
  double n = 0, r = 0, g = 0, b = 0, key = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      std::uint32_t p = s.row(y)[x];
      r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF, n += 1;
      if (p == 0xFF00FF) key += 1;
    }
  r /= n, g /= n, b /= n;
  double spread = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      std::uint32_t p = s.row(y)[x];
      spread += std::fabs(((p >> 16) & 0xFF) - r) + std::fabs(((p >> 8) & 0xFF) - g) + std::fabs((p & 0xFF) - b);
    }
  return {static_cast<int>(key), spread / n};
}

using telvana::test::rect_of;

// The picture stands inside the frame.
void expect_within(const win::RECT& inner, const win::RECT& outer) {
  EXPECT_GE(inner.left, outer.left);
  EXPECT_LE(inner.right, outer.right);
  EXPECT_GE(inner.top, outer.top);
  EXPECT_LE(inner.bottom, outer.bottom);
}

// A drag with the left button from `from` to `to`, by way of the middle.
void drag(telvana::test::Xvfb& x, win::POINT from, win::POINT to) {
  auto at = [](int px, int py) { return std::vector<std::string>{"mousemove", std::to_string(px), std::to_string(py)}; };
  telvana::test::xdotool(x, at(from.x, from.y));
  telvana::test::xdotool(x, {"mousedown", "1"});
  telvana::test::xdotool(x, at((from.x + to.x) / 2, (from.y + to.y) / 2));
  telvana::test::xdotool(x, at(to.x, to.y));
  telvana::test::xdotool(x, {"mouseup", "1"});
}

class MarvexOnX : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_scratch.enter("marvex-e2e"));
    m_folder = m_scratch.path();
    telvana::test::copy_built_designs(m_scratch);
  }
  void TearDown() override { m_scratch.leave(HasFailure()); }

  // The shipped settings file with the panel's place (none with kNoPlace),
  // the station and the design.
  static constexpr int kNoPlace = -100000;
  void write_settings(int design, int panel_left = 350, int panel_top = 600) {
    // The shipped file places the panel itself; this test's place replaces it.
    const std::string place = panel_left == kNoPlace ? std::string()
                                                     : "PanelLeft=" + std::to_string(panel_left) + "\nPanelTop=" +
                                                           std::to_string(panel_top) + "\n";
    std::string ini = telvana::test::shipped_settings(
        {"PanelLeft", "PanelTop"}, place + "Width=320\nHeight=240\nDesign=" + std::to_string(design) + "\n");
    ASSERT_FALSE(ini.empty());
    // Meridian News, a station with a picture, on channel 8.
    std::size_t cur = ini.find("CurChannel=1\n");
    ASSERT_NE(cur, std::string::npos);
    ini.replace(cur, 13, "CurChannel=8\n");
    std::ofstream(m_folder + "/MARVEX.INI") << ini;
  }

  // Starts the panel and waits until its frame shows.
  void start(telvana::test::Xvfb& x, int panel_top = 600) {
    m_marvex = x.spawn({std::string(TELVANA_BIN_DIR) + "/marvex"});
    ASSERT_GT(m_marvex, 0);
    ASSERT_TRUE(wait_until([&] { return (m_video = win::FindWindow("MARVEX", "MARVEX")) != nullptr; }, 15s))
        << "no video window";
    ASSERT_TRUE(wait_until(
        [&] {
          m_frame = win::FindWindow(nullptr, "Form7");
          return m_frame && win::IsWindowVisible(m_frame) && rect_of(m_frame).bottom == panel_top;
        },
        15s))
        << "no frame above the panel";
    std::this_thread::sleep_for(800ms);  // the picture values arrive, a few frames pass
  }
  void stop(telvana::test::Xvfb& x) {
    if (m_marvex > 0) x.kill_child(m_marvex);
  }

  // The interior of the frame shows the picture, not the key colour; the
  // ring shows the design's pieces.
  void expect_picture_in_skin(Display* dpy, int design, const std::string& shot_name) {
    win::RECT fr = rect_of(m_frame);
    platform::Surface shot = grab(dpy, fr);
    ASSERT_EQ(shot.width, 338);
    ASSERT_EQ(shot.height, 261);
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/" + shot_name, shot);
    // Inside the ring of the pieces (9, 11, 10, 11 pixels) the picture
    // covers the key colour everywhere.
    Area inside = area(shot, 9, 11, 338 - 10, 261 - 11);
    EXPECT_EQ(inside.key_pixels, 0) << "the key colour shows inside the frame";
    EXPECT_GT(inside.spread, 10.0) << "the interior is one flat colour";
    // The outer parts of the top-left and the bottom-right corner pieces
    // (at 309, 231 on this frame) at natural size: the picture leaves the
    // skin around it alone.
    struct Corner {
      int piece, left, top;
      std::array<int, 3> at;
    };
    for (const Corner& c : {Corner{0, 0, 0, {1, 4, 7}}, Corner{2, 309, 231, {27, 24, 21}}}) {
      platform::ImageResult piece = platform::load_bmp_file(std::string(TELVANA_BIN_DIR) + "/" +
                                                            artwork::kDesigns[design].pieces[c.piece]);
      ASSERT_TRUE(piece) << piece.error;
      for (int y : c.at)
        for (int x : c.at)
          EXPECT_EQ(shot.row(c.top + y)[c.left + x], piece.image->pixels.row(y)[x])
              << "piece " << c.piece + 1 << " at " << x << "," << y;
    }
  }

  telvana::test::ScratchFolder m_scratch;
  std::string m_folder;
  pid_t m_marvex = -1;
  win::HWND m_video = nullptr, m_frame = nullptr;
};

TEST_F(MarvexOnX, EveryDesignShowsThePictureInsideItsSkin) {
  for (int design = 0; design < 4; ++design) {
    SCOPED_TRACE("design " + std::to_string(design));
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = true});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    write_settings(design);
    start(x);
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    expect_picture_in_skin(dpy, design, "marvex_x11_design" + std::to_string(design) + ".png");
    win::RECT screen{0, 0, 1024, 768};
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_x11_screen_design" + std::to_string(design) + ".png",
                        grab(dpy, screen));
    XCloseDisplay(dpy);
    stop(x);
  }
}

// Without a window manager the video window keeps its sizing frame (drawn
// by the platform), which the placement counts on: the picture still fills
// the frame's interior, at a place whose arithmetic rounds.
TEST_F(MarvexOnX, WithoutAWindowManagerThePictureFillsTheFrame) {
  telvana::test::Xvfb x({.width = 1024, .height = 768});
  ASSERT_TRUE(x.ok()) << x.error();
  telvana::test::DisplayReset guard;
  write_settings(0, 348, 420);
  start(x, 420);
  Display* dpy = XOpenDisplay(x.display().c_str());
  ASSERT_NE(dpy, nullptr);
  expect_picture_in_skin(dpy, 0, "marvex_x11_nowm.png");
  XCloseDisplay(dpy);
  stop(x);
}

TEST_F(MarvexOnX, DraggingTheLockedPanelTakesFrameAndPictureAlong) {
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "with a window manager" : "without a window manager");
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    write_settings(1);
    start(x);
    win::RECT before = rect_of(m_frame);
    {
      Display* dpy = XOpenDisplay(x.display().c_str());
      ASSERT_NE(dpy, nullptr);
      expect_picture_in_skin(dpy, 1, std::string("marvex_x11_started") + (wm ? "_wm" : "") + ".png");
      XCloseDisplay(dpy);
    }
    // Press on the panel's background right of the Exit button's column,
    // drag it 200 left and 150 up, then move over it once more.
    auto xdotool = [&](std::vector<std::string> args) { telvana::test::xdotool(x, std::move(args)); };
    drag(x, {520, 655}, {320, 505});
    xdotool({"mousemove", "325", "507"});
    ASSERT_TRUE(wait_until([&] { return rect_of(m_frame).bottom == 450; }, 5s))
        << "frame at " << rect_of(m_frame).left << "," << rect_of(m_frame).top << " was at " << before.left << ","
        << before.top;
    win::RECT fr = rect_of(m_frame);
    EXPECT_EQ(fr.left, before.left - 200);
    EXPECT_EQ(fr.top, before.top - 150);
    // The picture stands inside the frame again.
    expect_within(rect_of(m_video), fr);
    std::this_thread::sleep_for(400ms);
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    expect_picture_in_skin(dpy, 1, std::string("marvex_x11_dragged") + (wm ? "_wm" : "") + ".png");

    // The frame dragged by its left edge moves alone; the picture follows
    // it at the next move over it, the panel stays.
    const win::RECT panel_before = rect_of(win::FindWindow("TForm1", "Telvana"));
    const int px = fr.left + 4, py = fr.top + 130;
    drag(x, {px, py}, {px + 100, py + 60});
    xdotool({"mousemove", std::to_string(px + 101), std::to_string(py + 61)});
    ASSERT_TRUE(wait_until([&] { return rect_of(m_frame).left == fr.left + 100; }, 5s))
        << "frame at " << rect_of(m_frame).left << "," << rect_of(m_frame).top;
    EXPECT_EQ(rect_of(m_frame).top, fr.top + 60);
    EXPECT_TRUE(wait_until([&] { return rect_of(m_video).left >= fr.left + 100; }, 5s));
    const win::RECT moved = rect_of(m_frame), panel_after = rect_of(win::FindWindow("TForm1", "Telvana"));
    EXPECT_EQ(panel_after.left, panel_before.left);
    EXPECT_EQ(panel_after.top, panel_before.top);
    std::this_thread::sleep_for(400ms);
    expect_within(rect_of(m_video), moved);
    expect_picture_in_skin(dpy, 1, std::string("marvex_x11_frame_dragged") + (wm ? "_wm" : "") + ".png");
    XCloseDisplay(dpy);
    stop(x);
  }
}

// Full video from the frame's menu: frame and picture cover the whole
// screen with no key colour left, the panel is off the screen; Ctrl+F
// brings all three back where they were.
TEST_F(MarvexOnX, FullVideoCoversTheScreenAndComesBack) {
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "with a window manager" : "without a window manager");
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    write_settings(0);
    start(x);
    auto xdotool = [&](std::vector<std::string> args) { telvana::test::xdotool(x, std::move(args)); };
    auto same = [](const win::RECT& a, const win::RECT& b) {
      return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    win::HWND panel = win::FindWindow("TForm1", "Telvana");
    ASSERT_NE(panel, nullptr);
    const win::RECT frame_before = rect_of(m_frame), panel_before = rect_of(panel);

    // The context menu on the frame's left edge; F picks "&Full Video".
    xdotool({"mousemove", std::to_string(frame_before.left + 4), std::to_string(frame_before.top + 130)});
    xdotool({"click", "3"});
    std::this_thread::sleep_for(400ms);  // the menu opens
    xdotool({"key", "f"});
    ASSERT_TRUE(wait_until([&] { return same(rect_of(m_frame), win::RECT{-10, -10, 1034, 779}); }, 5s))
        << "frame at " << rect_of(m_frame).left << "," << rect_of(m_frame).top;
    EXPECT_TRUE(wait_until(
        [&] {
          win::RECT vr = rect_of(m_video);
          return vr.left <= 0 && vr.top <= 0 && vr.right >= 1024 && vr.bottom >= 768;
        },
        5s))
        << "the picture does not cover the screen";
    // Off the screen with a window manager too, which would keep a strip of it on it.
    EXPECT_TRUE(wait_until([&] { return rect_of(panel).left >= 1024; }, 5s)) << "panel at " << rect_of(panel).left;
    std::this_thread::sleep_for(400ms);
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    platform::Surface screen = grab(dpy, win::RECT{0, 0, 1024, 768});
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_x11_full_video" + (wm ? "_wm" : "") + ".png",
                        screen);
    EXPECT_EQ(area(screen, 0, 0, 1024, 768).key_pixels, 0) << "the key colour shows in full video";

    xdotool({"key", "ctrl+f"});
    EXPECT_TRUE(wait_until([&] { return same(rect_of(m_frame), frame_before); }, 5s))
        << "frame at " << rect_of(m_frame).left << "," << rect_of(m_frame).top << " " << rect_of(m_frame).right
        << "," << rect_of(m_frame).bottom;
    EXPECT_TRUE(wait_until([&] { return same(rect_of(panel), panel_before); }, 5s));
    std::this_thread::sleep_for(400ms);
    expect_picture_in_skin(dpy, 0, std::string("marvex_x11_after_full_video") + (wm ? "_wm" : "") + ".png");
    XCloseDisplay(dpy);
    stop(x);
  }
}

// The mean colour of [x0, x1) x [y0, y1) of a shot.
std::array<double, 3> mean_colour(const platform::Surface& s, int x0, int y0, int x1, int y1) {
  std::array<double, 3> m{};
  double n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, n += 1) {
      std::uint32_t p = s.row(y)[x];
      m[0] += (p >> 16) & 0xFF, m[1] += (p >> 8) & 0xFF, m[2] += p & 0xFF;
    }
  for (double& c : m) c /= n;
  return m;
}
double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

// Pixels that differ between two shots of the same size.
int changed_pixels(const platform::Surface& a, const platform::Surface& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) n += a.row(y)[x] != b.row(y)[x];
  return n;
}

// The window commands recorded, as (command, value) of WM_COMMAND.
using Sent = std::vector<std::pair<int, int>>;
Sent commands_of(const std::vector<telvana::test::SentMessage>& messages) {
  Sent out;
  for (const auto& m : messages)
    if (m.message == win::WM_COMMAND) out.push_back({static_cast<int>(m.wparam & 0xFFFF), m.lparam});
  return out;
}
bool has(const Sent& sent, int command, int value) {
  return std::find(sent.begin(), sent.end(), std::make_pair(command, value)) != sent.end();
}

// Preview mode with the real programs: Ctrl+V fills the four cells with
// the pictures of the band's first four stations (channels 1, 3, 5 and 8
// of the shipped line-up), each its own; Ctrl+2 shows the second station
// live in cell 2 with its own volume; Ctrl+0 resumes the rotation; Ctrl+V
// again brings the normal picture back with the slider's volume.
TEST_F(MarvexOnX, PreviewShowsFourStationsAndOneOfThemLive) {
  constexpr int kSetVolume = 20100, kSetChannel = 20101, kSnapshot = 20111, kMove = 20112;
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "with a window manager" : "without a window manager");
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    write_settings(0);
    {
      // Nova Sport (slot 3, the second station) gets a volume of its own.
      std::ifstream in(m_folder + "/MARVEX.INI");
      std::stringstream text;
      text << in.rdbuf();
      std::string ini = text.str();
      std::size_t at = ini.find("\nVolume3=500\n");
      ASSERT_NE(at, std::string::npos);
      ini.replace(at, 13, "\nVolume3=730\n");
      std::ofstream(m_folder + "/MARVEX.INI") << ini;
    }
    start(x);
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    Window video_x = telvana::test::x_window_named(dpy, "MARVEX");
    ASSERT_NE(video_x, None);
    telvana::test::CommandRecorder recorder(x.display(), video_x);
    ASSERT_TRUE(recorder.ok()) << "the server has no RECORD extension";
    const std::string suffix = wm ? "_wm" : "";
    auto shot_path = [&](const std::string& name) {
      return std::string(TELVANA_TEST_DIR) + "/" + name + suffix + ".png";
    };

    // The frame takes the keys after a click on its left edge.
    win::RECT fr = rect_of(m_frame);
    telvana::test::xdotool(x, {"mousemove", std::to_string(fr.left + 4), std::to_string(fr.top + 130)});
    telvana::test::xdotool(x, {"click", "1"});
    telvana::test::xdotool(x, {"key", "ctrl+v"});

    // The cells as the frame lays them out at 338 x 261 (the lower two
    // moved down with the bottom edge), a few pixels inside each.
    const std::array<win::RECT, 4> cells{win::RECT{12, 14, 163, 125}, win::RECT{172, 14, 323, 125},
                                         win::RECT{172, 135, 323, 246}, win::RECT{12, 135, 163, 246}};
    // The video parks below the screen at the first tick; a round of four
    // ticks later every cell holds its station's snapshot.
    Sent rotation;
    auto snapshots = [&] {
      Sent more = commands_of(recorder.taken());
      rotation.insert(rotation.end(), more.begin(), more.end());
      return std::count(rotation.begin(), rotation.end(), std::make_pair(kSnapshot, 0));
    };
    EXPECT_TRUE(wait_until([&] { return rect_of(m_video).top >= 768; }, 5s)) << "the video is not parked";
    EXPECT_TRUE(wait_until([&] { return snapshots() >= 5; }, 5s)) << "fewer than five snapshots";
    EXPECT_TRUE(has(rotation, kSetVolume, 0)) << "the rotation is not silent";
    for (int channel : {1, 3, 5, 8}) EXPECT_TRUE(has(rotation, kSetChannel, channel)) << "channel " << channel;
    EXPECT_TRUE(has(rotation, kMove, 1000)) << "the video is not parked below the screen";
    platform::Surface rotating;
    std::array<std::array<double, 3>, 4> cell_colour{};
    auto four_pictures = [&] {
      rotating = grab(dpy, rect_of(m_frame));
      if (rotating.width != 338 || rotating.height != 261) return false;
      for (std::size_t i = 0; i < 4; ++i) {
        const win::RECT& c = cells[i];
        Area a = area(rotating, c.left, c.top, c.right, c.bottom);
        if (a.key_pixels > 0 || a.spread < 10.0) return false;
        cell_colour[i] = mean_colour(rotating, c.left, c.top, c.right, c.bottom);
      }
      for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = i + 1; j < 4; ++j)
          if (distance(cell_colour[i], cell_colour[j]) < 20.0) return false;
      return true;
    };
    EXPECT_TRUE(wait_until(four_pictures, 3s)) << "the four cells do not show four pictures";
    platform::write_png(shot_path("marvex_x11_preview_rotating"), rotating);
    platform::write_png(shot_path("marvex_x11_preview_screen"), grab(dpy, win::RECT{0, 0, 1024, 768}));

    // The panel stays at the user's hand meanwhile: the context menu opens
    // and the rotation goes on under it; the locked panel dragged 100 up
    // takes the frame along, the video stays parked.
    telvana::test::xdotool(x, {"click", "3"});
    int before_menu = static_cast<int>(snapshots());
    std::this_thread::sleep_for(1500ms);
    platform::write_png(shot_path("marvex_x11_preview_menu"), grab(dpy, win::RECT{0, 0, 1024, 768}));
    EXPECT_GE(snapshots() - before_menu, 2) << "the rotation stops while the menu is open";
    telvana::test::xdotool(x, {"key", "Escape"});
    drag(x, {520, 655}, {520, 555});
    telvana::test::xdotool(x, {"mousemove", "522", "557"});
    EXPECT_TRUE(wait_until([&] { return rect_of(m_frame).top == fr.top - 100; }, 5s))
        << "frame at " << rect_of(m_frame).left << "," << rect_of(m_frame).top;
    fr = rect_of(m_frame);
    EXPECT_GE(rect_of(m_video).top, 768) << "the drag brought the parked video back";
    int before_drag = static_cast<int>(snapshots());
    std::this_thread::sleep_for(1200ms);
    EXPECT_GE(snapshots() - before_drag, 2) << "the rotation stops after the drag";

    // Ctrl+2: the second station live at cell 2's point, with its volume.
    telvana::test::xdotool(x, {"key", "ctrl+2"});
    EXPECT_TRUE(wait_until(
        [&] {
          win::RECT vr = rect_of(m_video);
          return vr.left == fr.left + 163 && vr.top == fr.top + 6;
        },
        5s))
        << "video at " << rect_of(m_video).left << "," << rect_of(m_video).top;
    std::this_thread::sleep_for(400ms);
    const win::RECT live{fr.left + 177, fr.top + 20, fr.left + 317, fr.top + 120};
    platform::Surface first = grab(dpy, live);
    std::this_thread::sleep_for(600ms);
    platform::Surface later = grab(dpy, live);
    platform::write_png(shot_path("marvex_x11_preview_cell2_live"), grab(dpy, rect_of(m_frame)));
    EXPECT_EQ(area(later, 0, 0, later.width, later.height).key_pixels, 0);
    EXPECT_GT(changed_pixels(first, later), 50) << "the picture in cell 2 stands still";
    // It is the station of cell 2's thumbnail, not of another cell.
    std::array<double, 3> live_colour = mean_colour(later, 0, 0, later.width, later.height);
    for (std::size_t i : {0u, 2u, 3u})
      EXPECT_LT(distance(live_colour, cell_colour[1]), distance(live_colour, cell_colour[i])) << "cell " << i + 1;
    {
      Sent sent = commands_of(recorder.taken());
      EXPECT_TRUE(has(sent, kSetChannel, 3));
      EXPECT_TRUE(has(sent, kSetVolume, 730)) << "the station's volume is not sent";
    }
    std::this_thread::sleep_for(1200ms);
    EXPECT_FALSE(has(commands_of(recorder.taken()), kSnapshot, 0)) << "the rotation goes on";

    // Ctrl+0: silent rotation again, the video parked.
    telvana::test::xdotool(x, {"key", "ctrl+0"});
    EXPECT_TRUE(wait_until([&] { return rect_of(m_video).top >= 768; }, 5s));
    std::this_thread::sleep_for(1200ms);
    {
      Sent sent = commands_of(recorder.taken());
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.front(), std::make_pair(kSetVolume, 0));
      EXPECT_TRUE(has(sent, kSnapshot, 0)) << "the rotation does not resume";
    }

    // Ctrl+V again: the normal picture in the frame, the current station
    // (Nova Sport since Ctrl+2) with the slider's volume.
    telvana::test::xdotool(x, {"key", "ctrl+v"});
    EXPECT_TRUE(wait_until(
        [&] {
          win::RECT vr = rect_of(m_video);
          return vr.top < 768 && vr.right - vr.left > 300;
        },
        5s));
    std::this_thread::sleep_for(800ms);
    {
      Sent sent = commands_of(recorder.taken());
      EXPECT_TRUE(has(sent, kSetVolume, 730));
      EXPECT_TRUE(has(sent, kSetChannel, 3));
      std::this_thread::sleep_for(1000ms);
      EXPECT_FALSE(has(commands_of(recorder.taken()), kSnapshot, 0)) << "the rotation goes on after the mode";
    }
    expect_within(rect_of(m_video), rect_of(m_frame));
    expect_picture_in_skin(dpy, 0, "marvex_x11_preview_off" + suffix + ".png");
    XCloseDisplay(dpy);
    stop(x);
  }
}

// The panel menu's "Choose &TV-Design" and "&About..." open their dialogs
// over the running panel, centred on the screen: the chooser applies the
// design picked at once and the panel saves it when it closes.
TEST_F(MarvexOnX, TheMenuOpensTheDesignChooserAndTheAboutBox) {
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "with a window manager" : "without a window manager");
    const std::string suffix = wm ? "_wm" : "";
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    write_settings(1);
    start(x);
    auto xdotool = [&](std::vector<std::string> args) { telvana::test::xdotool(x, std::move(args)); };
    const win::RECT frame = rect_of(m_frame);
    auto open_menu = [&] {
      xdotool({"mousemove", std::to_string(frame.left + 4), std::to_string(frame.top + 130)});
      xdotool({"click", "3"});
      std::this_thread::sleep_for(400ms);  // the menu opens
    };
    auto shown = [](const char* cls, const char* caption) {
      win::HWND h = win::FindWindow(cls, caption);
      return h && win::IsWindowVisible(h) ? h : nullptr;
    };
    // Centred by the nominal frame; a window manager's own frame may be a
    // few pixels taller.
    auto expect_centred = [wm](win::HWND h) {
      win::RECT r = rect_of(h);
      EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
      EXPECT_NEAR((r.top + r.bottom) / 2, 384, wm ? 4 : 1);
    };
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);

    // The last item but one; the chooser opens with the panel's design, Ocean.
    open_menu();
    xdotool({"key", "Up"});
    xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    win::HWND chooser = nullptr;
    ASSERT_TRUE(wait_until([&] { return (chooser = shown("TForm8", "Design...")) != nullptr; }, 5s))
        << "no design chooser";
    expect_centred(chooser);
    std::this_thread::sleep_for(300ms);
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_x11_design_chooser" + suffix + ".png",
                        grab(dpy, rect_of(chooser)));
    // Down to Silver, Enter for Apply: the frame takes Silver's pieces at once.
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(shown("TForm8", "Design...")) << "Apply closed the chooser";
    xdotool({"key", "Escape"});
    EXPECT_TRUE(wait_until([&] { return !shown("TForm8", "Design..."); }, 5s)) << "Esc left the chooser open";
    std::this_thread::sleep_for(300ms);
    expect_picture_in_skin(dpy, 2, "marvex_x11_design_applied" + suffix + ".png");

    // The last item ("Hide P&anel" shares About's mnemonic).
    open_menu();
    xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    win::HWND about = nullptr;
    ASSERT_TRUE(wait_until([&] { return (about = shown("TForm6", "About...")) != nullptr; }, 5s)) << "no about box";
    expect_centred(about);
    std::this_thread::sleep_for(300ms);
    platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_x11_about" + suffix + ".png",
                        grab(dpy, rect_of(about)));
    xdotool({"key", "Return"});
    EXPECT_TRUE(wait_until([&] { return !shown("TForm6", "About..."); }, 5s)) << "Enter left the about box open";
    XCloseDisplay(dpy);

    // The Exit button; the panel writes the design it now has.
    const win::RECT panel = rect_of(win::FindWindow("TForm1", "Telvana"));
    xdotool({"mousemove", std::to_string(panel.left + 313), std::to_string(panel.top + 42)});
    xdotool({"click", "1"});
    ASSERT_TRUE(x.wait_child(m_marvex, 10s).has_value()) << "the panel did not close";
    m_marvex = -1;
    std::ifstream in(m_folder + "/MARVEX.INI");
    std::stringstream ini;
    ini << in.rdbuf();
    EXPECT_NE(ini.str().find("\nDesign=2"), std::string::npos);
  }
}


// Nothing of the suite is left off the screen: a start from a place stored
// while the panel was hidden, a start with no place, and Full Video switched
// on and off over a hidden panel all end with panel and frame shown on the
// screen and the picture inside the frame.
TEST_F(MarvexOnX, EveryWindowIsOnTheScreenAfterStartAndFullVideoOverAHiddenPanel) {
  struct Case {
    const char* name;
    int left, top;      // stored place (kNoPlace: none)
    int expected_top;   // where the panel's top edge ends
    bool full_video;    // hide the panel, then Full Video on and off
  };
  const Case cases[] = {
      {"PanelLeft=2000", 2000, 600, 600, false},
      {"no PanelLeft, PanelTop", kNoPlace, 0, 261, false},
      {"Full Video over a hidden panel", 350, 600, 600, true},
  };
  for (bool wm : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (wm ? ", openbox" : ", no window manager"));
      telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
      ASSERT_TRUE(x.ok()) << x.error();
      telvana::test::DisplayReset guard;
      write_settings(0, c.left, c.top);
      start(x, c.expected_top);
      win::HWND panel = win::FindWindow("TForm1", "Telvana");
      ASSERT_NE(panel, nullptr);
      if (c.full_video) {
        auto menu_key = [&](const char* key) {
          const win::RECT fr = rect_of(m_frame);
          telvana::test::xdotool(x, {"mousemove", std::to_string(fr.left + 4), std::to_string(fr.top + 130)});
          telvana::test::xdotool(x, {"click", "3"}, 400ms);  // the menu opens
          telvana::test::xdotool(x, {"key", key});
        };
        // Hide Panel by its key, over the frame.
        const win::RECT fr = rect_of(m_frame);
        telvana::test::xdotool(x, {"mousemove", std::to_string(fr.left + 4), std::to_string(fr.top + 130)});
        telvana::test::xdotool(x, {"click", "1"});
        telvana::test::xdotool(x, {"key", "Delete"});
        ASSERT_TRUE(wait_until([&] { return rect_of(panel).left == 2000; }, 5s));
        menu_key("f");  // &Full Video
        ASSERT_TRUE(wait_until([&] { return rect_of(m_frame).left == -10; }, 5s)) << "no full video";
        ASSERT_TRUE(wait_until([&] { return rect_of(m_frame).right == 1034; }, 5s)) << "the frame kept its size";
        telvana::test::xdotool(x, {"mousemove", "500", "400", "click", "1"});
        telvana::test::xdotool(x, {"key", "ctrl+f"});
        ASSERT_TRUE(wait_until([&] { return rect_of(m_frame).left != -10; }, 5s));
      }
      const win::RECT screen{0, 0, 1024, 768};
      auto on_screen = [&](win::HWND h) {
        const win::RECT r = rect_of(h);
        return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right && r.bottom <= screen.bottom;
      };
      EXPECT_TRUE(wait_until([&] { return on_screen(panel) && on_screen(m_frame); }, 5s))
          << "panel at " << rect_of(panel).left << "," << rect_of(panel).top << ", frame at " << rect_of(m_frame).left
          << "," << rect_of(m_frame).top;
      EXPECT_TRUE(win::IsWindowVisible(panel));
      EXPECT_TRUE(win::IsWindowVisible(m_frame));
      EXPECT_TRUE(wait_until([&] { return rect_of(m_frame).bottom == rect_of(panel).top; }, 5s));
      EXPECT_TRUE(wait_until(
          [&] {
            const win::RECT v = rect_of(m_video), f = rect_of(m_frame);
            return v.left >= f.left && v.right <= f.right && v.top >= f.top && v.bottom <= f.bottom;
          },
          5s))
          << "the picture is not inside the frame";
      std::this_thread::sleep_for(400ms);
      Display* dpy = XOpenDisplay(x.display().c_str());
      ASSERT_NE(dpy, nullptr);
      const char* what = c.full_video ? "full_video" : c.left == 2000 ? "hidden_place" : "no_place";
      std::string shot = std::string("marvex_x11_on_screen_") + what + (wm ? "_wm" : "") + ".png";
      platform::write_png(std::string(TELVANA_TEST_DIR) + "/" + shot, grab(dpy, screen));
      XCloseDisplay(dpy);
      stop(x);
    }
  }
}

// On Top keeps panel and frame above another program's window that raises
// itself, with and without a window manager; switched off, it leaves no
// window of the suite above it.
TEST_F(MarvexOnX, OnTopHoldsWhileOnAndLeavesNothingAboveWhenOff) {
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "openbox" : "no window manager");
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    write_settings(0);
    start(x);
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    const Window panel = telvana::test::x_window_of_class(dpy, "TForm1");
    const Window frame = telvana::test::x_window_of_class(dpy, "TForm7");
    ASSERT_NE(panel, 0u);
    ASSERT_NE(frame, 0u);
    using telvana::test::x_stack_place;
    const Window other = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 100, 100, 800, 600, 0, 0, 0xFFFFFF);
    XStoreName(dpy, other, "another program");
    XMapRaised(dpy, other);
    XSync(dpy, False);
    auto suite_above = [&] {
      const int o = x_stack_place(dpy, other);
      return x_stack_place(dpy, panel) > o && x_stack_place(dpy, frame) > o;
    };
    auto suite_below = [&] {
      const int o = x_stack_place(dpy, other);
      return x_stack_place(dpy, panel) < o && x_stack_place(dpy, frame) < o;
    };
    ASSERT_TRUE(wait_until(suite_below, 5s)) << "the other window never came up";
    auto on_top_key = [&] {
      // Ctrl+T over the frame's edge, which the other window leaves free.
      const win::RECT fr = rect_of(m_frame);
      XRaiseWindow(dpy, other);
      XSync(dpy, False);
      XLowerWindow(dpy, other);
      XSync(dpy, False);
      telvana::test::xdotool(x, {"mousemove", std::to_string(fr.left + 4), std::to_string(fr.top + 130), "click", "1"});
      // A window manager gives the focus on its own time: a key sent before
      // it has done so goes to the other window (a busy machine shows it).
      ASSERT_TRUE(wait_until(
          [&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(dpy, &focus, &revert);
            return focus == panel || focus == frame;
          },
          3s))
          << "the click did not give the suite the focus";
      telvana::test::xdotool(x, {"key", "ctrl+t"}, 300ms);
    };

    on_top_key();  // on
    XRaiseWindow(dpy, other);
    XSync(dpy, False);
    EXPECT_TRUE(wait_until(suite_above, 3s)) << "On Top did not hold when the other window raised itself";

    on_top_key();  // off
    XRaiseWindow(dpy, other);
    XSync(dpy, False);
    EXPECT_TRUE(wait_until(suite_below, 3s)) << "a window of the suite stayed above after On Top went off: panel "
                                              << x_stack_place(dpy, panel) << ", frame " << x_stack_place(dpy, frame)
                                              << ", other " << x_stack_place(dpy, other);
    XDestroyWindow(dpy, other);
    XCloseDisplay(dpy);
    stop(x);
  }
}

// From the moment the frame is on the screen its interior shows the
// picture, never the solid key colour of a frame waiting for it.
TEST_F(MarvexOnX, TheFrameShowsNoKeyColourBeforeTheFirstPicture) {
  for (bool wm : {false, true}) {
    SCOPED_TRACE(wm ? "openbox" : "no window manager");
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = wm});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    write_settings(0);
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);
    m_marvex = x.spawn({std::string(TELVANA_BIN_DIR) + "/marvex"});
    ASSERT_GT(m_marvex, 0);
    // The frame as another client sees it: mapped, with its first paint.
    Window frame = None;
    ASSERT_TRUE(wait_until(
        [&] {
          frame = telvana::test::x_window_of_class(dpy, "TForm7");
          XWindowAttributes a{};
          return frame != None && XGetWindowAttributes(dpy, frame, &a) && a.map_state == IsViewable;
        },
        15s));
    int worst = 0, samples = 0;
    const auto until = std::chrono::steady_clock::now() + 800ms;
    while (std::chrono::steady_clock::now() < until) {
      int fx = 0, fy = 0;
      Window child = None;
      XTranslateCoordinates(dpy, frame, DefaultRootWindow(dpy), 0, 0, &fx, &fy, &child);
      platform::Surface shot = grab(dpy, win::RECT{fx + 9, fy + 11, fx + 338 - 10, fy + 261 - 11});
      if (shot.pixels.empty()) continue;
      Area inside = area(shot, 0, 0, shot.width, shot.height);
      const int share = static_cast<int>(100.0 * inside.key_pixels / static_cast<double>(shot.pixels.size()));
      if (share > worst) {
        worst = share;
        platform::write_png(std::string(TELVANA_TEST_DIR) + "/marvex_x11_first_paint" + (wm ? "_wm" : "") + ".png",
                            shot);
      }
      ++samples;
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_GT(samples, 10);
    EXPECT_LT(worst, 5) << "the frame showed " << worst << "% of key colour before the picture";
    XCloseDisplay(dpy);
    stop(x);
  }
}

}  // namespace
