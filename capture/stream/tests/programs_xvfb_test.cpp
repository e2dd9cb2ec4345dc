// The real programs on a private X server with Driver32=STREAM32.DLL: the
// panel's frame shows the playlist's stream, picking another station in the
// panel's combo box changes picture and sound, the brightness slider
// changes the real picture, a dead entry shows the card, and a scan marks
// the live entries so the step to the next enabled channel passes over the
// dead one.
#include <gtest/gtest.h>

#include "stream_support.h"

#include "artwork/manifest.h"
#include "backend/backend.h"
#include "gdi/png.h"

#include <win/user.h>

#include "tests/support/scratch_folder.h"
// Last: Xlib's macros must not meet the platform's names.
#include "tests/support/x11_tools.h"

#include <sstream>

namespace {

using namespace std::chrono_literals;
using telvana::test::grab_screen;

struct Colour {
  double r = 0, g = 0, b = 0;
};
// The mean colour of the frame's interior (inside the ring of the pieces).
Colour interior(Display* dpy, win::HWND frame) {
  win::RECT fr{};
  win::GetWindowRect(frame, &fr);
  win::RECT in{fr.left + 12, fr.top + 14, fr.right - 13, fr.bottom - 14};
  platform::Surface s = grab_screen(dpy, in);
  Colour c;
  double n = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      std::uint32_t p = s.row(y)[x];
      c.r += (p >> 16) & 0xFF, c.g += (p >> 8) & 0xFF, c.b += p & 0xFF, n += 1;
    }
  if (n > 0) c.r /= n, c.g /= n, c.b /= n;
  return c;
}
bool reddish(const Colour& c) { return c.r > c.g + 80 && c.r > c.b + 80; }
bool bluish(const Colour& c) { return c.b > c.r + 80 && c.b > c.g + 60; }
bool greenish(const Colour& c) { return c.g > c.r + 60 && c.g > c.b + 60; }

class StreamPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stream_test::have_program("ffmpeg")) << "ffmpeg (scripts/deps.sh) makes the test streams";
    ASSERT_TRUE(stream_test::have_program("pulseaudio")) << "pulseaudio (scripts/deps.sh) is the sound server";
    ASSERT_TRUE(m_scratch.enter("stream-e2e"));
    for (const artwork::Design& d : artwork::kDesigns) {
      m_scratch.copy_built(d.panel);
      for (const char* piece : d.pieces) m_scratch.copy_built(piece);
    }
    // Long enough to play through the whole test without ending.
    red = stream_test::media(0xC83C28, 440, false, 40);
    blue = stream_test::media(0x2850C8, 880, false, 40);
    green = stream_test::media(0x30B040, 660, false, 40);
    ASSERT_FALSE(red.empty() || blue.empty() || green.empty());
  }
  void TearDown() override { m_scratch.leave(HasFailure()); }

  // The shipped settings file with the stream driver and four stations of
  // our own in slots 1..4; the playlist beside it.
  void write_files(const std::string& blue_url) {
    std::ifstream in(std::string(TELVANA_BIN_DIR) + "/MARVEX.INI");
    std::stringstream text;
    text << in.rdbuf();
    // Without the shipped stations and places; with the stream driver.
    std::string ini;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
      std::string key = line.substr(0, line.find('='));
      std::string stem = key.substr(0, key.find_first_of("0123456789"));
      bool numbered = stem.size() < key.size() && key.find_first_not_of("0123456789", stem.size()) == std::string::npos;
      bool station_key = numbered && (stem == "Station" || stem == "Image" || stem == "Volume" ||
                                      stem == "Brightness" || stem == "Contrast" || stem == "Color" ||
                                      stem == "ColorTemp");
      if (station_key || key == "PanelLeft" || key == "PanelTop" || key == "CurChannel") continue;
      ini += (key == "Driver32" ? std::string("Driver32=STREAM32.DLL") : line) + "\n";
    }
    std::string stations = "[TV]\nPanelLeft=350\nPanelTop=600\nWidth=320\nHeight=240\nDesign=0\nCurChannel=1\n";
    const char* names[] = {"Red File", "Blue Web", "Gone Away", "Green File"};
    for (int s = 1; s <= 4; ++s) {
      std::string n = std::to_string(s);
      stations += "Station" + n + "=" + names[s - 1] + "\nImage" + n + "=" + std::to_string(s - 1) + "\nVolume" + n +
                  "=1000\nBrightness" + n + "=100\nContrast" + n + "=100\nColor" + n + "=100\nColorTemp" + n + "=0\n";
    }
    ini.replace(ini.find("[TV]\n"), 5, stations);
    std::ofstream(m_scratch.path() + "/MARVEX.INI") << ini;
    std::ofstream(m_scratch.path() + "/Cable.m3u") << "#EXTM3U\r\n#EXTINF:-1,Red File\r\n" << red
                                                   << "\r\n#EXTINF:-1,Blue Web\r\n" << blue_url
                                                   << "\r\n#EXTINF:-1,Gone Away\r\nhttp://127.0.0.1:"
                                                   << stream_test::closed_port() << "/gone.ts\r\n"
                                                   << "#EXTINF:-1,Green File\r\n" << green << "\r\n";
  }

  telvana::test::ScratchFolder m_scratch;
  std::string red, blue, green;
};

TEST_F(StreamPrograms, ThePanelShowsAndSwitchesTheStreamsWithSound) {
  stream_test::PulseServer pulse;
  ASSERT_TRUE(pulse.ready());
  stream_test::HttpServer http;
  http.add("/blue.ts", blue);
  write_files(http.url("/blue.ts"));

  for (bool manager : {true, false}) {
    SCOPED_TRACE(manager ? "with a window manager" : "without a window manager");
    auto shot = [&](const char* what) {
      return std::string(TELVANA_TEST_DIR) + "/stream_panel_" + (manager ? "wm_" : "bare_") + what + ".png";
    };
    telvana::test::Xvfb x({.width = 1024, .height = 768, .window_manager = manager});
    ASSERT_TRUE(x.ok()) << x.error();
    telvana::test::DisplayReset guard;
    pid_t marvex = x.spawn({std::string(TELVANA_BIN_DIR) + "/marvex"});
    ASSERT_GT(marvex, 0);
    win::HWND video = nullptr, frame = nullptr;
    ASSERT_TRUE(telvana::test::wait_until([&] { return (video = win::FindWindow("MARVEX", "MARVEX")) != nullptr; }, 15s));
    ASSERT_TRUE(telvana::test::wait_until(
        [&] { return (frame = win::FindWindow(nullptr, "Form7")) && win::IsWindowVisible(frame); }, 15s));
    Display* dpy = XOpenDisplay(x.display().c_str());
    ASSERT_NE(dpy, nullptr);

    // Channel 1: the red stream in the frame, its 440 Hz tone on the sink.
    EXPECT_TRUE(telvana::test::wait_until([&] { return reddish(interior(dpy, frame)); }, 5s));
    platform::write_png(shot("red"),
                        grab_screen(dpy, win::RECT{0, 0, 1024, 768}));
    std::this_thread::sleep_for(500ms);
    stream_test::Heard tone = stream_test::listen(500);
    EXPECT_NEAR(tone.hz, 440, 40);
    EXPECT_GT(tone.rms, 0.01);

    // The panel's controls, at its place (350, 600): the station combo box's
    // button and its items, the brightness slider's thumb.
    auto click = [&](int px, int py) {
      telvana::test::xdotool(x, {"mousemove", std::to_string(350 + px), std::to_string(600 + py)});
      telvana::test::xdotool(x, {"click", "1"}, 400ms);
    };
    auto pick_station = [&](int item) {
      click(257, 17);
      click(205, 43 + 22 * item);
    };
    // The second station: the blue stream and its 880 Hz tone.
    pick_station(1);
    EXPECT_TRUE(telvana::test::wait_until([&] { return bluish(interior(dpy, frame)); }, 3s));
    std::this_thread::sleep_for(800ms);
    EXPECT_NEAR(stream_test::listen(400).hz, 880, 60);
    platform::write_png(shot("blue"),
                        grab_screen(dpy, win::RECT{0, 0, 1024, 768}));

    // The brightness slider dragged up lightens the real picture.
    Colour before = interior(dpy, frame);
    telvana::test::xdotool(x, {"mousemove", "435", "636"});
    telvana::test::xdotool(x, {"mousedown", "1"});
    telvana::test::xdotool(x, {"mousemove", "435", "630"});
    telvana::test::xdotool(x, {"mousemove", "435", "624"});
    telvana::test::xdotool(x, {"mouseup", "1"});
    EXPECT_TRUE(telvana::test::wait_until(
        [&] {
          Colour after = interior(dpy, frame);
          return after.r > before.r + 30 && after.g > before.g + 30 && after.b > before.b + 20;
        },
        3s))
        << "the brightness slider did not lighten the picture";
    platform::write_png(shot("brighter"),
                        grab_screen(dpy, win::RECT{0, 0, 1024, 768}));

    // The third station is the dead entry: the card, not the old picture.
    pick_station(2);
    EXPECT_TRUE(telvana::test::wait_until(
        [&] {
          Colour c = interior(dpy, frame);
          return !bluish(c) && !reddish(c) && !greenish(c);
        },
        3s));
    std::this_thread::sleep_for(700ms);
    platform::write_png(shot("no_signal"),
                        grab_screen(dpy, win::RECT{0, 0, 1024, 768}));

    // A scan, then the next enabled channel from 2 passes over dead 3 to 4.
    win::SendMessage(video, win::WM_COMMAND, 20101, 2);  // CMD_SET_CHANNEL
    win::SendMessage(video, win::WM_COMMAND, 20059, 0);  // CMD_SCAN_CHANNELS
    win::SendMessage(video, win::WM_COMMAND, 20054, 0);  // CMD_NEXT_ENABLED
    EXPECT_TRUE(telvana::test::wait_until([&] { return greenish(interior(dpy, frame)); }, 3s))
        << "the scan did not mark the dead channel 3 off";
    win::SendMessage(video, win::WM_COMMAND, 20054, 0);  // wraps to 1
    EXPECT_TRUE(telvana::test::wait_until([&] { return reddish(interior(dpy, frame)); }, 3s));

    XCloseDisplay(dpy);
    x.kill_child(marvex);
  }
}

}  // namespace
