// The overlay plane in POSIX shared memory: layout, naming, the writer's
// double buffer and the readers' tear-free composite.
//
// Layout of the shared object: one page of header, then two pixel buffers of
// kOverlayMaxWidth x kOverlayMaxHeight pixels. The object is sparse; the
// writer reserves pages with posix_fallocate before it touches them, so a
// full /dev/shm makes publish() fail instead of raising SIGBUS, and readers
// touch only pages that have memory behind them (header and the shown
// frame's bytes), whoever made the object. A writer that cannot back the
// header removes the object it made.
//
// Wake-ups: two futex words in the header. `frame_word` moves with every
// change, `place_word` only when the shown rectangle, the plane's activity
// or its owner change. The writer wakes both words' waiters (any process)
// as it changes them; a writer that removes a plane first moves its words,
// so whoever waits on the old object learns it is gone. OverlayWatch's
// thread waits on one of them and tells its process through an eventfd.
//
// Names: the display's name "/telvana-overlay-<uid>-x-<display>" (or the
// in-memory one). When someone else holds it (another user made it first),
// the writer makes "<name>-<8 hex digits>" of its own instead, and readers,
// who find no plane of theirs under the display's name, look for those.
#include "overlay/overlay.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <climits>
#include <linux/futex.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <thread>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

constexpr std::uint32_t kMagic = 0x4C56564Fu;  // "OVVL"
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kHeaderBytes = 4096;
constexpr std::size_t kBufferPixels = static_cast<std::size_t>(kOverlayMaxWidth) * kOverlayMaxHeight;
constexpr std::size_t kBufferBytes = kBufferPixels * 4;
constexpr std::size_t kPlaneBytes = kHeaderBytes + 2 * kBufferBytes;

// One of the two frame buffers. `seq` is odd while the writer changes the
// buffer (pixels or placement); the other fields are valid while it is even.
struct BufferMeta {
  std::atomic<std::uint32_t> seq;
  std::atomic<std::int32_t> width;
  std::atomic<std::int32_t> height;
  std::atomic<std::int32_t> left;
  std::atomic<std::int32_t> top;
};

struct Header {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t max_width;
  std::uint32_t max_height;
  std::uint32_t key;
  std::atomic<std::int32_t> owner;     // pid of the last writer; 0 = none
  std::atomic<std::uint32_t> active;   // 1 while a frame is shown
  std::atomic<std::uint32_t> front;    // index of the shown buffer
  std::atomic<std::uint64_t> counter;  // bumped by every change
  BufferMeta buffers[2];
  std::atomic<std::uint32_t> frame_word;  // futex: moves with every change
  std::atomic<std::uint32_t> place_word;  // futex: rectangle, activity, owner
};
static_assert(sizeof(Header) <= kHeaderBytes);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

struct Selection {
  std::mutex mutex;
  std::string name;
  std::uint64_t generation = 0;
  // In-memory planes named here, with the naming process: only that process
  // removes them at exit, never a forked child.
  std::vector<std::pair<std::string, pid_t>> own_names;
  bool cleanup_registered = false;
};

Selection& selection() {
  static Selection* s = [] {
    auto* made = new Selection;  // never destroyed: used from atexit
    // A watch thread may hold the lock when another thread forks: the lock
    // is taken across the fork, so the child never inherits it held.
    pthread_atfork([] { selection().mutex.lock(); }, [] { selection().mutex.unlock(); },
                   [] { selection().mutex.unlock(); });
    return made;
  }();
  return *s;
}

void unlink_own_planes() {
  Selection& s = selection();
  std::lock_guard lock(s.mutex);
  for (const auto& [name, pid] : s.own_names)
    if (pid == getpid()) shm_unlink(name.c_str());
  s.own_names.clear();
}

// Names the plane of a display; see overlay_use_display().
void choose_locked(Selection& s, const char* display_name) {
  char buf[160];
  unsigned uid = static_cast<unsigned>(getuid());
  if (display_name == nullptr || *display_name == 0) {
    static std::atomic<unsigned> serial{0};
    std::snprintf(buf, sizeof buf, "/telvana-overlay-%u-mem-%ld-%u", uid,
                  static_cast<long>(getpid()), serial.fetch_add(1));
    if (!s.cleanup_registered) {
      s.cleanup_registered = true;
      std::atexit(unlink_own_planes);
    }
    s.own_names.emplace_back(buf, getpid());
  } else {
    // ":1", ":1.0" and "unix:1.0" are the same display: drop the screen
    // number and the "unix" host.
    std::string name = display_name;
    std::size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
      std::size_t dot = name.find('.', colon);
      if (dot != std::string::npos) name.erase(dot);
      if (name.compare(0, colon, "unix") == 0) name.erase(0, colon);
    }
    std::string safe;
    for (char c : name) {
      if (safe.size() >= 64) break;
      bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
      safe += plain ? c : '_';
    }
    std::snprintf(buf, sizeof buf, "/telvana-overlay-%u-x-%s", uid, safe.c_str());
  }
  s.name = buf;
  ++s.generation;
}

// The current plane name and its generation. Until a display chose, the
// plane is the one of $DISPLAY, the display the platform opens then.
std::string current_name(std::uint64_t* generation) {
  Selection& s = selection();
  std::lock_guard lock(s.mutex);
  if (s.name.empty()) choose_locked(s, std::getenv("DISPLAY"));
  *generation = s.generation;
  return s.name;
}

std::uint64_t current_generation() {
  Selection& s = selection();
  std::lock_guard lock(s.mutex);
  return s.name.empty() ? 0 : s.generation;
}

// This process's id without a system call (refreshed in a forked child).
std::atomic<pid_t> g_self{0};
pid_t self_pid() {
  pid_t p = g_self.load(std::memory_order_relaxed);
  if (p == 0) {
    static const bool hooked = [] {
      pthread_atfork(nullptr, nullptr, [] { g_self.store(getpid(), std::memory_order_relaxed); });
      return true;
    }();
    (void)hooked;
    p = getpid();
    g_self.store(p, std::memory_order_relaxed);
  }
  return p;
}

long futex(void* word, int op, std::uint32_t val, const timespec* timeout = nullptr) {
  return syscall(SYS_futex, word, op, val, timeout, nullptr, 0);
}

// Moves a futex word of the plane and wakes every process waiting on it.
void bump(std::atomic<std::uint32_t>& word) {
  word.fetch_add(1, std::memory_order_acq_rel);
  futex(&word, FUTEX_WAKE, INT_MAX);
}

bool owner_alive(std::int32_t pid) {
  if (pid <= 0) return false;
  if (pid == self_pid()) return true;
  if (kill(pid, 0) != 0 && errno == ESRCH) return false;
  // A dead child that nobody reaped still answers kill(); its state says Z.
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;  // no /proc: trust kill()
  char stat[256];
  ssize_t n = ::read(fd, stat, sizeof stat - 1);
  ::close(fd);
  if (n <= 0) return true;
  stat[n] = 0;
  // "pid (comm) S ...": the state follows the last ')' (comm may hold ')').
  const char* paren = std::strrchr(stat, ')');
  if (paren == nullptr || paren[1] != ' ') return true;
  return paren[2] != 'Z' && paren[2] != 'X';
}

// Intersection of two rectangles; false when empty.
bool intersect(const win::RECT& a, const win::RECT& b, win::RECT* out) {
  out->left = a.left > b.left ? a.left : b.left;
  out->top = a.top > b.top ? a.top : b.top;
  out->right = a.right < b.right ? a.right : b.right;
  out->bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
  return out->left < out->right && out->top < out->bottom;
}

// Replaces key pixels of one row with the frame's pixels and records which
// pixels it replaced in `mask` (bit i of word i/64). Returns the count.
long composite_row_plain(std::uint32_t* d, const std::uint32_t* s, int n, std::uint64_t* mask) {
  long replaced = 0;
  for (int i = 0; i < n; i += 64) {
    std::uint64_t bits = 0;
    int end = n - i < 64 ? n - i : 64;
    for (int k = 0; k < end; ++k) {
      if ((d[i + k] & 0x00FFFFFFu) == kOverlayKeyPixel) {
        d[i + k] = s[i + k];
        bits |= std::uint64_t{1} << k;
        ++replaced;
      }
    }
    mask[i / 64] = bits;
  }
  return replaced;
}

#if defined(__x86_64__)
// The same, eight pixels at a time; whole 64-pixel words, the rest plain.
__attribute__((target("avx2"))) long composite_row_avx2(std::uint32_t* d, const std::uint32_t* s, int n,
                                                        std::uint64_t* mask) {
  const __m256i key = _mm256_set1_epi32(static_cast<int>(kOverlayKeyPixel));
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  long replaced = 0;
  int i = 0;
  for (; i + 64 <= n; i += 64) {
    std::uint64_t bits = 0;
    // Branch-free: blending and storing every pixel beats skipping runs.
    for (int k = 0; k < 64; k += 8) {
      __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + k));
      __m256i m = _mm256_cmpeq_epi32(_mm256_and_si256(dv, rgb), key);
      auto b8 = static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
      __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + k));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + k), _mm256_blendv_epi8(dv, sv, m));
      bits |= static_cast<std::uint64_t>(b8) << k;
    }
    mask[i / 64] = bits;
    replaced += __builtin_popcountll(bits);
  }
  if (i < n) replaced += composite_row_plain(d + i, s + i, n - i, mask + i / 64);
  return replaced;
}
#endif

// d[i] = key(w[i]) ? s[i] : w[i]: a kept window row over the frame's row.
long select_row_plain(std::uint32_t* d, const std::uint32_t* w, const std::uint32_t* s, int n) {
  long replaced = 0;
  for (int i = 0; i < n; ++i) {
    bool key = (w[i] & 0x00FFFFFFu) == kOverlayKeyPixel;
    d[i] = key ? s[i] : w[i];
    replaced += key;
  }
  return replaced;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) long select_row_avx2(std::uint32_t* d, const std::uint32_t* w, const std::uint32_t* s,
                                                     int n) {
  const __m256i key = _mm256_set1_epi32(static_cast<int>(kOverlayKeyPixel));
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  long replaced = 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i wv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i));
    __m256i m = _mm256_cmpeq_epi32(_mm256_and_si256(wv, rgb), key);
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(wv, sv, m));
    replaced += __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(m))));
  }
  return replaced + select_row_plain(d + i, w + i, s + i, n - i);
}
#endif

using SelectRow = long (*)(std::uint32_t*, const std::uint32_t*, const std::uint32_t*, int);

SelectRow pick_select_row() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return select_row_avx2;
#endif
  return select_row_plain;
}

const SelectRow select_row = pick_select_row();

using CompositeRow = long (*)(std::uint32_t*, const std::uint32_t*, int, std::uint64_t*);

CompositeRow pick_composite_row() {
#if defined(__x86_64__)
  __builtin_cpu_init();  // runs as a static initialiser, maybe before libgcc's own
  if (__builtin_cpu_supports("avx2")) return composite_row_avx2;
#endif
  return composite_row_plain;
}

const CompositeRow composite_row = pick_composite_row();

// Puts the key colour back where composite_row replaced pixels.
void restore_row(std::uint32_t* d, int n, const std::uint64_t* mask) {
  for (int w = 0; w * 64 < n; ++w) {
    for (std::uint64_t bits = mask[w]; bits; bits &= bits - 1)
      d[w * 64 + __builtin_ctzll(bits)] = kOverlayKeyPixel;
  }
}

}  // namespace

struct OverlayMapping {
  std::uint64_t generation = 0;
  std::string name;
  dev_t dev = 0;  // which object the name named when it was mapped
  ino_t ino = 0;
  bool writable = false;
  Header* header = nullptr;
  std::uint8_t* base = nullptr;
  int fd = -1;
  std::size_t reserved[2] = {0, 0};  // bytes of each buffer known to be allocated
  // Bytes of each buffer a reader found backed: pages of a plane are never
  // given back while it exists, so they need not be looked at again.
  std::size_t seen_backed[2] = {0, 0};
  // The writer's own last frame in each buffer: the buffer's sequence
  // number as its commit left it (0: none). While the number stays, nobody
  // has written the buffer since.
  std::uint32_t committed_seq[2] = {0, 0};

  std::uint32_t* pixels(int index) const {
    return reinterpret_cast<std::uint32_t*>(base + kHeaderBytes + static_cast<std::size_t>(index) * kBufferBytes);
  }
  ~OverlayMapping() {
    if (base) munmap(base, kPlaneBytes);
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// True when `name` still names the object `st` describes.
bool names(const std::string& name, const struct stat& st) {
  int fd = shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat now {};
  bool same = fstat(fd, &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev;
  ::close(fd);
  return same;
}

// True when [offset, offset + length) of the file behind `fd` has memory
// behind every page: touching a hole of a full /dev/shm raises SIGBUS, so a
// reader looks before it touches.
bool backed(int fd, std::size_t offset, std::size_t length) {
  if (length == 0) return true;
  off_t data = lseek(fd, static_cast<off_t>(offset), SEEK_DATA);
  if (data != static_cast<off_t>(offset)) return false;
  off_t hole = lseek(fd, static_cast<off_t>(offset), SEEK_HOLE);
  return hole >= static_cast<off_t>(offset + length);
}

// The last writer of the plane behind `fd`; 0 for none or a plane not yet made.
std::int32_t plane_owner(int fd, const struct stat& st) {
  if (static_cast<std::size_t>(st.st_size) < kHeaderBytes || !backed(fd, 0, kHeaderBytes)) return 0;
  void* p = mmap(nullptr, kHeaderBytes, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return 0;
  const Header* h = static_cast<const Header*>(p);
  std::int32_t owner = h->magic == kMagic ? h->owner.load(std::memory_order_relaxed) : 0;
  munmap(p, kHeaderBytes);
  return owner;
}

// Tells whoever waits on the plane behind `fd` (opened for writing) that it
// is gone: its words move. After the name was removed, so a reader that
// wakes finds it gone and does not keep waiting on an object nobody will
// write again.
void wake_after_removal(int fd, const struct stat& st) {
  if (static_cast<std::size_t>(st.st_size) < kHeaderBytes || !backed(fd, 0, kHeaderBytes)) return;
  void* p = mmap(nullptr, kHeaderBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return;
  auto* h = static_cast<Header*>(p);
  if (h->magic == kMagic && h->version == kVersion) {
    bump(h->place_word);
    bump(h->frame_word);
  }
  munmap(p, kHeaderBytes);
}

// True when the plane behind `fd` was left by a writer that is gone without
// closing it (killed, or crashed): it reads as empty and nobody removes it.
bool left_by_dead_writer(int fd, const struct stat& st) {
  std::int32_t owner = plane_owner(fd, st);
  return owner != 0 && !owner_alive(owner);
}

// The process an in-memory plane's name belongs to ("...-mem-<pid>-<n>"), or 0.
long naming_process(const std::string& name) {
  std::size_t at = name.find("-mem-");
  return at == std::string::npos ? 0 : std::strtol(name.c_str() + at + 5, nullptr, 10);
}

// Removes this user's planes that nobody can use any more: those a dead
// writer left, and the in-memory planes of processes that are gone. A plane
// in use stays: its writer lives, or its name's process does.
void remove_stale_planes(const std::string& keep) {
  DIR* dir = opendir("/dev/shm");
  if (dir == nullptr) return;
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "telvana-overlay-%u-", static_cast<unsigned>(getuid()));
  std::vector<std::string> found;
  while (dirent* e = readdir(dir))
    if (std::strncmp(e->d_name, prefix, std::strlen(prefix)) == 0) found.push_back(std::string("/") + e->d_name);
  closedir(dir);
  for (const std::string& name : found) {
    if (name == keep) continue;
    int fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) continue;
    struct stat st {};
    // A writer busy with this plane holds the lock; leave it to that one.
    if (fstat(fd, &st) == 0 && st.st_uid == getuid() && flock(fd, LOCK_EX | LOCK_NB) == 0 && names(name, st)) {
      std::int32_t owner = plane_owner(fd, st);
      long pid = naming_process(name);
      bool writer_gone = owner == 0 || !owner_alive(owner);
      bool name_gone = pid > 0 && pid <= INT32_MAX && !owner_alive(static_cast<std::int32_t>(pid));
      if (writer_gone && (owner != 0 || name_gone)) {
        shm_unlink(name.c_str());
        wake_after_removal(fd, st);
      }
    }
    ::close(fd);
  }
}

// An object of this user that the name opens, or -1 (errno set). *taken is
// set when the name exists but belongs to someone else.
int open_own(const std::string& name, int flags, struct stat* st, bool* taken) {
  int fd = shm_open(name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) *taken = true;
    return -1;
  }
  if (fstat(fd, st) != 0 || st->st_uid != getuid() || !S_ISREG(st->st_mode)) {
    ::close(fd);
    *taken = true;
    errno = EACCES;
    return -1;
  }
  return fd;
}

// Planes of this user made under another name because the display's name
// was taken by someone else: "<name>-<8 hex digits>". The one of a live
// writer first.
std::vector<std::string> alternatives(const std::string& name) {
  std::vector<std::string> out;
  DIR* dir = opendir("/dev/shm");
  if (dir == nullptr) return out;
  const std::string stem = name.substr(1) + "-";
  while (dirent* e = readdir(dir)) {
    std::string n = e->d_name;
    if (n.size() == stem.size() + 8 && n.compare(0, stem.size(), stem) == 0) out.push_back("/" + n);
  }
  closedir(dir);
  std::vector<std::string> live, rest;
  for (const std::string& n : out) {
    struct stat st {};
    bool taken = false;
    int fd = open_own(n, O_RDONLY, &st, &taken);
    if (fd < 0) continue;
    bool active = static_cast<std::size_t>(st.st_size) >= kPlaneBytes && backed(fd, 0, kHeaderBytes) &&
                  plane_owner(fd, st) != 0 && owner_alive(plane_owner(fd, st));
    ::close(fd);
    (active ? live : rest).push_back(n);
  }
  live.insert(live.end(), rest.begin(), rest.end());
  return live;
}

// Opens (a writer: creates) the plane of this user for `base`: the display's
// own name, or when someone else holds that name, a name of our own beside
// it (see alternatives). -1 when there is none to be had.
int open_plane_file(const std::string& base, bool writable, std::string* name, struct stat* st) {
  bool taken = false;
  int fd = open_own(base, writable ? (O_RDWR | O_CREAT) : O_RDONLY, st, &taken);
  if (fd >= 0) {
    *name = base;
    return fd;
  }
  if (!taken) return -1;
  for (const std::string& alt : alternatives(base)) {
    bool alt_taken = false;
    fd = open_own(alt, writable ? O_RDWR : O_RDONLY, st, &alt_taken);
    if (fd >= 0) {
      *name = alt;
      return fd;
    }
  }
  if (!writable) return -1;
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%08x", static_cast<unsigned>(std::rand()) ^ static_cast<unsigned>(getpid()) * 2654435761u);
    const std::string alt = base + suffix;
    fd = shm_open(alt.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && fstat(fd, st) == 0) {
      *name = alt;
      return fd;
    }
    if (fd >= 0) ::close(fd);
    if (errno != EEXIST) return -1;
  }
  return -1;
}

OverlayMapping* map_plane(bool writable) {
  std::uint64_t generation = 0;
  const std::string base = current_name(&generation);
  std::string name;
  int fd = -1;
  struct stat st {};
  for (int attempt = 0;; ++attempt) {
    fd = open_plane_file(base, writable, &name, &st);
    if (fd < 0) return nullptr;
    if (!writable || attempt >= 4) break;
    // A plane a dead writer left is removed and made anew, so its memory is
    // given back. Writers take turns on the lock; one that finds the name
    // taken by a new object meanwhile opens that one.
    flock(fd, LOCK_EX);
    bool header_ok = static_cast<std::size_t>(st.st_size) < kHeaderBytes || backed(fd, 0, kHeaderBytes);
    if (names(name, st) && header_ok && !left_by_dead_writer(fd, st)) break;  // keeps the lock for the set-up
    if (names(name, st)) {
      shm_unlink(name.c_str());
      if (header_ok) wake_after_removal(fd, st);
    }
    ::close(fd);
  }
  if (writable) {
    // The header is backed before the plane has its full size, and a plane
    // that cannot be made whole is removed: no reader may ever find a plane
    // whose header has no memory behind it.
    bool fresh = static_cast<std::size_t>(st.st_size) < kPlaneBytes;
    bool ok = posix_fallocate(fd, 0, static_cast<off_t>(kHeaderBytes)) == 0 &&
              (!fresh || ftruncate(fd, static_cast<off_t>(kPlaneBytes)) == 0);
    if (!ok) {
      int e = errno;
      if (fresh && names(name, st)) shm_unlink(name.c_str());
      ::close(fd);
      errno = e;
      return nullptr;
    }
    flock(fd, LOCK_UN);
  } else if (static_cast<std::size_t>(st.st_size) < kPlaneBytes || !backed(fd, 0, kHeaderBytes)) {
    ::close(fd);
    return nullptr;
  }
  void* p = mmap(nullptr, kPlaneBytes, writable ? (PROT_READ | PROT_WRITE) : PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  auto* m = new OverlayMapping;
  m->generation = generation;
  m->name = name;
  m->dev = st.st_dev;
  m->ino = st.st_ino;
  m->writable = writable;
  m->fd = fd;
  m->base = static_cast<std::uint8_t*>(p);
  m->header = reinterpret_cast<Header*>(p);
  Header* h = m->header;
  if (writable && (h->magic != kMagic || h->version != kVersion)) {
    // A fresh object reads as zeros, which is an empty plane already.
    h->version = kVersion;
    h->max_width = kOverlayMaxWidth;
    h->max_height = kOverlayMaxHeight;
    h->key = kOverlayKeyPixel;
    std::atomic_thread_fence(std::memory_order_release);
    h->magic = kMagic;
  }
  if (!writable && (h->magic != kMagic || h->version != kVersion)) {
    delete m;
    return nullptr;
  }
  return m;
}

// True when `m.name` now names another object than the one `m` maps (a
// writer removed the plane and a new one made it again).
bool renamed(const OverlayMapping& m) {
  int fd = shm_open(m.name.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;  // gone: the old mapping reads as empty, keep it
  struct stat st {};
  bool other = fstat(fd, &st) == 0 && (st.st_ino != m.ino || st.st_dev != m.dev);
  ::close(fd);
  return other;
}

}  // namespace

void overlay_use_display(const char* display_name) {
  Selection& s = selection();
  std::lock_guard lock(s.mutex);
  choose_locked(s, display_name);
}

std::string overlay_plane_name() {
  std::uint64_t generation = 0;
  return current_name(&generation);
}

// ---- writer ----------------------------------------------------------------

OverlayWriter::~OverlayWriter() { close(); }

bool OverlayWriter::open() {
  if (m_map && m_map->generation == current_generation()) return true;
  close();
  m_map = map_plane(true);
  if (m_map) remove_stale_planes(m_map->name);
  return m_map != nullptr;
}

bool OverlayWriter::publish(const std::uint32_t* pixels, int width, int height, int stride, win::POINT origin) {
  if (width < 0 || height < 0 || (pixels == nullptr && width * height > 0)) return false;
  int w = width > kOverlayMaxWidth ? kOverlayMaxWidth : width;
  int h = height > kOverlayMaxHeight ? kOverlayMaxHeight : height;
  std::uint32_t* dst = begin_frame(w, h);
  if (dst == nullptr) return false;
  for (int y = 0; y < h; ++y)
    std::memcpy(dst + static_cast<std::size_t>(y) * w, pixels + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(w) * 4);
  return commit_frame(origin);
}

std::uint32_t* OverlayWriter::begin_frame(int width, int height, bool* kept) {
  m_pending = -1;
  if (kept) *kept = false;
  if (!open()) return nullptr;
  if (width < 0 || height < 0 || width > kOverlayMaxWidth || height > kOverlayMaxHeight) return nullptr;
  Header* h = m_map->header;
  int b = 1 - static_cast<int>(h->front.load(std::memory_order_relaxed) & 1);
  std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  if (bytes > m_map->reserved[b]) {
    off_t at = static_cast<off_t>(kHeaderBytes + b * kBufferBytes);
    if (posix_fallocate(m_map->fd, at, static_cast<off_t>(bytes)) != 0) return nullptr;
    m_map->reserved[b] = bytes;
  }
  BufferMeta& meta = h->buffers[b];
  const std::uint32_t seq = meta.seq.load(std::memory_order_acquire);
  if (kept)
    *kept = seq != 0 && seq == m_map->committed_seq[b] && meta.width.load(std::memory_order_relaxed) == width &&
            meta.height.load(std::memory_order_relaxed) == height;
  m_map->committed_seq[b] = 0;
  // Odd: being written (still odd when an earlier frame was not committed).
  if ((seq & 1) == 0) meta.seq.fetch_add(1, std::memory_order_acq_rel);
  std::atomic_thread_fence(std::memory_order_release);
  meta.width.store(width, std::memory_order_relaxed);
  meta.height.store(height, std::memory_order_relaxed);
  m_pending = b;
  return m_map->pixels(b);
}

bool OverlayWriter::commit_frame(win::POINT origin) {
  if (m_pending < 0 || m_map == nullptr) return false;
  const int b = m_pending;
  m_pending = -1;
  Header* h = m_map->header;
  BufferMeta& meta = h->buffers[b];
  const int width = meta.width.load(std::memory_order_relaxed), height = meta.height.load(std::memory_order_relaxed);
  meta.left.store(origin.x, std::memory_order_relaxed);
  meta.top.store(origin.y, std::memory_order_relaxed);
  m_map->committed_seq[b] = meta.seq.fetch_add(1, std::memory_order_release) + 1;  // even: complete
  const BufferMeta& shown = h->buffers[1 - b];
  bool placed = h->active.load(std::memory_order_relaxed) == 0 ||
                h->owner.load(std::memory_order_relaxed) != self_pid() ||
                shown.width.load(std::memory_order_relaxed) != width ||
                shown.height.load(std::memory_order_relaxed) != height ||
                shown.left.load(std::memory_order_relaxed) != origin.x ||
                shown.top.load(std::memory_order_relaxed) != origin.y;
  h->front.store(static_cast<std::uint32_t>(b), std::memory_order_release);
  h->owner.store(static_cast<std::int32_t>(self_pid()), std::memory_order_relaxed);
  h->active.store(1, std::memory_order_release);
  h->counter.fetch_add(1, std::memory_order_acq_rel);
  if (placed) bump(h->place_word);
  bump(h->frame_word);
  return true;
}

bool OverlayWriter::move(win::POINT origin) {
  if (!open()) return false;
  Header* h = m_map->header;
  BufferMeta& meta = h->buffers[h->front.load(std::memory_order_relaxed) & 1];
  meta.seq.fetch_add(1, std::memory_order_acq_rel);
  std::atomic_thread_fence(std::memory_order_release);
  meta.left.store(origin.x, std::memory_order_relaxed);
  meta.top.store(origin.y, std::memory_order_relaxed);
  meta.seq.fetch_add(1, std::memory_order_release);
  h->counter.fetch_add(1, std::memory_order_acq_rel);
  bump(h->place_word);
  bump(h->frame_word);
  return true;
}

void OverlayWriter::clear() {
  if (empty_plane()) wake_readers();
}

void OverlayWriter::wake_readers() {
  bump(m_map->header->place_word);
  bump(m_map->header->frame_word);
}

bool OverlayWriter::empty_plane() {
  if (m_map == nullptr) return false;
  Header* h = m_map->header;
  // Only the owner empties the plane: a newer driver may have taken it over.
  std::int32_t owner = h->owner.load(std::memory_order_relaxed);
  if (owner != 0 && owner != self_pid() && owner_alive(owner)) return false;
  h->active.store(0, std::memory_order_release);
  h->owner.store(0, std::memory_order_relaxed);
  h->counter.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

void OverlayWriter::close() {
  if (m_map == nullptr) return;
  // The last writer removes the plane, so its frames do not keep memory
  // after the driver is gone; readers find the next writer's plane again.
  if (empty_plane()) {
    if (!renamed(*m_map)) shm_unlink(m_map->name.c_str());
    wake_readers();  // once the name is gone: they look for the next plane
  }
  delete m_map;
  m_map = nullptr;
}

// ---- reader ----------------------------------------------------------------

OverlayReader::~OverlayReader() {
  delete m_map;
  if (m_owner_fd >= 0) ::close(m_owner_fd);
}

void OverlayReader::watch_owner(bool on) {
  m_watch_owner = on;
  if (!on) owner_ended();
}

void OverlayReader::owner_ended() {
  if (m_owner_fd >= 0) ::close(m_owner_fd);
  m_owner_fd = -1;
  m_owner_pid = 0;
}

bool OverlayReader::live(std::int32_t pid) {
  if (pid > 0 && pid == m_owner_pid && m_owner_fd >= 0) return true;
  if (!owner_alive(pid)) return false;
  if (m_watch_owner && pid != self_pid()) {
    // A process descriptor turns readable when the process ends (also as a
    // zombie); alive after it was opened, the pid is the owner's.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0u));
    if (fd >= 0 && owner_alive(pid)) {
      owner_ended();
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      m_owner_fd = fd;
      m_owner_pid = pid;
    } else if (fd >= 0) {
      ::close(fd);
      return false;
    }
  }
  return true;
}

OverlayMapping* OverlayReader::mapping() {
  // While the plane shows nothing (or its owner is gone), look whether a new
  // writer made it anew.
  if (m_map && m_map->generation == current_generation()) {
    const Header* h = m_map->header;
    bool shown = h->active.load(std::memory_order_acquire) != 0 && live(h->owner.load(std::memory_order_relaxed));
    if (shown || !renamed(*m_map)) return m_map;
  }
  delete m_map;
  m_map = map_plane(false);
  return m_map;
}

OverlayState OverlayReader::state() {
  OverlayState st;
  OverlayMapping* m = mapping();
  if (m == nullptr) return st;
  const Header* h = m->header;
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::uint64_t counter = h->counter.load(std::memory_order_acquire);
    if (h->active.load(std::memory_order_acquire) == 0 || !live(h->owner.load(std::memory_order_relaxed)))
      return OverlayState{};
    const BufferMeta& meta = h->buffers[h->front.load(std::memory_order_acquire) & 1];
    std::uint32_t s1 = meta.seq.load(std::memory_order_acquire);
    if (s1 & 1) continue;
    win::RECT r;
    r.left = meta.left.load(std::memory_order_relaxed);
    r.top = meta.top.load(std::memory_order_relaxed);
    r.right = r.left + meta.width.load(std::memory_order_relaxed);
    r.bottom = r.top + meta.height.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (meta.seq.load(std::memory_order_relaxed) != s1) continue;
    st.active = true;
    st.rect = r;
    st.counter = counter == 0 ? 1 : counter;
    return st;
  }
  return OverlayState{};
}

std::uint64_t OverlayReader::frame_counter() { return state().counter; }

// What look_at_front() found: the buffer, its sequence number when looked
// at, the frame's width, its screen rectangle and where it meets the canvas.
struct OverlayReader::Front {
  const BufferMeta* meta = nullptr;
  const std::uint32_t* pixels = nullptr;
  std::uint32_t seq = 0;
  int width = 0;
  win::RECT plane{}, area{};
  // The second half of the sequence check: the writer came back to this
  // buffer since the look, so what was read may be torn.
  bool overtaken() const {
    std::atomic_thread_fence(std::memory_order_acquire);
    return meta->seq.load(std::memory_order_relaxed) != seq;
  }
};

int OverlayReader::look_at_front(OverlayMapping* m, const win::RECT& canvas, Front& f) {
  const Header* h = m->header;
  if (h->active.load(std::memory_order_acquire) == 0 || !live(h->owner.load(std::memory_order_relaxed))) return -1;
  int b = static_cast<int>(h->front.load(std::memory_order_acquire) & 1);
  const BufferMeta& meta = h->buffers[b];
  std::uint32_t s1 = meta.seq.load(std::memory_order_acquire);
  if (s1 & 1) return 0;
  int fw = meta.width.load(std::memory_order_relaxed);
  int fh = meta.height.load(std::memory_order_relaxed);
  win::RECT plane{meta.left.load(std::memory_order_relaxed), meta.top.load(std::memory_order_relaxed), 0, 0};
  plane.right = plane.left + fw;
  plane.bottom = plane.top + fh;
  std::atomic_thread_fence(std::memory_order_acquire);
  if (meta.seq.load(std::memory_order_relaxed) != s1) return 0;
  if (fw <= 0 || fh <= 0 || fw > kOverlayMaxWidth || fh > kOverlayMaxHeight) return -1;
  win::RECT area;
  if (!intersect(plane, canvas, &area)) return -1;
  // Only pixels the writer backed are read (see backed()).
  const std::size_t bytes = static_cast<std::size_t>(fw) * fh * 4;
  if (bytes > m->seen_backed[b]) {
    if (!backed(m->fd, kHeaderBytes + static_cast<std::size_t>(b) * kBufferBytes, bytes)) return -1;
    m->seen_backed[b] = bytes;
  }
  f = Front{&meta, m->pixels(b), s1, fw, plane, area};
  return 1;
}

// The screen rectangle a canvas of width x height at dst_screen's corner
// covers, cut to dst_screen's own right and bottom where it gives them.
static win::RECT canvas_rect(const win::RECT& dst_screen, int width, int height) {
  win::RECT canvas{dst_screen.left, dst_screen.top, dst_screen.left + width, dst_screen.top + height};
  if (dst_screen.right > dst_screen.left && dst_screen.right < canvas.right) canvas.right = dst_screen.right;
  if (dst_screen.bottom > dst_screen.top && dst_screen.bottom < canvas.bottom) canvas.bottom = dst_screen.bottom;
  return canvas;
}

long OverlayReader::composite(std::uint32_t* dst, int width, int height, int stride, win::RECT dst_screen) {
  if (dst == nullptr || width <= 0 || height <= 0 || stride < width) return 0;
  OverlayMapping* m = mapping();
  if (m == nullptr) return 0;
  const win::RECT canvas = canvas_rect(dst_screen, width, height);

  thread_local std::vector<std::uint64_t> mask;
  for (int attempt = 0; attempt < 4; ++attempt) {
    Front front;
    if (int look = look_at_front(m, canvas, front); look <= 0) {
      if (look < 0) return 0;
      continue;
    }
    const win::RECT& area = front.area;
    const win::RECT& plane = front.plane;
    const int fw = front.width;
    int n = area.right - area.left;
    int rows = area.bottom - area.top;
    std::size_t words = static_cast<std::size_t>(n + 63) / 64;
    if (mask.size() < words * rows) mask.resize(words * rows);
    const std::uint32_t* frame = front.pixels;
    long replaced = 0;
    int done = 0;
    bool overtaken = false;
    for (; done < rows; ++done) {
      int y = area.top + done;
      std::uint32_t* d = dst + static_cast<std::size_t>(y - dst_screen.top) * stride + (area.left - dst_screen.left);
      const std::uint32_t* s = frame + static_cast<std::size_t>(y - plane.top) * fw + (area.left - plane.left);
      replaced += composite_row(d, s, n, mask.data() + words * done);
      if (front.overtaken()) {
        ++done;
        overtaken = true;
        break;
      }
    }
    if (!overtaken) return replaced;
    // The writer came back to this buffer while we read it: undo and retry
    // with the newer frame.
    for (int r = 0; r < done; ++r) {
      int y = area.top + r;
      restore_row(dst + static_cast<std::size_t>(y - dst_screen.top) * stride + (area.left - dst_screen.left), n,
                  mask.data() + words * r);
    }
  }
  return 0;
}

long OverlayReader::composite_over(const std::uint32_t* src, int src_stride, std::uint32_t* dst, int width, int height,
                                   int stride, win::RECT dst_screen) {
  if (src == nullptr || dst == nullptr || width <= 0 || height <= 0 || stride < width || src_stride < width) return 0;
  const win::RECT canvas = canvas_rect(dst_screen, width, height);
  const int cw = canvas.right - canvas.left, ch = canvas.bottom - canvas.top;
  auto copy_rows = [&](int from, int to, int x0, int x1) {
    for (int y = from; y < to; ++y)
      std::memcpy(dst + static_cast<std::size_t>(y) * stride + x0, src + static_cast<std::size_t>(y) * src_stride + x0,
                  static_cast<std::size_t>(x1 - x0) * 4);
  };
  OverlayMapping* m = mapping();
  for (int attempt = 0; m && attempt < 4; ++attempt) {
    Front front;
    if (int look = look_at_front(m, canvas, front); look <= 0) {
      if (look < 0) break;
      continue;
    }
    const win::RECT& area = front.area;
    const win::RECT& plane = front.plane;
    const int fw = front.width;
    // Canvas coordinates of the part the frame covers.
    const int ax0 = area.left - canvas.left, ax1 = area.right - canvas.left;
    const int ay0 = area.top - canvas.top, ay1 = area.bottom - canvas.top;
    const std::uint32_t* frame = front.pixels;
    long replaced = 0;
    bool overtaken = false;
    for (int y = ay0; y < ay1 && !overtaken; ++y) {
      const std::uint32_t* s = src + static_cast<std::size_t>(y) * src_stride;
      std::uint32_t* d = dst + static_cast<std::size_t>(y) * stride;
      if (ax0 > 0) std::memcpy(d, s, static_cast<std::size_t>(ax0) * 4);
      const std::uint32_t* f = frame + static_cast<std::size_t>(y + canvas.top - plane.top) * fw + (area.left - plane.left);
      replaced += select_row(d + ax0, s + ax0, f, ax1 - ax0);
      if (ax1 < cw) std::memcpy(d + ax1, s + ax1, static_cast<std::size_t>(cw - ax1) * 4);
      overtaken = front.overtaken();
    }
    // Overtaken: the writer came back to this buffer; every row is drawn
    // again from the kept copy with the newer frame.
    if (overtaken) continue;
    copy_rows(0, ay0, 0, cw);
    copy_rows(ay1, ch, 0, cw);
    return replaced;
  }
  copy_rows(0, ch, 0, cw);
  return 0;
}

long OverlayReader::composite_runs(std::uint32_t* dst, int width, int height, int stride, win::RECT dst_screen,
                                   const std::vector<std::vector<int>>& runs) {
  if (dst == nullptr || width <= 0 || height <= 0 || stride < width) return 0;
  const win::RECT canvas = canvas_rect(dst_screen, width, height);
  OverlayMapping* m = mapping();
  if (m == nullptr) return 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    Front front;
    if (int look = look_at_front(m, canvas, front); look <= 0) {
      if (look < 0) return 0;
      continue;
    }
    const win::RECT& area = front.area;
    const win::RECT& plane = front.plane;
    const int fw = front.width;
    const int ax0 = area.left - canvas.left, ax1 = area.right - canvas.left;
    const int ay0 = area.top - canvas.top, ay1 = std::min<int>(area.bottom - canvas.top, static_cast<int>(runs.size()));
    const std::uint32_t* frame = front.pixels;
    long copied = 0;
    bool overtaken = false;
    for (int y = ay0; y < ay1 && !overtaken; ++y) {
      const std::vector<int>& row = runs[static_cast<std::size_t>(y)];
      std::uint32_t* d = dst + static_cast<std::size_t>(y) * stride;
      const std::uint32_t* f = frame + static_cast<std::size_t>(y + canvas.top - plane.top) * fw + (canvas.left - plane.left);
      for (std::size_t i = 0; i + 1 < row.size(); i += 2) {
        int x0 = std::max(row[i], ax0), x1 = std::min(row[i + 1], ax1);
        if (x0 >= x1) continue;
        std::memcpy(d + x0, f + x0, static_cast<std::size_t>(x1 - x0) * 4);
        copied += x1 - x0;
      }
      overtaken = front.overtaken();
    }
    if (!overtaken) return copied;  // else every run again from the newer frame
  }
  return 0;
}

// ---- watch -----------------------------------------------------------------

namespace {

// True while `m.name` names the object `m` maps (neither removed nor made anew).
bool still_named(const OverlayMapping& m) {
  int fd = shm_open(m.name.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat st {};
  bool same = fstat(fd, &st) == 0 && st.st_ino == m.ino && st.st_dev == m.dev;
  ::close(fd);
  return same;
}

}  // namespace

struct OverlayWatch::Impl {
  int ready = -1;    // eventfd: readable when the plane changed
  int stop_fd = -1;  // eventfd: ends the wait for a plane to appear
  int notify = -1;   // inotify on /dev/shm
  std::atomic<bool> frames{false};
  std::atomic<bool> stopping{false};
  std::atomic<std::uint32_t> control{0};  // private futex: interest changed or stop
  std::atomic<std::uint64_t> wakes{0};
  std::thread thread;

  void signal() {
    wakes.fetch_add(1, std::memory_order_relaxed);
    std::uint64_t one = 1;
    ssize_t n = ::write(ready, &one, sizeof one);
    (void)n;  // a full counter is readable already
  }

  void kick() {
    control.fetch_add(1, std::memory_order_acq_rel);
    futex(&control, FUTEX_WAKE_PRIVATE, 1);
  }

  // Until a plane may be there: a new object in /dev/shm named like ours, or
  // the stop. Events of other objects only cost a look at their names.
  void wait_for_plane(const std::string& base) {
    const std::string stem = base.substr(1);
    for (;;) {
      pollfd p[2] = {{notify, POLLIN, 0}, {stop_fd, POLLIN, 0}};
      if (poll(p, 2, -1) < 0 && errno != EINTR) return;
      if (stopping.load()) return;
      alignas(inotify_event) char buf[4096];
      bool ours = false;
      for (;;) {
        ssize_t n = ::read(notify, buf, sizeof buf);
        if (n <= 0) break;
        for (char* at = buf; at < buf + n;) {
          auto* e = reinterpret_cast<inotify_event*>(at);
          if ((e->mask & IN_Q_OVERFLOW) || (e->len > 0 && std::strncmp(e->name, stem.c_str(), stem.size()) == 0))
            ours = true;
          at += sizeof(inotify_event) + e->len;
        }
      }
      if (ours) return;
    }
  }

  void drain_notify() {
    alignas(inotify_event) char buf[4096];
    while (::read(notify, buf, sizeof buf) > 0) {
    }
  }

  // Waits until `word` leaves `value` or the control word leaves `ctl`.
  void wait(std::atomic<std::uint32_t>& word, std::uint32_t value, std::uint32_t ctl) {
    futex_waitv w[2] = {};
    w[0].val = value;
    w[0].uaddr = reinterpret_cast<std::uintptr_t>(&word);
    w[0].flags = FUTEX_32;
    w[1].val = ctl;
    w[1].uaddr = reinterpret_cast<std::uintptr_t>(&control);
    w[1].flags = FUTEX_32 | FUTEX_PRIVATE_FLAG;
    if (syscall(SYS_futex_waitv, w, 2u, 0u, nullptr, CLOCK_MONOTONIC) >= 0 || errno != ENOSYS) return;
    // A kernel before 5.16: the plane's word alone, with a look at the
    // interest every 100 ms.
    timespec step{0, 100 * 1000000L};
    futex(&word, FUTEX_WAIT, value, &step);
  }

  void run() {
    OverlayMapping* map = nullptr;
    std::uint32_t last_place = 0, last_frame = 0;
    int unready = 0;
    while (!stopping.load()) {
      if (map == nullptr) {
        std::uint64_t generation = 0;
        const std::string base = current_name(&generation);
        drain_notify();
        map = map_plane(false);
        if (map == nullptr) {
          // An object that is there but not yet set up is looked at again
          // shortly (its set-up writes raise no event); none waits for one.
          int fd = shm_open(base.c_str(), O_RDONLY | O_CLOEXEC, 0);
          if (fd >= 0) ::close(fd);
          if (fd >= 0 && unready++ < 50) {
            timespec pause{0, 10 * 1000000L};
            nanosleep(&pause, nullptr);
          } else {
            unready = 0;
            wait_for_plane(base);
          }
          continue;
        }
        unready = 0;
        last_place = map->header->place_word.load(std::memory_order_acquire);
        last_frame = map->header->frame_word.load(std::memory_order_acquire);
        signal();
        continue;
      }
      Header* h = map->header;
      // The control word before the interest: an interest that changes
      // after this look moves the word, so the wait below returns at once
      // instead of sleeping on the word of the old interest.
      std::uint32_t ctl = control.load(std::memory_order_acquire);
      bool want = frames.load(std::memory_order_acquire);
      std::uint32_t place = h->place_word.load(std::memory_order_acquire);
      std::uint32_t frame = h->frame_word.load(std::memory_order_acquire);
      if (place != last_place) {
        last_place = place;
        last_frame = frame;
        signal();
        // A plane that shows nothing may have been removed or made anew:
        // then wait for (or map) the new one.
        bool shown = h->active.load(std::memory_order_acquire) != 0 &&
                     owner_alive(h->owner.load(std::memory_order_relaxed));
        if (!shown && !still_named(*map)) {
          delete map;
          map = nullptr;
        }
        continue;
      }
      if (want && frame != last_frame) {
        last_frame = frame;
        signal();
        continue;
      }
      wait(want ? h->frame_word : h->place_word, want ? frame : place, ctl);
    }
    delete map;
  }
};

OverlayWatch::OverlayWatch() {
  auto* impl = new Impl;
  impl->ready = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  impl->stop_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  impl->notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  bool ok = impl->ready >= 0 && impl->stop_fd >= 0 && impl->notify >= 0 &&
            inotify_add_watch(impl->notify, "/dev/shm", IN_CREATE | IN_MOVED_TO | IN_MODIFY) >= 0;
  if (ok) {
    try {
      impl->thread = std::thread([impl] { impl->run(); });
    } catch (const std::exception&) {
      ok = false;
    }
  }
  if (!ok) {
    for (int fd : {impl->ready, impl->stop_fd, impl->notify})
      if (fd >= 0) ::close(fd);
    delete impl;
    return;
  }
  m = impl;
}

OverlayWatch::~OverlayWatch() {
  if (m == nullptr) return;
  m->stopping.store(true);
  m->kick();
  std::uint64_t one = 1;
  ssize_t n = ::write(m->stop_fd, &one, sizeof one);
  (void)n;
  m->thread.join();
  ::close(m->ready);
  ::close(m->stop_fd);
  ::close(m->notify);
  delete m;
}

int OverlayWatch::fd() const { return m ? m->ready : -1; }

void OverlayWatch::want_frames(bool frames) {
  if (m == nullptr || m->frames.load() == frames) return;
  m->frames.store(frames, std::memory_order_release);
  m->kick();
}

void OverlayWatch::drain() {
  if (m == nullptr) return;
  std::uint64_t count = 0;
  ssize_t n = ::read(m->ready, &count, sizeof count);
  (void)n;
}

std::uint64_t OverlayWatch::wakes() const { return m ? m->wakes.load(std::memory_order_relaxed) : 0; }

}  // namespace platform
