// TCustomEdit on the system's EDIT window: its style from the properties,
// the text that follows EN_CHANGE, selection and clipboard through WM_ and
// EM_ messages, and the whole text selected when the focus comes by key or
// program.
#include <forms/std_controls.h>

#include <win/dialogs.h>

namespace forms {

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  m_class_name = "TEdit";
  m_tab_stop = true;
  m_color = clWindow;
  m_parent_color = false;
  m_width = 121;
  m_height = 21;
}

void TCustomEdit::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.SystemClassName = "Edit";
  p.Style &= ~win::WS_CLIPCHILDREN;
  p.Style |= win::ES_AUTOHSCROLL;
  if (m_read_only) p.Style |= win::ES_READONLY;
  if (m_border_style == TBorderStyle::bsSingle) p.ExStyle |= win::WS_EX_CLIENTEDGE;
  p.ClassCursor = crIBeam;
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  send(win::EM_LIMITTEXT, static_cast<win::WPARAM>(m_max_length));
  send(win::EM_SETMODIFY, m_modified ? win::TRUE : win::FALSE);
}

void TCustomEdit::SetBorderStyle(TBorderStyle style) {
  if (style == m_border_style) return;
  m_border_style = style;
  RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool on) {
  m_read_only = on;
  if (HandleAllocated()) send(win::EM_SETREADONLY, on ? win::TRUE : win::FALSE);
}

void TCustomEdit::SetMaxLength(int n) {
  m_max_length = std::max(n, 0);
  if (HandleAllocated()) send(win::EM_LIMITTEXT, static_cast<win::WPARAM>(m_max_length));
}

bool TCustomEdit::Modified() const {
  return HandleAllocated() ? win::SendMessage(m_handle, win::EM_GETMODIFY, 0, 0) != 0 : m_modified;
}

void TCustomEdit::SetModified(bool on) {
  m_modified = on;
  if (HandleAllocated()) send(win::EM_SETMODIFY, on ? win::TRUE : win::FALSE);
}

// -- Text ---------------------------------------------------------------------------------
void TCustomEdit::text_changed() {
  // With a window, its EN_CHANGE reported the new text already.
  if (HandleAllocated()) {
    if (Focused() && m_auto_select) SelectAll();
    return;
  }
  if (OnChange) OnChange(this);
}

std::string TCustomEdit::window_text() const {
  int n = win::GetWindowTextLength(m_handle);
  std::string text(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  n = win::GetWindowText(m_handle, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  return text;
}

void TCustomEdit::window_text_changed() {
  m_text = window_text();
  if (OnChange) OnChange(this);
}

// -- Selection ---------------------------------------------------------------------------
void TCustomEdit::selection(win::DWORD& start, win::DWORD& end) const {
  start = end = 0;
  if (HandleAllocated())
    win::SendMessage(m_handle, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&end));
}

int TCustomEdit::SelStart() const {
  win::DWORD s, e;
  selection(s, e);
  return static_cast<int>(s);
}

int TCustomEdit::SelLength() const {
  win::DWORD s, e;
  selection(s, e);
  return static_cast<int>(e - s);
}

std::string TCustomEdit::SelText() const {
  win::DWORD s, e;
  selection(s, e);
  return m_text.substr(std::min<std::size_t>(s, m_text.size()), e - s);
}

void TCustomEdit::SetSelStart(int start) {
  if (!HandleAllocated()) return;
  start = std::max(start, 0);
  send(win::EM_SETSEL, static_cast<win::WPARAM>(start), start);
}

void TCustomEdit::SetSelLength(int length) {
  if (!HandleAllocated()) return;
  int start = SelStart();
  send(win::EM_SETSEL, static_cast<win::WPARAM>(start), start + std::max(length, 0));
}

void TCustomEdit::SelectAll() {
  if (HandleAllocated()) send(win::EM_SETSEL, 0, -1);
}

void TCustomEdit::SetSelText(std::string_view text) {
  std::string t(text);
  if (!HandleAllocated()) {
    SetText(t + m_text);  // without a window the caret stands at the start
    return;
  }
  send(win::EM_REPLACESEL, win::FALSE, reinterpret_cast<win::LPARAM>(t.c_str()));
}

void TCustomEdit::ClearSelection() {
  if (HandleAllocated()) send(win::WM_CLEAR);
}

// -- Clipboard ------------------------------------------------------------------------------
void TCustomEdit::CopyToClipboard() {
  if (HandleAllocated()) send(win::WM_COPY);
}

void TCustomEdit::CutToClipboard() {
  if (HandleAllocated()) send(win::WM_CUT);
}

void TCustomEdit::PasteFromClipboard() {
  if (HandleAllocated()) send(win::WM_PASTE);
}

// -- Keys and messages ----------------------------------------------------------------------------
bool TCustomEdit::wants_key(win::WORD key) const {
  switch (key) {
    case win::VK_LEFT: case win::VK_RIGHT: case win::VK_HOME: case win::VK_END: case win::VK_DELETE:
      return true;
  }
  return false;
}

void TCustomEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      if (win::HIWORD(static_cast<win::DWORD>(m.WParam)) == win::EN_CHANGE) window_text_changed();
      m.Result = 0;
      return;
    case win::WM_SETFOCUS:
      TWinControl::WndProc(m);
      // A click that brought the focus then puts the caret where it is.
      if (m_auto_select && HandleAllocated() && Focused()) SelectAll();
      return;
  }
  TWinControl::WndProc(m);
}

}  // namespace forms
