// System queries: version by platform family, the Windows directory, the
// tick count, and the regional long time format with its formatting.
#include "system/internal.h"
#include "test_support.h"

#include <win/desktop.h>
#include <win/system.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;
using namespace win;

namespace {

// Runs the system queries under conditions the tests control: a scratch configuration folder, a
// fixed locale or a replacement clock. Settings are changed through platform functions or plain
// registry writes, and the next query must already show them. Time formats go from a C library
// pattern through time_format_from_posix to a Windows picture, which format_time fills in; the
// last test reaches the formats through the Windows calls. The version helper sets the size field
// first because GetVersionExA refuses a structure that is too small.
OSVERSIONINFOA version() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  EXPECT_TRUE(GetVersionExA(&info));
  return info;
}

TEST(Version, ReportsThePlatformFamilySetting) {
  TempDir dir;
  // An empty configuration folder keeps the user's own setting out, so the first checks see the
  // default.
  ScopedEnv config("XDG_CONFIG_HOME", dir.path());
  EXPECT_EQ(version().dwPlatformId, VER_PLATFORM_WIN32_NT);  // nothing set
  EXPECT_EQ(version().dwMajorVersion, 4u);

  ASSERT_TRUE(platform::set_platform_family(platform::PlatformFamily::Windows));
  OSVERSIONINFOA w = version();
  EXPECT_EQ(w.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);
  EXPECT_EQ(w.dwMinorVersion, 10u);
  ASSERT_TRUE(platform::set_platform_family(platform::PlatformFamily::NT));
  EXPECT_EQ(version().dwPlatformId, VER_PLATFORM_WIN32_NT);

  // The setting is an ordinary registry value that anyone may write.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\telvana\\platform", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            0);
  // An array rather than a pointer, so sizeof gives the text with its NUL, 8 bytes here.
  const char windows[] = "windows";
  ASSERT_EQ(RegSetValueExA(key, "PlatformFamily", 0, REG_SZ, reinterpret_cast<const BYTE*>(windows), sizeof windows),
            0);
  RegCloseKey(key);
  EXPECT_EQ(version().dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);

  OSVERSIONINFOA bad{};
  // One byte short of the structure is enough to be refused.
  bad.dwOSVersionInfoSize = sizeof bad - 1;
  EXPECT_FALSE(GetVersionExA(&bad));
  EXPECT_FALSE(GetVersionExA(nullptr));
}

TEST(WindowsDirectory, UnderTheUsersConfigurationFolder) {
  TempDir dir;
  char buf[4096];
  {
    ScopedEnv config("XDG_CONFIG_HOME", dir / "xdg");
    // On success the result is the length without the NUL, which is why it can size the string
    // directly.
    UINT n = GetWindowsDirectoryA(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n), dir / "xdg/telvana/windows");
    // Nothing created this path beforehand, not even the xdg folder, so the query itself has to
    // make it.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/telvana/windows"));
    EXPECT_EQ(GetWindowsDirectoryA(buf, 4), n + 1);  // too small: the size needed
  }
  ScopedEnv home("HOME", dir / "home");
  // An empty or relative XDG_CONFIG_HOME counts as unset, and the path falls back to .config under
  // HOME.
  for (const char* xdg : {"", "relative/path"}) {
    ScopedEnv config("XDG_CONFIG_HOME", xdg);
    UINT n = GetWindowsDirectoryA(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n), dir / "home/.config/telvana/windows");
  }
}

// Just past the 32-bit range: the low 32 bits of 2^32 + 1234 are 1234.
std::uint64_t fixed_ticks() { return (std::uint64_t{1} << 32) + 1234; }

TEST(TickCount, MonotonicMillisecondsOrAVirtualClock) {
  DWORD a = GetTickCount();
  ::usleep(30000);
  DWORD b = GetTickCount();
  // Unsigned subtraction gives the right distance even if the counter wraps between the readings.
  // The bounds are loose around the 30 ms sleep to allow for coarse clocks and busy machines.
  EXPECT_GE(b - a, 25u);
  EXPECT_LT(b - a, 5000u);
  platform::set_tick_source(fixed_ticks);
  EXPECT_EQ(GetTickCount(), 1234u);  // wraps at 2^32
  // The source outlives this test unless it is reset, and later tests would see a frozen clock.
  platform::set_tick_source(nullptr);
  EXPECT_LT(GetTickCount() - b, 5000u);  // the real clock again
}

TEST(TimeFormat, FromTheCLibraryFormat) {
  // Covers combined forms such as %T, padding and alternative-digit modifiers, and %Z, which
  // vanishes with the space before it. Literal letters are quoted because a bare h, m or s would
  // be read as a field, and an apostrophe inside quotes is doubled. The non-ASCII text passes
  // through unquoted.
  struct Case {
    const char* posix;
    const char* ours;
  } cases[] = {
      {"%H:%M:%S", "HH:mm:ss"},
      {"%T", "HH:mm:ss"},
      {"%r", "hh:mm:ss tt"},
      {"%I:%M:%S %p", "hh:mm:ss tt"},
      {"%l:%M:%S %p", "h:mm:ss tt"},
      {"%k:%M:%S", "H:mm:ss"},
      {"%-H:%M:%S", "H:mm:ss"},
      {"%-I:%M:%S %P", "h:mm:ss tt"},
      {"%0k.%M.%S", "HH.mm.ss"},
      {"%p %I:%M:%S", "tt hh:mm:ss"},
      {"%H:%M:%S %Z", "HH:mm:ss"},
      {"%OH:%OM:%OS", "HH:mm:ss"},
      {"%Hh%Mm%Ss", "HH'h'mm'm'ss's'"},
      {"%H o'clock", "HH' o''clock'"},
      {"%H\xE6\x99\x82%M\xE5\x88\x86", "HH\xE6\x99\x82mm\xE5\x88\x86"},
      {"%R", "HH:mm"},
      {"100%% %H", "100% HH"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.posix);
    EXPECT_EQ(platform::time_format_from_posix(c.posix), c.ours);
  }
}

TEST(TimeFormat, FormatsTimesOfDay) {
  // The 12-hour edges matter most: hour 0 shows as 12 AM, 12 stays 12 with P, and 21 becomes 9 PM.
  // A doubled letter pads to two digits, and two apostrophes inside quotes print one.
  struct Case {
    const char* format;
    int h, m, s;
    const char* out;
  } cases[] = {
      {"H:mm:ss", 9, 5, 7, "9:05:07"},
      {"HH:mm:ss", 9, 5, 7, "09:05:07"},
      {"HH:mm:ss", 21, 47, 30, "21:47:30"},
      {"h:mm:ss tt", 21, 47, 30, "9:47:30 PM"},
      {"hh:mm:ss tt", 0, 0, 0, "12:00:00 AM"},
      {"h:mm:ss t", 12, 30, 0, "12:30:00 P"},
      {"H:m:s", 0, 5, 9, "0:5:9"},
      {"HH'h'mm", 7, 3, 0, "07h03"},
      {"H' o''clock'", 5, 0, 0, "5 o'clock"},
      {"HH.mm.ss", 23, 59, 59, "23.59.59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(platform::format_time(c.format, c.h, c.m, c.s), c.out);
  }
  // Through the conversion, as the clock of a 12-hour locale would show it.
  EXPECT_EQ(platform::format_time(platform::time_format_from_posix("%l:%M:%S %p"), 9, 5, 7), "9:05:07 AM");
}

TEST(TimeFormat, TheUsersSettingThroughTheApi) {
  TempDir dir;
  ScopedEnv config("XDG_CONFIG_HOME", dir.path());
  // LC_ALL overrides the other locale variables, so the default format does not depend on the
  // machine.
  ScopedEnv locale("LC_ALL", "C.UTF-8");
  char buf[64];
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "HH:mm:ss");
  // Derived from the format: HH has a leading zero, so the answer is "1".
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITLZERO, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "1");

  SYSTEMTIME t{};
  t.wHour = 9;
  t.wMinute = 5;
  t.wSecond = 7;
  // A null format means the user's own. The result counts the NUL: 8 characters and 1.
  ASSERT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "09:05:07");

  // The user's own format, as the regional settings keep it.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            0);
  const char format[] = "H:mm:ss";
  ASSERT_EQ(RegSetValueExA(key, "sTimeFormat", 0, REG_SZ, reinterpret_cast<const BYTE*>(format), sizeof format), 0);
  RegCloseKey(key);
  // The stored value now wins over the locale. "H:mm:ss" has 7 characters, so 8 are reported.
  ASSERT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, buf, sizeof buf), 8);
  EXPECT_STREQ(buf, "H:mm:ss");
  // The single H of the new format turns the leading-zero answer to "0", though only sTimeFormat
  // was written.
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITLZERO, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "0");
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, ":");
  ASSERT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, sizeof buf), 8);
  EXPECT_STREQ(buf, "9:05:07");

  // Sizes and bad arguments.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, nullptr, 0), 8);
  // Cleared so that the code read next must come from the failing call.
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, buf, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, buf, sizeof buf), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Hours run from 0 to 23; 24 is refused and not wrapped to midnight.
  t.wHour = 24;
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, sizeof buf), 0);
}

}  // namespace
