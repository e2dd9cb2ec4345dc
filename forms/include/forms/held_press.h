// A mouse press that a control holds: it takes the mouse capture, and a
// press that steps (a scroll arrow, the track beside a slider's thumb)
// steps again after a pause, then at the control's rate, until released.
// The sliders, the track bar and the in-client scroll bars use it; each
// decides what a step is and whether the pointer still asks for one.
#pragma once

#include <win/messages.h>
#include <win/user.h>

namespace forms {

class HeldPress {
public:
  enum class Kind { None, Step, Drag };
  static constexpr win::UINT_PTR kTimer = 1;  // the owner window's timer id

  explicit HeldPress(win::UINT rate_ms) : m_rate(rate_ms) {}

  // Starts holding: the capture (when asked), and for Step the repeat timer.
  void begin(win::HWND owner, Kind kind, bool capture = true);
  Kind kind() const { return m_kind; }
  bool active() const { return m_kind != Kind::None; }
  // The owner's WM_TIMER: true when it is the repeat timer, and then a
  // step is due if kind() is Step.
  bool timer(win::HWND owner, win::WPARAM id);
  // Stops holding (timer, the capture it took); gives what was held.
  Kind end(win::HWND owner);
  // Stops the repeat timer, for the owner's destructor.
  static void stop_timer(win::HWND owner);

private:
  win::UINT m_rate;
  Kind m_kind = Kind::None;
  bool m_repeating = false;
  bool m_captured = false;
};

}  // namespace forms
