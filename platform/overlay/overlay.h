// The colour-keyed video overlay plane: one shared-memory frame per display
// and user, written by the capture driver and composited by every presenter.
//
// Contract:
// - The plane holds the driver's current frame (0x00RRGGBB pixels), the
//   screen rectangle it covers (1:1, the frame's size at its screen origin),
//   a frame counter and the process id of its owner, the last writer.
// - A presenter composites the plane into a canvas that covers a known
//   screen rectangle: inside the plane's rectangle every canvas pixel of the
//   key colour becomes the frame's pixel; nothing else changes. Composite
//   into the copy that goes to the screen, never into a window's own
//   surface, or the key colour is gone for the next frame.
// - The plane reads as empty when it was cleared, never written, or when its
//   owner process is gone (dead or a zombie).
// - Readers never see a torn frame: the writer keeps two buffers and writes
//   only the one that is not shown; a reader that is overtaken while it
//   composites starts again from the newer frame.
// - The plane is chosen by display: the headless display calls
//   overlay_use_display(nullptr) as it starts; until some display chose,
//   the plane is the one of $DISPLAY, the X display the platform opens then
//   (or an in-memory plane when $DISPLAY is unset). The X display's plane is
//   named from the display name and the user id, so every program on that
//   display meets there; the in-memory display's plane belongs to the
//   process that chose it and to the children it forks afterwards.
#pragma once

#include <win/base.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr std::uint32_t kOverlayKeyPixel = 0x00FF00FF;  // magenta (255, 0, 255)
inline constexpr int kOverlayMaxWidth = 3840;
inline constexpr int kOverlayMaxHeight = 2160;

// Selects the plane of a display: an X display name such as ":1", or null or
// empty for the in-memory display. Readers and writers opened earlier follow
// the change on their next call.
void overlay_use_display(const char* display_name);
// The shared-memory object name of the selected plane (for diagnostics).
std::string overlay_plane_name();

struct OverlayMapping;

// The driver's side. One writer per process is expected; the last process
// that publishes owns the plane.
class OverlayWriter {
 public:
  OverlayWriter() = default;
  ~OverlayWriter();
  OverlayWriter(const OverlayWriter&) = delete;
  OverlayWriter& operator=(const OverlayWriter&) = delete;

  // Creates or opens the plane; false when shared memory is unavailable.
  bool open();
  // Shows `pixels` (width x height, stride in pixels) with its top-left corner
  // at screen point `origin`. Frames larger than the plane's maximum are
  // cropped. Opens the plane when needed; false when it cannot.
  bool publish(const std::uint32_t* pixels, int width, int height, int stride, win::POINT origin);
  // The same without a copy: the frame is drawn straight into the buffer
  // readers do not see. begin_frame() hands out that buffer (width x height,
  // stride = width, at most the plane's maximum; its old contents are
  // undefined), or null when the plane cannot take the frame; commit_frame()
  // shows it at `origin`. Nothing else may be called on the writer between
  // the two. An uncommitted frame is never shown. *kept, when asked, tells
  // whether the buffer still holds this writer's frame committed into it
  // last, at this size, untouched since (drawing it anew may then redraw
  // only what changed).
  std::uint32_t* begin_frame(int width, int height, bool* kept = nullptr);
  bool commit_frame(win::POINT origin);
  // Moves the current frame without new pixels (the window moved while paused).
  bool move(win::POINT origin);
  // Empties the plane: presenters show the key colour again.
  void clear();
  // Clears the plane, removes it when this process owned it last, and
  // unmaps it.
  void close();

 private:
  bool empty_plane();
  void wake_readers();
  OverlayMapping* m_map = nullptr;
  int m_pending = -1;  // the buffer begin_frame() handed out
};

struct OverlayState {
  bool active = false;     // a frame is shown by a live owner
  win::RECT rect;          // its screen rectangle
  std::uint64_t counter = 0;
};

// A presenter's side.
class OverlayReader {
 public:
  OverlayReader() = default;
  ~OverlayReader();
  OverlayReader(const OverlayReader&) = delete;
  OverlayReader& operator=(const OverlayReader&) = delete;

  // Composites the plane into `dst` (width x height, stride in pixels), whose
  // top-left pixel lies at screen point dst_screen.left/top (the rectangle's
  // size, when smaller than width x height, limits the area). Returns the
  // number of pixels replaced; 0 when the plane is empty or does not meet
  // the canvas.
  long composite(std::uint32_t* dst, int width, int height, int stride, win::RECT dst_screen);
  // The same in one pass from a kept copy: every pixel of the canvas in
  // `dst` becomes the one of `src` (same size, src_stride), with the frame
  // where `src` holds the key colour. `dst` is written whether or not the
  // plane meets it; the count is that of frame pixels.
  long composite_over(const std::uint32_t* src, int src_stride, std::uint32_t* dst, int width, int height, int stride,
                      win::RECT dst_screen);
  // Only the frame into the key-coloured runs of a canvas that holds the
  // rest already: runs[y] lists x0, x1 pairs ([x0, x1) of canvas row y).
  // Pixels outside the runs, or outside the plane, are not touched.
  long composite_runs(std::uint32_t* dst, int width, int height, int stride, win::RECT dst_screen,
                      const std::vector<std::vector<int>>& runs);
  // Moves whenever the picture changes (a new frame, a move, a clear); 0 while
  // the plane is empty. A presenter repaints when the value differs from the
  // one it composited with.
  std::uint64_t frame_counter();
  OverlayState state();

  // Checking the owner without system calls: with watch_owner(true) an
  // owner found alive once is trusted until its descriptor, owner_fd()
  // (-1 while there is none), becomes readable, which it does when the
  // owner ends; the caller polls it and then calls owner_ended(). Without,
  // every call looks at the owner process.
  void watch_owner(bool on);
  int owner_fd() const { return m_owner_fd; }
  void owner_ended();

 private:
  OverlayMapping* mapping();
  bool live(std::int32_t pid);
  // One consistent look at the front buffer where it meets `canvas` (the
  // first half of the writer's sequence check): 1 a frame to read, 0 read
  // again (the writer is at it), -1 nothing to show there.
  struct Front;
  int look_at_front(OverlayMapping* m, const win::RECT& canvas, Front& f);
  OverlayMapping* m_map = nullptr;
  bool m_watch_owner = false;
  std::int32_t m_owner_pid = 0;
  int m_owner_fd = -1;
};

// Tells a presenter's process when the plane changed, so it never polls: a
// thread of its own waits on the plane's futex words (or, while there is no
// plane, on /dev/shm for one to appear) and makes fd() readable.
// - want_frames(false), the start: only changes of the plane's placement
//   wake (start, stop, move, resize, a new owner, the plane made anew), so
//   a process with no window over the picture sleeps while video plays.
// - want_frames(true): every new frame wakes as well.
// The owner's end is not seen here: OverlayReader::owner_fd() tells that.
// fd() is -1 when the thread or its descriptors cannot be had; the caller
// then looks at the plane on a timer.
class OverlayWatch {
 public:
  OverlayWatch();
  ~OverlayWatch();
  OverlayWatch(const OverlayWatch&) = delete;
  OverlayWatch& operator=(const OverlayWatch&) = delete;

  int fd() const;
  void want_frames(bool frames);
  // Empties fd() once it became readable; the caller looks at the plane next.
  void drain();
  // How often the thread woke fd() so far (for tests and benchmarks).
  std::uint64_t wakes() const;

  struct Impl;

 private:
  Impl* m = nullptr;
};

}  // namespace platform
