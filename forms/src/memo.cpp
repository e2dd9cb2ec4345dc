// TMemo on the system's multi-line EDIT window: Lines kept for the window
// and matched with its text both ways, the style from WordWrap and
// ScrollBars, and the rows the window laid out.
#include <forms/memo.h>

#include <forms/grid_scrollbar.h>

#include <win/dialogs.h>

#include <algorithm>
#include <cstring>

namespace forms {

using namespace win;

namespace {

// The lines of a text whose lines end in "\r\n", "\n" or "\r"; a text
// ending in a line break ends in an empty line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.emplace_back();
    } else {
      out.back() += text[i];
    }
  }
  return out;
}

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
  m_class_name = "TMemo";
  m_auto_select = false;
  m_width = 185;
  m_height = 89;
  m_lines.OnChange = [this](TObject*) { lines_changed(); };
}

TMemo::~TMemo() {
  m_lines.OnChange = nullptr;
}

void TMemo::CreateParams(TCreateParams& p) {
  TCustomEdit::CreateParams(p);
  p.Style |= ES_MULTILINE | ES_WANTRETURN;
  if (m_word_wrap) p.Style &= ~ES_AUTOHSCROLL;
  if (m_scroll_bars == TScrollStyle::ssVertical || m_scroll_bars == TScrollStyle::ssBoth) p.Style |= WS_VSCROLL;
}

void TMemo::SetText(std::string_view text) { m_lines.SetText(text); }

void TMemo::lines_changed() {
  if (m_syncing) return;
  std::string text;
  for (int i = 0; i < m_lines.Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += m_lines[i];
  }
  m_text = text;
  if (!HandleAllocated()) return;
  m_syncing = true;
  try {
    SetWindowText(m_handle, m_text.c_str());
  } catch (...) {
    m_syncing = false;
    throw;
  }
  m_syncing = false;
}

void TMemo::window_text_changed() {
  if (m_syncing) return;  // the program's own change: nothing to report
  std::string text = window_text();
  m_text = text;
  m_syncing = true;
  m_lines.BeginUpdate();
  m_lines.Clear();
  for (std::string& line : split_lines(text)) m_lines.Add(std::move(line));
  m_lines.EndUpdate();
  m_syncing = false;
  if (OnChange) OnChange(this);
}

void TMemo::SetWordWrap(bool on) {
  if (on == m_word_wrap) return;
  m_word_wrap = on;
  RecreateWnd();
}

void TMemo::SetScrollBars(TScrollStyle style) {
  if (style == m_scroll_bars) return;
  m_scroll_bars = style;
  RecreateWnd();
}

// == 3. Keys ============================================================================
bool TMemo::wants_key(WORD key) const {
  switch (key) {
    case VK_RETURN: return !m_read_only;
    case VK_TAB: case VK_ESCAPE: return false;
    default: return true;
  }
}

// -- Rows ----------------------------------------------------------------------------------
int TMemo::RowCount() const {
  return HandleAllocated() ? static_cast<int>(SendMessage(m_handle, EM_GETLINECOUNT, 0, 0)) : m_lines.Count();
}

int TMemo::TopRow() const {
  return HandleAllocated() ? static_cast<int>(SendMessage(m_handle, EM_GETFIRSTVISIBLELINE, 0, 0)) : 0;
}

void TMemo::SetTopRow(int row) {
  if (HandleAllocated()) send(EM_LINESCROLL, 0, row - TopRow());
}

int TMemo::VisibleRows() const {
  // The window keeps one pixel above and below its lines.
  return std::max(1, (ClientRect().Height() - 2) / font_line_height(m_font.Handle()));
}

std::string TMemo::row_text(int row) const {
  if (!HandleAllocated() || row < 0) return {};
  auto index = SendMessage(m_handle, EM_LINEINDEX, static_cast<WPARAM>(row), 0);
  if (index < 0) return {};
  auto length = static_cast<std::size_t>(SendMessage(m_handle, EM_LINELENGTH, static_cast<WPARAM>(index), 0));
  // EM_GETLINE takes the buffer's size in its first word.
  std::string text(std::max<std::size_t>(length, sizeof(WORD)) + 1, '\0');
  auto size = static_cast<WORD>(std::min<std::size_t>(length, 0xFFFF));
  std::memcpy(text.data(), &size, sizeof size);
  auto n = SendMessage(m_handle, EM_GETLINE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(n, 0)));
  return text;
}

}  // namespace forms
