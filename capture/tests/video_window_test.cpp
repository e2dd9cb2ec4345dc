// The driver's video window class on the headless display, for both
// libraries: loaded, the class exists; started, the picture appears through
// a magenta window at the video window's screen place and nowhere else,
// follows moves and size changes, pauses, stops; a snapshot lands on the
// clipboard and, right after a channel change, shows the new station.
#include "driver.h"
#include "lineup.h"
#include "sim_signal.h"
#include "video_window.h"

#include "backend/backend.h"
#include "user/headless/headless.h"
#include "gdi/bitmap.h"
#include "overlay/overlay.h"

#include <win/gdi.h>
#include <win/modules.h>
#include <win/overlay.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace win;

namespace {

constexpr std::uint32_t kMagenta = win::OVERLAY_KEY_PIXEL;
// The colour of the TestPanel brush, RGB(128, 128, 128). With three equal bytes, COLORREF and
// 0x00RRGGBB order give the same value.
constexpr std::uint32_t kGreyPixel = 0x00808080;

LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(h, m, wp, lp); }

void register_plain(const char* name, COLORREF colour) {
  WNDCLASS wc;
  wc.lpfnWndProc = plain_proc;
  wc.hbrBackground = CreateSolidBrush(colour);
  wc.lpszClassName = name;
  // A failed ASSERT leaves only this function: the failure is recorded, but SetUp goes on to the
  // next step.
  ASSERT_NE(RegisterClass(&wc), 0) << name;
}

std::uint32_t at(const platform::Surface& s, int x, int y) { return s.pixels[static_cast<std::size_t>(y) * s.width + x]; }

// The screen's pixels in a rectangle.
std::vector<std::uint32_t> region(const platform::Surface& s, int x, int y, int w, int h) {
  std::vector<std::uint32_t> out;
  for (int r = 0; r < h; ++r) out.insert(out.end(), s.row(y + r) + x, s.row(y + r) + x + w);
  return out;
}

bool all_equal(const std::vector<std::uint32_t>& v, std::uint32_t p) {
  // An empty vector passes, here and in none_equal, so the regions handed in must have a size.
  for (std::uint32_t q : v)
    if (q != p) return false;
  return true;
}

bool none_equal(const std::vector<std::uint32_t>& v, std::uint32_t p) {
  for (std::uint32_t q : v)
    if (q == p) return false;
  return true;
}

// The bitmap on the clipboard, as pixels.
platform::Surface clipboard_picture() {
  platform::Surface out;
  if (!OpenClipboard(nullptr)) return out;
  auto bitmap = reinterpret_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  // The surface is copied out before the clipboard closes, because the bitmap belongs to the
  // clipboard and lasts only until the contents are replaced. On failure the default Surface is
  // returned, so callers check the width before they use the pixels.
  if (platform::Surface* s = bitmap ? platform::bitmap_surface(bitmap) : nullptr) out = *s;
  CloseClipboard();
  return out;
}

double share_differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return static_cast<double>(n) / a.size();
}

// Scene: a magenta frame (100,100)-(500,400); a grey panel (250,200)-(350,300)
// above it; a hidden host window at (150,150) holding the 160x120 video
// window, as the video client's hidden main window holds it.
class VideoWindow : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The display comes first, then the library, then the windows, since the video window needs
    // the library's class. A fatal failure here skips the test body but still runs TearDown, which
    // therefore checks its handles for null.
    platform::use_headless_display(800, 600);
    WNDCLASS probe;
    // The class comes with the library (and stays once it was loaded).
    static bool loaded_before = false;
    // The flag is shared by all tests of the fixture and by both parameters, so the absence of the
    // class is checked only in the first SetUp of the process.
    if (!loaded_before) {
      ASSERT_FALSE(GetClassInfo(nullptr, capture::kVideoWindowClass, &probe)) << "no class before the library";
    }
    loaded_before = true;
    m_lib = LoadLibrary((std::string(TELVANA_BIN_DIR) + "/" + GetParam()).c_str());
    ASSERT_NE(m_lib, nullptr);
    auto init = reinterpret_cast<int (*)()>(GetProcAddress(m_lib, "DVAInitDll"));
    ASSERT_NE(init, nullptr);
    ASSERT_NE(init(), 0);
    // The class is looked up only after the init call, so this does not tell whether loading or
    // initialising registers it.
    ASSERT_TRUE(GetClassInfo(nullptr, capture::kVideoWindowClass, &probe));

    register_plain("TestFrame", RGB(255, 0, 255));
    register_plain("TestPanel", RGB(128, 128, 128));
    register_plain("TestHost", RGB(0, 0, 0));
    m_frame = CreateWindowEx(0, "TestFrame", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
    m_panel = CreateWindowEx(0, "TestPanel", "", WS_POPUP | WS_VISIBLE, 250, 200, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
    // The host has no WS_VISIBLE, so its child is not on screen either. The key colour that lets
    // the picture through comes from TestFrame behind that place.
    m_host = CreateWindowEx(0, "TestHost", "MARVEX", WS_POPUP, 150, 150, 160, 120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_frame && m_panel && m_host);
    m_video = CreateWindowEx(0, capture::kVideoWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                             0, 0, 160, 120, m_host, nullptr, nullptr, nullptr);
    ASSERT_NE(m_video, nullptr);
    platform::headless::advance(0);
  }
  void TearDown() override {
    // The window goes before the library, because its procedure must still be there to handle
    // WM_DESTROY. A test that destroys m_video itself has to set it to null.
    if (m_video) DestroyWindow(m_video);
    if (m_lib) FreeLibrary(m_lib);
  }

  void tune(int channel) {
    // The libraries export tuning differently, and the presence of this export picks the path: a
    // call by function number with results through pointers, or else a direct call to the export
    // with ordinal 15.
    if (auto invoke = reinterpret_cast<int (*)(int, std::int32_t*, const char*, ...)>(GetProcAddress(m_lib, "Invoke16Func"))) {
      // Both start at 99, so a call that never writes `r` fails the check for 0.
      std::int32_t r = 99, result = 99;
      invoke(14, &r, "\2\2\1", 0, channel, &result);
      ASSERT_EQ(r, 0);
    } else {
      auto set_channel = reinterpret_cast<std::uint32_t (*)(std::uint32_t, std::uint32_t)>(
          GetProcAddress(m_lib, MAKEINTRESOURCE(15)));
      ASSERT_NE(set_channel, nullptr);
      ASSERT_EQ(set_channel(0, static_cast<std::uint32_t>(channel)), 0u);
    }
  }

  HMODULE m_lib = nullptr;
  HWND m_frame = nullptr, m_panel = nullptr, m_host = nullptr, m_video = nullptr;
};

}  // namespace

TEST_P(VideoWindow, PictureShowsThroughMagentaAtTheVideoWindowOnly) {
  platform::OverlayReader reader;
  EXPECT_EQ(reader.frame_counter(), 0u);
  EXPECT_TRUE(all_equal(region(platform::headless::screenshot(), 150, 150, 100, 50), kMagenta));

  ASSERT_NE(SendMessage(m_video, capture::VM_START, 0, 0), 0);
  platform::headless::advance(200);
  // The snapshot below is taken after the screenshot. Unpaused, it could be rendered for a later
  // moment, and moving parts of the card would then break the comparison pixel by pixel.
  ASSERT_EQ(SendMessage(m_video, capture::VM_CONFIG_MODE, 1, 0), 0);  // hold the picture still
  platform::Surface screen = platform::headless::screenshot();
  platform::headless::write_screenshot(std::string(TELVANA_TEST_DIR) + "/capture_video_window_" + GetParam() + ".png");

  // Where the frame shows magenta inside the video window's rectangle, the
  // picture; under the panel, the panel; elsewhere on the frame, magenta.
  ASSERT_EQ(SendMessage(m_video, capture::VM_SNAPSHOT, 0, 0), 1);
  platform::Surface shot = clipboard_picture();
  ASSERT_EQ(shot.width, 160);
  ASSERT_EQ(shot.height, 120);
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) {
      // x = 100, y = 50 is screen point (250, 200), the panel's first pixel, so grey is expected;
      // x = 99 is still picture. The video rectangle ends at (310, 270), inside the panel's right
      // and bottom edges, so these need no test.
      bool under_panel = 150 + x >= 250 && 150 + y >= 200;
      ASSERT_EQ(at(screen, 150 + x, 150 + y), under_panel ? kGreyPixel : at(shot, x, y)) << x << "," << y;
    }
  }
  // The loop above would also pass if screen and snapshot were both one flat colour.
  EXPECT_FALSE(all_equal(region(screen, 150, 150, 100, 50), at(screen, 150, 150))) << "a picture, not a fill";
  EXPECT_TRUE(all_equal(region(screen, 100, 100, 400, 50), kMagenta));
  // The strip starts at the picture's right edge, 150 + 160 = 310, runs to the frame's edge at 500
  // and ends above the panel at y 200.
  EXPECT_TRUE(all_equal(region(screen, 310, 150, 190, 50), kMagenta));
  EXPECT_TRUE(all_equal(region(screen, 250, 200, 100, 100), kGreyPixel));
  // The desktop above the frame is compared with its own first pixel, so the test does not depend
  // on the desktop's colour.
  EXPECT_TRUE(all_equal(region(screen, 0, 0, 800, 100), at(screen, 0, 0)));
  EXPECT_NE(at(screen, 0, 0), at(shot, 0, 0));

  EXPECT_EQ(SendMessage(m_video, capture::VM_ABOUT_QUERY, 0, 0), 0x0103);
}

TEST_P(VideoWindow, FollowsMovesAndSizeChanges) {
  ASSERT_NE(SendMessage(m_video, capture::VM_START, 0, 0), 0);
  // The video client moves its main window and forwards WM_MOVE.
  SetWindowPos(m_host, nullptr, 120, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Only the host moved, so the child's position within it is unchanged and it has to be told. The
  // procedure works out the place from the window itself and does not read these coordinates. No
  // time is advanced here, so the message rather than the timer is under test.
  SendMessage(m_video, WM_MOVE, 0, MAKELPARAM(120, 110));
  platform::Surface screen = platform::headless::screenshot();
  platform::OverlayState moved = platform::OverlayReader().state();
  EXPECT_EQ(moved.rect.left, 120);
  EXPECT_EQ(moved.rect.top, 110);
  // This region overlaps the panel's corner at (250, 200), which is harmless because grey is not
  // magenta either.
  EXPECT_TRUE(none_equal(region(screen, 120, 110, 160, 120), kMagenta));
  // The picture covered x 150 to 310 and now ends at 120 + 160 = 280, which uncovers this 30 pixel
  // strip.
  EXPECT_TRUE(all_equal(region(screen, 280, 150, 30, 50), kMagenta)) << "the old place shows magenta again";

  // The window itself is resized, so nothing is forwarded. The picture should then span x 120 to
  // 360 and y 110 to 290.
  SetWindowPos(m_video, nullptr, 0, 0, 240, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  screen = platform::headless::screenshot();
  EXPECT_TRUE(none_equal(region(screen, 120, 110, 130, 180), kMagenta));
  EXPECT_TRUE(all_equal(region(screen, 360, 110, 20, 90), kMagenta));
  platform::OverlayState st = platform::OverlayReader().state();
  EXPECT_EQ(st.rect.left, 120);
  EXPECT_EQ(st.rect.right - st.rect.left, 240);
  EXPECT_EQ(st.rect.bottom - st.rect.top, 180);
}

TEST_P(VideoWindow, RunsAtTwentyFiveFramesPausesAndStops) {
  platform::OverlayReader reader;
  ASSERT_NE(SendMessage(m_video, capture::VM_START, 0, 0), 0);
  std::uint64_t c0 = reader.frame_counter();
  platform::headless::advance(1000);
  std::uint64_t c1 = reader.frame_counter();
  // A 40 ms timer fires 25 times in 1000 ms; one frame more or less is accepted.
  EXPECT_GE(c1 - c0, 24u);
  EXPECT_LE(c1 - c0, 26u);

  SendMessage(m_video, capture::VM_CONFIG_MODE, 1, 0);
  platform::headless::advance(400);
  EXPECT_EQ(reader.frame_counter(), c1) << "paused";
  SendMessage(m_video, capture::VM_CONFIG_MODE, 0, 0);
  platform::headless::advance(400);
  EXPECT_GT(reader.frame_counter(), c1) << "resumed";

  SendMessage(m_video, capture::VM_STOP, 0, 0);
  // The counter reads 0 whenever the plane is empty, so comparing it with an earlier count means
  // something only while the picture runs.
  EXPECT_EQ(reader.frame_counter(), 0u);
  EXPECT_TRUE(all_equal(region(platform::headless::screenshot(), 150, 150, 160, 50), kMagenta));
  platform::headless::advance(200);
  EXPECT_EQ(reader.frame_counter(), 0u) << "no frames after the stop";

  // Started again and then destroyed: the plane is empty as well.
  ASSERT_NE(SendMessage(m_video, capture::VM_START, 0, 0), 0);
  EXPECT_NE(reader.frame_counter(), 0u);
  DestroyWindow(m_video);
  // Keeps TearDown from destroying the same window twice.
  m_video = nullptr;
  EXPECT_EQ(reader.frame_counter(), 0u);
}

TEST_P(VideoWindow, SnapshotRightAfterAChannelChangeShowsTheNewStation) {
  ASSERT_NE(SendMessage(m_video, capture::VM_START, 0, 0), 0);
  platform::headless::advance(100);
  capture::Signal reference;
  for (int channel : {5, 42, 1, 27}) {
    tune(channel);
    // No time is advanced after tuning, so a snapshot that reused the last timer frame would come
    // out nearest to the previous station.
    ASSERT_EQ(SendMessage(m_video, capture::VM_SNAPSHOT, 0, 0), 1);
    platform::Surface shot = clipboard_picture();
    ASSERT_EQ(shot.width, 160);
    // The nearest of all the stations' cards (the clock and motion aside).
    int nearest = -1;
    // A share is at most 1, so the first station replaces this start value.
    double best = 2;
    for (const capture::Station& st : capture::lineup()) {
      std::vector<std::uint32_t> card(160 * 120);
      // The clock is read again here, later than for the snapshot, so the cards may differ in
      // their moving parts. That is why the nearest card is sought, with under a tenth of its
      // pixels differing, and not an equal one.
      reference.render(st.channel, capture::PictureTransform{}, card.data(), 160, 120, 160, capture::local_time_of_day_ms());
      double d = share_differing(card, shot.pixels);
      if (d < best) best = d, nearest = st.channel;
    }
    EXPECT_EQ(nearest, channel);
    EXPECT_LT(best, 0.1);
  }
}

// The picture as the plane shows it now: the nearest station's card.
int station_shown(const platform::OverlayState& st) {
  int w = st.rect.right - st.rect.left, h = st.rect.bottom - st.rect.top;
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(w) * h, kMagenta);
  platform::OverlayReader reader;
  reader.composite(shown.data(), w, h, w, st.rect);
  capture::Signal reference;
  int nearest = -1;
  double best = 0.1;
  for (const capture::Station& s : capture::lineup()) {
    std::vector<std::uint32_t> card(shown.size());
    reference.render(s.channel, capture::PictureTransform{}, card.data(), w, h, w, capture::local_time_of_day_ms());
    double d = share_differing(card, shown);
    if (d < best) best = d, nearest = s.channel;
  }
  return nearest;
}

TEST_P(VideoWindow, AChannelChangeShowsAtOnceAndFramesKeepTheirGrid) {
  platform::OverlayReader reader;
  ASSERT_NE(SendMessage(m_video, capture::VM_START, 0, 0), 0);
  for (int channel : {42, 5}) {
    std::uint64_t before = reader.frame_counter();
    tune(channel);
    EXPECT_GT(reader.frame_counter(), before) << "a frame of the new channel without waiting for the tick";
    EXPECT_EQ(station_shown(reader.state()), channel);
  }
  // Ticks that come late (the clock moves in 7 ms steps, so each is up to
  // 6 ms behind) do not push the ones after them: 25 frames a second.
  std::uint64_t c0 = reader.frame_counter();
  for (int t = 0; t < 2000; t += 7) platform::headless::advance(7);
  std::uint64_t frames = reader.frame_counter() - c0;
  EXPECT_GE(frames, 49u);
  EXPECT_LE(frames, 51u);
}

// The picture fills its host's client area; clicks on it must still reach
// the host (the video client takes a snapshot on a left click and opens its
// configuration on a right click), at the host's client coordinates.
std::vector<std::pair<UINT, LPARAM>> g_host_clicks;
LRESULT CALLBACK recording_host_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN) g_host_clicks.emplace_back(m, lp);
  return DefWindowProc(h, m, wp, lp);
}

TEST_P(VideoWindow, ClicksOnThePictureReachItsHost) {
  WNDCLASS wc;
  wc.lpfnWndProc = recording_host_proc;
  wc.lpszClassName = "TestClickHost";
  RegisterClass(&wc);
  HWND host = CreateWindowEx(0, "TestClickHost", "", WS_POPUP | WS_VISIBLE, 520, 100, 200, 150, nullptr, nullptr,
                             nullptr, nullptr);
  HWND video = CreateWindowEx(0, capture::kVideoWindowClass, "", WS_CHILD | WS_VISIBLE, 0, 24, 200, 126, host, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(host && video);
  // The list is global because a window procedure has no access to the fixture. Both parameter
  // runs share it, so clicks from an earlier run are dropped first.
  g_host_clicks.clear();
  // The host's client area starts at (520, 100) and the video window 24 pixels below that. This
  // click is (10, 10) in the video window and must arrive as (10, 34); passed on unmapped, y would
  // be 10. The second is (80, 76) there and (80, 100) in the host.
  platform::headless::click(530, 134);
  platform::headless::click(600, 200, platform::MouseButton::Right);
  platform::headless::advance(0);
  ASSERT_EQ(g_host_clicks.size(), 2u);
  EXPECT_EQ(g_host_clicks[0].first, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(GET_X_LPARAM(g_host_clicks[0].second), 10);
  EXPECT_EQ(GET_Y_LPARAM(g_host_clicks[0].second), 34);
  EXPECT_EQ(g_host_clicks[1].first, static_cast<UINT>(WM_RBUTTONDOWN));
  EXPECT_EQ(GET_X_LPARAM(g_host_clicks[1].second), 80);
  EXPECT_EQ(GET_Y_LPARAM(g_host_clicks[1].second), 100);
  // Destroying the host destroys its child video window too.
  DestroyWindow(host);
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, VideoWindow, ::testing::Values("DVA32.DLL", "ATIDRV32.DLL"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });
