// FindWindowByCaption over EnumWindows.
#include "find_window.h"

#include <forms/sysutils.h>
#include <win/user.h>

#include <climits>
#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <vector>
#include <sstream>
#include <string>

namespace marvex {

namespace {

// Searches run a callback over the top-level windows: it gets its search record through the
// LPARAM, returns TRUE to go on, and at the first match stores the handle and returns FALSE to
// stop, so a handle still null means no match. The video search also checks the window's process
// through /proc against the pid kept by set_video_process. process_runs works without windows,
// comparing a process's executable with the paths a command could name.
win::BOOL CALLBACK match_window(win::HWND hwnd, win::LPARAM data) {
  auto* search = reinterpret_cast<TFindWindowStruct*>(data);
  char text[255] = {};
  win::GetWindowText(hwnd, text, sizeof text);
  if (std::string_view(text).find(search->Caption) == std::string_view::npos) return win::TRUE;
  if (!search->ClassName.empty()) {
    char name[255] = {};
    win::GetClassName(hwnd, name, sizeof name);
    if (std::string_view(name).find(search->ClassName) == std::string_view::npos) return win::TRUE;
  }
  search->WindowHandle = hwnd;
  return win::FALSE;
}

win::DWORD g_video_process = 0;

// The parent of a process, from /proc; 0 when it is gone or unknown.
win::DWORD parent_of(win::DWORD pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The command name in parentheses may itself hold spaces or ')', so parsing starts after the
  // last one: "42 (a) b) S 7" leaves " S 7", state S and parent 7.
  auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 1));
  char state = 0;
  long ppid = 0;
  // A zombie still has a stat entry; returning 0 counts it as gone, which also ends the climb in
  // in_family.
  if (!(rest >> state >> ppid) || state == 'Z' || state == 'X') return 0;
  return static_cast<win::DWORD>(ppid);
}

bool process_exists(win::DWORD pid) { return pid != 0 && parent_of(pid) != 0; }

// `pid` is `root` or one of its descendants (a launcher that starts the
// client keeps the window in its family).
bool in_family(win::DWORD pid, win::DWORD root) {
  // Reaching pid 0 or 1 ends the climb, and the cap of 32 steps bounds it even if processes change
  // between reads.
  for (int depth = 0; pid > 1 && depth < 32; ++depth) {
    if (pid == root) return true;
    pid = parent_of(pid);
  }
  return false;
}

struct VideoSearch {
  win::DWORD started = 0;
  win::HWND found = nullptr;
};

win::BOOL CALLBACK match_video(win::HWND hwnd, win::LPARAM data) {
  auto* search = reinterpret_cast<VideoSearch*>(data);
  char text[255] = {};
  win::GetWindowText(hwnd, text, sizeof text);
  if (std::string_view(text).find(kVideoCaption) == std::string_view::npos) return win::TRUE;
  char name[255] = {};
  win::GetClassName(hwnd, name, sizeof name);
  if (std::string_view(name) != kVideoClass) return win::TRUE;
  win::DWORD pid = 0;
  win::GetWindowThreadProcessId(hwnd, &pid);
  bool ok = search->started ? in_family(pid, search->started) : process_exists(pid);
  if (!ok) return win::TRUE;
  search->found = hwnd;
  return win::FALSE;
}

}  // namespace

win::HWND find_video_window() {
  VideoSearch search{g_video_process, nullptr};
  win::EnumWindows(match_video, reinterpret_cast<win::LPARAM>(&search));
  return search.found;
}

void set_video_process(win::DWORD pid) { g_video_process = pid; }

namespace {

std::string real_path(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

bool ends_with_exe(const std::string& s) {
  // A bare ".exe" does not count, since cutting the ending would leave an empty name.
  if (s.size() <= 4) return false;
  return forms::SameText(std::string_view(s).substr(s.size() - 4), ".exe");
}

// The real paths the shell could run for `run`.
std::vector<std::string> candidates(std::string run) {
  std::replace(run.begin(), run.end(), '\\', '/');
  std::vector<std::string> names = {run};
  if (ends_with_exe(run)) names.push_back(run.substr(0, run.size() - 4));
  std::vector<std::string> out;
  for (const std::string& n : names) {
    if (n.find('/') != std::string::npos) {
      // A path that does not resolve goes in as an empty string, which process_runs skips.
      out.push_back(real_path(n));
      continue;
    }
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
      if (!dir.empty()) out.push_back(real_path(dir + "/" + n));
    // A bare name is also tried in the current folder, after the PATH folders.
    out.push_back(real_path(n));
  }
  return out;
}

}  // namespace

bool process_runs(win::DWORD pid, const std::string& run) {
  if (pid == 0 || run.empty()) return false;
  // Both sides are resolved by realpath, so a command naming a symlink still equals the file the
  // process really runs.
  const std::string exe = real_path("/proc/" + std::to_string(pid) + "/exe");
  if (exe.empty()) return false;
  for (const std::string& c : candidates(run))
    if (!c.empty() && c == exe) return true;
  return false;
}

win::HWND FindWindowByCaption(std::string_view caption, std::string_view class_name) {
  TFindWindowStruct search{std::string(caption), std::string(class_name), nullptr};
  win::EnumWindows(match_window, reinterpret_cast<win::LPARAM>(&search));
  return search.WindowHandle;
}

}  // namespace marvex
