// TRxTrayIcon: the notification-area icon over the shell's Shell_NotifyIcon,
// with a hidden window for its messages and a timer for the animation.
#include <forms/trayicon.h>

#include <forms/application.h>
#include <forms/menus.h>

#include "internal.h"

#include <win/shell.h>

#include <algorithm>
#include <cstring>

namespace forms {

using namespace win;

namespace {
// Keeps one notification-area icon in step with the component's icon, hint and active state.
// Changes to what is shown go through update(), which picks the image and, while active, adds or
// modifies the shell's icon. A hidden window, made on first need, receives the shell's mouse
// messages and the animation timer, and tray_window_proc() hands them to mouse() and next_frame().
// m_active is what the program asked for and m_added is what the shell accepted, so the two can
// differ.
constexpr const char* kWindowClass = "TRxTrayIconWindow";
// The shell sends this message with the icon's id in wParam and the mouse message in lParam.
constexpr UINT kCallback = WM_USER + 1;
constexpr UINT kIconId = 1;
constexpr UINT_PTR kAnimationTimer = 1;
}  // namespace

// == TIconList ==================================================================
TIcon* TIconList::Icons(int index) {
  if (index < 0 || index >= Count()) throw EListError(list_index_text(index));
  return &m_icons[static_cast<std::size_t>(index)];
}

int TIconList::Add(const TIcon& icon) {
  m_icons.push_back(icon);
  changed();
  return Count() - 1;
}

void TIconList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(list_index_text(index));
  m_icons.erase(m_icons.begin() + index);
  changed();
}

void TIconList::Clear() {
  m_icons.clear();
  changed();
}

// == The window ===================================================================
LRESULT tray_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until ensure_window() stores the pointer, so messages sent during creation fall through
  // to DefWindowProc.
  auto* tray = reinterpret_cast<TRxTrayIcon*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (tray) {
    try {
      if (msg == kCallback && wp == kIconId) {
        tray->mouse(static_cast<UINT>(lp));
        return 0;
      }
      if (msg == WM_TIMER && wp == kAnimationTimer) {
        tray->next_frame();
        return 0;
      }
    } catch (const std::exception& e) {
      // Exceptions from event handlers stop here, as they must not travel through the system's
      // code that called the window procedure.
      if (Application) Application->HandleException(tray, e);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

TRxTrayIcon::TRxTrayIcon(TComponent* AOwner) : TComponent(AOwner) {
  m_icons.OnChange = [this](TObject*) {
    // The list may have shrunk below the current frame: with frame 2 and two icons left, the
    // animation starts over at 0.
    if (m_frame >= m_icons.Count()) m_frame = 0;
    restart_animation();
    update(false);
  };
  m_icon.OnChange = [this](TObject*) { update(false); };
}

TRxTrayIcon::~TRxTrayIcon() {
  // The callbacks are cut first so that no change during teardown calls back into this object. The
  // icon must go before the window, because the shell knows it by window and id.
  m_icons.OnChange = nullptr;
  m_icon.OnChange = nullptr;
  SetActive(false);
  if (m_popup) m_popup->RemoveFreeNotification(this);
  if (m_window) DestroyWindow(m_window);
}

void TRxTrayIcon::ensure_window() {
  if (m_window) return;
  WNDCLASS wc;
  // The class is registered once and shared by all tray icons, so a second one finds it already
  // there.
  if (!GetClassInfo(nullptr, kWindowClass, &wc)) {
    WNDCLASS reg;
    reg.lpfnWndProc = tray_window_proc;
    reg.lpszClassName = kWindowClass;
    RegisterClass(&reg);
  }
  m_window = CreateWindowEx(WS_EX_TOOLWINDOW, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            nullptr, nullptr);
  SetWindowLongPtr(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// The list counts only while animation is on and it has icons; otherwise the single icon is used.
HICON TRxTrayIcon::current_icon() const {
  if (m_animated && m_icons.Count() > 0)
    return const_cast<TIconList&>(m_icons).Icons(std::min(m_frame, m_icons.Count() - 1))->Handle();
  return m_icon.Handle();
}

// Tells the notification area what to show (adding the icon when asked).
void TRxTrayIcon::update(bool add) {
  // Recorded even while inactive, so m_shown follows the current choice before anything reaches
  // the shell.
  m_shown = current_icon();
  if (!m_active) return;
  ensure_window();
  NOTIFYICONDATA d;
  d.hWnd = m_window;
  d.uID = kIconId;
  d.uFlags = NIF_MESSAGE | NIF_TIP | (m_shown ? NIF_ICON : 0);
  d.uCallbackMessage = kCallback;
  d.hIcon = m_shown;
  // The tip is cut to the field at a character boundary.
  std::size_t n = 0;
  while (n < m_hint.size()) {
    std::size_t next = detail::utf8_next(m_hint, n);
    // A character is taken only if it ends below the field's size, which leaves room for the NUL.
    if (next >= sizeof d.szTip) break;
    n = next;
  }
  std::memcpy(d.szTip, m_hint.data(), n);
  d.szTip[n] = '\0';
  // If an earlier add failed, m_added is still false and the next update tries to add again
  // instead of modifying.
  if (add || !m_added) {
    m_added = Shell_NotifyIcon(NIM_ADD, &d) != FALSE;
  } else {
    Shell_NotifyIcon(NIM_MODIFY, &d);
  }
}

void TRxTrayIcon::SetActive(bool on) {
  if (on == m_active) return;
  m_active = on;
  if (on) {
    update(true);
    restart_animation();
    return;
  }
  // The window itself is kept for the next activation; only the timer and the icon go.
  if (m_window) KillTimer(m_window, kAnimationTimer);
  if (m_added) {
    NOTIFYICONDATA d;
    d.hWnd = m_window;
    d.uID = kIconId;
    Shell_NotifyIcon(NIM_DELETE, &d);
    m_added = false;
  }
}

void TRxTrayIcon::SetIcon(const TIcon& icon) {
  m_icon.Assign(icon);
  update(false);
}

void TRxTrayIcon::SetAnimated(bool on) {
  m_animated = on;
  m_frame = 0;
  restart_animation();
  update(false);
}

void TRxTrayIcon::SetInterval(int ms) {
  // Zero and negative intervals become 1 ms.
  m_interval = std::max(1, ms);
  restart_animation();
}

void TRxTrayIcon::SetHint(std::string_view hint) {
  m_hint = std::string(hint);
  update(false);
}

void TRxTrayIcon::SetPopupMenu(TPopupMenu* menu) {
  // The old link is dropped before the new one is made. The link lets Notification() clear m_popup
  // when the menu is destroyed first.
  if (m_popup) m_popup->RemoveFreeNotification(this);
  m_popup = menu;
  if (m_popup) m_popup->FreeNotification(this);
}

void TRxTrayIcon::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::opRemove && component == m_popup) m_popup = nullptr;
}

void TRxTrayIcon::restart_animation() {
  // With no window and no active icon there is no timer to stop, so no window is made just for
  // that.
  if (!m_window && !m_active) return;
  ensure_window();
  // Stopping first makes each call start a full interval anew, and leaves the timer off when the
  // conditions below do not hold.
  KillTimer(m_window, kAnimationTimer);
  if (m_active && m_animated && m_icons.Count() > 0)
    SetTimer(m_window, kAnimationTimer, static_cast<UINT>(m_interval), nullptr);
}

void TRxTrayIcon::next_frame() {
  // A WM_TIMER already queued can still arrive after KillTimer, and an empty list would divide by
  // zero below. Three icons run 0, 1, 2, 0.
  if (!m_animated || m_icons.Count() == 0) return;
  m_frame = (m_frame + 1) % m_icons.Count();
  update(false);
}

void TRxTrayIcon::mouse(UINT msg) {
  POINT pt;
  // The callback carries no position here, so handlers get the cursor's current place in screen
  // coordinates.
  GetCursorPos(&pt);
  TShiftState shift = KeyboardShiftState();
  auto button = [](UINT m) {
    switch (m) {
      case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return TMouseButton::mbRight;
      case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return TMouseButton::mbMiddle;
      default: return TMouseButton::mbLeft;
    }
  };
  switch (msg) {
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(this, shift, pt.x, pt.y);
      break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(this, button(msg), shift, pt.x, pt.y);
      break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      if (OnMouseUp) OnMouseUp(this, button(msg), shift, pt.x, pt.y);
      if (msg == WM_RBUTTONUP && m_popup) {
        SetForegroundWindow(m_window);
        // With no control set, Popup() takes the application's window as owner instead of the form
        // of an earlier control.
        m_popup->set_popup_component(nullptr);
        m_popup->Popup(pt.x, pt.y);
      }
      // Popup() returns only after the menu has closed, so on a right click this event follows the
      // chosen item's handler.
      if (OnClick) OnClick(this, button(msg), shift, pt.x, pt.y);
      break;
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
      if (OnDblClick) OnDblClick(this);
      break;
  }
}

}  // namespace forms
