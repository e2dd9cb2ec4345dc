// Desktop settings: the registry.
//
// The registry is a small store of the platform's own, in the file
// registry.ini in the Windows directory (see GetWindowsDirectoryA): one
// section per key, named by its full path ("HKEY_CURRENT_USER\Control
// Panel\desktop"), one line per value. Key paths and value names compare
// ignoring case. Every change is one whole, locked update of that file, like
// WritePrivateProfileString. A key exists once it was created or holds a
// value, and so do all keys on its path.
#pragma once

#include <win/base.h>

namespace win {

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x80000002u));

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Access rights (accepted and not enforced: the store has no permissions).
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Each returns ERROR_SUCCESS (0) or an error code (win/system.h):
// ERROR_FILE_NOT_FOUND for a missing key or value, ERROR_INVALID_HANDLE for
// a handle that is not an open key, ERROR_INVALID_PARAMETER for a key path
// containing ']' or a line break or a value name containing '=', starting
// with '[' or ';', or holding a line break, ERROR_MORE_DATA when the
// buffer is too small (the size needed is stored), and the error of the
// failed write otherwise. The default value has the name "" or null.

// Opens an existing key below `key`; `sub_key` null or "" opens `key` again.
LONG RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options, REGSAM access, PHKEY result);
// Opens or creates a key; `disposition` (may be null) tells which.
LONG RegCreateKeyExA(HKEY key, LPCSTR sub_key, DWORD reserved, LPSTR key_class, DWORD options, REGSAM access,
                     LPVOID security, PHKEY result, LPDWORD disposition);
// REG_SZ and REG_EXPAND_SZ take the text up to the first NUL within `size`
// bytes; REG_DWORD takes exactly 4 bytes; other types are stored as bytes.
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Stores the type and the value (strings with their NUL) in `data`; with
// `data` null only the size. `size` holds the buffer size on entry and the
// value's size on return.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR name);
// Closing a predefined key does nothing and succeeds.
LONG RegCloseKey(HKEY key);

inline LONG RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
  return RegQueryValueExA(key, name, reserved, type, data, size);
}

}  // namespace win
