// The thread's last error (GetLastError/SetLastError) and its translation
// from errno, for every area that reports a failed system call.
#pragma once

namespace platform {

// Sets the thread's last error from an errno value: EACCES/EPERM/EROFS give
// ERROR_ACCESS_DENIED, ENOSPC/EDQUOT ERROR_DISK_FULL, EFBIG
// ERROR_FILE_TOO_LARGE, ENOENT ERROR_FILE_NOT_FOUND, ENOTDIR
// ERROR_PATH_NOT_FOUND, ENOMEM ERROR_NOT_ENOUGH_MEMORY, others
// ERROR_GEN_FAILURE.
void set_error_from_errno(int e);

}  // namespace platform
