// Input: turning raw pointer and key events into messages (hit test,
// WM_SETCURSOR, activation by click, double clicks, client or non-client
// message), activation, keyboard focus, mouse capture, key state,
// TranslateMessage and the US keyboard layout.
#include "user/core/internal.h"

#include "backend/us_layout.h"

#include "common/utf8.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

using namespace win;

namespace {

// The limit is inclusive: is_double_click accepts a gap of 500 and refuses 501.
constexpr std::int64_t kDoubleClickMs = 500;

// Bit 0x80 of an entry means held and bit 0x01 is the toggle. The mask keeps any code inside the
// 256-entry table.
bool down(const BYTE* keys, UINT vk) { return (keys[vk & 0xFF] & 0x80) != 0; }

// Sets a key's state; the toggle bit flips on each press. The side-specific
// modifier codes keep their generic code in step and the other way round.
void set_key(BYTE* keys, UINT vk, bool is_down) {
  auto apply = [&](UINT k) {
    // Runs before the held bit is written, so only a change from up to down flips the toggle and
    // auto-repeat leaves it alone. Two presses of one key give 0x00, 0x81, 0x01, 0x80, 0x00.
    if (is_down && !(keys[k] & 0x80)) keys[k] ^= 0x01;
    keys[k] = static_cast<BYTE>(is_down ? (keys[k] | 0x80) : (keys[k] & ~0x80));
  };
  apply(vk & 0xFF);
  // Derives the generic held bit from both sides, so letting go of left Shift while right Shift is
  // held leaves VK_SHIFT down. The generic toggle bit is not touched here.
  auto generic = [&](UINT left, UINT right, UINT both) {
    if (vk == left || vk == right) {
      bool any = down(keys, left) || down(keys, right);
      keys[both] = static_cast<BYTE>(any ? (keys[both] | 0x80) : (keys[both] & ~0x80));
    }
  };
  generic(VK_LSHIFT, VK_RSHIFT, VK_SHIFT);
  generic(VK_LCONTROL, VK_RCONTROL, VK_CONTROL);
  generic(VK_LMENU, VK_RMENU, VK_MENU);
}

UINT generic_vk(UINT vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
  }
  return vk;
}

// Returns 0 when there is no button; callers test for that and then leave the key table alone.
UINT button_vk(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return VK_LBUTTON;
    case MouseButton::Right: return VK_RBUTTON;
    case MouseButton::Middle: return VK_MBUTTON;
    case MouseButton::None: break;
  }
  return 0;
}

// Client-area message for a pointer action; the non-client one is
// this + (WM_NCMOUSEMOVE - WM_MOUSEMOVE).
UINT client_message(const MouseInput& in) {
  if (in.action == MouseAction::Move) return WM_MOUSEMOVE;
  if (in.action == MouseAction::Wheel) return WM_MOUSEWHEEL;
  UINT base = in.button == MouseButton::Right    ? WM_RBUTTONDOWN
              : in.button == MouseButton::Middle ? WM_MBUTTONDOWN
                                                 : WM_LBUTTONDOWN;
  // Each up message is its down message plus one, as with WM_LBUTTONDOWN 0x0201 and WM_LBUTTONUP
  // 0x0202.
  return in.action == MouseAction::Down ? base : base + 1;
}

// Relies on both message ranges having the same order: WM_LBUTTONDOWN 0x0201 - 0x0200 + 0x00A0
// gives 0x00A1, WM_NCLBUTTONDOWN.
UINT nc_message(UINT client) { return client - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

// Keeps the low 16 bits of each coordinate, x in the low word. A negative one survives as two's
// complement (-5 becomes 0xFFFB), so the reader must sign-extend it.
LPARAM point_lparam(POINT p) {
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}


}  // namespace



// Text the backend supplied wins, even when it is empty. Otherwise the layout is applied to the
// modifiers as the key table holds them at the time of the call, so the table must be up to date
// first.
std::string text_for_key(UINT vk, const std::string& known, bool text_known) {
  if (text_known || vk == VK_PACKET) return known;
  const BYTE* k = user_state().keys;
  return us_layout_text(vk, down(k, VK_SHIFT), down(k, VK_CONTROL), down(k, VK_MENU), (k[VK_CAPITAL] & 1) != 0);
}

// Hands the text out once: the entry is erased, so translating the same message again finds none.
// A serial that has already been dropped from the list also gives no text.
std::string take_key_text(DWORD serial) {
  auto& texts = user_state().key_texts;
  for (auto it = texts.begin(); it != texts.end(); ++it)
    if (it->serial == serial) {
      std::string t = std::move(it->text);
      texts.erase(it);
      return t;
    }
  return {};
}

// Only the position moves ahead of the queue. Button state waits until the entry is converted or
// taken by a filter, so GetKeyState stays in step with the messages retrieved.
void note_async_mouse(const MouseInput& in) { user_state().cursor_pos = in.screen; }

// Input a modal loop takes still presses or lets go of its key or button:
// after a window drag GetKeyState must not see the button held.
static void keep_key_state(const QueueEntry& e) {
  UserState& s = user_state();
  if (e.kind == QueueEntry::Kind::Mouse) {
    const MouseInput& in = e.mouse;
    if (in.action == MouseAction::Down || in.action == MouseAction::Up)
      if (UINT vk = button_vk(in.button)) set_key(s.keys, vk, in.action == MouseAction::Down);
  } else if (e.key.vk != VK_PACKET && e.key.vk != 0) {
    set_key(s.keys, e.key.vk, e.key.down);
  }
}

bool offer_to_filters(const QueueEntry& e) {
  auto filters = user_state().filters;  // a filter may remove itself
  // The filter registered last is asked first, so a nested modal loop sees input before the loop
  // around it.
  for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
    bool taken = e.kind == QueueEntry::Kind::Mouse ? (*it)->mouse(e.mouse) : (*it)->key(e.key);
    if (taken) {
      keep_key_state(e);
      return true;
    }
  }
  return false;
}

// Reads the shared key table, which convert_input updates before building the message: a left
// press therefore carries MK_LBUTTON and a left release does not.
WPARAM mouse_key_flags() {
  const BYTE* k = user_state().keys;
  WPARAM f = 0;
  if (down(k, VK_LBUTTON)) f |= MK_LBUTTON;
  if (down(k, VK_RBUTTON)) f |= MK_RBUTTON;
  if (down(k, VK_MBUTTON)) f |= MK_MBUTTON;
  if (down(k, VK_SHIFT)) f |= MK_SHIFT;
  if (down(k, VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

// A second press of the same button on the same window, soon and close by.
static bool is_double_click(Window* w, UINT msg, const QueueEntry& e) {
  // A reference into the shared state, so each call also rewrites the memory; call it once per
  // press. Since `msg` is the client or the non-client code, a press in the client area never
  // pairs with one on the frame. With a double-click width of 4 the second press may be up to 2
  // pixels to either side.
  ClickMemory& last = user_state().last_click;
  bool dbl = last.hwnd == w->handle && last.button_msg == msg &&
             e.time - last.time <= kDoubleClickMs &&
             std::abs(e.mouse.screen.x - last.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
             std::abs(e.mouse.screen.y - last.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // Forgetting the pair makes a third quick press a plain one again, which then starts a new pair.
  if (dbl)
    last = ClickMemory{};
  else
    last = ClickMemory{w->handle, msg, e.time, e.mouse.screen};
  return dbl;
}

static bool convert_key(QueueEntry& e) {
  UserState& s = user_state();
  const KeyInput& in = e.key;
  // Must be read before set_key overwrites the state: both alt_alone and the previous-state bit in
  // lParam depend on it.
  bool was_down = in.vk != VK_PACKET && down(s.keys, in.vk);
  if (in.vk != VK_PACKET) set_key(s.keys, in.vk, in.down);
  // A fresh Alt press sets the flag, an Alt auto-repeat keeps its value, and any other key press
  // clears it. Alt, F, then a repeated Alt leaves it false, because was_down is true and the flag
  // is already gone. Releases don't change it.
  if (in.down) s.alt_alone = generic_vk(in.vk) == VK_MENU && (!was_down || s.alt_alone);
  Window* target = own_window(s.focus);
  // Noted before the fallbacks below replace the target, because a key that reaches a window
  // without focus is sent as a system key.
  bool no_focus = target == nullptr;
  if (target == nullptr) target = own_window(s.active);
  if (target == nullptr && e.native != 0) target = window_for_native(e.native);
  if (target == nullptr) return false;
  bool alt = down(s.keys, VK_MENU), ctrl = down(s.keys, VK_CONTROL);
  UINT vk = generic_vk(in.vk);
  // Ctrl+Alt is left out so that AltGr combinations arrive as ordinary keys. VK_MENU needs its own
  // test: on its release the table already shows Alt up, yet the message must be WM_SYSKEYUP.
  bool sys = (alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU) || no_focus;
  UINT msg = in.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // Starts with a repeat count of 1. Bit 29 is Alt held, bit 30 the key was down before, bit 31 a
  // release. Without Alt, a first press gives 0x00000001, a repeat 0x40000001 and a release
  // 0xC0000001.
  LPARAM lp = 1;
  if (alt) lp |= LPARAM{1} << 29;
  if (was_down || !in.down) lp |= LPARAM{1} << 30;
  if (!in.down) lp |= static_cast<LPARAM>(0x80000000u);
  e.msg = MSG{};
  e.msg.hwnd = target->handle;
  e.msg.message = msg;
  e.msg.wParam = vk;
  e.msg.lParam = static_cast<LPARAM>(static_cast<LONG>(lp));
  e.msg.time = static_cast<DWORD>(e.time);
  e.msg.pt = s.cursor_pos;
  if (in.down) {
    // The text is fixed now, with the modifiers of this very press, and waits under a serial in
    // lPrivate until TranslateMessage collects it.
    std::string text = text_for_key(in.vk, in.text, in.text_known);
    if (!text.empty()) {
      DWORD serial = s.next_key_serial++;
      // Zero in lPrivate means no stored text, so a serial that wraps round to 0 is skipped.
      if (serial == 0) serial = s.next_key_serial++;
      // A program need not translate every key message, so uncollected texts could pile up; beyond
      // 64 the oldest go.
      s.key_texts.push_back(KeyText{serial, std::move(text)});
      while (s.key_texts.size() > 64) s.key_texts.pop_front();
      e.msg.lPrivate = serial;
    }
  }
  return true;
}

namespace {

// The wheel turns for the focus, else for the active window.
bool convert_wheel(QueueEntry& e) {
  UserState& s = user_state();
  const MouseInput& in = e.mouse;
  Window* target = own_window(s.focus);
  if (target == nullptr) target = own_window(s.active);
  if (target == nullptr) return false;
  // Unlike other client mouse messages this one carries screen coordinates. The high word of
  // wParam is the signed turn: -120 is stored as 0xFF88.
  e.msg = MSG{target->handle, WM_MOUSEWHEEL,
              MAKEWPARAM(static_cast<WORD>(mouse_key_flags()), static_cast<WORD>(in.wheel)),
              point_lparam(in.screen), static_cast<DWORD>(e.time), in.screen, 0};
  return true;
}

// A press in a window of an inactive top-level window: WM_MOUSEACTIVATE
// decides whether it activates and whether the press is eaten. False when
// the press goes no further (eaten, or the window is gone).
bool mouse_activate(Window* target, LRESULT hit, UINT cmsg) {
  // Kept because the handlers called below may destroy the target; the handle is then looked up
  // again rather than trusting that the window still exists.
  HWND hwnd = target->handle;
  Window* root = root_of(target);
  if (user_state().active == root->handle) return true;
  LRESULT ma = send_message(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root->handle),
                            MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(cmsg)));
  if (!root->alive || own_window(hwnd) == nullptr) return false;
  // Activating and eating are separate choices: MA_ACTIVATE does only the first,
  // MA_NOACTIVATEANDEAT only the second, MA_ACTIVATEANDEAT both, and MA_NOACTIVATE neither.
  if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) activate_window(root, true, true);
  if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
  return own_window(hwnd) != nullptr;
}

// Without a capture the pointer's input goes to the deepest window under it
// that does not answer HTTRANSPARENT, after WM_SETCURSOR and, for a press,
// activation. Null when it goes nowhere (no window there, the owner of a
// modal window, eaten by activation, the window gone meanwhile); `hit` is
// the window's WM_NCHITTEST answer.
Window* pointer_target(const QueueEntry& e, UINT cmsg, LRESULT& hit) {
  UserState& s = user_state();
  const MouseInput& in = e.mouse;
  Window* top = e.native != 0 ? window_for_native(e.native) : own_toplevel_at(in.screen);
  if (top == nullptr || !top->visible_flag()) return nullptr;
  // Recorded before the hit test, so it is updated even when the input then goes nowhere. Captured
  // input does not pass through here and leaves it as it was.
  s.pointer_native = top->top->native;
  Window* target = deepest_at(top, in.screen);
  // Each HTTRANSPARENT answer passes the point on to a sibling below or to the parent, which is
  // asked in turn. The handler may destroy its window, hence the check after every send.
  for (;;) {
    hit = send_message(target, WM_NCHITTEST, 0, point_lparam(in.screen));
    if (!target->alive) return nullptr;
    if (hit != HTTRANSPARENT) break;
    target = deepest_under(target, in.screen);
    if (target == nullptr) return nullptr;
  }
  HWND hwnd = target->handle;
  if (root_of(target)->style & WS_DISABLED) {
    // The owner of a modal window: the press only rings.
    send_message(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(cmsg)));
    if (in.action == MouseAction::Down) MessageBeep(0);
    return nullptr;
  }
  send_message(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
               MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(cmsg)));
  if (own_window(hwnd) == nullptr) return nullptr;
  // Comes last, so a press sets the cursor before WM_MOUSEACTIVATE is sent, and an eaten press
  // produces no button message.
  if (in.action == MouseAction::Down && !mouse_activate(target, hit, cmsg)) return nullptr;
  return target;
}

// The message itself: client coordinates in the client area, screen
// coordinates and the hit code elsewhere; a second press in time is a
// double click (in the client area only for CS_DBLCLKS classes).
MSG mouse_message(const QueueEntry& e, Window* target, LRESULT hit, UINT cmsg) {
  const MouseInput& in = e.mouse;
  MSG m;
  m.hwnd = target->handle;
  m.time = static_cast<DWORD>(e.time);
  m.pt = in.screen;
  if (hit == HTCLIENT) {
    POINT o = client_origin_on_screen(target);
    m.message = cmsg;
    // The order of the tests matters, because is_double_click changes the click memory and must
    // run only for a press on a CS_DBLCLKS class. A press on another class clears the memory, so
    // it cannot become the first half of a pair.
    if (in.action == MouseAction::Down && target->cls && (target->cls->style & CS_DBLCLKS) &&
        is_double_click(target, cmsg, e))
      m.message = cmsg + 2;  // WM_xBUTTONDBLCLK
    else if (in.action == MouseAction::Down && !(target->cls && (target->cls->style & CS_DBLCLKS)))
      user_state().last_click = ClickMemory{};
    m.wParam = mouse_key_flags();
    // Under capture the pointer may lie outside the window, so values can be negative: with the
    // origin at (100, 50), screen point (90, 60) becomes (-10, 10).
    m.lParam = point_lparam(POINT{in.screen.x - o.x, in.screen.y - o.y});
  } else {
    m.message = nc_message(cmsg);
    // Non-client double clicks come whatever the class style.
    if (in.action == MouseAction::Down && is_double_click(target, m.message, e)) m.message += 2;
    m.wParam = static_cast<WPARAM>(hit);
    m.lParam = point_lparam(in.screen);
  }
  return m;
}

}  // namespace

// Position, key table and alt_alone are updated before a target is sought, so they stay correct
// even when false is returned and no message results.
bool convert_input(QueueEntry& e) {
  if (e.kind == QueueEntry::Kind::Key) return convert_key(e);
  UserState& s = user_state();
  const MouseInput& in = e.mouse;
  s.cursor_pos = in.screen;
  if (in.action == MouseAction::Down || in.action == MouseAction::Up)
    if (UINT vk = button_vk(in.button)) set_key(s.keys, vk, in.action == MouseAction::Down);
  if (in.action == MouseAction::Down) s.alt_alone = false;
  if (in.action == MouseAction::Wheel) return convert_wheel(e);

  const UINT cmsg = client_message(in);
  // Captured input skips the hit test and keeps this value, so it is delivered as a client message
  // wherever the pointer is.
  LRESULT hit = HTCLIENT;
  Window* target = own_window(s.capture);
  if (target == nullptr) target = pointer_target(e, cmsg, hit);
  if (target == nullptr) return false;
  e.msg = mouse_message(e, target, hit, cmsg);
  return true;
}

// -- Activation and focus ---------------------------------------------------------
static void send_activate_app(bool active) {
  // Handles are collected first because a handler may create or destroy windows during the round;
  // each one is looked up again before its send.
  std::vector<HWND> list;
  for (Window* w : toplevel_order()) list.push_back(w->handle);
  for (HWND h : list)
    if (Window* w = own_window(h)) send_message(w, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

void activate_window(Window* w, bool mouse, bool raise, bool tell_display) {
  if (w == nullptr || w->foreign || w->desktop) return;
  w = root_of(w);
  if (!w->alive || w->destroying || !w->top) return;
  UserState& s = user_state();
  HWND hwnd = w->handle;
  // Done before the check for an already active window, so activating that one again still raises
  // it.
  if (raise) place_toplevel(w, HWND_TOP, true);
  HWND old = s.active;
  if (old == hwnd) return;
  // The old window hears of its loss while s.active still names it. Its handlers may destroy the
  // new window, which is why that is looked up again afterwards.
  if (Window* ow = own_window(old)) {
    send_message(ow, WM_NCACTIVATE, FALSE, 0);
    if (ow->alive)
      send_message(ow, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (ow->style & WS_MINIMIZE) ? 1 : 0),
                   reinterpret_cast<LPARAM>(hwnd));
  }
  if (own_window(hwnd) == nullptr) return;
  if (!s.app_active) {
    // Set before the broadcast, so an activation started by one of its handlers does not broadcast
    // again.
    s.app_active = true;
    send_activate_app(true);
    if (own_window(hwnd) == nullptr) return;
  }
  s.active = hwnd;
  if (Window* owner = own_window(w->owner))
    if (owner->top) owner->top->last_active_popup = hwnd;
  if (tell_display) backend().activate(w->top->native);
  send_message(w, WM_NCACTIVATE, TRUE, 0);
  // The WM_NCACTIVATE handler may have destroyed this window or activated another; WM_ACTIVATE
  // would then be out of date and is left out.
  if (w->alive && s.active == hwnd)
    send_message(w, WM_ACTIVATE,
                 MAKEWPARAM(mouse ? WA_CLICKACTIVE : WA_ACTIVE, (w->style & WS_MINIMIZE) ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
}

void deactivate_for(Window* w) {
  UserState& s = user_state();
  // A null w means the whole application loses activation: no successor is sought and the code
  // goes straight to clearing active window and focus.
  if (w != nullptr && s.active != w->handle) return;
  Window* next = nullptr;
  if (w != nullptr) {
    // A usable owner comes first, so closing a dialog returns to the window it belongs to; failing
    // that, the first usable window in top-level order is taken.
    Window* owner = own_window(w->owner);
    if (owner && owner->visible_flag() && !(owner->style & WS_DISABLED) && !owner->destroying &&
        owner->top && owner->top->state != ShowState::Minimized)
      next = owner;
    for (Window* o : toplevel_order()) {
      if (next) break;
      if (o != w && o->visible_flag() && !o->destroying && !(o->style & WS_DISABLED) &&
          o->top->state != ShowState::Minimized)
        next = o;
    }
  }
  if (next != nullptr) {
    activate_window(next, false, false);
    return;
  }
  HWND old = s.active;
  s.active = nullptr;
  if (Window* ow = own_window(old); ow && !ow->destroying) {
    send_message(ow, WM_NCACTIVATE, FALSE, 0);
    if (ow->alive) send_message(ow, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  }
  if (Window* f = own_window(s.focus)) {
    s.focus = nullptr;
    if (!f->destroying) send_message(f, WM_KILLFOCUS, 0, 0);
  }
  // Also clears a handle whose window is gone, or a focus set by the WM_KILLFOCUS handler.
  s.focus = nullptr;
  if (s.app_active) {
    s.app_active = false;
    send_activate_app(false);
  }
}

// A window counts as within itself. The walk follows parents, not owners, so an owned popup is not
// within its owner.
static bool within(Window* inner, Window* outer) {
  for (Window* p = inner; p != nullptr; p = p->parent)
    if (p == outer) return true;
  return false;
}

void focus_lost_with(Window* w) {
  UserState& s = user_state();
  Window* f = own_window(s.focus);
  if (f == nullptr || !within(f, w)) return;
  // A child gives the focus to its parent through SetFocus, which sends the messages. With no
  // usable parent the focus is simply cleared, before WM_KILLFOCUS, so the handler already sees
  // none.
  if (w->parent != nullptr && !w->parent->destroying) {
    SetFocus(w->parent->handle);
    return;
  }
  s.focus = nullptr;
  if (!f->destroying) send_message(f, WM_KILLFOCUS, 0, 0);
}

void release_capture_of(Window* w) {
  Window* c = own_window(user_state().capture);
  if (c != nullptr && within(c, w)) ReleaseCapture();
}

// Only the pointer is stored, so the filter must live at least as long as this scope.
InputFilterScope::InputFilterScope(InputFilter* filter) : m_filter(filter) {
  user_state().filters.push_back(filter);
}

InputFilterScope::~InputFilterScope() {
  auto& f = user_state().filters;
  auto it = std::find(f.begin(), f.end(), m_filter);
  if (it != f.end()) f.erase(it);
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

HWND SetFocus(HWND hwnd) {
  UserState& s = user_state();
  HWND old = s.focus;
  if (hwnd == nullptr) {
    s.focus = nullptr;
    if (Window* o = own_window(old)) send_message(o, WM_KILLFOCUS, 0, 0);
    return old;
  }
  Window* w = own_window(hwnd);
  if (w == nullptr || w->desktop) return nullptr;
  Window* root = root_of(w);
  if (s.active != root->handle) {
    activate_window(root, false, false);
    if (own_window(hwnd) == nullptr) return nullptr;
    // Activation runs handlers that may themselves move the focus, so the earlier value may be
    // stale.
    old = s.focus;
  }
  if (old == hwnd) return old;
  // Set before the messages, so GetFocus in the WM_KILLFOCUS handler names the new window. If that
  // handler moves the focus elsewhere, WM_SETFOCUS is not sent for this one.
  s.focus = hwnd;
  if (Window* o = own_window(old)) send_message(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (s.focus == hwnd)
    if (Window* n = own_window(hwnd)) send_message(n, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return own_window(old) ? old : nullptr;
}

// A handle whose window no longer exists is reported as null; GetCapture and GetActiveWindow do
// the same.
HWND GetFocus() { return own_window(user_state().focus) ? user_state().focus : nullptr; }

HWND SetCapture(HWND hwnd) {
  UserState& s = user_state();
  Window* w = own_window(hwnd);
  HWND old = s.capture;
  if (w == nullptr || old == hwnd) return old;
  s.capture = hwnd;
  Window* o = own_window(old);
  // The native grab belongs to the top-level window, so it is released only when the capture moves
  // to a different one.
  if (o && root_of(o) != root_of(w)) backend().grab_pointer(root_of(o)->top->native, false);
  if (root_of(w)->top) backend().grab_pointer(root_of(w)->top->native, true);
  if (o) send_message(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return o ? old : nullptr;
}

BOOL ReleaseCapture() {
  UserState& s = user_state();
  HWND old = s.capture;
  // Cleared before WM_CAPTURECHANGED, so a handler that calls ReleaseCapture again finds nothing
  // to release and no second message follows.
  s.capture = nullptr;
  if (Window* o = own_window(old)) {
    if (root_of(o)->top) backend().grab_pointer(root_of(o)->top->native, false);
    send_message(o, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() { return own_window(user_state().capture) ? user_state().capture : nullptr; }

HWND GetActiveWindow() { return own_window(user_state().active) ? user_state().active : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  Window* w = own_window(hwnd);
  if (w == nullptr || !root_of(w)->visible_flag()) return nullptr;
  activate_window(w, false, true);
  return old;
}

BOOL SetForegroundWindow(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr || w->desktop) return FALSE;
  // Another process's window gets no messages from here; the backend is asked to restack it, with
  // its own topmost state, and to activate it.
  if (w->foreign) {
    NativeWindowInfo info;
    if (!backend().describe_window(w->foreign_native, info)) return FALSE;
    backend().restack(w->foreign_native, 0, info.topmost);
    backend().activate(w->foreign_native);
    return TRUE;
  }
  activate_window(w, false, true);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

SHORT GetKeyState(int vk) {
  BYTE k = user_state().keys[vk & 0xFF];
  // The held bit becomes the sign bit, so a held key reads as negative: table value 0x81 gives
  // 0x8001.
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT VkKeyScan(char ch) {
  // The cast keeps characters from 0x80 up from turning negative where char is signed.
  return backend().vk_key_scan(static_cast<unsigned char>(ch));
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
    return (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) ? TRUE : FALSE;
  std::string text = msg->lPrivate != 0 ? take_key_text(msg->lPrivate)
                                        : text_for_key(static_cast<UINT>(msg->wParam), {}, false);
  std::vector<char32_t> chars;
  for (std::size_t i = 0; i < text.size();) {
    if (auto c = utf8::decode_valid(text, i)) chars.push_back(*c);
    else ++i;  // a stray or cut-off byte is skipped
  }
  UINT char_msg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // Each entry goes to the front of the queue, so posting backwards restores the order: for "ab",
  // b is posted first and a lands before it. The characters also precede input already waiting.
  // One code point makes one message, even above 0xFFFF.
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
    QueueEntry e;
    e.msg = MSG{msg->hwnd, char_msg, static_cast<WPARAM>(*it), msg->lParam, msg->time, msg->pt, 0};
    post_entry(std::move(e), true);
  }
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  *point = user_state().cursor_pos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  user_state().cursor_pos = POINT{x, y};
  backend().warp_pointer(POINT{x, y});
  return TRUE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = own_window(hwnd);
  return (w != nullptr && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = own_window(hwnd);
  if (w == nullptr) return FALSE;
  BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  // Nothing changes when the window is already in the requested state, so no messages are sent.
  // The result is the earlier disabled state, not success.
  if ((enable != FALSE) == !was_disabled) return was_disabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    // Sent while the window is still enabled, so it can end a drag or menu first; the handler may
    // destroy it, hence the check.
    send_message(w, WM_CANCELMODE, 0, 0);
    if (!w->alive) return was_disabled;
    w->style |= WS_DISABLED;
    Window* f = own_window(user_state().focus);
    // Looks for w among the focus window and its parents, since disabling w must also take the
    // focus from a child inside it.
    for (Window* p = f; p != nullptr; p = p->parent)
      if (p == w) {
        SetFocus(nullptr);
        break;
      }
    release_capture_of(w);
  }
  if (w->alive) send_message(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

BOOL MessageBeep(UINT) { return TRUE; }

}  // namespace win
