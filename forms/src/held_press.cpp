// HeldPress: the capture and the repeat timer of a held mouse press.
#include <forms/held_press.h>

namespace forms {

using namespace win;

namespace {
constexpr UINT kRepeatDelay = 400;  // before the first repeat
}  // namespace

void HeldPress::begin(HWND owner, Kind kind, bool capture) {
  m_kind = kind;
  m_captured = capture;
  if (capture) SetCapture(owner);
  if (kind != Kind::Step) return;
  m_repeating = false;
  SetTimer(owner, kTimer, kRepeatDelay, nullptr);
}

bool HeldPress::timer(HWND owner, WPARAM id) {
  if (id != kTimer) return false;
  if (!m_repeating) {
    m_repeating = true;
    SetTimer(owner, kTimer, m_rate, nullptr);
  }
  return true;
}

HeldPress::Kind HeldPress::end(HWND owner) {
  Kind was = m_kind;
  bool captured = m_captured;
  // Done before the capture goes: releasing it sends WM_CAPTURECHANGED,
  // whose handler ends the press again and must find nothing held.
  m_kind = Kind::None;
  m_captured = false;
  stop_timer(owner);
  if (captured && owner && GetCapture() == owner) ReleaseCapture();
  return was;
}

void HeldPress::stop_timer(HWND owner) {
  if (owner) KillTimer(owner, kTimer);
}

}  // namespace forms
