// TApplication: the hidden application window, forms in creation order,
// the message loop, minimise and restore, exceptions and the error box,
// and hints (the pause, the tooltip window, hiding it again); TScreen.
#include <forms/application.h>
#include <forms/form.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace forms {

// Runs the program around one hidden window: messages for released forms, hint timers and closing
// arrive in app_proc, which acts on the global Application object. Forms register in creation
// order and the first one created becomes the main form; Run shows it and pumps messages until
// m_terminated is set. Exceptions caught around dispatching end in HandleException, which calls
// OnException or shows a box. Hints follow one control, m_hint_control, through three timers that
// wait, watch the pointer and hide the tip again. TScreen keeps no form list of its own but reads
// Application's.
TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

namespace {

constexpr const char* kAppClass = "TApplication";
constexpr const char* kHintClass = "THintWindow";
constexpr win::UINT kReleaseMessage = win::WM_APP + 0x100;  // a form asked to be deleted
constexpr win::UINT_PTR kHintShowTimer = 1;
constexpr win::UINT_PTR kHintCheckTimer = 2;
constexpr win::UINT_PTR kHintHideTimer = 3;
constexpr int kHintCheckMs = 100;

// Does nothing when the class is already registered, so callers simply run it before creating a
// window.
void ensure_class(const char* name, win::WNDPROC proc, win::UINT style) {
  win::WNDCLASS existing;
  if (win::GetClassInfo(nullptr, name, &existing)) return;
  win::WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
  wc.lpszClassName = name;
  win::RegisterClass(&wc);
}

// Measuring in show_hint and painting in hint_proc share this one font; with different fonts the
// box would not fit its text.
win::HFONT hint_font() {
  static TFont font;
  return font.Handle();
}

// The tooltip: a pale yellow box with a one-pixel frame and the hint's text.
win::LRESULT CALLBACK hint_proc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  switch (msg) {
    case win::WM_PAINT: {
      win::PAINTSTRUCT ps;
      win::HDC dc = win::BeginPaint(h, &ps);
      win::RECT r;
      win::GetClientRect(h, &r);
      win::HBRUSH back = win::CreateSolidBrush(ColorToRGB(Application ? Application->HintColor : clInfoBk));
      win::FillRect(dc, &r, back);
      win::DeleteObject(back);
      win::FrameRect(dc, &r, reinterpret_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
      char text[1024];
      win::GetWindowText(h, text, sizeof text);
      win::HGDIOBJ old = win::SelectObject(dc, hint_font());
      win::SetBkMode(dc, win::TRANSPARENT);
      win::SetTextColor(dc, win::GetSysColor(win::COLOR_INFOTEXT));
      // The box is 8 pixels wider and 4 higher than the measured text. Text of 100x13 gives a box
      // of 108x17, and this leaves 102x15, never narrower than measured, so the lines wrap as they
      // did when measured.
      win::InflateRect(&r, -3, -1);
      win::DrawText(dc, text, -1, &r, win::DT_LEFT | win::DT_NOPREFIX | win::DT_WORDBREAK);
      win::SelectObject(dc, old);
      win::EndPaint(h, &ps);
      return 0;
    }
    case win::WM_NCHITTEST:
      // Mouse hits pass through to the window beneath, so the tip does not take clicks meant for
      // what it covers.
      return win::HTTRANSPARENT;
    case win::WM_MOUSEACTIVATE:
      return win::MA_NOACTIVATE;
  }
  return win::DefWindowProc(h, msg, wp, lp);
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink writes no terminating zero, so the length comes from its result; a failure gives an
  // empty name.
  std::string exe = n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
  std::string name = ExtractFileName(exe);
  // The default title is the program's name without extension.
  m_title = name.substr(0, name.find('.'));
}

// The hint window goes before the application window that owns it. Application is cleared last,
// and the window procedures test it for null.
TApplication::~TApplication() {
  destroy_components();
  // remove_form erases from m_forms, so the loop walks a copy that stays valid while forms
  // unregister.
  for (TCustomForm* f : std::vector<TCustomForm*>(m_forms)) delete f;  // forms without an owner
  hide_hint();
  if (m_hint_window) win::DestroyWindow(m_hint_window);
  if (m_handle) win::DestroyWindow(m_handle);
  if (Application == this) Application = nullptr;
}

std::string TApplication::ExeName() const {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Creates the window on first use. Messages sent during creation find m_handle still null, so
// app_proc hands them to the default procedure.
win::HWND TApplication::Handle() {
  if (m_handle && !win::IsWindow(m_handle)) m_handle = nullptr;  // the display was reset under us
  if (!m_handle) {
    ensure_class(kAppClass, app_proc, 0);
    // No size and off the screen: a program that shows this window (as the
    // panel does when it comes back from the tray) shows nothing.
    m_handle = win::CreateWindowEx(win::WS_EX_TOOLWINDOW, kAppClass, m_title.c_str(),
                                   win::WS_POPUP | win::WS_CLIPSIBLINGS, -100, -100, 0, 0, nullptr, nullptr,
                                   nullptr, nullptr);
  }
  return m_handle;
}

void TApplication::SetTitle(std::string_view title) {
  m_title = std::string(title);
  if (m_handle) win::SetWindowText(m_handle, m_title.c_str());
}

// -- Forms ---------------------------------------------------------------------------------
void TApplication::add_form(TCustomForm* form) {
  if (std::find(m_forms.begin(), m_forms.end(), form) == m_forms.end()) m_forms.push_back(form);
}

// Also takes the form off the release list, so a form deleted directly after release_form is not
// deleted again when the posted message arrives.
void TApplication::remove_form(TCustomForm* form) {
  std::erase(m_forms, form);
  std::erase(m_releasing, form);
  if (m_main_form == form) m_main_form = nullptr;
}

// An exception from a Loaded call skips the Loaded calls after it, but once it is reported
// do_create still runs. Exceptions from do_create itself go to the caller.
void TApplication::form_created(TCustomForm* form) {
  if (!m_main_form) {
    m_main_form = form;
    form->HandleNeeded();
  }
  // The form's components, the form's own built, then the form's OnCreate.
  try {
    for (int i = 0; i < form->ComponentCount(); ++i) form->Components(i)->Loaded();
    form->Loaded();
  } catch (const std::exception& e) {
    HandleException(form, e);
  }
  if (m_quitting) return;  // a component ended the program
  form->do_create();
}

// Both flags are set before the handler runs: if it returns, the message loop ends through
// m_terminated and form_created stops before do_create. Without a handler the process exits here.
void TApplication::quit_now(int code) {
  m_quitting = true;
  m_terminated = true;
  if (m_quit_handler) {
    m_quit_handler(code);
    return;
  }
  std::exit(code);
}

// Only queues the form; the deletion happens when the posted message is dispatched, so a form can
// ask for its own release from one of its handlers. Asking twice has no further effect.
void TApplication::release_form(TCustomForm* form) {
  if (std::find(m_releasing.begin(), m_releasing.end(), form) != m_releasing.end()) return;
  m_releasing.push_back(form);
  win::PostMessage(Handle(), kReleaseMessage, 0, 0);
}

// -- The message loop ---------------------------------------------------------------------------
void TApplication::HandleMessage() {
  win::MSG m;
  win::BOOL r = win::GetMessage(&m, nullptr, 0, 0);
  // GetMessage returns 0 for WM_QUIT and a negative value on failure, when m holds nothing to
  // dispatch.
  if (r == 0) {
    m_terminated = true;
    return;
  }
  if (r < 0) return;
  try {
    win::TranslateMessage(&m);
    win::DispatchMessage(&m);
  } catch (const std::exception& e) {
    HandleException(this, e);
  }
}

// Handles what is waiting and returns without blocking, for use inside long work.
void TApplication::ProcessMessages() {
  win::MSG m;
  while (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) {
    // PeekMessage has already removed WM_QUIT from the queue, so the flag must carry the news to
    // the outer loop, whose GetMessage will not see it.
    if (m.message == win::WM_QUIT) {
      m_terminated = true;
      return;
    }
    try {
      win::TranslateMessage(&m);
      win::DispatchMessage(&m);
    } catch (const std::exception& e) {
      HandleException(this, e);
    }
  }
}

void TApplication::Run() {
  // The program may have been ended while its forms were being created; then the main form is not
  // shown.
  if (m_terminated) return;
  if (m_main_form && !m_main_form->Visible()) {
    try {
      m_main_form->Show();
    } catch (const std::exception& e) {
      HandleException(m_main_form, e);
    }
  }
  while (!m_terminated) HandleMessage();
}

void TApplication::Terminate() {
  if (m_terminated) return;
  m_terminated = true;
  // The flag alone would not wake a loop blocked in GetMessage; the quit message does.
  win::PostQuitMessage(0);
}

// Records only windows that are visible and not yet minimised, so Restore does not open one the
// user had minimised earlier.
void TApplication::Minimize() {
  if (m_minimized) return;
  m_minimized = true;
  m_minimized_windows.clear();
  for (TCustomForm* f : m_forms)
    if (f->HandleAllocated() && win::IsWindowVisible(f->Handle()) && !win::IsIconic(f->Handle())) {
      m_minimized_windows.push_back(f->Handle());
      win::ShowWindow(f->Handle(), win::SW_SHOWMINNOACTIVE);
    }
  if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
  if (!m_minimized) return;
  m_minimized = false;
  // Handles are kept rather than form pointers, because a form may be gone by now; IsWindow skips
  // those. A window already restored by other means is left as it is.
  for (win::HWND h : m_minimized_windows)
    if (win::IsWindow(h) && win::IsIconic(h)) win::ShowWindow(h, win::SW_RESTORE);
  m_minimized_windows.clear();
  if (OnRestore) OnRestore(this);
}

void TApplication::BringToFront() {
  win::HWND top = win::GetLastActivePopup(Handle());
  // GetLastActivePopup returns the window itself when it has no active popup; the main form is
  // used then.
  if (!top || top == m_handle) {
    if (!m_main_form || !m_main_form->HandleAllocated()) return;
    top = m_main_form->Handle();
  }
  if (win::IsWindowVisible(top) && win::IsWindowEnabled(top)) win::SetForegroundWindow(top);
}

// -- Exceptions -------------------------------------------------------------------------------
void TApplication::HandleException(TObject* sender, const std::exception& e) {
  if (OnException) {
    OnException(sender, e);
    return;
  }
  ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
  std::string text = e.what();
  // The standard box ends the sentence when the message does not.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  win::HWND owner = win::GetActiveWindow();
  if (!owner) owner = Handle();
  ShowMessageBox(owner, text, m_title, box::kOk | box::kIconStop);
}

int TApplication::MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
  win::HWND owner = win::GetActiveWindow();
  if (!owner) owner = Handle();
  return ShowMessageBox(owner, text, caption, flags);
}

// -- The application window -----------------------------------------------------------------
win::LRESULT CALLBACK TApplication::app_proc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  TApplication* app = Application;
  // Covers messages that come before m_handle is set or after Application is cleared.
  if (!app || app->m_handle != h) return win::DefWindowProc(h, msg, wp, lp);
  switch (msg) {
    case kReleaseMessage: {
      // The list is emptied before anything is deleted, so a release requested by a destructor
      // goes into a fresh list with a message of its own. One message takes every waiting form;
      // later ones find the list empty.
      std::vector<TCustomForm*> doomed = std::move(app->m_releasing);
      app->m_releasing.clear();
      for (TCustomForm* f : doomed) delete f;
      return 0;
    }
    case win::WM_TIMER:
      try {
        app->on_timer(wp);
      } catch (const std::exception& e) {
        // Reported here so that the exception does not unwind out of the window procedure.
        app->HandleException(app, e);
      }
      return 0;
    case win::WM_CLOSE:
      // Closing the application window closes the main form.
      if (app->m_main_form) app->m_main_form->Close();
      // The default procedure would destroy this window, which the hint timers and the release
      // messages need.
      return 0;
  }
  return win::DefWindowProc(h, msg, wp, lp);
}

// -- Hints ---------------------------------------------------------------------------------------
namespace {

bool has_hint(TControl* c) {
  return c && !c->Hint().empty() && c->ShowHint() && c->Showing();
}

}  // namespace

// Null also when the window exists but is hidden, so callers use it to ask whether a hint is
// showing.
win::HWND TApplication::hint_window() const {
  return m_hint_window && win::IsWindowVisible(m_hint_window) ? m_hint_window : nullptr;
}

// Needs both the pointer inside the client area and the control's window topmost at that point.
bool TApplication::pointer_over(TControl* control) const {
  win::POINT pt;
  win::GetCursorPos(&pt);
  TPoint local = control->ScreenToClient(TPoint{pt.x, pt.y});
  if (!control->ClientRect().Contains(local)) return false;
  // Another window in front of the control hides it from the pointer.
  win::HWND under = win::WindowFromPoint(pt);
  const TControl* windowed = control;
  while (windowed && !windowed->is_windowed()) windowed = windowed->Parent();
  if (!windowed) return false;
  return under == const_cast<TWinControl*>(static_cast<const TWinControl*>(windowed))->Handle();
}

// Moves within the same control return at once, so they neither restart the pause nor lift a
// suppression; entering another control does both.
void TApplication::hint_mouse_move(TControl* control) {
  if (control == m_hint_control) return;
  hide_hint();
  m_hint_control = control;
  m_hint_suppressed = false;
  if (!ShowHint || !has_hint(control)) return;
  // A negative pause would turn into a huge unsigned period, hence the lower bound of 0.
  win::SetTimer(Handle(), kHintShowTimer, static_cast<win::UINT>(std::max(HintPause, 0)), nullptr);
  win::SetTimer(Handle(), kHintCheckTimer, kHintCheckMs, nullptr);
}

// m_hint_control stays set, so the hint remains off until the pointer leaves the control or enters
// another.
void TApplication::cancel_hint() {
  hide_hint();
  m_hint_suppressed = true;
}

void TApplication::hint_changed(TControl* control) {
  if (control != m_hint_control || !hint_window()) return;
  if (control->Hint().empty()) {
    hide_hint();
    return;
  }
  show_hint();
}

// Walks up the parents, because hiding a container also hides the hinted control inside it.
void TApplication::control_hidden(TControl* control) {
  if (!m_hint_control) return;
  for (TControl* c = m_hint_control; c; c = c->Parent())
    if (c == control) {
      hide_hint();
      m_hint_control = nullptr;
      return;
    }
}

void TApplication::control_destroyed(TControl* control) {
  if (control == m_hint_control) {
    hide_hint();
    m_hint_control = nullptr;
  }
}

void TApplication::on_timer(win::UINT_PTR id) {
  switch (id) {
    case kHintShowTimer:
      // A platform timer repeats until killed, and this one is wanted once. The conditions are
      // tested again because the hint, the control or the pointer may have changed during the
      // pause.
      win::KillTimer(m_handle, kHintShowTimer);
      if (m_hint_control && !m_hint_suppressed && has_hint(m_hint_control) && pointer_over(m_hint_control))
        show_hint();
      break;
    case kHintHideTimer:
      win::KillTimer(m_handle, kHintHideTimer);
      hide_hint();
      m_hint_suppressed = true;
      break;
    case kHintCheckTimer:
      // The pointer left the control without another control seeing it.
      if (!m_hint_control || !pointer_over(m_hint_control)) {
        hide_hint();
        // Forgetting the control lets its hint start afresh when the pointer comes back to it.
        m_hint_control = nullptr;
        win::KillTimer(m_handle, kHintCheckTimer);
      }
      break;
  }
}

void TApplication::show_hint() {
  TControl* c = m_hint_control;
  if (!c) return;
  m_hint_text = c->Hint();
  ensure_class(kHintClass, hint_proc, 0);
  if (!m_hint_window || !win::IsWindow(m_hint_window))
    m_hint_window = win::CreateWindowEx(win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST | win::WS_EX_NOACTIVATE,
                                        kHintClass, "", win::WS_POPUP, 0, 0, 10, 10, Handle(), nullptr, nullptr,
                                        nullptr);
  win::SetWindowText(m_hint_window, m_hint_text.c_str());
  // Measure the text, place the box below the pointer, inside the screen.
  win::HDC dc = win::GetDC(m_hint_window);
  win::HGDIOBJ old = win::SelectObject(dc, hint_font());
  // Text wraps at 300 pixels; DT_CALCRECT draws nothing and sets r to the size needed.
  win::RECT r{0, 0, 300, 0};
  win::DrawText(dc, m_hint_text.c_str(), -1, &r, win::DT_CALCRECT | win::DT_LEFT | win::DT_NOPREFIX | win::DT_WORDBREAK);
  win::SelectObject(dc, old);
  win::ReleaseDC(m_hint_window, dc);
  int w = (r.right - r.left) + 8, h = (r.bottom - r.top) + 4;
  win::POINT pt;
  win::GetCursorPos(&pt);
  int x = pt.x, y = pt.y + 20;
  int sw = win::GetSystemMetrics(win::SM_CXSCREEN), sh = win::GetSystemMetrics(win::SM_CYSCREEN);
  // On a screen 800 wide, a box of 108 at x 750 would end at 858, so it moves to 692. Too low a
  // box goes above the pointer instead: with height 17, pointer y 590 and a screen 600 high, its
  // top is 569.
  if (x + w > sw) x = std::max(0, sw - w);
  if (y + h > sh) y = std::max(0, pt.y - h - 4);
  win::SetWindowPos(m_hint_window, win::HWND_TOPMOST, x, y, w, h, win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
  win::InvalidateRect(m_hint_window, nullptr, win::TRUE);
  // Setting the timer again under the same id restarts the time, so a hint whose text changes gets
  // its full period anew.
  win::SetTimer(Handle(), kHintHideTimer, static_cast<win::UINT>(std::max(HintHidePause, 10)), nullptr);
}

void TApplication::hide_hint() {
  // Tests m_handle instead of calling Handle(), which would create the window just to stop timers.
  // The check timer keeps running, and m_hint_control is left to the callers.
  if (m_handle && win::IsWindow(m_handle)) {
    win::KillTimer(m_handle, kHintShowTimer);
    win::KillTimer(m_handle, kHintHideTimer);
  }
  if (m_hint_window && win::IsWindow(m_hint_window) && win::IsWindowVisible(m_hint_window))
    win::ShowWindow(m_hint_window, win::SW_HIDE);
}

// == TScreen =========================================================================================
int TScreen::Width() const { return win::GetSystemMetrics(win::SM_CXSCREEN); }
int TScreen::Height() const { return win::GetSystemMetrics(win::SM_CYSCREEN); }
// The virtual screen spans the monitors together, so its left and top can be negative.
int TScreen::DesktopLeft() const { return win::GetSystemMetrics(win::SM_XVIRTUALSCREEN); }
int TScreen::DesktopTop() const { return win::GetSystemMetrics(win::SM_YVIRTUALSCREEN); }
int TScreen::DesktopWidth() const { return win::GetSystemMetrics(win::SM_CXVIRTUALSCREEN); }
int TScreen::DesktopHeight() const { return win::GetSystemMetrics(win::SM_CYVIRTUALSCREEN); }

void TScreen::SetCursor(TCursor cursor) {
  // crDefault is stored as given, though the arrow is what gets shown for it.
  m_cursor = cursor;
  win::SetCursor(cursor_handle(cursor == crDefault ? crArrow : cursor));
}

int TScreen::FormCount() const { return Application ? static_cast<int>(Application->forms().size()) : 0; }

TCustomForm* TScreen::Forms(int index) const {
  // Without an Application the count is 0, so every index raises before the pointer is used.
  if (index < 0 || index >= FormCount()) throw EListError(list_index_text(index));
  return Application->forms()[static_cast<std::size_t>(index)];
}

}  // namespace forms
