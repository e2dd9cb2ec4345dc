// The one-line edit field: caret and selection by keys and mouse, typing,
// the clipboard, scrolling the text sideways, and its drawing.
#include <forms/clipboard.h>
#include <forms/memo_text.h>
#include <forms/std_controls.h>

#include "internal.h"

#include <algorithm>

namespace forms {

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  m_class_name = "TEdit";
  m_tab_stop = true;
  m_color = clWindow;
  m_parent_color = false;
  m_width = 121;
  m_height = 21;
}

void TCustomEdit::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  if (m_border_style == TBorderStyle::bsSingle) p.ExStyle |= win::WS_EX_CLIENTEDGE;
  p.ClassCursor = crIBeam;
}

void TCustomEdit::SetBorderStyle(TBorderStyle style) {
  if (style == m_border_style) return;
  m_border_style = style;
  RecreateWnd();
}

// -- Selection ---------------------------------------------------------------------------
int TCustomEdit::SelStart() const { return std::min(m_anchor, m_caret); }
int TCustomEdit::SelLength() const { return std::abs(m_caret - m_anchor); }

std::string TCustomEdit::SelText() const {
  return m_text.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

namespace {

// A byte offset moved onto the start of the character it falls in.
int boundary(const std::string& text, int at) {
  return static_cast<int>(utf8_floor(text, static_cast<std::size_t>(std::max(at, 0))));
}

}  // namespace

void TCustomEdit::SetSelStart(int start) {
  m_anchor = m_caret = boundary(m_text, start);
  ensure_caret_visible();
  Invalidate();
}

void TCustomEdit::SetSelLength(int length) {
  m_anchor = SelStart();
  m_caret = boundary(m_text, m_anchor + std::max(length, 0));
  ensure_caret_visible();
  Invalidate();
}

void TCustomEdit::SelectAll() {
  m_anchor = 0;
  m_caret = static_cast<int>(m_text.size());
  ensure_caret_visible();
  Invalidate();
}

void TCustomEdit::ClearSelection() {
  if (SelLength() > 0) replace_selection("", false);
}

void TCustomEdit::SetSelText(std::string_view text) { replace_selection(text, false); }

void TCustomEdit::move_caret(int to, bool extend) {
  m_caret = boundary(m_text, to);
  if (!extend) m_anchor = m_caret;
  ensure_caret_visible();
  Invalidate();
}

void TCustomEdit::replace_selection(std::string_view text, bool by_user) {
  if (by_user && m_read_only) return;
  std::string insert(text);
  // Only the first line of pasted text goes into a one-line field.
  if (auto nl = insert.find_first_of("\r\n"); nl != std::string::npos) insert.resize(nl);
  int start = SelStart(), length = SelLength();
  if (m_max_length > 0) {
    int room = m_max_length - (static_cast<int>(m_text.size()) - length);
    if (room < static_cast<int>(insert.size())) insert.resize(static_cast<std::size_t>(boundary(insert, std::max(room, 0))));
  }
  std::string next = m_text;
  next.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), insert);
  m_anchor = m_caret = start + static_cast<int>(insert.size());
  if (next == m_text) {
    Invalidate();
    return;
  }
  m_text = std::move(next);
  if (m_handle) win::SetWindowText(m_handle, m_text.c_str());
  if (by_user) m_modified = true;
  ensure_caret_visible();
  Invalidate();
  if (OnChange) OnChange(this);
}

void TCustomEdit::text_changed() {
  // A text set by the program puts the caret at the start.
  m_anchor = m_caret = 0;
  m_scroll = 0;
  if (Focused() && m_auto_select) SelectAll();
  Invalidate();
  if (OnChange) OnChange(this);
}

// -- Clipboard ------------------------------------------------------------------------------
void TCustomEdit::CopyToClipboard() {
  if (SelLength() > 0) Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  if (m_read_only || SelLength() == 0) return;
  CopyToClipboard();
  replace_selection("", true);
}

void TCustomEdit::PasteFromClipboard() {
  if (m_read_only) return;
  replace_selection(Clipboard()->AsText(), true);
}

// -- Geometry ---------------------------------------------------------------------------------
int TCustomEdit::text_left() const { return 2 - m_scroll; }

int TCustomEdit::offset_at(int x) {
  detail::MeasureDC m(m_font.Handle());
  int best = 0, best_distance = 1 << 30;
  for (std::size_t i = 0;; i = utf8_next(m_text, i)) {
    int px = text_left() + m.width(std::string_view(m_text).substr(0, i));
    int d = std::abs(px - x);
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<int>(i);
    }
    if (i >= m_text.size()) break;
  }
  return best;
}

void TCustomEdit::ensure_caret_visible() {
  detail::MeasureDC m(m_font.Handle());
  int room = std::max(ClientWidth() - 4, 1);
  int caret_x = m.width(std::string_view(m_text).substr(0, static_cast<std::size_t>(m_caret)));
  if (caret_x - m_scroll > room) m_scroll = caret_x - room + room / 3;
  if (caret_x - m_scroll < 0) m_scroll = std::max(0, caret_x - room / 3);
  int total = m.width(m_text);
  if (total - m_scroll < room) m_scroll = std::max(0, total - room);
}

// -- Keys and mouse ----------------------------------------------------------------------------
bool TCustomEdit::wants_key(win::WORD key) const {
  switch (key) {
    case win::VK_LEFT: case win::VK_RIGHT: case win::VK_HOME: case win::VK_END: case win::VK_DELETE:
      return true;
  }
  return false;
}

void TCustomEdit::key_down(win::WORD& key, TShiftState shift) {
  bool extend = shift.Contains(ssShift);
  switch (key) {
    case win::VK_LEFT:
      if (!extend && SelLength() > 0) move_caret(SelStart(), false);
      else move_caret(static_cast<int>(utf8_prev(m_text, static_cast<std::size_t>(m_caret))), extend);
      break;
    case win::VK_RIGHT:
      if (!extend && SelLength() > 0) move_caret(SelStart() + SelLength(), false);
      else move_caret(static_cast<int>(utf8_next(m_text, static_cast<std::size_t>(m_caret))), extend);
      break;
    case win::VK_HOME: move_caret(0, extend); break;
    case win::VK_END: move_caret(static_cast<int>(m_text.size()), extend); break;
    case win::VK_DELETE:
      if (m_read_only) break;
      if (shift.Contains(ssShift)) {
        CutToClipboard();
        break;
      }
      if (SelLength() == 0) m_caret = static_cast<int>(utf8_next(m_text, static_cast<std::size_t>(m_caret)));
      replace_selection("", true);
      break;
    case win::VK_INSERT:
      if (shift.Contains(ssCtrl)) CopyToClipboard();
      else if (shift.Contains(ssShift)) PasteFromClipboard();
      break;
  }
}

void TCustomEdit::key_press(TKeyChar& key) {
  switch (key) {
    case 1: SelectAll(); return;             // Ctrl+A
    case 3: CopyToClipboard(); return;       // Ctrl+C
    case 22: PasteFromClipboard(); return;   // Ctrl+V
    case 24: CutToClipboard(); return;       // Ctrl+X
    case 8:                                   // Backspace
      if (m_read_only) return;
      if (SelLength() == 0) m_caret = static_cast<int>(utf8_prev(m_text, static_cast<std::size_t>(m_caret)));
      replace_selection("", true);
      return;
  }
  if (key < 32 || key == 127) return;
  replace_selection(utf8_encode(key), true);
}

void TCustomEdit::focus_changed(bool focused) {
  if (focused && m_auto_select && !m_mouse_focus) SelectAll();
  Invalidate();
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  if (!Focused() && CanFocus()) {
    m_mouse_focus = true;
    SetFocus();
    m_mouse_focus = false;
    if (!Focused()) return;
  }
  move_caret(offset_at(x), shift.Contains(ssShift));
  m_selecting = true;
  win::SetCapture(Handle());
}

void TCustomEdit::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (m_selecting) move_caret(offset_at(x), true);
}

void TCustomEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button == TMouseButton::mbLeft && m_selecting) {
    m_selecting = false;
    if (win::GetCapture() == m_handle) win::ReleaseCapture();
  }
}

void TCustomEdit::DblClick() {
  TCustomControl::DblClick();
  SelectAll();
}

void TCustomEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case win::WM_CANCELMODE:
    case win::WM_CAPTURECHANGED:
      m_selecting = false;
      break;
    case win::WM_SETTEXT:
      // Text set through the window reaches the control like SetText.
      TCustomControl::WndProc(m);
      if (auto* t = reinterpret_cast<const char*>(m.LParam); t && std::string_view(t) != m_text) {
        m_text = t;
        text_changed();
      }
      return;
  }
  TCustomControl::WndProc(m);
}

// -- Drawing ------------------------------------------------------------------------------------
void TCustomEdit::Paint() {
  win::HDC dc = m_canvas.Handle();
  win::RECT client = ClientRect().to_rect();
  detail::fill(dc, client, m_color);
  detail::MeasureDC measure(m_font.Handle());
  int line = measure.line_height();
  int y = std::max(0, (client.bottom - line) / 2);
  int x = text_left();
  win::HGDIOBJ old = win::SelectObject(dc, m_font.Handle());
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(dc, Enabled() ? ColorToRGB(m_font.Color()) : win::GetSysColor(win::COLOR_GRAYTEXT));
  win::TextOut(dc, x, y, m_text.c_str(), static_cast<int>(m_text.size()));
  bool focused = Focused();
  if (focused && SelLength() > 0) {
    std::string_view t(m_text);
    int sx = x + measure.width(t.substr(0, static_cast<std::size_t>(SelStart())));
    int ex = x + measure.width(t.substr(0, static_cast<std::size_t>(SelStart() + SelLength())));
    win::RECT sel{sx, y, ex, y + line};
    detail::fill_sys(dc, sel, win::COLOR_HIGHLIGHT);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_HIGHLIGHTTEXT));
    std::string selected = SelText();
    win::TextOut(dc, sx, y, selected.c_str(), static_cast<int>(selected.size()));
  }
  if (focused) {
    int cx = x + measure.width(std::string_view(m_text).substr(0, static_cast<std::size_t>(m_caret)));
    win::RECT caret{cx, y, cx + 1, y + line};
    detail::fill(dc, caret, m_font.Color());
  }
  win::SelectObject(dc, old);
}

}  // namespace forms
