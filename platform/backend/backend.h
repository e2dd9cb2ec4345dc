// The display backend: the one boundary between the window system and the
// screen it runs on (the in-memory headless display or an X11 server).
//
// Everything a window system does (the window table, z-order of this
// process's windows, child windows, hit testing, focus, capture, timers,
// painting, the move loop) lives above this boundary in platform/user. A
// backend only mirrors top-level windows onto its screen, presents their
// surfaces, waits for and reports input, and reaches windows of other
// processes. The headless backend is small because of that; if it grows,
// logic has leaked below the boundary.
//
// Threading: the core and its backend run on the program's one thread.
// Events are delivered only from inside pump() and message_window(), through
// the Events sink the core installs with set_events().
//
// Coordinates are screen pixels. A native window's rectangle is the part of
// the window the backend shows as one piece (see Frame).
#pragma once

#include <win/base.h>

#include "backend/us_layout.h"
#include "gdi/surface.h"

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using win::POINT;
using win::RECT;

// A backend's name for a top-level window: its X window id on X11. 0 is none.
using NativeId = std::uint64_t;

inline constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();

struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// How a window's outer rectangle (GetWindowRect) relates to what the backend
// shows.
struct Frame {
  // Outer rectangle minus client area, on each side.
  Insets insets;
  // true: the native window is the whole outer rectangle and the platform
  // paints caption and borders into the surface itself (headless).
  // false: the native window is the client area; caption and borders, if
  // any, belong to a window manager, which reports them as insets.
  bool platform_draws = true;
};

// The decorations a window's style asks for; a backend with a window
// manager requests exactly these (none at all for a borderless popup).
struct Decoration {
  bool caption = false;       // WS_CAPTION: title bar
  bool system_menu = false;   // WS_SYSMENU: window menu and close button
  bool minimize_box = false;  // WS_MINIMIZEBOX
  bool maximize_box = false;  // WS_MAXIMIZEBOX
  bool sizable = false;       // WS_THICKFRAME: the user may resize
  bool border = false;        // thin border or dialog frame
};

enum class WindowKind {
  Normal,   // an application window
  Dialog,   // a dialog or message box; transient for its owner
  Utility,  // WS_EX_TOOLWINDOW: no task-bar entry
  Popup,    // menus and tooltips: not managed, never takes focus
};

enum class ShowState { Hidden, Normal, Minimized, Maximized };

struct WindowSpec {
  RECT rect;                // native rectangle, screen coordinates
  std::string caption;      // UTF-8
  std::string class_name;   // the window class, for WM_CLASS and the like
  Decoration decoration;
  WindowKind kind = WindowKind::Normal;
  NativeId owner = 0;       // the owner's native window (transient-for), or 0
  bool topmost = false;     // kept above all non-topmost windows
};

// What a backend knows of any top-level window on its screen, this
// process's or another's.
struct NativeWindowInfo {
  std::string caption;      // UTF-8
  std::string class_name;
  int pid = 0;              // owning process, 0 when unknown
  bool telvana = false;     // made by the platform (of any process): takes messages
  bool visible = false;
  bool minimized = false;
  bool topmost = false;
  RECT rect;                // outer rectangle
  NativeId owner = 0;       // transient-for, or 0
};

enum class MouseAction { Move, Down, Up, Wheel };
enum class MouseButton { None, Left, Right, Middle };

struct MouseInput {
  MouseAction action = MouseAction::Move;
  MouseButton button = MouseButton::None;
  POINT screen;             // pointer position
  int wheel = 0;            // Wheel: multiples of 120, positive away from the user
};

struct KeyInput {
  bool down = true;
  win::UINT vk = 0;         // virtual-key code; VK_PACKET (0xE7) for text alone
  // The text this press types, UTF-8. When text_known is false the core
  // derives it from the key and the shift state with its US layout.
  std::string text;
  bool text_known = false;
};

// A cursor the backend shows over a window: a standard shape by its IDC_
// number (IDC_ARROW = 32512 ...), or an image when standard is 0.
struct CursorImage {
  int standard = 0;
  int width = 0;
  int height = 0;
  POINT hotspot;
  std::vector<std::uint32_t> argb;  // width * height, 0xAARRGGBB, top row first
};

// Clipboard contents as they cross between processes: for each format the
// bytes. CF_TEXT holds UTF-8 without a terminating NUL; CF_DIB a packed
// device-independent bitmap (BITMAPINFOHEADER, colour table, pixels).
struct ClipboardData {
  std::map<win::UINT, std::vector<std::uint8_t>> formats;
};

// A notification-area icon as the shell hands it to the display.
struct TrayIconSpec {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // width * height, 0xAARRGGBB, top row first
  std::string tip;                  // UTF-8 hint, shown as a tooltip; empty: none
};

// The shell's side of the notification area: pointer input on its icons.
class TrayEvents {
public:
  virtual ~TrayEvents() = default;
  // `id` is the one given to tray_set; screen is the pointer position.
  virtual void tray_mouse(std::uint32_t id, const MouseInput& input) = 0;
};

struct Screen {
  RECT primary;             // SM_CXSCREEN/SM_CYSCREEN, origin 0,0
  RECT desktop;             // the virtual desktop over every monitor
};

// The core's side: a backend reports everything through this sink. NativeId
// arguments name this process's windows unless stated otherwise.
class Events {
public:
  virtual ~Events() = default;
  // Pointer input. `window` is the native window under the pointer (or the
  // grabbing window), or 0 when the backend leaves it to the core to find.
  virtual void mouse(NativeId window, const MouseInput& input) = 0;
  // Keyboard input for the focused native window (0: the core's active one).
  virtual void key(NativeId window, const KeyInput& input) = 0;
  // Part of a native window needs showing again (rect in window coordinates).
  virtual void expose(NativeId window, const RECT& rect) = 0;
  // The user or window manager asks the window to close (becomes WM_CLOSE).
  virtual void close_request(NativeId window) = 0;
  // The window manager or user moved or sized the native window.
  virtual void configured(NativeId window, const RECT& rect) = 0;
  // The window manager reports new frame insets (Frame::platform_draws false).
  virtual void frame_changed(NativeId window, const Insets& insets) = 0;
  // Minimised, restored or maximised from outside.
  virtual void state_changed(NativeId window, ShowState state) = 0;
  // The native window gained or lost the keyboard focus.
  virtual void focus(NativeId window, bool gained) = 0;
  // A message from another process for one of this process's windows.
  // `sent`: the sender waits for the result; otherwise it was posted.
  virtual win::LRESULT incoming_message(NativeId window, win::UINT msg, win::WPARAM wparam,
                                        win::LPARAM lparam, bool sent) = 0;
  // Another process changed the clipboard.
  virtual void clipboard_changed() = 0;
};

class Backend {
public:
  virtual ~Backend() = default;

  // The core installs its sink once, before creating any window.
  void set_events(Events* events) { m_events = events; }

  // -- Screen and time --------------------------------------------------
  virtual Screen screen() = 0;
  // Monotonic milliseconds: message times, timers. Headless: the virtual clock.
  virtual std::int64_t now_ms() = 0;
  // Waits until at least one event was delivered or the clock reached
  // `deadline_ms` (kForever: no deadline), then delivers every pending
  // event. pump(now_ms()) only delivers what is already pending.
  virtual void pump(std::int64_t deadline_ms) = 0;

  // -- This process's top-level windows --------------------------------
  // The frame a window with these decorations gets, asked before create.
  // `nominal` is the allowance GetSystemMetrics promises; the default takes
  // it and lets the platform draw it.
  virtual Frame frame_for(const Decoration& decoration, WindowKind kind, const Insets& nominal) {
    (void)decoration, (void)kind;
    return Frame{nominal, true};
  }
  // Creates the native window, hidden. Never returns 0.
  virtual NativeId create_window(const WindowSpec& plan) = 0;
  virtual void destroy_window(NativeId window) = 0;
  // Moves and sizes the native window (screen coordinates).
  virtual void set_geometry(NativeId window, const RECT& rect) = 0;
  virtual void set_caption(NativeId window, std::string_view caption) { (void)window, (void)caption; }
  // The smallest and largest native size the user may size the window to
  // (WM_GETMINMAXINFO); a window manager enforces them while it sizes.
  virtual void set_size_limits(NativeId window, const win::SIZE& min, const win::SIZE& max) {
    (void)window, (void)min, (void)max;
  }
  // Shows `damage` (surface coordinates) of the window's surface. The
  // surface has the native window's size.
  virtual void present(NativeId window, const Surface& surface, std::span<const RECT> damage) = 0;

  // -- Any top-level window (this process's or a foreign one) ----------
  virtual void show(NativeId window, ShowState state, bool activate) = 0;
  // Puts `window` directly below `above` in the stacking order, or on top
  // of everything when `above` is 0, and sets its keep-above state.
  virtual void restack(NativeId window, NativeId above, bool topmost) = 0;
  // Makes the window the active (foreground) window.
  virtual void activate(NativeId window) { (void)window; }
  // Every top-level client window of the screen, hidden ones included,
  // this process's included, from the top of the stacking order down.
  // Empty: the backend knows only this process's windows (the core's own
  // z-order is then the whole truth).
  virtual std::vector<NativeId> list_windows() { return {}; }
  // Fills `info` for a window of list_windows(); false when it is gone.
  virtual bool describe_window(NativeId window, NativeWindowInfo& info) { (void)window, (void)info; return false; }
  // Delivers a message to a foreign window. wait: SendMessage, returns the
  // result; while waiting it passes messages sent to this process to
  // Events::incoming_message. Returns 0 at once for a window that is not
  // the platform's and as soon as the target or its process is gone.
  // !wait: PostMessage, returns non-zero when the message left.
  virtual win::LRESULT message_window(NativeId window, win::UINT msg, win::WPARAM wparam,
                                      win::LPARAM lparam, bool wait) {
    (void)window, (void)msg, (void)wparam, (void)lparam, (void)wait;
    return 0;
  }

  // -- Input helpers ----------------------------------------------------
  // The cursor to show while the pointer is over `window`.
  virtual void set_cursor(NativeId window, const CursorImage& cursor) { (void)window, (void)cursor; }
  // While grabbed, every pointer event goes to `window`, wherever the pointer is
  // (mouse capture, the move loop).
  virtual void grab_pointer(NativeId window, bool grab) { (void)window, (void)grab; }
  // SetCursorPos: moves the pointer (the backend reports the move as input).
  virtual void warp_pointer(POINT screen) { (void)screen; }
  // VkKeyScan for the current keyboard layout: low byte the key, high byte
  // the shift state (1 Shift, 2 Ctrl, 4 Alt), -1 when no key types `ch`.
  virtual win::SHORT vk_key_scan(char32_t ch) { return us_layout_vk_key_scan(ch); }

  // -- Clipboard ----------------------------------------------------------
  // This process now owns the clipboard with these contents; false when the
  // display gave the clipboard to nobody (the contents went nowhere). The
  // default keeps them in memory, which is all one process needs.
  virtual bool clipboard_publish(const ClipboardData& data) {
    m_clipboard = data;
    return true;
  }
  // The clipboard's current contents, whoever owns them.
  virtual ClipboardData clipboard_read() { return m_clipboard; }

  // -- Notification area (platform/shell) --------------------------------
  void set_tray_events(TrayEvents* events) { m_tray_events = events; }
  TrayEvents* tray_events() const { return m_tray_events; }
  // Shows or updates icon `id`. With no notification area on the screen the
  // icon is kept and appears when one starts; that is no error.
  virtual void tray_set(std::uint32_t id, const TrayIconSpec& icon) { m_tray[id] = icon; }
  virtual void tray_remove(std::uint32_t id) { m_tray.erase(id); }
  // The icons set (for tests of the in-memory display).
  const std::map<std::uint32_t, TrayIconSpec>& tray_icons() const { return m_tray; }

  // -- Desktop background (platform/desktop) -----------------------------
  // Shows `image` (0x00RRGGBB) as the desktop background, tiled or centred,
  // and keeps it there after the program ends. Null: the plain default
  // background. False when the display cannot keep it.
  virtual bool set_wallpaper(const Surface* image, bool tiled) {
    m_wallpaper_set = image != nullptr;
    if (image) m_wallpaper = *image;
    m_wallpaper_tiled = tiled;
    m_wallpaper_ours = true;
    return true;
  }
  // What the desktop shows now, so that it can be given back later. True
  // when it is a background set_wallpaper put there (in this process or
  // another one of the platform, while the display runs). Otherwise false,
  // with `picture` the background another program set, at the screen's
  // size, or left empty for the display's plain default background (also
  // when the display cannot read it).
  virtual bool read_desktop_background(Surface& picture) {
    if (m_wallpaper_ours) return true;
    picture = m_wallpaper_set ? m_wallpaper : Surface{};
    return false;
  }
  // While on, this process paints the overlay plane onto the desktop
  // background wherever the background shows the key colour, clipped by
  // every window above it (the video desktop). The capture driver turns it
  // on while its picture runs.
  virtual void overlay_on_desktop(bool on) { m_overlay_on_desktop = on; }

  // -- Other event sources -------------------------------------------------
  // While watched, pump() wakes when `fd` has data to read and calls
  // `ready` (a session bus connection, a pipe). `ready` is not called again
  // while it runs, so a nested message loop inside it cannot re-enter it.
  // A null `ready` ends the watch.
  void watch_descriptor(int fd, std::function<void()> ready);

protected:
  // Waits up to `timeout` for one of the display's own descriptors (`own`,
  // whose revents it fills in) or a watched descriptor to become ready and
  // runs the ready watches. True when a watch ran; what the display's own
  // descriptors say is left to the caller. The limit is to the nanosecond
  // (negative: none), so a timer due at a given moment is woken at it
  // rather than up to a millisecond late.
  bool wait_for_descriptors(std::span<pollfd> own, std::chrono::nanoseconds timeout);

  Events* m_events = nullptr;  // set by the core; backends only call it
  ClipboardData m_clipboard;   // the default in-memory clipboard
  TrayEvents* m_tray_events = nullptr;  // set by the shell
  std::map<std::uint32_t, TrayIconSpec> m_tray;  // the default: icons kept in memory
  Surface m_wallpaper;         // the default: the background kept in memory
  bool m_wallpaper_set = false;
  bool m_wallpaper_tiled = false;
  bool m_wallpaper_ours = false;  // false: no background, or one another program set
  bool m_overlay_on_desktop = false;

private:
  struct Watch {
    std::function<void()> ready;
    bool running = false;
  };
  std::map<int, std::shared_ptr<Watch>> m_watches;
};

// -- Selecting the display --------------------------------------------------
// The display every window of this process uses, chosen on first use:
// the headless display when use_headless_display() was called, the X11
// display when $DISPLAY is set; otherwise the program stops with a message
// that says so.
Backend& backend();
// Makes the process use a fresh headless display of the given size. Tests
// call it before creating windows; calling it again starts over (every
// window of the old display is destroyed first).
void use_headless_display(int width, int height);
// Installs any backend (tests with a backend of their own). Same rules.
void use_backend(std::unique_ptr<Backend> backend);
// True once a display has been chosen.
bool has_backend();

// The window system that runs on the display: every display chosen gets its
// event sink, and it is reset before the display changes. The window core
// installs itself here when the library loads.
struct DisplayClient {
  Events& (*events)() = nullptr;
  void (*reset)() = nullptr;
};
void set_display_client(const DisplayClient& client);

// Made by the display folders (backend/headless, backend/x11). The X11
// factory returns nullptr with a message in `error` when it cannot connect.
std::unique_ptr<Backend> make_headless_backend(int width, int height);
namespace x11 {
std::unique_ptr<Backend> make_x11_backend(std::string& error);
}

}  // namespace platform
