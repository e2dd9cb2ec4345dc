// Window messages between processes, as ClientMessages of format 32:
//
//   TELVANA_SEND   to the target window   l = {message, wParam, lParam, reply window, serial}
//   TELVANA_REPLY  to the reply window    l = {serial, result, 0, 0, 0}
//   TELVANA_POST   to the target window   l = {message, wParam, lParam, 0, 0}, no answer
//
// A window of ours carries TELVANA_WINDOW (CARDINAL/32, the process id).
// send() waits for the answer while performing the messages other
// processes send to this one (as the original system did) and leaving
// every other event queued; it gives up, answering 0, when the target is
// not ours, is destroyed, its process ends, or it stays unresponsive (see
// set_unresponsive_limit).
//
// Every incoming event is outside input, from any client of the display:
// decode() checks type, format, windows and message numbers, and only
// messages whose parameters are plain numbers are performed.
#pragma once

#include "backend/x11/connection.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::x11 {

enum class WireKind { Send, Post, Reply };

struct WireMessage {
  WireKind kind = WireKind::Send;
  Window window = None;        // the event's window: target (send, post) or reply window
  std::uint32_t message = 0;   // send, post
  std::uint32_t wparam = 0;    // send, post
  std::int32_t lparam = 0;     // send, post
  Window reply = None;         // send
  std::uint32_t serial = 0;    // send, reply
  std::int32_t result = 0;     // reply
};

// Nullopt for anything that is not a well-formed message of the three
// kinds: another type, another format, a reply window that cannot be an X
// window id, a send without a reply window.
std::optional<WireMessage> decode(const XEvent& ev, const Atoms& atoms);
// Fills a ClientMessage event for `m`.
XEvent encode(const WireMessage& m, const Atoms& atoms);

// Messages another process may send or post to our windows: those whose
// parameters are numbers only. Anything carrying a pointer (WM_SETTEXT,
// WM_GETMINMAXINFO, ...) would be an address in another process's memory.
bool crosses_processes(std::uint32_t message);

// What the link needs from the display above it.
class MessageHost {
 public:
  virtual ~MessageHost() = default;
  // True when w is a window of this process (no event mask is ever
  // changed on it, and destruction is known without asking).
  virtual bool is_local(Window w) = 0;
  // Performs a message sent to our window `target`; nullopt when target is
  // not a window of ours that takes messages.
  virtual std::optional<std::int32_t> perform_sent(Window target, std::uint32_t message, std::uint32_t wparam,
                                                   std::int32_t lparam) = 0;
  // Events that must be served even while a send waits, because another
  // client may be waiting on us for them (selection requests, transfers).
  // is_urgent runs inside Xlib's lock and must not call Xlib.
  virtual bool is_urgent(const XEvent&) { return false; }
  virtual void handle_urgent(XEvent&) {}
  // A foreign window we watched was destroyed (the link consumed its
  // DestroyNotify while waiting).
  virtual void foreign_destroyed(Window) {}
};

class MessageLink {
 public:
  MessageLink(Connection& c, MessageHost& host);
  ~MessageLink();

  // SendMessage to another process's window; see the file comment.
  std::int32_t send(Window target, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam);
  // PostMessage to another process's window. False when it is not ours or
  // the message may not cross processes.
  bool post(Window target, std::uint32_t message, std::uint32_t wparam, std::int32_t lparam);

  // For the display's event pump: handles the ClientMessages and
  // DestroyNotify events the link cares about. True when consumed.
  // Sends are performed and answered here; posts are returned through
  // take_post().
  bool dispatch(XEvent& ev);
  // A posted message decoded by dispatch(), once.
  std::optional<WireMessage> take_post();

  // How long a target may stay silent (its process alive, its window there,
  // no answer to our probes) before send() gives up. 10 s by default: a
  // program of ours answers probes even inside its modal dialogs, and its
  // longest command (a channel scan) takes a second or two. A target given
  // up on is hung: later sends to it answer 0 at once, without being sent,
  // and probe it (at most once a second) until it answers a probe again.
  void set_unresponsive_limit(std::chrono::milliseconds ms) { m_unresponsive = ms; }
  // Sends performed from inside waits may nest this deep; deeper ones wait.
  static constexpr int max_nesting = 32;

 private:
  struct Target {
    bool ours = false;
    bool local = false;           // a window of this process
    std::uint32_t pid = 0;
    bool pid_checkable = false;   // same host and the process existed at first contact
    bool destroyed = false;
    std::chrono::steady_clock::time_point pid_checked{};  // when the process was last seen alive
    // Gave no answer within the limit: sends fail at once until it answers
    // a probe again (the latest one, sent at hung_probe_at).
    bool hung = false;
    std::uint32_t hung_probe = 0;
    std::chrono::steady_clock::time_point hung_probe_at{};
  };
  struct Wait {
    Window target;
    std::uint32_t serial;
  };
  Target* target_info(Window w);
  void reply(Window to, std::uint32_t serial, std::int32_t result);
  void perform(const WireMessage& m);
  bool wait_matches(const XEvent& ev) const;
  void handle_during_wait(XEvent& ev);
  static Bool predicate(Display*, XEvent*, XPointer);
  void on_destroyed(Window w);
  void probe_hung(Window w, Target& t);
  // True when `serial` answered a hung target's probe (which then counts
  // as answering again).
  bool revived_by(std::uint32_t serial);

  Connection& m_c;
  MessageHost& m_host;
  std::uint32_t m_next_serial;
  std::unordered_map<Window, Target> m_targets;
  std::unordered_map<std::uint32_t, std::int32_t> m_replies;  // arrived, not yet taken
  std::unordered_set<std::uint32_t> m_pending;                // serials being waited for
  std::unordered_set<std::uint32_t> m_probes;                 // probe serials in flight
  std::unordered_map<std::uint32_t, Window> m_hung_probes;    // probes of hung targets, by serial
  std::vector<Wait> m_waits;                                  // nested sends, innermost last
  std::vector<WireMessage> m_posts;
  std::size_t m_post_head = 0;
  int m_performing = 0;  // sends performed inside waits, nested
  std::chrono::milliseconds m_unresponsive{10000};
  std::chrono::steady_clock::time_point m_heard_from;  // last answer from the innermost target
};

}  // namespace platform::x11
