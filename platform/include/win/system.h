// System queries: last error, version, Windows directory, tick count, local
// time, and the user's regional time format.
#pragma once

#include <win/base.h>

namespace win {

// --- Last error ---
// Each thread has its own last-error value; the platform's functions set it
// when they fail, and only then.
DWORD GetLastError();
void SetLastError(DWORD code);

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_READ_FAULT = 30;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_LOCK_VIOLATION = 33;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_FILE_TOO_LARGE = 223;
inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;

// --- Version ---
inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;  // set by the caller to sizeof(OSVERSIONINFOA)
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
using OSVERSIONINFO = OSVERSIONINFOA;
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

// Fills `info` for the platform family chosen by the platform's own setting:
// registry value HKEY_LOCAL_MACHINE\Software\Telvana\Platform "PlatformFamily",
// "Windows" for the Windows 95/98 family (4.10, VER_PLATFORM_WIN32_WINDOWS)
// and anything else, or nothing, for the NT family (4.0 build 1381,
// VER_PLATFORM_WIN32_NT). Fails with ERROR_INSUFFICIENT_BUFFER unless
// dwOSVersionInfoSize is sizeof(OSVERSIONINFOA).
BOOL GetVersionExA(OSVERSIONINFOA* info);
inline BOOL GetVersionEx(OSVERSIONINFOA* info) { return GetVersionExA(info); }

// --- Folders ---
// The platform's own folder: $XDG_CONFIG_HOME/telvana/windows, or
// ~/.config/telvana/windows when XDG_CONFIG_HOME is unset or not absolute;
// created on first use. WIN.INI and the registry store live there.
// Returns the length without the NUL; when `size` is too small, the size
// needed including the NUL, and nothing is written. 0 when the folder
// cannot be made.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
inline UINT GetWindowsDirectory(LPSTR buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); }

// --- Time ---
// Milliseconds since an arbitrary fixed point (monotonic), wrapping at 2^32.
DWORD GetTickCount();

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;  // 1..12
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* time);

// --- Regional settings ---
using LCID = DWORD;
using LCTYPE = DWORD;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCTYPE LOCALE_STIME = 0x001E;        // time separator, e.g. ":"
inline constexpr LCTYPE LOCALE_ITIME = 0x0023;        // "0" 12-hour, "1" 24-hour clock
inline constexpr LCTYPE LOCALE_ITLZERO = 0x0025;      // "1" when hours have a leading zero
inline constexpr LCTYPE LOCALE_S1159 = 0x0028;        // morning designator, e.g. "AM"
inline constexpr LCTYPE LOCALE_S2359 = 0x0029;        // afternoon designator, e.g. "PM"
inline constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;  // long time format, e.g. "H:mm:ss"

// Answers the user's regional settings. The long time format comes from
// HKEY_CURRENT_USER\Control Panel\International "sTimeFormat" when set,
// otherwise from the C library's time format of the user's LC_TIME locale
// (converted: "%H:%M:%S" gives "HH:mm:ss", "%l:%M:%S %p" gives
// "h:mm:ss tt"). Format letters: h/hh hour 1..12 without/with leading zero,
// H/HH hour 0..23 likewise, m/mm minutes, s/ss seconds, t/tt first letter /
// whole of the AM or PM designator, text in single quotes literal.
// Returns the length including the NUL; with size 0 the length needed.
// Fails (0, ERROR_INSUFFICIENT_BUFFER) when `size` is too small, and
// (0, ERROR_INVALID_PARAMETER) for a type it does not know.
int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size);

// Formats `time` (the current local time when null) with `format` (the
// user's long time format when null), with the letters described above.
// `flags` must be 0. Returns the length including the NUL, as GetLocaleInfoA.
int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR out, int size);
inline int GetTimeFormat(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR out, int size) {
  return GetTimeFormatA(locale, flags, time, format, out, size);
}

}  // namespace win
