// TMemo: the text and its lines, wrapping into rows, caret and selection,
// keys, mouse, scrolling and painting.
//
// Index: 1. text and lines  2. layout  3. keys  4. mouse and scrolling
// 5. painting
#include <forms/memo.h>

#include <forms/clipboard.h>

#include <algorithm>

namespace forms {

using namespace win;

namespace {
constexpr int kMargin = 2;  // pixels between the text and the left edge

// Empty pieces are kept, so there is at least one line: "" gives one empty line, and "a\n" gives
// "a" and "".
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t nl = text.find('\n', pos);
    out.emplace_back(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return out;
}

// "\r\n" and lone "\r" become "\n".
std::string to_lf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string to_crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
}  // namespace

// == 1. Text and lines ================================================================
TMemo::TMemo(TComponent* AOwner) : TScrollingRows(AOwner) {
  m_class_name = "TMemo";
  m_tab_stop = true;
  m_color = clWindow;
  m_parent_color = false;
  m_width = 185;
  m_height = 89;
  m_lines.OnChange = [this](TObject*) { lines_changed(); };
  layout();
}

TMemo::~TMemo() {
  m_lines.OnChange = nullptr;
  if (m_measure) DeleteDC(m_measure);
}

void TMemo::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  p.ClassCursor = crIBeam;
}

// Writes to m_lines alone; the buffer, m_text and the rows follow when its OnChange reaches
// lines_changed(), which also puts the caret at 0.
void TMemo::SetText(std::string_view text) {
  m_lines.SetText(text);
}

void TMemo::lines_changed() {
  // edited() is refilling m_lines from the buffer at this moment; rebuilding the buffer from a
  // half-filled list would lose text and the caret.
  if (m_syncing) return;
  std::string text;
  for (int i = 0; i < m_lines.Count(); ++i) {
    if (i > 0) text += '\n';
    // One entry may itself hold breaks; to_lf() keeps the buffer to '\n' alone, which rewrap() and
    // the counts in SelStart() rely on.
    text += to_lf(m_lines[i]);
  }
  m_buffer.set_text(std::move(text));
  m_buffer.set_caret(0);
  m_text = to_crlf(m_buffer.text());
  m_column_x = -1;
  layout();
  Invalidate();
}

// Runs after a key or the clipboard has changed the buffer. The buffer leads here: m_lines, m_text
// and the rows are rebuilt from it, and OnChange comes last so that a handler finds them all in
// step.
void TMemo::edited() {
  m_syncing = true;
  m_lines.BeginUpdate();
  m_lines.Clear();
  for (std::string& line : split_lines(m_buffer.text())) m_lines.Add(std::move(line));
  m_lines.EndUpdate();
  m_syncing = false;
  m_text = to_crlf(m_buffer.text());
  layout();
  caret_moved(false);
  if (OnChange) OnChange(this);
}

void TMemo::SetWordWrap(bool on) {
  m_word_wrap = on;
  layout();
  Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle style) {
  m_scroll_bars = style;
  layout();
  Invalidate();
}

void TMemo::SetBorderStyle(TBorderStyle style) {
  m_border_style = style;
  layout();
  Invalidate();
}

// m_text has "\r\n" where the buffer has '\n', so each break before the selection counts one more.
// In "a\nb" the buffer offset of 'b' is 2; here it is 3, its place in "a\r\nb".
int TMemo::SelStart() const {
  const std::string& t = m_buffer.text();
  std::size_t s = m_buffer.sel_start();
  return static_cast<int>(s + std::count(t.begin(), t.begin() + static_cast<long>(s), '\n'));
}

int TMemo::SelLength() const {
  const std::string& t = m_buffer.text();
  std::size_t s = m_buffer.sel_start(), e = m_buffer.sel_end();
  return static_cast<int>(e - s + std::count(t.begin() + static_cast<long>(s), t.begin() + static_cast<long>(e), '\n'));
}

void TMemo::SelectAll() {
  m_buffer.select_all();
  Invalidate();
}

// == 2. Layout ========================================================================
int TMemo::width_of(std::string_view s) const {
  if (s.empty()) return 0;
  SIZE size;
  GetTextExtentPoint32(m_measure, s.data(), static_cast<int>(s.size()), &size);
  return size.cx;
}

// One pixel is kept free on the right for a caret that stands after a full row; Paint() clips at
// right + 1 to let it show. The std::max calls keep the rectangle of a tiny control from turning
// inside out.
RECT TMemo::text_rect() const {
  TRect c = ClientRect();
  int b = border();
  int right = c.Width() - b - (m_bar_shown ? ScrollBar::width() : 0);
  return RECT{b + kMargin, b + 1, std::max(b + kMargin, right - 1), std::max(b + 1, c.Height() - b - 1)};
}

// Counts whole rows, and at least one so that paging still moves. A text height of 85 with rows of
// 13 gives 6; Paint() also draws the cut seventh.
int TMemo::VisibleRows() const {
  RECT r = text_rect();
  return std::max(1, static_cast<int>(r.bottom - r.top) / std::max(1, m_line_height));
}

// The order matters: the font and m_bar_shown come before rewrap(), which measures with the one
// and gets its width from text_rect(), which reads the other. The new row count then sets the
// scroll limit: with 20 rows and 6 visible, m_top may be 0 to 14.
void TMemo::layout() {
  if (!m_measure) m_measure = CreateCompatibleDC(nullptr);
  SelectObject(m_measure, m_font.Handle());
  m_line_height = font_line_height(m_font.Handle());
  TRect c = ClientRect();
  int b = border();
  m_bar_shown = m_scroll_bars == TScrollStyle::ssVertical || m_scroll_bars == TScrollStyle::ssBoth;
  if (m_bar_shown) {
    int w = std::min(ScrollBar::width(), std::max(0, c.Width() - 2 * b));
    m_bar.set_rect(RECT{c.Width() - b - w, b, c.Width() - b, c.Height() - b});
  }
  rewrap();
  int max_top = std::max(0, RowCount() - VisibleRows());
  m_top = std::clamp(m_top, 0, max_top);
  m_bar.set_range(max_top, VisibleRows());
  m_bar.set_pos(m_top);
}

// An empty line, or an empty text, still gives one row, so m_rows is not empty afterwards and
// caret_point() can index it. A row's end leaves out the '\n'; rows wrapped from one line touch,
// the end of one being the start of the next.
void TMemo::rewrap() {
  m_rows.clear();
  const std::string& t = m_buffer.text();
  RECT tr = text_rect();
  int width = std::max(1, static_cast<int>(tr.right - tr.left));
  std::size_t line = 0;
  for (;;) {
    std::size_t nl = t.find('\n', line);
    std::size_t end = nl == std::string::npos ? t.size() : nl;
    std::size_t start = line;
    while (m_word_wrap && start < end && width_of(std::string_view(t).substr(start, end - start)) > width) {
      // The longest part that fits, broken after its last blank if it has
      // one (a blank right after it hangs at the row's end).
      INT fit = 0;
      SIZE size;
      GetTextExtentExPoint(m_measure, t.data() + start, static_cast<int>(end - start), width, &fit, nullptr, &size);
      std::size_t cut = start + static_cast<std::size_t>(std::max(fit, 0));
      while (cut > start && cut < end && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
      // Takes one whole character even when it is wider than the row; otherwise start would not
      // advance and the loop would not end.
      if (cut <= start) cut = utf8_next(t, start);
      // In "one two six" with the cut at 9, inside "six", the scan back finds the blank at 7 and
      // breaks at 8. With the cut at 7 the blank comes next and joins the row, so the break is 8
      // again. Without a blank the cut stays inside the word.
      std::size_t brk = std::string::npos;
      if (cut < end && t[cut] == ' ') {
        brk = cut + 1;
      } else {
        for (std::size_t i = cut; i > start; --i)
          if (t[i - 1] == ' ') {
            brk = i;
            break;
          }
      }
      if (brk != std::string::npos && brk > start) cut = brk;
      m_rows.push_back(Row{start, cut});
      start = cut;
    }
    m_rows.push_back(Row{start, end});
    if (nl == std::string::npos) break;
    line = nl + 1;
  }
}

std::string TMemo::row_text(int row) const {
  if (row < 0 || row >= RowCount()) return {};
  const Row& r = m_rows[static_cast<std::size_t>(row)];
  return m_buffer.text().substr(r.start, r.end - r.start);
}

// The last row that starts at or before pos wins, so a position where a line was wrapped belongs
// to the lower row, whose start it is.
int TMemo::row_of(std::size_t pos) const {
  int row = 0;
  for (int i = 0; i < RowCount(); ++i)
    if (m_rows[i].start <= pos) row = i;
  return row;
}

POINT TMemo::caret_point() const {
  RECT tr = text_rect();
  int row = row_of(m_buffer.caret());
  const Row& r = m_rows[row];
  int x = tr.left + width_of(std::string_view(m_buffer.text()).substr(r.start, m_buffer.caret() - r.start));
  return POINT{x, tr.top + (row - m_top) * m_line_height};
}

// Tries the end of each character and keeps the nearest. With ends at 6 and 12 pixels, x = 4 picks
// offset 1 (2 away) over offset 0 (4 away); on a tie the earlier one stays. The row is clamped, so
// callers may pass -1 or a row past the end.
std::size_t TMemo::offset_in_row(int row, int x) const {
  const Row& r = m_rows[static_cast<std::size_t>(std::clamp(row, 0, RowCount() - 1))];
  std::string_view s = std::string_view(m_buffer.text()).substr(r.start, r.end - r.start);
  std::size_t best = 0;
  int best_d = x < 0 ? -x : x;
  for (std::size_t i = utf8_next(s, 0); !s.empty() && i <= s.size(); i = utf8_next(s, i)) {
    int d = width_of(s.substr(0, i)) - x;
    if (d < 0) d = -d;
    if (d < best_d) {
      best = i;
      best_d = d;
    }
    if (i == s.size()) break;
  }
  return r.start + best;
}

std::size_t TMemo::pos_at(POINT p) const {
  RECT tr = text_rect();
  int dy = p.y - static_cast<int>(tr.top);
  // Division rounds toward zero, so -5 / 13 would give 0 and stay in the top row; the explicit -1
  // lets a drag above the text reach the row before it.
  int row = m_top + (dy < 0 ? -1 : dy / std::max(1, m_line_height));
  return offset_in_row(row, p.x - tr.left);
}

// Scrolls the caret into view; `keep_column` keeps the remembered x of
// up and down moves.
void TMemo::caret_moved(bool keep_column) {
  int row = row_of(m_buffer.caret());
  if (row < m_top) SetTopRow(row);
  else if (row >= m_top + VisibleRows()) SetTopRow(row - VisibleRows() + 1);
  if (!keep_column) m_column_x = -1;
  Invalidate();
}

void TMemo::SetTopRow(int row) {
  int top = std::clamp(row, 0, std::max(0, RowCount() - VisibleRows()));
  if (top == m_top) return;
  m_top = top;
  m_bar.set_pos(m_top);
  Invalidate();
}

void TMemo::bounds_changed(bool moved, bool sized) {
  TCustomControl::bounds_changed(moved, sized);
  if (sized) {
    layout();
    Invalidate();
  }
}

void TMemo::font_changed() {
  TCustomControl::font_changed();
  layout();
}

// == 3. Keys ============================================================================
bool TMemo::wants_key(WORD key) const {
  switch (key) {
    case VK_RETURN: return !m_read_only;
    case VK_TAB: case VK_ESCAPE: return false;
    default: return true;
  }
}

// A handled key is set to 0 at the end. The early returns leave it as it was, so an 'A', 'C', 'X'
// or 'V' without Ctrl can still be typed.
void TMemo::key_down(WORD& key, TShiftState shift) {
  bool ext = shift.Contains(ssShift), ctrl = shift.Contains(ssCtrl);
  const std::string& t = m_buffer.text();
  int row = row_of(m_buffer.caret());
  auto to_row = [&](int target) {
    // The x is taken at the first vertical move and kept by caret_moved(true), so passing through
    // a short row to a long one returns to the starting column. -1 means that none is held.
    if (m_column_x < 0) m_column_x = caret_point().x;
    m_buffer.set_caret(offset_in_row(target, m_column_x - text_rect().left), ext);
    caret_moved(true);
  };
  switch (key) {
    case VK_LEFT: m_buffer.move_left(ext); caret_moved(false); break;
    case VK_RIGHT: m_buffer.move_right(ext); caret_moved(false); break;
    case VK_UP: to_row(row - 1); break;
    case VK_DOWN: to_row(row + 1); break;
    // row was read before the scroll, so view and caret both move by one page and the caret keeps
    // its height in the window, except near the ends of the text.
    case VK_PRIOR: SetTopRow(m_top - VisibleRows()); to_row(row - VisibleRows()); break;
    case VK_NEXT: SetTopRow(m_top + VisibleRows()); to_row(row + VisibleRows()); break;
    case VK_HOME:
      m_buffer.set_caret(ctrl ? 0 : m_rows[row].start, ext);
      caret_moved(false);
      break;
    case VK_END:
      m_buffer.set_caret(ctrl ? t.size() : m_rows[row].end, ext);
      caret_moved(false);
      break;
    case VK_DELETE:
      if (m_read_only) return;
      if (m_buffer.delete_forward()) edited();
      break;
    case 'A':
      if (!ctrl) return;
      SelectAll();
      break;
    case 'C': case 'X':
      if (!ctrl) return;
      if (m_buffer.has_selection()) {
        Clipboard()->SetAsText(to_crlf(m_buffer.selected_text()));
        // In a read-only memo Ctrl+X still copies; only the removal is held back.
        if (key == 'X' && !m_read_only) {
          m_buffer.insert({});
          edited();
        }
      }
      break;
    case 'V':
      if (!ctrl) return;
      if (!m_read_only) {
        m_buffer.insert(to_lf(Clipboard()->AsText()));
        edited();
      }
      break;
    default:
      return;
  }
  key = 0;
}

void TMemo::key_press(TKeyChar& key) {
  if (m_read_only) {
    if (key >= 32) key = 0;
    return;
  }
  if (key == '\r') {
    m_buffer.insert("\n");
    edited();
  } else if (key == 8) {
    if (m_buffer.backspace()) edited();
  } else if (key >= 32 && key != 127) {
    m_buffer.insert(utf8_encode(key));
    edited();
  } else {
    return;
  }
  key = 0;
}

// == 4. Mouse and scrolling ================================================================
void TMemo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  POINT p{x, y};
  if (press_bar(p)) return;
  press_own();
  m_buffer.set_caret(pos_at(p), shift.Contains(ssShift));
  // caret_moved() is not called for a click, so the remembered column is dropped here.
  m_column_x = -1;
  Invalidate();
}

void TMemo::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  POINT p{x, y};
  if (!drag_bar(p) && own_press()) {
    RECT tr = text_rect();
    // Each move event above or below the text scrolls one row, before pos_at() runs, so the
    // selection reaches into the row just brought into view.
    if (y < tr.top) SetTopRow(m_top - 1);
    if (y >= tr.bottom) SetTopRow(m_top + 1);
    m_buffer.set_caret(pos_at(p), true);
    Invalidate();
  }
}

// == 5. Painting ==========================================================================
void TMemo::Paint() {
  HDC dc = Canvas()->Handle();
  TRect client = ClientRect();
  RECT all = client.to_rect();
  HBRUSH bg = CreateSolidBrush(ColorToRGB(m_color));
  FillRect(dc, &all, bg);
  DeleteObject(bg);
  RECT tr = text_rect();
  // RestoreDC() below undoes the clip along with the font and colours; the bar and the edge lie
  // outside the clip and could not be drawn under it.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, border(), border(), tr.right + 1, client.Height() - border());
  SelectObject(dc, m_font.Handle());
  SetBkMode(dc, TRANSPARENT);
  const std::string& t = m_buffer.text();
  std::size_t s0 = m_buffer.sel_start(), s1 = m_buffer.sel_end();
  COLORREF ink = ColorToRGB(m_font.Color());
  for (int i = m_top; i < RowCount(); ++i) {
    int y = tr.top + (i - m_top) * m_line_height;
    if (y >= tr.bottom) break;
    const Row& r = m_rows[i];
    std::string_view row(t.data() + r.start, r.end - r.start);
    SetTextColor(dc, ink);
    TextOut(dc, tr.left, y, row.data(), static_cast<int>(row.size()));
    // Cuts the selection to this row: a row from 6 to 11 under a selection from 8 to 20 lights 8
    // to 11. For rows outside the selection, and empty ones, a < b fails. The lit part is painted
    // over the text already drawn.
    std::size_t a = std::max(s0, r.start), b = std::min(s1, r.end);
    if (a < b) {
      int x0 = tr.left + width_of(row.substr(0, a - r.start));
      std::string_view part = row.substr(a - r.start, b - a);
      RECT hl{x0, y, x0 + width_of(part), y + m_line_height};
      FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      TextOut(dc, x0, y, part.data(), static_cast<int>(part.size()));
    }
  }
  if (Focused()) {
    POINT c = caret_point();
    if (c.y >= tr.top && c.y < tr.bottom) {
      RECT caret{c.x, c.y, c.x + 1, c.y + m_line_height};
      FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
  }
  RestoreDC(dc, saved);
  if (m_bar_shown) m_bar.paint(dc, m_scroll.held(m_bar));
  if (border() > 0) DrawEdge(dc, &all, EDGE_SUNKEN, BF_RECT);
}

}  // namespace forms
