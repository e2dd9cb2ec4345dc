// Settings files on disk: the read cache and the atomic update.
#include "profile/store.h"

#include "files/descriptors.h"
#include "files/last_error.h"
#include "files/paths.h"

#include <win/system.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform::profile {

namespace {

// The same file, unchanged since it was cached.
bool same_file_state(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// --- Read cache ---

struct Entry {
  std::string path;
  struct stat st {};
  std::shared_ptr<const ini::Document> doc;
  std::uint64_t last_use = 0;
};

constexpr std::size_t kCacheSize = 8;

std::mutex g_cache_mutex;
std::vector<Entry> g_cache;
std::uint64_t g_use_counter = 0;

std::atomic<unsigned> g_temp_counter{0};

// A temporary name that no other writer of this process or another one uses
// at the same moment (the open is exclusive anyway).
std::string temp_suffix() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  unsigned v = static_cast<unsigned>(::getpid()) * 2654435761u ^ static_cast<unsigned>(ts.tv_nsec) ^
               (g_temp_counter.fetch_add(1) * 40503u);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06x", v & 0xFFFFFFu);
  return buf;
}

constexpr std::size_t kTempSuffixLength = 6;

// Removes temporary files of `base` that dead writers left; the caller holds
// the file's lock, so no live writer owns one.
void remove_stale_temps(const std::string& dir, const std::string& prefix) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (struct dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    if (n.size() == prefix.size() + kTempSuffixLength && n.substr(0, prefix.size()) == prefix)
      stale.emplace_back(n);
  }
  ::closedir(d);
  for (const auto& n : stale) ::unlink((dir + "/" + n).c_str());
}

// Writers hold the lock for one read, write and flush; anyone who holds it
// for longer (a hung writer, another user's lock) makes the write fail
// rather than wait for ever.
constexpr int kLockWaitMs = 5000;

bool take_lock(int fd) {
  struct timespec start, now;
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  long pause_us = 200;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long waited_ms = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (waited_ms >= kLockWaitMs) return false;
    ::usleep(static_cast<useconds_t>(pause_us));
    pause_us = std::min(pause_us * 2, 10000L);
  }
}

bool fail(int e) {
  set_error_from_errno(e);
  return false;
}

bool fail_with(win::DWORD code) {
  win::SetLastError(code);
  return false;
}

// The file an update replaces: a symbolic link is followed, so the file it
// names is replaced and the link stays.
std::string update_target(const std::string& path) {
  std::string target = map_path(path);
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  return target;
}

// Opens and takes the lock file beside the settings file. The lock file is
// no wider than the settings file: whoever may not read the settings may
// not open the lock either, so may not hold it.
bool lock_settings(const std::string& dir, const std::string& base, const std::string& target, Fd& lock) {
  struct stat tst;
  const bool target_exists = ::stat(target.c_str(), &tst) == 0 && S_ISREG(tst.st_mode);
  const mode_t lock_mode = target_exists ? (tst.st_mode & 0666) : 0666;
  const std::string lock_path = dir + "/." + base + ".lock";
  lock.reset(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, lock_mode));
  if (!lock) lock.reset(::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!lock) return fail(errno);
  struct stat lst;
  if (::fstat(lock.get(), &lst) == 0 && (lst.st_mode & 0777 & ~lock_mode) != 0 && lst.st_uid == ::geteuid())
    (void)::fchmod(lock.get(), lst.st_mode & lock_mode);  // an older, wider lock file of ours
  if (!take_lock(lock.get())) return fail_with(win::ERROR_LOCK_VIOLATION);
  return true;
}

// Reads the current settings file into `old`; `had` stays false when there
// is none. Anything but a regular file we may write is refused.
bool read_current(const std::string& target, std::string& old, bool& had, struct stat& fst) {
  // O_NONBLOCK: a FIFO with the file's name is refused below, not waited on.
  Fd in(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!in) return errno == ENOENT ? true : fail(errno);
  if (::fstat(in.get(), &fst) != 0) return fail(errno);
  if (!S_ISREG(fst.st_mode)) return fail(EACCES);
  if (!writable(target, fst)) return fail(EACCES);
  if (!read_all(in.get(), old)) return fail(errno);
  had = true;
  return true;
}

// Each version of the file gets a later modification time than the one it
// replaces, even within one tick of the file system's clock, so a reader's
// cached state never matches a newer version. Set after the data, since
// writing stamps the time again.
bool stamp_later_than(int fd, const struct stat& old) {
  struct timespec times[2];
  times[0].tv_nsec = UTIME_NOW;
  ::clock_gettime(CLOCK_REALTIME, &times[1]);
  struct timespec floor = old.st_mtim;
  if (++floor.tv_nsec == 1000000000) {
    floor.tv_nsec = 0;
    ++floor.tv_sec;
  }
  if (times[1].tv_sec < floor.tv_sec || (times[1].tv_sec == floor.tv_sec && times[1].tv_nsec < floor.tv_nsec))
    times[1] = floor;
  return ::futimens(fd, times) == 0;
}

// Writes `bytes` to a new temporary file in `dir` (with the old file's
// mode, owner and a later time when there was one), flushes it, renames it
// over `target` and flushes the folder. The temporary file never stays.
bool replace_file(const std::string& dir, const std::string& temp_prefix, const std::string& target,
                  const std::string& bytes, bool had, const struct stat& fst) {
  std::string temp;
  Fd out;
  for (int attempt = 0; attempt < 100 && !out; ++attempt) {
    temp = dir + "/" + temp_prefix + temp_suffix();
    out.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, had ? (fst.st_mode & 07777) : 0666));
    if (!out && errno != EEXIST) return fail(errno);
  }
  if (!out) return fail(EEXIST);

  auto abandon = [&](int e) {
    out.reset();
    ::unlink(temp.c_str());
    return fail(e);
  };
  if (had) {
    // The umask may have cleared bits of the old mode; the new file keeps it.
    if (::fchmod(out.get(), fst.st_mode & 07777) != 0) return abandon(errno);
    if (::geteuid() == 0 && (fst.st_uid != 0 || fst.st_gid != 0)) {
      if (::fchown(out.get(), fst.st_uid, fst.st_gid) != 0) return abandon(errno);
    }
  }
  if (!write_all(out.get(), bytes)) return abandon(errno);
  if (had && !stamp_later_than(out.get(), fst)) return abandon(errno);
  if (::fsync(out.get()) != 0) return abandon(errno);
  if (::close(out.release()) != 0) return abandon(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int e = errno;
    ::unlink(temp.c_str());
    return fail(e);
  }

  Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A file system that cannot flush folders (EINVAL) has nothing to flush.
  if (!folder || (::fsync(folder.get()) != 0 && errno != EINVAL)) return fail_with(win::ERROR_WRITE_FAULT);
  return true;
}

}  // namespace

std::string resolve(const char* file) {
  if (!file) {
    std::string dir = windows_directory();
    return dir.empty() ? std::string() : normalize_path(dir + "/WIN.INI");
  }
  std::string_view name(file);
  if (name.empty()) return {};
  if (name.find_first_of("\\/") == std::string_view::npos) {
    std::string dir = windows_directory();
    return dir.empty() ? std::string() : normalize_path(dir + "/" + std::string(name));
  }
  return normalize_path(name);
}

std::shared_ptr<const ini::Document> load(const std::string& given) {
  if (given.empty()) return nullptr;
  // One stat answers both questions on the usual path: the name exists as
  // spelt, and whether the cached contents are still current.
  std::string path = given;
  struct stat st;
  bool present = ::stat(path.c_str(), &st) == 0;
  if (!present && (errno == ENOENT || errno == ENOTDIR)) {
    std::string mapped = map_path(path);
    if (mapped != path) {
      path = std::move(mapped);
      present = ::stat(path.c_str(), &st) == 0;
    }
  }
  present = present && S_ISREG(st.st_mode);

  std::lock_guard<std::mutex> lock(g_cache_mutex);
  auto it = g_cache.begin();
  for (; it != g_cache.end(); ++it)
    if (it->path == path) break;
  if (!present) {
    if (it != g_cache.end()) g_cache.erase(it);
    return nullptr;
  }
  if (it != g_cache.end() && same_file_state(it->st, st)) {
    it->last_use = ++g_use_counter;
    return it->doc;
  }

  // O_NONBLOCK: a FIFO swapped in after the stat must not hold the read.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  std::string bytes;
  struct stat fst;
  if (!fd || ::fstat(fd.get(), &fst) != 0 || !S_ISREG(fst.st_mode) || !read_all(fd.get(), bytes)) {
    if (it != g_cache.end()) g_cache.erase(it);
    return nullptr;
  }
  fd.reset();
  auto doc = std::make_shared<const ini::Document>(ini::Document::parse(bytes));
  doc->prepare_reads();
  if (it == g_cache.end()) {
    if (g_cache.size() >= kCacheSize) {
      auto oldest = g_cache.begin();
      for (auto e = g_cache.begin(); e != g_cache.end(); ++e)
        if (e->last_use < oldest->last_use) oldest = e;
      g_cache.erase(oldest);
    }
    g_cache.emplace_back();
    it = g_cache.end() - 1;
    it->path = path;
  }
  // The state read through the open file, so a change between the stat
  // above and the open is never taken for the cached contents.
  it->st = fst;
  it->doc = doc;
  it->last_use = ++g_use_counter;
  return doc;
}

void clear_cache() {
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  g_cache.clear();
}

bool update(const std::string& path, const std::function<bool(ini::Document&)>& edit) {
  if (path.empty()) return fail_with(win::ERROR_PATH_NOT_FOUND);
  const std::string target = update_target(path);
  const std::string dir = parent_of(target);
  const std::string base(base_name(target));
  struct stat dst;
  if (::stat(dir.c_str(), &dst) != 0) return fail(errno == ENOENT ? ENOTDIR : errno);
  if (!S_ISDIR(dst.st_mode)) return fail(ENOTDIR);
  if (!writable(dir, dst)) return fail(EACCES);

  Fd lock;
  if (!lock_settings(dir, base, target, lock)) return false;
  // Everything below runs under the lock; it is released when `lock` closes.
  const std::string temp_prefix = "." + base + ".tmp";
  remove_stale_temps(dir, temp_prefix);

  std::string old;
  bool had = false;
  struct stat fst {};
  if (!read_current(target, old, had, fst)) return false;
  ini::Document doc = ini::Document::parse(old);
  if (!edit(doc)) return true;
  const std::string bytes = doc.serialize();
  if (had && bytes == old) return true;
  return replace_file(dir, temp_prefix, target, bytes, had, fst);
}

}  // namespace platform::profile
