// read_regular_file: see read_file.h.
#include "files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool read_regular_file(const std::string& path, std::uint64_t max_bytes, std::vector<std::uint8_t>* bytes,
                       std::string* error) {
  // O_NONBLOCK: opening a FIFO with no writer returns at once; the file type
  // is checked on the opened descriptor, so a swap after a stat cannot slip by.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = false;
  if (::fstat(fd, &st) != 0) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *error = path + " is not a regular file";
  } else if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    *error = path + " is too large (" + std::to_string(st.st_size) + " bytes)";
  } else {
    bytes->assign(static_cast<std::size_t>(st.st_size), 0);
    std::size_t have = 0;
    ok = true;
    while (have < bytes->size()) {
      ssize_t n = ::read(fd, bytes->data() + have, bytes->size() - have);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A file that shrank while read is taken as far as it goes.
        if (n < 0) {
          *error = "cannot read " + path + ": " + std::strerror(errno);
          ok = false;
        }
        break;
      }
      have += static_cast<std::size_t>(n);
    }
    bytes->resize(have);
  }
  ::close(fd);
  return ok;
}

}  // namespace platform
