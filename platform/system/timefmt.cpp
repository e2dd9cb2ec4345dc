// The user's long time format: taken from the registry or derived from the
// C library's locale, and used to format times of day.
#include "system/internal.h"

#include "common/utf8.h"
#include "files/encoding.h"
#include "registry/registry.h"

#include <win/system.h>

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Finds the user's long time format and answers the Win32 locale and time calls from it. A
// registry value that is not empty wins; otherwise time_format_from_posix turns the C library's
// format into h, H, m, s and t letters and quotes literal words so that format_time can copy them
// out. GetLocaleInfoA derives the separator, hour style and leading zero from that one format, and
// GetTimeFormatA asks it for the AM and PM markers before formatting. Both return text through
// hand_out, which holds the buffer size rules.
constexpr std::string_view kInternational = "HKEY_CURRENT_USER\\Control Panel\\International";

bool is_format_letter(char c) { return c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't'; }

// Appends literal text to a long time format, quoted when it holds letters.
void append_literal(std::string& out, std::string_view text) {
  bool needs_quotes = false;
  for (char c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'') needs_quotes = true;
  // Text such as ":" goes out bare. The bytes of a multi-byte UTF-8 character are not ASCII
  // letters, so they do not call for quotes either.
  if (!needs_quotes) {
    out += text;
    return;
  }
  out += '\'';
  for (char c : text) {
    // A quote inside quoted text is doubled: o'clock becomes 'o''clock', which format_time reads
    // back as o'clock.
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
}

struct LocaleTime {
  std::string format;
  std::string am = "AM";
  std::string pm = "PM";
};

// The C library's view of the user's LC_TIME (from LC_ALL, LC_TIME, LANG),
// independent of the program's own setlocale.
LocaleTime locale_time() {
  LocaleTime lt;
  // The empty name takes LC_TIME from the environment. The call fails when that names a locale
  // that is not installed, and the C locale is tried next.
  locale_t loc = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
  if (!loc) loc = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
  if (!loc) {
    lt.format = "HH:mm:ss";
    return lt;
  }
  lt.format = time_format_from_posix(::nl_langinfo_l(T_FMT, loc));
  // The returned strings belong to loc, so they are copied before freelocale.
  std::string am = ::nl_langinfo_l(AM_STR, loc);
  std::string pm = ::nl_langinfo_l(PM_STR, loc);
  // The markers are replaced as a pair or not at all; text that is not UTF-8 leaves AM and PM in
  // place.
  if (is_valid_utf8(am) && is_valid_utf8(pm)) {
    lt.am = am;
    lt.pm = pm;
  }
  ::freelocale(loc);
  if (lt.format.empty()) lt.format = "HH:mm:ss";
  return lt;
}

std::string two_digits(int v, bool pad) {
  char buf[8];
  std::snprintf(buf, sizeof buf, pad ? "%02d" : "%d", v);
  return buf;
}

// The first character of a UTF-8 string.
std::string_view first_char(std::string_view s) {
  return s.substr(0, utf8::next(s, 0));
}

}  // namespace

std::string time_format_from_posix(std::string_view f) {
  std::string out;
  std::string literal;
  // Literal text gathers until the next token, so a whole stretch gets one pair of quotes: "%H h
  // %M" becomes HH' h 'mm.
  auto token = [&](std::string_view t) {
    append_literal(out, literal);
    literal.clear();
    out += t;
  };
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') {
      literal += f[i];
      continue;
    }
    if (++i >= f.size()) break;
    // glibc flags and width, then the E and O modifiers.
    char flag = 0;
    while (i < f.size() && std::strchr("-_0^#", f[i])) flag = f[i++];
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
    while (i < f.size() && (f[i] == 'E' || f[i] == 'O')) ++i;
    if (i >= f.size()) break;
    // Both flags select the single letter, as the format letters have no blank-padded form:
    // "%-I:%M %p" gives h:mm tt.
    const bool unpadded = flag == '-' || flag == '_';
    switch (f[i]) {
      case 'H': token(unpadded ? "H" : "HH"); break;
      // %k and %l are blank-padded in glibc, so they take the single letter unless the 0 flag asks
      // for a zero.
      case 'k': token(flag == '0' ? "HH" : "H"); break;
      case 'I': token(unpadded ? "h" : "hh"); break;
      case 'l': token(flag == '0' ? "hh" : "h"); break;
      case 'M': token(unpadded ? "m" : "mm"); break;
      case 'S': token(unpadded ? "s" : "ss"); break;
      case 'p':
      case 'P': token("tt"); break;
      case 'r': token("hh:mm:ss tt"); break;
      case 'R': token("HH:mm"); break;
      case 'T': token("HH:mm:ss"); break;
      case '%': literal += '%'; break;
      case 't': literal += '\t'; break;
      case 'n': literal += ' '; break;
      default: break;  // dates, zones and the like have no place here
    }
  }
  append_literal(out, literal);
  // A dropped conversion can leave blanks at either end.
  std::size_t b = out.find_first_not_of(' ');
  std::size_t e = out.find_last_not_of(' ');
  // "%T %Z" leaves "HH:mm:ss " once the zone is dropped, and the blank goes here. A result of
  // blanks alone becomes empty, which makes locale_time use its default.
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

std::string user_time_format() {
  // The registry value is already in format letters and is returned unconverted.
  if (auto v = registry::read_string(kInternational, "sTimeFormat"); v && !v->empty()) return *v;
  return locale_time().format;
}

std::string format_time(std::string_view f, int hour, int minute, int second, std::string_view am,
                        std::string_view pm) {
  std::string out;
  for (std::size_t i = 0; i < f.size();) {
    char c = f[i];
    if (c == '\'') {
      // Quoted text; '' stands for one quote, inside quotes or out.
      ++i;
      if (i < f.size() && f[i] == '\'') {
        out += '\'';
        ++i;
        continue;
      }
      // Quoted text without a closing quote runs to the end of the format.
      while (i < f.size()) {
        if (f[i] == '\'') {
          if (i + 1 < f.size() && f[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += f[i++];
      }
      continue;
    }
    if (!is_format_letter(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t n = 1;
    while (i + n < f.size() && f[i + n] == c) ++n;
    i += n;
    // A single letter gives the bare number or the marker's first character; two or more give the
    // padded number or the whole marker. At 13:05, h:mm tt gives 1:05 PM.
    const bool pad = n >= 2;
    switch (c) {
      // Hours 0 and 12 both show as 12.
      case 'h': out += two_digits(hour % 12 == 0 ? 12 : hour % 12, pad); break;
      case 'H': out += two_digits(hour, pad); break;
      case 'm': out += two_digits(minute, pad); break;
      case 's': out += two_digits(second, pad); break;
      case 't': {
        std::string_view d = hour < 12 ? am : pm;
        out += pad ? d : first_char(d);
        break;
      }
    }
  }
  return out;
}

}  // namespace platform

namespace win {

namespace {

int hand_out(const std::string& s, LPSTR out, int size) {
  // The count includes the terminating zero, so "13:05" needs 6. A size of 0 only asks for that
  // count, and a buffer that is too small is left untouched.
  const int needed = static_cast<int>(s.size()) + 1;
  if (size == 0) return needed;
  if (!out || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, s.c_str(), static_cast<std::size_t>(needed));
  return needed;
}

// The separator between the hour and the minutes of a long time format.
std::string separator_of(const std::string& f) {
  std::size_t h = f.find_first_of("hH");
  if (h == std::string::npos) return ":";
  // For HH:mm:ss the hour run ends at 2 and the minutes start at 3, which gives ":". A format with
  // no minutes after the hour falls back to ":" too.
  std::size_t after = f.find_first_not_of(f[h], h);
  std::size_t m = f.find('m', after);
  if (after == std::string::npos || m == std::string::npos || m == after) return ":";
  std::string sep = f.substr(after, m - after);
  if (sep.size() >= 2 && sep.front() == '\'' && sep.back() == '\'') sep = sep.substr(1, sep.size() - 2);
  return sep;
}

}  // namespace

int GetLocaleInfoA(LCID, LCTYPE type, LPSTR data, int size) {
  using platform::registry::read_string;
  constexpr std::string_view key = platform::kInternational;
  std::string answer;
  switch (type) {
    case LOCALE_STIMEFORMAT:
      answer = platform::user_time_format();
      break;
    case LOCALE_STIME:
      answer = separator_of(platform::user_time_format());
      break;
    case LOCALE_ITIME:
      answer = platform::user_time_format().find('h') != std::string::npos ? "0" : "1";
      break;
    case LOCALE_ITLZERO: {
      std::string f = platform::user_time_format();
      answer = (f.find("hh") != std::string::npos || f.find("HH") != std::string::npos) ? "1" : "0";
      break;
    }
    case LOCALE_S1159:
      // Unlike sTimeFormat, a marker that the registry holds as an empty string is kept.
      answer = read_string(key, "s1159").value_or(platform::locale_time().am);
      break;
    case LOCALE_S2359:
      answer = read_string(key, "s2359").value_or(platform::locale_time().pm);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  return hand_out(answer, data, size);
}

int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR out, int size) {
  SYSTEMTIME now;
  if (!time) {
    GetLocalTime(&now);
    time = &now;
  }
  if (flags != 0 || time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  char am[64], pm[64];
  // A marker that does not fit in 64 bytes with its terminator is treated as empty.
  if (!GetLocaleInfoA(locale, LOCALE_S1159, am, sizeof am)) am[0] = '\0';
  if (!GetLocaleInfoA(locale, LOCALE_S2359, pm, sizeof pm)) pm[0] = '\0';
  std::string f = format ? std::string(format) : platform::user_time_format();
  return hand_out(platform::format_time(f, time->wHour, time->wMinute, time->wSecond, am, pm), out, size);
}

}  // namespace win
