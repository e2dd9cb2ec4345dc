// SendMessage between two processes on a private Xvfb, against the floor
// of its protocol and of the X server:
//   ours -> ours      the display's SendMessage to a window of another
//                     program of ours (its event pump answers)
//   ours -> minimal   the same SendMessage answered by a plain Xlib client
//   minimal -> minimal a plain Xlib sender and answerer of the same
//                     ClientMessage: the floor for this protocol
//   XSync             one bare round trip to the server
// Goal: ours -> ours within 1.5x of minimal -> minimal.
//
//   x11_sendmessage_bench [round trips]
#include "backend/backend.h"

#include "backend/x11/x11_backend.h"
#include "tests/support/quiet_events.h"
#include "tests/support/xvfb.h"

#include <X11/Xatom.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

using namespace platform;
using clock_type = std::chrono::steady_clock;

namespace {

struct Answer : telvana::test::QuietEvents {
  win::LRESULT incoming_message(NativeId, win::UINT, win::WPARAM, win::LPARAM lp, bool) override { return lp + 1; }
};

// A program of ours: one window, its pump answers.
int ours_child() {
  std::string error;
  auto b = x11::X11Backend::open(nullptr, error);
  if (!b) return 2;
  Answer a;
  b->set_events(&a);
  WindowSpec s;
  s.caption = "bench-ours";
  s.rect = {0, 0, 10, 10};
  b->create_window(s);
  for (;;) b->pump(kForever);
}

// The least a client can do to answer: read the event, send the reply.
int minimal_child() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  Atom send = XInternAtom(d, "TELVANA_SEND", False), reply = XInternAtom(d, "TELVANA_REPLY", False);
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  long pid = getpid();
  XChangeProperty(d, w, XInternAtom(d, "TELVANA_WINDOW", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  XStoreName(d, w, "bench-minimal");
  XSync(d, False);
  for (;;) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type != ClientMessage || ev.xclient.message_type != send) continue;
    XEvent r{};
    r.xclient.type = ClientMessage;
    r.xclient.window = static_cast<Window>(static_cast<std::uint32_t>(ev.xclient.data.l[3]));
    r.xclient.message_type = reply;
    r.xclient.format = 32;
    r.xclient.data.l[0] = ev.xclient.data.l[4];
    r.xclient.data.l[1] = ev.xclient.data.l[2] + 1;
    XSendEvent(d, r.xclient.window, False, NoEventMask, &r);
    XFlush(d);
  }
}

Window find(Display* d, const char* title) {
  for (int tries = 0; tries < 500; ++tries) {
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n);
    for (unsigned i = 0; i < n; ++i) {
      char* name = nullptr;
      if (XFetchName(d, kids[i], &name) && name) {
        bool hit = std::strcmp(name, title) == 0;
        XFree(name);
        if (hit) {
          Window w = kids[i];
          XFree(kids);
          return w;
        }
      }
    }
    if (kids) XFree(kids);
    usleep(10000);
  }
  return None;
}

struct ReplyFor {
  Atom type;
  long serial;
};
Bool is_reply(Display*, XEvent* ev, XPointer arg) {
  auto* r = reinterpret_cast<ReplyFor*>(arg);
  return ev->type == ClientMessage && ev->xclient.message_type == r->type && ev->xclient.data.l[0] == r->serial;
}

double per_op_us(clock_type::duration d, int n) {
  return std::chrono::duration<double, std::micro>(d).count() / n;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* child = std::getenv("X11_BENCH_CHILD")) {
    return std::strcmp(child, "ours") == 0 ? ours_child() : minimal_child();
  }
  int n = argc > 1 ? std::atoi(argv[1]) : 20000;
  telvana::test::Xvfb x;
  if (!x.ok()) {
    std::fprintf(stderr, "no Xvfb: %s\n", x.error().c_str());
    return 1;
  }
  char self[4096];
  ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  self[len > 0 ? len : 0] = 0;
  x.spawn({self}, {"X11_BENCH_CHILD=ours"});
  x.spawn({self}, {"X11_BENCH_CHILD=minimal"});

  std::string error;
  auto b = x11::X11Backend::open(x.display().c_str(), error);
  if (!b) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Answer sink;
  b->set_events(&sink);
  Display* plain = XOpenDisplay(x.display().c_str());
  Window ours = find(plain, "bench-ours"), minimal = find(plain, "bench-minimal");
  if (!ours || !minimal) {
    std::fprintf(stderr, "the answering programs did not start\n");
    return 1;
  }

  auto time_sends = [&](Window target, int count) {
    int wrong = 0;
    auto t0 = clock_type::now();
    for (int i = 0; i < count; ++i) wrong += b->message_window(target, 0x8001, 0, i, true) != i + 1;
    auto t = clock_type::now() - t0;
    if (wrong) std::fprintf(stderr, "%d wrong answers\n", wrong);
    return per_op_us(t, count);
  };

  // The floor: a plain sender waiting with XIfEvent.
  Atom send = XInternAtom(plain, "TELVANA_SEND", False), reply = XInternAtom(plain, "TELVANA_REPLY", False);
  Window reply_to = XCreateSimpleWindow(plain, DefaultRootWindow(plain), 0, 0, 1, 1, 0, 0, 0);
  XSync(plain, False);
  long serial = 0;
  auto time_floor = [&](int count) {
    auto t0 = clock_type::now();
    for (int i = 0; i < count; ++i) {
      XEvent ev{};
      ev.xclient.type = ClientMessage;
      ev.xclient.window = minimal;
      ev.xclient.message_type = send;
      ev.xclient.format = 32;
      ev.xclient.data.l[0] = 0x8001;
      ev.xclient.data.l[2] = i;
      ev.xclient.data.l[3] = static_cast<long>(reply_to);
      ev.xclient.data.l[4] = ++serial;
      XSendEvent(plain, minimal, False, NoEventMask, &ev);
      XFlush(plain);
      ReplyFor want{reply, serial};
      XEvent r;
      XIfEvent(plain, &r, is_reply, reinterpret_cast<XPointer>(&want));
    }
    return per_op_us(clock_type::now() - t0, count);
  };
  auto time_sync = [&](int count) {
    auto t0 = clock_type::now();
    for (int i = 0; i < count; ++i) XSync(plain, False);
    return per_op_us(clock_type::now() - t0, count);
  };

  // The machine is shared: the four are measured in turns, and each
  // figure is the median of its turns.
  time_sends(ours, 200), time_sends(minimal, 200), time_floor(200);
  constexpr int turns = 15;
  std::vector<double> a, m, f, y;
  for (int t = 0; t < turns; ++t) {
    a.push_back(time_sends(ours, n / turns));
    m.push_back(time_sends(minimal, n / turns));
    f.push_back(time_floor(n / turns));
    y.push_back(time_sync(n / turns));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  double ours_ours = median(a), ours_minimal = median(m), floor_us = median(f), sync_us = median(y);

  std::printf("SendMessage round trips between two processes (%d each, private Xvfb)\n", n);
  std::printf("  ours -> ours          %8.1f us\n", ours_ours);
  std::printf("  ours -> minimal       %8.1f us\n", ours_minimal);
  std::printf("  minimal -> minimal    %8.1f us   (the protocol's floor)\n", floor_us);
  std::printf("  XSync                 %8.1f us   (one bare round trip)\n", sync_us);
  std::printf("  ours/floor  %.2fx   (goal: within 1.5x)\n", ours_ours / floor_us);
  std::printf("  ours/XSync  %.2fx\n", ours_ours / sync_us);
  XCloseDisplay(plain);
  b.reset();
  return 0;
}
