// A vertical scroll bar drawn inside a control's client area, for the list
// box and the multi-line edit control: arrows, track and a thumb sized to
// the visible share, with line, page and thumb-drag scrolling; a held
// arrow or track repeats.
#pragma once

#include <win/gdi.h>
#include <win/user.h>

namespace platform {

// The bar's width inside a control.
inline constexpr int kControlScrollWidth = 16;

class VScrollBar {
public:
  enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

  // `bar` is the bar's rectangle (client coordinates); `total` items of
  // which `page` are visible; `pos` is the first visible one.
  void set_geometry(const win::RECT& bar) { m_bar = bar; }
  // Along the right edge of a control's client area.
  void dock_right(const win::RECT& client) {
    set_geometry(win::RECT{client.right - kControlScrollWidth, client.top, client.right, client.bottom});
  }
  void set_range(int total, int page);
  int pos() const { return m_pos; }
  // Clamps into 0..total-page; true when the position changed.
  bool set_pos(int pos);
  int max_pos() const { return m_total > m_page ? m_total - m_page : 0; }
  bool needed() const { return m_total > m_page; }
  const win::RECT& rect() const { return m_bar; }

  void paint(win::HDC dc) const;
  Part hit(win::POINT p) const;
  // Mouse press on the bar: scrolls by the part pressed (or starts a thumb
  // drag); true when the position changed.
  bool press(win::POINT p);
  // While dragging the thumb: follows the pointer; true when the position changed.
  bool drag(win::POINT p);
  void release() { m_dragging = false; }
  bool dragging() const { return m_dragging; }

  // The mouse in a control that shows the bar, `top` being the control's
  // first visible row, which follows the bar; the control is redrawn when
  // it scrolls. A press on the bar scrolls or starts a thumb drag and
  // captures the mouse (false: the press missed the bar); an arrow or the
  // track held down repeats its step (the control's WM_TIMER, timer()),
  // while the pointer stays on it, drawn pushed in. A move during a thumb
  // drag follows it, one during a held step is noted (false: neither). The
  // wheel scrolls three rows a notch.
  bool mouse_down(win::HWND control, win::POINT p, int& top);
  bool mouse_move(win::HWND control, win::POINT p, int& top);
  void wheel(win::HWND control, int delta, int& top);
  // The control's WM_TIMER: true when it was the bar's repeat timer.
  bool timer(win::HWND control, win::WPARAM id, int& top);
  // WM_LBUTTONUP (release_capture) and WM_CAPTURECHANGED: ends a thumb drag,
  // a held step and the control's own drag (`tracking`), letting go of the
  // capture that either took.
  void end_drag(win::HWND control, bool& tracking, bool release_capture);
  // The control's WM_LBUTTONUP, WM_CAPTURECHANGED and WM_TIMER, as above:
  // true when the message is done with (the control answers 0), false for
  // a timer that is not the bar's.
  bool end_or_repeat(win::HWND control, win::UINT msg, win::WPARAM wp, bool& tracking, int& top);

private:
  win::RECT thumb_rect() const;
  int arrow_height() const;

  win::RECT m_bar{};
  int m_total = 0;
  int m_page = 1;
  int m_pos = 0;
  bool m_dragging = false;
  int m_drag_offset = 0;  // pointer y minus the thumb's top when the drag began
  Part m_held = Part::None;  // the arrow or track side held down
  win::POINT m_pointer{};    // where the pointer is while it is held
  bool m_repeating = false;  // the first repeat's delay is over
};

}  // namespace platform
