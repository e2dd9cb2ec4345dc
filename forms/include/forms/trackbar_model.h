// The track bar's model: range, position, line and page steps, ticks, and
// the geometry of channel, thumb and tick marks in a control of a given
// size. Plain code; the track bar control drives it and paints it.
//
// Every user action produces scroll notifications (the codes below, which
// travel as the low word of WM_HSCROLL/WM_VSCROLL), also when the position
// stays where it is: pressing an arrow key at the end of the range, or
// releasing the thumb, still notifies.
#pragma once

#include <win/base.h>

#include <vector>

namespace forms {

// Scroll notification codes of a track bar.
enum class TrackNotify : int {
  LineUp = 0,         // an arrow key towards the minimum
  LineDown = 1,       // an arrow key towards the maximum
  PageUp = 2,         // Page Up, or a click before the thumb
  PageDown = 3,       // Page Down, or a click after the thumb
  ThumbPosition = 4,  // the thumb released after a drag
  ThumbTrack = 5,     // the thumb dragged to a new position
  Top = 6,            // Home
  Bottom = 7,         // End
  EndTrack = 8,       // the key or mouse button let go
};

class TrackBarModel {
public:
  // -- Values -------------------------------------------------------------------
  int min() const { return m_min; }
  int max() const { return m_max; }
  int position() const { return m_pos; }
  // A new range clamps the position into it (quietly); a minimum above the
  // maximum moves the maximum up to it and the other way round.
  void set_min(int v);
  void set_max(int v);
  // Clamped into min..max; true when the position changed.
  bool set_position(int v);
  void set_line_size(int v) { m_line = v < 1 ? 1 : v; }
  void set_page_size(int v) { m_page = v < 1 ? 1 : v; }
  // Ticks every `frequency` positions from the minimum, plus the maximum;
  // 0 or less: only the two ends.
  void set_frequency(int v) { m_frequency = v; }
  std::vector<int> tick_positions() const;

  // -- Geometry (horizontal: minimum on the left) ------------------------------
  bool horizontal() const { return m_horizontal; }
  void set_horizontal(bool on) { m_horizontal = on; }
  // The thumb's length across the channel, in pixels (at least 5).
  void set_thumb_length(int v) { m_thumb_length = v < 5 ? 5 : v; }
  // Ticks are drawn on the bottom (right) side; the thumb points at them.
  bool ticks() const { return m_ticks; }
  void set_ticks(bool on) { m_ticks = on; }
  void set_size(int width, int height);

  // The thumb's width along the channel (odd, so the point is centred).
  int thumb_width() const;
  // The thumb's centre along the channel for a position; where positions
  // start and end.
  int pixel_of(int position) const;
  int first_pixel() const;
  int last_pixel() const;
  // The position whose centre lies nearest the given pixel along the channel.
  int position_at(int pixel) const;
  win::RECT channel_rect() const;
  win::RECT thumb_rect() const;
  // Across the channel: where tick marks start and how long they are.
  int tick_offset() const;
  int tick_length() const;

  // -- User actions --------------------------------------------------------------
  // Applies a key or page step and returns the notification it raises; the
  // position may or may not change. `towards_max` picks the direction.
  TrackNotify step_line(bool towards_max);
  TrackNotify step_page(bool towards_max);
  TrackNotify go_end(bool to_max);

private:
  int along(int width, int height) const { return m_horizontal ? width : height; }

  int m_min = 0, m_max = 10, m_pos = 0;
  int m_line = 1, m_page = 2;
  int m_frequency = 1;
  bool m_horizontal = true;
  int m_thumb_length = 20;
  bool m_ticks = true;
  int m_w = 150, m_h = 45;
};

}  // namespace forms
