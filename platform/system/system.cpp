// Version, the Windows directory, tick count and local time.
#include "system/internal.h"

#include "files/paths.h"
#include "registry/registry.h"

#include <win/system.h>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {

namespace {

// Null selects the real monotonic clock. It is atomic because one thread may swap the source while
// another is in GetTickCount.
std::atomic<TickSource> g_tick_source{nullptr};

constexpr std::string_view kPlatformKey = "HKEY_LOCAL_MACHINE\\Software\\Telvana\\Platform";
constexpr std::string_view kPlatformValue = "PlatformFamily";

}  // namespace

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
