// The bare loop the X11 benchmarks compare the suite against: two
// shared-memory images on one window, each frame copied into the one the
// server is not reading and put, waiting for a completion only while both
// are in flight — the same pipelining the platform's presenter does, so a
// ratio compares the cost of a frame, not waiting against not waiting.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstring>

namespace telvana::bench {

class BareShmLoop {
 public:
  BareShmLoop(Display* d, Window win, int w, int h) : m_d(d), m_win(win), m_w(w), m_h(h) {
    const int screen = DefaultScreen(d);
    m_gc = XCreateGC(d, win, 0, nullptr);
    for (Image& m : m_images) {
      m.img = XShmCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                              nullptr, &m.info, static_cast<unsigned>(w), static_cast<unsigned>(h));
      m.info.shmid =
          shmget(IPC_PRIVATE, static_cast<std::size_t>(m.img->bytes_per_line) * m.img->height, IPC_CREAT | 0600);
      m.info.shmaddr = m.img->data = static_cast<char*>(shmat(m.info.shmid, nullptr, 0));
      m.info.readOnly = True;
      XShmAttach(d, &m.info);
    }
    XSync(d, False);
    for (Image& m : m_images) shmctl(m.info.shmid, IPC_RMID, nullptr);
    m_completion = XShmGetEventBase(d) + ShmCompletion;
  }
  ~BareShmLoop() {
    XSync(m_d, False);
    for (Image& m : m_images) XShmDetach(m_d, &m.info);
    XSync(m_d, False);
    for (Image& m : m_images) {
      m.img->data = nullptr;
      XDestroyImage(m.img);
      shmdt(m.info.shmaddr);
    }
    XFreeGC(m_d, m_gc);
  }
  BareShmLoop(const BareShmLoop&) = delete;
  BareShmLoop& operator=(const BareShmLoop&) = delete;

  // One frame of w x h pixels (0x00RRGGBB, rows packed).
  void put(const std::uint32_t* pixels) {
    XEvent ev;
    settle_arrived();
    while (m_images[0].busy && m_images[1].busy) {
      XNextEvent(m_d, &ev);
      if (ev.type == m_completion) settle(ev);
    }
    if (m_images[m_next].busy) m_next ^= 1;
    Image& m = m_images[m_next];
    std::memcpy(m.img->data, pixels, static_cast<std::size_t>(m_w) * m_h * 4);
    XShmPutImage(m_d, m_win, m_gc, m.img, 0, 0, 0, 0, static_cast<unsigned>(m_w), static_cast<unsigned>(m_h), True);
    XFlush(m_d);
    m.busy = true;
    m_next ^= 1;
  }
  // Takes the completions that have arrived (after an XSync: all of them).
  void settle_arrived() {
    XEvent ev;
    while (XCheckTypedEvent(m_d, m_completion, &ev)) settle(ev);
  }

 private:
  struct Image {
    XShmSegmentInfo info{};
    XImage* img = nullptr;
    bool busy = false;
  };
  void settle(const XEvent& ev) {
    const auto& c = reinterpret_cast<const XShmCompletionEvent&>(ev);
    for (Image& m : m_images)
      if (m.info.shmseg == c.shmseg) m.busy = false;
  }

  Display* m_d;
  Window m_win;
  int m_w, m_h;
  GC m_gc{};
  Image m_images[2];
  int m_completion = 0;
  int m_next = 0;
};

}  // namespace telvana::bench
