// Reading a small text file whole, and replacing it whole through a
// temporary file renamed over it.
#include "files/text_files.h"

#include "files/descriptors.h"
#include "files/encoding.h"
#include "files/last_error.h"
#include "files/paths.h"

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

bool fail(int e) {
  set_error_from_errno(e);
  return false;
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
  Fd in(::open(mapped.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (!in || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    set_error_from_errno(!in ? errno : EISDIR);
    return TextRead::not_opened;
  }
  std::string bytes;
  if (!read_all(in.get(), bytes)) {
    set_error_from_errno(errno);
    return TextRead::failed;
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
  Fd out(::mkostemp(temp.data(), O_CLOEXEC));
  if (!out) return fail(errno);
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
  if (::fchmod(out.get(), mode) != 0) return abandon(errno);
  if (!write_all(out.get(), bytes) || ::fsync(out.get()) != 0) return abandon(errno);
  if (::close(out.release()) != 0) return abandon(errno);
  if ((g_rename ? g_rename : ::rename)(temp.c_str(), target.c_str()) != 0) return abandon(errno);
  Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
  return true;
}

}  // namespace platform
