// The XEmbed tray icon and its tooltip; see tray.h.
#include "backend/x11/tray.h"

#include "backend/x11/properties.h"
#include "gdi/surface.h"

#include <win/gdi.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::x11 {

namespace {

// Keeps one small window per icon id inside the system tray and shows a tooltip beside the icon
// under the pointer. The wanted look of an icon stays in m_icons even while no tray runs, so
// locate_tray followed by dock can rebuild its window whenever a tray appears. Those two share
// m_owner, m_visual and m_colormap, which must describe the current tray before a window is made.
// Events arrive through handle, which repaints, passes mouse input to the sink and sets the
// tooltip deadline; run_timers then opens the tooltip once that deadline has passed.
constexpr long icon_events = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                             EnterWindowMask | LeaveWindowMask | PointerMotionMask;
constexpr long system_tray_request_dock = 0;
constexpr std::uint32_t xembed_mapped = 1;
constexpr auto tip_delay = std::chrono::milliseconds(500);

// Packs 0xRRGGBB into the pixel layout given by the image's channel masks. Each 8-bit channel
// loses its low bits to fit its mask and is then shifted into place. With 5-6-5 masks, 0xFF8000
// gives red 31 << 11, green 32 << 5 and blue 0, together 0xFC00.
unsigned long pack(const XImage* img, std::uint32_t rgb) {
  auto place = [](unsigned long mask, unsigned v) -> unsigned long {
    if (!mask) return 0;
    int shift = __builtin_ctzl(mask);
    int bits = __builtin_popcountl(mask);
    return (static_cast<unsigned long>(v >> (8 - std::min(bits, 8))) << shift) & mask;
  };
  return place(img->red_mask, (rgb >> 16) & 0xFF) | place(img->green_mask, (rgb >> 8) & 0xFF) |
         place(img->blue_mask, rgb & 0xFF);
}

}  // namespace

void Tray::put_picture(Window w, const Surface& pic) {
  Display* dpy = m_c.dpy();
  if (pic.width <= 0 || pic.height <= 0) return;
  XImage* img = XCreateImage(dpy, m_c.visual(), static_cast<unsigned>(m_c.depth()), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(pic.width), static_cast<unsigned>(pic.height), 32, 0);
  if (!img) return;
  // The buffer has to come from malloc, because XDestroyImage below releases it with free along
  // with the image.
  img->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(img->bytes_per_line) * pic.height));
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) XPutPixel(img, x, y, pack(img, pic.row(y)[x]));
  GC gc = XCreateGC(dpy, w, 0, nullptr);
  XPutImage(dpy, w, gc, img, 0, 0, 0, 0, static_cast<unsigned>(pic.width), static_cast<unsigned>(pic.height));
  XFreeGC(dpy, gc);
  XDestroyImage(img);
  XFlush(dpy);
}

// The root mask is selected before the first look for an owner, so a tray that starts in between
// still reaches handle through its MANAGER message.
Tray::Tray(Connection& c) : m_c(c) {
  c.add_foreign_mask(c.root(), StructureNotifyMask);
  locate_tray();
}

Tray::~Tray() {
  hide_tip();
  for (auto& [id, icon] : m_icons)
    if (icon.window) XDestroyWindow(m_c.dpy(), icon.window);
  if (m_owner) m_c.remove_foreign_mask(m_owner, StructureNotifyMask);
  m_c.remove_foreign_mask(m_c.root(), StructureNotifyMask);
  if (m_colormap) XFreeColormap(m_c.dpy(), m_colormap);
}

// Refreshes everything known about the tray: who owns the selection and whether it wants 32-bit
// windows. It docks nothing itself; without an owner m_owner stays None and dock returns at once.
void Tray::locate_tray() {
  Display* dpy = m_c.dpy();
  if (m_owner) m_c.remove_foreign_mask(m_owner, StructureNotifyMask);
  // Under the grab the owner cannot change between asking and selecting.
  XGrabServer(dpy);
  m_owner = XGetSelectionOwner(dpy, m_c.atoms().tray_selection);
  if (m_owner) m_c.add_foreign_mask(m_owner, StructureNotifyMask);
  XUngrabServer(dpy);
  XFlush(dpy);
  // The old visual is dropped first, so a new tray that names no usable visual gets windows in the
  // default one and not in its predecessor's.
  m_visual = nullptr;
  m_depth = 0;
  if (m_colormap) {
    XFreeColormap(dpy, m_colormap);
    m_colormap = None;
  }
  if (!m_owner) return;
  if (auto id = read_card32_one(dpy, m_owner, m_c.atoms()._NET_SYSTEM_TRAY_VISUAL, XA_VISUALID)) {
    XVisualInfo want{};
    want.visualid = *id;
    int n = 0;
    XVisualInfo* info = XGetVisualInfo(dpy, VisualIDMask, &want, &n);
    // Only a 32-bit TrueColor visual selects the ARGB path, since paint composes its pixels as
    // 0xAARRGGBB there. Anything else leaves m_visual null, which means the default visual and a
    // clip mask.
    if (info && n > 0 && info[0].depth == 32 && info[0].c_class == TrueColor) {
      m_visual = info[0].visual;
      m_depth = 32;
      m_colormap = XCreateColormap(dpy, m_c.root(), m_visual, AllocNone);
    }
    if (info) XFree(info);
  }
}

// Creates the icon's window and asks the tray to adopt it. The icon must have no window on entry,
// because icon.window is overwritten; set checks this and handle calls undock_all first.
void Tray::dock(Icon& icon) {
  if (!m_owner) return;
  Display* dpy = m_c.dpy();
  const Atoms& a = m_c.atoms();
  XSetWindowAttributes wa{};
  wa.event_mask = icon_events;
  unsigned long mask = CWEventMask;
  if (m_visual) {
    // A window whose visual differs from its parent's needs its own colormap and an explicit
    // border pixel. The defaults are copied from the root and would end in BadMatch.
    wa.colormap = m_colormap;
    wa.border_pixel = 0;
    wa.background_pixel = 0;
    mask |= CWColormap | CWBorderPixel | CWBackPixel;
    icon.window = XCreateWindow(dpy, m_c.root(), 0, 0, 22, 22, 0, m_depth, InputOutput, m_visual, mask, &wa);
  } else {
    wa.background_pixmap = ParentRelative;
    mask |= CWBackPixmap;
    icon.window = XCreateWindow(dpy, m_c.root(), 0, 0, 22, 22, 0, CopyFromParent, InputOutput, CopyFromParent,
                                mask, &wa);
  }
  // A provisional size, used until a ConfigureNotify reports the slot the tray really gave.
  icon.width = icon.height = 22;
  // Trays built on GTK give a plug the size its hints ask for, else 1 pixel.
  XSizeHints* size = XAllocSizeHints();
  size->flags = PMinSize | PBaseSize;
  size->min_width = size->min_height = 16;
  size->base_width = size->base_height = 22;
  XSetWMNormalHints(dpy, icon.window, size);
  XFree(size);
  // The two words are the XEmbed version and the flags. The mapped flag asks the embedder to show
  // the window, which is why XMapWindow is not called here.
  std::uint32_t info[2] = {0, xembed_mapped};
  write_card32(dpy, icon.window, a._XEMBED_INFO, a._XEMBED_INFO, info);
  write_utf8(dpy, a, icon.window, a._NET_WM_NAME, icon.plan.tip.empty() ? "Telvana" : icon.plan.tip);
  char res_name[] = "telvana-tray", res_class[] = "Telvana";
  XClassHint cls{res_name, res_class};
  XSetClassHint(dpy, icon.window, &cls);

  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = m_owner;
  ev.xclient.message_type = a._NET_SYSTEM_TRAY_OPCODE;
  ev.xclient.format = 32;
  // The dock request carries a timestamp, the opcode and the window to adopt, in that order.
  ev.xclient.data.l[0] = static_cast<long>(m_c.last_user_time() ? m_c.last_user_time() : CurrentTime);
  ev.xclient.data.l[1] = system_tray_request_dock;
  ev.xclient.data.l[2] = static_cast<long>(icon.window);
  // The tray may have gone since locate_tray, and sending to a dead window raises an X error. On
  // failure the window is destroyed and reset to None, so a later set or a new tray tries again.
  ErrorTrap trap(dpy);
  XSendEvent(dpy, m_owner, False, NoEventMask, &ev);
  if (trap.failed()) {
    XDestroyWindow(dpy, icon.window);
    icon.window = None;
    return;
  }
  icon.docked = true;
}

// Drops the windows but keeps the map entries with their plans, which is what lets handle dock the
// same icons into the next tray.
void Tray::undock_all() {
  hide_tip();
  for (auto& [id, icon] : m_icons) {
    // The dead tray's save-set mapped the icon on the root: away with it.
    if (icon.window) XDestroyWindow(m_c.dpy(), icon.window);
    icon.window = None;
    icon.docked = false;
    icon.embedder = None;
  }
  XFlush(m_c.dpy());
}

// Adds or updates an icon. One without a window is docked, and its first painting comes with the
// Expose event; one that has a window is repainted at once. With no tray running the plan is
// simply kept.
void Tray::set(std::uint32_t id, const TrayIconSpec& plan) {
  auto [it, added] = m_icons.try_emplace(id);
  Icon& icon = it->second;
  icon.plan = plan;
  if (added || !icon.window) {
    dock(icon);
  } else {
    paint(icon);
    // An open tooltip still shows the old text, so it is closed and rendered again, or left closed
    // when the new text is empty.
    if (m_tip && m_hover_id == id) {
      hide_tip();
      if (!plan.tip.empty()) show_tip(icon);
    }
  }
  XFlush(m_c.dpy());
}

void Tray::remove(std::uint32_t id) {
  auto it = m_icons.find(id);
  if (it == m_icons.end()) return;
  // Closing the tooltip also cancels a pending deadline, so neither outlives its icon.
  if (m_hover_id == id) hide_tip();
  if (it->second.window) XDestroyWindow(m_c.dpy(), it->second.window);
  m_icons.erase(it);
  XFlush(m_c.dpy());
}

Tray::Icon* Tray::by_window(Window w) {
  for (auto& [id, icon] : m_icons)
    if (icon.window == w) return &icon;
  return nullptr;
}

// Draws the icon at the current slot size. An ARGB tray receives premultiplied pixels with alpha;
// otherwise a 1-bit mask decides which pixels are drawn over the tray's background.
void Tray::paint(Icon& icon) {
  if (!icon.window || icon.width <= 0 || icon.height <= 0) return;
  Display* dpy = m_c.dpy();
  const TrayIconSpec& s = icon.plan;
  int w = icon.width, h = icon.height;
  // A picture with fewer pixels than its size claims would be read past its end by sample, so it
  // is treated as no picture.
  if (s.width <= 0 || s.height <= 0 || s.argb.size() < static_cast<std::size_t>(s.width) * s.height) {
    XClearWindow(dpy, icon.window);
    return;
  }
  // Fit the picture into the slot the tray gave us, keeping its shape.
  double k = std::min(static_cast<double>(w) / s.width, static_cast<double>(h) / s.height);
  int dw = std::max(1, static_cast<int>(s.width * k)), dh = std::max(1, static_cast<int>(s.height * k));
  int ox = (w - dw) / 2, oy = (h - dh) / 2;
  // Nearest-pixel lookup from slot to source, with transparent 0 in the margins. In the 32x16
  // example, slot pixel (10, 6) maps to source column 10 * 32 / 24 = 13 in row 0.
  auto sample = [&](int x, int y) -> std::uint32_t {
    int sx = x - ox, sy = y - oy;
    if (sx < 0 || sy < 0 || sx >= dw || sy >= dh) return 0;
    return s.argb[static_cast<std::size_t>(sy * s.height / dh) * s.width + static_cast<std::size_t>(sx * s.width / dw)];
  };
  Visual* visual = m_visual ? m_visual : m_c.visual();
  int depth = m_visual ? m_depth : m_c.depth();
  XImage* img = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, static_cast<unsigned>(w),
                             static_cast<unsigned>(h), 32, 0);
  if (!img) return;
  img->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(img->bytes_per_line) * h, 1));
  // One bit per pixel, lowest bit leftmost, each row padded to whole bytes as
  // XCreateBitmapFromData expects. At w = 22 a row takes 3 bytes, and x = 10 is bit 2 of the
  // second byte.
  std::vector<unsigned char> bits(static_cast<std::size_t>((w + 7) / 8) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = sample(x, y);
      unsigned alpha = p >> 24;
      if (m_visual) {
        // Premultiplied ARGB for a compositing tray.
        auto pre = [&](int shift) { return (((p >> shift) & 0xFF) * alpha / 255) << shift; };
        // Each colour is scaled by alpha before it is stored: half-transparent red 0x80FF0000
        // becomes 0x80800000.
        XPutPixel(img, x, y, (static_cast<unsigned long>(alpha) << 24) | pre(16) | pre(8) | pre(0));
      } else {
        XPutPixel(img, x, y, pack(img, p & 0xFFFFFF));
        // A clip mask knows no partial opacity, so pixels are cut at half: alpha 128 is drawn in
        // full, 127 not at all.
        if (alpha >= 128) bits[static_cast<std::size_t>(y) * ((w + 7) / 8) + x / 8] |= static_cast<unsigned char>(1 << (x % 8));
      }
    }
  GC gc = XCreateGC(dpy, icon.window, 0, nullptr);
  Pixmap mask = None;
  if (!m_visual) {
    // The tray's own background shows through the transparent pixels.
    XClearWindow(dpy, icon.window);
    mask = XCreateBitmapFromData(dpy, icon.window, reinterpret_cast<const char*>(bits.data()), static_cast<unsigned>(w),
                                 static_cast<unsigned>(h));
    XSetClipMask(dpy, gc, mask);
  }
  XPutImage(dpy, icon.window, gc, img, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  // The mask can go now because the server handles requests in order and has drawn the image by
  // the time it sees this one.
  if (mask) XFreePixmap(dpy, mask);
  XFreeGC(dpy, gc);
  XDestroyImage(img);  // frees data
}

// The hint as the system we stand in for draws it: black text in its
// small sans font on pale yellow, a thin black frame; drawn with the
// platform's own text, so every letter the hint holds shows.
Surface render_tip(const std::string& text) {
  using namespace win;
  // The tip's size depends on its text, so a one-pixel surface first supplies a device context
  // just for measuring.
  Surface probe;
  probe.resize(1, 1);
  HDC measure = create_surface_dc(&probe, {0, 0}, {RECT{0, 0, 1, 1}});
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  HGDIOBJ old = SelectObject(measure, font);
  SIZE extent{};
  GetTextExtentPoint32(measure, text.c_str(), static_cast<int>(text.size()), &extent);
  // The font is deselected before each context is destroyed and deleted only at the end, because
  // both contexts use it.
  SelectObject(measure, old);
  destroy_surface_dc(measure);
  Surface tip;
  // Leaves 4 pixels at the left and right and 2 above and below, frame included: text of 50x13
  // gives a 58x17 tip.
  int w = std::max<int>(8, extent.cx + 8), h = std::max<int>(8, extent.cy + 4);
  tip.resize(w, h);
  RECT all{0, 0, w, h};
  HDC dc = create_surface_dc(&tip, {0, 0}, {all});
  HBRUSH paper = CreateSolidBrush(RGB(255, 255, 225)), ink = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &all, paper);
  FrameRect(dc, &all, ink);
  old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &all, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  SelectObject(dc, old);
  destroy_surface_dc(dc);
  DeleteObject(paper);
  DeleteObject(ink);
  DeleteObject(font);
  return tip;
}

// Renders the text, places the window beside the icon and maps it. The pixels are put there later,
// when handle sees the window's Expose, so the picture is kept in m_tip_picture.
void Tray::show_tip(const Icon& icon) {
  if (icon.plan.tip.empty() || !icon.window) return;
  Display* dpy = m_c.dpy();
  m_tip_picture = render_tip(icon.plan.tip);
  int w = m_tip_picture.width, h = m_tip_picture.height;
  int ix = 0, iy = 0;
  Window child = None;
  XTranslateCoordinates(dpy, icon.window, m_c.root(), 0, 0, &ix, &iy, &child);
  int sw = m_c.screen_width(), sh = m_c.screen_height();
  // Centres the tip on the icon and pushes it back onto the screen. On a 1920-pixel screen, a
  // 22-pixel icon at 1900 and a 100-pixel tip give 1861, clamped to 1820. The inner max keeps the
  // upper bound from falling below 0, which std::clamp does not allow, when the tip is wider than
  // the screen.
  int x = std::clamp(ix + icon.width / 2 - w / 2, 0, std::max(0, sw - w));
  int y = iy >= sh / 2 ? iy - h - 2 : iy + icon.height + 2;  // above the icon in the lower half
  y = std::clamp(y, 0, std::max(0, sh - h));
  if (!m_tip) {
    XSetWindowAttributes wa{};
    // Keeps the window manager from framing, placing or focusing the tooltip.
    wa.override_redirect = True;
    wa.background_pixmap = None;
    wa.border_pixel = 0;
    wa.event_mask = ExposureMask;
    m_tip = XCreateWindow(dpy, m_c.root(), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                          CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixmap | CWBorderPixel | CWEventMask, &wa);
    std::uint32_t type = static_cast<std::uint32_t>(m_c.atoms()._NET_WM_WINDOW_TYPE_TOOLTIP);
    write_card32(dpy, m_tip, m_c.atoms()._NET_WM_WINDOW_TYPE, XA_ATOM, {&type, 1});
  } else {
    XMoveResizeWindow(dpy, m_tip, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  }
  XMapRaised(dpy, m_tip);
  XFlush(dpy);
}

// The deadline is reset before the early return, so this also cancels a tooltip that is still
// waiting to open.
void Tray::hide_tip() {
  m_tip_at = std::chrono::steady_clock::time_point::max();
  if (!m_tip) return;
  XDestroyWindow(m_c.dpy(), m_tip);
  m_tip = None;
  XFlush(m_c.dpy());
}

bool Tray::handle(XEvent& ev, TrayEvents* sink) {
  Display* dpy = m_c.dpy();
  const Atoms& a = m_c.atoms();
  // MANAGER is announced for other selections too; the second data word names which one, so only
  // our screen's tray counts.
  if (ev.type == ClientMessage && ev.xclient.window == m_c.root() && ev.xclient.message_type == a.MANAGER &&
      ev.xclient.format == 32 && static_cast<Atom>(ev.xclient.data.l[1]) == a.tray_selection) {
    // A new tray: move every icon into it, each in a fresh window.
    undock_all();
    // Has to come before docking, because dock reads the owner, visual and colormap set here.
    locate_tray();
    for (auto& [id, icon] : m_icons) dock(icon);
    XFlush(dpy);
    return true;
  }
  // The owner's window no longer exists, so m_owner is cleared to keep locate_tray and the
  // destructor from removing a mask on it. The icons wait in m_icons for the next MANAGER message.
  if (ev.type == DestroyNotify && m_owner && ev.xdestroywindow.window == m_owner) {
    m_c.forget_foreign(m_owner);
    m_owner = None;
    undock_all();
    return true;
  }
  if (m_tip && ev.xany.window == m_tip) {
    // A count of 0 marks the last of a run of Expose events; the whole picture is drawn once then.
    if (ev.type == Expose && ev.xexpose.count == 0) put_picture(m_tip, m_tip_picture);
    return true;
  }
  Icon* icon = by_window(ev.xany.window);
  if (!icon) return false;
  std::uint32_t id = 0;
  for (auto& [k, v] : m_icons)
    if (&v == icon) id = k;
  // Turns an X button into a MouseInput with screen coordinates. Buttons 4 and 5 replace the given
  // action with Wheel, and a move passes button 0, which leaves the button unset.
  auto pointer = [&](MouseAction action, unsigned button, int x, int y) {
    MouseInput in;
    in.action = action;
    in.screen = {x, y};
    switch (button) {
      case Button1: in.button = MouseButton::Left; break;
      case Button2: in.button = MouseButton::Middle; break;
      case Button3: in.button = MouseButton::Right; break;
      case Button4: in.action = MouseAction::Wheel, in.wheel = 120; break;
      case Button5: in.action = MouseAction::Wheel, in.wheel = -120; break;
      default: break;
    }
    if (sink) sink->tray_mouse(id, in);
  };
  switch (ev.type) {
    case Expose:
      if (ev.xexpose.count == 0) paint(*icon);
      break;
    case ConfigureNotify:
      // ConfigureNotify also comes for plain moves; only a new size calls for scaling the picture
      // again.
      if (ev.xconfigure.width != icon->width || ev.xconfigure.height != icon->height) {
        icon->width = ev.xconfigure.width;
        icon->height = ev.xconfigure.height;
        paint(*icon);
      }
      break;
    case ReparentNotify:
      icon->embedder = ev.xreparent.parent == m_c.root() ? None : ev.xreparent.parent;
      break;
    case ButtonPress:
      m_c.note_user_time(ev.xbutton.time);
      hide_tip();
      m_hovering = false;
      if (ev.xbutton.button == Button4 || ev.xbutton.button == Button5 || ev.xbutton.button <= Button3)
        pointer(MouseAction::Down, ev.xbutton.button, ev.xbutton.x_root, ev.xbutton.y_root);
      break;
    case ButtonRelease:
      m_c.note_user_time(ev.xbutton.time);
      // Wheel buttons send a release as well. It is left out here so that one notch yields one
      // Wheel input.
      if (ev.xbutton.button <= Button3) pointer(MouseAction::Up, ev.xbutton.button, ev.xbutton.x_root, ev.xbutton.y_root);
      break;
    case MotionNotify:
      pointer(MouseAction::Move, 0, ev.xmotion.x_root, ev.xmotion.y_root);
      // Every move restarts the wait, so the tip opens only once the pointer rests: entering at 0
      // ms and moving at 300 ms puts it at 800 ms.
      if (!m_tip && m_hovering) m_tip_at = std::chrono::steady_clock::now() + tip_delay;
      break;
    case EnterNotify:
      m_hovering = true;
      m_hover_id = id;
      m_tip_at = std::chrono::steady_clock::now() + tip_delay;
      break;
    case LeaveNotify:
      m_hovering = false;
      hide_tip();
      break;
    case DestroyNotify:
      if (ev.xdestroywindow.window == icon->window) {
        // With the window cleared, the next set docks the icon afresh.
        icon->window = None;
        icon->docked = false;
      }
      break;
  }
  return true;
}

// Opens the tooltip when it is due and returns the next time to be called. The deadline is cleared
// before show_tip, so an icon without a hint does not leave a past deadline that would fire again
// and again.
std::chrono::steady_clock::time_point Tray::run_timers() {
  if (m_hovering && !m_tip && std::chrono::steady_clock::now() >= m_tip_at) {
    m_tip_at = std::chrono::steady_clock::time_point::max();
    auto it = m_icons.find(m_hover_id);
    if (it != m_icons.end()) show_tip(it->second);
  }
  return m_hovering && !m_tip ? m_tip_at : std::chrono::steady_clock::time_point::max();
}

// None stands for an unknown id as well as for an icon that is not docked.
Window Tray::icon_window(std::uint32_t id) const {
  auto it = m_icons.find(id);
  return it == m_icons.end() ? None : it->second.window;
}

}  // namespace platform::x11

namespace platform::x11 {

bool Tray::owns(Window w) const {
  if (w != None && w == m_tip) return true;
  for (const auto& [id, icon] : m_icons)
    if (icon.window == w) return true;
  return false;
}

}  // namespace platform::x11
