// Shared state and helpers between the window core's files. Private to
// platform/user; the rest of the platform uses user/core.h.
#pragma once

#include "user/core/core.h"
#include "user/core/window.h"

#include <deque>
#include <string>
#include <vector>

namespace platform {

// One entry of the thread's message queue: a posted message, or raw input
// that becomes a message (hit test, routing) only when it is retrieved.
struct QueueEntry {
  enum class Kind { Posted, Mouse, Key };
  Kind kind = Kind::Posted;
  bool converted = false;   // input already turned into `msg`
  win::MSG msg;
  NativeId native = 0;      // input: the native window the backend named
  MouseInput mouse;
  KeyInput key;
  std::int64_t time = 0;    // display clock when it arrived
};

struct Timer {
  win::HWND hwnd = nullptr;
  win::UINT_PTR id = 0;
  win::UINT interval = 0;
  std::int64_t due = 0;
  win::TIMERPROC proc = nullptr;
};

struct KeyText {
  win::DWORD serial = 0;
  std::string text;
};

struct ClickMemory {
  win::HWND hwnd = nullptr;
  win::UINT button_msg = 0;
  std::int64_t time = 0;
  win::POINT screen;
};

struct UserState {
  std::deque<QueueEntry> queue;
  bool queue_grew = false;  // held many entries since it was last empty: free them when it is
  bool quit_posted = false;
  int quit_code = 0;

  std::vector<Timer> timers;
  win::UINT_PTR next_thread_timer = 1;

  win::HWND focus = nullptr;
  win::HWND capture = nullptr;
  win::HWND active = nullptr;
  bool app_active = false;

  win::BYTE keys[256] = {};        // as of the last retrieved message
  win::POINT cursor_pos;           // last pointer position
  win::MSG last_msg;               // GetMessageTime / GetMessagePos
  int in_send = 0;

  std::vector<InputFilter*> filters;
  std::deque<KeyText> key_texts;
  win::DWORD next_key_serial = 1;
  ClickMemory last_click;

  win::HCURSOR cursor = nullptr;
  int cursor_count = 0;            // ShowCursor counter
  NativeId pointer_native = 0;     // native window the pointer is over

  bool first_show_done = false;
  bool alt_alone = false;          // Alt went down and nothing else since: its release opens the menu bar
  MenuHooks menu_hooks;
};

UserState& user_state();

// -- Geometry (geometry.cpp) -------------------------------------------------------------
// Non-client allowance for a style, as AdjustWindowRectEx computes it.
Insets nominal_insets(win::DWORD style, win::DWORD ex_style, bool menu);
// Recomputes w->nc from its style, menu and the backend frame.
void update_insets(Window* w);
Decoration decoration_for(win::DWORD style);
WindowKind kind_for(win::DWORD style, win::DWORD ex_style, bool owned);
// Native rectangle (screen) of a top-level window of this process.
win::RECT native_rect(const Window* w);
// Keeps the native window, the surface and the size limits in step with w.
void sync_native_geometry(Window* w);
// Moves/sizes/restacks with the messages SetWindowPos sends.
bool set_window_pos(Window* w, win::HWND insert_after, int x, int y, int cx, int cy, win::UINT flags);
win::MINMAXINFO query_minmax(Window* w);
void send_move_size(Window* w, bool moved, bool sized);
// Tells the backend the WM_GETMINMAXINFO tracking limits of a sizable window.
void push_size_limits(Window* w);
bool show_window(Window* w, int command);
// The window manager moved, sized or re-framed a native window.
void apply_native_geometry(Window* w, const win::RECT& native);
void apply_native_insets(Window* w, const Insets& insets);

// -- Z-order (zorder.cpp) ----------------------------------------------------------------------
void insert_toplevel(Window* w);         // new window on top of its band
void remove_toplevel(Window* w);
// Places a top-level window: insert_after is HWND_TOP/BOTTOM/TOPMOST/NOTOPMOST
// or a window; applies the topmost and owner rules and tells the backend.
void place_toplevel(Window* w, win::HWND insert_after, bool move_owned);
void place_child(Window* w, win::HWND insert_after);
// Top-level windows for EnumWindows, merged with foreign ones.
std::vector<win::HWND> enumerate_toplevel();
Window* own_toplevel_at(win::POINT screen);        // visible, not minimised
Window* deepest_at(Window* top, win::POINT screen);  // visible, enabled descendant
// Where a point goes when w answers HTTRANSPARENT: the deepest window under
// it among w's siblings below w, else w's parent (null for a top-level w).
Window* deepest_under(Window* w, win::POINT screen);

// -- Painting (paint.cpp) ---------------------------------------------------------------------
// Adds a client-area region to w's update region (and to children's where
// the parent does not clip them, or always with all_children).
void invalidate(Window* w, const Region& client_region, bool erase, bool all_children);
void invalidate_all(Window* w, bool erase);
void invalidate_nc(Window* w);
// Marks the parent's client area under a child's outer rectangle for repaint.
void invalidate_parent_area(Window* parent, const win::RECT& rect_in_parent);
// A window whose paint is due, parents first; null when none.
Window* next_window_to_paint(win::HWND filter);
void paint_pending_frames();  // WM_NCPAINT to every window whose frame is due
void resize_surface(Window* w);
void add_damage(Window* root, const win::RECT& surface_rect);
// Clip list of a DC on w: client area (or whole window) visible in the surface.
Region visible_region(Window* w, bool whole_window);
void forget_dcs_of(Window* w);

// -- Messages (messages.cpp) --------------------------------------------------------------------
void post_entry(QueueEntry entry, bool front = false);
void drop_messages_for(win::HWND hwnd);
win::LRESULT send_message(Window* w, win::UINT msg, win::WPARAM wp, win::LPARAM lp);
void kill_timers_of(win::HWND hwnd);
void stamp(win::MSG& msg);  // time and pointer position

// -- Input (input.cpp) ---------------------------------------------------------------------------
// Turns raw input into a message; false when it is dropped (no target,
// disabled, consumed by a filter).
bool convert_input(QueueEntry& e);
// The pointer's screen position follows raw input at once.
void note_async_mouse(const MouseInput& in);
bool offer_to_filters(const QueueEntry& e);
// tell_display false: the display itself moved its focus to w, so asking it
// to activate w again would only answer a stale event with a new request.
void activate_window(Window* w, bool mouse, bool raise, bool tell_display = true);
void deactivate_for(Window* w);           // w hides or dies: activation moves on
void focus_lost_with(Window* w);          // w (or an ancestor) hides or dies
void release_capture_of(Window* w);
win::WPARAM mouse_key_flags();
std::string text_for_key(win::UINT vk, const std::string& known, bool text_known);
std::string take_key_text(win::DWORD serial);

// -- Default procedure (defproc.cpp) ------------------------------------------------------------------
win::LRESULT default_hit_test(Window* w, win::POINT screen);
void run_move_size_loop(Window* w, win::LRESULT hit, win::POINT start);
void paint_nc(Window* w, win::HDC dc);

// -- Cursors (cursor.cpp) --------------------------------------------------------------------------------
void apply_cursor();                      // shows user_state().cursor over the pointer's window
win::HCURSOR standard_cursor(int id);
void reset_cursors();
const CursorImage* icon_image(win::HICON icon);

// -- Clipboard (clipboard.cpp) ---------------------------------------------------------------------------
void clipboard_window_gone(win::HWND hwnd);
void clipboard_changed_elsewhere();
void reset_clipboard();

// -- Text helpers -------------------------------------------------------------------------------------------
// Copies at most size-1 bytes of text into buffer without splitting a UTF-8
// character, NUL-terminates, returns the bytes copied.
int copy_text(const std::string& text, win::LPSTR buffer, int size);

}  // namespace platform
