// The files area of the platform API.
#include "files/last_error.h"
#include "files/paths.h"

#include <win/files.h>
#include <win/system.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace win {

// Answers folder and attribute queries over POSIX calls and the path helpers, setting the thread's
// last error on failure. The two folder queries share one size rule: copied text returns its
// length without the terminator, while a null or short buffer returns the size needed with it. For
// "/tmp" that is 4 against 5.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR out) {
  std::string dir = platform::current_dir();
  if (dir.empty()) {
    platform::set_error_from_errno(errno);
    return 0;
  }
  if (!out || size < dir.size() + 1) return static_cast<DWORD>(dir.size() + 1);
  std::memcpy(out, dir.c_str(), dir.size() + 1);
  return static_cast<DWORD>(dir.size());
}

DWORD GetProgramFilesFolderA(DWORD size, LPSTR out) {
  std::string dir = platform::program_files_dir();
  if (dir.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  // Added before the size test, so the slash counts in both results.
  dir += '/';
  if (!out || size < dir.size() + 1) return static_cast<DWORD>(dir.size() + 1);
  std::memcpy(out, dir.c_str(), dir.size() + 1);
  return static_cast<DWORD>(dir.size());
}

DWORD GetFileAttributesA(LPCSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string p = platform::map_path(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) {
    platform::set_error_from_errno(errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if ((st.st_mode & 0222) == 0) a |= FILE_ATTRIBUTE_READONLY;
  std::string_view base = platform::base_name(p);
  if (base.size() > 1 && base[0] == '.' && base != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is only given alone, when no other bit applies.
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace win
