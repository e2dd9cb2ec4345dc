// The system area's internal services for the rest of the platform and for
// tests: the platform-family setting, the tick source, and time formatting.
#pragma once

#include <win/base.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The family GetVersionEx reports, kept in the registry store.
enum class PlatformFamily { NT, Windows };
PlatformFamily platform_family();
// Stores the family in the registry store; false when it cannot be written.
bool set_platform_family(PlatformFamily family);

// GetTickCount's source: the monotonic clock in milliseconds unless a test
// display installs a virtual clock. Pass null to restore the real one.
using TickSource = std::uint64_t (*)();
void set_tick_source(TickSource source);

// A C-library time format (nl_langinfo(T_FMT) style: %H %k %I %l %M %S %p
// %P %r %R %T, glibc's '-' '_' '0' padding flags and E/O modifiers) as a
// long time format of this platform's letters (see GetLocaleInfoA).
// Conversions without a time-of-day meaning are dropped.
std::string time_format_from_posix(std::string_view posix_format);

// The user's long time format, as GetLocaleInfoA(LOCALE_STIMEFORMAT) gives it.
std::string user_time_format();

// Formats hour (0..23), minute and second with a long time format.
std::string format_time(std::string_view format, int hour, int minute, int second,
                        std::string_view am = "AM", std::string_view pm = "PM");

}  // namespace platform
