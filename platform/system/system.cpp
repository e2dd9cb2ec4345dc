// Last error, version, the Windows directory, tick count and local time.
#include "system/internal.h"

#include "desktop/registry.h"
#include "files/paths.h"

#include <win/system.h>

#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Each thread has its own value, so a failure in one thread never overwrites the code another is
// about to read. The functions here set it on failure and leave it alone on success.
thread_local win::DWORD t_last_error = 0;
// Null selects the real monotonic clock. It is atomic because one thread may swap the source while
// another is in GetTickCount.
std::atomic<TickSource> g_tick_source{nullptr};

constexpr std::string_view kPlatformKey = "HKEY_LOCAL_MACHINE\\Software\\Telvana\\Platform";
constexpr std::string_view kPlatformValue = "PlatformFamily";

// Takes the first absolute path from XDG_CONFIG_HOME, then HOME, then the user's password entry.
// Relative values are passed over, so the result never depends on the working folder; empty means
// none was found.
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
  // Missing parents are made first, by recursion, which stops at a folder that exists or at a path
  // that is its own parent.
  std::string parent = parent_of(dir);
  if (parent != dir && !make_dirs(parent)) return false;
  // EEXIST counts as success because another process may create the folder between the stat and
  // the mkdir; the second stat then rejects a plain file of that name.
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

void set_error_from_errno(int e) {
  win::DWORD code;
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      code = win::ERROR_ACCESS_DENIED;
      break;
    case ENOSPC:
    case EDQUOT:
      code = win::ERROR_DISK_FULL;
      break;
    case EFBIG:
      code = win::ERROR_FILE_TOO_LARGE;
      break;
    case ENOENT:
      code = win::ERROR_FILE_NOT_FOUND;
      break;
    case ENOTDIR:
      code = win::ERROR_PATH_NOT_FOUND;
      break;
    case ENOMEM:
      code = win::ERROR_NOT_ENOUGH_MEMORY;
      break;
    case EIO:
      code = win::ERROR_WRITE_FAULT;
      break;
    default:
      code = win::ERROR_GEN_FAILURE;
      break;
  }
  t_last_error = code;
}

PlatformFamily platform_family() {
  auto v = registry::read_string(kPlatformKey, kPlatformValue);
  // A missing value or any text other than "Windows", compared without case, means NT.
  return (v && equal_nocase(*v, "Windows")) ? PlatformFamily::Windows : PlatformFamily::NT;
}

bool set_platform_family(PlatformFamily family) {
  return registry::write_string(kPlatformKey, kPlatformValue, family == PlatformFamily::Windows ? "Windows" : "NT");
}

void set_tick_source(TickSource source) { g_tick_source.store(source); }

}  // namespace platform

namespace win {

DWORD GetLastError() { return platform::t_last_error; }
void SetLastError(DWORD code) { platform::t_last_error = code; }

BOOL GetVersionExA(OSVERSIONINFOA* info) {
  // The caller must fill in the size field beforehand; on a mismatch nothing in the structure is
  // written.
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Clears everything after the leading size field, which keeps the caller's value.
  std::memset(reinterpret_cast<char*>(info) + sizeof(DWORD), 0, sizeof(OSVERSIONINFOA) - sizeof(DWORD));
  if (platform::platform_family() == platform::PlatformFamily::Windows) {
    // Windows 98 Second Edition: the build number's high word repeats the
    // version, as that family reported it.
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 10;
    // High word 0x040A is major 4, minor 10; low word 0x08AE is build 2222.
    info->dwBuildNumber = 0x040A08AE;
    info->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    std::strcpy(info->szCSDVersion, " A ");
  } else {
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 1381;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::strcpy(info->szCSDVersion, "Service Pack 6");
  }
  return TRUE;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  std::string dir = platform::windows_directory();
  if (dir.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  // The two results differ by the terminator: for a 31-character folder, a size of 31 returns 32
  // and copies nothing, while a size of 32 copies and returns 31.
  if (!buffer || size < dir.size() + 1) return static_cast<UINT>(dir.size() + 1);
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return static_cast<UINT>(dir.size());
}

DWORD GetTickCount() {
  if (platform::TickSource source = platform::g_tick_source.load()) return static_cast<DWORD>(source());
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // The sum is made in 64 bits and then cut to 32, so the count wraps after about 49.7 days:
  // 4294968 seconds gives 704.
  return static_cast<DWORD>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                            static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

void GetLocalTime(SYSTEMTIME* out) {
  if (!out) return;
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tm;
  ::localtime_r(&ts.tv_sec, &tm);
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  // A leap second can arrive as 60 and is held at 59.
  out->wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  out->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

}  // namespace win
