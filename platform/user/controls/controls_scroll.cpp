// The in-control vertical scroll bar: classic raised arrow buttons, a
// dithered track and a raised thumb; held arrows and track repeat.
#include "user/controls/controls_scroll.h"

#include "user/controls/controls_draw.h"

#include <algorithm>

namespace platform {

using namespace win;

namespace {

// Keeps a scroll position in step with a bar drawn and hit-tested inside a control. The range and
// position determine the thumb's rectangle, which painting, hit-testing and dragging all compute
// afresh, so they agree. A press either steps the position and arms a repeat timer, or starts a
// thumb drag; moves and ticks then go on from that state until the end call clears it. Changes
// reach the control through its first-row variable, and the bar's rectangle and range must be set
// before any of this works.
constexpr int kMinThumb = 8;
// The control's timer that repeats a held step: a pause, then a steady rate.
constexpr UINT_PTR kRepeatTimer = 0x5C01;
// In milliseconds: the press itself makes the first step, the next follows after 400, and later
// ones come every 50.
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatRate = 50;

// The thumb is left out, so pressing it does not arm the repeat timer.
bool is_step(VScrollBar::Part part) {
  return part == VScrollBar::Part::LineUp || part == VScrollBar::Part::LineDown ||
         part == VScrollBar::Part::PageUp || part == VScrollBar::Part::PageDown;
}

void arrow(HDC dc, const RECT& r, bool up, bool pushed) {
  RECT face = r;
  DrawEdge(dc, &face, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_SOFT);
  int cx = (r.left + r.right) / 2 + (pushed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pushed ? 1 : 0);
  COLORREF c = GetSysColor(COLOR_BTNTEXT);
  // Rows widen by two from the tip: 1, 3, 5 and 7 pixels. The up arrow is built downwards from cy
  // - 2, the down arrow upwards from cy + 1, so both cover the same four rows.
  for (int i = 0; i < 4; ++i) {
    int y = up ? cy - 2 + i : cy + 1 - i;
    for (int x = cx - i; x <= cx + i; ++x) SetPixel(dc, x, y, c);
  }
}

}  // namespace

void VScrollBar::set_range(int total, int page) {
  m_total = std::max(total, 0);
  m_page = std::max(page, 1);
  // Clamps the old position to the new range: at 40, a change to 30 items with 20 visible moves it
  // to 10. The change isn't reported, so the control has to read pos() again.
  set_pos(m_pos);
}

bool VScrollBar::set_pos(int pos) {
  int p = std::clamp(pos, 0, max_pos());
  if (p == m_pos) return false;
  m_pos = p;
  return true;
}

int VScrollBar::arrow_height() const {
  int h = m_bar.bottom - m_bar.top;
  // Square arrows, unless the bar is too short for two; then each takes half the height and no
  // track is left.
  return std::min(m_bar.right - m_bar.left, h / 2);
}

RECT VScrollBar::thumb_rect() const {
  int a = arrow_height();
  int track_top = m_bar.top + a, track_h = (m_bar.bottom - a) - track_top;
  // An empty rectangle means no thumb, which callers test with IsRectEmpty.
  if (!needed() || track_h <= kMinThumb) return RECT{};
  int th = std::max(kMinThumb, track_h * m_page / std::max(m_total, 1));
  th = std::min(th, track_h);
  // The thumb's free travel is shared over the positions. With a 168-pixel track, 100 items and 20
  // visible, the thumb is 33 high; at position 40 of 80 it sits 135 * 40 / 80 = 67 pixels down the
  // track.
  int y = track_top + (track_h - th) * m_pos / std::max(max_pos(), 1);
  return RECT{m_bar.left, y, m_bar.right, y + th};
}

void VScrollBar::paint(HDC dc) const {
  int a = arrow_height();
  RECT up{m_bar.left, m_bar.top, m_bar.right, m_bar.top + a};
  RECT down{m_bar.left, m_bar.bottom - a, m_bar.right, m_bar.bottom};
  RECT track{m_bar.left, up.bottom, m_bar.right, down.top};
  // The classic track: white and face-grey pixels in a checkerboard.
  COLORREF light = GetSysColor(COLOR_3DHILIGHT), face = GetSysColor(COLOR_3DFACE);
  for (int y = track.top; y < track.bottom; ++y)
    for (int x = track.left; x < track.right; ++x) SetPixel(dc, x, y, ((x + y) & 1) ? light : face);
  // The arrow pops up again while the pointer is off it, though the step is still held.
  bool held_here = m_held != Part::None && hit(m_pointer) == m_held;
  arrow(dc, up, true, held_here && m_held == Part::LineUp);
  arrow(dc, down, false, held_here && m_held == Part::LineDown);
  RECT t = thumb_rect();
  if (!IsRectEmpty(&t)) DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
}

VScrollBar::Part VScrollBar::hit(POINT p) const {
  if (!PtInRect(&m_bar, p)) return Part::None;
  int a = arrow_height();
  if (p.y < m_bar.top + a) return Part::LineUp;
  if (p.y >= m_bar.bottom - a) return Part::LineDown;
  RECT t = thumb_rect();
  if (IsRectEmpty(&t)) return Part::None;
  if (p.y < t.top) return Part::PageUp;
  if (p.y >= t.bottom) return Part::PageDown;
  return Part::Thumb;
}

bool VScrollBar::press(POINT p) {
  switch (hit(p)) {
    case Part::LineUp: return set_pos(m_pos - 1);
    case Part::LineDown: return set_pos(m_pos + 1);
    // One row of the old page stays in view; the minimum of 1 keeps a one-row page moving.
    case Part::PageUp: return set_pos(m_pos - std::max(m_page - 1, 1));
    case Part::PageDown: return set_pos(m_pos + std::max(m_page - 1, 1));
    case Part::Thumb:
      m_dragging = true;
      m_drag_offset = p.y - thumb_rect().top;
      return false;
    case Part::None: break;
  }
  return false;
}

bool VScrollBar::drag(POINT p) {
  if (!m_dragging) return false;
  RECT t = thumb_rect();
  int a = arrow_height();
  int track_top = m_bar.top + a, track_h = (m_bar.bottom - a) - track_top;
  int room = track_h - (t.bottom - t.top);
  if (room <= 0) return false;
  int y = p.y - m_drag_offset - track_top;
  // Inverse of the thumb placement, rounded to nearest: 67 pixels of 135 with 80 positions gives
  // 40, where plain division would give 39. Pointers beyond the track are clamped by set_pos.
  return set_pos((y * max_pos() + room / 2) / room);
}

bool VScrollBar::mouse_down(HWND control, POINT p, int& top) {
  Part part = hit(p);
  // The part is taken before press(), which may move the thumb and so change what lies under the
  // pointer.
  if (part == Part::None) return false;
  if (press(p)) top = m_pos;
  if (is_step(part)) {
    m_held = part;
    m_pointer = p;
    m_repeating = false;
    SetTimer(control, kRepeatTimer, kRepeatDelay, nullptr);
  }
  SetCapture(control);
  InvalidateRect(control, nullptr, FALSE);
  return true;
}

bool VScrollBar::timer(HWND control, WPARAM id, int& top) {
  if (id != kRepeatTimer) return false;
  // A tick that arrives after the hold has ended stops the timer and still counts as handled.
  if (m_held == Part::None) {
    KillTimer(control, kRepeatTimer);
    return true;
  }
  if (!m_repeating) {
    m_repeating = true;
    // Setting a timer with the same id replaces the delay timer.
    SetTimer(control, kRepeatTimer, kRepeatRate, nullptr);
  }
  // The track repeats only until the thumb reaches the pointer.
  if (hit(m_pointer) == m_held && press(m_pointer)) {
    top = m_pos;
    InvalidateRect(control, nullptr, FALSE);
  }
  return true;
}

bool VScrollBar::mouse_move(HWND control, POINT p, int& top) {
  if (m_held != Part::None) {
    // Must be read before m_pointer is overwritten; a redraw is needed only when the pointer
    // enters or leaves the held part.
    bool was = hit(m_pointer) == m_held;
    m_pointer = p;
    if ((hit(p) == m_held) != was) InvalidateRect(control, nullptr, FALSE);
    return true;
  }
  if (!m_dragging) return false;
  if (drag(p)) {
    top = m_pos;
    InvalidateRect(control, nullptr, FALSE);
  }
  return true;
}

void VScrollBar::wheel(HWND control, int delta, int& top) {
  // Starts from the control's own top row. A delta of 120 goes up three rows and 40 goes up one,
  // while 30 divides to zero and does nothing.
  if (set_pos(top - 3 * delta / WHEEL_DELTA)) {
    top = m_pos;
    InvalidateRect(control, nullptr, FALSE);
  }
}

void VScrollBar::end_drag(HWND control, bool& tracking, bool release_capture) {
  bool held = tracking || m_dragging || m_held != Part::None;
  if (m_held != Part::None) {
    KillTimer(control, kRepeatTimer);
    InvalidateRect(control, nullptr, FALSE);
  }
  tracking = false;
  m_dragging = false;
  m_held = Part::None;
  // Comes last because ReleaseCapture sends WM_CAPTURECHANGED at once; that nested call then finds
  // everything cleared and does nothing more.
  if (held && release_capture) ReleaseCapture();
}

bool VScrollBar::end_or_repeat(HWND control, UINT msg, WPARAM wp, bool& tracking, int& top) {
  if (msg == WM_TIMER) return timer(control, wp, top);
  // Anything but WM_TIMER ends the drag. Capture is released only on button up, since on
  // WM_CAPTURECHANGED it has already gone.
  end_drag(control, tracking, msg == WM_LBUTTONUP);
  return true;
}

}  // namespace platform
