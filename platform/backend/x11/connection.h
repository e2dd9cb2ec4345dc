// One connection to the X server: the display, its atoms, the hidden
// message window, the event masks we keep on windows of other clients, and
// the process-wide X error policy with scoped error traps.
//
// All X calls of a process happen on its one thread; nothing here locks.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform::x11 {

// Every atom the X11 display uses, interned in one round trip.
#define TELVANA_X11_ATOMS(X)                                                                        \
  X(WM_PROTOCOLS) X(WM_DELETE_WINDOW) X(WM_STATE) X(WM_CHANGE_STATE) X(WM_TAKE_FOCUS)              \
  X(UTF8_STRING) X(COMPOUND_TEXT) X(TEXT)                                                           \
  X(_NET_WM_NAME) X(_NET_WM_PID) X(_NET_WM_PING) X(_NET_WM_STATE) X(_NET_WM_STATE_ABOVE)           \
  X(_NET_WM_STATE_SKIP_TASKBAR) X(_NET_WM_STATE_HIDDEN) X(_NET_WM_STATE_MAXIMIZED_VERT)            \
  X(_NET_WM_STATE_MAXIMIZED_HORZ) X(_NET_WM_WINDOW_TYPE) X(_NET_WM_WINDOW_TYPE_NORMAL)              \
  X(_NET_WM_WINDOW_TYPE_DIALOG) X(_NET_WM_WINDOW_TYPE_UTILITY) X(_NET_WM_WINDOW_TYPE_TOOLTIP)      \
  X(_NET_WM_WINDOW_TYPE_POPUP_MENU) X(_NET_FRAME_EXTENTS) X(_NET_REQUEST_FRAME_EXTENTS)             \
  X(_NET_ACTIVE_WINDOW) X(_NET_SUPPORTING_WM_CHECK) X(_NET_SUPPORTED) X(_NET_WM_USER_TIME)          \
  X(_NET_WM_MOVERESIZE) X(_NET_CLIENT_LIST_STACKING) X(_NET_RESTACK_WINDOW) X(_NET_WORKAREA)        \
  X(_MOTIF_WM_HINTS)                                                                                \
  X(TELVANA_WINDOW) X(TELVANA_SEND) X(TELVANA_REPLY) X(TELVANA_POST) X(TELVANA_TIME)               \
  X(TELVANA_SELECTION) X(TELVANA_PARKED)                                                            \
  X(CLIPBOARD) X(TARGETS) X(TIMESTAMP) X(MULTIPLE) X(SAVE_TARGETS) X(INCR) X(ATOM_PAIR)            \
  X(CLIPBOARD_MANAGER) X(image_png) X(image_bmp)                                                    \
  X(_NET_SYSTEM_TRAY_OPCODE) X(_NET_SYSTEM_TRAY_VISUAL) X(MANAGER) X(_XEMBED) X(_XEMBED_INFO)      \
  X(_XROOTPMAP_ID) X(ESETROOT_PMAP_ID)

struct Atoms {
#define TELVANA_X11_ATOM_FIELD(name) Atom name = None;
  TELVANA_X11_ATOMS(TELVANA_X11_ATOM_FIELD)
#undef TELVANA_X11_ATOM_FIELD
  Atom tray_selection = None;  // _NET_SYSTEM_TRAY_S<screen>
};

// Installs the process-wide error handler (once). The policy: errors that
// come from harmless races with other clients are ignored (list in
// connection.cpp), errors inside an ErrorTrap go to that trap, anything
// else is reported on stderr. No X error ever ends the program.
void install_error_policy();

// Catches the X errors of the requests issued while it lives.
//   ErrorTrap trap(dpy);
//   XShmAttach(dpy, &info);
//   if (trap.failed()) ...      // syncs once, then tells
// Traps nest; an error belongs to the innermost trap that was open when
// its request was issued.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* dpy);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // XSync, then the first error code caught (0: none).
  int sync_error();
  // The first error caught so far, without a round trip: enough after a
  // request that waits for its reply (its error arrives in the reply's place).
  int error_now() const { return m_error; }
  bool failed() { return sync_error() != 0; }

 private:
  friend int handle_x_error(Display*, XErrorEvent*);
  Display* m_dpy;
  unsigned long m_first_serial;
  int m_error = 0;
  ErrorTrap* m_outer = nullptr;
};

class Connection {
 public:
  // Opens the display `name` (null: $DISPLAY). Null when there is none.
  static std::unique_ptr<Connection> open(const char* name = nullptr);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* dpy() const { return m_dpy; }
  int screen() const { return m_screen; }
  Window root() const { return m_root; }
  Visual* visual() const { return m_visual; }
  int depth() const { return m_depth; }
  int screen_width() const { return DisplayWidth(m_dpy, m_screen); }
  int screen_height() const { return DisplayHeight(m_dpy, m_screen); }
  const Atoms& atoms() const { return m_atoms; }

  // A hidden window of ours for replies, selections and server time.
  Window message_window() const { return m_message_window; }
  // This host's name, as written to WM_CLIENT_MACHINE.
  const std::string& host_name() const { return m_host; }
  // True when the server runs on this machine (a local socket), so that
  // shared memory and process ids mean the same on both sides.
  bool is_local() const { return m_local; }
  // True when the server offers MIT-SHM and it works across our
  // connection (a test attach succeeded).
  bool has_shm() const { return m_shm; }
  int shm_completion_event() const { return m_shm_completion; }

  // A fresh server timestamp (one round trip through a property change).
  Time server_time();
  // The latest timestamp seen on user input (0: none yet).
  Time last_user_time() const { return m_user_time; }
  void note_user_time(Time t) {
    if (t != CurrentTime) m_user_time = t;
  }

  // Event masks on windows of other clients: several parts of the display
  // select events on the same foreign window (a message target, the tray,
  // a selection requestor), so the masks are kept as counts per bit.
  void add_foreign_mask(Window w, long mask);
  void remove_foreign_mask(Window w, long mask);
  void forget_foreign(Window w);  // after its DestroyNotify

  // Whether a window manager runs (EWMH check window present) and whether it
  // lists `feature` in _NET_SUPPORTED. Refreshed by refresh_wm_state().
  bool has_window_manager() const { return m_wm_check != None; }
  bool wm_supports(Atom feature) const;
  // Openbox ignores the _MOTIF_WM_HINTS bits that take the minimise and
  // maximise functions away ("don't let mwm hints kill any buttons" in its
  // client.c), so a dialog it frames always offers both.
  bool wm_keeps_title_buttons() const { return m_wm_keeps_buttons; }
  void refresh_wm_state();

 private:
  Connection() = default;
  bool probe_shm();

  Display* m_dpy = nullptr;
  int m_screen = 0;
  Window m_root = None;
  Visual* m_visual = nullptr;
  int m_depth = 0;
  Atoms m_atoms;
  Window m_message_window = None;
  std::string m_host;
  bool m_local = false;
  bool m_shm = false;
  int m_shm_completion = -1;
  Time m_user_time = 0;
  bool m_wm_keeps_buttons = false;
  Window m_wm_check = None;
  std::unique_ptr<Atom[]> m_wm_supported;
  unsigned long m_wm_supported_count = 0;
  struct MaskCount {
    int counts[25] = {};
  };
  std::unordered_map<Window, MaskCount> m_foreign_masks;
};

}  // namespace platform::x11
