// The clipboard between processes: a bitmap copied by one process arrives
// pixel-exact in another and in xclip (as PNG and as BMP, the large one in
// INCR chunks); text from another program arrives as UTF-8; owners that
// change are noticed.
#include <gtest/gtest.h>

#include "x11_support.h"
#include "gdi/bmp.h"
#include "gdi/png.h"
#include "backend/x11/x11_backend.h"
#include "tests/support/xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <fstream>
#include <iterator>

using namespace platform;
using platform::x11::X11Backend;
using std::chrono::milliseconds;

namespace {

constexpr win::UINT cf_text = 1, cf_dib = 8;

std::uint32_t pattern(int x, int y, int seed) {
  return static_cast<std::uint32_t>(((x * 7 + seed) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

// A 24-bit bottom-up DIB, as a snapshot would be.
std::vector<std::uint8_t> make_dib(int w, int h, int seed) {
  std::vector<std::uint8_t> d(40, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) d[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  put32(0, 40);
  put32(4, static_cast<std::uint32_t>(w));
  put32(8, static_cast<std::uint32_t>(h));
  d[12] = 1;
  d[14] = 24;
  std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  for (int row = 0; row < h; ++row) {
    int y = h - 1 - row;
    std::vector<std::uint8_t> line(stride, 0);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = pattern(x, y, seed);
      line[3 * x] = static_cast<std::uint8_t>(p);
      line[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
      line[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
    }
    d.insert(d.end(), line.begin(), line.end());
  }
  return d;
}

// Pixels of a decoded picture that differ from pattern(); -1 when it did not decode or has another size.
int count_mismatches(const platform::ImageResult& decoded, int w, int h, int seed) {
  if (!decoded) return -1;
  const platform::Surface& img = decoded.image->pixels;
  if (img.width != w || img.height != h) return -1;
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) wrong += (img.pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF) != pattern(x, y, seed);
  return wrong;
}

std::vector<std::uint8_t> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies a w x h bitmap (argument "w h seed"), then keeps serving.
int copier_child(const std::string& arg) {
  int w = 0, h = 0, seed = 0;
  if (std::sscanf(arg.c_str(), "%d %d %d", &w, &h, &seed) != 3) return 3;
  std::string error;
  auto b = X11Backend::open(nullptr, error);
  if (!b) return 2;
  x11test::RecordingEvents events;
  b->set_events(&events);
  ClipboardData data;
  data.formats[cf_dib] = make_dib(w, h, seed);
  b->clipboard_publish(data);
  for (;;) b->pump(kForever);
}

// An owner that misbehaves on purpose (argument: silent, stalled, trickling
// or garbage), written with plain Xlib. It owns CLIPBOARD with a bitmap on
// offer and then, asked for anything:
// - silent: never answers;
// - stalled: lists its targets, answers the bitmap with INCR, sends nothing more;
// - trickling: as stalled, then one byte per chunk every 200 ms, for ever;
// - garbage: answers every target with an empty format-32 list, and the
//   bitmap with bytes that are no bitmap.
int hostile_owner(const std::string& mode) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  Atom clip = XInternAtom(d, "CLIPBOARD", False), targets = XInternAtom(d, "TARGETS", False),
       incr = XInternAtom(d, "INCR", False), bmp = XInternAtom(d, "image/bmp", False);
  XSetSelectionOwner(d, clip, w, CurrentTime);
  XSync(d, False);
  Window requestor = None;
  Atom property = None;
  for (;;) {
    if (mode == "trickling" && requestor != None) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      if (XPending(d) == 0 && poll(&p, 1, 200) == 0) {
        unsigned char byte = 'B';
        XChangeProperty(d, requestor, property, bmp, 8, PropModeReplace, &byte, 1);
        XFlush(d);
        continue;
      }
    }
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type != SelectionRequest || mode == "silent") continue;
    const XSelectionRequestEvent& r = ev.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = r.property;
    if (mode == "garbage") {
      if (r.target == bmp) {
        const char junk[] = "BM no bitmap at all";
        XChangeProperty(d, r.requestor, r.property, bmp, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(junk), sizeof junk);
      } else {
        XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace, nullptr, 0);
      }
    } else if (r.target == targets) {
      long list[] = {static_cast<long>(targets), static_cast<long>(bmp)};
      XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(list), 2);
    } else if (r.target == bmp) {
      long size = 1 << 20;
      XSelectInput(d, r.requestor, PropertyChangeMask);
      XChangeProperty(d, r.requestor, r.property, incr, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
      requestor = r.requestor;
      property = r.property;
    } else {
      reply.xselection.property = None;
    }
    XSendEvent(d, r.requestor, False, NoEventMask, &reply);
    XFlush(d);
  }
}

}  // namespace

X11_TEST_CHILDREN({{"copier", copier_child}, {"hostile", hostile_owner}})

struct Clipboard_ : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << x.error();
    std::string error;
    backend = X11Backend::open(x.display().c_str(), error);
    ASSERT_TRUE(backend) << error;
    backend->set_events(&events);
  }
  pid_t start_copier(int w, int h, int seed) {
    int before = events.clipboard_changes;
    pid_t p = x.spawn({x11test::self_exe()},
                      x11test::child_env("copier", std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(seed)));
    EXPECT_TRUE(x11test::pump_until(*backend, [&] { return events.clipboard_changes > before; }))
        << "no change notice for the copier";
    return p;
  }
  // Runs a shell line on the display and waits for it.
  void sh(const std::string& line) {
    pid_t p = x.spawn({"/bin/sh", "-c", line});
    ASSERT_TRUE(x.wait_child(p, milliseconds(10000))) << line;
  }

  telvana::test::Xvfb x;
  std::unique_ptr<X11Backend> backend;
  x11test::RecordingEvents events;
  std::string dir = TELVANA_TEST_DIR;
};

TEST_F(Clipboard_, BitmapCopiedByOneProcessIsReadPixelExactByAnotherAndByXclip) {
  // 400 x 300 x 3 bytes is larger than one request: image/bmp goes in INCR chunks.
  const int w = 400, h = 300, seed = 11;
  pid_t copier = start_copier(w, h, seed);

  ClipboardData got = backend->clipboard_read();
  ASSERT_TRUE(got.formats.count(cf_dib));
  EXPECT_EQ(count_mismatches(platform::load_dib(got.formats[cf_dib]), w, h, seed), 0);

  std::string png = dir + "/x11_clip.png", bmp = dir + "/x11_clip.bmp", targets = dir + "/x11_clip.targets";
  sh("xclip -selection clipboard -t TARGETS -o > " + targets);
  sh("xclip -selection clipboard -t image/png -o > " + png);
  sh("xclip -selection clipboard -t image/bmp -o > " + bmp);
  auto t = slurp(targets);
  std::string listed(t.begin(), t.end());
  EXPECT_NE(listed.find("image/png"), std::string::npos) << listed;
  EXPECT_NE(listed.find("image/bmp"), std::string::npos) << listed;

  EXPECT_EQ(count_mismatches(platform::decode_png(slurp(png)), w, h, seed), 0);
  EXPECT_EQ(count_mismatches(platform::load_bmp(slurp(bmp)), w, h, seed), 0);
  x.kill_child(copier);
}

// The panel asks for a snapshot on a click and reads the clipboard right
// after: its last input came before the copy, and a request stamped with
// that input's time would be refused by the new owner as too old.
TEST_F(Clipboard_, AReaderWhoseLastInputCameBeforeTheCopyStillGetsIt) {
  backend->connection().note_user_time(backend->connection().server_time());
  pid_t copier = start_copier(24, 16, 5);
  ClipboardData got = backend->clipboard_read();
  ASSERT_TRUE(got.formats.count(cf_dib)) << "the owner refused the request";
  EXPECT_EQ(count_mismatches(platform::load_dib(got.formats[cf_dib]), 24, 16, 5), 0);
  x.kill_child(copier);
}

TEST_F(Clipboard_, EveryCopyByAnotherProcessIsNoticedAndOursIsNot) {
  pid_t first = start_copier(16, 16, 1);
  // A second copy by our own process, then one by the copier again: each
  // other owner's copy is a change for us; ours is not.
  int before = events.clipboard_changes;
  ClipboardData mine;
  mine.formats[cf_text] = {'h', 'i'};
  backend->clipboard_publish(mine);
  x11test::pump_for(*backend, milliseconds(100));
  EXPECT_EQ(events.clipboard_changes, before);
  EXPECT_EQ(backend->clipboard_read().formats[cf_text], mine.formats[cf_text]);
  pid_t second = start_copier(16, 16, 2);
  ClipboardData got = backend->clipboard_read();
  EXPECT_EQ(count_mismatches(platform::load_dib(got.formats[cf_dib]), 16, 16, 2), 0);
  x.kill_child(first);
  x.kill_child(second);
}

TEST_F(Clipboard_, AnotherOwnersChangeThatOursOvertookIsNoChange) {
  // The copier takes the clipboard while we pump nothing; then we copy.
  // Its notices arrive after our copy: they are history, and we still own
  // the clipboard with our contents.
  Display* observer = XOpenDisplay(x.display().c_str());
  ASSERT_NE(observer, nullptr);
  Atom clipboard = XInternAtom(observer, "CLIPBOARD", False);
  pid_t copier = x.spawn({x11test::self_exe()}, x11test::child_env("copier", "8 8 3"));
  ASSERT_TRUE(x11test::eventually([&] { return XGetSelectionOwner(observer, clipboard) != 0; }));
  // Both kinds of notice: the copier's taking it from us too.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    int before = events.clipboard_changes;
    ClipboardData mine;
    mine.formats[cf_text] = {'o', 'u', 'r', 's', static_cast<std::uint8_t>('0' + round)};
    backend->clipboard_publish(mine);
    x11test::pump_for(*backend, milliseconds(200));
    EXPECT_EQ(events.clipboard_changes, before);
    EXPECT_EQ(backend->clipboard_read().formats[cf_text], mine.formats[cf_text]);
    if (round == 0) {
      // The copier takes it back (a new one), unseen by us until we copy again.
      x.kill_child(copier);
      copier = x.spawn({x11test::self_exe()}, x11test::child_env("copier", "8 8 4"));
      Window ours = XGetSelectionOwner(observer, clipboard);
      ASSERT_TRUE(x11test::eventually([&] {
        Window o = XGetSelectionOwner(observer, clipboard);
        return o != 0 && o != ours;
      }));
    }
  }
  x.kill_child(copier);
  XCloseDisplay(observer);
}

TEST_F(Clipboard_, TextFromAnotherProgramArrivesAsUtf8) {
  std::string text = "Žluťoučký kůň";
  std::string file = dir + "/x11_clip_text.txt";
  std::ofstream(file) << text;
  int before = events.clipboard_changes;
  pid_t xclip = x.spawn({"/bin/sh", "-c", "exec xclip -quiet -selection clipboard -i < " + file});
  ASSERT_TRUE(x11test::pump_until(*backend, [&] { return events.clipboard_changes > before; }));
  ClipboardData got = backend->clipboard_read();
  ASSERT_TRUE(got.formats.count(cf_text));
  EXPECT_EQ(std::string(got.formats[cf_text].begin(), got.formats[cf_text].end()), text);
  EXPECT_FALSE(got.formats.count(cf_dib));
  x.kill_child(xclip);
}

TEST_F(Clipboard_, PictureFromAnotherProgramArrivesAsABitmapInEitherForm) {
  const int w = 37, h = 21, seed = 5;
  platform::Surface picture;
  picture.resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.row(y)[x] = pattern(x, y, seed);
  struct Case {
    const char* target;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {{"image/png", platform::encode_png(picture)}, {"image/bmp", platform::encode_bmp(picture, 24)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string file = dir + "/x11_clip_in.img";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    int before = events.clipboard_changes;
    pid_t xclip = x.spawn({"/bin/sh", "-c", std::string("exec xclip -quiet -selection clipboard -t ") + c.target +
                                                " -i < " + file});
    ASSERT_TRUE(x11test::pump_until(*backend, [&] { return events.clipboard_changes > before; }));
    ClipboardData got = backend->clipboard_read();
    ASSERT_TRUE(got.formats.count(cf_dib));
    EXPECT_EQ(count_mismatches(platform::load_dib(got.formats[cf_dib]), w, h, seed), 0);
    x.kill_child(xclip);
    // The owner's end is a change too: wait for it, so that the next case
    // waits for its own owner.
    ASSERT_TRUE(x11test::pump_until(*backend, [&] { return events.clipboard_changes > before + 1; }));
  }
}

// However an owner misbehaves, one read ends within its overall deadline
// (3 s) with nothing from that owner, and the next owner is read as usual.
TEST_F(Clipboard_, AHostileOwnerCostsOneBoundedReadAndNothingElse) {
  for (const char* mode : {"silent", "stalled", "trickling", "garbage"}) {
    SCOPED_TRACE(mode);
    int before = events.clipboard_changes;
    pid_t owner = x.spawn({x11test::self_exe()}, x11test::child_env("hostile", mode));
    ASSERT_TRUE(x11test::pump_until(*backend, [&] { return events.clipboard_changes > before; }));
    auto t0 = std::chrono::steady_clock::now();
    ClipboardData got = backend->clipboard_read();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(took, 4.0);
    EXPECT_FALSE(got.formats.count(cf_dib));
    x.kill_child(owner);
    ASSERT_TRUE(x11test::pump_until(*backend, [&] { return events.clipboard_changes > before + 1; }));
  }
  const std::string text = "after the hostile ones";
  int before = events.clipboard_changes;
  pid_t xclip = x.spawn({"/bin/sh", "-c", "printf '%s' '" + text + "' | exec xclip -quiet -selection clipboard -i"});
  ASSERT_TRUE(x11test::pump_until(*backend, [&] { return events.clipboard_changes > before; }));
  ClipboardData got = backend->clipboard_read();
  ASSERT_TRUE(got.formats.count(cf_text));
  EXPECT_EQ(std::string(got.formats[cf_text].begin(), got.formats[cf_text].end()), text);
  x.kill_child(xclip);
}
