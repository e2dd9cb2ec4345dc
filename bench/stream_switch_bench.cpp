// Station switching on the stream driver: the time from XDVATUNESETCHANNEL
// to the new stream's first picture in the window, for local transport
// stream files (made here by the ffmpeg program from its test sources),
// switching back and forth 20 times, at the video window's 320x240 and at
// 1280x720 sources. Goal: under 500 ms for every switch.
#include "stream_driver.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

bool make_stream(const std::string& path, const char* colour, int hz, const char* size) {
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                   std::string("testsrc2=s=") + size + ":r=25:d=8,hue=h=" + colour, "-f", "lavfi",
                                   "-i", "sine=frequency=" + std::to_string(hz) + ":sample_rate=48000:duration=8",
                                   "-c:v", "libx264", "-preset", "veryfast", "-g", "25", "-c:a", "mp2", "-f",
                                   "mpegts", path};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the frame is the stream's picture rather than the card.
bool is_picture(capture::stream::StreamDriver& d) { return d.reception().state == capture::stream::Reception::Playing; }

}  // namespace

int main() {
  char dir[] = "/tmp/telvana-switch-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  std::filesystem::current_path(dir);
  struct Source {
    const char* size;
    const char* label;
  };
  auto& d = capture::stream::StreamDriver::instance();
  bool goal = true;
  std::printf("%-10s %8s %10s %10s %10s   %s\n", "source", "switches", "median ms", "max ms", "min ms",
              "(set channel -> first new picture on screen)");
  for (Source src : {Source{"320x240", "320x240"}, Source{"1280x720", "1280x720"}}) {
    std::string a = std::string(dir) + "/a-" + src.label + ".ts", b = std::string(dir) + "/b-" + src.label + ".ts";
    if (!make_stream(a, "0", 440, src.size) || !make_stream(b, "120", 880, src.size)) {
      std::fprintf(stderr, "ffmpeg (Debian package ffmpeg) could not make the test streams\n");
      return 1;
    }
    std::ofstream("Cable.m3u") << "#EXTINF:-1,A\n" << a << "\n#EXTINF:-1,B\n" << b << "\n";
    d.start();  // tunes channel 1
    std::vector<std::uint32_t> frame(320 * 240);
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) {
      auto t0 = Clock::now();
      d.set_channel(0, static_cast<std::uint16_t>(2 - i % 2));  // 2, 1, 2, ...
      // The window asks for a frame every 40 ms; here it asks every 2 ms,
      // so the figure is the driver's, not the frame timer's.
      while (true) {
        d.render(frame.data(), 320, 240, 320, 0);
        if (is_picture(d)) break;
        if (Clock::now() - t0 > std::chrono::seconds(5)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      ms.push_back(took);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    d.stop();
    std::sort(ms.begin(), ms.end());
    std::printf("%-10s %8zu %10.1f %10.1f %10.1f\n", src.label, ms.size(), ms[ms.size() / 2], ms.back(), ms.front());
    if (ms.back() >= 500) goal = false;
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  std::printf("goal: a local stream's first new picture under 500 ms after the switch, every time: %s\n",
              goal ? "met" : "NOT met");
  return 0;
}
