// Reading what the root window shows as its background, so that a
// wallpaper of ours can give it back later (see win/wallpaper.h).
#include "backend/x11/desktop.h"

#include "backend/x11/properties.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace platform::x11 {

namespace {

// The pixmap tiled over a w x h picture from the root's origin, as the
// server tiles a background; only the part that reaches the screen is
// read. False when it is gone or of another depth.
bool read_pixmap(Connection& c, Pixmap pm, int w, int h, Surface& out) {
  Display* dpy = c.dpy();
  ErrorTrap trap(dpy);
  Window root_return;
  int x = 0, y = 0;
  unsigned pw = 0, ph = 0, border = 0, depth = 0;
  if (!XGetGeometry(dpy, pm, &root_return, &x, &y, &pw, &ph, &border, &depth) || trap.error_now()) return false;
  if (static_cast<int>(depth) != c.depth() || pw == 0 || ph == 0 || w <= 0 || h <= 0) return false;
  pw = std::min(pw, static_cast<unsigned>(w));
  ph = std::min(ph, static_cast<unsigned>(h));
  XImage* img = XGetImage(dpy, pm, 0, 0, pw, ph, AllPlanes, ZPixmap);
  if (!img || trap.error_now()) {
    if (img) XDestroyImage(img);
    return false;
  }
  // An image of a pixmap carries no channel masks: the screen's visual has them.
  if (!img->red_mask && !img->green_mask && !img->blue_mask) {
    img->red_mask = c.visual()->red_mask;
    img->green_mask = c.visual()->green_mask;
    img->blue_mask = c.visual()->blue_mask;
  }
  std::vector<std::uint32_t> tile(static_cast<std::size_t>(pw) * ph);
  for (unsigned ty = 0; ty < ph; ++ty)
    for (unsigned tx = 0; tx < pw; ++tx)
      tile[static_cast<std::size_t>(ty) * pw + tx] =
          unpack_pixel(img, XGetPixel(img, static_cast<int>(tx), static_cast<int>(ty)));
  XDestroyImage(img);
  out.resize(w, h);
  for (int sy = 0; sy < h; ++sy) {
    const std::uint32_t* src = tile.data() + static_cast<std::size_t>(static_cast<unsigned>(sy) % ph) * pw;
    std::uint32_t* dst = out.row(sy);
    for (int sx = 0; sx < w; ++sx) dst[sx] = src[static_cast<unsigned>(sx) % pw];
  }
  return true;
}

// A root without a background pixmap property shows a plain colour (or a
// pattern the property does not name): a one-pixel window that takes its
// background from the root shows it, and is gone again at once.
bool read_root_colour(Connection& c, int w, int h, Surface& out) {
  Display* dpy = c.dpy();
  ErrorTrap trap(dpy);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixmap = ParentRelative;
  Window probe = XCreateWindow(dpy, c.root(), 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixmap, &a);
  XMapRaised(dpy, probe);
  XClearWindow(dpy, probe);
  XImage* img = XGetImage(dpy, probe, 0, 0, 1, 1, AllPlanes, ZPixmap);
  XDestroyWindow(dpy, probe);
  bool failed = trap.sync_error() != 0 || !img;
  std::uint32_t colour = img ? unpack_pixel(img, XGetPixel(img, 0, 0)) : 0;
  if (img) XDestroyImage(img);
  if (failed) return false;
  out.resize(w, h);
  std::fill(out.pixels.begin(), out.pixels.end(), colour);
  return true;
}

}  // namespace

bool Desktop::read_background(Surface& picture) {
  picture = Surface{};
  Display* dpy = m_c.dpy();
  Window root = m_c.root();
  auto shown = read_card32_one(dpy, root, m_c.atoms()._XROOTPMAP_ID, XA_PIXMAP);
  auto ours = read_card32_one(dpy, root, XInternAtom(dpy, kOwnWallpaperProperty, False), XA_PIXMAP);
  if (shown && *shown != 0 && ours == shown) return true;
  int w = m_c.screen_width(), h = m_c.screen_height();
  if (shown && *shown != 0 && read_pixmap(m_c, static_cast<Pixmap>(*shown), w, h, picture)) return false;
  if (!read_root_colour(m_c, w, h, picture)) picture = Surface{};
  return false;
}

}  // namespace platform::x11
