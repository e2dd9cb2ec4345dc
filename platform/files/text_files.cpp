// Reading a small text file whole, and replacing it whole through a
// temporary file renamed over it.
#include "files/text_files.h"

#include "files/encoding.h"
#include "files/paths.h"
#include "system/internal.h"

#include <win/files.h>
#include <win/system.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

RenameFunction g_rename = nullptr;

// Closes on every way out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool fail(int e) {
  set_error_from_errno(e);
  return false;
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

// No write bit at all is read-only for everyone, the superuser included.
bool writable(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// The bytes to write: Windows-1250 when asked for and the text fits it,
// and when those bytes would not read back as UTF-8 of other characters.
std::string encode(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::cp1250) {
    std::optional<std::string> legacy = utf8_to_cp1250(text);
    if (legacy && (*legacy == text || !is_valid_utf8(*legacy))) return *legacy;
  }
  return std::string(text);
}

}  // namespace

void set_text_file_rename(RenameFunction rename) { g_rename = rename; }

TextRead read_text_file(const char* path, std::string& text, TextEncoding* encoding) {
  text.clear();
  if (encoding) *encoding = TextEncoding::utf8;
  if (!path || !*path) {
    win::SetLastError(win::ERROR_PATH_NOT_FOUND);
    return TextRead::not_opened;
  }
  const std::string mapped = map_path(path);
  Fd in{::open(mapped.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st;
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    set_error_from_errno(in.fd < 0 ? errno : EISDIR);
    return TextRead::not_opened;
  }
  std::string bytes;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(in.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      set_error_from_errno(errno);
      return TextRead::failed;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  if (is_valid_utf8(bytes)) {
    text = std::move(bytes);
  } else {
    text = cp1250_to_utf8(bytes);
    if (encoding) *encoding = TextEncoding::cp1250;
  }
  return TextRead::ok;
}

bool replace_text_file(const char* path, std::string_view text, TextEncoding encoding) {
  if (!path || !*path) return fail(ENOENT);
  std::string target = map_path(path);
  // A symbolic link is written through: its target is replaced.
  if (char* real = ::realpath(target.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  const std::string dir = parent_of(target);
  struct stat dst;
  if (::stat(dir.c_str(), &dst) != 0) return fail(errno == ENOENT ? ENOTDIR : errno);
  if (!S_ISDIR(dst.st_mode)) return fail(ENOTDIR);
  if (!writable(dir, dst)) return fail(EACCES);

  struct stat fst;
  const bool had = ::stat(target.c_str(), &fst) == 0;
  if (!had && errno != ENOENT) return fail(errno);
  if (had && (!S_ISREG(fst.st_mode) || !writable(target, fst))) return fail(EACCES);

  const std::string bytes = encode(text, encoding);
  std::string temp = dir + "/." + std::string(base_name(target)) + ".tmpXXXXXX";
  Fd out{::mkostemp(temp.data(), O_CLOEXEC)};
  if (out.fd < 0) return fail(errno);
  auto abandon = [&](int e) {
    ::unlink(temp.c_str());
    return fail(e);
  };
  // mkostemp makes the file 0600; a replaced file keeps its mode, a new one
  // gets the usual mode under the umask.
  mode_t mode = had ? fst.st_mode & 07777 : 0666;
  if (!had) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(out.fd, mode) != 0) return abandon(errno);
  if (!write_all(out.fd, bytes) || ::fsync(out.fd) != 0) return abandon(errno);
  int closed = ::close(out.fd);
  out.fd = -1;
  if (closed != 0) return abandon(errno);
  if ((g_rename ? g_rename : ::rename)(temp.c_str(), target.c_str()) != 0) return abandon(errno);
  Fd folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd >= 0) ::fsync(folder.fd);
  return true;
}

}  // namespace platform
