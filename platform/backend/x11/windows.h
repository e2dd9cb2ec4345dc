// Top-level X windows: creating ours with the hints a window manager reads
// (names, class, process, decorations, type, owner, "above" state), and
// the operations that also work on another client's window (enumeration
// in stacking order, title, class, process, geometry with the frame,
// z-order, restore, activation).
//
// A captioned window that a window manager frames has its client area as
// its X window; the manager's frame around it is measured through
// _NET_FRAME_EXTENTS. Every other window (no caption, popups, every window
// when no manager runs) has its whole outer rectangle as its X window and
// the platform paints its frame (X11Backend::frame_for); such windows ask
// the manager for no decorations, so their frame extents are zero and the
// outer rectangle below is the X window. Every operation is correct with
// and without a window manager.
#pragma once

#include "backend/x11/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::x11 {

enum class WindowKind {
  Normal,     // an application window
  Dialog,     // transient for its owner
  Utility,    // a tool window
  Tooltip,    // override-redirect, placed by us
  PopupMenu,  // override-redirect, placed by us
};

struct WindowHints {
  std::string title;       // UTF-8
  std::string res_name;    // WM_CLASS instance (the program)
  std::string res_class;   // WM_CLASS class (the platform's class name)
  WindowKind kind = WindowKind::Normal;
  bool caption = true;     // title bar and border from the window manager
  bool own_caption = false;  // a caption the platform draws: the functions still follow the style
  bool sizable = true;     // resize handles
  bool minimize = true;    // minimise button
  bool maximize = true;    // maximise button
  bool topmost = false;    // _NET_WM_STATE_ABOVE
  bool skip_taskbar = false;
  Window owner = None;     // WM_TRANSIENT_FOR
  long event_mask = 0;     // added to the mask every window gets
};

struct Extents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Creates an unmapped top-level window whose client area is (x, y, w, h)
// in root coordinates, with every hint set before the first map: titles,
// WM_CLASS, _NET_WM_PID, WM_CLIENT_MACHINE, TELVANA_WINDOW, WM_PROTOCOLS
// (delete and ping), _MOTIF_WM_HINTS, window type, transient owner,
// _NET_WM_STATE and static gravity (so that the client area stays where
// it is placed and the frame goes around it).
Window create_toplevel(Connection& c, int x, int y, int w, int h, const WindowHints& hints);

void set_title(Connection& c, Window w, const std::string& utf8);
// Decorations for a window's style; writes _MOTIF_WM_HINTS.
void set_decorations(Connection& c, Window w, const WindowHints& hints);
// _NET_WM_STATE_ABOVE on or off; while mapped it asks the window manager.
void set_topmost(Connection& c, Window w, bool on, bool mapped);

// The frame around w as the window manager reports it; zero without one.
Extents frame_extents(Connection& c, Window w);

// The toplevel client windows of the display, ours and others: the shown
// ones in stacking order from the top, then the hidden ones (a window
// manager gives those no place in its stacking). Override-redirect
// windows and windows without any name, class or mark are left out.
std::vector<Window> list_toplevels(Connection& c);
// The client inside a reparenting window manager's frame (a child of the
// root): the window carrying WM_STATE below it, breadth first, a few levels
// down; None when there is none. An iconified window's frame is unmapped
// and still holds its client.
Window client_in_frame(Connection& c, Window frame);

struct ForeignInfo {
  bool ours = false;      // carries TELVANA_WINDOW
  std::uint32_t pid = 0;  // from TELVANA_WINDOW (ours) or _NET_WM_PID
  bool same_host = false; // WM_CLIENT_MACHINE names this machine
};
ForeignInfo read_info(Connection& c, Window w);

// Outer rectangle (frame included) in root coordinates; nullopt when the
// window is gone.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
std::optional<Rect> outer_rect(Connection& c, Window w);
std::optional<Rect> client_rect(Connection& c, Window w);  // root coordinates

// ICCCM WM_STATE: 0 withdrawn, 1 normal, 3 iconic; nullopt when absent.
std::optional<std::uint32_t> wm_state(Connection& c, Window w);
bool is_iconic(Connection& c, Window w);
bool is_viewable(Connection& c, Window w);
// True when the window manager manages w (it is in the manager's client
// list); without that list, when w is viewable with a WM_STATE.
bool is_managed(Connection& c, Window w);

// Z-order: to the top, to the bottom, or directly below `sibling`. Through
// the window manager when one runs (_NET_RESTACK_WINDOW), else on the
// window itself. With a window manager, a restack below a sibling it does
// not manage (unmapped, gone) is not sent: the manager has no place for
// it, and openbox crashes on such a request.
void raise(Connection& c, Window w);
void lower(Connection& c, Window w);
void restack_below(Connection& c, Window w, Window sibling);

// Maps and de-iconifies; with a window manager also asks it to activate.
void restore(Connection& c, Window w, Time t);
// Gives w the input focus and the top: _NET_ACTIVE_WINDOW with a window
// manager, else raise and XSetInputFocus.
void activate(Connection& c, Window w, Time t);
// Asks the window manager to iconify w (WM_CHANGE_STATE).
void iconify(Connection& c, Window w);

// The owner of w (WM_TRANSIENT_FOR), None when there is none.
Window transient_owner(Connection& c, Window w);

}  // namespace platform::x11
