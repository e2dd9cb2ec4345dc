// TCustomForm: window styles from the border style and icons, showing and
// centring, the modal loop, closing, activation and the focused control,
// the form's share of key handling (key preview, dialog keys).
#include <forms/form.h>

#include <algorithm>

namespace forms {

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomControl(AOwner) {
  m_class_name = "TForm";
  m_visible = false;
  m_parent_color = false;
  m_parent_font = false;
  m_color = clBtnFace;
  m_width = 320;
  m_height = 240;
  m_click_on_mouse_up = true;
  if (Application) Application->add_form(this);
}

TCustomForm::~TCustomForm() {
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (const std::exception& e) {
      if (Application) Application->HandleException(this, e);
    }
  }
  if (Application) Application->remove_form(this);
}

void TCustomForm::do_create() {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (const std::exception& e) {
    Application->HandleException(this, e);
  }
}

// -- Window styles ---------------------------------------------------------------------
void TCustomForm::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  p.Style = win::WS_CLIPCHILDREN | win::WS_CLIPSIBLINGS;
  p.ExStyle = 0;
  bool caption = true;
  switch (m_border_style) {
    case TFormBorderStyle::bsNone:
      p.Style |= win::WS_POPUP;
      caption = false;
      break;
    case TFormBorderStyle::bsSingle:
      p.Style |= win::WS_CAPTION;
      break;
    case TFormBorderStyle::bsSizeable:
      p.Style |= win::WS_CAPTION | win::WS_THICKFRAME;
      break;
    case TFormBorderStyle::bsDialog:
      p.Style |= win::WS_POPUP | win::WS_CAPTION;
      p.ExStyle |= win::WS_EX_DLGMODALFRAME | win::WS_EX_WINDOWEDGE;
      break;
    case TFormBorderStyle::bsToolWindow:
      p.Style |= win::WS_CAPTION;
      p.ExStyle |= win::WS_EX_TOOLWINDOW;
      break;
    case TFormBorderStyle::bsSizeToolWin:
      p.Style |= win::WS_CAPTION | win::WS_THICKFRAME;
      p.ExStyle |= win::WS_EX_TOOLWINDOW;
      break;
  }
  if (caption) {
    bool tool = m_border_style == TFormBorderStyle::bsToolWindow || m_border_style == TFormBorderStyle::bsSizeToolWin;
    bool dialog = m_border_style == TFormBorderStyle::bsDialog;
    if (m_border_icons.Contains(biSystemMenu)) {
      p.Style |= win::WS_SYSMENU;
      if (!tool && !dialog) {
        if (m_border_icons.Contains(biMinimize)) p.Style |= win::WS_MINIMIZEBOX;
        if (m_border_icons.Contains(biMaximize)) p.Style |= win::WS_MAXIMIZEBOX;
      }
    }
  }
  if (!m_enabled) p.Style |= win::WS_DISABLED;
  p.X = m_left;
  p.Y = m_top;
  p.Width = m_width;
  p.Height = m_height;
  // Each form class has a window class of its own name ("TForm1", "TForm7").
  p.WinClassName = ClassName();
}

win::HWND TCustomForm::default_window_parent() { return Application ? Application->Handle() : nullptr; }

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == m_border_style) return;
  TRect client = ClientRect();
  m_border_style = style;
  recreate_keeping_visibility();
  // The client area keeps its size; the frame grows or shrinks around it.
  SetClientWidth(client.Width());
  SetClientHeight(client.Height());
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
  if (icons == m_border_icons) return;
  m_border_icons = icons;
  recreate_keeping_visibility();
}

void TCustomForm::recreate_keeping_visibility() {
  bool shown = m_handle && win::IsWindowVisible(m_handle);
  RecreateWnd();
  if (shown) win::ShowWindow(m_handle, win::SW_SHOW);
}

TRect TCustomForm::ClientRect() const { return TWinControl::ClientRect(); }

void TCustomForm::SetClientWidth(int w) {
  int frame = m_width - ClientRect().Width();
  SetWidth(w + frame);
}

void TCustomForm::SetClientHeight(int h) {
  int frame = m_height - ClientRect().Height();
  SetHeight(h + frame);
}

void TCustomForm::SetWindowState(TWindowState state) {
  m_window_state = state;
  if (m_visible) apply_window_state();
}

void TCustomForm::apply_window_state() {
  switch (m_window_state) {
    case TWindowState::wsNormal: win::ShowWindow(Handle(), win::SW_RESTORE); break;
    case TWindowState::wsMinimized: win::ShowWindow(Handle(), win::SW_MINIMIZE); break;
    case TWindowState::wsMaximized: win::ShowWindow(Handle(), win::SW_MAXIMIZE); break;
  }
}

// -- Showing -------------------------------------------------------------------------------
void TCustomForm::place_for_show() {
  int x = m_left, y = m_top;
  switch (m_position) {
    case TPosition::poScreenCenter:
      x = (win::GetSystemMetrics(win::SM_CXSCREEN) - m_width) / 2;
      y = (win::GetSystemMetrics(win::SM_CYSCREEN) - m_height) / 2;
      break;
    case TPosition::poDesktopCenter:
      x = win::GetSystemMetrics(win::SM_XVIRTUALSCREEN) + (win::GetSystemMetrics(win::SM_CXVIRTUALSCREEN) - m_width) / 2;
      y = win::GetSystemMetrics(win::SM_YVIRTUALSCREEN) + (win::GetSystemMetrics(win::SM_CYVIRTUALSCREEN) - m_height) / 2;
      break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
      TCustomForm* center = Application ? Application->MainForm() : nullptr;
      if (m_position == TPosition::poOwnerFormCenter) center = dynamic_cast<TCustomForm*>(Owner());
      if (!center || center == this) center = nullptr;
      if (center) {
        x = center->Left() + (center->Width() - m_width) / 2;
        y = center->Top() + (center->Height() - m_height) / 2;
      } else {
        x = (win::GetSystemMetrics(win::SM_CXSCREEN) - m_width) / 2;
        y = (win::GetSystemMetrics(win::SM_CYSCREEN) - m_height) / 2;
      }
      break;
    }
    default:
      return;
  }
  SetBounds(x, y, m_width, m_height);
}

void TCustomForm::SetVisible(bool visible) {
  if (visible == m_visible) {
    if (visible && m_handle && !win::IsWindowVisible(m_handle)) {
      // Made visible while its OnShow ran: nothing more to do.
    }
    return;
  }
  if (visible) {
    m_visible = true;
    Handle();
    place_for_show();
    if (!m_active_control) {
      if (TWinControl* first = FindNextControl(nullptr, true, true)) m_active_control = first;
    }
    if (OnShow) OnShow(this);
    if (!m_visible) return;  // OnShow hid it again
    int cmd = win::SW_SHOWNORMAL;
    if (m_window_state == TWindowState::wsMinimized) cmd = win::SW_SHOWMINIMIZED;
    if (m_window_state == TWindowState::wsMaximized) cmd = win::SW_SHOWMAXIMIZED;
    win::ShowWindow(m_handle, cmd);
    if (cmd != win::SW_SHOWMINIMIZED) win::SetForegroundWindow(m_handle);
  } else {
    if (OnHide) OnHide(this);
    m_visible = false;
    if (Application) Application->control_hidden(this);
    if (m_handle) win::ShowWindow(m_handle, win::SW_HIDE);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::BringToFront() {
  if (!m_handle || !m_visible) return;
  win::SetWindowPos(m_handle, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
  win::SetForegroundWindow(m_handle);
}

bool TCustomForm::Active() const { return m_handle && win::GetActiveWindow() == m_handle; }

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control && control->ParentForm() != this) throw EInvalidOperation("The control is not on this form");
  m_active_control = control;
  if (control && m_handle && win::IsWindowVisible(m_handle) && Active() && control->CanFocus())
    win::SetFocus(control->Handle());
}

namespace {

// `outer` is `inner` or one of its parents.
bool holds(const TWinControl* outer, const TControl* inner) {
  for (const TControl* c = inner; c; c = c->Parent())
    if (c == outer) return true;
  return false;
}

}  // namespace

void TCustomForm::focus_control(TWinControl* control) {
  m_active_control = control;
  if (control == m_focused_control) return;
  m_focused_control = control;
  while (!m_entered.empty() && !holds(m_entered.back(), control)) {
    TWinControl* left = m_entered.back();
    m_entered.pop_back();
    left->do_exit();
    if (m_focused_control != control) return;  // OnExit sent the focus elsewhere
  }
  if (!m_entered.empty() && m_entered.back() == control) return;  // back from a control it holds
  m_entered.push_back(control);
  control->do_enter();
}

void TCustomForm::control_removed(TWinControl* control) {
  auto inside = [control](TWinControl* c) {
    for (TControl* p = c; p; p = p->Parent())
      if (p == control) return true;
    return false;
  };
  if (m_active_control && inside(m_active_control)) m_active_control = nullptr;
  if (m_focused_control && inside(m_focused_control)) m_focused_control = nullptr;
  std::erase_if(m_entered, inside);
}

void TCustomForm::control_hidden(TWinControl* control) {
  if (m_active_control == control) m_active_control = nullptr;
}

// -- The modal loop -------------------------------------------------------------------------
TModalResult TCustomForm::ShowModal() {
  if (m_visible || !m_enabled || m_modal) throw EInvalidOperation("Cannot make a visible window modal");
  if (win::HWND capture = win::GetCapture()) win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
  win::ReleaseCapture();
  win::HWND previous = win::GetActiveWindow();
  std::vector<win::HWND> disabled;
  for (TCustomForm* f : Application->forms())
    if (f != this && f->m_handle && win::IsWindowEnabled(f->m_handle) && win::IsWindowVisible(f->m_handle)) {
      win::EnableWindow(f->m_handle, win::FALSE);
      disabled.push_back(f->m_handle);
    }
  auto restore = [&]() {
    for (win::HWND h : disabled)
      if (win::IsWindow(h)) win::EnableWindow(h, win::TRUE);
    m_modal = false;
    if (previous && win::IsWindow(previous)) win::SetActiveWindow(previous);
  };
  m_modal = true;
  m_modal_result = mrNone;
  try {
    Show();
    while (true) {
      Application->HandleMessage();
      if (Application->Terminated())
        m_modal_result = mrCancel;
      else if (m_modal_result != mrNone)
        close_modal();
      if (m_modal_result != mrNone) break;
    }
    // Re-enable the others before hiding, so the activation falls back to them.
    for (win::HWND h : disabled)
      if (win::IsWindow(h)) win::EnableWindow(h, win::TRUE);
    disabled.clear();
    if (m_visible) Hide();
  } catch (...) {
    restore();
    if (m_visible) Hide();
    throw;
  }
  restore();
  return m_modal_result;
}

void TCustomForm::close_modal() {
  TCloseAction action = TCloseAction::caNone;
  if (CloseQuery()) {
    action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
  }
  if (action == TCloseAction::caNone) m_modal_result = mrNone;
  else if (action == TCloseAction::caFree) Release();
}

bool TCustomForm::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(this, can_close);
  return can_close;
}

void TCustomForm::Close() {
  if (m_modal) {
    m_modal_result = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  if (Application && Application->MainForm() == this) {
    Hide();
    Application->Terminate();
    return;
  }
  switch (action) {
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
    case TCloseAction::caFree: Release(); break;
    case TCloseAction::caNone: break;
  }
}

void TCustomForm::Release() {
  if (m_visible) Hide();
  if (Application) Application->release_form(this);
}

// -- Messages -------------------------------------------------------------------------------
void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::bounds_changed(bool moved, bool sized) {
  (void)moved;
  if (sized && OnResize) OnResize(this);
}

void TCustomForm::wm_activate(TMessage& m) {
  if (win::LOWORD(m.WParam) == win::WA_INACTIVE) {
    if (OnDeactivate) OnDeactivate(this);
    m.Result = 0;
    return;
  }
  if (!win::IsIconic(m_handle)) {
    TWinControl* target = m_active_control;
    if (target && target->CanFocus())
      win::SetFocus(target->Handle());
    else
      DefaultHandler(m);
  }
  if (OnActivate) OnActivate(this);
  m.Result = 0;
}

void TCustomForm::WndProc(TMessage& m) {
  switch (m.Msg) {
    case win::WM_CLOSE:
      Close();
      m.Result = 0;
      return;
    case win::WM_ACTIVATE:
      wm_activate(m);
      return;
  }
  TCustomControl::WndProc(m);
}

void TCustomForm::form_key_down(win::WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TCustomForm::form_key_up(win::WORD& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TCustomForm::form_key_press(TKeyChar& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

bool TCustomForm::offer_to_controls(const std::function<bool(TWinControl*)>& take) {
  // A hidden or disabled control's children are still walked; their own
  // Showing and Enabled then answer for them.
  std::vector<TWinControl*> stack{this};
  while (!stack.empty()) {
    TWinControl* w = stack.back();
    stack.pop_back();
    for (TControl* c : w->m_controls) {
      if (!c->is_windowed()) continue;
      auto* child = static_cast<TWinControl*>(c);
      if (child->Showing() && child->Enabled() && take(child)) return true;
      stack.push_back(child);
    }
  }
  return false;
}

bool TCustomForm::mnemonic_pressed(TKeyChar key) {
  return offer_to_controls([key](TWinControl* c) { return c->mnemonic(key); });
}

bool TCustomForm::dialog_key_pressed(win::WORD key, TWinControl* focused) {
  return offer_to_controls([key, focused](TWinControl* c) { return c != focused && c->dialog_key(key, false); });
}

}  // namespace forms
