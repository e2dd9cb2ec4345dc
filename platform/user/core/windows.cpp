// Creating and destroying windows, their text, their longs (style, user
// data, procedure, id, extra bytes), menus, the start-up show command and
// the display reset.
#include "user/core/internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

using namespace win;

// -- Start-up show command ------------------------------------------------------------
namespace {

// Gives -1 for "no command", because 0 is SW_HIDE. The empty string is refused up front: strtol
// would turn it into 0 with nothing left over, which would read as SW_HIDE. "3" gives 3, "3x"
// gives -1.
int parse_show_command(const char* text) {
  if (text == nullptr || *text == '\0') return -1;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise reject a good number.
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < SW_HIDE || v > SW_FORCEMINIMIZE) return -1;
  return static_cast<int>(v);
}

// A static inside a function, so it is ready when the constructor below runs during static
// initialization.
int& startup_command() {
  static int command = -1;
  return command;
}

// Read once when the library loads, then removed so that the program's own
// children start without it.
struct ReadShowCommand {
  ReadShowCommand() {
    // The text must be parsed before unsetenv, which may invalidate the pointer getenv returned.
    startup_command() = parse_show_command(std::getenv(kShowCommandVariable));
    unsetenv(kShowCommandVariable);
  }
} s_read_show_command;

}  // namespace

// A value out of range clears the command to -1 instead of being clamped.
void set_startup_show_command(int command) {
  startup_command() = (command >= SW_HIDE && command <= SW_FORCEMINIMIZE) ? command : -1;
  user_state().first_show_done = false;
}

int startup_show_command() { return startup_command(); }

void set_menu_hooks(const MenuHooks& hooks) { user_state().menu_hooks = hooks; }

// -- Creation ---------------------------------------------------------------------------
namespace {

int g_cascade = 0;

// Overlapped is the absence of both bits, since WS_OVERLAPPED itself is 0.
bool is_overlapped(DWORD style) { return !(style & (WS_POPUP | WS_CHILD)); }

// x decides for the pair: when it is CW_USEDEFAULT, a given y is overwritten, and cx does the same
// for cy. Windows that are not overlapped get 0 instead of a chosen place or size.
void place_default(Window* w, int& x, int& y, int& cx, int& cy, bool top_level) {
  Screen s = backend().screen();
  int sw = s.primary.right - s.primary.left, sh = s.primary.bottom - s.primary.top;
  bool overlapped = top_level && is_overlapped(w->style);
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
      // Eight steps, then back to the first: with a step of 30 the windows open at 30, 60 and so
      // on up to 240, then at 30 again.
      x = y = step * (1 + g_cascade++ % 8);
    } else {
      x = y = 0;
    }
  } else if (y == CW_USEDEFAULT) {
    y = 0;
  }
  if (cx == CW_USEDEFAULT) {
    if (overlapped) {
      // On a 1920 x 1080 primary screen this gives 1440 x 810.
      cx = sw * 3 / 4;
      cy = sh * 3 / 4;
    } else {
      cx = cy = 0;
    }
  } else if (cy == CW_USEDEFAULT) {
    cy = 0;
  }
}

// Climbs from the parent upwards and stops after the first window that is top-level or has
// WS_EX_NOPARENTNOTIFY. A grandchild's event thus reaches its parent and then the top-level
// window. The low word carries the event, the high word the child's id.
void notify_parent(Window* w, UINT event) {
  if (!w->is_child() || (w->ex_style & WS_EX_NOPARENTNOTIFY)) return;
  for (Window* p = w->parent; p != nullptr && p->alive; p = p->parent) {
    send_message(p, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(w->id)),
                 reinterpret_cast<LPARAM>(w->handle));
    if (!p->is_child() || (p->ex_style & WS_EX_NOPARENTNOTIFY)) break;
  }
}

void free_window(Window* w);

// WM_DESTROY to the window, then its children (each destroyed in turn),
// then WM_NCDESTROY once the children are gone.
void destroy_tree(Window* w) {
  w->destroying = true;
  send_message(w, WM_DESTROY, 0, 0);
  // Handles are collected first because handlers can destroy or move siblings while the loop runs.
  // Each one is looked up again and skipped if it is gone or now has another parent.
  std::vector<HWND> kids;
  for (Window* c : w->children) kids.push_back(c->handle);
  for (HWND k : kids)
    if (Window* c = own_window(k); c != nullptr && c->parent == w) {
      c->destroying = true;
      destroy_tree(c);
    }
  // The handle still resolves during this message; free_window ends that right after. For P with
  // child C and grandchild G the order is WM_DESTROY to P, C, G, then WM_NCDESTROY to G, C, P.
  send_message(w, WM_NCDESTROY, 0, 0);
  free_window(w);
}

// Sends no messages itself. It removes every reference to the window from the shared state, then
// from its parent and the top-level list, and releases it last because the steps before still read
// its fields.
void free_window(Window* w) {
  UserState& s = user_state();
  HWND h = w->handle;
  if (s.focus == h) s.focus = nullptr;
  if (s.capture == h) {
    s.capture = nullptr;
    // The grab is given up while the native window still exists; it is destroyed further down.
    if (w->top) backend().grab_pointer(w->top->native, false);
  }
  if (s.active == h) s.active = nullptr;
  if (s.last_click.hwnd == h) s.last_click = ClickMemory{};
  kill_timers_of(h);
  drop_messages_for(h);
  clipboard_window_gone(h);
  forget_dcs_of(w);
  if (w->parent != nullptr) {
    auto& sib = w->parent->children;
    auto it = std::find(sib.begin(), sib.end(), w);
    if (it != sib.end()) sib.erase(it);
  }
  for (Window* c : w->children) c->parent = nullptr;  // already freed by destroy_tree
  w->children.clear();
  if (w->top) {
    // A menu still attached to a top-level window goes with it. For a child the menu argument was
    // only an id, so there is nothing to destroy.
    if (w->menu != nullptr && s.menu_hooks.destroy) s.menu_hooks.destroy(w->menu);
    remove_toplevel(w);
    backend().destroy_window(w->top->native);
    for (Window* o : toplevel_order())
      if (o->top->last_active_popup == h) o->top->last_active_popup = nullptr;
  }
  release_window(w);
}

// A child's parent window (a child of the desktop becomes a top-level
// window instead) or a top-level window's owner (the root of the window
// given). False when the window given is not one of this process's.
bool resolve_parent(DWORD& style, HWND parent, Window*& parent_w, HWND& owner) {
  if (style & WS_CHILD) {
    // A null parent fails here too, so WS_CHILD without a parent makes no window.
    parent_w = own_window(parent);
    if (parent_w == nullptr) return false;
    if (parent_w->desktop) {
      parent_w = nullptr;
      // The style is a reference, so create_window sees the bit gone and treats the window as
      // top-level from then on.
      style &= ~WS_CHILD;
    }
  } else if (parent != nullptr) {
    Window* p = own_window(parent);
    if (p == nullptr) return false;
    // Naming a button as the parent of a dialog makes the top-level window around the button the
    // owner. The desktop as parent means no owner.
    if (!p->desktop) owner = root_of(p)->handle;
  }
  return true;
}

// A new top-level window: topmost when asked or when its owner is, with its
// native window from the display, on top of its band.
void open_toplevel(Window* w, LPCSTR caption) {
  w->top = std::make_unique<TopLevel>();
  Window* ow = own_window(w->owner);
  w->top->topmost = (w->ex_style & WS_EX_TOPMOST) || (ow && ow->top && ow->top->topmost);
  // Writes an inherited topmost state back, so that GWL_EXSTYLE reports it although the caller did
  // not ask for it.
  if (w->top->topmost) w->ex_style |= WS_EX_TOPMOST;
  update_insets(w);
  WindowSpec plan;
  plan.rect = native_rect(w);
  // Only the native window gets the caption here; the window's procedure receives it through
  // lpszName in the creation messages. An integer resource counts as no caption.
  plan.caption = caption && !IS_INTRESOURCE(caption) ? caption : "";
  plan.class_name = w->cls->name;
  plan.decoration = decoration_for(w->style);
  plan.kind = kind_for(w->style, w->ex_style, w->owner != nullptr);
  plan.owner = (ow && ow->top) ? ow->top->native : 0;
  plan.topmost = w->top->topmost;
  w->top->native = backend().create_window(plan);
  // Must follow the line above, because the window is entered under top->native.
  register_native(w);
  w->top->normal_rect = w->rect;
  resize_surface(w);
  insert_toplevel(w);
}

// WM_NCCREATE, WM_CREATE, the first WM_SIZE and WM_MOVE and the parent's
// notification. False when the window refused to be made (it is destroyed)
// or was destroyed meanwhile.
bool send_create_messages(Window* w, CREATESTRUCT& cs) {
  // The handle is kept because any message below can destroy the window. After each such step it
  // is looked up again before `w` is used.
  HWND hwnd = w->handle;
  if (!send_message(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Window* d = own_window(hwnd); d != nullptr) {
      // Set first so that DestroyWindow called from the WM_NCDESTROY handler is refused. A window
      // that refuses WM_NCCREATE gets no WM_DESTROY.
      d->destroying = true;
      send_message(d, WM_NCDESTROY, 0, 0);
      if (d->alive) free_window(d);
    }
    return false;
  }
  if (own_window(hwnd) == nullptr) return false;
  // The WM_NCCREATE handler can have changed the style through SetWindowLongPtr, so insets and
  // native geometry are worked out again before WM_CREATE.
  update_insets(w);
  if (w->top) sync_native_geometry(w);
  if (send_message(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // From WM_CREATE on the window counts as made, so a refusal takes the full destroy path with
    // WM_DESTROY and its children. If the handler has already begun that, it is not started twice.
    if (Window* d = own_window(hwnd); d != nullptr && !d->destroying) DestroyWindow(hwnd);
    return false;
  }
  if (own_window(hwnd) == nullptr) return false;
  send_move_size(w, false, true);
  send_move_size(w, true, false);
  if (own_window(hwnd) == nullptr) return false;
  notify_parent(w, WM_CREATE);
  if (own_window(hwnd) == nullptr) return false;
  if (w->top) push_size_limits(w);
  return own_window(hwnd) != nullptr;
}

// WS_VISIBLE (with WS_MAXIMIZE or WS_MINIMIZE) at creation shows the window.
void show_created(Window* w, DWORD show_bits) {
  if (!(show_bits & WS_VISIBLE)) return;
  if (w->top) {
    int cmd = (show_bits & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
              : (show_bits & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                          : SW_SHOW;
    show_window(w, cmd);
  } else {
    // For a child only the visible flag changes: position, size, order and activation stay as they
    // are.
    set_window_pos(w, nullptr, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

// The class and the parent are settled before a slot is taken, so those failures leave nothing to
// undo. Later refusals are cleaned up by send_create_messages, and null is returned for them as
// well.
HWND create_window(DWORD ex_style, LPCSTR class_name, LPCSTR caption, DWORD style, int x, int y,
                   int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  auto cls = find_class(class_name, instance);
  if (!cls) return nullptr;
  Window* parent_w = nullptr;
  HWND owner = nullptr;
  if (!resolve_parent(style, parent, parent_w, owner)) return nullptr;
  bool top_level = parent_w == nullptr;
  if (top_level && is_overlapped(style)) style |= WS_CAPTION | WS_CLIPSIBLINGS;

  Window* w = alloc_window();
  if (w == nullptr) return nullptr;
  HWND hwnd = w->handle;
  // The show bits are held back from w->style, so the window stays hidden during its creation
  // messages; show_created applies them at the end. CREATESTRUCT still carries them.
  DWORD show_bits = style & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->cls = cls;
  w->proc = cls->proc;
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->ex_style = ex_style;
  w->instance = instance;
  w->parent = parent_w;
  w->owner = owner;
  w->extra.assign(static_cast<std::size_t>(cls->wnd_extra), 0);
  if (top_level)
    w->menu = menu;
  else
    w->id = reinterpret_cast<UINT_PTR>(menu);
  place_default(w, x, y, cx, cy, top_level);
  // The bounds keep x + cx from overflowing: the largest sum is 2^24 + 2^24 = 2^25. Negative sizes
  // become 0. The default marker has to be replaced before this point, or it would be clamped like
  // an ordinary number.
  cx = std::clamp(cx, 0, 1 << 24);
  cy = std::clamp(cy, 0, 1 << 24);
  x = std::clamp(x, -(1 << 24), 1 << 24);
  y = std::clamp(y, -(1 << 24), 1 << 24);
  w->rect = RECT{x, y, x + cx, y + cy};

  if (top_level) {
    open_toplevel(w, caption);
  } else {
    update_insets(w);
    parent_w->children.push_back(w);  // new children go to the bottom: creation order is tab order
  }

  // The position and size are the resolved ones, not CW_USEDEFAULT. The style includes what was
  // added or removed above, while the parent is the one the caller gave.
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = cx;
  cs.cy = cy;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = caption;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  if (!send_create_messages(w, cs)) return nullptr;
  invalidate_all(w, true);
  invalidate_nc(w);
  show_created(w, show_bits);
  // Showing runs procedures that may destroy the window, so success is judged by the handle.
  return own_window(hwnd) ? hwnd : nullptr;
}

// False means that the desktop was asked for or destruction is already under way. True also covers
// a window that a handler destroyed during one of the steps, which is why the handle is checked
// after each step that can run procedures.
bool destroy_window(Window* w) {
  if (w->destroying || w->desktop) return false;
  HWND hwnd = w->handle;
  w->destroying = true;
  if (w->top) {
    // Windows this one owns go first.
    std::vector<HWND> owned;
    // Handles are collected first because each destruction changes the list being walked.
    for (Window* o : toplevel_order())
      if (o->owner == hwnd) owned.push_back(o->handle);
    for (HWND o : owned)
      if (Window* ow = own_window(o)) destroy_window(ow);
  }
  if (own_window(hwnd) == nullptr) return true;
  if (w->visible_flag()) {
    w->destroying = false;  // the hide is an ordinary SetWindowPos
    set_window_pos(w, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (own_window(hwnd) == nullptr) return true;
    // Set again after the hide, so that the messages below cannot start a second destruction.
    w->destroying = true;
  }
  if (user_state().active == hwnd) deactivate_for(w);
  if (own_window(hwnd) == nullptr) return true;
  focus_lost_with(w);
  release_capture_of(w);
  notify_parent(w, WM_DESTROY);
  if (own_window(hwnd) == nullptr) return true;
  destroy_tree(w);
  return true;
}

// The surface belongs to the window and goes with it, so the pointer must not be kept. Child
// windows have none of their own and give null.
const Surface* window_surface(HWND hwnd) {
  Window* w = own_window(hwnd);
  return (w && w->top) ? &w->top->surface : nullptr;
}

NativeId native_window(HWND hwnd) {
  Window* w = own_window(hwnd);
  return (w && w->top) ? w->top->native : 0;
}

void reset_window_system() {
  drop_all_windows();
  // The hooks must be copied out before the state is replaced, since they are installed through
  // set_menu_hooks and nothing here would set them again.
  MenuHooks hooks = user_state().menu_hooks;
  user_state() = UserState{};
  user_state().menu_hooks = hooks;
  reset_classes();
  reset_cursors();
  reset_clipboard();
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR caption, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param) {
  return create_window(ex_style, class_name, caption, style, x, y, width, height, parent, menu,
                       instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = own_window(hwnd);
  if (w == nullptr) return FALSE;
  return destroy_window(w) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  // Terminated before anything can fail, so a caller that ignores the result still finds an empty
  // string.
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  Window* w = find_window(hwnd);
  if (w == nullptr || buffer == nullptr || size <= 0) return 0;
  if (w->foreign) {
    NativeWindowInfo info;
    if (!backend().describe_window(w->foreign_native, info)) return 0;
    return copy_text(info.caption, buffer, size);
  }
  // The window's own text comes from its procedure, so a procedure that answers WM_GETTEXT itself
  // decides what is returned. For a foreign window the backend is asked instead.
  return static_cast<int>(send_message(w, WM_GETTEXT, static_cast<WPARAM>(size),
                                       reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return 0;
  if (w->foreign) {
    NativeWindowInfo info;
    if (!backend().describe_window(w->foreign_native, info)) return 0;
    return static_cast<int>(info.caption.size());
  }
  return static_cast<int>(send_message(w, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  Window* w = own_window(hwnd);
  if (w == nullptr) return FALSE;
  return send_message(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = own_window(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // One index serves both relations: the parent for a child, the owner for a top-level window.
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->ex_style);
    case GWLP_USERDATA: return w->user_data;
  }
  // The whole value must fit. With 16 extra bytes and an 8-byte LONG_PTR, index 8 is the last one
  // accepted, as 9 + 8 = 17 is too far. The bytes are copied because the offset need not be
  // aligned.
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = own_window(hwnd);
  if (w == nullptr) return 0;
  // Read before anything is changed; this is the value returned, and a program that replaces the
  // procedure needs it for CallWindowProc.
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
      // Sets only the owner of a top-level window. A child keeps its parent, and the call merely
      // returns it.
      if (!w->parent) {
        Window* o = own_window(reinterpret_cast<HWND>(value));
        w->owner = o ? root_of(o)->handle : nullptr;
      }
      return old;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); return old;
    case GWLP_USERDATA: w->user_data = value; return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      STYLESTRUCT ss;
      ss.styleOld = index == GWL_STYLE ? w->style : w->ex_style;
      ss.styleNew = static_cast<DWORD>(value);
      // The handler may edit ss.styleNew, and the edited value is the one stored below.
      send_message(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      if (!w->alive) return old;
      if (index == GWL_STYLE) {
        // Visibility changes only through ShowWindow and SetWindowPos.
        w->style = (ss.styleNew & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
      } else {
        w->ex_style = ss.styleNew;
      }
      send_message(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      return old;
    }
  }
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  return 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
  return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

// Runs the procedure given, not the window's current one, so a replacement can pass messages on
// without calling itself. With no live window of this process the call is made directly, outside
// the nesting count.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* w = own_window(hwnd);
  if (proc == nullptr) return 0;
  if (w == nullptr) return proc(hwnd, msg, wparam, lparam);
  return call_procedure(w, proc, msg, wparam, lparam);
}

HMENU GetMenu(HWND hwnd) {
  Window* w = own_window(hwnd);
  return (w != nullptr && !w->parent) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = own_window(hwnd);
  // The desktop window has no parent but also no TopLevel, so the last test turns it away.
  if (w == nullptr || w->parent || !w->top) return FALSE;
  // The former menu is only detached and stays the caller's to destroy; free_window destroys just
  // the one attached at the end.
  w->menu = menu;
  // A menu bar takes room from the client area, so the frame is announced as changed without
  // moving or resizing the window.
  set_window_pos(w, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

}  // namespace win
