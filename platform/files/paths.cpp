// Windows-path mapping, the program and current folders, and the
// platform's own folder.
#include "files/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// Turns Windows-style paths into POSIX ones and finds the program's, the current and the
// platform's own folders. map_path and normalize_path share the splitting step, but only map_path
// asks the disk for the real spelling of each component. The folder lookups give an empty string
// on failure, which the code here tests before appending, since a suffix added to nothing would
// name a path from the root.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool exists(const std::string& p) {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link still counts as existing under its
  // exact name.
  return ::lstat(p.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring ASCII case; the first
// in byte order when several do. Empty when there is none.
std::string find_nocase(const std::string& dir, std::string_view name) {
  // An empty folder means the first component of a relative path, looked up in the current
  // directory.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string best;
  while (struct dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    if (n == "." || n == "..") continue;
    // The name is copied because the next readdir may overwrite the entry it points into.
    if (equal_nocase(n, name) && (best.empty() || n < best)) best = std::string(n);
  }
  ::closedir(d);
  return best;
}

std::string config_home() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    struct passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.config";
}

// mkdir -p; true when `dir` is a folder afterwards.
bool make_dirs(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::string parent = parent_of(dir);
  // The parent of "/" is "/" itself, which ends the recursion.
  if (parent != dir && !make_dirs(parent)) return false;
  // EEXIST means something else created the name after the first stat; the second stat makes sure
  // it is a folder.
  if (::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST) return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}

}  // namespace

std::string windows_directory() {
  std::string base = config_home();
  if (base.empty()) return {};
  std::string dir = base + "/telvana/windows";
  return make_dirs(dir) ? dir : std::string();
}

bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

namespace {

struct Split {
  bool absolute = false;
  std::vector<std::string_view> parts;  // without empty and "." components
};

// The parts are views into the argument, so its text must outlive the result. "\Data\.\3.bmp"
// gives absolute with the parts "Data" and "3.bmp".
Split split(std::string_view windows_path) {
  Split s;
  s.absolute = !windows_path.empty() && (windows_path.front() == '\\' || windows_path.front() == '/');
  std::size_t i = 0;
  while (i < windows_path.size()) {
    std::size_t j = i;
    while (j < windows_path.size() && windows_path[j] != '\\' && windows_path[j] != '/') ++j;
    std::string_view part = windows_path.substr(i, j - i);
    if (!part.empty() && part != ".") s.parts.push_back(part);
    i = j + 1;
  }
  return s;
}

}  // namespace

std::string normalize_path(std::string_view windows_path) {
  if (windows_path.empty()) return {};
  Split s = split(windows_path);
  std::string out = s.absolute ? "/" : "";
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    if (i) out += '/';
    out += s.parts[i];
  }
  return out.empty() ? "." : out;
}

std::string map_path(std::string_view windows_path) {
  if (windows_path.empty()) return {};
  Split s = split(windows_path);
  const bool absolute = s.absolute;
  const std::vector<std::string_view>& parts = s.parts;

  std::string out = absolute ? "/" : "";
  bool lookup = true;  // false once a component is missing: keep the rest as given
  for (std::string_view part : parts) {
    std::string candidate = out;
    if (!candidate.empty() && candidate.back() != '/') candidate += '/';
    // Kept without the added separator, so it stays empty for a first relative component.
    const std::string folder = out;
    candidate += part;
    // With Data/Logos on disk but no such picture in it, "data\LOGOS\3.bmp" becomes
    // "Data/Logos/3.bmp": two names are corrected, the last is kept.
    if (lookup && part != ".." && !exists(candidate)) {
      std::string found = find_nocase(folder, part);
      if (found.empty()) {
        lookup = false;
      } else {
        candidate.resize(candidate.size() - part.size());
        candidate += found;
      }
    }
    out = std::move(candidate);
  }
  if (out.empty()) return ".";
  return out;
}

std::string program_path() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    // readlink cuts a long path silently and adds no terminator, so a completely filled buffer may
    // be incomplete and is doubled for another try.
    if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<std::size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

std::string program_dir() {
  std::string p = program_path();
  if (p.empty()) return {};
  return parent_of(p);
}

#ifndef TELVANA_FILES_FROM_BIN
#define TELVANA_FILES_FROM_BIN "../share/telvana"
#endif

std::string program_files_dir() {
  std::string dir = program_dir();
  if (dir.empty()) return {};
  // An installed program finds its files through the installation's
  // relative layout; the build tree keeps them beside the programs.
  std::string installed = dir + "/" TELVANA_FILES_FROM_BIN;
  struct stat st;
  if (::stat(installed.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    // Resolves the ".." and any links: a program in /opt/bin gets /opt/share/telvana. The buffer
    // comes from malloc, hence the free.
    if (char* real = ::realpath(installed.c_str(), nullptr)) {
      std::string out = real;
      std::free(real);
      return out;
    }
  }
  return dir;
}

std::string current_dir() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) return std::string(buf.data());
    // Only ERANGE, a buffer too small, is worth another try.
    if (errno != ERANGE) return {};
    buf.resize(buf.size() * 2);
  }
}

std::string parent_of(std::string_view p) {
  while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  std::size_t slash = p.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(p.substr(0, slash));
}

std::string_view base_name(std::string_view p) {
  while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  // For "/" the loop keeps the one slash, and the name after it is empty.
  std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

}  // namespace platform
