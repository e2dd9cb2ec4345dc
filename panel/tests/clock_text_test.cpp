// The clock's text under the user's long time format.
#include "clock_text.h"

#include "platform/tests/test_support.h"

#include <gtest/gtest.h>

#include <win/desktop.h>

#include <string>

namespace {

// Writes one time format after another to the user's registry settings and checks the text
// clock_text makes of a fixed time. The format has to be stored before clock_text runs, so the
// loop does both for each case. A failed ASSERT in this helper leaves only the helper; the test
// itself goes on.
void set_time_format(const std::string& format) {
  win::HKEY key = nullptr;
  ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0,
                                 win::KEY_WRITE, nullptr, &key, nullptr),
            0);
  ASSERT_EQ(win::RegSetValueExA(key, "sTimeFormat", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(format.c_str()),
                                static_cast<win::DWORD>(format.size() + 1)),
            0);
  win::RegCloseKey(key);
}

// The empty braces zero the date and millisecond fields, so just the time of day is meaningful.
win::SYSTEMTIME at(int h, int m, int s) {
  win::SYSTEMTIME t{};
  t.wHour = static_cast<win::WORD>(h);
  t.wMinute = static_cast<win::WORD>(m);
  t.wSecond = static_cast<win::WORD>(s);
  return t;
}

TEST(ClockText, HoursAndMinutesInTheUsersFormat) {
  testing_support::TempDir dir;
  // Declared after dir, so it is destroyed first, while the folder still exists.
  testing_support::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
  struct Case {
    const char* format;
    int h, m, s;
    const char* text;
  };
  // Each expected text is five characters long: a one-digit hour without a leading zero gets a
  // space.
  const Case cases[] = {
      {"H:mm:ss", 9, 5, 7, " 9:05"},
      {"HH:mm:ss", 9, 5, 7, "09:05"},
      {"H:mm:ss", 21, 47, 30, "21:47"},
      {"HH:mm:ss", 21, 47, 30, "21:47"},
      {"H:mm:ss", 0, 0, 0, " 0:00"},
      // 12-hour formats: the designator is long enough to pass 8 characters,
      // yet a one-digit hour still gets its space.
      {"h:mm:ss tt", 21, 47, 30, " 9:47"},
      {"hh:mm:ss tt", 9, 5, 7, "09:05"},
      {"H.mm.ss", 9, 5, 7, " 9.05"},
  };
  for (const Case& c : cases) {
    set_time_format(c.format);
    EXPECT_EQ(marvex::clock_text(at(c.h, c.m, c.s)), c.text) << c.format << " at " << c.h << ":" << c.m;
  }
}

}  // namespace
