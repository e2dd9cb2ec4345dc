// The window system's internal interface for the rest of the platform: the
// standard controls, dialogs and menus built on top of the core, the shell
// (start-up show command), the displays and the tests.
//
// Programs never include this; they use <win/user.h>.
#pragma once

#include <win/user.h>

#include "backend/backend.h"
#include "gdi/surface.h"

#include <cstdint>

namespace platform {

// -- Start-up show command ---------------------------------------------------
// The environment variable through which a starting program receives its
// start-up show command: a decimal SW_ value (ShellExecute sets it for the
// child). It is read once when the library loads and then removed from the
// environment, so the program's own children do not inherit it.
inline constexpr const char* kShowCommandVariable = "TELVANA_SHOWCMD";
// -1 means none: ShowWindow then always uses the command it is given.
void set_startup_show_command(int command);
int startup_show_command();

// -- System window classes ------------------------------------------------------
// Classes every instance finds ("BUTTON", "STATIC", "EDIT", "LISTBOX",
// "#32770" ...). Register them from a SystemClasses registrar, a static
// object in the file that implements the class:
//   static platform::SystemClasses s_buttons(register_button_class);
// The function runs whenever the window system starts: at first use and
// again after each display reset (which forgets every class).
win::ATOM register_system_class(const win::WNDCLASSEX& wc);
// Most classes differ only in name, procedure, cursor and style:
//   static platform::SystemClasses s_buttons("Button", button_proc);
struct SystemClasses {
  explicit SystemClasses(void (*register_fn)());
  SystemClasses(const char* name, win::WNDPROC proc, win::LPCSTR cursor = win::IDC_ARROW,
                win::UINT style = win::CS_DBLCLKS);
};

// -- Menu hooks ------------------------------------------------------------------
// The window core keeps each top-level window's menu handle and reserves
// SM_CYMENU pixels for its bar; the menu code draws and tracks it.
struct MenuHooks {
  // Draws the bar; `bar` is in window-DC coordinates.
  void (*paint_bar)(win::HWND hwnd, win::HMENU menu, win::HDC window_dc,
                    const win::RECT& bar) = nullptr;
  // The user pressed a button on the bar (screen point) or pressed Alt or
  // F10 (keyboard true): run the menu's tracking loop.
  void (*track_bar)(win::HWND hwnd, win::HMENU menu, win::POINT screen, bool keyboard) = nullptr;
  // A window that had this menu is destroyed: the menu goes with it.
  void (*destroy)(win::HMENU menu) = nullptr;
};
void set_menu_hooks(const MenuHooks& hooks);

// -- Raw input filters -------------------------------------------------------------
// A modal loop that follows the pointer itself (the move and size loop, menu
// tracking) installs a filter while it runs: raw input then reaches the
// filter before it becomes messages (so no WM_NCHITTEST or WM_SETCURSOR is
// sent), while posted messages, timers and painting flow as usual. A filter
// returning false lets the event become a message as normal. The newest
// filter sees events first. Install with the RAII scope.
class InputFilter {
public:
  virtual ~InputFilter() = default;
  virtual bool mouse(const MouseInput& input) = 0;
  virtual bool key(const KeyInput& input) = 0;
};
class InputFilterScope {
public:
  explicit InputFilterScope(InputFilter* filter);
  ~InputFilterScope();
  InputFilterScope(const InputFilterScope&) = delete;
  InputFilterScope& operator=(const InputFilterScope&) = delete;

private:
  InputFilter* m_filter;
};

// -- Loop helpers --------------------------------------------------------------------
// Dispatches every message that is ready now (input, posted, paint, due
// timers) without waiting; returns false when WM_QUIT was met (it stays
// pending for the program's loop).
bool dispatch_pending();
// Deadline of the next timer on the display clock, kForever when none.
std::int64_t next_timer_due();
// Presents every surface painted since its last present.
void flush_presents();
// The display clock (milliseconds).
std::int64_t display_now();

// -- Windows and surfaces --------------------------------------------------------------
// The surface of a top-level window of this process (null otherwise).
const Surface* window_surface(win::HWND hwnd);
NativeId native_window(win::HWND hwnd);

// -- Display life -------------------------------------------------------------------------
// The sink the core gives its backend.
Events& core_events();
// Destroys every window, timer and class and clears the input state; the
// display switch (use_headless_display) calls it before changing backends.
void reset_window_system();

}  // namespace platform
