// Cross-process window messages; see messages.h for the wire format.
#include "backend/x11/messages.h"

#include "backend/x11/properties.h"
#include "backend/x11/windows.h"

#include <X11/Xatom.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace platform::x11 {

namespace {

constexpr std::uint32_t wm_null = 0x0000, wm_close = 0x0010, wm_command = 0x0111, wm_syscommand = 0x0112,
                        wm_app = 0x8000;

// X resource ids have their top three bits clear.
bool plausible_window(unsigned long v) { return v != 0 && (v & 0xE0000000UL) == 0; }

std::uint32_t u32(long v) { return static_cast<std::uint32_t>(v); }

bool process_alive(std::uint32_t pid) {
  if (pid == 0 || pid > 0x3FFFFFFF) return false;
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  // A process that ended but was not reaped yet still answers kill(); its
  // state letter in /proc says Z (zombie) or X (dead).
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;  // no /proc: trust kill()
  auto close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return true;
  char state = line[close + 2];
  return state != 'Z' && state != 'X';
}

}  // namespace

bool crosses_processes(std::uint32_t message) {
  switch (message) {
    case wm_null:
    case wm_close:
    case wm_command:
    case wm_syscommand:
      return true;
    default:
      return message >= wm_app && message <= 0xFFFF;  // application and registered messages
  }
}

std::optional<WireMessage> decode(const XEvent& ev, const Atoms& atoms) {
  if (ev.type != ClientMessage || ev.xclient.format != 32) return std::nullopt;
  const long* l = ev.xclient.data.l;
  WireMessage m;
  m.window = ev.xclient.window;
  Atom type = ev.xclient.message_type;
  if (type == atoms.TELVANA_SEND) {
    m.kind = WireKind::Send;
    if (!plausible_window(u32(l[3]))) return std::nullopt;
    m.reply = u32(l[3]);
    m.serial = u32(l[4]);
  } else if (type == atoms.TELVANA_POST) {
    m.kind = WireKind::Post;
  } else if (type == atoms.TELVANA_REPLY) {
    m.kind = WireKind::Reply;
    m.serial = u32(l[0]);
    m.result = static_cast<std::int32_t>(u32(l[1]));
    return m;
  } else {
    return std::nullopt;
  }
  m.message = u32(l[0]);
  m.wparam = u32(l[1]);
  m.lparam = static_cast<std::int32_t>(u32(l[2]));
  return m;
}

XEvent encode(const WireMessage& m, const Atoms& atoms) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = m.window;
  ev.xclient.format = 32;
  long* l = ev.xclient.data.l;
  switch (m.kind) {
    case WireKind::Send:
      ev.xclient.message_type = atoms.TELVANA_SEND;
      l[0] = m.message;
      l[1] = m.wparam;
      l[2] = static_cast<long>(static_cast<std::uint32_t>(m.lparam));
      l[3] = static_cast<long>(m.reply);
      l[4] = m.serial;
      break;
    case WireKind::Post:
      ev.xclient.message_type = atoms.TELVANA_POST;
      l[0] = m.message;
      l[1] = m.wparam;
      l[2] = static_cast<long>(static_cast<std::uint32_t>(m.lparam));
      break;
    case WireKind::Reply:
      ev.xclient.message_type = atoms.TELVANA_REPLY;
      l[0] = m.serial;
      l[1] = static_cast<long>(static_cast<std::uint32_t>(m.result));
      break;
  }
  return ev;
}

MessageLink::MessageLink(Connection& c, MessageHost& host) : m_c(c), m_host(host) {
  // Serials start at a random point, so that a stale or forged reply is
  // unlikely to match a send in flight.
  std::random_device rd;
  m_next_serial = rd();
}

MessageLink::~MessageLink() {
  for (auto& [w, t] : m_targets)
    if (!t.local && !t.destroyed) m_c.remove_foreign_mask(w, StructureNotifyMask);
}

MessageLink::Target* MessageLink::target_info(Window w) {
  auto it = m_targets.find(w);
  if (it != m_targets.end()) return &it->second;
  Target t;
  if (m_host.is_local(w)) {
    t.ours = true;
    t.local = true;
    t.pid = static_cast<std::uint32_t>(getpid());
    return &m_targets.emplace(w, t).first->second;
  }
  // Watch first, then look: a window destroyed in between either fails the
  // read (BadWindow) or sends us its DestroyNotify.
  m_c.add_foreign_mask(w, StructureNotifyMask);
  auto pid = read_card32_one(m_c.dpy(), w, m_c.atoms().TELVANA_WINDOW, XA_CARDINAL);
  if (!pid) {
    // Not ours, or gone. Gone windows are not remembered; other clients'
    // windows are, until their DestroyNotify.
    if (!client_rect(m_c, w)) {
      m_c.remove_foreign_mask(w, StructureNotifyMask);
      return nullptr;
    }
    return &m_targets.emplace(w, t).first->second;
  }
  t.ours = true;
  t.pid = *pid;
  ForeignInfo info = read_info(m_c, w);
  // A process id only means something on the same machine and in the same
  // process namespace: it must exist when we first meet the window.
  t.pid_checkable = info.same_host && process_alive(t.pid);
  return &m_targets.emplace(w, t).first->second;
}

void MessageLink::probe_hung(Window w, Target& t) {
  if (t.hung_probe) m_hung_probes.erase(t.hung_probe);  // answers come in order: the latest will do
  WireMessage p;
  p.kind = WireKind::Send;
  p.window = w;
  p.message = wm_null;
  p.reply = m_c.message_window();
  p.serial = m_next_serial++;
  t.hung_probe = p.serial;
  t.hung_probe_at = std::chrono::steady_clock::now();
  m_hung_probes[p.serial] = w;
  XEvent ev = encode(p, m_c.atoms());
  XSendEvent(m_c.dpy(), w, False, NoEventMask, &ev);
  XFlush(m_c.dpy());
}

bool MessageLink::revived_by(std::uint32_t serial) {
  auto p = m_hung_probes.find(serial);
  if (p == m_hung_probes.end()) return false;
  auto it = m_targets.find(p->second);
  if (it != m_targets.end()) {
    it->second.hung = false;
    it->second.hung_probe = 0;
  }
  m_hung_probes.erase(p);
  return true;
}

void MessageLink::on_destroyed(Window w) {
  auto it = m_targets.find(w);
  if (it == m_targets.end()) return;
  if (it->second.hung_probe) m_hung_probes.erase(it->second.hung_probe);
  if (!it->second.local) m_c.forget_foreign(w);
  m_targets.erase(it);
}

void MessageLink::reply(Window to, std::uint32_t serial, std::int32_t result) {
  WireMessage r;
  r.kind = WireKind::Reply;
  r.window = to;
  r.serial = serial;
  r.result = result;
  XEvent ev = encode(r, m_c.atoms());
  // A reply window that has gone (or never existed) draws a BadWindow,
  // which the error policy ignores.
  XSendEvent(m_c.dpy(), to, False, NoEventMask, &ev);
  XFlush(m_c.dpy());
}

void MessageLink::perform(const WireMessage& m) {
  std::int32_t result = 0;
  if (m.message != wm_null && crosses_processes(m.message)) {
    ++m_performing;
    auto r = m_host.perform_sent(m.window, m.message, m.wparam, m.lparam);
    --m_performing;
    if (r) result = *r;
  }
  reply(m.reply, m.serial, result);
}

bool MessageLink::dispatch(XEvent& ev) {
  if (ev.type == DestroyNotify) {
    Window w = ev.xdestroywindow.window;
    // Never consumed: other parts of the display may watch the same window.
    if (m_targets.count(w)) on_destroyed(w);
    return false;
  }
  auto m = decode(ev, m_c.atoms());
  if (!m) return false;
  switch (m->kind) {
    case WireKind::Send:
      perform(*m);
      return true;
    case WireKind::Post:
      if (crosses_processes(m->message) && m->message != wm_null) m_posts.push_back(*m);
      return true;
    case WireKind::Reply:
      // Outside any wait a reply is stale (its send gave up), a hung
      // target's answer to its probe, or forged.
      if (m->window != m_c.message_window()) return true;
      if (revived_by(m->serial)) return true;
      if (m_pending.count(m->serial)) m_replies[m->serial] = m->result;
      return true;
  }
  return false;
}

std::optional<WireMessage> MessageLink::take_post() {
  if (m_post_head >= m_posts.size()) {
    m_posts.clear();
    m_post_head = 0;
    return std::nullopt;
  }
  return m_posts[m_post_head++];
}

bool MessageLink::post(Window target, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  if (!crosses_processes(message)) return false;
  Target* t = target_info(target);
  if (!t || !t->ours || t->destroyed) return false;
  WireMessage m;
  m.kind = WireKind::Post;
  m.window = target;
  m.message = message;
  m.wparam = wparam;
  m.lparam = lparam;
  XEvent ev = encode(m, m_c.atoms());
  XSendEvent(m_c.dpy(), target, False, NoEventMask, &ev);
  XFlush(m_c.dpy());
  return true;
}

// Runs inside Xlib's lock: looks at the event only.
Bool MessageLink::predicate(Display*, XEvent* ev, XPointer arg) {
  return reinterpret_cast<MessageLink*>(arg)->wait_matches(*ev) ? True : False;
}

bool MessageLink::wait_matches(const XEvent& ev) const {
  const Atoms& a = m_c.atoms();
  if (ev.type == DestroyNotify) return m_targets.count(ev.xdestroywindow.window) != 0;
  if (ev.type == ClientMessage) {
    if (ev.xclient.message_type == a.TELVANA_REPLY) return true;
    if (ev.xclient.message_type == a.TELVANA_SEND) return m_performing < max_nesting;
    if (ev.xclient.message_type == a.WM_PROTOCOLS && ev.xclient.format == 32 &&
        static_cast<Atom>(ev.xclient.data.l[0]) == a._NET_WM_PING)
      return true;
    return false;
  }
  return m_host.is_urgent(ev);
}

void MessageLink::handle_during_wait(XEvent& ev) {
  const Atoms& a = m_c.atoms();
  if (ev.type == DestroyNotify) {
    Window w = ev.xdestroywindow.window;
    bool local = m_host.is_local(w);
    auto it = m_targets.find(w);
    if (it != m_targets.end()) it->second.destroyed = true;
    if (!local) {
      m_host.foreign_destroyed(w);
      m_c.forget_foreign(w);
    }
    return;
  }
  if (ev.type == ClientMessage && ev.xclient.message_type == a.WM_PROTOCOLS) {
    // _NET_WM_PING: back to the root, unchanged but for the window.
    XEvent pong = ev;
    pong.xclient.window = m_c.root();
    XSendEvent(m_c.dpy(), m_c.root(), False, SubstructureNotifyMask | SubstructureRedirectMask, &pong);
    return;
  }
  if (ev.type == ClientMessage) {
    auto m = decode(ev, a);
    if (!m) return;
    if (m->kind == WireKind::Reply) {
      if (m->window != m_c.message_window()) return;
      if (revived_by(m->serial)) return;
      if (m_probes.erase(m->serial)) {
        m_heard_from = std::chrono::steady_clock::now();
        return;
      }
      if (m_pending.count(m->serial)) m_replies[m->serial] = m->result;
      return;
    }
    if (m->kind == WireKind::Send) perform(*m);
    return;
  }
  m_host.handle_urgent(ev);
}

std::int32_t MessageLink::send(Window target, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam) {
  if (!crosses_processes(message)) return 0;
  Target* t = target_info(target);
  if (!t || !t->ours || t->destroyed) return 0;
  // The process behind the window: looked at again after a pause, not on
  // every send (it costs a few system calls).
  auto now0 = std::chrono::steady_clock::now();
  if (t->pid_checkable && now0 - t->pid_checked >= std::chrono::milliseconds(100)) {
    if (!process_alive(t->pid)) return 0;
    t->pid_checked = now0;
  }
  if (t->hung) {
    // Abort if hung: nothing is sent; a probe asks whether it answers again.
    if (now0 - t->hung_probe_at >= std::chrono::seconds(1)) probe_hung(target, *t);
    return 0;
  }

  std::uint32_t serial = m_next_serial++;
  WireMessage m;
  m.kind = WireKind::Send;
  m.window = target;
  m.message = message;
  m.wparam = wparam;
  m.lparam = lparam;
  m.reply = m_c.message_window();
  m.serial = serial;
  XEvent ev = encode(m, m_c.atoms());
  XSendEvent(m_c.dpy(), target, False, NoEventMask, &ev);
  XFlush(m_c.dpy());

  m_pending.insert(serial);
  m_waits.push_back({target, serial});
  using clock = std::chrono::steady_clock;
  m_heard_from = clock::now();
  auto next_pid_check = clock::now() + std::chrono::milliseconds(100);
  auto probe_every = std::max(std::chrono::milliseconds(50), m_unresponsive / 4);
  auto next_probe = clock::now() + probe_every;
  std::int32_t result = 0;
  Display* dpy = m_c.dpy();

  for (;;) {
    auto done = m_replies.find(serial);
    if (done != m_replies.end()) {
      result = done->second;
      m_replies.erase(done);
      break;
    }
    auto it = m_targets.find(target);
    if (it == m_targets.end() || it->second.destroyed) break;
    XEvent in;
    if (XCheckIfEvent(dpy, &in, predicate, reinterpret_cast<XPointer>(this))) {
      handle_during_wait(in);
      continue;
    }
    auto now = clock::now();
    if (now >= next_pid_check) {
      next_pid_check = now + std::chrono::milliseconds(100);
      if (it->second.pid_checkable && !process_alive(it->second.pid)) break;
    }
    if (now - m_heard_from >= m_unresponsive) {
      std::fprintf(stderr, "telvana: window 0x%lx does not answer; message %u dropped\n", target, message);
      it->second.hung = true;
      probe_hung(target, it->second);
      break;
    }
    if (now >= next_probe) {
      // A probe (WM_NULL) is answered by a live program of ours even while
      // it is busy in a nested loop; silence means it is stuck or forged.
      next_probe = now + probe_every;
      WireMessage p = m;
      p.message = wm_null;
      p.wparam = 0;
      p.lparam = 0;
      p.serial = m_next_serial++;
      m_probes.insert(p.serial);
      XEvent pev = encode(p, m_c.atoms());
      XSendEvent(dpy, target, False, NoEventMask, &pev);
      XFlush(dpy);
    }
    auto wake = std::min({next_pid_check, next_probe, clock::time_point(m_heard_from + m_unresponsive)});
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count()) + 1;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, std::max(1, ms));
  }
  m_pending.erase(serial);
  m_replies.erase(serial);
  m_waits.pop_back();
  if (m_waits.empty()) m_probes.clear();
  // An outer wait could not hear from its target while this one ran.
  m_heard_from = clock::now();
  // A target destroyed during the wait is forgotten now that no wait looks
  // at it.
  auto it = m_targets.find(target);
  if (it != m_targets.end() && it->second.destroyed) {
    bool still_waited = false;
    for (const Wait& w : m_waits) still_waited |= w.target == target;
    if (!still_waited) m_targets.erase(it);
  }
  return result;
}

}  // namespace platform::x11
