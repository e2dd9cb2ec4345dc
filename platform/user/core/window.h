// The window table: every window class and window of this process, and the
// stand-ins for other processes' top-level windows. Private to platform/user.
//
// Lifetime rule: a Window* stays valid memory until the outermost window
// procedure call returns, even when the window is destroyed meanwhile (the
// object is then marked dead and parked); code that calls a procedure and
// then touches the window again must re-check `alive` or look the handle up
// again.
#pragma once

#include <win/user.h>

#include "backend/backend.h"
#include "gdi/surface.h"
#include "user/core/region.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct WindowClass {
  std::string name;
  win::ATOM atom = 0;
  win::UINT style = 0;
  win::WNDPROC proc = nullptr;
  int wnd_extra = 0;
  win::HINSTANCE instance = nullptr;
  win::HICON icon = nullptr;
  win::HICON icon_small = nullptr;
  win::HCURSOR cursor = nullptr;
  win::HBRUSH background = nullptr;
  win::LPCSTR menu_name = nullptr;  // an integer resource or a pointer into menu_name_text
  std::string menu_name_text;
  std::vector<std::uint8_t> class_extra;
  bool system = false;  // found for every instance
};

// State only a top-level window of this process has.
struct TopLevel {
  NativeId native = 0;
  Frame frame;                     // what the backend draws, what the platform draws
  Surface surface;                 // covers the native window
  std::vector<win::RECT> damage;   // surface rectangles painted since the last present
  bool topmost = false;
  ShowState state = ShowState::Normal;  // shown as Hidden while WS_VISIBLE is clear
  NativeId told_above = ~NativeId{0};   // what the backend was last told of the stacking
  bool told_topmost = false;
  win::RECT normal_rect;           // outer rectangle to restore to
  win::HWND last_active_popup = nullptr;
};

struct Window {
  win::HWND handle = nullptr;
  bool alive = true;
  bool desktop = false;            // the desktop window (GetDesktopWindow)
  bool destroying = false;         // DestroyWindow has started on it

  // A foreign window is another process's (or client's) top-level window:
  // only `handle` and `foreign_native` mean anything.
  bool foreign = false;
  NativeId foreign_native = 0;

  std::shared_ptr<WindowClass> cls;
  win::WNDPROC proc = nullptr;
  win::DWORD style = 0;
  win::DWORD ex_style = 0;
  win::HINSTANCE instance = nullptr;
  Window* parent = nullptr;        // null for top-level windows
  win::HWND owner = nullptr;       // top-level windows only
  std::vector<Window*> children;   // z-order, topmost first
  win::RECT rect;                  // outer rectangle: parent client coordinates, or screen
  Insets nc;                       // outer rectangle minus client area
  std::string text;
  win::HMENU menu = nullptr;       // top-level windows
  win::UINT_PTR id = 0;            // child windows (the menu argument of CreateWindow)
  win::LONG_PTR user_data = 0;
  std::vector<std::uint8_t> extra; // cls->wnd_extra bytes

  // Painting: client-area update region in client coordinates.
  Region update;
  bool erase_pending = false;
  bool nc_dirty = false;
  bool internal_paint = false;

  std::unique_ptr<TopLevel> top;   // set for this process's top-level windows

  bool is_child() const { return parent != nullptr; }
  bool visible_flag() const { return (style & win::WS_VISIBLE) != 0; }
  int width() const { return rect.right - rect.left; }
  int height() const { return rect.bottom - rect.top; }
};

// -- Table ------------------------------------------------------------------
// Looks a handle up: this process's live windows and foreign stand-ins.
Window* find_window(win::HWND hwnd);
// This process's live window (not foreign), or null.
Window* own_window(win::HWND hwnd);
Window* alloc_window();             // a fresh slot with a new handle
void release_window(Window* w);     // marks dead; memory parked until safe
void collect_dead_windows();        // frees parked windows when no call is in progress
Window* window_for_native(NativeId native);        // this process's top-level window
Window* foreign_window_for(NativeId native);       // creates the stand-in on first use
std::vector<Window*>& toplevel_order();            // this process's top-levels, topmost first
Window* desktop_window();
void register_native(Window* w);                   // after top->native is set
void drop_all_windows();                           // display reset: forget, send nothing

// Procedure calls go through here: counts nesting for the lifetime rule.
win::LRESULT call_procedure(Window* w, win::WNDPROC proc, win::UINT msg, win::WPARAM wp,
                            win::LPARAM lp);

// Class lookup: instance-specific first, then system and global classes.
std::shared_ptr<WindowClass> find_class(win::LPCSTR name, win::HINSTANCE instance);
void reset_classes();

// The top-level window a window lives in (itself for top-levels).
Window* root_of(Window* w);
// Outer rectangle of w relative to its top-level window's outer top-left.
win::RECT rect_in_root(const Window* w);
// Client origin of w in its top-level window's surface.
win::POINT client_origin_in_surface(const Window* w);
// Client rectangle in the window's own outer coordinates (origin at the outer top-left).
win::RECT client_in_window(const Window* w);
// Screen position of w's outer top-left corner.
win::POINT window_origin_on_screen(const Window* w);
// Screen position of w's client origin.
win::POINT client_origin_on_screen(const Window* w);

}  // namespace platform
