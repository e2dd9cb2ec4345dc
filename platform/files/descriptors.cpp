// The POSIX helpers of descriptors.h.
#include "files/descriptors.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

// Owns a descriptor and turns the kernel's partial, interruptible reads and writes into whole
// ones, leaving errno from the failing call for the caller.
void Fd::reset(int fd) {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = fd;
}

bool read_all(int fd, std::string& out) {
  out.clear();
  struct stat st;
  // The size only saves reallocations; the loop runs until read gives 0, so a file that grows
  // meanwhile or reports size 0 is still read whole.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool writable(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace platform
