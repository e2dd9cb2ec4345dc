// The component pack's slider model: a value between MinValue and
// MaxValue moved in steps of Increment, and where its thumb sits in a
// control of a given size. Plain code; the slider control drives it.
//
// A vertical slider has its maximum at the top, so pushing the thumb up
// raises the value, as on a mixing desk. A slider that does not move
// smoothly snaps dragged values to MinValue + k * Increment (and MaxValue).
#pragma once

#include <win/base.h>

namespace forms {

class SliderModel {
public:
  int min_value() const { return m_min; }
  int max_value() const { return m_max; }
  int increment() const { return m_increment; }
  int value() const { return m_value; }
  // A new range clamps the value into it; true when the value changed.
  // A minimum above the maximum moves the maximum up (and the other way).
  bool set_min_value(int v);
  bool set_max_value(int v);
  void set_increment(int v) { m_increment = v < 1 ? 1 : v; }
  // Clamped into the range; true when the value changed.
  bool set_value(int v);
  // The value `steps` increments away, clamped.
  int stepped(int steps) const;

  bool vertical() const { return m_vertical; }
  void set_vertical(bool on) { m_vertical = on; }
  bool smooth() const { return m_smooth; }
  void set_smooth(bool on) { m_smooth = on; }

  // -- Geometry ---------------------------------------------------------------
  void set_size(int width, int height);
  // The thumb's size (its picture's, or the built-in thumb's when 0).
  void set_thumb_size(int width, int height);
  int thumb_w() const;
  int thumb_h() const;
  // Space kept free around ruler and thumb (for the bevel and focus mark).
  void set_margin(int px) { m_margin = px < 0 ? 0 : px; }
  // The groove the thumb runs in, and the thumb at the current value.
  win::RECT ruler_rect() const;
  win::RECT thumb_rect() const { return thumb_rect_at(m_value); }
  win::RECT thumb_rect_at(int value) const;
  // The value whose thumb centre lies at this point along the travel
  // (snapped unless smooth).
  int value_at(win::POINT p) const;
  // Which way the value moves for a press at this point beside the thumb:
  // +1 on the maximum's side, -1 on the minimum's, 0 on the thumb.
  int direction_to(win::POINT p) const;

private:
  int travel() const;        // pixels the thumb centre can move
  int snap(long long v) const;

  int m_min = 0, m_max = 100, m_increment = 10, m_value = 0;
  bool m_vertical = false;
  bool m_smooth = false;
  int m_w = 150, m_h = 40;
  int m_thumb_w = 0, m_thumb_h = 0;
  int m_margin = 2;
};

}  // namespace forms
