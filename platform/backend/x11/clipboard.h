// The CLIPBOARD selection: owning it with the platform's formats (a bitmap
// as image/bmp and image/png, text as UTF8_STRING and STRING), answering
// requests (TARGETS, TIMESTAMP, MULTIPLE, INCR for large data), reading
// another owner's contents, and noticing when another client takes the
// clipboard (XFixes selection events).
//
// Every SelectionRequest comes from any client of the display: requestor,
// target, property and MULTIPLE lists are checked, and a transfer that
// stalls or whose requestor dies is dropped after a timeout.
#pragma once

#include "backend/backend.h"
#include "backend/x11/connection.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::x11 {

class Clipboard {
 public:
  explicit Clipboard(Connection& c);
  ~Clipboard();

  // Takes the clipboard with `data` (time: the user event that asked, or
  // 0 for a fresh server time). False when the server gave it to nobody.
  bool publish(const ClipboardData& data, Time t);
  // The clipboard's contents: ours directly, another owner's by asking it.
  // Waits up to the step timeout for each answer and up to the read timeout
  // in all, however the owner spreads its data, serving urgent events
  // meanwhile; what did not arrive in time is left out.
  ClipboardData read();

  // For the event pump. handle() takes SelectionRequest, SelectionClear,
  // the PropertyNotify events of transfers, and XFixes notices; it returns
  // true when it consumed the event. take_changed() reports (once) that
  // another client took the clipboard since the last call; our own copies
  // are no change, nor are another client's that a copy of ours overtook
  // (their notices arrive after our copy).
  bool handle(XEvent& ev);
  bool is_urgent(const XEvent& ev) const;
  bool take_changed();
  // Drops stalled transfers; the next deadline (max() when none).
  std::chrono::steady_clock::time_point run_timers();

  // Before the program ends: hands the contents to a clipboard manager if
  // one runs, so that they outlive us. Waits at most `limit`.
  void hand_over(std::chrono::milliseconds limit);

  bool owns() const { return m_owned; }
  // How long read() waits for each answer of another owner (2 s), and for
  // all of them together (3 s).
  void set_step_timeout(std::chrono::milliseconds ms) { m_step_timeout = ms; }
  void set_read_timeout(std::chrono::milliseconds ms) { m_read_timeout = ms; }

 private:
  struct Offer {
    Atom type;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  };
  struct Transfer {  // one INCR transfer we serve
    Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::size_t offset = 0;
    bool finished = false;  // the final zero-length chunk was written
    std::chrono::steady_clock::time_point deadline;
  };
  void build_offers(const ClipboardData& data);
  std::optional<Offer> offer_for(Atom target);
  void answer(const XSelectionRequestEvent& req);
  // Converts one target into requestor's property; false to refuse.
  bool convert(Window requestor, Atom target, Atom property, int depth);
  void send_chunk(Transfer& t);
  bool wait_for(const std::function<bool(const XEvent&)>& match, XEvent& out);
  std::optional<std::vector<std::uint8_t>> fetch(Atom target, Atom* type);
  // We took the clipboard and the server still says so.
  bool still_ours();

  Connection& m_c;
  Window m_win;         // owner and requestor window (the message window)
  Time m_time = 0;      // when we took ownership
  Time m_read_time = CurrentTime;  // the time read() stamps its requests with
  bool m_owned = false;
  ClipboardData m_data;
  std::map<Atom, Offer> m_offers;
  std::vector<Transfer> m_transfers;
  std::size_t m_chunk = 0;
  int m_fixes_event = -1;
  bool m_changed = false;
  std::chrono::milliseconds m_step_timeout{2000};
  std::chrono::milliseconds m_read_timeout{3000};
  std::chrono::steady_clock::time_point m_read_deadline;  // of the read() running
};

}  // namespace platform::x11
