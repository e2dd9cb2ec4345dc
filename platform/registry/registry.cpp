// The registry: keys and typed values kept in registry.ini in the Windows
// directory, one section per key, written through the settings-file store.
//
// A value line reads  Name="type:payload"  (the quotes keep blanks):
//   sz:text  expand_sz:text  dword:0000001e  hex(N):0a,ff,...
// Text that is not valid UTF-8 or holds a line break or NUL is kept as
// hex(1) or hex(2). The default value is named "@".
#include "registry/registry.h"

#include "files/encoding.h"
#include "files/paths.h"
#include "profile/store.h"

#include <win/desktop.h>
#include <win/system.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace platform::registry {

namespace {

// Passes between the Win32 calls and the stored text. For the two string types encode treats the
// last byte as the closing NUL and cuts it off unseen, so whoever fills in a non-empty string
// value must have put one there.
struct Value {
  win::DWORD type = win::REG_NONE;
  std::string bytes;  // strings with their NUL, as RegQueryValueEx hands them out
};

// Tries the readable forms first and falls back to hex, which can hold any bytes. The hex form
// keeps a string's NUL: "a", line feed, "b" becomes hex(1):61,0a,62,00, so decode adds a NUL for
// sz and expand_sz but not for hex.
std::string encode(const Value& v) {
  if ((v.type == win::REG_SZ || v.type == win::REG_EXPAND_SZ) && !v.bytes.empty()) {
    std::string_view text(v.bytes.data(), v.bytes.size() - 1);
    // The length 3 is spelled out because a view built from the bare literal would stop at its NUL
    // and leave that character out of the search.
    if (is_valid_utf8(text) && text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos)
      return std::string("\"") + (v.type == win::REG_SZ ? "sz:" : "expand_sz:") + std::string(text) + "\"";
  }
  // The longest text put here is the hex prefix with a ten-digit type: 17 characters and the NUL.
  char buf[32];
  if (v.type == win::REG_DWORD && v.bytes.size() == 4) {
    std::uint32_t d;
    // Copied rather than cast, since the string's buffer promises no alignment for a 32-bit read.
    // The text shows the number, not the byte order: on a little-endian machine the bytes 2c 01 00
    // 00 are 300 and give 0000012c.
    std::memcpy(&d, v.bytes.data(), 4);
    std::snprintf(buf, sizeof buf, "\"dword:%08x\"", d);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "\"hex(%u):", v.type);
  std::string out = buf;
  for (std::size_t i = 0; i < v.bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", static_cast<unsigned char>(v.bytes[i]));
    out += buf;
  }
  return out + "\"";
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a stored value; nothing for a line this store did not write.
std::optional<Value> decode(std::string_view s) {
  // Expects the text without the quotes that encode puts around it. Any malformed part rejects the
  // whole value, so callers get a complete value or nothing.
  Value v;
  if (s.substr(0, 3) == "sz:" || s.substr(0, 10) == "expand_sz:") {
    v.type = s[0] == 's' ? win::REG_SZ : win::REG_EXPAND_SZ;
    // Cuts at the first colon only, so colons in the text survive: sz:C:\Data gives C:\Data.
    v.bytes = std::string(s.substr(s.find(':') + 1));
    v.bytes += '\0';
    return v;
  }
  if (s.substr(0, 6) == "dword:") {
    std::uint32_t d = 0;
    std::string_view digits = s.substr(6);
    // Eight hex digits fill exactly 32 bits, so with this limit the sum below cannot overflow.
    // Fewer digits are accepted: dword:1e is 30.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    for (char c : digits) {
      int h = hex_digit(c);
      if (h < 0) return std::nullopt;
      d = d * 16 + static_cast<std::uint32_t>(h);
    }
    v.type = win::REG_DWORD;
    v.bytes.assign(reinterpret_cast<const char*>(&d), 4);
    return v;
  }
  if (s.substr(0, 4) == "hex(") {
    std::size_t close = s.find("):");
    if (close == std::string_view::npos || close == 4) return std::nullopt;
    std::uint32_t type = 0;
    for (char c : s.substr(4, close - 4)) {
      // The size test runs before the multiplication: with type at most 100000000 the next step
      // gives at most 1000000009, which still fits in 32 bits.
      if (c < '0' || c > '9' || type > 100000000u) return std::nullopt;
      type = type * 10 + static_cast<std::uint32_t>(c - '0');
    }
    v.type = type;
    std::string_view body = s.substr(close + 2);
    // Each round takes two digits and then a comma if anything follows. For 0a,ff the index goes
    // 0, 2, 3, 5 and stops; an empty body gives a value of zero bytes.
    for (std::size_t i = 0; i < body.size();) {
      if (i + 2 > body.size()) return std::nullopt;
      int hi = hex_digit(body[i]), lo = hex_digit(body[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      v.bytes += static_cast<char>(hi * 16 + lo);
      i += 2;
      if (i < body.size()) {
        if (body[i] != ',') return std::nullopt;
        ++i;
      }
    }
    return v;
  }
  return std::nullopt;
}

// A null and an empty name both mean the default value. The result is never empty, which
// valid_value_name depends on.
std::string value_key(const char* name) { return (!name || !*name) ? std::string("@") : std::string(name); }

// Refuses names that would read back differently from an ini line: an "=" would end the name
// early, a leading "[" or ";" would look like a section or a comment, and outer blanks could be
// trimmed. The name must not be empty, because front() and back() are called on it.
bool valid_value_name(std::string_view n) {
  return n.find_first_of("=\r\n") == std::string_view::npos && n.front() != '[' && n.front() != ';' &&
         n.front() != ' ' && n.back() != ' ' && is_valid_utf8(n);
}

// --- Open keys ---

struct Key {
  std::string path;  // full path, components joined by '\'
};

// Guards g_keys and the lifetime of the Key objects in it. The set owns them: open_handle adds
// one, RegCloseKey removes and frees it.
std::mutex g_keys_mutex;
std::unordered_set<Key*> g_keys;

// The full path of a key handle; nothing for a handle that is not a key.
std::optional<std::string> key_path(win::HKEY key) {
  if (key == win::HKEY_CURRENT_USER) return std::string("HKEY_CURRENT_USER");
  if (key == win::HKEY_LOCAL_MACHINE) return std::string("HKEY_LOCAL_MACHINE");
  std::lock_guard<std::mutex> lock(g_keys_mutex);
  auto* k = reinterpret_cast<Key*>(key);
  // The pointer is only compared until the set confirms it, so an unknown handle is not
  // dereferenced. The path is returned as a copy because another thread may close the key once the
  // lock is gone.
  if (!g_keys.count(k)) return std::nullopt;
  return k->path;
}

// `base` joined with `sub`, empty components dropped; nothing when the
// result cannot be a section name.
std::optional<std::string> join(const std::string& base, const char* sub) {
  std::string out = base;
  std::string_view s = sub ? sub : "";
  std::size_t i = 0;
  while (i <= s.size()) {
    std::size_t j = s.find('\\', i);
    if (j == std::string_view::npos) j = s.size();
    std::string_view part = s.substr(i, j - i);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) {
      out += '\\';
      out += part;
    }
    i = j + 1;
  }
  // The path becomes a section header, which a "]" or a line break would cut short.
  if (out.find_first_of("]\r\n") != std::string::npos || !is_valid_utf8(out)) return std::nullopt;
  return out;
}

// Every call makes a new Key, even for a path that is already open, so each handle needs its own
// RegCloseKey.
win::HKEY open_handle(std::string path) {
  auto* k = new Key{std::move(path)};
  std::lock_guard<std::mutex> lock(g_keys_mutex);
  g_keys.insert(k);
  return reinterpret_cast<win::HKEY>(k);
}

// A key also exists when only a key below it has a section. A section HKEY_CURRENT_USER\A\B makes
// HKEY_CURRENT_USER\A exist, but HKEY_CURRENT_USER\AB does not, because the character after the
// prefix must be a backslash.
bool key_exists(const ini::Document* doc, const std::string& path) {
  if (!doc) return false;
  for (const auto& s : doc->section_names()) {
    if (s.size() < path.size()) continue;
    if (equal_nocase(std::string_view(s).substr(0, path.size()), path) &&
        (s.size() == path.size() || s[path.size()] == '\\'))
      return true;
  }
  return false;
}

// join puts a backslash before each component it adds, so a path without one is a predefined key
// itself.
bool is_root(const std::string& path) { return path.find('\\') == std::string::npos; }

win::LONG last_error_or(win::LONG fallback) {
  win::DWORD e = win::GetLastError();
  return static_cast<win::LONG>(e ? e : static_cast<win::DWORD>(fallback));
}

win::LONG set_value(const std::string& key, const std::string& name, const Value& v) {
  std::string path = store_path();
  if (path.empty()) return static_cast<win::LONG>(win::ERROR_PATH_NOT_FOUND);
  std::string line = encode(v);
  // Cleared first so that last_error_or cannot report an error left over from an earlier call; if
  // the update sets none, the fallback is returned.
  win::SetLastError(0);
  bool ok = profile::update(path, [&](ini::Document& doc) { return doc.set(key, name, line); });
  return ok ? 0 : last_error_or(static_cast<win::LONG>(win::ERROR_WRITE_FAULT));
}

// A missing file, a missing value and a line that decode rejects all look the same to the caller.
std::optional<Value> get_value(const std::string& key, const std::string& name) {
  auto doc = profile::load(store_path());
  if (!doc) return std::nullopt;
  auto raw = doc->find(key, name);
  if (!raw) return std::nullopt;
  return decode(*raw);
}

}  // namespace

std::string store_path() {
  std::string dir = windows_directory();
  return dir.empty() ? std::string() : map_path(dir + "/registry.ini");
}

std::optional<std::string> read_string(std::string_view key_path, std::string_view name) {
  auto v = get_value(std::string(key_path), name.empty() ? std::string("@") : std::string(name));
  if (!v || (v->type != win::REG_SZ && v->type != win::REG_EXPAND_SZ)) return std::nullopt;
  // Drops the closing NUL, and for a value stored as hex also anything after an earlier NUL.
  return v->bytes.substr(0, v->bytes.find('\0'));
}

// Bypasses the checks in join and RegSetValueExA, so the caller must pass a path and a name that
// can stand in the file.
bool write_string(std::string_view key_path, std::string_view name, std::string_view value) {
  Value v{win::REG_SZ, std::string(value) + '\0'};
  return set_value(std::string(key_path), name.empty() ? std::string("@") : std::string(name), v) == 0;
}

}  // namespace platform::registry

namespace win {

using namespace platform::registry;

LONG RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD, REGSAM, PHKEY result) {
  if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  auto base = key_path(key);
  if (!base) return static_cast<LONG>(ERROR_INVALID_HANDLE);
  auto path = join(*base, sub_key);
  if (!path) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  // The predefined keys open even when there is no registry file yet.
  if (!is_root(*path)) {
    auto doc = platform::profile::load(store_path());
    if (!key_exists(doc.get(), *path)) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  }
  *result = open_handle(std::move(*path));
  return 0;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR sub_key, DWORD, LPSTR, DWORD, REGSAM, LPVOID, PHKEY result,
                     LPDWORD disposition) {
  if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  auto base = key_path(key);
  if (!base) return static_cast<LONG>(ERROR_INVALID_HANDLE);
  auto path = join(*base, sub_key);
  if (!path) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  bool existed = true;
  if (!is_root(*path)) {
    std::string store = store_path();
    if (store.empty()) return static_cast<LONG>(ERROR_PATH_NOT_FOUND);
    existed = key_exists(platform::profile::load(store).get(), *path);
    if (!existed) {
      SetLastError(0);
      // The test is repeated on the document read under the file lock, since another process may
      // have created the key after the load above. Returning false then leaves the file untouched
      // and still counts as success.
      bool ok = platform::profile::update(store, [&](platform::ini::Document& doc) {
        return key_exists(&doc, *path) ? false : doc.ensure_section(*path);
      });
      if (!ok) return last_error_or(static_cast<LONG>(ERROR_WRITE_FAULT));
    }
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = open_handle(std::move(*path));
  return 0;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  auto path = key_path(key);
  if (!path) return static_cast<LONG>(ERROR_INVALID_HANDLE);
  if (is_root(*path)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
  std::string n = value_key(name);
  if (!valid_value_name(n) || (!data && size)) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  Value v;
  v.type = type;
  std::string raw = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // Makes the stored string end in exactly one NUL, whether or not the caller's size counted
    // one: "ab" with size 2 or 3 is stored as the same three bytes, and anything after the first
    // NUL is dropped.
    v.bytes = raw.substr(0, raw.find('\0'));
    v.bytes += '\0';
  } else if (type == REG_DWORD) {
    if (size != 4) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    v.bytes = raw;
  } else {
    v.bytes = raw;
  }
  return set_value(*path, n, v);
}

// With no data buffer this is a size query. Callers can ask for the size, allocate, and call
// again, but must be ready for ERROR_MORE_DATA if the value grew in between.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  auto path = key_path(key);
  if (!path) return static_cast<LONG>(ERROR_INVALID_HANDLE);
  if (data && !size) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  auto v = get_value(*path, value_key(name));
  if (!v) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  if (type) *type = v->type;
  const auto needed = static_cast<DWORD>(v->bytes.size());
  if (!data) {
    if (size) *size = needed;
    return 0;
  }
  // Nothing is copied in part: the caller gets the needed size, and the type has already been set.
  // A string's size includes its NUL, so "ab" needs 3.
  if (*size < needed) {
    *size = needed;
    return static_cast<LONG>(ERROR_MORE_DATA);
  }
  std::memcpy(data, v->bytes.data(), needed);
  *size = needed;
  return 0;
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
  auto path = key_path(key);
  if (!path) return static_cast<LONG>(ERROR_INVALID_HANDLE);
  std::string store = store_path();
  if (store.empty()) return static_cast<LONG>(ERROR_PATH_NOT_FOUND);
  std::string n = value_key(name);
  if (!get_value(*path, n)) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  // As in set_value, an old error must not pass for this update's own.
  SetLastError(0);
  bool ok = platform::profile::update(store, [&](platform::ini::Document& doc) { return doc.remove_key(*path, n); });
  return ok ? 0 : last_error_or(static_cast<LONG>(ERROR_WRITE_FAULT));
}

LONG RegCloseKey(HKEY key) {
  // The predefined handles are constants without a Key behind them, so there is nothing to free
  // and they stay usable.
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return 0;
  std::lock_guard<std::mutex> lock(g_keys_mutex);
  auto* k = reinterpret_cast<Key*>(key);
  // Erasing comes before the delete and decides whether it happens, so closing a handle that is no
  // longer in the set returns an error instead of freeing it twice.
  if (!g_keys.erase(k)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
  delete k;
  return 0;
}

}  // namespace win
