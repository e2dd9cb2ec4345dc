// The X connection, atoms, the error policy and error traps.
#include "backend/x11/connection.h"

#include "backend/x11/properties.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::x11 {

namespace {

ErrorTrap* g_innermost_trap = nullptr;

// Errors that are expected races with other clients, never worth a word:
// - BadWindow: a window of another client (a message target, a tray, a
//   selection requestor) or one of ours being torn down vanished between
//   looking it up and using it. Every caller that cares checks with a trap
//   or learns it from DestroyNotify.
// - BadMatch from SetInputFocus (the window is not viewable yet or any
//   more) and from ConfigureWindow (a sibling changed under us).
// - BadDrawable from drawing and image requests on a window or pixmap that
//   is being destroyed.
bool harmless(const XErrorEvent* e) {
  switch (e->error_code) {
    case BadWindow:
      return true;
    case BadMatch:
      return e->request_code == X_SetInputFocus || e->request_code == X_ConfigureWindow;
    case BadDrawable:
      return e->request_code == X_PutImage || e->request_code == X_CopyArea ||
             e->request_code == X_PolyFillRectangle || e->request_code == X_ClearArea;
    default:
      return false;
  }
}

}  // namespace

int handle_x_error(Display* dpy, XErrorEvent* e) {
  for (ErrorTrap* t = g_innermost_trap; t; t = t->m_outer) {
    if (t->m_dpy == dpy && e->serial >= t->m_first_serial) {
      if (t->m_error == 0) t->m_error = e->error_code;
      return 0;
    }
  }
  if (harmless(e)) return 0;
  // Xlib forbids protocol requests here; XGetErrorText only reads the
  // client-side message database.
  char text[128] = "";
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  std::fprintf(stderr, "telvana: X error %s (request %d.%d, resource 0x%lx)\n", text, e->request_code,
               e->minor_code, e->resourceid);
  return 0;
}

void install_error_policy() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  XSetErrorHandler(handle_x_error);
}

ErrorTrap::ErrorTrap(Display* dpy) : m_dpy(dpy), m_first_serial(NextRequest(dpy)), m_outer(g_innermost_trap) {
  install_error_policy();
  g_innermost_trap = this;
}

ErrorTrap::~ErrorTrap() {
  // Errors of our requests still in flight must not be reported as
  // unexpected once we are gone: collect them first.
  if (NextRequest(m_dpy) > m_first_serial && LastKnownRequestProcessed(m_dpy) < NextRequest(m_dpy) - 1)
    XSync(m_dpy, False);
  g_innermost_trap = m_outer;
}

int ErrorTrap::sync_error() {
  XSync(m_dpy, False);
  return m_error;
}

std::unique_ptr<Connection> Connection::open(const char* name) {
  install_error_policy();
  Display* dpy = XOpenDisplay(name);
  if (!dpy) return nullptr;
  std::unique_ptr<Connection> c(new Connection);
  c->m_dpy = dpy;
  c->m_screen = DefaultScreen(dpy);
  c->m_root = RootWindow(dpy, c->m_screen);
  c->m_visual = DefaultVisual(dpy, c->m_screen);
  c->m_depth = DefaultDepth(dpy, c->m_screen);

  std::vector<std::string> names = {
#define TELVANA_X11_ATOM_NAME(n) #n,
      TELVANA_X11_ATOMS(TELVANA_X11_ATOM_NAME)
#undef TELVANA_X11_ATOM_NAME
  };
  for (auto& n : names) {
    if (n == "image_png") n = "image/png";
    if (n == "image_bmp") n = "image/bmp";
  }
  names.push_back("_NET_SYSTEM_TRAY_S" + std::to_string(c->m_screen));
  std::vector<char*> ptrs;
  for (auto& n : names) ptrs.push_back(n.data());
  std::vector<Atom> atoms(names.size());
  XInternAtoms(dpy, ptrs.data(), static_cast<int>(ptrs.size()), False, atoms.data());
  std::size_t i = 0;
#define TELVANA_X11_ATOM_SET(n) c->m_atoms.n = atoms[i++];
  TELVANA_X11_ATOMS(TELVANA_X11_ATOM_SET)
#undef TELVANA_X11_ATOM_SET
  c->m_atoms.tray_selection = atoms[i++];

  char host[256] = "";
  gethostname(host, sizeof host - 1);
  c->m_host = host;

  XSetWindowAttributes wa{};
  wa.override_redirect = True;
  wa.event_mask = PropertyChangeMask;
  c->m_message_window = XCreateWindow(dpy, c->m_root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                                      CopyFromParent, CWOverrideRedirect | CWEventMask, &wa);

  c->m_shm = c->probe_shm();
  c->m_local = c->m_shm;  // the server sees our memory: it runs on this machine
  if (c->m_shm) c->m_shm_completion = XShmGetEventBase(dpy) + ShmCompletion;
  c->refresh_wm_state();
  return c;
}

Connection::~Connection() {
  if (!m_dpy) return;
  if (m_message_window) XDestroyWindow(m_dpy, m_message_window);
  XCloseDisplay(m_dpy);
}

// The server may announce MIT-SHM and still not share our memory (a remote
// server, another IPC namespace, a server on another host that happens to
// have a segment of that id). So the probe puts a pattern through shared
// memory into a pixmap and reads it back the ordinary way.
bool Connection::probe_shm() {
  if (!XShmQueryExtension(m_dpy)) return false;
  if (m_visual->c_class != TrueColor || (m_depth != 24 && m_depth != 32)) return false;
  XShmSegmentInfo info{};
  XImage* img = XShmCreateImage(m_dpy, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr, &info, 4, 1);
  if (!img) return false;
  info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(img->bytes_per_line) * img->height, IPC_CREAT | 0600);
  if (info.shmid < 0) {
    XDestroyImage(img);
    return false;
  }
  info.shmaddr = img->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
  if (info.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(info.shmid, IPC_RMID, nullptr);
    img->data = nullptr;
    XDestroyImage(img);
    return false;
  }
  info.readOnly = False;
  bool ok = false;
  {
    ErrorTrap trap(m_dpy);
    XShmAttach(m_dpy, &info);
    ok = !trap.failed();
  }
  shmctl(info.shmid, IPC_RMID, nullptr);
  if (ok) {
    const unsigned long pattern[4] = {0x123456, 0xABCDEF, 0x00FF00, 0x0F0F0F};
    for (int x = 0; x < 4; ++x) XPutPixel(img, x, 0, pattern[x]);
    Pixmap pm = XCreatePixmap(m_dpy, m_root, 4, 1, static_cast<unsigned>(m_depth));
    GC gc = XCreateGC(m_dpy, pm, 0, nullptr);
    ErrorTrap trap(m_dpy);
    XShmPutImage(m_dpy, pm, gc, img, 0, 0, 0, 0, 4, 1, False);
    XImage* back = XGetImage(m_dpy, pm, 0, 0, 4, 1, AllPlanes, ZPixmap);
    ok = back && trap.error_now() == 0;
    for (int x = 0; ok && x < 4; ++x) ok = (XGetPixel(back, x, 0) & 0xFFFFFF) == pattern[x];
    if (back) XDestroyImage(back);
    XFreeGC(m_dpy, gc);
    XFreePixmap(m_dpy, pm);
    XShmDetach(m_dpy, &info);
    XSync(m_dpy, False);
  }
  shmdt(info.shmaddr);
  img->data = nullptr;
  XDestroyImage(img);
  return ok;
}

namespace {
struct PropertyOn {
  Window w;
  Atom a;
};
Bool is_property_notify(Display*, XEvent* ev, XPointer arg) {
  auto* p = reinterpret_cast<PropertyOn*>(arg);
  return ev->type == PropertyNotify && ev->xproperty.window == p->w && ev->xproperty.atom == p->a;
}
}  // namespace

Time Connection::server_time() {
  XChangeProperty(m_dpy, m_message_window, m_atoms.TELVANA_TIME, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
  PropertyOn want{m_message_window, m_atoms.TELVANA_TIME};
  XEvent ev;
  XIfEvent(m_dpy, &ev, is_property_notify, reinterpret_cast<XPointer>(&want));
  return ev.xproperty.time;
}

void Connection::add_foreign_mask(Window w, long mask) {
  MaskCount& m = m_foreign_masks[w];
  long total = 0;
  for (int b = 0; b < 25; ++b) {
    if (mask & (1L << b)) ++m.counts[b];
    if (m.counts[b] > 0) total |= 1L << b;
  }
  XSelectInput(m_dpy, w, total);
}

void Connection::remove_foreign_mask(Window w, long mask) {
  auto it = m_foreign_masks.find(w);
  if (it == m_foreign_masks.end()) return;
  long total = 0;
  for (int b = 0; b < 25; ++b) {
    if ((mask & (1L << b)) && it->second.counts[b] > 0) --it->second.counts[b];
    if (it->second.counts[b] > 0) total |= 1L << b;
  }
  XSelectInput(m_dpy, w, total);
  if (total == 0) m_foreign_masks.erase(it);
}

void Connection::forget_foreign(Window w) { m_foreign_masks.erase(w); }

void Connection::refresh_wm_state() {
  m_wm_check = None;
  m_wm_keeps_buttons = false;
  m_wm_supported.reset();
  m_wm_supported_count = 0;
  auto check = read_card32_one(m_dpy, m_root, m_atoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW);
  if (!check) return;
  // The check window must name itself, or it is a stale one left by a
  // window manager that has gone.
  auto self = read_card32_one(m_dpy, *check, m_atoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW);
  if (!self || *self != *check) return;
  m_wm_check = *check;
  m_wm_keeps_buttons = read_title(m_dpy, m_atoms, m_wm_check) == "Openbox";
  if (auto supported = read_card32(m_dpy, m_root, m_atoms._NET_SUPPORTED, XA_ATOM, 4096)) {
    m_wm_supported_count = supported->size();
    m_wm_supported.reset(new Atom[supported->size()]);
    for (std::size_t k = 0; k < supported->size(); ++k) m_wm_supported[k] = (*supported)[k];
  }
}

bool Connection::wm_supports(Atom feature) const {
  for (unsigned long k = 0; k < m_wm_supported_count; ++k)
    if (m_wm_supported[k] == feature) return true;
  return false;
}

}  // namespace platform::x11
