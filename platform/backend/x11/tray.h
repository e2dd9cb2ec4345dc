// Notification-area icons through the XEmbed system tray: one small
// window per icon, docked into whichever tray owns _NET_SYSTEM_TRAY_S<n>,
// re-docked when a new tray starts, dropped when the tray dies; with no
// tray there is simply no icon. The hint shows as a tooltip window after
// a short hover.
#pragma once

#include "backend/backend.h"
#include "backend/x11/connection.h"
#include "gdi/surface.h"

#include <chrono>
#include <map>
#include <string>

namespace platform::x11 {

class Tray {
 public:
  explicit Tray(Connection& c);
  ~Tray();

  void set(std::uint32_t id, const TrayIconSpec& icon);
  void remove(std::uint32_t id);

  // For the event pump: events of the icon windows, the tray's manager
  // announcements on the root and the tray's destruction. True when
  // consumed; pointer input goes to `sink`.
  bool handle(XEvent& ev, TrayEvents* sink);
  // Tooltip timing; the next deadline (max() when none).
  std::chrono::steady_clock::time_point run_timers();

  Window icon_window(std::uint32_t id) const;
  // Whether w is one of our icon or tooltip windows.
  bool owns(Window w) const;

 private:
  struct Icon {
    TrayIconSpec plan;
    Window window = None;
    bool docked = false;
    Window embedder = None;
    int width = 0, height = 0;
  };
  void locate_tray();
  void dock(Icon& icon);
  void undock_all();
  void paint(Icon& icon);
  void show_tip(const Icon& icon);
  void hide_tip();
  Icon* by_window(Window w);
  void put_picture(Window w, const Surface& picture);

  Connection& m_c;
  std::map<std::uint32_t, Icon> m_icons;
  Window m_owner = None;
  Visual* m_visual = nullptr;  // the tray's visual when it asks for 32-bit ARGB
  int m_depth = 0;
  Colormap m_colormap = None;
  // Tooltip
  Window m_tip = None;
  std::uint32_t m_hover_id = 0;
  bool m_hovering = false;
  int m_hover_x = 0, m_hover_y = 0;
  std::chrono::steady_clock::time_point m_tip_at = std::chrono::steady_clock::time_point::max();
  Surface m_tip_picture;
};

}  // namespace platform::x11
