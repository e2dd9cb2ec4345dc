// The real suite end to end on a private Xvfb: the panel started with its
// video client and the simulated driver at 25 frames a second, measured in
// the same run against a bare loop (a program that puts a prepared
// 25 fps picture with XShmPutImage, pipelined over two images, at the same
// place and size). Figures:
//   - start to first picture: from starting the program to the picture on
//     the screen (the bare loop: from starting it to its first frame there)
//   - CPU seconds per second (the programs' processes and the X server) at
//     320 x 240 in the panel's frame and at full video
//   - frames per second and interval jitter on the screen, read from the
//     screen itself (a row of the picture through the news ticker)
//   - copies of the picture per frame, in memcpy equivalents: the CPU time
//     per frame over the time of one memcpy of the picture
//   - channel switch: from the command to the new picture on the screen,
//     p50 and p95, between snow and the stations' cards
// Goals as ratios to the bare loop: CPU at full video <= 1.8x, jitter
// <= 1 ms, switch p95 <= 45 ms, start <= 100 ms. Every figure is printed
// as measured, met or not.
//
//   suite_bench [seconds per measurement]      (default 4)
#include "bench/bare_shm_loop.h"
#include "overlay/overlay.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/xvfb.h"

#include <win/user.h>

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kScreenW = 1920, kScreenH = 1080;
constexpr int kStation = 8;   // Meridian News: a ticker that moves every frame
constexpr int kSnow = 2;      // no station: snow
constexpr unsigned kCommand = 20101;  // the video client's "set channel" command

double seconds_since(clock_type::time_point t0) { return std::chrono::duration<double>(clock_type::now() - t0).count(); }

// CPU seconds of a process from /proc: the run time of each of its threads
// in nanoseconds (schedstat), which resolves a few milliseconds of work;
// the clock ticks of stat (user + system) where schedstat is not there.
double cpu_of(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  double ns = 0;
  bool any = false;
  if (DIR* d = opendir((base + "/task").c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
      std::ifstream f(base + "/task/" + e->d_name + "/schedstat");
      double run = 0;
      if (f >> run) ns += run, any = true;
    }
    closedir(d);
  }
  if (any) return ns / 1e9;
  std::ifstream f(base + "/stat");
  std::string line;
  std::getline(f, line);
  auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  std::vector<std::string> fields;
  while (rest >> field) fields.push_back(field);
  if (fields.size() < 13) return 0;
  return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The processes whose parent is `pid`.
std::vector<pid_t> children_of(pid_t pid) {
  std::vector<pid_t> out;
  DIR* d = opendir("/proc");
  while (dirent* e = d ? readdir(d) : nullptr) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream f(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    std::getline(f, line);
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == pid) out.push_back(static_cast<pid_t>(std::atoi(e->d_name)));
  }
  if (d) closedir(d);
  return out;
}

// CPU seconds per second of each of a set of processes over `seconds`.
std::vector<double> cpu_rates(const std::vector<pid_t>& pids, double seconds) {
  std::vector<double> c0;
  for (pid_t p : pids) c0.push_back(cpu_of(p));
  auto t0 = clock_type::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  double wall = seconds_since(t0);
  std::vector<double> out;
  for (std::size_t i = 0; i < pids.size(); ++i) out.push_back((cpu_of(pids[i]) - c0[i]) / wall);
  return out;
}

double sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s;
}

std::string name_of(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/comm");
  std::string n;
  std::getline(f, n);
  return n;
}

std::string breakdown(const std::vector<pid_t>& pids, const std::vector<double>& rates) {
  std::string out;
  char buf[96];
  for (std::size_t i = 0; i < pids.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s%s %.3f", out.empty() ? "" : ", ", name_of(pids[i]).c_str(), rates[i]);
    out += buf;
  }
  return out;
}

// Runs xdotool on the display, then gives the programs a moment to answer.
void xdotool(telvana::test::Xvfb& x, std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/xdotool");
  pid_t p = x.spawn(args);
  if (p > 0) x.wait_child(p, std::chrono::seconds(10));
  std::this_thread::sleep_for(150ms);
}

// ---- the screen ------------------------------------------------------------

std::vector<std::uint32_t> grab(Display* d, int x, int y, int w, int h) {
  std::vector<std::uint32_t> out;
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (img == nullptr) return out;
  out.reserve(static_cast<std::size_t>(w) * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) out.push_back(static_cast<std::uint32_t>(XGetPixel(img, c, r)) & 0xFFFFFF);
  XDestroyImage(img);
  return out;
}

// A picture, not the key colour, nothing flat.
bool shows_picture(const std::vector<std::uint32_t>& px) {
  if (px.empty()) return false;
  int key = 0, same = 0;
  for (std::uint32_t p : px) key += p == 0xFF00FF, same += p == px[0];
  return key == 0 && same < static_cast<int>(px.size());
}

// The share of neighbouring pixels that differ clearly: most in snow, few
// in a card's flat areas and text.
double busy(const std::vector<std::uint32_t>& px) {
  int n = 0, differ = 0;
  for (std::size_t i = 1; i < px.size(); ++i, ++n) {
    int d = std::abs(static_cast<int>((px[i] >> 8) & 0xFF) - static_cast<int>((px[i - 1] >> 8) & 0xFF));
    differ += d > 12;
  }
  return n ? static_cast<double>(differ) / n : 0;
}
bool shows_snow(const std::vector<std::uint32_t>& px) { return shows_picture(px) && busy(px) > 0.6; }
bool shows_card(const std::vector<std::uint32_t>& px) { return shows_picture(px) && busy(px) < 0.4; }

// Times (s) at which a row of the screen changed, sampled every 0.25 ms.
std::vector<double> change_times(Display* d, int x, int y, int w, double seconds) {
  std::vector<double> out;
  std::vector<std::uint32_t> last = grab(d, x, y, w, 1);
  auto t0 = clock_type::now();
  while (seconds_since(t0) < seconds) {
    std::vector<std::uint32_t> now = grab(d, x, y, w, 1);
    if (now != last) out.push_back(seconds_since(t0));
    last = std::move(now);
    std::this_thread::sleep_for(250us);
  }
  return out;
}

struct Pace {
  double fps = 0, jitter_ms = 0, worst_ms = 0;
};

Pace pace_of(const std::vector<double>& t, double seconds) {
  Pace p;
  if (t.size() < 3) return p;
  p.fps = (t.size() - 1) / (t.back() - t.front());
  std::vector<double> iv;
  for (std::size_t i = 1; i < t.size(); ++i) iv.push_back((t[i] - t[i - 1]) * 1000);
  double mean = 0;
  for (double v : iv) mean += v;
  mean /= iv.size();
  double var = 0;
  for (double v : iv) var += (v - mean) * (v - mean), p.worst_ms = std::max(p.worst_ms, std::fabs(v - 40));
  p.jitter_ms = std::sqrt(var / iv.size());
  (void)seconds;
  return p;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))];
}

// ---- the bare loop -----------------------------------------------------------

// A program of its own (this one, started with --bare W H X Y): a window at
// (X, Y) showing W x H frames at 25 fps on absolute deadlines, each a
// prepared picture copied into the free one of two shared-memory images.
// A byte on stdin switches between snow and a coloured picture at once.
int bare_main(int w, int h, int x, int y) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  int screen = DefaultScreen(d);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  Window win = XCreateWindow(d, RootWindow(d, screen), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
  XMapWindow(d, win);
  telvana::bench::BareShmLoop loop(d, win, w, h);
  // Eight prepared frames of each kind: snow and a smooth coloured picture
  // whose every row differs from frame to frame.
  const std::size_t n = static_cast<std::size_t>(w) * h;
  std::vector<std::vector<std::uint32_t>> frames[2];
  std::uint32_t s = 12345;
  for (int kind = 0; kind < 2; ++kind)
    for (int k = 0; k < 8; ++k) {
      std::vector<std::uint32_t> f(n);
      for (std::size_t i = 0; i < n; ++i) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        std::uint32_t g = s >> 24;
        std::uint32_t r = static_cast<std::uint32_t>(((i % w) * 255 / w + k * 31) & 0xFF);
        std::uint32_t gy = static_cast<std::uint32_t>((i / w) * 255 / h);
        f[i] = kind == 0 ? (g << 16 | g << 8 | g) : (r << 16 | gy << 8 | 0x40);
      }
      frames[kind].push_back(std::move(f));
    }
  int kind = 1;
  unsigned long count = 0;
  auto put = [&] { loop.put(frames[kind][count++ % 8].data()); };
  timespec due{};
  clock_gettime(CLOCK_MONOTONIC, &due);
  for (;;) {
    put();
    due.tv_nsec += 40 * 1000000L;
    if (due.tv_nsec >= 1000000000L) due.tv_nsec -= 1000000000L, ++due.tv_sec;
    // Until the deadline, or a switch: then its picture at once.
    for (;;) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      long ms = (due.tv_sec - now.tv_sec) * 1000 + (due.tv_nsec - now.tv_nsec) / 1000000;
      if (ms <= 0) break;
      pollfd p{0, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(ms)) == 1) {
        char c;
        if (read(0, &c, 1) != 1) return 0;
        kind ^= 1;
        put();
        continue;
      }
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
  }
}

// The bare loop as a child with a pipe to its stdin.
struct Bare {
  pid_t pid = -1;
  int to = -1;
  clock_type::time_point started;
  Bare(const char* self, int w, int h, int x, int y) {
    int p[2];
    if (pipe(p) != 0) return;
    started = clock_type::now();
    pid = fork();
    if (pid == 0) {
      dup2(p[0], 0);
      ::close(p[1]);
      std::string a[4] = {std::to_string(w), std::to_string(h), std::to_string(x), std::to_string(y)};
      execl(self, self, "--bare", a[0].c_str(), a[1].c_str(), a[2].c_str(), a[3].c_str(), nullptr);
      _exit(127);
    }
    ::close(p[0]);
    to = p[1];
  }
  void toggle() { (void)!write(to, "s", 1); }
  ~Bare() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (to >= 0) ::close(to);
  }
};

// ---- the suite ---------------------------------------------------------------

bool write_settings(const std::string& folder) {
  std::ifstream in(std::string(TELVANA_BIN_DIR) + "/MARVEX.INI");
  std::stringstream text;
  text << in.rdbuf();
  std::string ini = text.str();
  for (const char* key : {"\nPanelLeft=", "\nPanelTop="}) {
    std::size_t line = ini.find(key);
    if (line != std::string::npos) ini.erase(line + 1, ini.find('\n', line + 1) - line);
  }
  std::size_t at = ini.find("[TV]\n");
  std::size_t cur = ini.find("CurChannel=1\n");
  if (at == std::string::npos || cur == std::string::npos) return false;
  ini.replace(cur, 13, "CurChannel=" + std::to_string(kStation) + "\n");
  ini.insert(at + 5, "PanelLeft=500\nPanelTop=700\nWidth=320\nHeight=240\nDesign=1\n");
  std::ofstream(folder + "/MARVEX.INI") << ini;
  return true;
}

win::RECT rect_of(win::HWND h) {
  win::RECT r{};
  win::GetWindowRect(h, &r);
  return r;
}

// Where the picture is on the screen: the overlay plane's rectangle, cut
// to the screen (the video window's own rectangle holds its border too).
win::RECT picture_rect(win::RECT fallback) {
  platform::OverlayReader plane;
  auto t0 = clock_type::now();
  while (seconds_since(t0) < 2) {
    platform::OverlayState st = plane.state();
    if (st.active && st.rect.right > st.rect.left && st.rect.bottom > st.rect.top) {
      win::RECT r = st.rect;
      r.left = std::max<win::LONG>(r.left, 0), r.top = std::max<win::LONG>(r.top, 0);
      r.right = std::min<win::LONG>(r.right, kScreenW), r.bottom = std::min<win::LONG>(r.bottom, kScreenH);
      return r;
    }
    std::this_thread::sleep_for(10ms);
  }
  std::fprintf(stderr, "the plane shows no picture; measuring at the video window's rectangle\n");
  return fallback;
}

// The middle row of the ticker's text in a picture of `height` rows whose
// top row is at `top` (as the simulated driver lays the ticker out).
int ticker_row(int top, int height) {
  int th = std::max(8, height / 14);
  return top + height - th - height / 40 + th / 2;
}

struct Figures {
  double start_ms = 0;
  double cpu_framed = 0, cpu_full = 0;
  Pace pace_framed, pace_full;
  double p50 = 0, p95 = 0;
  int switches = 0;
};

void print_row(const char* what, double ours, double bare, const char* unit, const char* goal, bool met) {
  std::printf("%-40s %10.3f %10.3f %-6s %7.2fx  %s%s\n", what, ours, bare, unit, bare > 0 ? ours / bare : 0.0, goal,
              *goal ? (met ? " met" : " NOT met") : "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--bare") == 0)
    return bare_main(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  char self[4096];
  ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return 1;
  self[len] = 0;

  telvana::test::ScratchFolder scratch;
  if (!scratch.enter("suite-bench")) return 1;
  for (const auto& e : std::filesystem::directory_iterator(TELVANA_BIN_DIR)) {
    std::string ext = e.path().extension().string();
    if (ext == ".bmp" || ext == ".BMP") std::filesystem::copy_file(e.path(), scratch.path() + "/" + e.path().filename().string());
  }
  if (!write_settings(scratch.path())) {
    std::fprintf(stderr, "no MARVEX.INI beside the programs\n");
    return 1;
  }
  telvana::test::Xvfb x({.width = kScreenW, .height = kScreenH});
  if (!x.ok()) {
    std::fprintf(stderr, "no Xvfb: %s\n", x.error().c_str());
    return 1;
  }
  Display* dpy = XOpenDisplay(x.display().c_str());
  const pid_t server = x.server_pid();
  Figures ours, bare;

  // ---- the suite: start, framed, switches, full video
  auto t0 = clock_type::now();
  pid_t marvex = x.spawn({std::string(TELVANA_BIN_DIR) + "/marvex"});
  win::HWND video = nullptr, frame = nullptr;
  win::RECT vr{};
  for (;;) {
    if (seconds_since(t0) > 20) {
      std::fprintf(stderr, "the panel showed no picture within 20 s\n");
      return 1;
    }
    if (!video) video = win::FindWindow("MARVEX", "MARVEX");
    if (!frame) frame = win::FindWindow(nullptr, "Form7");
    if (video && frame && win::IsWindowVisible(frame)) {
      vr = rect_of(video);
      int cy = (vr.top + vr.bottom) / 2;
      if (vr.right - vr.left >= 64 && shows_picture(grab(dpy, vr.left + 8, cy, vr.right - vr.left - 16, 1))) break;
    }
    std::this_thread::sleep_for(1ms);
  }
  ours.start_ms = seconds_since(t0) * 1000;
  std::this_thread::sleep_for(1s);  // settled
  vr = picture_rect(rect_of(video));
  std::vector<pid_t> suite = children_of(marvex);
  suite.push_back(marvex);
  suite.push_back(server);

  std::vector<double> rates = cpu_rates(suite, seconds);
  ours.cpu_framed = sum(rates);
  const std::string framed_split = breakdown(suite, rates);
  ours.pace_framed = pace_of(change_times(dpy, vr.left, ticker_row(vr.top, vr.bottom - vr.top), vr.right - vr.left, seconds), seconds);

  // Switches: snow and the stations' cards by turns, each new card once.
  std::vector<double> switch_ms;
  std::string missed;
  const int stations[] = {1, 3, 5, 12, 21, 27, 33, 42, 8};
  // Read above the card's banner, on its backdrop.
  const int cx = vr.left + (vr.right - vr.left) * 3 / 10, cy = vr.top + (vr.bottom - vr.top) / 5;
  for (int round = 0; round < 2; ++round)
    for (int st : stations) {
      for (int target : {kSnow, st}) {
        auto s0 = clock_type::now();
        win::SendMessage(video, win::WM_COMMAND, kCommand, target);
        bool ok = false;
        while (seconds_since(s0) < 2) {
          auto px = grab(dpy, cx, cy, 64, 4);
          if (target == kSnow ? shows_snow(px) : shows_card(px)) {
            ok = true;
            break;
          }
          std::this_thread::sleep_for(250us);
        }
        if (ok)
          switch_ms.push_back(seconds_since(s0) * 1000);
        else
          missed += " " + std::to_string(target);
        std::this_thread::sleep_for(120ms);
      }
    }
  ours.switches = static_cast<int>(switch_ms.size());
  ours.p50 = percentile(switch_ms, 0.5);
  ours.p95 = percentile(switch_ms, 0.95);
  win::SendMessage(video, win::WM_COMMAND, kCommand, kStation);

  // Full video from the frame's menu.
  win::RECT fr = rect_of(frame);
  xdotool(x, {"mousemove", std::to_string(fr.left + 4), std::to_string(fr.top + 130)});
  xdotool(x, {"click", "3"});
  std::this_thread::sleep_for(400ms);
  xdotool(x, {"key", "f"});
  auto f0 = clock_type::now();
  while (seconds_since(f0) < 5 && rect_of(video).right - rect_of(video).left < kScreenW)
    std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(1s);
  win::RECT full = rect_of(video);
  full.left = std::max<win::LONG>(full.left, 0), full.top = std::max<win::LONG>(full.top, 0);
  full.right = std::min<win::LONG>(full.right, kScreenW), full.bottom = std::min<win::LONG>(full.bottom, kScreenH);
  // The picture's own rows: it may reach past the screen's edges.
  platform::OverlayState full_plane = platform::OverlayReader().state();
  const int full_top = full_plane.active ? full_plane.rect.top : full.top;
  const int full_h = full_plane.active ? full_plane.rect.bottom - full_plane.rect.top : full.bottom - full.top;
  full = picture_rect(full);
  suite = children_of(marvex);
  suite.push_back(marvex);
  suite.push_back(server);
  rates = cpu_rates(suite, seconds);
  ours.cpu_full = sum(rates);
  const std::string full_split = breakdown(suite, rates);
  ours.pace_full = pace_of(change_times(dpy, full.left, ticker_row(full_top, full_h), 320, seconds), seconds);
  x.kill_child(marvex);
  for (pid_t p : children_of(getpid()))
    if (p != server) kill(p, SIGKILL);
  std::this_thread::sleep_for(500ms);

  // ---- the bare loop: the same place and sizes
  {
    Bare b(self, vr.right - vr.left, vr.bottom - vr.top, vr.left, vr.top);
    auto b0 = b.started;
    while (seconds_since(b0) < 10 && !shows_picture(grab(dpy, vr.left + 8, (vr.top + vr.bottom) / 2, vr.right - vr.left - 16, 1)))
      std::this_thread::sleep_for(1ms);
    bare.start_ms = seconds_since(b0) * 1000;
    std::this_thread::sleep_for(1s);
    bare.cpu_framed = sum(cpu_rates({b.pid, server}, seconds));
    bare.pace_framed = pace_of(change_times(dpy, vr.left, ticker_row(vr.top, vr.bottom - vr.top), vr.right - vr.left, seconds), seconds);
    std::vector<double> bare_switch;
    for (int i = 0; i < 18; ++i) {
      bool to_snow = i % 2 == 0;
      auto s0 = clock_type::now();
      b.toggle();
      while (seconds_since(s0) < 2) {
        auto px = grab(dpy, cx, cy, 64, 4);
        if (to_snow ? shows_snow(px) : shows_card(px)) {
          bare_switch.push_back(seconds_since(s0) * 1000);
          break;
        }
        std::this_thread::sleep_for(250us);
      }
      std::this_thread::sleep_for(120ms);
    }
    bare.switches = static_cast<int>(bare_switch.size());
    bare.p50 = percentile(bare_switch, 0.5);
    bare.p95 = percentile(bare_switch, 0.95);
  }
  {
    Bare b(self, full.right - full.left, full.bottom - full.top, full.left, full.top);
    std::this_thread::sleep_for(1500ms);
    bare.cpu_full = sum(cpu_rates({b.pid, server}, seconds));
    bare.pace_full = pace_of(change_times(dpy, full.left, (full.top + full.bottom) / 2, 320, seconds), seconds);
  }

  // One memcpy of the full picture, for the copies per frame.
  const std::size_t full_px = static_cast<std::size_t>(full.right - full.left) * (full.bottom - full.top);
  std::vector<std::uint32_t> a(full_px, 1), c(full_px, 2);
  auto m0 = clock_type::now();
  int rounds = 0;
  while (seconds_since(m0) < 0.5) std::memcpy(c.data(), a.data(), full_px * 4), ++rounds, a[rounds % full_px] = rounds;
  const double memcpy_s = seconds_since(m0) / rounds;

  std::printf("The suite on a private Xvfb (%dx%d, no window manager), against a bare 25 fps XShmPutImage loop;\n"
              "%.1f s per measurement; CPU counts the programs' processes and the X server.\n\n",
              kScreenW, kScreenH, seconds);
  std::printf("%-40s %10s %10s %-6s %8s\n", "", "suite", "bare", "", "ratio");
  print_row("start to first picture", ours.start_ms, bare.start_ms, "ms", "(goal: <= 100 ms)", ours.start_ms <= 100);
  print_row("CPU at 320x240 in the frame", ours.cpu_framed, bare.cpu_framed, "s/s", "", true);
  print_row("CPU at full video", ours.cpu_full, bare.cpu_full, "s/s", "(goal: <= 1.8x)",
            ours.cpu_full <= 1.8 * bare.cpu_full);
  print_row("frames per second on screen, framed", ours.pace_framed.fps, bare.pace_framed.fps, "fps", "", true);
  print_row("interval jitter (sd), framed", ours.pace_framed.jitter_ms, bare.pace_framed.jitter_ms, "ms",
            "(goal: <= 1 ms)", ours.pace_framed.jitter_ms <= 1);
  print_row("worst interval off 40 ms, framed", ours.pace_framed.worst_ms, bare.pace_framed.worst_ms, "ms", "", true);
  print_row("frames per second on screen, full", ours.pace_full.fps, bare.pace_full.fps, "fps", "", true);
  print_row("interval jitter (sd), full", ours.pace_full.jitter_ms, bare.pace_full.jitter_ms, "ms", "(goal: <= 1 ms)",
            ours.pace_full.jitter_ms <= 1);
  print_row("worst interval off 40 ms, full", ours.pace_full.worst_ms, bare.pace_full.worst_ms, "ms", "", true);
  const double fps_o = std::max(ours.pace_full.fps, 1.0), fps_b = std::max(bare.pace_full.fps, 1.0);
  // The bare loop copies the picture twice a frame (its memcpy, the
  // server's put): its CPU per frame is the price of two copies.
  const double copies = 2 * (ours.cpu_full / fps_o) / (bare.cpu_full / fps_b);
  print_row("copies per frame at full video", copies, 2.0, "", "(goal: <= 3.5)", copies <= 3.5);
  print_row("channel switch p50", ours.p50, bare.p50, "ms", "", true);
  print_row("channel switch p95", ours.p95, bare.p95, "ms", "(goal: <= 45 ms)", ours.p95 <= 45);
  std::printf("(CPU s/s framed: %s; at full video: %s)\n", framed_split.c_str(), full_split.c_str());
  std::printf("(copies: the suite's CPU per frame at full video in the bare loop's price of one copy, drawing the\n"
              " picture included; one memcpy of the full picture alone takes %.3f ms)\n", memcpy_s * 1000);
  std::printf("(switches seen: suite %d of 36%s%s, bare %d of 18)\n", ours.switches,
              missed.empty() ? "" : ", not seen to channels", missed.c_str(), bare.switches);
  XCloseDisplay(dpy);
  scratch.leave(false);
  return 0;
}
