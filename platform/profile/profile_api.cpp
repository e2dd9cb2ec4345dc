// The profile-string functions of the platform API, on top of the settings
// file store.
#include "profile/store.h"

#include "common/utf8.h"
#include "files/encoding.h"

#include <win/profile.h>
#include <win/system.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace win {

namespace {

using platform::ini::Document;

// Copies `text` into out[size] as the string read functions do: at most
// size - 1 bytes, cut back to a character boundary, and a NUL.
DWORD copy_string(std::string_view text, LPSTR out, DWORD size) {
  // Never end inside a UTF-8 sequence: step back to the start of the
  // character that would be cut.
  std::size_t n = platform::utf8::floor(text, std::min<std::size_t>(text.size(), size - 1));
  // `size` must be at least 1, or size - 1 would wrap; GetPrivateProfileStringA checks that. With
  // size 4, "abé" (4 bytes) is cut to "ab" and 2 is returned.
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<DWORD>(n);
}

// Copies a list of names, each with its NUL, and a final NUL.
DWORD copy_list(const std::vector<std::string>& names, LPSTR out, DWORD size) {
  std::string all;
  for (const auto& n : names) {
    all += n;
    all += '\0';
  }
  // The names "a" and "bc" join to 5 bytes and need a size of 6; the result, 5, leaves out the
  // final NUL.
  if (all.size() + 1 <= size) {
    std::memcpy(out, all.data(), all.size());
    out[all.size()] = '\0';
    return static_cast<DWORD>(all.size());
  }
  // One byte cannot hold the two closing NULs, and size - 2 below would wrap.
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  // With size 5 the same names give "a", NUL, "b" and two NULs, and 3 is returned. A result of
  // size - 2 is the sign of a cut list.
  std::memcpy(out, all.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
}

std::string_view trim_view(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out, DWORD size,
                               LPCSTR file) {
  if (!out || size == 0) return 0;
  auto doc = platform::profile::load(platform::profile::resolve(file));
  // A document that did not load gives an empty list, not an error.
  if (!section) return copy_list(doc ? doc->section_names() : std::vector<std::string>{}, out, size);
  if (!key) {
    std::optional<std::vector<std::string>> keys;
    if (doc) keys = doc->key_names(section);
    return copy_list(keys ? *keys : std::vector<std::string>{}, out, size);
  }
  if (doc) {
    // A key that exists with an empty value returns the empty string; the default is for missing
    // keys only.
    if (auto v = doc->find(section, key)) return copy_string(*v, out, size);
  }
  std::string_view def = default_value ? default_value : "";
  while (!def.empty() && def.back() == ' ') def.remove_suffix(1);
  return copy_string(def, out, size);
}

// The cast keeps the bit pattern, so a stored -1 comes back as 0xFFFFFFFF. A missing section, key
// or document gives the default.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT default_value, LPCSTR file) {
  if (!section || !key) return static_cast<UINT>(default_value);
  auto doc = platform::profile::load(platform::profile::resolve(file));
  if (!doc) return static_cast<UINT>(default_value);
  auto v = doc->find(section, key);
  if (!v) return static_cast<UINT>(default_value);
  return static_cast<UINT>(platform::ini::int_value(*v, default_value));
}

// A null key removes the whole section and a null value removes the key. A value passed with a
// null key is still validated, then ignored.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section && !key && !value) return TRUE;
  if (!section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Names are trimmed because the parser trims them too. The value is written as given, though
  // reading it back drops blanks around it.
  std::string_view sec = trim_view(section);
  std::string_view k = key ? trim_view(key) : std::string_view();
  std::string_view v = value ? std::string_view(value) : std::string_view();
  // A ']' would end the name early when the header is read back.
  bool valid = !has_line_break(sec) && sec.find(']') == std::string_view::npos && platform::is_valid_utf8(sec);
  // An '=' would split the name, and a leading '[' or ';' would turn the line into a header or a
  // comment.
  if (key) {
    valid = valid && !k.empty() && !has_line_break(k) && k.find('=') == std::string_view::npos &&
            k.front() != '[' && k.front() != ';' && platform::is_valid_utf8(k);
  }
  if (value) valid = valid && !has_line_break(v) && platform::is_valid_utf8(v);
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = platform::profile::resolve(file);
  // The callback reports whether the edit changed the document.
  bool ok = platform::profile::update(path, [&](Document& doc) {
    if (!key) return doc.remove_section(sec);
    if (!value) return doc.remove_key(sec, k);
    return doc.set(sec, k, v);
  });
  return ok ? TRUE : FALSE;
}

}  // namespace win
