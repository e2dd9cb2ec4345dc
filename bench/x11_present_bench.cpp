// Presenting a window whose every pixel changes every frame, at 640x480
// and 1920x1080 on a private Xvfb: frames per second and CPU per frame
// (ours and the server's), against a bare loop that copies the same frame
// into one of two shared-memory images and puts it with XShmPutImage,
// pipelined as ours is (see bare()). Goal: within 1.3x of the bare loop.
//
//   x11_present_bench [seconds per measurement]
#include "backend/backend.h"

#include "backend/x11/x11_backend.h"
#include "bench/bare_shm_loop.h"
#include "tests/support/quiet_events.h"
#include "tests/support/xvfb.h"

#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using clock_type = std::chrono::steady_clock;

namespace {

using Quiet = telvana::test::QuietEvents;

// User plus system time of the whole process, threads included: 1 s 500000 us of user time and
// 250000 us of system time give 1.75.
double cpu_seconds_self() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The server's CPU time from /proc (it runs as our child).
double cpu_seconds_of(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  // If the process is gone the line stays empty, no parenthesis is found and the result is 0.
  std::string line;
  std::getline(f, line);
  // The command name sits in parentheses and may itself hold spaces or a ')', so the split starts
  // after the last one. That makes fields[0] the process state, the third field of the line.
  auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::size_t at = close + 2;
  while (at < line.size()) {
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  // User and system time are fields 14 and 15 of the line, here 11 and 12 because two fields come
  // before the split. They count clock ticks: 150 and 50 ticks at 100 a second give 2 seconds.
  if (fields.size() < 13) return 0;
  return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Result {
  double fps = 0, cpu_ms = 0, server_ms = 0;
};

// Runs `frame` for `seconds`, frame count n passed in.
Result measure(double seconds, pid_t server, const std::function<void(int)>& frame,
               const std::function<void()>& finish) {
  // Five untimed frames take the one-time costs, and finish() drains them so that their server
  // work is not charged to the timed part.
  for (int i = 0; i < 5; ++i) frame(i);
  finish();
  double c0 = cpu_seconds_self(), s0 = cpu_seconds_of(server);
  auto t0 = clock_type::now();
  int n = 0;
  while (std::chrono::duration<double>(clock_type::now() - t0).count() < seconds) frame(n++);
  // Waiting inside the timed span charges requests still queued at the end to the loop that sent
  // them.
  finish();
  double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
  Result r;
  r.fps = n / wall;
  r.cpu_ms = (cpu_seconds_self() - c0) * 1000 / n;
  r.server_ms = (cpu_seconds_of(server) - s0) * 1000 / n;
  return r;
}

// Frames prepared ahead, so that neither loop pays for making them.
std::vector<std::vector<std::uint32_t>> frames(int w, int h) {
  std::vector<std::vector<std::uint32_t>> out(4, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h));
  // Picture k is picture 0 shifted by k * 77777 modulo 2^24, which is never zero for k from 1 to
  // 3, so any two pictures differ in every pixel.
  for (int k = 0; k < 4; ++k)
    for (std::size_t i = 0; i < out[k].size(); ++i) out[k][i] = static_cast<std::uint32_t>(i * 2654435761u + k * 77777u) & 0xFFFFFF;
  return out;
}

Result ours(x11::X11Backend& b, int w, int h, double seconds, pid_t server) {
  WindowSpec s;
  s.rect = {0, 0, w, h};
  s.caption = "bench";
  NativeId id = b.create_window(s);
  b.show(id, ShowState::Normal, false);
  auto pics = frames(w, h);
  Surface surface;
  surface.width = w;
  surface.height = h;
  // This buffer must have the size of the pictures, because the swap below moves it into pics.
  // Five buffers therefore take turns, the four pictures and this one, which starts out zeroed,
  // and each frame shows another buffer than the one before.
  surface.pixels.resize(static_cast<std::size_t>(w) * h);
  RECT all{0, 0, w, h};
  Result r = measure(
      seconds, server,
      [&](int i) {
        // The window system painted a new picture into the surface; the
        // swap stands for that and costs nothing.
        surface.pixels.swap(pics[static_cast<std::size_t>(i) % pics.size()]);
        // The single rectangle covers the whole client size, so every frame is presented in full.
        b.present(id, surface, {&all, 1});
        b.pump(b.now_ms());  // completions come back through the pump
      },
      [&] { XSync(b.connection().dpy(), False); });
  b.destroy_window(id);
  return r;
}

// The bare loop (bench/bare_shm_loop.h) pipelines as ours does, so the
// ratio compares the cost of a frame, not waiting against not waiting.
Result bare(Display* d, int w, int h, double seconds, pid_t server) {
  int screen = DefaultScreen(d);
  Window win = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0, 0);
  XMapWindow(d, win);
  Result r;
  {
    telvana::bench::BareShmLoop loop(d, win, w, h);
    auto pics = frames(w, h);
    r = measure(
        seconds, server, [&](int i) { loop.put(pics[static_cast<std::size_t>(i) % pics.size()].data()); },
        [&] {
          XSync(d, False);
          loop.settle_arrived();
        });
  }
  XDestroyWindow(d, win);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  telvana::test::Xvfb x({.width = 1920, .height = 1080});
  if (!x.ok()) {
    std::fprintf(stderr, "no Xvfb: %s\n", x.error().c_str());
    return 1;
  }
  pid_t server = x.server_pid();
  std::string error;
  auto b = x11::X11Backend::open(x.display().c_str(), error);
  if (!b) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Quiet q;
  b->set_events(&q);
  Display* plain = XOpenDisplay(x.display().c_str());
  std::printf("Presenting a fully changed window every frame (private Xvfb, %s)\n",
              b->presents_with_shm() ? "MIT-SHM" : "no MIT-SHM");
  std::printf("%-10s %-6s %10s %14s %16s\n", "size", "loop", "fps", "CPU/frame ms", "server/frame ms");
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    // In turns, median of three: the machine is shared.
    std::vector<Result> o, p;
    for (int t = 0; t < 3; ++t) {
      o.push_back(ours(*b, w, h, seconds / 3, server));
      p.push_back(bare(plain, w, h, seconds / 3, server));
    }
    auto mid = [](std::vector<Result> v) {
      std::sort(v.begin(), v.end(), [](const Result& a, const Result& c) { return a.fps < c.fps; });
      return v[1];
    };
    Result a = mid(o), c = mid(p);
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    std::printf("%-10s %-6s %10.1f %14.3f %16.3f\n", size.c_str(), "ours", a.fps, a.cpu_ms, a.server_ms);
    std::printf("%-10s %-6s %10.1f %14.3f %16.3f\n", size.c_str(), "bare", c.fps, c.cpu_ms, c.server_ms);
    double frame_ratio = c.fps / a.fps;
    double cpu_ratio = (a.cpu_ms + a.server_ms) / std::max(c.cpu_ms + c.server_ms, 1e-6);
    std::printf("%-10s ours/bare frame time %.2fx, CPU per frame (ours + server) %.2fx (goal: within 1.3x): %s\n",
                size.c_str(), frame_ratio, cpu_ratio, frame_ratio <= 1.3 && cpu_ratio <= 1.3 ? "met" : "not met");
  }
  XCloseDisplay(plain);
  b.reset();
  return 0;
}
