// The track bar's model: values, steps, ticks and geometry.
#include <forms/trackbar_model.h>

#include <algorithm>

namespace forms {

namespace {
// Holds a track bar's range, position and step sizes and converts between positions and pixels.
// Both directions go through first_pixel and last_pixel, the places of the thumb's middle at the
// two ends of its travel. Setters and steps keep m_min <= m_pos <= m_max, which the clamps rely
// on. Nothing here draws or notifies; steps return a TrackNotify code and set_position tells
// whether the value changed, and the caller acts on that.
constexpr int kMargin = 4;      // room for the focus frame at both ends
constexpr int kChannel = 4;     // channel thickness
constexpr int kTickGap = 1;
constexpr int kTickLength = 3;

// Rounds halves away from zero, the same on both sides: 7/2 gives 4 and -7/2 gives -4. Plain
// division would cut towards zero.
int rounded_div(long long num, long long den) {
  if (den == 0) return 0;
  bool neg = (num < 0) != (den < 0);
  long long a = num < 0 ? -num : num, b = den < 0 ? -den : den;
  long long q = (a + b / 2) / b;
  return static_cast<int>(neg ? -q : q);
}
}  // namespace

void TrackBarModel::set_min(int v) {
  m_min = v;
  // A minimum above the maximum pulls the maximum along instead of failing, so the range is never
  // reversed.
  if (m_max < m_min) m_max = m_min;
  m_pos = std::clamp(m_pos, m_min, m_max);
}

void TrackBarModel::set_max(int v) {
  m_max = v;
  if (m_min > m_max) m_min = m_max;
  m_pos = std::clamp(m_pos, m_min, m_max);
}

bool TrackBarModel::set_position(int v) {
  int pos = std::clamp(v, m_min, m_max);
  bool changed = pos != m_pos;
  m_pos = pos;
  return changed;
}

// Both ends get a tick even when the frequency does not hit the maximum: 0 to 10 by 3 gives 0, 3,
// 6, 9, 10. The long long counter keeps the loop from overflowing near the top of int.
std::vector<int> TrackBarModel::tick_positions() const {
  std::vector<int> out{m_min};
  if (m_frequency > 0)
    for (long long p = static_cast<long long>(m_min) + m_frequency; p < m_max; p += m_frequency)
      out.push_back(static_cast<int>(p));
  if (m_max != m_min) out.push_back(m_max);
  return out;
}

void TrackBarModel::set_size(int width, int height) {
  m_w = std::max(0, width);
  m_h = std::max(0, height);
}

// The | 1 makes the width odd so that the thumb has a middle pixel: length 20 gives 11.
int TrackBarModel::thumb_width() const { return (m_thumb_length / 2 + 1) | 1; }

int TrackBarModel::first_pixel() const { return thumb_width() / 2 + kMargin; }

int TrackBarModel::last_pixel() const {
  // For width 150 and thumb length 20 the travel runs from 9 to 140. The max keeps it from turning
  // negative in a control too small for the thumb.
  return std::max(first_pixel(), along(m_w, m_h) - 1 - thumb_width() / 2 - kMargin);
}

int TrackBarModel::pixel_of(int position) const {
  long long span = static_cast<long long>(m_max) - m_min;
  if (span <= 0) return first_pixel();
  long long off = (static_cast<long long>(std::clamp(position, m_min, m_max)) - m_min) *
                  (last_pixel() - first_pixel());
  // With 0 to 10 on pixels 9 to 140, position 5 is 5 * 131 / 10, rounded to 66, so pixel 75;
  // position_at(75) gives 5 again.
  return first_pixel() + rounded_div(off, span);
}

int TrackBarModel::position_at(int pixel) const {
  int travel = last_pixel() - first_pixel();
  if (travel <= 0) return m_min;
  long long off = static_cast<long long>(pixel - first_pixel()) * (static_cast<long long>(m_max) - m_min);
  long long p = static_cast<long long>(m_min) + rounded_div(off, travel);
  return static_cast<int>(std::clamp<long long>(p, m_min, m_max));
}

namespace {
// Across the channel: where the thumb starts, with thumb, gap and ticks
// centred in the control's thickness.
int thumb_offset(int across, int thumb, bool ticks) {
  // In 45 pixels a thumb of 20 with gap and ticks makes a block of 24, which starts at 10.
  int block = thumb + (ticks ? kTickGap + kTickLength : 0);
  return std::max(0, (across - block) / 2);
}
}  // namespace

int TrackBarModel::tick_offset() const {
  return thumb_offset(m_horizontal ? m_h : m_w, m_thumb_length, m_ticks) + m_thumb_length + kTickGap;
}

int TrackBarModel::tick_length() const {
  int across = m_horizontal ? m_h : m_w;
  return std::clamp(across - tick_offset(), 0, kTickLength);
}

win::RECT TrackBarModel::channel_rect() const {
  int across = m_horizontal ? m_h : m_w;
  int c0 = thumb_offset(across, m_thumb_length, m_ticks);
  // With ticks the channel is centred on the thumb's rectangular part, leaving out the point.
  int body = m_thumb_length - (m_ticks ? thumb_width() / 2 : 0);
  int c = c0 + std::max(0, (body - kChannel) / 2);
  int a0 = first_pixel() - 2, a1 = last_pixel() + 3;
  return m_horizontal ? win::RECT{a0, c, a1, c + kChannel} : win::RECT{c, a0, c + kChannel, a1};
}

win::RECT TrackBarModel::thumb_rect() const {
  int across = m_horizontal ? m_h : m_w;
  int c0 = thumb_offset(across, m_thumb_length, m_ticks);
  int mid = pixel_of(m_pos), half = thumb_width() / 2;
  return m_horizontal ? win::RECT{mid - half, c0, mid + half + 1, c0 + m_thumb_length}
                      : win::RECT{c0, mid - half, c0 + m_thumb_length, mid + half + 1};
}

namespace {
int offset_clamped(int pos, int by, int lo, int hi) {
  // The sum is made in 64 bits, so a large step near the end of int is clamped instead of
  // wrapping.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(pos) + by, lo, hi));
}
}  // namespace

TrackNotify TrackBarModel::step_line(bool towards_max) {
  set_position(offset_clamped(m_pos, towards_max ? m_line : -m_line, m_min, m_max));
  return towards_max ? TrackNotify::LineDown : TrackNotify::LineUp;
}

TrackNotify TrackBarModel::step_page(bool towards_max) {
  set_position(offset_clamped(m_pos, towards_max ? m_page : -m_page, m_min, m_max));
  return towards_max ? TrackNotify::PageDown : TrackNotify::PageUp;
}

TrackNotify TrackBarModel::go_end(bool to_max) {
  set_position(to_max ? m_max : m_min);
  return to_max ? TrackNotify::Bottom : TrackNotify::Top;
}

}  // namespace forms
