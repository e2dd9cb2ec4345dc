// The component pack's slider model: value, steps and thumb geometry.
#include <forms/slider_model.h>

#include <algorithm>

namespace forms {

namespace {
// Holds a slider's value and limits and converts between values and pixels in both directions. The
// setters keep minimum <= value <= maximum and report whether the value changed. travel gives the
// pixels the thumb can move; thumb_rect_at maps a value onto them, and value_at goes the other way
// and snaps the result. Both work on either axis, with larger values at the right or at the top.
constexpr int kRuler = 4;  // groove thickness

// Rounds to the nearest whole number, halves away from zero: 7 / 2 gives (7 + 1) / 2 = 4, and -7 /
// 2 gives -4. A zero divisor gives 0.
long long rounded_div(long long num, long long den) {
  if (den == 0) return 0;
  bool neg = (num < 0) != (den < 0);
  long long a = num < 0 ? -num : num, b = den < 0 ? -den : den;
  long long q = (a + b / 2) / b;
  return neg ? -q : q;
}
}  // namespace

bool SliderModel::set_min_value(int v) {
  m_min = v;
  // The other limit is pushed along if they would cross, because std::clamp needs minimum <=
  // maximum.
  if (m_max < m_min) m_max = m_min;
  return set_value(m_value);
}

bool SliderModel::set_max_value(int v) {
  m_max = v;
  if (m_min > m_max) m_min = m_max;
  return set_value(m_value);
}

bool SliderModel::set_value(int v) {
  int value = std::clamp(v, m_min, m_max);
  bool changed = value != m_value;
  m_value = value;
  return changed;
}

int SliderModel::stepped(int steps) const {
  // Added in 64 bits and limited before the cast, so large steps near the ends of int do not
  // overflow.
  long long v = static_cast<long long>(m_value) + static_cast<long long>(steps) * m_increment;
  return static_cast<int>(std::clamp<long long>(v, m_min, m_max));
}

void SliderModel::set_size(int width, int height) {
  m_w = std::max(0, width);
  m_h = std::max(0, height);
}

void SliderModel::set_thumb_size(int width, int height) {
  m_thumb_w = std::max(0, width);
  m_thumb_h = std::max(0, height);
}

int SliderModel::thumb_w() const {
  if (m_thumb_w > 0) return m_thumb_w;
  // Without a given size the thumb is 9 long and nearly fills the control across, but is at least
  // 6.
  return m_vertical ? std::max(6, m_w - 2 * m_margin - 2) : 9;
}

int SliderModel::thumb_h() const {
  if (m_thumb_h > 0) return m_thumb_h;
  return m_vertical ? 9 : std::max(6, m_h - 2 * m_margin - 2);
}

int SliderModel::travel() const {
  int len = m_vertical ? m_h - thumb_h() : m_w - thumb_w();
  // Width 150, thumb 9 and margin 2 leave 150 - 9 - 4 = 137 pixels.
  return std::max(0, len - 2 * m_margin);
}

win::RECT SliderModel::thumb_rect_at(int value) const {
  long long span = static_cast<long long>(m_max) - m_min;
  // Value 50 of 0 to 100 over 137 pixels is 68.5, rounded to 69. Equal limits give 0 instead of a
  // division by zero.
  long long off = span > 0 ? rounded_div((static_cast<long long>(std::clamp(value, m_min, m_max)) - m_min) * travel(), span) : 0;
  int tw = thumb_w(), th = thumb_h();
  if (m_vertical) {
    // Counted back from the lower end, so that the maximum is at the top.
    int top = m_margin + travel() - static_cast<int>(off);
    int left = (m_w - tw) / 2;
    return win::RECT{left, top, left + tw, top + th};
  }
  int left = m_margin + static_cast<int>(off);
  int top = (m_h - th) / 2;
  return win::RECT{left, top, left + tw, top + th};
}

win::RECT SliderModel::ruler_rect() const {
  if (m_vertical) {
    int x = (m_w - kRuler) / 2;
    return win::RECT{x, m_margin + thumb_h() / 2 - 1, x + kRuler, m_h - m_margin - thumb_h() / 2 + 1};
  }
  int y = (m_h - kRuler) / 2;
  // The groove runs between the thumb's centres at both ends plus one pixel: 5 to 145 for width
  // 150, thumb 9 and margin 2.
  return win::RECT{m_margin + thumb_w() / 2 - 1, y, m_w - m_margin - thumb_w() / 2 + 1, y + kRuler};
}

int SliderModel::snap(long long v) const {
  v = std::clamp<long long>(v, m_min, m_max);
  if (m_smooth) return static_cast<int>(v);
  long long k = rounded_div(v - m_min, m_increment);
  long long s = m_min + k * m_increment;
  // The maximum stays reachable even off the grid. With 0 to 10 and an increment of 7, 9 rounds to
  // 7, but 10 is nearer and wins.
  if (s > m_max || m_max - v < (v > s ? v - s : s - v)) s = m_max;
  return static_cast<int>(s);
}

// Takes p as the thumb's centre. With width 150, thumb 9, margin 2 and 0 to 100, x = 75 gives
// offset 69 and value 50.
int SliderModel::value_at(win::POINT p) const {
  long long span = static_cast<long long>(m_max) - m_min;
  int t = travel();
  if (t <= 0 || span <= 0) return m_min;
  long long off = m_vertical ? (m_margin + t) - (p.y - thumb_h() / 2) : p.x - thumb_w() / 2 - m_margin;
  off = std::clamp<long long>(off, 0, t);
  return snap(m_min + rounded_div(off * span, t));
}

// The sign is the direction the value must move to bring the thumb to the point. Only the slider's
// own axis counts, and the right and bottom edges lie outside the thumb.
int SliderModel::direction_to(win::POINT p) const {
  win::RECT r = thumb_rect();
  if (m_vertical) {
    if (p.y < r.top) return +1;
    if (p.y >= r.bottom) return -1;
    return 0;
  }
  if (p.x < r.left) return -1;
  if (p.x >= r.right) return +1;
  return 0;
}

}  // namespace forms
