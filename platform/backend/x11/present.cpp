// Presenting surfaces; see present.h.
#include "backend/x11/present.h"

#include "overlay/overlay.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {

namespace {

// Trims `r` in place to the surface and returns false when nothing is left, so callers can skip
// it. With a width of 40, left -10 and right 50 become 0 and 40; a rectangle starting at 45 ends
// up with left 45 and right 40 and is rejected. All later pixel arithmetic relies on this.
bool clip(win::RECT& r, int width, int height) {
  r.left = std::max<win::LONG>(r.left, 0);
  r.top = std::max<win::LONG>(r.top, 0);
  r.right = std::min<win::LONG>(r.right, width);
  r.bottom = std::min<win::LONG>(r.bottom, height);
  return r.left < r.right && r.top < r.bottom;
}

// What the predicate below needs, passed through Xlib's single untyped argument.
struct SegmentOf {
  ShmSeg seg;
  int type;
};

// The type is tested first because `shmseg` exists only in completion events; reading it from
// another event would give an unrelated value. Xlib forbids predicates from calling Xlib
// functions, hence the event type is looked up beforehand.
Bool is_completion_of(Display*, XEvent* ev, XPointer arg) {
  auto* want = reinterpret_cast<SegmentOf*>(arg);
  return ev->type == want->type && reinterpret_cast<XShmCompletionEvent*>(ev)->shmseg == want->seg;
}

}  // namespace

Presenter::Presenter(Connection& c, Window w) : m_c(c), m_window(w) {
  m_gc = XCreateGC(c.dpy(), w, 0, nullptr);
  XSetGraphicsExposures(c.dpy(), m_gc, False);
  m_shm = c.has_shm();
}

Presenter::~Presenter() {
  release();
  if (m_gc) XFreeGC(m_c.dpy(), m_gc);
}

// Frees both buffers and returns to the state without a size, from which `ensure` can start again.
// It copes with buffers that were never created or only partly set up.
void Presenter::release() {
  Display* dpy = m_c.dpy();
  bool any_shm = false;
  for (Buffer& b : m_buffers) any_shm |= b.image && b.shm.shmaddr;
  // The server may still read a buffer: let it finish before detaching.
  if (any_shm) XSync(dpy, False);
  for (Buffer& b : m_buffers) {
    if (!b.image) continue;
    if (b.shm.shmaddr) {
      XShmDetach(dpy, &b.shm);
      // XDestroyImage frees `data` along with the image. This memory came from shmat, not malloc,
      // so the pointer is cleared first and the segment is detached separately.
      b.image->data = nullptr;
      XDestroyImage(b.image);
      shmdt(b.shm.shmaddr);
    } else {
      std::free(b.image->data);
      b.image->data = nullptr;
      XDestroyImage(b.image);
    }
    b = Buffer{};
  }
  // Makes the server process the detaches before this returns, so its side of the old segments is
  // gone before new ones are made.
  if (any_shm) XSync(dpy, False);
  m_width = m_height = 0;
  copy_changed();
}

// Builds one shared image in steps: image header, segment, our mapping, server attach. Each
// failure undoes the steps before it and leaves `b` empty, so `release` will skip it.
bool Presenter::create_shm_buffer(Buffer& b, int width, int height) {
  Display* dpy = m_c.dpy();
  b.image = XShmCreateImage(dpy, m_c.visual(), static_cast<unsigned>(m_c.depth()), ZPixmap, nullptr, &b.shm,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!b.image) return false;
  // The size comes from the image's own line length, which may include padding, and not from the
  // width.
  b.shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(b.image->bytes_per_line) * b.image->height,
                       IPC_CREAT | 0600);
  if (b.shm.shmid < 0) {
    XDestroyImage(b.image);
    b = Buffer{};
    return false;
  }
  b.shm.shmaddr = b.image->data = static_cast<char*>(shmat(b.shm.shmid, nullptr, 0));
  // shmat reports failure as -1, not null. That value is already stored in `data`, so it has to be
  // cleared before XDestroyImage would free it.
  if (b.shm.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(b.shm.shmid, IPC_RMID, nullptr);
    b.image->data = nullptr;
    XDestroyImage(b.image);
    b = Buffer{};
    return false;
  }
  // Applies to the server's mapping only: it just reads the pixels for a put, while we keep
  // writing through ours.
  b.shm.readOnly = True;
  bool ok;
  {
    // A refused attach arrives as an X error, not as a return value, for example when the server
    // runs on another machine. The trap turns it into a result that can be tested.
    ErrorTrap trap(dpy);
    XShmAttach(dpy, &b.shm);
    ok = !trap.failed();
  }
  // Done after the attach attempt, since not every system lets a segment already marked for
  // removal be attached. From here on the segment cannot outlive the processes using it.
  shmctl(b.shm.shmid, IPC_RMID, nullptr);  // goes when both sides detach
  if (!ok) {
    shmdt(b.shm.shmaddr);
    b.image->data = nullptr;
    XDestroyImage(b.image);
    b = Buffer{};
  }
  return ok;
}

// Makes the buffers match the given size, reusing them when it is unchanged. On a change
// everything is rebuilt, and a kept copy is zeroed and counts as incomplete until a full present.
// False means there is nothing to draw into.
bool Presenter::ensure(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width == m_width && height == m_height && m_buffers[0].image) return true;
  release();
  Display* dpy = m_c.dpy();
  if (m_shm) {
    // Both buffers or neither: if the second fails, the first is released too, and the plain path
    // below uses only buffer 0.
    if (!create_shm_buffer(m_buffers[0], width, height) || !create_shm_buffer(m_buffers[1], width, height)) {
      release();
      m_shm = false;  // this window falls back for good
    }
  }
  if (!m_shm) {
    Buffer& b = m_buffers[0];
    b.image = XCreateImage(dpy, m_c.visual(), static_cast<unsigned>(m_c.depth()), ZPixmap, 0, nullptr,
                           static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!b.image) return false;
    b.image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(b.image->bytes_per_line) * height));
    if (!b.image->data) {
      XDestroyImage(b.image);
      b = Buffer{};
      return false;
    }
  }
  const XImage* img = m_buffers[0].image;
  const std::uint32_t one = 1;
  bool little = *reinterpret_cast<const unsigned char*>(&one) == 1;
  // Decides whether rows can be copied with memcpy. Besides masks and byte order, the line length
  // must be exactly four bytes per pixel, because later code uses the width as the row stride:
  // 1366 pixels need 5464 bytes.
  m_direct = img->bits_per_pixel == 32 && img->red_mask == 0xFF0000 && img->green_mask == 0xFF00 &&
             img->blue_mask == 0xFF && (img->byte_order == LSBFirst) == little &&
             img->bytes_per_line == width * 4;
  m_width = width;
  m_height = height;
  m_next = 0;
  if (m_keep_copy) {
    const std::size_t n = static_cast<std::size_t>(width) * height;
    // `assign` alone would keep the old capacity. Going from 1920x1080 (2073600 pixels) to 800x600
    // (480000) is below half, so the storage is given up first.
    if (n < m_copy.capacity() / 2) std::vector<std::uint32_t>().swap(m_copy);  // shrank: memory back
    m_copy.assign(n, 0);
    m_copy_complete = false;
  }
  return true;
}

// Returns a buffer that may be written, starting the search at `m_next` and leaving `m_next` on
// the one returned. Callers flip it after a put, so the two alternate. Without shared memory the
// put copies the pixels, so one buffer is enough.
Presenter::Buffer& Presenter::free_buffer() {
  if (!m_shm) return m_buffers[0];
  for (int k = 0; k < 2; ++k) {
    Buffer& b = m_buffers[(m_next + k) & 1];
    if (!b.busy) {
      m_next = (m_next + k) & 1;
      return b;
    }
  }
  Buffer& b = m_buffers[m_next];
  SegmentOf want{b.shm.shmseg, m_c.shm_completion_event()};
  XEvent ev;
  // Wait for the server to finish reading it, as long as that takes; a
  // completion that never comes (the put failed because the window went
  // away) is settled by a round trip: after XSync every event of earlier
  // requests has arrived.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  // Takes only the matching completion out of the queue; other events stay there for the event
  // pump. The event pump will not see this completion, so `busy` is cleared here instead.
  while (!XCheckIfEvent(m_c.dpy(), &ev, is_completion_of, reinterpret_cast<XPointer>(&want))) {
    if (std::chrono::steady_clock::now() >= give_up) {
      XSync(m_c.dpy(), False);
      XCheckIfEvent(m_c.dpy(), &ev, is_completion_of, reinterpret_cast<XPointer>(&want));
      break;
    }
    // Sleeps until the connection has data, at most 20 ms at a time, so the deadline is checked
    // even when nothing arrives.
    pollfd p{ConnectionNumber(m_c.dpy()), POLLIN, 0};
    poll(&p, 1, 20);
  }
  b.busy = false;
  return b;
}

// Copies one rectangle to the same position in the buffer. `r` must already be clipped;
// `src_stride` counts pixels, not bytes.
void Presenter::copy_rect(const std::uint32_t* src, int src_stride, Buffer& b, const win::RECT& r) {
  int w = r.right - r.left;
  if (m_direct) {
    auto* dst = reinterpret_cast<std::uint32_t*>(b.image->data);
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(dst + static_cast<std::size_t>(y) * m_width + r.left,
                  src + static_cast<std::size_t>(y) * src_stride + r.left, static_cast<std::size_t>(w) * 4);
    return;
  }
  // Any other visual: let Xlib pack each pixel (remote servers of another
  // byte order, 16-bit screens).
  const XImage* img = b.image;
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* s = src + static_cast<std::size_t>(y) * src_stride;
    for (int x = r.left; x < r.right; ++x) {
      std::uint32_t p = s[x];
      unsigned long px = 0;
      // Scales an 8-bit channel down to the mask's width and moves it into place. For mask 0xF800
      // the shift is 11 and the width 5, so 0x80 becomes 0x10 and then 0x8000.
      auto place = [](unsigned long mask, unsigned v) {
        if (!mask) return 0UL;
        int shift = __builtin_ctzl(mask);
        int bits = __builtin_popcountl(mask);
        return (static_cast<unsigned long>(v >> (8 - std::min(bits, 8))) << shift) & mask;
      };
      px = place(img->red_mask, (p >> 16) & 0xFF) | place(img->green_mask, (p >> 8) & 0xFF) |
           place(img->blue_mask, p & 0xFF);
      XPutPixel(b.image, x, y, px);
    }
  }
}

// Sends a rectangle without asking for a completion; `present` uses it for all but its last one.
void Presenter::put(Buffer& b, const win::RECT& r) {
  unsigned w = static_cast<unsigned>(r.right - r.left), h = static_cast<unsigned>(r.bottom - r.top);
  if (m_shm)
    XShmPutImage(m_c.dpy(), m_window, m_gc, b.image, r.left, r.top, r.left, r.top, w, h, False);
  else
    XPutImage(m_c.dpy(), m_window, m_gc, b.image, r.left, r.top, r.left, r.top, w, h);
}

// Copies each damaged rectangle into one buffer, lays the overlay over it there and sends it. The
// kept copy is filled from the surface, not from the buffer, so it stays free of overlay pixels
// and can be composited again.
void Presenter::present(const Surface& surface, std::span<const win::RECT> damage, OverlayReader* overlay,
                        win::POINT origin) {
  // The copies below index by width and height, so a surface with fewer pixels than that would be
  // read past its end.
  if (surface.pixels.size() < static_cast<std::size_t>(surface.width) * surface.height) return;
  if (!ensure(surface.width, surface.height)) return;
  copy_changed();
  Buffer& b = free_buffer();
  long covered = 0;
  bool any = false;
  win::RECT last{};
  for (win::RECT r : damage) {
    if (!clip(r, m_width, m_height)) continue;
    copy_rect(surface.pixels.data(), surface.width, b, r);
    if (m_keep_copy && m_copy.size() == surface.pixels.size()) {
      for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(m_copy.data() + static_cast<std::size_t>(y) * m_width + r.left,
                    surface.row(y) + r.left, static_cast<std::size_t>(r.right - r.left) * 4);
      covered += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    }
    if (overlay && m_direct) {
      auto* px = reinterpret_cast<std::uint32_t*>(b.image->data) + static_cast<std::size_t>(r.top) * m_width + r.left;
      // The overlay works in screen coordinates: with the origin at x 100, a rectangle starting at
      // 20 starts at 120 on the screen.
      win::RECT screen{origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
      overlay->composite(px, r.right - r.left, r.bottom - r.top, m_width, screen);
    }
    // Puts run one rectangle behind the loop, because only after it ends is it known which one is
    // last and must carry the completion request.
    if (any) put(b, last);
    last = r;
    any = true;
  }
  if (!any) return;
  // Only the last put asks for a completion: they complete in order.
  unsigned w = static_cast<unsigned>(last.right - last.left), h = static_cast<unsigned>(last.bottom - last.top);
  if (m_shm) {
    XShmPutImage(m_c.dpy(), m_window, m_gc, b.image, last.left, last.top, last.left, last.top, w, h, True);
    // Set only after a put that requests a completion; otherwise nothing would ever clear it.
    b.busy = true;
    m_next ^= 1;
  } else {
    XPutImage(m_c.dpy(), m_window, m_gc, b.image, last.left, last.top, last.left, last.top, w, h);
  }
  XFlush(m_c.dpy());
  if (m_keep_copy && covered >= static_cast<long>(m_width) * m_height) m_copy_complete = true;
}

// Redraws the plane without the surface. True also covers the cases where nothing needs sending;
// false means that a full present has to come first.
bool Presenter::recomposite(const win::RECT& area, OverlayReader& overlay, win::POINT origin) {
  if (!m_keep_copy || !m_copy_complete || !m_direct) return false;
  win::RECT r = area;
  if (!clip(r, m_width, m_height)) return true;
  OverlayState st = overlay.state();
  auto same = [](const win::RECT& a, const win::RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  // Holds only for the same area and plane position, and only while the overlay is active; a moved
  // or stopped plane goes through the full path.
  if (m_keyless && st.active && same(r, m_keyless_area) && same(st.rect, m_keyless_plane)) return true;
  const std::size_t at = static_cast<std::size_t>(r.top) * m_width + r.left;
  const int cw = r.right - r.left, ch = r.bottom - r.top;
  // The copy's key-coloured runs over the area, kept while copy and area stay.
  if (!m_runs_valid || !same(m_runs_area, r)) {
    m_runs.assign(static_cast<std::size_t>(ch), {});
    m_runs_keyless = true;
    for (int y = 0; y < ch; ++y) {
      const std::uint32_t* row = m_copy.data() + at + static_cast<std::size_t>(y) * m_width;
      std::vector<int>& runs = m_runs[static_cast<std::size_t>(y)];
      // Stores each run as a start and an end, the end exclusive. A row of key, key, other, key
      // gives 0, 2, 3, 4. The top byte is masked off because it carries no colour.
      for (int x = 0; x < cw;) {
        if ((row[x] & 0x00FFFFFFu) != kOverlayKeyPixel) {
          ++x;
          continue;
        }
        int from = x;
        while (x < cw && (row[x] & 0x00FFFFFFu) == kOverlayKeyPixel) ++x;
        runs.insert(runs.end(), {from, x});
        m_runs_keyless = false;
      }
    }
    m_runs_area = r;
    m_runs_valid = true;
  }
  Buffer& b = free_buffer();
  auto* px = reinterpret_cast<std::uint32_t*>(b.image->data) + at;
  win::RECT screen{origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
  // Tracked per buffer: after a change to the copy, each buffer needs one full pass of its own
  // before the shorter run-only update is enough.
  Synced& synced = m_synced[&b - m_buffers];
  if (synced.valid && st.active && same(synced.area, r) && same(synced.plane, st.rect)) {
    // The buffer holds the copy there already: the frame into its key runs.
    overlay.composite_runs(px, cw, ch, m_width, screen, m_runs);
  } else {
    // The kept copy and the frame in one pass into the buffer that goes out.
    overlay.composite_over(m_copy.data() + at, m_width, px, cw, ch, m_width, screen);
    synced = Synced{st.active, r, st.rect};
  }
  // No key colour in the copy there: later frames change nothing here.
  m_keyless = m_runs_keyless && st.active;
  m_keyless_area = r;
  m_keyless_plane = st.rect;
  unsigned w = static_cast<unsigned>(r.right - r.left), h = static_cast<unsigned>(r.bottom - r.top);
  if (m_shm) {
    XShmPutImage(m_c.dpy(), m_window, m_gc, b.image, r.left, r.top, r.left, r.top, w, h, True);
    b.busy = true;
    m_next ^= 1;
  } else {
    XPutImage(m_c.dpy(), m_window, m_gc, b.image, r.left, r.top, r.left, r.top, w, h);
  }
  XFlush(m_c.dpy());
  return true;
}

// Drops everything derived from the copy's contents. It must run whenever the copy or the buffers
// change, or `recomposite` would trust old key runs or skip a needed redraw.
void Presenter::copy_changed() {
  m_keyless = false;
  m_runs_valid = false;
  m_synced[0] = m_synced[1] = Synced{};
}

// Starts with zeros, so the copy is not usable until a present has covered the surface. Before the
// first present there is no size yet, and `ensure` allocates the copy later. Dropping it frees the
// memory as well.
void Presenter::keep_copy(bool keep) {
  if (keep == m_keep_copy) return;
  copy_changed();
  m_keep_copy = keep;
  m_copy_complete = false;
  if (keep && m_width > 0)
    m_copy.assign(static_cast<std::size_t>(m_width) * m_height, 0);
  else
    std::vector<std::uint32_t>().swap(m_copy);
}

// Matches by segment, since other presenters on the connection receive the same event type. False
// lets the caller offer the event elsewhere.
bool Presenter::completion(const XEvent& ev) {
  if (!m_shm || ev.type != m_c.shm_completion_event()) return false;
  const auto& e = reinterpret_cast<const XShmCompletionEvent&>(ev);
  for (Buffer& b : m_buffers)
    if (b.image && b.shm.shmseg == e.shmseg) {
      b.busy = false;
      return true;
    }
  return false;
}

}  // namespace platform::x11
