// Settings files in the profile format (".\MARVEX.INI", WIN.INI).
//
// Format and reading rules:
// - "[Section]" lines open sections, "Key=Value" lines follow; lines starting
//   with ';' are comments; other lines are kept but mean nothing.
// - Section and key names compare ignoring case; blanks around names and
//   values are trimmed; a value in matching single or double quotes loses
//   them.
// - Where a section or a key appears twice, the first one counts, for reading
//   and for writing: keys under a repeated section header are never seen, and
//   a write changes the first occurrence only. Keys before the first section
//   belong to none.
// - A NUL byte in a line ends that line's meaning.
// - Text is UTF-8; a file that is not valid UTF-8 is read as Windows-1250 and
//   stays Windows-1250 when written, as long as the new text fits that code
//   page (otherwise the whole file is rewritten as UTF-8, losing nothing).
// - The file argument: a path with a folder (".\MARVEX.INI") is mapped like
//   every Windows-style path (case-insensitive); a bare name ("WIN.INI") and
//   a null name (WIN.INI) mean that file in the Windows directory.
// - A missing file reads as empty; the first write creates it.
//
// Every call sees the file as it is at that moment, including a write that
// another process finished just before (reads keep a per-file cache that is
// checked against the file on every call; see profile/store.h).
//
// Every write is one whole update of the file: locked against the platform's
// other writers, the new contents written to a temporary file beside it,
// flushed, and renamed over the old one, so a crash or a full disk never
// leaves a half-written file and concurrent writers never lose each other's
// keys. Only the line of the key changes (or one line is added); comments,
// unknown keys, order and line endings stay as they were.
#pragma once

#include <win/base.h>

namespace win {

// Copies the value of `key` in `section` into `out`, or `default_value`
// (null = "", trailing blanks removed) when the file, section or key is
// missing. A null `key` lists the section's key names, a null `section`
// all section names, each followed by a NUL, with one more NUL at the end.
// Copies at most size - 1 characters (never half a UTF-8 character) and a
// NUL; returns the number copied without the NUL. A truncated list ends in
// two NULs and returns size - 2. Returns 0 for a null `out` or size 0.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out, DWORD size,
                               LPCSTR file);

// Reads the value of `key` as text and takes an optional sign ('+' or '-')
// and the decimal digits that follow it ("0x1A" reads 0, "-3" reads -3 as
// an unsigned value, "12ab" reads 12, values beyond the 32-bit range are
// clamped). A missing or empty value yields `default_value`.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT default_value, LPCSTR file);

// Sets `key` in `section` to `value`, creating the file and the section as
// needed. A null `value` removes the key, a null `key` the whole section.
// Section names, key names and values may not contain line breaks, a key
// name may not contain '=' nor start with '[' or ';', a section name may
// not contain ']', and all must be valid UTF-8: such a call fails with
// ERROR_INVALID_PARAMETER and changes nothing. Returns FALSE, with the
// last error set and the file unchanged, when the write cannot be done: a
// read-only file or folder (a file or folder with no write permission bit
// counts as read-only even for the superuser), a missing folder, a full
// disk. All three arguments null is a no-op that succeeds (nothing is
// ever held back).
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

inline DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out, DWORD size,
                                     LPCSTR file) {
  return GetPrivateProfileStringA(section, key, default_value, out, size, file);
}
inline UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT default_value, LPCSTR file) {
  return GetPrivateProfileIntA(section, key, default_value, file);
}
inline BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  return WritePrivateProfileStringA(section, key, value, file);
}

// The same on WIN.INI in the Windows directory.
inline DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR out, DWORD size) {
  return GetPrivateProfileStringA(section, key, default_value, out, size, nullptr);
}
inline UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT default_value) {
  return GetPrivateProfileIntA(section, key, default_value, nullptr);
}
inline BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileStringA(section, key, value, nullptr);
}

}  // namespace win
