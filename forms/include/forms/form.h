// Forms: top-level windows built in code, shown plainly or modally.
//
// A program's form derives from TForm, places its controls in its
// constructor (form properties first, then the controls, as a form file
// would), binds the events, and is created with Application->CreateForm.
// Its window's class bears the name of its C++ class (ClassName: "TForm1"),
// so other programs can tell the windows apart.
//
// Showing: Show() makes the form visible and brings it to the front; each
// time it becomes visible OnShow runs first (before the window appears),
// and poScreenCenter / poDesktopCenter centre it. ShowModal() shows it,
// disables the application's other windows and runs a message loop (timers
// and sent messages keep flowing) until ModalResult is set: by a button's
// ModalResult, by Close (mrCancel), or by the program. Enter presses the
// default button (the focused button, when one has the focus), Esc the
// cancel button.
//
// Closing: Close() asks OnCloseQuery, then runs OnClose with the action
// caHide (the form hides) that the handler may change; closing the main
// form ends the program.
#pragma once

#include <forms/application.h>
#include <forms/controls.h>

namespace forms {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum class TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TCustomControl {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TFormBorderStyle style);
  void SetBorderIcons(TBorderIcons icons);
  TPosition Position() const { return m_position; }
  void SetPosition(TPosition position) { m_position = position; }
  void SetWindowState(TWindowState state);
  bool KeyPreview() const { return m_key_preview; }
  void SetKeyPreview(bool on) { m_key_preview = on; }

  // The client size; setting it sizes the form around it.
  TRect ClientRect() const override;
  void SetClientWidth(int w) override;
  void SetClientHeight(int h) override;

  // The control that has (or will get, when the form is activated) the focus.
  TWinControl* ActiveControl() const { return m_active_control; }
  void SetActiveControl(TWinControl* control);

  void SetVisible(bool visible) override;
  void Show();
  void Hide() { SetVisible(false); }
  TModalResult ShowModal();
  TModalResult ModalResult() const { return m_modal_result; }
  void SetModalResult(TModalResult result) { m_modal_result = result; }
  bool modal() const { return m_modal; }
  void Close();
  // OnCloseQuery's answer (true without a handler).
  bool CloseQuery();
  // Deletes the form once the message being handled is done.
  void Release();
  void BringToFront();
  bool Active() const;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TNotifyEvent OnResize;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void WndProc(TMessage& message) override;

  // -- Used by the library ---------------------------------------------------------
  void do_create();
  // A control of the form got the focus: the controls entered before that
  // do not hold it run OnExit, then it runs OnEnter.
  void focus_control(TWinControl* control);
  void control_removed(TWinControl* control);
  void control_hidden(TWinControl* control);
  void form_key_down(win::WORD& key, TShiftState shift);
  void form_key_up(win::WORD& key, TShiftState shift);
  void form_key_press(TKeyChar& key);
  // Enter or Esc that the focused control does not take; true when a button took it.
  bool dialog_key_pressed(win::WORD key, TWinControl* focused);
  // A mnemonic character; true when a control of the form took it.
  bool mnemonic_pressed(TKeyChar key);
  // Offers a key to the form's shown, enabled windowed controls, depth
  // first; true when `take` answered true for one of them.
  bool offer_to_controls(const std::function<bool(TWinControl*)>& take);

protected:
  void CreateParams(TCreateParams& params) override;
  win::HWND default_window_parent() override;
  void Paint() override;
  void bounds_changed(bool moved, bool sized) override;
  void text_changed() override {}

private:
  void place_for_show();
  void recreate_keeping_visibility();
  void apply_window_state();
  void close_modal();
  void wm_activate(TMessage& m);

  TFormBorderStyle m_border_style = TFormBorderStyle::bsSizeable;
  TBorderIcons m_border_icons{biSystemMenu, biMinimize, biMaximize};
  TPosition m_position = TPosition::poDesigned;
  TWindowState m_window_state = TWindowState::wsNormal;
  bool m_key_preview = false;
  TWinControl* m_active_control = nullptr;
  TWinControl* m_focused_control = nullptr;
  // The controls entered and not yet left, outermost first: a grid stays
  // entered while the focus is in its cell editor.
  std::vector<TWinControl*> m_entered;
  TModalResult m_modal_result = mrNone;
  bool m_modal = false;
};

class TForm : public TCustomForm {
public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

}  // namespace forms
