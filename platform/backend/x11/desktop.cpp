// The root window's background and the overlay on it; see desktop.h.
#include "backend/x11/desktop.h"

#include "backend/x11/properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <unistd.h>

namespace platform::x11 {

namespace {

// An image of 0x00RRGGBB pixels in the screen's format (malloc'ed data,
// freed by XDestroyImage).
XImage* make_image(Display* dpy, Visual* visual, int depth, const std::uint32_t* px, int w, int h, int stride) {
  // Data is null and bytes_per_line 0, so Xlib works out the padded row length itself; the buffer
  // can only be sized once the image exists.
  XImage* img = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, static_cast<unsigned>(w),
                             static_cast<unsigned>(h), 32, 0);
  if (!img) return nullptr;
  img->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(img->bytes_per_line) * h));
  if (!img->data) {
    XDestroyImage(img);
    return nullptr;
  }
  const std::uint32_t one = 1;
  bool little = *reinterpret_cast<const unsigned char*>(&one) == 1;
  // Rows can be copied whole only if the server's pixels are 32 bits wide, carry the same channel
  // masks as 0x00RRGGBB and use this machine's byte order. Otherwise each pixel is converted
  // below.
  bool direct = img->bits_per_pixel == 32 && img->red_mask == 0xFF0000 && img->green_mask == 0xFF00 &&
                img->blue_mask == 0xFF && (img->byte_order == LSBFirst) == little;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* s = px + static_cast<std::size_t>(y) * stride;
    if (direct) {
      std::memcpy(img->data + static_cast<std::size_t>(y) * img->bytes_per_line, s, static_cast<std::size_t>(w) * 4);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      // Moves an 8-bit channel into the place its mask gives, dropping low bits the screen lacks.
      // With red mask 0xF800 (5 bits, shift 11), 0xFF becomes 31 and then 0xF800.
      auto place = [](unsigned long mask, unsigned v) -> unsigned long {
        if (!mask) return 0;
        int shift = __builtin_ctzl(mask);
        int bits = __builtin_popcountl(mask);
        return (static_cast<unsigned long>(v >> (8 - std::min(bits, 8))) << shift) & mask;
      };
      std::uint32_t p = s[x];
      XPutPixel(img, x, y, place(img->red_mask, (p >> 16) & 0xFF) | place(img->green_mask, (p >> 8) & 0xFF) |
                               place(img->blue_mask, p & 0xFF));
    }
  }
  return img;
}

}  // namespace

std::uint32_t unpack_pixel(const XImage* img, unsigned long v) {
  auto take = [&](unsigned long mask) -> std::uint32_t {
    if (!mask) return 0;
    int shift = __builtin_ctzl(mask);
    int bits = __builtin_popcountl(mask);
    std::uint32_t c = static_cast<std::uint32_t>((v & mask) >> shift);
    return bits >= 8 ? c >> (bits - 8) : c * 255 / ((1u << bits) - 1);
  };
  return (take(img->red_mask) << 16) | (take(img->green_mask) << 8) | take(img->blue_mask);
}

namespace {

// Read anew from the server at each call, since any client may replace the wallpaper. A missing
// property and a zero id both count as no pixmap.
std::optional<Pixmap> root_pixmap(Connection& c) {
  auto v = read_card32_one(c.dpy(), c.root(), c.atoms()._XROOTPMAP_ID, XA_PIXMAP);
  if (!v || *v == 0) return std::nullopt;
  return static_cast<Pixmap>(*v);
}

}  // namespace

// Always returns w * h pixels. What the image does not cover keeps kDesktopColour, and an image
// that is null, empty or has fewer pixels than its size claims leaves the whole result in that
// colour.
std::vector<std::uint32_t> compose_wallpaper(const Surface* image, bool tiled, int w, int h) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, kDesktopColour);
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->pixels.size() < static_cast<std::size_t>(image->width) * image->height)
    return out;
  int iw = image->width, ih = image->height;
  if (tiled) {
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* src = image->row(y % ih);
      std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * w;
      // The last tile of a row is cut at the edge: with w = 100 and iw = 30, copies start at 0,
      // 30, 60 and 90, and the last one takes 10 pixels.
      for (int x = 0; x < w; x += iw) std::memcpy(dst + x, src, static_cast<std::size_t>(std::min(iw, w - x)) * 4);
    }
    return out;
  }
  // For w = 100, an image 40 wide gets ox = 30 and fills columns 30 to 69. One 140 wide gets ox =
  // -20, so x0 is 0 and copying starts at its column 20.
  int ox = (w - iw) / 2, oy = (h - ih) / 2;  // negative when larger: the middle shows
  for (int y = std::max(0, oy); y < std::min(h, oy + ih); ++y) {
    int x0 = std::max(0, ox), x1 = std::min(w, ox + iw);
    std::memcpy(out.data() + static_cast<std::size_t>(y) * w + x0, image->row(y - oy) + (x0 - ox),
                static_cast<std::size_t>(x1 - x0) * 4);
  }
  return out;
}

Desktop::Desktop(Connection& c) : m_c(c) {
  XGCValues gv{};
  gv.subwindow_mode = ClipByChildren;  // only the uncovered desktop is painted
  gv.graphics_exposures = False;
  m_gc = XCreateGC(c.dpy(), c.root(), GCSubwindowMode | GCGraphicsExposures, &gv);
  m_painting = XInternAtom(c.dpy(), kPaintingProperty, False);
}

Desktop::~Desktop() {
  // Gives back the root event mask and clears the picture while the connection is still usable;
  // does nothing if the overlay is already off.
  overlay_on_desktop(false);
  if (m_gc) XFreeGC(m_c.dpy(), m_gc);
}

bool Desktop::set_wallpaper(const Surface* image, bool tiled) {
  // A connection of its own: RetainPermanent keeps every resource of that
  // connection, so the pixmap outlives us without keeping anything else.
  Display* dpy = XOpenDisplay(DisplayString(m_c.dpy()));
  if (!dpy) return false;
  install_error_policy();
  int screen = DefaultScreen(dpy);
  Window root = RootWindow(dpy, screen);
  int w = DisplayWidth(dpy, screen), h = DisplayHeight(dpy, screen);
  int depth = DefaultDepth(dpy, screen);
  Atom xroot = XInternAtom(dpy, "_XROOTPMAP_ID", False);
  Atom esetroot = XInternAtom(dpy, "ESETROOT_PMAP_ID", False);

  // The previous setter's retained pixmap: free it with its client, but
  // only when both properties agree, the sign that a setter like us made it.
  auto a = read_card32_one(dpy, root, xroot, XA_PIXMAP);
  auto b = read_card32_one(dpy, root, esetroot, XA_PIXMAP);
  if (a && b && *a == *b && *a != 0) {
    ErrorTrap trap(dpy);
    XKillClient(dpy, *a);
    trap.sync_error();
  }

  std::vector<std::uint32_t> px = compose_wallpaper(image, tiled, w, h);
  Pixmap pm = XCreatePixmap(dpy, root, static_cast<unsigned>(w), static_cast<unsigned>(h), static_cast<unsigned>(depth));
  GC gc = XCreateGC(dpy, pm, 0, nullptr);
  bool ok = true;
  // In bands, so that no single request exceeds what the server takes.
  int band = std::max(1, static_cast<int>((1 << 20) / std::max(1, w)));
  for (int y = 0; y < h && ok; y += band) {
    int rows = std::min(band, h - y);
    XImage* img = make_image(dpy, DefaultVisual(dpy, screen), depth, px.data() + static_cast<std::size_t>(y) * w, w,
                             rows, w);
    if (!img) {
      ok = false;
      break;
    }
    XPutImage(dpy, pm, gc, img, 0, 0, 0, y, static_cast<unsigned>(w), static_cast<unsigned>(rows));
    XDestroyImage(img);
  }
  XFreeGC(dpy, gc);
  if (!ok) {
    XFreePixmap(dpy, pm);
    XCloseDisplay(dpy);
    return false;
  }
  std::uint32_t id = static_cast<std::uint32_t>(pm);
  write_card32(dpy, root, xroot, XA_PIXMAP, {&id, 1});
  write_card32(dpy, root, esetroot, XA_PIXMAP, {&id, 1});
  write_card32(dpy, root, XInternAtom(dpy, kOwnWallpaperProperty, False), XA_PIXMAP, {&id, 1});
  XSetWindowBackgroundPixmap(dpy, root, pm);
  XClearWindow(dpy, root);
  XSetCloseDownMode(dpy, RetainPermanent);
  XSync(dpy, False);
  XCloseDisplay(dpy);
  m_bg_pixmap = None;  // re-read under the plane
  m_bg_known = false;
  return true;
}

void Desktop::overlay_on_desktop(bool on) {
  if (on == m_overlay_on) return;
  m_overlay_on = on;
  if (on) {
    // The root's properties went unwatched while off: read it anew.
    m_bg_pixmap = None;
    m_bg_known = false;
    m_c.add_foreign_mask(m_c.root(), ExposureMask | PropertyChangeMask);
    std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    write_card32(m_c.dpy(), m_c.root(), m_painting, XA_CARDINAL, {&pid, 1});
  } else {
    m_c.remove_foreign_mask(m_c.root(), ExposureMask | PropertyChangeMask);
    XDeleteProperty(m_c.dpy(), m_c.root(), m_painting);
    // Give the desktop back its own pixels where the picture was.
    if (m_last.active)
      XClearArea(m_c.dpy(), m_c.root(), m_last.rect.left, m_last.rect.top,
                 static_cast<unsigned>(m_last.rect.right - m_last.rect.left),
                 static_cast<unsigned>(m_last.rect.bottom - m_last.rect.top), False);
    m_last = {};
    XFlush(m_c.dpy());
  }
}

void Desktop::sweep_left_picture() {
  if (m_overlay_on || !read_card32_one(m_c.dpy(), m_c.root(), m_painting, XA_CARDINAL)) return;
  // The painter takes the property away before it empties the plane, so
  // one still there belongs to a painter that ended without doing so. A
  // sweep that overtakes a painter's own clearing only repaints what the
  // background shows anyway.
  XDeleteProperty(m_c.dpy(), m_c.root(), m_painting);
  XClearArea(m_c.dpy(), m_c.root(), 0, 0, 0, 0, False);
  XFlush(m_c.dpy());
}

bool Desktop::shows_plane_at(const win::RECT& plane) const {
  if (!m_overlay_on) return false;
  win::RECT r{std::max<win::LONG>(plane.left, 0), std::max<win::LONG>(plane.top, 0),
              std::min<win::LONG>(plane.right, m_c.screen_width()), std::min<win::LONG>(plane.bottom, m_c.screen_height())};
  bool known = m_bg_known && r.left == m_bg_rect.left && r.top == m_bg_rect.top &&
               r.right == m_bg_rect.right && r.bottom == m_bg_rect.bottom;
  return !known || m_bg_has_key;
}

bool Desktop::load_background(const win::RECT& r) {
  // The pixmap read last stays until the root names another (the
  // PropertyNotify in handle() forgets it), so a frame asks the server
  // nothing here.
  if (m_bg_pixmap != None && r.left == m_bg_rect.left && r.top == m_bg_rect.top && r.right == m_bg_rect.right &&
      r.bottom == m_bg_rect.bottom)
    return true;
  auto pm = root_pixmap(m_c);
  if (!pm) {
    // A plain root: no wallpaper, so no key colour under the picture.
    m_bg_known = true;
    m_bg_has_key = false;
    m_bg_rect = r;
    return false;
  }
  if (*pm == m_bg_pixmap && r.left == m_bg_rect.left && r.top == m_bg_rect.top && r.right == m_bg_rect.right &&
      r.bottom == m_bg_rect.bottom)
    return true;
  int w = r.right - r.left, h = r.bottom - r.top;
  ErrorTrap trap(m_c.dpy());
  XImage* img = XGetImage(m_c.dpy(), *pm, r.left, r.top, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                          ZPixmap);
  if (!img || trap.error_now()) {
    if (img) XDestroyImage(img);
    return false;
  }
  // An image of a pixmap carries no visual, so no channel masks: the
  // screen's visual has them.
  if (!img->red_mask && !img->green_mask && !img->blue_mask) {
    img->red_mask = m_c.visual()->red_mask;
    img->green_mask = m_c.visual()->green_mask;
    img->blue_mask = m_c.visual()->blue_mask;
  }
  m_bg.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m_bg[static_cast<std::size_t>(y) * w + x] = unpack_pixel(img, XGetPixel(img, x, y));
  XDestroyImage(img);
  m_bg_pixmap = *pm;
  m_bg_rect = r;
  m_bg_known = true;
  m_bg_has_key = std::any_of(m_bg.begin(), m_bg.end(), [](std::uint32_t p) { return (p & 0x00FFFFFFu) == kOverlayKeyPixel; });
  return true;
}

void Desktop::paint_overlay(OverlayReader& overlay, const OverlayState& st, const win::RECT* area) {
  if (!m_overlay_on) return;
  win::RECT screen{0, 0, m_c.screen_width(), m_c.screen_height()};
  // Where the picture left, the background comes back.
  if (m_last.active && !area) {
    const win::RECT& o = m_last.rect;
    bool same = st.active && o.left == st.rect.left && o.top == st.rect.top && o.right == st.rect.right &&
                o.bottom == st.rect.bottom;
    if (!same)
      XClearArea(m_c.dpy(), m_c.root(), o.left, o.top, static_cast<unsigned>(o.right - o.left),
                 static_cast<unsigned>(o.bottom - o.top), False);
  }
  if (!area) m_last = st;
  if (!st.active) {
    XFlush(m_c.dpy());
    return;
  }
  win::RECT r{std::max(st.rect.left, screen.left), std::max(st.rect.top, screen.top),
              std::min(st.rect.right, screen.right), std::min(st.rect.bottom, screen.bottom)};
  if (r.left >= r.right || r.top >= r.bottom || !load_background(r)) return;
  // A background with no key colour under the picture shows none of it.
  if (!m_bg_has_key) return;
  win::RECT paint = r;
  if (area) {
    paint.left = std::max(paint.left, area->left);
    paint.top = std::max(paint.top, area->top);
    paint.right = std::min(paint.right, area->right);
    paint.bottom = std::min(paint.bottom, area->bottom);
    if (paint.left >= paint.right || paint.top >= paint.bottom) return;
  }
  int bw = r.right - r.left;
  int w = paint.right - paint.left, h = paint.bottom - paint.top;
  m_scratch.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(m_scratch.data() + static_cast<std::size_t>(y) * w,
                m_bg.data() + static_cast<std::size_t>(paint.top - r.top + y) * bw + (paint.left - r.left),
                static_cast<std::size_t>(w) * 4);
  if (overlay.composite(m_scratch.data(), w, h, w, paint) == 0) return;
  XImage* img = make_image(m_c.dpy(), m_c.visual(), m_c.depth(), m_scratch.data(), w, h, w);
  if (!img) return;
  XPutImage(m_c.dpy(), m_c.root(), m_gc, img, 0, 0, paint.left, paint.top, static_cast<unsigned>(w),
            static_cast<unsigned>(h));
  XDestroyImage(img);
  XFlush(m_c.dpy());
}

bool Desktop::handle(XEvent& ev, OverlayReader& overlay) {
  if (!m_overlay_on || ev.xany.window != m_c.root()) return false;
  if (ev.type == Expose) {
    win::RECT area{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width, ev.xexpose.y + ev.xexpose.height};
    OverlayState st = overlay.state();
    paint_overlay(overlay, st, &area);
    return true;
  }
  if (ev.type == PropertyNotify && ev.xproperty.atom == m_c.atoms()._XROOTPMAP_ID) {
    m_bg_pixmap = None;
    m_bg_known = false;
    return false;  // others may watch root properties too
  }
  return false;
}

}  // namespace platform::x11
