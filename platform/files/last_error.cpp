// The thread's last error and its translation from errno.
#include "files/last_error.h"

#include <win/system.h>

#include <cerrno>

namespace platform {

namespace {
// Keeps one error code for each thread, so a failure in one cannot overwrite what another is about
// to read; errno values are folded into Windows codes and stored through SetLastError.
thread_local win::DWORD t_last_error = 0;
}  // namespace

// Call it only after a failure: even 0 falls to the default and records ERROR_GEN_FAILURE.
void set_error_from_errno(int e) {
  win::DWORD code;
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      code = win::ERROR_ACCESS_DENIED;
      break;
    case ENOSPC:
    case EDQUOT:
      code = win::ERROR_DISK_FULL;
      break;
    case EFBIG:
      code = win::ERROR_FILE_TOO_LARGE;
      break;
    case ENOENT:
      code = win::ERROR_FILE_NOT_FOUND;
      break;
    case ENOTDIR:
      code = win::ERROR_PATH_NOT_FOUND;
      break;
    case ENOMEM:
      code = win::ERROR_NOT_ENOUGH_MEMORY;
      break;
    case EIO:
      code = win::ERROR_WRITE_FAULT;
      break;
    default:
      code = win::ERROR_GEN_FAILURE;
      break;
  }
  win::SetLastError(code);
}

}  // namespace platform

namespace win {

DWORD GetLastError() { return platform::t_last_error; }
void SetLastError(DWORD code) { platform::t_last_error = code; }

}  // namespace win
