// Putting a window's surface on the screen: only the damaged rectangles,
// through MIT-SHM when the server shares our memory, else through plain
// XPutImage (a remote server). The overlay plane is composited into the
// pixels on the way.
//
// Shared-memory images are double-buffered: a buffer the server may still
// be reading (no ShmCompletion yet) is never written; presenting uses the
// other one, and waits only when both are in flight.
#pragma once

#include "backend/x11/connection.h"
#include "gdi/surface.h"

#include <X11/extensions/XShm.h>

#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class OverlayReader;
}

namespace platform::x11 {

class Presenter {
 public:
  Presenter(Connection& c, Window w);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Shows `damage` (surface coordinates) of `surface`. When `overlay` is
  // given, the plane is composited into the pixels; `screen_origin` is the
  // surface's top-left corner on the screen.
  void present(const Surface& surface, std::span<const win::RECT> damage, OverlayReader* overlay,
               win::POINT screen_origin);

  // Re-puts `area` (surface coordinates) from the copy kept of the surface
  // with the overlay composited anew. False when no copy is kept yet (the
  // caller asks for a full present, after which one is kept).
  bool recomposite(const win::RECT& area, OverlayReader& overlay, win::POINT screen_origin);
  // Keeps (or drops) a copy of the surface so recomposite() can work
  // without the window system repainting. The copy is complete after the
  // next present that covers the whole surface.
  void keep_copy(bool keep);
  bool has_complete_copy() const { return m_copy_complete; }
  // False once a recomposite found no key colour where the plane lies at
  // `plane` (and the copy has not changed since): new frames change nothing
  // in this window.
  bool shows_plane_at(const win::RECT& plane) const {
    return !(m_keyless && plane.left == m_keyless_plane.left && plane.top == m_keyless_plane.top &&
             plane.right == m_keyless_plane.right && plane.bottom == m_keyless_plane.bottom);
  }

  // For the event pump: a ShmCompletion for one of our buffers. True when
  // it was ours.
  bool completion(const XEvent& ev);
  bool uses_shm() const { return m_shm; }

 private:
  struct Buffer {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool busy = false;  // put, no completion yet
  };
  bool ensure(int width, int height);
  void release();
  bool create_shm_buffer(Buffer& b, int width, int height);
  Buffer& free_buffer();
  void put(Buffer& b, const win::RECT& r);
  void copy_rect(const std::uint32_t* src, int src_stride, Buffer& b, const win::RECT& r);

  Connection& m_c;
  Window m_window;
  GC m_gc = nullptr;
  bool m_shm = false;
  bool m_direct = false;  // the image's pixels are 0x00RRGGBB words in our byte order
  int m_width = 0;
  int m_height = 0;
  Buffer m_buffers[2];
  int m_next = 0;
  bool m_keep_copy = false;
  bool m_copy_complete = false;
  std::vector<std::uint32_t> m_copy;  // the surface as last presented
  // The copy holds no key colour over this area (where the plane at
  // m_keyless_plane lies): while none of them changes, the screen holds it
  // already.
  bool m_keyless = false;
  win::RECT m_keyless_area{};
  win::RECT m_keyless_plane{};
  // What each buffer holds in full since the copy last changed: the copy
  // with the frame over `area`, the plane at `plane`. Then only the copy's
  // key-coloured runs there need the next frame.
  struct Synced {
    bool valid = false;
    win::RECT area{}, plane{};
  };
  Synced m_synced[2];
  std::vector<std::vector<int>> m_runs;  // key runs of the copy over m_runs_area, per row
  win::RECT m_runs_area{};
  bool m_runs_valid = false;
  bool m_runs_keyless = false;  // m_runs holds no run at all
  void copy_changed();
};

}  // namespace platform::x11
