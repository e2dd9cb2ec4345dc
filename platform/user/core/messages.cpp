// The message queue and loop: SendMessage, PostMessage, GetMessage,
// PeekMessage, DispatchMessage, timers, and the sink through which the
// backend delivers events.
//
// Retrieval order, as the system has it: posted messages and input in the
// order they arrived (input becomes a message, with its hit test, only when
// it is retrieved), then WM_QUIT, then WM_PAINT for a window whose update
// region is not empty, then WM_TIMER for a due timer. When nothing is ready,
// GetMessage presents what was painted and waits in the backend until an
// event arrives or the next timer is due; the backend passes messages sent
// from other processes in while it waits, so nested loops keep timers and
// sent messages flowing.
#include "user/core/internal.h"

#include <win/system.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>

namespace platform {

using namespace win;

namespace {

constexpr UINT kTimerMinimum = 10;  // USER_TIMER_MINIMUM
// A thread's queue takes at most this many messages: a post beyond it fails
// (ERROR_NOT_ENOUGH_QUOTA), as the system's did, so a flood cannot grow the
// program without end.
constexpr std::size_t kMaxQueued = 10000;
// A queue that held more than this gives its memory back once drained.
constexpr std::size_t kShrinkAbove = 256;
int g_cross_send = 0;               // messages from other processes being handled

bool in_range(UINT msg, UINT lo, UINT hi) {
  if (lo == 0 && hi == 0) return true;
  return msg >= lo && msg <= hi;
}

bool matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (!in_range(m.message, lo, hi)) return false;
  if (hwnd == nullptr) return true;
  if (m.hwnd == hwnd) return true;
  // A filter window also takes its descendants' messages.
  return IsChild(hwnd, m.hwnd) != FALSE;
}

}  // namespace

void stamp(MSG& m) {
  m.time = static_cast<DWORD>(display_now());
  m.pt = user_state().cursor_pos;
}

std::int64_t display_now() { return backend().now_ms(); }

void post_entry(QueueEntry e, bool front) {
  auto& q = user_state().queue;
  if (front) {
    q.push_front(std::move(e));
    return;
  }
  // Pointer moves not yet retrieved merge into the latest position.
  if (e.kind == QueueEntry::Kind::Mouse && e.mouse.action == MouseAction::Move && !q.empty()) {
    QueueEntry& last = q.back();
    if (last.kind == QueueEntry::Kind::Mouse && !last.converted &&
        last.mouse.action == MouseAction::Move && last.native == e.native) {
      last = std::move(e);
      return;
    }
  }
  q.push_back(std::move(e));
  if (q.size() > kShrinkAbove) user_state().queue_grew = true;
}

// Called after entries left the queue.
static void release_drained_queue() {
  UserState& s = user_state();
  if (!s.queue.empty() || !s.queue_grew) return;
  std::deque<QueueEntry>().swap(s.queue);
  s.queue_grew = false;
  ::malloc_trim(0);  // the allocator keeps freed memory otherwise: give it back to the system
}

void drop_messages_for(HWND hwnd) {
  auto& q = user_state().queue;
  q.erase(std::remove_if(q.begin(), q.end(),
                         [hwnd](const QueueEntry& e) {
                           return (e.kind == QueueEntry::Kind::Posted || e.converted) &&
                                  e.msg.hwnd == hwnd;
                         }),
          q.end());
  release_drained_queue();
}

LRESULT send_message(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  if (w == nullptr || !w->alive) return 0;
  if (w->foreign) return backend().message_window(w->foreign_native, msg, wp, lp, true);
  if (w->desktop) return 0;
  return call_procedure(w, w->proc, msg, wp, lp);
}

// -- Timers -------------------------------------------------------------------------
void kill_timers_of(HWND hwnd) {
  auto& t = user_state().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [hwnd](const Timer& x) { return x.hwnd == hwnd; }),
          t.end());
}

std::int64_t next_timer_due() {
  std::int64_t due = kForever;
  for (const Timer& t : user_state().timers) due = std::min(due, t.due);
  return due;
}

// -- Retrieval ------------------------------------------------------------------------
static bool take_queued(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  auto& q = user_state().queue;
  bool filtered = false;
  for (std::size_t i = 0; i < q.size();) {
    QueueEntry& e = q[i];
    if (e.kind != QueueEntry::Kind::Posted && !e.converted) {
      // Raw input: offered to the modal loops' filters, else made a message.
      QueueEntry taken = std::move(e);
      q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
      if (offer_to_filters(taken)) {
        filtered = true;
        i = 0;  // the filter may have changed the queue
        continue;
      }
      if (!convert_input(taken)) {
        i = 0;
        continue;
      }
      taken.converted = true;
      q.insert(q.begin() + static_cast<std::ptrdiff_t>(std::min(i, q.size())), std::move(taken));
      // Conversion ran window procedures (hit test, cursor): look again from here.
      continue;
    }
    if (matches(e.msg, hwnd, lo, hi)) {
      *out = e.msg;
      if (remove) {
        if (e.kind == QueueEntry::Kind::Key && e.converted) {
          // Key state as of this message.
        }
        q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
        release_drained_queue();
      }
      return true;
    }
    ++i;
  }
  if (filtered && in_range(WM_NULL, lo, hi)) {
    // The modal loop that took the input gets a WM_NULL to look at its state.
    MSG m;
    stamp(m);
    *out = m;
    return true;
  }
  return false;
}

static bool take_timer(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  if (!in_range(WM_TIMER, lo, hi)) return false;
  std::int64_t now = display_now();
  Timer* best = nullptr;
  for (Timer& t : user_state().timers) {
    if (t.due > now) continue;
    if (hwnd != nullptr && t.hwnd != hwnd && !IsChild(hwnd, t.hwnd)) continue;
    if (best == nullptr || t.due < best->due) best = &t;
  }
  if (best == nullptr) return false;
  MSG m;
  m.hwnd = best->hwnd;
  m.message = WM_TIMER;
  m.wParam = best->id;
  m.lParam = reinterpret_cast<LPARAM>(best->proc);
  stamp(m);
  *out = m;
  // Overdue ticks do not pile up: the next is one interval from now.
  if (remove) best->due = now + best->interval;
  return true;
}

static bool retrieve(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  if (take_queued(out, hwnd, lo, hi, remove)) return true;
  UserState& s = user_state();
  if (s.quit_posted && in_range(WM_QUIT, lo, hi)) {
    MSG m;
    m.message = WM_QUIT;
    m.wParam = static_cast<WPARAM>(s.quit_code);
    stamp(m);
    *out = m;
    if (remove) s.quit_posted = false;
    return true;
  }
  if (in_range(WM_PAINT, lo, hi)) {
    paint_pending_frames();
    if (Window* w = next_window_to_paint(hwnd)) {
      MSG m;
      m.hwnd = w->handle;
      m.message = WM_PAINT;
      stamp(m);
      *out = m;
      return true;
    }
  }
  return take_timer(out, hwnd, lo, hi, remove);
}

static bool got(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  MSG m;
  if (!retrieve(&m, hwnd, lo, hi, remove)) return false;
  if (remove) user_state().last_msg = m;
  if (out) *out = m;
  return true;
}

bool dispatch_pending() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      flush_presents();
      return false;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  flush_presents();
  return true;
}

// -- The backend's sink ------------------------------------------------------------------
namespace {

class CoreEvents final : public Events {
public:
  void mouse(NativeId window, const MouseInput& input) override {
    note_async_mouse(input);
    QueueEntry e;
    e.kind = QueueEntry::Kind::Mouse;
    e.native = window;
    e.mouse = input;
    e.time = display_now();
    post_entry(std::move(e));
  }
  void key(NativeId window, const KeyInput& input) override {
    QueueEntry e;
    e.kind = QueueEntry::Kind::Key;
    e.native = window;
    e.key = input;
    e.time = display_now();
    post_entry(std::move(e));
  }
  void expose(NativeId window, const RECT& rect) override {
    Window* w = window_for_native(window);
    if (w == nullptr) return;
    add_damage(w, rect);
  }
  void close_request(NativeId window) override {
    if (Window* w = window_for_native(window))
      PostMessage(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  void configured(NativeId window, const RECT& rect) override {
    if (Window* w = window_for_native(window)) apply_native_geometry(w, rect);
  }
  void frame_changed(NativeId window, const Insets& insets) override {
    if (Window* w = window_for_native(window)) apply_native_insets(w, insets);
  }
  void state_changed(NativeId window, ShowState state) override {
    Window* w = window_for_native(window);
    if (w == nullptr || state == ShowState::Hidden || w->top->state == state) return;
    if (w->top->state == ShowState::Normal) w->top->normal_rect = w->rect;
    w->top->state = state;
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (state == ShowState::Minimized) w->style |= WS_MINIMIZE;
    if (state == ShowState::Maximized) w->style |= WS_MAXIMIZE;
    send_move_size(w, false, true);
  }
  void focus(NativeId window, bool gained) override {
    Window* w = window_for_native(window);
    if (w == nullptr) return;
    if (gained) {
      // A disabled window (the owner of a modal dialog) is never made
      // active: its last active popup is, as a click on it would do.
      if (w->style & WS_DISABLED) {
        Window* p = w->top ? own_window(w->top->last_active_popup) : nullptr;
        if (p && p != w && p->visible_flag() && !(p->style & WS_DISABLED) && user_state().active != p->handle)
          activate_window(p, false, false);
        return;
      }
      // Only follow the display here. Focus events arrive after the
      // requests that caused them: answering a late one for a window we
      // have since left with a new request makes two of our windows take
      // the focus from each other for ever.
      if (user_state().active != w->handle) activate_window(w, false, false, false);
    } else if (user_state().active == w->handle) {
      deactivate_for(nullptr);
    }
  }
  LRESULT incoming_message(NativeId window, UINT msg, WPARAM wparam, LPARAM lparam,
                           bool sent) override {
    Window* w = window_for_native(window);
    if (w == nullptr) return 0;
    if (!sent) {
      PostMessage(w->handle, msg, wparam, lparam);
      return 0;
    }
    ++g_cross_send;
    struct Leave {
      ~Leave() { --g_cross_send; }
    } leave;
    return send_message(w, msg, wparam, lparam);
  }
  void clipboard_changed() override { clipboard_changed_elsewhere(); }
};

}  // namespace

Events& core_events() {
  static CoreEvents events;
  return events;
}

namespace {
// The core is the display's client from the moment the library loads.
[[maybe_unused]] const bool s_display_client = (set_display_client({&core_events, &reset_window_system}), true);
}  // namespace

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : enumerate_toplevel())
      if (Window* w = own_window(h)) send_message(w, msg, wparam, lparam);
    return 0;
  }
  return send_message(find_window(hwnd), msg, wparam, lparam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : enumerate_toplevel())
      if (own_window(h)) PostMessage(h, msg, wparam, lparam);
    return TRUE;
  }
  if (hwnd != nullptr) {
    Window* w = find_window(hwnd);
    if (w == nullptr || w->desktop) return FALSE;
    if (w->foreign)
      return backend().message_window(w->foreign_native, msg, wparam, lparam, false) ? TRUE
                                                                                     : FALSE;
  }
  if (user_state().queue.size() >= kMaxQueued) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  QueueEntry e;
  e.msg.hwnd = hwnd;
  e.msg.message = msg;
  e.msg.wParam = wparam;
  e.msg.lParam = lparam;
  stamp(e.msg);
  post_entry(std::move(e));
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  user_state().quit_posted = true;
  user_state().quit_code = exit_code;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  if (hwnd != nullptr && own_window(hwnd) == nullptr) return -1;
  collect_dead_windows();
  for (;;) {
    if (got(msg, hwnd, filter_min, filter_max, true))
      return msg != nullptr && msg->message == WM_QUIT ? FALSE : TRUE;
    flush_presents();
    backend().pump(next_timer_due());
  }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (hwnd != nullptr && own_window(hwnd) == nullptr) return FALSE;
  collect_dead_windows();
  bool rm = (remove & PM_REMOVE) != 0;
  if (got(msg, hwnd, filter_min, filter_max, rm)) return TRUE;
  backend().pump(display_now());
  if (got(msg, hwnd, filter_min, filter_max, rm)) return TRUE;
  flush_presents();
  return FALSE;
}

BOOL WatchDescriptor(int fd, std::function<void()> ready) {
  if (fd < 0) return FALSE;
  backend().watch_descriptor(fd, std::move(ready));
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    // Only a live timer's own procedure is called: a WM_TIMER posted with a
    // made-up lParam must not become a call through an arbitrary pointer.
    for (const Timer& t : user_state().timers)
      if (t.hwnd == msg->hwnd && t.id == msg->wParam &&
          reinterpret_cast<LPARAM>(t.proc) == msg->lParam) {
        t.proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
      }
    return 0;
  }
  Window* w = own_window(msg->hwnd);
  if (w == nullptr) return 0;
  return call_procedure(w, w->proc, msg->message, msg->wParam, msg->lParam);
}

LONG GetMessageTime() { return static_cast<LONG>(user_state().last_msg.time); }

DWORD GetMessagePos() {
  const POINT& p = user_state().last_msg.pt;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

BOOL InSendMessage() { return g_cross_send > 0 ? TRUE : FALSE; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  if (hwnd != nullptr && own_window(hwnd) == nullptr) return 0;
  UINT interval = std::clamp<UINT>(elapse_ms, kTimerMinimum, 0x7FFFFFFF);
  auto& timers = user_state().timers;
  if (hwnd == nullptr) {
    bool exists = std::any_of(timers.begin(), timers.end(),
                              [id](const Timer& t) { return t.hwnd == nullptr && t.id == id; });
    if (id == 0 || !exists) {
      do {
        id = user_state().next_thread_timer++;
      } while (std::any_of(timers.begin(), timers.end(),
                           [id](const Timer& t) { return t.hwnd == nullptr && t.id == id; }));
    }
  }
  for (Timer& t : timers)
    if (t.hwnd == hwnd && t.id == id) {
      t.interval = interval;
      t.proc = proc;
      t.due = display_now() + interval;
      return hwnd == nullptr ? id : (id == 0 ? 1 : id);
    }
  timers.push_back(Timer{hwnd, id, interval, display_now() + interval, proc});
  return hwnd == nullptr ? id : (id == 0 ? 1 : id);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& timers = user_state().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}

}  // namespace win
