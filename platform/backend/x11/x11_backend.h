// The X11 display: the Backend interface on a real X server.
//
// Index of the pieces (one file each, in this folder):
//   connection   the display, atoms, error policy and traps
//   properties   checked property reads and writes
//   windows      top-level hints, enumeration, operations on any client's window
//   window_cache what we know of every top-level window, kept by events
//   present      damaged rectangles through MIT-SHM or XPutImage, overlay compositing
//   keyboard     key codes, text through the input method, VkKeyScan
//   messages     SendMessage/PostMessage between processes (the wire format)
//   clipboard    the CLIPBOARD selection with image/bmp and image/png
//   tray         the XEmbed notification-area icon and its tooltip
//   desktop      the root window: wallpaper pixmap, overlay on the background
//   x11_backend  this class: the event pump that ties them together
#pragma once

#include "backend/backend.h"
#include "backend/x11/connection.h"
#include "backend/x11/keyboard.h"
#include "backend/x11/messages.h"
#include "backend/x11/present.h"
#include "backend/x11/window_cache.h"
#include "backend/x11/windows.h"
#include "overlay/overlay.h"

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::x11 {

class Clipboard;
class Tray;
class Desktop;

class X11Backend final : public Backend, private MessageHost {
 public:
  // Connects to `display` (null: $DISPLAY); null with a message in `error`.
  static std::unique_ptr<X11Backend> open(const char* display, std::string& error);
  ~X11Backend() override;

  Screen screen() override;
  std::int64_t now_ms() override;
  void pump(std::int64_t deadline_ms) override;

  // Frames: a captioned window under a window manager is framed by the
  // manager (the X window is the client area, insets from
  // _NET_FRAME_EXTENTS). Everything else, and everything without a manager,
  // is framed by the platform at the nominal allowances: the X window is the
  // whole outer rectangle and the core paints border, sizing frame and
  // caption into it and hit-tests them, as on the headless display.
  Frame frame_for(const Decoration& decoration, platform::WindowKind kind, const Insets& nominal) override;
  NativeId create_window(const WindowSpec& plan) override;
  void destroy_window(NativeId window) override;
  // A shown window whose rectangle lies wholly outside the root window is
  // "parked" while a window manager runs: the X window is withdrawn (a
  // manager would pull it back until a strip of it shows) and moved where it
  // was asked to go, and it is mapped again when a move brings any of it
  // back onto the screen. The core keeps its own view: shown, at the place
  // it asked for; the manager's unmap, state and configure notifications
  // for a parked window are not reported. Other processes see it shown
  // (TELVANA_PARKED on the window). Without a manager nothing is parked:
  // the server keeps off-screen windows where they are put. Popups are
  // override-redirect and never pulled back, so they are never parked.
  void set_geometry(NativeId window, const RECT& rect) override;
  void set_caption(NativeId window, std::string_view caption) override;
  void set_size_limits(NativeId window, const win::SIZE& min, const win::SIZE& max) override;
  void present(NativeId window, const Surface& surface, std::span<const RECT> damage) override;

  void show(NativeId window, ShowState state, bool activate) override;
  void restack(NativeId window, NativeId above, bool topmost) override;
  void activate(NativeId window) override;
  std::vector<NativeId> list_windows() override;
  bool describe_window(NativeId window, NativeWindowInfo& info) override;
  win::LRESULT message_window(NativeId window, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
                              bool wait) override;

  void set_cursor(NativeId window, const CursorImage& cursor) override;
  void grab_pointer(NativeId window, bool grab) override;
  void warp_pointer(POINT screen) override;
  win::SHORT vk_key_scan(char32_t ch) override;

  bool clipboard_publish(const ClipboardData& data) override;
  ClipboardData clipboard_read() override;

  void tray_set(std::uint32_t id, const TrayIconSpec& icon) override;
  void tray_remove(std::uint32_t id) override;
  bool set_wallpaper(const Surface* image, bool tiled) override;
  bool read_desktop_background(Surface& picture) override;
  void overlay_on_desktop(bool on) override;

  // For tests and benchmarks.
  Connection& connection() { return *m_c; }
  MessageLink& link() { return *m_link; }
  Clipboard& clipboard_x() { return *m_clipboard_x; }
  bool presents_with_shm() const { return m_c->has_shm(); }
  Window tray_icon_window(std::uint32_t id) const;
  // How often the overlay plane woke the message loop so far.
  std::uint64_t overlay_wakes() const { return m_watch->wakes(); }

 private:
  struct Win {
    Window xid = None;
    Window parent = None;     // the root, or a window manager's frame
    RECT client{};            // screen coordinates
    std::vector<RECT> requested;  // geometry asked for, not yet confirmed
    RECT confirmed{};         // the geometry the server last reported
    ShowState reported = ShowState::Normal;  // the last state told to the core
    Extents frame;
    bool mapped = false;
    bool parked = false;      // shown, withdrawn while wholly off the screen
    bool unpark_on_release = false;  // back on the screen before the manager let it go
    bool topmost = false;
    bool wants_full_copy = false;  // asked the core for a full present for the overlay
    std::unique_ptr<Presenter> presenter;
    platform::WindowKind kind = platform::WindowKind::Normal;
    Cursor cursor = None;
  };
  explicit X11Backend(std::unique_ptr<Connection> c);
  Win* find(NativeId id);
  bool wm_decorates(const Decoration& d, platform::WindowKind kind) const;

  // The event pump, one event at a time; true when the core was told.
  bool handle(XEvent& ev);
  bool handle_window_event(Win& w, XEvent& ev);
  // One handler an event kind; true when the core was told.
  bool on_expose(Win& w, const XExposeEvent& ev);
  void on_configure(Win& w, const XConfigureEvent& ev);
  void on_reparent(Win& w, const XReparentEvent& ev);
  void on_property(Win& w, const XPropertyEvent& ev);
  bool on_focus(Win& w, const XFocusChangeEvent& ev);
  bool on_button(Win& w, const XButtonEvent& ev);
  bool on_motion(Win& w, XEvent& ev);
  bool on_key(Win& w, XKeyEvent& ev);
  bool on_protocol(Win& w, const XClientMessageEvent& ev);
  // show()'s steps. keep_parked: true when the window stays (or goes)
  // parked off the screen and nothing else is to be done.
  void show_foreign(Window xid, ShowState state, bool activate_it);
  bool keep_parked(Win& w, ShowState state);
  void show_hidden(Win& w);
  void show_minimized(Win& w);
  void show_normal(Win& w, ShowState state, bool activate_it);
  void set_map_hints(Window xid, int initial_state, bool input);
  void set_user_time(const Win& w, bool activate_it);
  void request_maximized(const Win& w, bool maximize);
  bool off_screen(const Win& w, const RECT& r) const;
  void park(Win& w);
  // Puts the X window at the rectangle the core gave it (w.client).
  void move_to_client(const Win& w);
  void unpark(Win& w);
  // True when the core has work: a window was asked to repaint itself.
  bool run_timers();
  bool check_overlay();
  // Frames wake this process only while a window of it (or the desktop)
  // shows the plane.
  void update_overlay_interest();
  std::chrono::steady_clock::time_point next_timer() const;
  // Open popups (menus, tooltips, drop-down lists) stay above everything:
  // another client's window that is raised or mapped while one is open
  // is put back below them. Only windows that are not override-redirect
  // count, so two programs' popups never take turns raising themselves.
  void note_popup(Window xid, bool open);
  void keep_popups_above(const XEvent& ev);
  // Without a window manager nobody keeps topmost windows above: when
  // another client's window that is not topmost comes up, ours go over it.
  void keep_topmost_above(const XEvent& ev);

  // MessageHost
  bool is_local(Window w) override;
  std::optional<std::int32_t> perform_sent(Window target, std::uint32_t message, std::uint32_t wparam,
                                           std::int32_t lparam) override;
  bool is_urgent(const XEvent& ev) override;
  void handle_urgent(XEvent& ev) override;
  void foreign_destroyed(Window w) override;

  std::unique_ptr<Connection> m_c;
  std::unique_ptr<MessageLink> m_link;
  std::unique_ptr<Keyboard> m_keyboard;
  std::unique_ptr<Clipboard> m_clipboard_x;
  std::unique_ptr<Tray> m_tray_x;
  std::unique_ptr<Desktop> m_desktop;
  std::unique_ptr<WindowCache> m_cache;
  std::unordered_map<Window, Win> m_windows;
  std::unordered_map<int, Cursor> m_standard_cursors;
  OverlayReader m_overlay;
  OverlayState m_overlay_seen;
  std::unique_ptr<OverlayWatch> m_watch;
  bool m_overlay_due = true;  // the plane changed (or was never looked at)
  // Without a watch (no thread, no inotify) the plane is looked at on a timer.
  std::chrono::steady_clock::time_point m_next_overlay_check{};
  Window m_grab = None;
  std::vector<Window> m_popups;  // our open popups, bottom to top
  std::chrono::steady_clock::time_point m_epoch = std::chrono::steady_clock::now();
  Insets m_learned_frame;   // the last decorated frame the window manager reported
  bool m_learned = false;
};

}  // namespace platform::x11
