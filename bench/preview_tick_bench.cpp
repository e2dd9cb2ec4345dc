// One tick of Marvex's preview rotation against the real video client on a
// private Xvfb: resize, park, tune and snapshot (four commands the video
// client answers), then the snapshot read back from the clipboard into its
// cell. The panel's forms run in this process on the X display, so the
// figure is the tick as the panel lives it. Then the panel's message loop
// while the rotation runs at its 500 ms: how late a 10 ms timer fires,
// which is the longest the panel cannot react to dragging or a menu.
// Both idle and with every processor kept busy by other processes.
// Goal: every tick, and the longest stall of the loop, under 100 ms (a
// fifth of the tick's 500 ms) on the loaded machine.
//
//   preview_tick_bench [ticks]
#include "entry.h"
#include "frame_form.h"
#include "frame_links.h"
#include "panel_form.h"
#include "preview.h"

#include "backend/backend.h"
#include "tests/support/xvfb.h"

#include <forms/application.h>
#include <win/user.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

struct Figures {
  double median = 0, p99 = 0, max = 0;
};
Figures figures(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.99), v.back()};
}

// Runs the panel's messages for `ms`.
void run_for(int ms) {
  auto until = clock_type::now() + std::chrono::milliseconds(ms);
  while (clock_type::now() < until) {
    forms::Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::vector<forms::TImage*> cells() {
  return {marvex::Form7->Image11, marvex::Form7->Image12, marvex::Form7->Image13, marvex::Form7->Image14};
}
// Cells that hold a snapshot: each tick must really have read one.
int filled_cells() {
  int n = 0;
  for (forms::TImage* cell : cells()) n += cell->Picture()->Width() == 160;
  return n;
}

// Ticks called one after another, with the messages in between that the
// loop would run (repaints, the clipboard viewer following the change).
std::vector<double> time_ticks(int ticks) {
  std::vector<double> out;
  marvex::Form1->Timer1->SetEnabled(false);
  for (forms::TImage* cell : cells()) cell->Picture()->Assign(static_cast<const forms::TGraphic*>(nullptr));
  for (int i = 0; i < ticks; ++i) {
    auto t = clock_type::now();
    marvex::Timer1Timer(nullptr);
    out.push_back(ms_since(t));
    run_for(30);
  }
  return out;
}

// How late a 10 ms timer fires while the rotation runs for `ms`.
std::vector<double> g_lateness;
clock_type::time_point g_due;
void CALLBACK probe(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
  g_lateness.push_back(std::max(0.0, ms_since(g_due)));
  g_due = clock_type::now() + std::chrono::milliseconds(10);
}
std::vector<double> time_loop(int ms) {
  g_lateness.clear();
  marvex::Form1->Timer1->SetEnabled(true);
  g_due = clock_type::now() + std::chrono::milliseconds(10);
  win::UINT_PTR timer = win::SetTimer(nullptr, 0, 10, probe);
  auto until = clock_type::now() + std::chrono::milliseconds(ms);
  while (clock_type::now() < until) forms::Application->HandleMessage();
  win::KillTimer(nullptr, timer);
  return g_lateness;
}

// One busy process per processor, at normal priority.
std::vector<pid_t> load_machine() {
  std::vector<pid_t> pids;
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < n; ++i) {
    pid_t p = fork();
    if (p == 0) {
      volatile unsigned long x = 0;
      for (;;) x = x + 1;
    }
    if (p > 0) pids.push_back(p);
  }
  return pids;
}
void unload(const std::vector<pid_t>& pids) {
  for (pid_t p : pids) kill(p, SIGKILL);
  for (pid_t p : pids) waitpid(p, nullptr, 0);
}

void report(const char* what, const Figures& f) {
  std::printf("  %-34s median %7.2f ms   p99 %7.2f ms   max %7.2f ms\n", what, f.median, f.p99, f.max);
}

}  // namespace

int main(int argc, char** argv) {
  int ticks = argc > 1 ? std::atoi(argv[1]) : 80;
  telvana::test::Xvfb x({.width = 1024, .height = 768});
  if (!x.ok()) {
    std::fprintf(stderr, "no Xvfb: %s\n", x.error().c_str());
    return 1;
  }
  setenv("DISPLAY", x.display().c_str(), 1);

  // A working folder with the shipped settings and designs; the video
  // client is the built one the settings file names.
  std::string folder = "/tmp/preview-bench-XXXXXX";
  if (!mkdtemp(folder.data())) return 1;
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  for (const auto& entry : fs::directory_iterator(TELVANA_BIN_DIR))
    if (entry.path().extension() == ".bmp" || entry.path().filename() == "MARVEX.INI")
      fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
  fs::current_path(folder);
  marvex::set_program_pictures_dir(TELVANA_BIN_DIR);

  forms::Application = new forms::TApplication;
  marvex::create_forms();
  marvex::Form1->Show();
  run_for(1500);
  marvex::PreviewMode1Click(nullptr);
  run_for(200);

  std::printf("Marvex preview rotation on Xvfb, %d ticks each, %u processors\n", ticks,
              std::max(1u, std::thread::hardware_concurrency()));
  Figures idle_tick = figures(time_ticks(ticks));
  int idle_filled = filled_cells();
  Figures idle_loop = figures(time_loop(ticks * 60));
  std::vector<pid_t> load = load_machine();
  Figures busy_tick = figures(time_ticks(ticks));
  int busy_filled = filled_cells();
  Figures busy_loop = figures(time_loop(ticks * 60));
  unload(load);

  std::printf("idle machine\n");
  report("tick (4 commands + clipboard read)", idle_tick);
  std::printf("  cells holding a snapshot afterwards: %d of 4\n", idle_filled);
  report("10 ms timer late by", idle_loop);
  std::printf("every processor busy\n");
  report("tick (4 commands + clipboard read)", busy_tick);
  std::printf("  cells holding a snapshot afterwards: %d of 4\n", busy_filled);
  report("10 ms timer late by", busy_loop);
  const double goal = 100.0;
  bool ok = busy_tick.max < goal && busy_loop.max < goal && idle_filled == 4 && busy_filled == 4;
  std::printf("goal: tick and stall under %.0f ms when loaded (the tick's budget is 500 ms): %s\n", goal,
              ok ? "met" : "NOT met");

  // The panel's shutdown closes the video client.
  marvex::Form1->Close();
  run_for(500);
  // Let go of the display before its server ends.
  delete forms::Application;
  forms::Application = nullptr;
  platform::use_backend(nullptr);
  fs::current_path("/");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return ok ? 0 : 2;
}
