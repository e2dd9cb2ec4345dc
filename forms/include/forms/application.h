// The application: its hidden window (caption = Title, owner of every
// form's window), the forms in creation order, the main form, the message
// loop, hints, and the standard error box; the screen; message boxes.
//
// Life of a program:
//   Application->SetTitle("Telvana");
//   Application->CreateForm(Form1);   // the first form is the main form
//   Application->CreateForm(Form2);
//   Application->Run();               // shows the main form, loops until it closes
//
// CreateForm builds the form (its constructor places the controls), makes
// it the main form if it is the first, runs Loaded of the components it
// owns (the single-instance check runs there), then the form's OnCreate.
// The main form is known before OnCreate runs, so a main form that closes
// itself in OnCreate ends the program: Run then returns at once.
//
// Any exception that escapes an event handler or message handler is caught
// where the message was dispatched and shown by HandleException: the error
// box (caption: the title; text: the exception's message; the stop icon)
// or OnException when set. The program goes on.
#pragma once

#include <forms/classes.h>
#include <forms/controls.h>
#include <forms/graphics.h>

#include <win/user.h>

#include <functional>
#include <string>
#include <vector>

namespace forms {

class TCustomForm;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;

  // The hidden application window, made when first asked for: no size,
  // off the screen, so that showing it shows nothing. The forms' windows
  // are the program's task-bar entries.
  win::HWND Handle();
  bool HandleAllocated() const { return m_handle != nullptr; }
  const std::string& Title() const { return m_title; }
  void SetTitle(std::string_view title);
  // The program file's full path.
  std::string ExeName() const;

  TCustomForm* MainForm() const { return m_main_form; }
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    form_created(form);
  }

  // Shows the main form (unless the program already ended) and dispatches
  // messages until Terminate or WM_QUIT.
  void Run();
  // Dispatches every message that is waiting, then returns.
  void ProcessMessages();
  // Waits for one message and dispatches it.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return m_terminated; }
  // Ends the program at once with `code` (the single-instance guard): no
  // OnCreate, no message loop. Tests replace the ending with SetQuitHandler.
  void quit_now(int code);
  // Null restores the real ending (std::exit). A handler that returns
  // leaves the application terminated: CreateForm runs no OnCreate, Run
  // returns at once.
  void SetQuitHandler(std::function<void(int code)> handler) { m_quit_handler = std::move(handler); }

  // Minimises every visible form (the application's windows go to the
  // task bar as icons); Restore brings them back as they were.
  void Minimize();
  void Restore();
  bool minimized() const { return m_minimized; }
  // Brings the application's last active window to the foreground.
  void BringToFront();

  void HandleException(TObject* sender, const std::exception& e);
  void ShowException(const std::exception& e);
  // A message box with the application's window as owner (see ShowMessageBox).
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags);

  bool ShowHint = true;
  int HintPause = 500;       // ms the pointer rests before a hint shows
  int HintHidePause = 2500;  // ms a hint stays
  TColor HintColor = clInfoBk;
  TExceptionEvent OnException;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;

  // -- Used by the library ---------------------------------------------------------
  void form_created(TCustomForm* form);
  void add_form(TCustomForm* form);
  void remove_form(TCustomForm* form);
  const std::vector<TCustomForm*>& forms() const { return m_forms; }
  // Deletes the form once the current message is done.
  void release_form(TCustomForm* form);
  void hint_mouse_move(TControl* control);
  void cancel_hint();
  void hint_changed(TControl* control);
  void control_hidden(TControl* control);
  void control_destroyed(TControl* control);
  // The hint window while a hint shows (tests look at it), else null.
  win::HWND hint_window() const;
  const std::string& hint_text() const { return m_hint_text; }

private:
  static win::LRESULT CALLBACK app_proc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
  void on_timer(win::UINT_PTR id);
  void show_hint();
  void hide_hint();
  bool pointer_over(TControl* control) const;

  win::HWND m_handle = nullptr;
  std::string m_title;
  std::vector<TCustomForm*> m_forms;
  TCustomForm* m_main_form = nullptr;
  bool m_terminated = false;
  bool m_quitting = false;
  std::function<void(int)> m_quit_handler;
  bool m_minimized = false;
  std::vector<win::HWND> m_minimized_windows;
  std::vector<TCustomForm*> m_releasing;

  TControl* m_hint_control = nullptr;
  bool m_hint_suppressed = false;  // a click or key dismissed it until the pointer moves on
  win::HWND m_hint_window = nullptr;
  std::string m_hint_text;
};

// The one application object. Tests may replace it (delete the old one
// first); the library never does.
extern TApplication* Application;

// The screen: sizes, the cursor over every form, the forms.
class TScreen : public TObject {
public:
  int Width() const;   // the primary screen
  int Height() const;
  int DesktopLeft() const;  // the virtual desktop over every monitor
  int DesktopTop() const;
  int DesktopWidth() const;
  int DesktopHeight() const;
  // A cursor over every form (crDefault: each control's own).
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor cursor);
  int FormCount() const;
  TCustomForm* Forms(int index) const;

private:
  TCursor m_cursor = crDefault;
};

extern TScreen* Screen;

// -- Message boxes -------------------------------------------------------------------
// Flags and answers; the values are the platform's MB_ and ID values.
namespace box {
inline constexpr unsigned kOk = 0x00;
inline constexpr unsigned kOkCancel = 0x01;
inline constexpr unsigned kYesNo = 0x04;
inline constexpr unsigned kIconStop = 0x10;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconWarning = 0x30;
inline constexpr unsigned kIconInformation = 0x40;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
}  // namespace box

struct TMessageBoxRequest {
  win::HWND owner = nullptr;
  std::string text;
  std::string caption;
  unsigned flags = 0;
};
using TMessageBoxHandler = std::function<int(const TMessageBoxRequest& request)>;

// Shows a modal message box owned by `owner` and returns the button
// pressed. A handler installed with SetMessageBoxHandler answers instead
// (tests record the boxes a program shows this way); null restores the box.
int ShowMessageBox(win::HWND owner, std::string_view text, std::string_view caption, unsigned flags);
void SetMessageBoxHandler(TMessageBoxHandler handler);
// A box with the application's title as caption and an OK button.
void ShowMessage(std::string_view text);

}  // namespace forms
