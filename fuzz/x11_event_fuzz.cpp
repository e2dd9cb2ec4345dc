// Outside input to the X11 display: every byte string becomes a run of
// things another client of the display may do to us: ClientMessages of
// any type and format to any of our windows, selection requests with any
// requestor, target and property (MULTIPLE lists included), properties of
// any type, format and length on the windows we read (ours, the root, a
// foreign window that claims to be ours), a clipboard owner that answers
// with garbage, a tray that comes and goes. Between the steps the display
// pumps its events and uses the foreign window (lists, describes, sends
// to it, reads the clipboard). Nothing may crash, read out of bounds or
// hang.
//
// The target starts a private Xvfb on first use; without one it does
// nothing (and says so once).
#include "backend/backend.h"

#include "backend/x11/clipboard.h"
#include "backend/x11/x11_backend.h"
#include "tests/support/quiet_events.h"
#include "tests/support/xvfb.h"

#include <X11/Xatom.h>

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

using namespace platform;

namespace {

struct Sink : telvana::test::QuietEvents {
  win::LRESULT incoming_message(NativeId, win::UINT m, win::WPARAM wp, win::LPARAM lp, bool) override {
    return static_cast<win::LRESULT>(m ^ wp ^ static_cast<win::WPARAM>(lp));
  }
};

struct TraySink : TrayEvents {
  void tray_mouse(std::uint32_t, const MouseInput&) override {}
};

// Reads the fuzz input; past the end every read is zero.
struct Input {
  const std::uint8_t* p;
  std::size_t n;
  std::size_t at = 0;
  bool more() const { return at < n; }
  std::uint8_t u8() { return at < n ? p[at++] : 0; }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(u8()) << (8 * k);
    return v;
  }
};

// A clipboard owner in a child process that answers every request with
// pseudo-random property data (any type, format, length, INCR with a
// bogus size and random chunks, or a refusal).
void garbage_owner(const std::string& display) {
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // its own bad requests are the point
  Display* d = XOpenDisplay(display.c_str());
  if (!d) _exit(0);
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XStoreName(d, w, "garbage-owner");
  Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  Atom take = XInternAtom(d, "FUZZ_TAKE", False);
  Atom types[] = {XA_ATOM, XA_STRING, XA_INTEGER, XInternAtom(d, "INCR", False), XInternAtom(d, "image/png", False),
                  XInternAtom(d, "image/bmp", False), XInternAtom(d, "UTF8_STRING", False), None};
  std::mt19937 rng(7);
  XSelectInput(d, w, PropertyChangeMask);
  for (;;) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type == ClientMessage && ev.xclient.message_type == take) {
      XSetSelectionOwner(d, clipboard, w, CurrentTime);
      XFlush(d);
      continue;
    }
    if (ev.type != SelectionRequest) continue;
    const XSelectionRequestEvent& r = ev.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = (rng() % 8) ? r.property : None;
    if (reply.xselection.property != None) {
      std::uint8_t bytes[600];
      for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
      // Sometimes a real BMP header, so the decoders get past the magic.
      if (rng() % 3 == 0) {
        bytes[0] = 'B', bytes[1] = 'M', bytes[14] = 40, bytes[15] = bytes[16] = bytes[17] = 0;
        bytes[26] = 1, bytes[27] = 0;
      }
      int format = (rng() % 3 == 0) ? 32 : (rng() % 2 ? 8 : 16);
      int items = static_cast<int>(rng() % (format == 8 ? 600 : format == 16 ? 300 : 150));
      Atom type = types[rng() % std::size(types)];
      XChangeProperty(d, r.requestor, r.property, type, format, PropModeReplace, bytes, items);
    }
    XSendEvent(d, r.requestor, False, NoEventMask, &reply);
    XFlush(d);
  }
}

struct World {
  std::unique_ptr<telvana::test::Xvfb> x;
  std::unique_ptr<x11::X11Backend> b;
  Sink sink;
  TraySink tray_sink;
  Display* forger = nullptr;
  Window foreign = None;  // the forger's window
  Window ours = None;
  pid_t owner = -1;
  std::vector<Atom> atoms;
  bool ok = false;

  void make_foreign() {
    foreign = XCreateSimpleWindow(forger, DefaultRootWindow(forger), 5, 5, 20, 20, 0, 0, 0);
    XSelectInput(forger, foreign, PropertyChangeMask);
    XStoreName(forger, foreign, "MARVEX forged");
    std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    long v = pid;
    XChangeProperty(forger, foreign, XInternAtom(forger, "TELVANA_WINDOW", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&v), 1);
    XMapWindow(forger, foreign);
    XSync(forger, False);
  }

  World() {
    x = std::make_unique<telvana::test::Xvfb>();
    if (!x->ok()) {
      std::fprintf(stderr, "x11_event_fuzz: no Xvfb (%s); nothing fuzzed\n", x->error().c_str());
      return;
    }
    std::string error;
    b = x11::X11Backend::open(x->display().c_str(), error);
    forger = XOpenDisplay(x->display().c_str());
    if (!b || !forger) return;
    b->set_events(&sink);
    b->set_tray_events(&tray_sink);
    b->link().set_unresponsive_limit(std::chrono::milliseconds(5));
    b->clipboard_x().set_step_timeout(std::chrono::milliseconds(10));
    WindowSpec plan;
    plan.rect = {10, 10, 110, 90};
    plan.caption = "receiver";
    plan.decoration.caption = true;
    ours = static_cast<Window>(b->create_window(plan));
    b->show(ours, ShowState::Normal, false);
    TrayIconSpec icon;
    icon.width = icon.height = 4;
    icon.argb.assign(16, 0xFF00FF00);
    icon.tip = "tip";
    b->tray_set(1, icon);
    make_foreign();
    const char* names[] = {"TELVANA_SEND", "TELVANA_REPLY", "TELVANA_POST", "WM_PROTOCOLS", "WM_DELETE_WINDOW",
                           "_NET_WM_PING", "_XEMBED", "MANAGER", "_NET_SYSTEM_TRAY_S0", "_NET_SYSTEM_TRAY_OPCODE",
                           "_NET_SYSTEM_TRAY_VISUAL", "CLIPBOARD", "TARGETS", "MULTIPLE", "TIMESTAMP", "INCR",
                           "ATOM_PAIR", "image/png", "image/bmp", "UTF8_STRING", "TEXT", "TELVANA_WINDOW",
                           "_NET_WM_PID", "WM_STATE", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_FRAME_EXTENTS",
                           "_NET_WM_NAME", "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_XROOTPMAP_ID",
                           "ESETROOT_PMAP_ID", "TELVANA_SELECTION", "SAVE_TARGETS", "CLIPBOARD_MANAGER"};
    for (const char* n : names) atoms.push_back(XInternAtom(forger, n, False));
    for (Atom a : {XA_WM_NAME, XA_WM_CLASS, XA_WM_CLIENT_MACHINE, XA_WM_TRANSIENT_FOR, XA_STRING, XA_CARDINAL,
                   XA_ATOM, XA_WINDOW, XA_PIXMAP, XA_INTEGER, XA_VISUALID})
      atoms.push_back(a);
    owner = fork();
    if (owner == 0) garbage_owner(x->display());
    ok = true;
  }

  ~World() {
    if (owner > 0) {
      kill(owner, SIGKILL);
      waitpid(owner, nullptr, 0);
    }
    b.reset();
    if (forger) XCloseDisplay(forger);
  }

  Atom atom(Input& in) {
    std::uint8_t k = in.u8();
    if (k < 200) return atoms[k % atoms.size()];
    return static_cast<Atom>(in.u32() & 0x1FFFFFFF);  // any number, atom or not
  }
  Window window(Input& in) {
    switch (in.u8() % 8) {
      case 0: return ours;
      case 1: return b->connection().message_window();
      case 2: return DefaultRootWindow(forger);
      case 3: return foreign;
      case 4: return b->tray_icon_window(1);
      case 5: return None;
      default: return static_cast<Window>(in.u32());
    }
  }

  void step(Input& in) {
    Display* f = forger;
    switch (in.u8() % 10) {
      case 0:
      case 1: {  // a ClientMessage to one of our windows, or the root
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window(in);
        ev.xclient.message_type = atom(in);
        std::uint8_t fmt = in.u8();
        ev.xclient.format = fmt < 160 ? 32 : fmt < 200 ? 8 : fmt < 240 ? 16 : fmt;
        for (int k = 0; k < 5; ++k) ev.xclient.data.l[k] = static_cast<long>(static_cast<std::int32_t>(in.u32()));
        // Often a plausible reply window or serial: our own window ids.
        if (in.u8() % 2) ev.xclient.data.l[3] = static_cast<long>(foreign);
        Window to = ev.xclient.window ? ev.xclient.window : DefaultRootWindow(f);
        long mask = to == DefaultRootWindow(f) ? SubstructureNotifyMask | StructureNotifyMask : NoEventMask;
        XSendEvent(f, to, False, mask, &ev);
        break;
      }
      case 2:
      case 3: {  // a property of any shape on a window we read
        Window w = in.u8() % 3 == 0 ? ours : in.u8() % 2 ? foreign : DefaultRootWindow(f);
        Atom prop = atom(in), type = atom(in);
        int format = (in.u8() % 3 + 1) * 8;
        if (format == 24) format = 32;
        std::uint8_t len = in.u8();
        std::vector<unsigned char> data(static_cast<std::size_t>(len) * (format / 8 == 4 ? sizeof(long) : format / 8) + 8);
        for (auto& c : data) c = in.u8();
        XChangeProperty(f, w, prop, type, format, PropModeReplace, data.data(), len);
        break;
      }
      case 4: {  // a selection request, forged or real
        Window requestor = in.u8() % 4 ? foreign : window(in);
        Atom target = atom(in), prop = in.u8() % 8 ? atom(in) : None;
        if (in.u8() % 2) {
          // A MULTIPLE list first, of any length and contents.
          std::vector<long> pairs(in.u8() % 12);
          for (auto& p : pairs) p = static_cast<long>(atom(in));
          XChangeProperty(f, foreign, prop ? prop : target, XInternAtom(f, "ATOM_PAIR", False), 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
        }
        if (in.u8() % 2) {
          XConvertSelection(f, atoms[11], target, prop ? prop : target, foreign, CurrentTime);
        } else {
          XEvent ev{};
          ev.xselectionrequest.type = SelectionRequest;
          ev.xselectionrequest.owner = b->connection().message_window();
          ev.xselectionrequest.requestor = requestor;
          ev.xselectionrequest.selection = in.u8() % 4 ? atoms[11] : atom(in);
          ev.xselectionrequest.target = target;
          ev.xselectionrequest.property = prop;
          ev.xselectionrequest.time = in.u8() % 2 ? CurrentTime : in.u32();
          XSendEvent(f, b->connection().message_window(), False, NoEventMask, &ev);
        }
        break;
      }
      case 5:  // the requestor deletes what it got (drives INCR)
        XDeleteProperty(f, foreign, atom(in));
        break;
      case 6: {  // our side uses the foreign window
        for (NativeId id : b->list_windows()) {
          NativeWindowInfo info;
          b->describe_window(id, info);
        }
        b->message_window(foreign, in.u8() % 2 ? 0x0111 : 0x8000 + in.u8(), in.u32(), in.u32(), in.u8() % 2);
        break;
      }
      case 7: {  // the clipboard: ours to serve, or the garbage owner's to read
        if (in.u8() % 2) {
          ClipboardData data;
          data.formats[1] = {'h', 'i'};
          std::vector<std::uint8_t> dib(40 + 4 * 300, 0);
          dib[0] = 40, dib[4] = 20, dib[8] = 15, dib[12] = 1, dib[14] = 32;
          data.formats[8] = dib;
          b->clipboard_publish(data);
        } else {
          XEvent ev{};
          ev.xclient.type = ClientMessage;
          ev.xclient.message_type = XInternAtom(f, "FUZZ_TAKE", False);
          ev.xclient.format = 32;
          for (Window w : b->list_windows()) {
            NativeWindowInfo info;
            if (b->describe_window(w, info) && info.caption == "garbage-owner") {
              ev.xclient.window = w;
              XSendEvent(f, w, False, NoEventMask, &ev);
            }
          }
          XSync(f, False);
          usleep(2000);
          b->clipboard_read();
        }
        break;
      }
      case 8: {  // a tray appears (the forger), or the forged window goes
        if (in.u8() % 2) {
          XSetSelectionOwner(f, atoms[8], foreign, CurrentTime);
          XEvent ev{};
          ev.xclient.type = ClientMessage;
          ev.xclient.window = DefaultRootWindow(f);
          ev.xclient.message_type = atoms[7];
          ev.xclient.format = 32;
          ev.xclient.data.l[1] = static_cast<long>(atoms[8]);
          ev.xclient.data.l[2] = static_cast<long>(foreign);
          XSendEvent(f, DefaultRootWindow(f), False, StructureNotifyMask, &ev);
        } else {
          XDestroyWindow(f, foreign);
          make_foreign();
        }
        break;
      }
      case 9:
        b->pump(b->now_ms());
        break;
    }
  }
};

World* world() {
  static std::unique_ptr<World> w(new World());  // gone at exit, its server with it
  return w.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World* w = world();
  if (!w->ok) return 0;
  Input in{data, size};
  for (int steps = 0; in.more() && steps < 24; ++steps) {
    // The forger's own bad requests (unknown atoms, formats) are its
    // business: they must not be reported as ours.
    x11::ErrorTrap trap(w->forger);
    w->step(in);
    XFlush(w->forger);
  }
  XSync(w->forger, False);
  for (int k = 0; k < 3; ++k) w->b->pump(w->b->now_ms());
  return 0;
}
