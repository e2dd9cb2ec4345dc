// The video overlay for capture drivers: the writer that shows a driver's
// frames on the display's overlay plane, where every window's key colour
// (magenta) lets the picture through, and the desktop's share in it.
#pragma once

#include <win/base.h>

#include <cstdint>
#include <memory>

namespace win {

// The key colour as a frame pixel (0x00RRGGBB), and the largest frame the
// plane holds; larger frames are cropped.
inline constexpr std::uint32_t OVERLAY_KEY_PIXEL = 0x00FF00FF;
inline constexpr int OVERLAY_MAX_WIDTH = 3840;
inline constexpr int OVERLAY_MAX_HEIGHT = 2160;

// The driver's side of the plane of the current display. One writer per
// process is expected; the last process that publishes owns the plane, and
// the plane reads as empty once its owner is gone.
class OverlayWriter {
 public:
  OverlayWriter();
  ~OverlayWriter();
  OverlayWriter(const OverlayWriter&) = delete;
  OverlayWriter& operator=(const OverlayWriter&) = delete;

  // Creates or opens the plane; false when shared memory is unavailable.
  bool open();
  // Shows `pixels` (width x height, stride in pixels, 0x00RRGGBB) with its
  // top-left corner at screen point `origin`. Opens the plane when needed;
  // false when it cannot.
  bool publish(const std::uint32_t* pixels, int width, int height, int stride, POINT origin);
  // The same without a copy: begin_frame() hands out the buffer readers do
  // not see (width x height, stride = width, old contents undefined), or
  // null when the plane cannot take the frame; commit_frame() shows it at
  // `origin`. Nothing else may be called between the two. *kept, when
  // asked, tells whether the buffer still holds this writer's frame
  // committed into it last, at this size, untouched since (drawing it anew
  // may then redraw only what changed).
  std::uint32_t* begin_frame(int width, int height, bool* kept = nullptr);
  bool commit_frame(POINT origin);
  // Moves the current frame without new pixels.
  bool move(POINT origin);
  // Empties the plane: windows show their key colour again.
  void clear();
  // Clears the plane, removes it when this process owned it last.
  void close();

 private:
  struct Plane;
  std::unique_ptr<Plane> m_plane;
};

// While on, this process paints the plane onto the desktop background
// wherever the background shows the key colour (the video desktop); a driver
// turns it on while its picture runs. Nothing happens before the process
// chose its display.
void ShowOverlayOnDesktop(BOOL on);

// The display's clock in milliseconds, the one window timers and message
// times run on (on the headless display, its virtual clock); 0 before the
// process chose its display.
std::int64_t GetDisplayTime();

}  // namespace win
