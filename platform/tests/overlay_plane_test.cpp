// The overlay plane between processes: a frame published by one process is
// composited by another into key-coloured pixels only, never torn, and the
// plane of a dead owner reads as empty.
#include "overlay/overlay.h"

#include <gtest/gtest.h>

#include "tests/support/private_shm.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <cstdint>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

using platform::kOverlayKeyPixel;
using platform::OverlayReader;
using platform::OverlayState;
using platform::OverlayWatch;
using platform::OverlayWriter;

namespace {

constexpr std::uint32_t kGrey = 0x00808080;

std::uint32_t frame_pixel(int x, int y) { return static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x11); }

std::vector<std::uint32_t> pattern(int w, int h) {
  std::vector<std::uint32_t> f(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y * w + x] = frame_pixel(x, y);
  return f;
}

// A child process that publishes through a writer and then does what the
// parent tells it through a pipe.
class Child {
 public:
  template <class Body>
  explicit Child(Body body) {
    if (pipe(m_to_child) != 0 || pipe(m_to_parent) != 0) std::abort();
    m_pid = fork();
    if (m_pid == 0) {
      ::close(m_to_child[1]);
      ::close(m_to_parent[0]);
      body(*this);
      _exit(0);
    }
    ::close(m_to_child[0]);
    ::close(m_to_parent[1]);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  // Child side.
  void tell_parent(char c) { (void)!write(m_to_parent[1], &c, 1); }
  char wait_parent() {
    char c = 0;
    return read(m_to_child[0], &c, 1) == 1 ? c : 0;
  }
  // Parent side.
  char wait_child() {
    char c = 0;
    return read(m_to_parent[0], &c, 1) == 1 ? c : 0;
  }
  void tell_child(char c) { (void)!write(m_to_child[1], &c, 1); }
  pid_t pid() const { return m_pid; }
  void reap() {
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  int m_to_child[2] = {-1, -1};
  int m_to_parent[2] = {-1, -1};
};

class OverlayPlane : public ::testing::Test {
 protected:
  void SetUp() override { platform::overlay_use_display(nullptr); }
};

// Display names of this test process alone: test programs of other builds
// may run at the same time, as the same user.
std::string own_display(const char* what) { return ":telvana-" + std::string(what) + "-" + std::to_string(getpid()); }

// Canvas 200x150 at screen (60, 30): left half key-coloured, right half grey,
// so the plane at (100, 50) with 64x48 covers key and non-key pixels.
struct Canvas {
  static constexpr int W = 200, H = 150, X = 60, Y = 30;
  std::vector<std::uint32_t> px = std::vector<std::uint32_t>(W * H);
  Canvas() {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) px[y * W + x] = x < 70 ? kOverlayKeyPixel : kGrey;
  }
  win::RECT rect() const { return {X, Y, X + W, Y + H}; }
  std::uint32_t at_screen(int sx, int sy) const { return px[(sy - Y) * W + (sx - X)]; }
};

}  // namespace

TEST_F(OverlayPlane, FrameFromAnotherProcessFillsOnlyKeyPixelsInsideItsRectangle) {
  Child child([](Child& self) {
    OverlayWriter writer;
    auto frame = pattern(64, 48);
    bool ok = writer.publish(frame.data(), 64, 48, 64, win::POINT{100, 50});
    self.tell_parent(ok ? 'p' : 'f');
    self.wait_parent();
  });
  ASSERT_EQ(child.wait_child(), 'p');

  OverlayReader reader;
  EXPECT_NE(reader.frame_counter(), 0u);
  OverlayState st = reader.state();
  EXPECT_TRUE(st.active);
  EXPECT_EQ(st.rect.left, 100);
  EXPECT_EQ(st.rect.bottom, 98);

  Canvas c;
  long replaced = reader.composite(c.px.data(), Canvas::W, Canvas::H, Canvas::W, c.rect());
  // Key columns are canvas x < 70, i.e. screen x < 130: plane columns 100..129.
  EXPECT_EQ(replaced, 30 * 48);
  for (int sy = Canvas::Y; sy < Canvas::Y + Canvas::H; ++sy) {
    for (int sx = Canvas::X; sx < Canvas::X + Canvas::W; ++sx) {
      bool in_plane = sx >= 100 && sx < 164 && sy >= 50 && sy < 98;
      bool key = sx - Canvas::X < 70;
      std::uint32_t want = key ? (in_plane ? frame_pixel(sx - 100, sy - 50) : kOverlayKeyPixel) : kGrey;
      ASSERT_EQ(c.at_screen(sx, sy), want) << "at screen " << sx << "," << sy;
    }
  }

  // The owner ends without being reaped (a zombie): the plane is empty at once.
  child.tell_child('q');
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child.pid()), &info, WEXITED | WNOWAIT), 0);
  Canvas zombie;
  EXPECT_EQ(reader.composite(zombie.px.data(), Canvas::W, Canvas::H, Canvas::W, zombie.rect()), 0);
  EXPECT_EQ(zombie.px, Canvas().px);
  EXPECT_EQ(reader.frame_counter(), 0u);
  child.reap();
  EXPECT_FALSE(reader.state().active);
}

TEST_F(OverlayPlane, PlaneCroppedAtTheCanvasEdgesAndFollowsMoves) {
  OverlayWriter writer;
  auto frame = pattern(40, 30);
  ASSERT_TRUE(writer.publish(frame.data(), 40, 30, 40, win::POINT{-10, -5}));
  OverlayReader reader;
  std::uint64_t first = reader.frame_counter();

  struct Case {
    win::POINT plane;       // plane origin on screen
    win::RECT canvas;       // canvas screen rectangle (20x20 canvas)
    long replaced;
  } cases[] = {
      {{-10, -5}, {0, 0, 20, 20}, 20 * 20},  // plane covers the canvas
      {{-10, -5}, {25, 0, 45, 20}, 5 * 20},  // only plane columns 35..39 overlap
      {{-10, -5}, {40, 40, 60, 60}, 0},      // apart
      {{15, 12}, {0, 0, 20, 20}, 5 * 8},     // moved: its corner inside the canvas
  };
  for (const Case& c : cases) {
    if (c.plane.x != -10) {
      ASSERT_TRUE(writer.move(c.plane));
    }
    std::vector<std::uint32_t> canvas(20 * 20, kOverlayKeyPixel);
    EXPECT_EQ(reader.composite(canvas.data(), 20, 20, 20, c.canvas), c.replaced);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        int fx = c.canvas.left + x - c.plane.x, fy = c.canvas.top + y - c.plane.y;
        bool inside = fx >= 0 && fx < 40 && fy >= 0 && fy < 30;
        ASSERT_EQ(canvas[y * 20 + x], inside ? frame_pixel(fx, fy) : kOverlayKeyPixel) << x << "," << y;
      }
    }
    // In one pass from a kept copy (key colour in its left half, grey in
    // its right) into a buffer holding anything: the copy everywhere, the
    // frame where the copy is key-coloured inside the plane.
    std::vector<std::uint32_t> kept(20 * 20), out(20 * 20, 0x00123456);
    for (int i = 0; i < 20 * 20; ++i) kept[i] = i % 20 < 10 ? kOverlayKeyPixel : kGrey;
    long over = reader.composite_over(kept.data(), 20, out.data(), 20, 20, 20, c.canvas);
    long expected = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        int fx = c.canvas.left + x - c.plane.x, fy = c.canvas.top + y - c.plane.y;
        bool shows = x < 10 && fx >= 0 && fx < 40 && fy >= 0 && fy < 30;
        expected += shows;
        ASSERT_EQ(out[y * 20 + x], shows ? frame_pixel(fx, fy) : kept[y * 20 + x]) << x << "," << y;
      }
    }
    EXPECT_EQ(over, expected);
    // The frame into the key runs of a buffer that holds the copy already:
    // the same picture, nothing else written.
    std::vector<std::uint32_t> held = kept;
    std::vector<std::vector<int>> runs(20, std::vector<int>{0, 10});
    EXPECT_EQ(reader.composite_runs(held.data(), 20, 20, 20, c.canvas, runs), expected);
    EXPECT_EQ(held, out);
  }
  EXPECT_NE(reader.frame_counter(), first);

  writer.clear();
  std::vector<std::uint32_t> canvas(20 * 20, kOverlayKeyPixel);
  EXPECT_EQ(reader.composite(canvas.data(), 20, 20, 20, win::RECT{0, 0, 20, 20}), 0);
  EXPECT_EQ(reader.frame_counter(), 0u);
}

TEST_F(OverlayPlane, ReaderNeverSeesATornFrameWhileTheWriterRaces) {
  constexpr int W = 320, H = 240;
  Child child([](Child& self) {
    OverlayWriter writer;
    std::vector<std::uint32_t> frame(W * H);
    self.tell_parent('p');
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    for (std::uint32_t n = 1; std::chrono::steady_clock::now() < end; ++n) {
      std::fill(frame.begin(), frame.end(), n & 0x00FFFF);  // never the key colour
      if (n % 2) {
        writer.publish(frame.data(), W, H, W, win::POINT{0, 0});
      } else if (std::uint32_t* px = writer.begin_frame(W, H)) {  // drawn in place
        std::copy(frame.begin(), frame.end(), px);
        writer.commit_frame(win::POINT{0, 0});
      }
    }
    self.wait_parent();
  });
  ASSERT_EQ(child.wait_child(), 'p');
  OverlayReader reader;
  std::vector<std::uint32_t> canvas(W * H);
  const std::vector<std::uint32_t> kept(W * H, kOverlayKeyPixel);
  int shown = 0, skipped = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    // In place and in one pass from a kept copy, by turns.
    std::fill(canvas.begin(), canvas.end(), round % 2 ? 0x00FFFFFFu : kOverlayKeyPixel);
    long n = round % 2 ? reader.composite_over(kept.data(), W, canvas.data(), W, H, W, win::RECT{0, 0, W, H})
                       : reader.composite(canvas.data(), W, H, W, win::RECT{0, 0, W, H});
    if (n == 0) {
      ++skipped;
      // A composite that gave up leaves the canvas as it was.
      ASSERT_EQ(std::count(canvas.begin(), canvas.end(), kOverlayKeyPixel), W * H);
      continue;
    }
    ASSERT_EQ(n, W * H);
    ASSERT_EQ(std::count(canvas.begin(), canvas.end(), canvas[0]), W * H) << "torn frame";
    ++shown;
  }
  child.tell_child('q');
  EXPECT_GT(shown, 0) << skipped << " composites skipped";
}

// A writer learns whether the buffer it is handed still holds its own
// frame committed there last, at that size: only then may it draw just
// what changed. Another writer's frame, a new size or a frame begun and
// never committed make it draw all again.
TEST_F(OverlayPlane, AWriterIsToldWhenItsBufferStillHoldsItsOwnLastFrame) {
  OverlayWriter a, b;
  auto frame = pattern(80, 48);
  struct Step {
    char who;  // 'a' begins (and commits unless 'n'), 'b' publishes
    int width;
    bool kept;  // what `a` is told
    bool commit = true;
  } steps[] = {
      {'a', 64, false},         // fresh plane
      {'a', 64, false},         // the other buffer was never written
      {'a', 64, true},          {'a', 64, true},
      {'a', 80, false},         // a new size
      {'a', 80, false},         // the other buffer still holds the old size
      {'a', 80, true},
      {'b', 80, false},         // b writes the buffer a would take next...
      {'a', 80, true},          // ...so a gets the one it wrote last, untouched
      {'a', 80, false},         // and then the one b wrote
      {'a', 80, true},
      {'a', 80, true, false},   // begun, never committed...
      {'a', 80, false},         // ...so that buffer's pixels are a's no more
  };
  int i = 0;
  for (const Step& st : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    if (st.who == 'b') {
      ASSERT_TRUE(b.publish(frame.data(), st.width, 48, 80, win::POINT{0, 0}));
      continue;
    }
    bool kept = !st.kept;
    ASSERT_NE(a.begin_frame(st.width, 48, &kept), nullptr);
    EXPECT_EQ(kept, st.kept);
    if (st.commit) {
      ASSERT_TRUE(a.commit_frame(win::POINT{0, 0}));
    }
  }
}

TEST_F(OverlayPlane, ADriverThatEndsRemovesThePlaneAndTheNextOneIsSeen) {
  const std::string display = own_display("restart");
  platform::overlay_use_display(display.c_str());
  std::string name = platform::overlay_plane_name();
  auto run_driver = [](std::uint32_t colour) {
    return Child([colour](Child& self) {
      OverlayWriter writer;
      std::vector<std::uint32_t> frame(8 * 8, colour);
      writer.publish(frame.data(), 8, 8, 8, win::POINT{0, 0});
      self.tell_parent('p');
      self.wait_parent();
      writer.close();
      self.tell_parent('c');
    });
  };
  OverlayReader reader;  // a presenter that outlives both drivers
  auto shown = [&reader] {
    std::vector<std::uint32_t> canvas(8 * 8, kOverlayKeyPixel);
    reader.composite(canvas.data(), 8, 8, 8, win::RECT{0, 0, 8, 8});
    return canvas[0];
  };
  {
    Child first = run_driver(0x0000AA);
    ASSERT_EQ(first.wait_child(), 'p');
    EXPECT_EQ(shown(), 0x0000AAu);
    first.tell_child('q');
    ASSERT_EQ(first.wait_child(), 'c');
    EXPECT_EQ(shown(), kOverlayKeyPixel);
    EXPECT_LT(shm_open(name.c_str(), O_RDONLY, 0), 0) << "the plane's memory is given back";
  }
  Child second = run_driver(0x00BB00);
  ASSERT_EQ(second.wait_child(), 'p');
  EXPECT_EQ(shown(), 0x00BB00u);
  second.tell_child('q');
  second.wait_child();
  shm_unlink(name.c_str());
}

TEST_F(OverlayPlane, PlanesOfKilledDriversAreRemovedByTheNextDriver) {
  // Drivers that publish, then are killed before they can remove their
  // planes; all three run at once, so none removes another's plane.
  auto start_driver = [](const char* display) {
    auto driver = std::make_unique<Child>([display](Child& self) {
      platform::overlay_use_display(display);
      OverlayWriter writer;
      std::uint32_t px = 0x0000AA;
      self.tell_parent(writer.publish(&px, 1, 1, 1, win::POINT{0, 0}) ? 'p' : 'f');
      self.wait_parent();
    });
    EXPECT_EQ(driver->wait_child(), 'p');
    return driver;
  };
  auto object_of = [](const std::string& name) -> ino_t {
    int fd = shm_open(name.c_str(), O_RDONLY, 0);
    if (fd < 0) return 0;
    struct stat st {};
    fstat(fd, &st);
    ::close(fd);
    return st.st_ino;
  };
  auto planes_named = [](const std::string& part) {
    int n = 0;
    if (DIR* dir = opendir("/dev/shm")) {
      while (dirent* e = readdir(dir)) n += std::string(e->d_name).find(part) != std::string::npos;
      closedir(dir);
    }
    return n;
  };

  const std::string swept = own_display("swept"), killed = own_display("killed");
  platform::overlay_use_display(swept.c_str());
  const std::string other_display = platform::overlay_plane_name();
  platform::overlay_use_display(killed.c_str());
  const std::string name = platform::overlay_plane_name();
  OverlayReader reader;  // a presenter that outlives the killed driver
  // Any driver that starts on this machine meanwhile (another test
  // program's) may sweep the dead planes first; then the scene is set again.
  ino_t left = 0;
  std::string in_memory_part;
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::unique_ptr<Child> drivers[] = {start_driver(killed.c_str()), start_driver(swept.c_str()),
                                         start_driver(nullptr)};
    const pid_t in_memory = drivers[2]->pid();
    for (auto& d : drivers) {
      kill(d->pid(), SIGKILL);
      d->reap();
    }
    in_memory_part = "-mem-" + std::to_string(in_memory) + "-";
    left = object_of(name);
    if (left != 0 && object_of(other_display) != 0 && planes_named(in_memory_part) == 1) break;
    left = 0;
  }
  // (Were they always swept by someone else, what follows still holds:
  // only the check that this plane was made anew needs one left behind.)
  EXPECT_FALSE(reader.state().active) << "its owner is gone";

  OverlayWriter next;
  std::uint32_t px = 0x00BB00;
  ASSERT_TRUE(next.publish(&px, 1, 1, 1, win::POINT{0, 0}));
  if (left != 0) {
    EXPECT_NE(object_of(name), left) << "the plane is made anew";
  }
  EXPECT_NE(object_of(name), 0u);
  std::uint32_t canvas = kOverlayKeyPixel;
  reader.composite(&canvas, 1, 1, 1, win::RECT{0, 0, 1, 1});
  EXPECT_EQ(canvas, 0x00BB00u) << "the presenter follows to the new plane";
  EXPECT_EQ(object_of(other_display), 0u) << "another display's dead plane is swept";
  EXPECT_EQ(planes_named(in_memory_part), 0) << "a killed process's in-memory plane is swept";
  next.close();
  EXPECT_EQ(object_of(name), 0u);
}

// True when `fd` became readable within five seconds (a hang guard, not a
// measure of speed).
bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 5000) == 1 && (p.revents & (POLLIN | POLLHUP)) != 0;
}

bool woken(OverlayWatch& watch) {
  if (!readable(watch.fd())) return false;
  watch.drain();
  return true;
}

// A driver in a child process that does what the parent says: 'p' a frame
// at (10, 10), 'm' a move, 's' a stop, 'q' close and end; it answers each.
std::unique_ptr<Child> commanded_driver() {
  return std::make_unique<Child>([](Child& self) {
    OverlayWriter writer;
    std::vector<std::uint32_t> frame(16 * 16, 0x00336699);
    int x = 10;
    for (char c; (c = self.wait_parent()) != 0 && c != 'q';) {
      bool ok = c == 'p' ? writer.publish(frame.data(), 16, 16, 16, win::POINT{x, 10})
                : c == 'm' ? writer.move(win::POINT{x += 5, 10})
                           : (writer.clear(), true);
      self.tell_parent(ok ? 'k' : 'f');
    }
    writer.close();
    self.tell_parent('c');
  });
}

TEST_F(OverlayPlane, AWatchWakesForFramesOnlyWhenAskedAndAlwaysForPlacement) {
  const std::string display = own_display("watch");
  platform::overlay_use_display(display.c_str());
  OverlayWatch watch;  // before any plane exists: it waits for one to appear
  ASSERT_GE(watch.fd(), 0);
  auto driver = commanded_driver();
  auto command = [&](std::unique_ptr<Child>& d, char c) {
    d->tell_child(c);
    return d->wait_child();
  };

  ASSERT_EQ(command(driver, 'p'), 'k');
  EXPECT_TRUE(woken(watch)) << "a plane that appeared and its first frame";

  watch.want_frames(true);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(command(driver, 'p'), 'k');
    EXPECT_TRUE(woken(watch)) << "frame " << i << " wakes a process that shows the picture";
  }

  watch.want_frames(false);
  watch.drain();
  const std::uint64_t before = watch.wakes();
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(command(driver, 'p'), 'k');
    usleep(1000);  // room for a wrong wake-up to happen
  }
  ASSERT_EQ(command(driver, 'm'), 'k');
  EXPECT_TRUE(woken(watch)) << "a move wakes every process";
  EXPECT_LE(watch.wakes() - before, 2u) << "20 frames woke a process that shows none of them";

  ASSERT_EQ(command(driver, 's'), 'k');
  EXPECT_TRUE(woken(watch)) << "a stop wakes every process";
  driver->tell_child('q');
  ASSERT_EQ(driver->wait_child(), 'c');
  driver->reap();

  // The plane was removed; the next driver's new plane is found again.
  for (pollfd p{watch.fd(), POLLIN, 0}; poll(&p, 1, 100) == 1; p.revents = 0) watch.drain();
  const std::uint64_t settled = watch.wakes();
  auto next = commanded_driver();
  ASSERT_EQ(command(next, 'p'), 'k');
  EXPECT_TRUE(woken(watch)) << "a plane made anew";
  EXPECT_GT(watch.wakes(), settled);
  OverlayReader reader;
  EXPECT_TRUE(reader.state().active);
  next->tell_child('q');
  next->wait_child();
}

TEST_F(OverlayPlane, AWatchedOwnerIsTrustedUntilItsDescriptorTellsItEnded) {
  Child child([](Child& self) {
    OverlayWriter writer;
    std::uint32_t px = 0x00AA00;
    self.tell_parent(writer.publish(&px, 1, 1, 1, win::POINT{0, 0}) ? 'p' : 'f');
    self.wait_parent();
  });
  ASSERT_EQ(child.wait_child(), 'p');
  OverlayReader reader;
  reader.watch_owner(true);
  ASSERT_TRUE(reader.state().active);
  ASSERT_GE(reader.owner_fd(), 0) << "a live owner is watched through a descriptor";
  pollfd p{reader.owner_fd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0) << "not readable while the owner lives";

  kill(child.pid(), SIGKILL);  // left a zombie: nobody reaps it yet
  EXPECT_TRUE(readable(reader.owner_fd())) << "the owner's end is told";
  reader.owner_ended();
  EXPECT_FALSE(reader.state().active) << "a dead writer reads empty";
  std::uint32_t canvas = kOverlayKeyPixel;
  EXPECT_EQ(reader.composite(&canvas, 1, 1, 1, win::RECT{0, 0, 1, 1}), 0);
  EXPECT_EQ(canvas, kOverlayKeyPixel);
  child.reap();
}

TEST_F(OverlayPlane, OneDisplayOneNameHoweverItIsSpelt) {
  auto name_of = [](const char* display) {
    platform::overlay_use_display(display);
    return platform::overlay_plane_name();
  };
  std::string seven = name_of(":7");
  EXPECT_EQ(name_of(":7.0"), seven);
  EXPECT_EQ(name_of("unix:7.1"), seven);
  EXPECT_NE(name_of(":8"), seven);
  EXPECT_NE(name_of("otherhost:7"), seven);
  EXPECT_EQ(name_of("a/b:7").find('/', 1), std::string::npos) << "no folder in a shared-memory name";
  EXPECT_NE(name_of(nullptr), name_of(nullptr)) << "each in-memory display has its own plane";
}

TEST_F(OverlayPlane, EachDisplayHasItsOwnPlane) {
  const std::string display = own_display("display");
  platform::overlay_use_display(display.c_str());
  std::string x_name = platform::overlay_plane_name();
  {
    OverlayWriter writer;
    std::uint32_t px = 0x123456;
    ASSERT_TRUE(writer.publish(&px, 1, 1, 1, win::POINT{0, 0}));
    OverlayReader same;
    EXPECT_TRUE(same.state().active);

    platform::overlay_use_display(nullptr);
    EXPECT_NE(platform::overlay_plane_name(), x_name);
    EXPECT_FALSE(same.state().active);  // the reader follows the new selection
    OverlayReader other;
    std::uint32_t canvas = kOverlayKeyPixel;
    EXPECT_EQ(other.composite(&canvas, 1, 1, 1, win::RECT{0, 0, 1, 1}), 0);
    EXPECT_EQ(canvas, kOverlayKeyPixel);
  }
  shm_unlink(x_name.c_str());
}

namespace {

// Runs `body` in a child with a private /dev/shm: a tmpfs of `size` (or
// read-only), in a mount namespace of its own (as root, or in a user
// namespace of its own). The child's exit code: 0 when the body held, 77
// when no namespace could be made, else the number of the failed check.
template <class Body>
int with_private_shm(const char* options, bool read_only, Body body) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (!telvana::test::enter_private_shm(options, read_only)) _exit(77);
    platform::overlay_use_display(":77");
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);  // SIGBUS: 1007
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fills the file system under /dev/shm until at most `leave` bytes are free.
void fill_shm(std::size_t leave) {
  int fd = ::open("/dev/shm/filler", O_RDWR | O_CREAT, 0600);
  std::vector<char> chunk(4096, 'x');
  struct statvfs vfs {};
  while (statvfs("/dev/shm", &vfs) == 0 && vfs.f_bavail * vfs.f_frsize > leave)
    if (write(fd, chunk.data(), chunk.size()) <= 0) break;
  ::close(fd);
}

// A reader's view of an 8x8 key-coloured canvas at the screen's corner.
long reader_sees() {
  std::vector<std::uint32_t> canvas(64, kOverlayKeyPixel);
  OverlayReader reader;
  return reader.composite(canvas.data(), 8, 8, 8, win::RECT{0, 0, 8, 8});
}

bool plane_file_exists() { return access(("/dev/shm" + platform::overlay_plane_name()).c_str(), F_OK) == 0; }

}  // namespace

// However /dev/shm fails the driver (full before the header, full before
// the pixels, too small for a large frame, read-only, or an unbacked plane
// a killed writer left), the writer says so, leaves no plane without memory
// behind its header, and readers neither crash (SIGBUS) nor show anything
// the writer did not back; frames that fit are still shown.
TEST(OverlayShm, AFullTooSmallOrReadOnlyShmFailsCleanlyAndReadersNeverCrash) {
  const auto frame = pattern(8, 8);
  struct Case {
    const char* name;
    const char* options;
    bool read_only;
    std::function<int()> body;
  } cases[] = {
      {"full before the header", "size=256k", false, [] {
         fill_shm(0);
         OverlayWriter w;
         if (w.open()) return 1;
         if (plane_file_exists()) return 2;  // nothing left behind
         return reader_sees() == 0 ? 0 : 3;
       }},
      {"full before the pixels", "size=256k", false, [&frame] {
         OverlayWriter w;
         if (!w.open()) return 1;
         fill_shm(0);
         const auto big = pattern(320, 240);
         if (w.publish(big.data(), 320, 240, 320, win::POINT{0, 0})) return 2;
         if (reader_sees() != 0) return 3;
         unlink("/dev/shm/filler");
         if (!w.publish(frame.data(), 8, 8, 8, win::POINT{0, 0})) return 4;
         return reader_sees() == 64 ? 0 : 5;
       }},
      {"too small for a large frame", "size=2m", false, [&frame] {
         OverlayWriter w;
         if (!w.open() || !w.publish(frame.data(), 8, 8, 8, win::POINT{0, 0})) return 1;
         const auto big = pattern(1280, 720);
         if (w.publish(big.data(), 1280, 720, 1280, win::POINT{0, 0})) return 2;
         return reader_sees() == 64 ? 0 : 3;  // the last frame that fitted stays
       }},
      {"read-only", "size=1m", true, [] {
         OverlayWriter w;
         if (w.open()) return 1;
         return reader_sees() == 0 ? 0 : 2;
       }},
      {"an unbacked plane left behind", "size=256k", false, [&frame] {
         // A plane at full size with no memory behind it, as a writer that
         // gave up used to leave; then the file system fills up.
         int fd = shm_open(platform::overlay_plane_name().c_str(), O_RDWR | O_CREAT, 0600);
         if (fd < 0 || ftruncate(fd, 80 << 20) != 0) return 1;
         ::close(fd);
         fill_shm(0);
         if (reader_sees() != 0) return 2;
         OverlayWriter w;
         if (w.open()) return 3;
         if (plane_file_exists()) return 4;  // removed, as nobody can use it
         unlink("/dev/shm/filler");
         if (!w.open() || !w.publish(frame.data(), 8, 8, 8, win::POINT{0, 0})) return 5;
         return reader_sees() == 64 ? 0 : 6;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int r = with_private_shm(c.options, c.read_only, c.body);
    if (r == 77) GTEST_SKIP() << "no private mount namespace here (unshare refused): /dev/shm faults not tried";
    EXPECT_EQ(r, 0) << (r >= 1000 ? "killed by a signal" : "check failed");
  }
}

// A plane name another user made first does not stop the suite: the driver
// makes a plane of its own under another name, and readers find it.
TEST(OverlayShm, ANameTakenByAnotherUserIsRefusedAndAnotherUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
  const auto frame = pattern(8, 8);
  int r = with_private_shm("size=8m", false, [&frame] {
    const std::string taken = "/dev/shm" + platform::overlay_plane_name();
    for (mode_t mode : {0600, 0666}) {
      int fd = ::open(taken.c_str(), O_RDWR | O_CREAT, mode);
      if (fd < 0 || fchown(fd, 65534, 65534) != 0 || fchmod(fd, mode) != 0) return 1;
      ::close(fd);
      OverlayWriter w;
      if (!w.open() || !w.publish(frame.data(), 8, 8, 8, win::POINT{0, 0})) return 2;
      if (reader_sees() != 64) return 3;
      struct stat st {};
      if (stat(taken.c_str(), &st) != 0 || st.st_uid != 65534 || st.st_size != 0) return 4;  // left alone
      w.close();
      unlink(taken.c_str());
    }
    return 0;
  });
  if (r == 77) GTEST_SKIP() << "no private mount namespace here (unshare refused)";
  EXPECT_EQ(r, 0);
}
