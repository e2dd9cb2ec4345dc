// The root window: the wallpaper as its background pixmap, kept after the
// program ends (the usual root-pixmap properties set, the previous
// setter's retained pixmap freed), and the overlay plane painted onto the
// background where it shows the key colour (the video desktop).
#pragma once

#include "backend/x11/connection.h"
#include "gdi/surface.h"
#include "overlay/overlay.h"

#include <cstdint>
#include <vector>

namespace platform::x11 {

// The background colour where no wallpaper covers the desktop.
inline constexpr std::uint32_t kDesktopColour = 0x008080;

// The root property naming the background pixmap the platform set last
// (XA_PIXMAP): while _XROOTPMAP_ID names the same, the desktop shows a
// wallpaper of ours.
inline constexpr const char* kOwnWallpaperProperty = "TELVANA_WALLPAPER";
// The root property a process sets while it paints the picture onto the root.
inline constexpr const char* kPaintingProperty = "TELVANA_DESKTOP_VIDEO";

// An image pixel as 0x00RRGGBB, by the image's channel masks.
std::uint32_t unpack_pixel(const XImage* img, unsigned long v);

// Fills a w x h desktop picture: `image` tiled from the top-left corner,
// or centred on the desktop colour (null: the colour alone).
std::vector<std::uint32_t> compose_wallpaper(const Surface* image, bool tiled, int w, int h);

class Desktop {
 public:
  explicit Desktop(Connection& c);
  ~Desktop();

  // Sets the root background from a separate connection whose resources
  // outlive the program. False when the server refused.
  bool set_wallpaper(const Surface* image, bool tiled);
  // Backend::read_desktop_background (desktop_background.cpp): a root
  // pixmap of ours, else the one the root-pixmap property names, tiled
  // over the screen, else the root's plain colour.
  bool read_background(Surface& picture);

  // While on, the root carries kPaintingProperty (CARDINAL, this process's
  // id), so that others know a picture is painted there.
  void overlay_on_desktop(bool on);
  bool overlay_on_desktop() const { return m_overlay_on; }
  // False when the background under a plane at `plane` is known to hold no
  // key colour: new frames change nothing on the desktop then.
  bool shows_plane_at(const win::RECT& plane) const;
  // The plane went empty: when the process that painted it onto the root
  // did not take it away (it was killed), the background is shown again
  // wherever no window covers it. Any process of the platform may do it.
  void sweep_left_picture();
  // Paints the plane onto the background (all of it, or `area` only, in
  // screen coordinates). Windows above the root are left alone.
  void paint_overlay(OverlayReader& overlay, const OverlayState& state, const win::RECT* area = nullptr);
  // Root Expose (repaint what the server cleared) and root property
  // changes (a new background). True when consumed.
  bool handle(XEvent& ev, OverlayReader& overlay);

 private:
  bool load_background(const win::RECT& r);

  Connection& m_c;
  bool m_overlay_on = false;
  GC m_gc = nullptr;
  Atom m_painting = None;  // kPaintingProperty
  // The background pixels under the plane, read once per pixmap and place.
  Pixmap m_bg_pixmap = None;
  win::RECT m_bg_rect{};
  std::vector<std::uint32_t> m_bg;
  bool m_bg_has_key = true;  // the key colour is somewhere in m_bg
  bool m_bg_known = false;   // m_bg_has_key holds for m_bg_rect (also with no pixmap at all)
  std::vector<std::uint32_t> m_scratch;
  OverlayState m_last{};
};

}  // namespace platform::x11
