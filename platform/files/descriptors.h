// Small POSIX helpers for the files the platform writes itself (settings
// files, text files): a descriptor closed on every way out, whole reads and
// writes that ride over interrupted calls, and the write check that holds
// for the superuser too.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform {

class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : m_fd(o.release()) {}
  Fd& operator=(Fd&& o) noexcept {
    reset(o.release());
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }
  int release() {
    int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int m_fd;
};

// Reads from `fd` to its end into `out`; false (errno set) on a read error.
bool read_all(int fd, std::string& out);

// Writes all of `data`; false (errno set) on a write error.
bool write_all(int fd, std::string_view data);

// A folder or file the user may not write to, for the superuser too: no
// write bit at all counts as read-only, whoever asks.
bool writable(const std::string& path, const struct stat& st);

}  // namespace platform
