// TScrollingRows: the scroll bar press, the wheel and the held press that
// the list box, the memo and the string grid share.
#include <forms/scrolling_rows.h>

namespace forms {

using namespace win;

// Gives controls that show rows their common scrolling: a press on the scroll bar, the wheel, and
// presses a control holds itself. Scrolling goes through scroll_to_row. press_bar starts a bar
// press, drag_bar follows the pointer, the timer repeats the step, and stop_pressing ends either
// kind when the left button is released or the capture is lost.
TScrollingRows::~TScrollingRows() {
  if (HandleAllocated()) ScrollBarPress::stop_timer(m_handle);
}

ScrollBarPress::Step TScrollingRows::bar_step() {
  // The row and page size are read at each step, not when the press begins, so repeated steps go
  // on from the current position.
  return [this](ScrollBar&, ScrollBar::Part part) { scroll_to_row(first_row() + ScrollBar::step(part, 1, page_rows())); };
}

bool TScrollingRows::press_bar(POINT p) {
  if (!m_bar_shown || !PtInRect(&m_bar.rect(), p)) return false;
  // The point is on the bar but on none of its parts: nothing scrolls, yet true tells the caller
  // that the press is used up.
  if (m_bar.hit(p) == ScrollBar::Part::None) return true;
  mouse_scrolling();
  m_scroll.begin(m_handle, m_bar, p, bar_step());
  return true;
}

bool TScrollingRows::drag_bar(POINT p) {
  m_scroll.moved(p);
  // The press is told of the move in either case, but only a drag of the bar scrolls here.
  if (!m_scroll.dragging()) return false;
  scroll_to_row(bar_origin() + m_bar.drag_pos(p));
  return true;
}

void TScrollingRows::press_own() {
  m_own_press = true;
  // With the capture held, moves and the release arrive even outside the window.
  SetCapture(m_handle);
}

void TScrollingRows::stop_pressing() {
  // m_scroll.end stands first so that it runs even when m_own_press is set.
  bool was = m_scroll.end(m_handle) || m_own_press;
  m_own_press = false;  // before the capture goes: its message ends the press again
  if (was && HandleAllocated() && GetCapture() == m_handle) ReleaseCapture();
  if (was) Invalidate();
}

void TScrollingRows::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button == TMouseButton::mbLeft) stop_pressing();
}

void TScrollingRows::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEWHEEL:
      mouse_scrolling();
      // Positive notches lower the first row, which moves towards the start.
      scroll_to_row(first_row() - wheel_notches(m.WParam) * kWheelLines);
      m.Result = 0;
      return;
    case WM_TIMER:
      if (m_scroll.timer(m_handle, m.WParam, bar_step())) {
        m.Result = 0;
        return;
      }
      break;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(m.LParam) != m_handle) stop_pressing();
      break;
  }
  TCustomControl::WndProc(m);
}

}  // namespace forms
