// Setting the root window's background the way other programs do, for
// tests of what a program finds there and gives back: a wallpaper
// program's picture (a pixmap that outlives the connection that made it,
// named by _XROOTPMAP_ID and ESETROOT_PMAP_ID) or xsetroot -solid's plain
// colour (the root's background pixel, no root-pixmap properties).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>

namespace telvana::test {

namespace detail {

inline bool with_root(const std::string& display, const std::function<void(Display*, Window)>& set) {
  Display* dpy = XOpenDisplay(display.c_str());
  if (!dpy) return false;
  Window root = DefaultRootWindow(dpy);
  set(dpy, root);
  XClearWindow(dpy, root);
  XSync(dpy, False);
  XCloseDisplay(dpy);
  return true;
}

inline constexpr const char* kRootPixmapProperties[] = {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"};

}  // namespace detail

// A w x h picture, 0xRRGGBB at each pixel from `at`, tiled by the server;
// false when the display cannot be opened.
inline bool set_root_picture(const std::string& display, int w, int h,
                             const std::function<std::uint32_t(int, int)>& at) {
  return detail::with_root(display, [&](Display* dpy, Window root) {
    Pixmap pm = XCreatePixmap(dpy, root, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              static_cast<unsigned>(DefaultDepth(dpy, DefaultScreen(dpy))));
    GC gc = XCreateGC(dpy, pm, 0, nullptr);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        XSetForeground(dpy, gc, at(x, y));
        XDrawPoint(dpy, pm, gc, x, y);
      }
    XFreeGC(dpy, gc);
    long id = static_cast<long>(pm);
    for (const char* p : detail::kRootPixmapProperties)
      XChangeProperty(dpy, root, XInternAtom(dpy, p, False), XA_PIXMAP, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&id), 1);
    XSetWindowBackgroundPixmap(dpy, root, pm);
    XSetCloseDownMode(dpy, RetainPermanent);
  });
}

// A plain colour; a picture named before is no longer named. False when
// the display cannot be opened.
inline bool set_root_colour(const std::string& display, std::uint32_t colour) {
  return detail::with_root(display, [&](Display* dpy, Window root) {
    for (const char* p : detail::kRootPixmapProperties) XDeleteProperty(dpy, root, XInternAtom(dpy, p, False));
    XSetWindowBackground(dpy, root, colour);
  });
}

}  // namespace telvana::test
