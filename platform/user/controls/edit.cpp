// The EDIT class: a single-line field (typing, Backspace and Delete,
// caret keys, selection with Shift and the mouse, the clipboard, undo,
// read-only and number-only fields, left, centred or right text) and the
// multi-line variant (word wrap, Enter, up and down, a vertical scroll bar)
// that read-only memos use.
//
// Text is UTF-8 and every position is a byte offset on a character
// boundary. Changes made by the user or by WM_SETTEXT send EN_CHANGE.
#include "user/controls/controls_data.h"
#include "user/controls/controls_draw.h"
#include "user/controls/controls_scroll.h"
#include "common/utf8.h"
#include "user/core/core.h"
#include "user/dialogs/dialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

using namespace win;

namespace {

// Window messages enter edit_proc, which looks up the EditData of the window and passes the work
// to the helpers above it. Typing, pasting, cutting and deleting meet in replace_selection, which
// filters the new text, applies the limit, saves the undo snapshot and ends in changed; undo joins
// at changed, while set_text replaces everything without notifying. The rows in lines are a cache:
// code that changes the text, font, size or style marks it stale, and update_layout has to run
// before lines or the scroll bar range is read. Notifications run the parent's code, which may
// destroy the window, so IsWindow is asked before work goes on.
constexpr int kMargin = 2;
constexpr int kMemoRightMargin = 1;  // a multi-line field's lines run closer to its right edge
constexpr std::size_t kDefaultLimit = 30000;  // characters

// A half-open byte range of the text. After a soft wrap one row's end is the next row's start,
// while a real break leaves a gap: "ab\r\ncd" gives {0,2} and {4,6}.
struct Line {
  std::size_t start = 0;
  std::size_t end = 0;  // excludes the line break
};

struct EditData {
  std::string text;
  // The moving end of the selection, and the place where text goes in.
  std::size_t caret = 0;
  // The fixed end of the selection. It may lie on either side of the caret, and equals it when
  // nothing is selected.
  std::size_t anchor = 0;
  int scroll_x = 0;         // single line: pixels scrolled off the left
  int first_line = 0;       // multi-line: top visible line
  // -1 means no column is being kept, so the next up or down measures it afresh.
  int desired_x = -1;       // multi-line: column kept by up and down
  bool focused = false;
  // True while the left button is held after a press in the text, so that mouse moves extend the
  // selection.
  bool tracking = false;
  bool modified = false;
  // Counted in characters like char_count, not in bytes like the positions.
  std::size_t limit = kDefaultLimit;
  HFONT font = nullptr;
  // A copy of the whole text before the last undoable change. There is one level, and undo swaps
  // it with the current text.
  std::string undo_text;
  std::size_t undo_caret = 0;
  bool can_undo = false;
  std::vector<Line> lines;  // multi-line layout, rebuilt when stale
  bool layout_stale = true;
  VScrollBar bar;
};

// Built on the first call, so it does not depend on the order in which static objects of different
// files are initialized.
ControlData<EditData>& table() {
  static ControlData<EditData> t;
  return t;
}

EditData* data(HWND hwnd) { return table().get(hwnd); }
// Read from the window at each call, so a style bit changed by EM_SETREADONLY counts from the next
// message on.
DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool multiline(HWND hwnd) { return (style_of(hwnd) & ES_MULTILINE) != 0; }
bool readonly(HWND hwnd) { return (style_of(hwnd) & ES_READONLY) != 0; }

// Caret and anchor come in either order, so code that cuts or copies goes through these two.
std::size_t sel_min(const EditData* d) { return std::min(d->caret, d->anchor); }
std::size_t sel_max(const EditData* d) { return std::max(d->caret, d->anchor); }

// Counts the bytes that begin a character: "é" is two bytes, the second a continuation byte, and
// counts as 1.
std::size_t char_count(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += !utf8::is_continuation(c);
  return n;
}

RECT client_rect(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return rc;
}

// Horizontal scrolling and wrapping exclude each other: either of the two styles keeps each
// paragraph on one row.
bool wraps(HWND hwnd) { return !(style_of(hwnd) & (ES_AUTOHSCROLL | WS_HSCROLL)); }

// The area text is drawn in: the client area less the margins and the
// scroll bar.
RECT format_rect(HWND hwnd, const EditData* d) {
  RECT r = client_rect(hwnd);
  // needed() depends on the range that update_layout gives the bar, so the layout has to be
  // current before this is called.
  if (multiline(hwnd) && (style_of(hwnd) & WS_VSCROLL) && d->bar.needed()) r.right -= kControlScrollWidth;
  if (multiline(hwnd)) {
    r.left += kMargin;
    r.right -= kMemoRightMargin;
    // One pixel off the top and one off the bottom; the "- 2" in update_layout and visible_lines
    // is the same allowance.
    InflateRect(&r, 0, -1);
  } else {
    InflateRect(&r, -kMargin, 0);
  }
  // In a window narrower than its margins the area becomes empty instead of having a negative
  // width.
  if (r.right < r.left) r.right = r.left;
  return r;
}

// For each byte of text[from, to): the width from `from` up to the end of
// the character holding it; one measurement for the whole run.
std::vector<int> char_ends(const TextDC& tdc, const std::string& t, std::size_t from, std::size_t to) {
  std::vector<int> dx(to > from ? to - from : 0, 0);
  if (dx.empty()) return dx;
  SIZE size;
  // With no fit count asked for, the maximum extent of 0 is ignored and the whole run is measured.
  GetTextExtentExPoint(tdc.get(), t.data() + from, static_cast<int>(to - from), 0, nullptr, dx.data(), &size);
  return dx;
}

// Width from `from` to the character boundary `to`, given char_ends(from).
int width_to(const std::vector<int>& ends, std::size_t from, std::size_t to) {
  // The entry for the last byte before `to` holds the width up to it: from 10 to 13 reads ends[2].
  // The test also keeps an empty vector from being indexed.
  return to <= from ? 0 : ends[to - from - 1];
}

// Goes paragraph by paragraph and splits each into rows. At least one row results: empty text
// gives {0,0}, and "a\n" gives {0,1} and {2,2}, so the caret has a row to stand on after a final
// break.
void build_lines(HWND hwnd, EditData* d, const TextDC& tdc, int width) {
  d->lines.clear();
  const std::string& t = d->text;
  std::size_t p = 0;
  for (;;) {
    std::size_t brk = t.find('\n', p);
    std::size_t para_end = brk == std::string::npos ? t.size() : brk;
    std::size_t vis_end = para_end;
    // The CR of a CR LF pair belongs to the break, so it is neither measured nor drawn.
    if (vis_end > p && t[vis_end - 1] == '\r') --vis_end;
    std::size_t s = p;
    // Without a positive width nothing could fit, so the paragraphs stay whole.
    if (wraps(hwnd) && width > 0) {
      // Wrap after the last blank that fits, or mid-word when none does.
      std::vector<int> ends = char_ends(tdc, t, p, vis_end);
      // The paragraph is measured once and each row's width is a difference of two entries. The
      // loop runs until the rest fits into one row, which the push after it adds.
      while (s < vis_end && width_to(ends, p, vis_end) - width_to(ends, p, s) > width) {
        int base = width_to(ends, p, s);
        std::size_t fit = s, last_blank = std::string::npos;
        for (std::size_t q = s; q < vis_end;) {
          std::size_t n = utf8::next(t, q);
          if (width_to(ends, p, n) - base > width) {
            // With 10 pixels a character and a width of 30, "abc def" fits "abc"; the blank at 3
            // is over the edge but still ends the row, giving {0,4} and {4,7} instead of a row
            // that starts with a blank.
            if (t[q] == ' ' && q > s) last_blank = q;  // a blank right after the row hangs at its end
            break;
          }
          if (t[q] == ' ') last_blank = q;
          fit = n;
          q = n;
        }
        // A blank at the very start of the row is no place to wrap. Without a later one the row
        // ends at the last character that fits, and it takes at least one character even when none
        // does, or the loop would never advance.
        std::size_t cut = last_blank != std::string::npos && last_blank > s ? last_blank + 1
                                                                            : std::max(fit, utf8::next(t, s));
        d->lines.push_back(Line{s, cut});
        s = cut;
      }
    }
    d->lines.push_back(Line{s, vis_end});
    if (brk == std::string::npos) break;
    p = brk + 1;
  }
}

// Makes lines and the scroll bar match the text. A single-line field is redone at each call
// because it costs nothing; a multi-line one only when layout_stale is set, since it has to
// measure the text.
void update_layout(HWND hwnd, EditData* d) {
  if (!multiline(hwnd)) {
    // One row over the whole text lets line_of, paint and the line messages work for both kinds of
    // field.
    d->lines.assign(1, Line{0, d->text.size()});
    d->layout_stale = false;
    return;
  }
  if (!d->layout_stale) return;
  TextDC tdc(hwnd);
  RECT rc = client_rect(hwnd);
  int lh = tdc.line_height();
  // At least one row counts as visible, however low the window is.
  int visible = std::max<int>(1, (rc.bottom - rc.top - 2) / lh);
  bool has_bar = (style_of(hwnd) & WS_VSCROLL) != 0;
  int width = rc.right - rc.left - kMargin - kMemoRightMargin;
  build_lines(hwnd, d, tdc, width);
  // The first pass at full width decides whether the bar is needed. Only when the rows outgrow the
  // window are they wrapped again in the width the bar leaves.
  if (has_bar && static_cast<int>(d->lines.size()) > visible) {
    build_lines(hwnd, d, tdc, width - kControlScrollWidth);
  }
  // Set from the final row count, because format_rect uses the bar's answer to choose the width
  // that the text is drawn in.
  d->bar.set_range(static_cast<int>(d->lines.size()), visible);
  d->bar.dock_right(rc);
  d->layout_stale = false;
}

// The visual line holding a position; at a soft wrap the position belongs
// to the line that starts there.
int line_of(const EditData* d, std::size_t pos) {
  // Searches from the end for the last row starting at or before pos, so a position inside a CR LF
  // belongs to the row before it: with {0,2} and {4,6}, 3 is on row 0.
  for (std::size_t i = d->lines.size(); i-- > 0;)
    if (pos >= d->lines[i].start) return static_cast<int>(i);
  return 0;
}

// Must stay the same sum as in update_layout, or the caret would be scrolled by another page size
// than the bar has.
int visible_lines(HWND hwnd) {
  TextDC tdc(hwnd);
  RECT r = client_rect(hwnd);
  return std::max<int>(1, (r.bottom - r.top - 2) / tdc.line_height());
}

// Horizontal offset of a single-line field's text (ES_CENTER, ES_RIGHT).
int align_offset(HWND hwnd, EditData* d, const TextDC& tdc, const RECT& fr) {
  DWORD s = style_of(hwnd);
  int w = tdc.width(d->text, 0, d->text.size()), room = fr.right - fr.left;
  // Text that fills the room is not aligned; scroll_x alone places it then.
  if (w >= room) return 0;
  if (s & ES_CENTER) return (room - w) / 2;
  // The pixel left free on the right is for the caret behind the last character. With room 100 and
  // text 40 wide the offset is 59, and 30 when centred.
  if (s & ES_RIGHT) return room - w - 1;
  return 0;
}

// The text position nearest to a client point.
std::size_t pos_at(HWND hwnd, EditData* d, POINT p) {
  update_layout(hwnd, d);
  TextDC tdc(hwnd);
  RECT fr = format_rect(hwnd, d);
  Line line;
  int x0;
  if (multiline(hwnd)) {
    // A point below the window gives a row past the visible ones, which is how dragging downwards
    // scrolls once show_caret follows. The clamp keeps the row within the text.
    int li = d->first_line + (p.y - fr.top) / tdc.line_height();
    li = std::clamp(li, 0, static_cast<int>(d->lines.size()) - 1);
    line = d->lines[static_cast<std::size_t>(li)];
    x0 = fr.left;
  } else {
    line = Line{0, d->text.size()};
    // The same origin that paint draws from; the two must change together or clicks land beside
    // the text.
    x0 = fr.left - d->scroll_x + align_offset(hwnd, d, tdc, fr);
  }
  int x = p.x - x0;
  std::vector<int> ends = char_ends(tdc, d->text, line.start, line.end);
  // Compares x with each character boundary, so a click on the right half of a character lands
  // behind it. With 10-pixel characters x = 6 gives the boundary at 10, and x = 5, a tie, stays at
  // 0.
  std::size_t best = line.start;
  int best_dist = std::abs(x);
  for (std::size_t q = line.start; q < line.end;) {
    q = utf8::next(d->text, q);
    int dist = std::abs(width_to(ends, line.start, q) - x);
    if (dist < best_dist) {
      best = q;
      best_dist = dist;
    }
  }
  return best;
}

// No erase is asked for, since paint fills the background itself.
void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Scrolls so that the caret can be seen.
void show_caret(HWND hwnd, EditData* d) {
  update_layout(hwnd, d);
  if (multiline(hwnd)) {
    // Moves the view by as little as possible: with 5 rows visible from row 0, a caret on row 7
    // makes row 3 the top one.
    int li = line_of(d, d->caret), vis = visible_lines(hwnd);
    if (li < d->first_line) d->first_line = li;
    if (li >= d->first_line + vis) d->first_line = li - vis + 1;
    // Also pulls the view back after the text has become shorter, so no empty rows stay below it.
    d->first_line = std::clamp(d->first_line, 0, std::max(0, static_cast<int>(d->lines.size()) - vis));
    d->bar.set_pos(d->first_line);
    return;
  }
  TextDC tdc(hwnd);
  RECT fr = format_rect(hwnd, d);
  // One pixel is kept for the caret at the end of the text.
  int room = std::max<int>(fr.right - fr.left - 1, 1);
  int total = tdc.width(d->text, 0, d->text.size());
  int cx = tdc.width(d->text, 0, d->caret);
  if (total <= room) {
    d->scroll_x = 0;
  } else {
    if (cx - d->scroll_x > room) d->scroll_x = cx - room;
    // Going left, the view jumps a quarter of the room further than the caret, so that some text
    // before it shows: room 100 and caret at 60 scroll to 35.
    if (cx < d->scroll_x) d->scroll_x = std::max(0, cx - room / 4);
    // Takes back scrolling that a deletion has made too large: a text 150 wide in a room of 100
    // scrolls by 50 at most.
    d->scroll_x = std::clamp(d->scroll_x, 0, std::max(0, total - room));
  }
}

// The common end of each user edit and of undo. Layout and scrolling are brought up to date before
// the parent is told, so a handler that queries the field sees the new state.
void changed(HWND hwnd, EditData* d) {
  d->modified = true;
  d->layout_stale = true;
  show_caret(hwnd, d);
  redraw(hwnd);
  notify_parent(hwnd, EN_UPDATE);
  // The EN_UPDATE handler may have destroyed the window.
  if (IsWindow(hwnd)) notify_parent(hwnd, EN_CHANGE);
}

// Used for typed, pasted and set text alike, so a single-line field never stores a line break.
std::string filtered(HWND hwnd, std::string s) {
  if (!multiline(hwnd)) {
    // A single-line field takes a pasted text up to its first line break.
    std::size_t brk = s.find_first_of("\r\n");
    if (brk != std::string::npos) s.resize(brk);
  }
  // Drop malformed UTF-8 and control characters other than line breaks and tabs.
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    // decode moves i past what it read, which is why the loop has no step of its own. A real
    // U+FFFD in the input is dropped along with malformed bytes.
    char32_t c = utf8::decode(s, i);
    if (c == 0xFFFD || (c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7F) continue;
    out += utf8::encode(c);
  }
  return out;
}

// Replaces the selection; false (and a beep) when the limit leaves no room.
bool replace_selection(HWND hwnd, EditData* d, std::string insert, bool keep_undo = true) {
  insert = filtered(hwnd, std::move(insert));
  std::size_t a = sel_min(d), b = sel_max(d);
  // The characters that stay once the selection is gone; the selected ones give their room to the
  // new text.
  std::size_t after = char_count(d->text) - char_count(d->text.substr(a, b - a));
  // With a limit of 10, 8 characters of which 2 are selected, and 6 to insert, 6 stay and 12 would
  // result; room is 4, so the first four go in.
  if (after + char_count(insert) > d->limit) {
    // The text can already be over the limit, as EM_LIMITTEXT and set_text do not shorten it. The
    // test keeps the unsigned difference from wrapping round.
    std::size_t room = d->limit > after ? d->limit - after : 0;
    std::size_t cut = 0;
    // Steps by whole characters, so the cut never splits one.
    for (std::size_t n = 0; cut < insert.size() && n < room; ++n) cut = utf8::next(insert, cut);
    insert.resize(cut);
    notify_parent(hwnd, EN_MAXTEXT);
    if (!IsWindow(hwnd)) return false;
    // With a selection the call goes on even when nothing can be inserted, because removing the
    // selection is still a change.
    if (insert.empty() && a == b) {
      MessageBeep(0);
      return false;
    }
  }
  if (keep_undo) {
    d->undo_text = d->text;
    d->undo_caret = d->caret;
    d->can_undo = true;
  }
  d->text.replace(a, b - a, insert);
  d->caret = d->anchor = a + insert.size();
  d->desired_x = -1;
  changed(hwnd, d);
  return true;
}

void copy_selection(HWND hwnd, EditData* d) {
  // A password field gives nothing to the clipboard.
  if (sel_min(d) == sel_max(d) || (style_of(hwnd) & ES_PASSWORD)) return;
  std::string s = d->text.substr(sel_min(d), sel_max(d) - sel_min(d));
  if (!OpenClipboard(hwnd)) return;
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
  if (h != nullptr) {
    if (auto* p = static_cast<char*>(GlobalLock(h))) {
      std::memcpy(p, s.c_str(), s.size() + 1);
      GlobalUnlock(h);
      // From here the block belongs to the clipboard and must not be freed; only the path where
      // locking failed frees it.
      SetClipboardData(CF_TEXT, h);
    } else {
      GlobalFree(h);
    }
  }
  CloseClipboard();
}

void paste(HWND hwnd, EditData* d) {
  if (readonly(hwnd)) return;
  if (!OpenClipboard(hwnd)) return;
  std::string s;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (auto* p = static_cast<const char*>(GlobalLock(h))) {
      std::size_t size = GlobalSize(h);
      // The clipboard's block need not end in a NUL, so the search for one stops at the block's
      // size.
      s.assign(p, strnlen(p, size));
      GlobalUnlock(h);
    }
  }
  // Closed before the text goes in, because replace_selection notifies the parent, whose handler
  // may want the clipboard itself.
  CloseClipboard();
  if (!s.empty()) replace_selection(hwnd, d, s);
}

// Swaps text and caret with the snapshot instead of dropping it, so a second undo brings the
// undone change back.
void undo(HWND hwnd, EditData* d) {
  if (!d->can_undo || readonly(hwnd)) return;
  std::string t = d->text;
  std::size_t c = d->caret;
  d->text = d->undo_text;
  d->caret = d->anchor = std::min(d->undo_caret, d->text.size());
  d->undo_text = t;
  d->undo_caret = c;
  changed(hwnd, d);
}

// Characters above ASCII all count as letters. That test has to come first, since isalnum is only
// defined for values in the range of unsigned char.
bool word_char(char32_t c) { return c == '_' || c > 0x7F || std::isalnum(static_cast<int>(c)); }

// Passes the separators before p and then the word before them: in "foo  bar" 8 goes to 5, and 5
// to 0. decode advances its index, hence the copy i.
std::size_t word_left(const std::string& t, std::size_t p) {
  while (p > 0) {
    std::size_t q = utf8::prev(t, p), i = q;
    if (word_char(utf8::decode(t, i))) break;
    p = q;
  }
  while (p > 0) {
    std::size_t q = utf8::prev(t, p), i = q;
    if (!word_char(utf8::decode(t, i))) break;
    p = q;
  }
  return p;
}

// Passes the rest of the word and then the separators, so it stops where the next word starts: in
// "foo  bar" 0 goes to 5, and 5 to the end at 8.
std::size_t word_right(const std::string& t, std::size_t p) {
  while (p < t.size()) {
    std::size_t i = p;
    if (!word_char(utf8::decode(t, i))) break;
    p = i;
  }
  while (p < t.size()) {
    std::size_t i = p;
    if (word_char(utf8::decode(t, i))) break;
    p = i;
  }
  return p;
}

// Without extend the anchor follows and the selection collapses; with it the anchor stays.
// desired_x is left alone, so callers other than the up and down keys have to reset it.
void move_caret(HWND hwnd, EditData* d, std::size_t pos, bool extend) {
  d->caret = std::min(pos, d->text.size());
  if (!extend) d->anchor = d->caret;
  show_caret(hwnd, d);
  redraw(hwnd);
}

// Up and down in a multi-line field keep the column where they started.
void move_lines(HWND hwnd, EditData* d, int delta, bool extend) {
  update_layout(hwnd, d);
  TextDC tdc(hwnd);
  int li = line_of(d, d->caret);
  const Line& cur = d->lines[static_cast<std::size_t>(li)];
  // Measured only on the first step of a run of vertical moves. Passing a short row therefore does
  // not lose the column.
  if (d->desired_x < 0) d->desired_x = tdc.width(d->text, cur.start, d->caret);
  // Page moves may aim beyond the text and end on the first or last row.
  int target = std::clamp(li + delta, 0, static_cast<int>(d->lines.size()) - 1);
  const Line& l = d->lines[static_cast<std::size_t>(target)];
  std::vector<int> ends = char_ends(tdc, d->text, l.start, l.end);
  std::size_t best = l.start;
  // The start of the row has width 0, so its distance is the wanted column itself.
  int best_dist = d->desired_x;
  for (std::size_t q = l.start; q < l.end;) {
    q = utf8::next(d->text, q);
    int dist = std::abs(width_to(ends, l.start, q) - d->desired_x);
    if (dist < best_dist) best = q, best_dist = dist;
  }
  int keep = d->desired_x;
  move_caret(hwnd, d, best, extend);
  d->desired_x = keep;
}

// Returns true for a key that is used up here; false sends it on to DefWindowProc.
bool on_keydown(HWND hwnd, EditData* d, WPARAM vk) {
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  bool multi = multiline(hwnd);
  const std::string& t = d->text;
  bool has_sel = d->caret != d->anchor;
  // Any other key ends the run of vertical moves, and with it the kept column.
  if (vk != VK_UP && vk != VK_DOWN && vk != VK_PRIOR && vk != VK_NEXT) d->desired_x = -1;
  switch (vk) {
    case VK_LEFT:
      // With a selection a plain arrow goes to that edge of it and takes no further step.
      if (has_sel && !shift) move_caret(hwnd, d, sel_min(d), false);
      else move_caret(hwnd, d, ctrl ? word_left(t, d->caret) : utf8::prev(t, d->caret), shift);
      return true;
    case VK_RIGHT:
      if (has_sel && !shift) move_caret(hwnd, d, sel_max(d), false);
      else move_caret(hwnd, d, ctrl ? word_right(t, d->caret) : utf8::next(t, d->caret), shift);
      return true;
    case VK_UP:
    case VK_DOWN:
      // In a single-line field up and down act as left and right; the nested call reads Shift and
      // Ctrl again, so they still apply.
      if (!multi) return on_keydown(hwnd, d, vk == VK_UP ? VK_LEFT : VK_RIGHT);
      move_lines(hwnd, d, vk == VK_UP ? -1 : 1, shift);
      return true;
    case VK_PRIOR:
    case VK_NEXT:
      if (!multi) return false;
      // One row less than the window shows, so a row of context remains: with 10 visible rows the
      // caret moves by 9.
      move_lines(hwnd, d, (vk == VK_PRIOR ? -1 : 1) * std::max(visible_lines(hwnd) - 1, 1), shift);
      return true;
    case VK_HOME:
    case VK_END: {
      update_layout(hwnd, d);
      std::size_t pos;
      if (!multi || ctrl) {
        pos = vk == VK_HOME ? 0 : t.size();
      } else {
        const Line& l = d->lines[static_cast<std::size_t>(line_of(d, d->caret))];
        pos = vk == VK_HOME ? l.start : l.end;
      }
      move_caret(hwnd, d, pos, shift);
      return true;
    }
    case VK_DELETE:
      if (readonly(hwnd)) return true;
      if (shift && has_sel) {
        copy_selection(hwnd, d);
        replace_selection(hwnd, d, "");
      } else if (has_sel) {
        replace_selection(hwnd, d, "");
      } else if (d->caret < t.size()) {
        std::size_t next = utf8::next(t, d->caret);
        // A CR LF goes as one: in "a\r\nb" with the caret at 1, next becomes 3 instead of 2.
        // Otherwise a lone LF would remain.
        if (t.compare(d->caret, 2, "\r\n") == 0) next = d->caret + 2;
        // The character is turned into a selection, so that removing it takes the same path, with
        // undo and notifications, as any other edit.
        d->anchor = next;
        replace_selection(hwnd, d, "");
      }
      return true;
    case VK_INSERT:
      if (ctrl) copy_selection(hwnd, d);
      else if (shift) paste(hwnd, d);
      return true;
  }
  return false;
}

// Changes ASCII letters only; other characters pass unchanged.
char32_t upper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

void on_char(HWND hwnd, EditData* d, char32_t c) {
  switch (c) {
    // The first move collapses the selection at 0 and the second extends it to the end, leaving
    // the caret behind the text.
    case 0x01: move_caret(hwnd, d, 0, false), move_caret(hwnd, d, d->text.size(), true); return;  // Ctrl+A
    case 0x03: copy_selection(hwnd, d); return;  // Ctrl+C
    case 0x16: paste(hwnd, d); return;  // Ctrl+V
    case 0x18:  // Ctrl+X
      if (!readonly(hwnd) && d->caret != d->anchor) {
        copy_selection(hwnd, d);
        replace_selection(hwnd, d, "");
      }
      return;
    case 0x1A: undo(hwnd, d); return;  // Ctrl+Z
    case '\b':
      if (readonly(hwnd)) {
        MessageBeep(0);
        return;
      }
      if (d->caret == d->anchor) {
        if (d->caret == 0) return;
        std::size_t prev = utf8::prev(d->text, d->caret);
        // The counterpart of Delete: in "a\r\nb" with the caret at 3, prev goes from 2 to 1 and
        // both bytes of the break are removed.
        if (prev > 0 && d->text.compare(prev - 1, 2, "\r\n") == 0) --prev;
        d->anchor = prev;
      }
      replace_selection(hwnd, d, "");
      return;
    case '\r':
    case '\n':
      // Either character is stored as CR LF, the pair that Delete and Backspace remove as a unit.
      if (multiline(hwnd) && !readonly(hwnd)) replace_selection(hwnd, d, "\r\n");
      return;
  }
  // Escape, Tab and the like are dropped before the read-only test, so they do not beep.
  if (c < 0x20 || c == 0x7F) return;
  if (readonly(hwnd)) {
    MessageBeep(0);
    return;
  }
  DWORD s = style_of(hwnd);
  if ((s & ES_NUMBER) && (c < '0' || c > '9')) {
    MessageBeep(0);
    return;
  }
  if (s & ES_UPPERCASE) c = upper(c);
  if (s & ES_LOWERCASE) c = utf8::to_lower(c);
  replace_selection(hwnd, d, utf8::encode(c));
}

void paint(HWND hwnd, EditData* d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  // Comes first because format_rect and the loop over the rows depend on it.
  update_layout(hwnd, d);
  RECT rc = client_rect(hwnd);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  bool grey = readonly(hwnd) || !enabled;
  HGDIOBJ old_font = select_control_font(hwnd, dc);
  // Read-only and disabled fields ask the parent for the colours of a static control.
  HBRUSH brush = control_brush(hwnd, dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  bool multi = multiline(hwnd);
  bool bar = multi && (style_of(hwnd) & WS_VSCROLL) && d->bar.needed();
  RECT fill = rc;
  if (bar) fill.right -= kControlScrollWidth;
  FillRect(dc, &fill, brush);
  // Set before text_color is read, so that each row returns to grey after a selected part has
  // changed the colour.
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  COLORREF text_color = GetTextColor(dc);
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int lh = std::max<int>(tm.tmHeight, 1);
  RECT fr = format_rect(hwnd, d);
  int saved = SaveDC(dc);
  IntersectClipRect(dc, fr.left, fr.top, fr.right, fr.bottom);
  auto width = [&](std::size_t a, std::size_t b) {
    if (b <= a) return 0;
    SIZE sz;
    GetTextExtentPoint32(dc, d->text.data() + a, static_cast<int>(b - a), &sz);
    return static_cast<int>(sz.cx);
  };
  bool show_sel = d->focused || (style_of(hwnd) & ES_NOHIDESEL);
  std::size_t s0 = sel_min(d), s1 = sel_max(d);
  int first = multi ? d->first_line : 0;
  int x_base = fr.left;
  // Repeats the sums of align_offset with the widths of this DC; pos_at relies on both giving the
  // same origin.
  if (!multi) {
    int total = width(0, d->text.size()), room = fr.right - fr.left;
    if (total < room) {
      if (style_of(hwnd) & ES_CENTER) x_base += (room - total) / 2;
      else if (style_of(hwnd) & ES_RIGHT) x_base += room - total - 1;
    }
    x_base -= d->scroll_x;
  }
  int caret_x = -1, caret_y = 0;
  for (int i = first; i < static_cast<int>(d->lines.size()); ++i) {
    const Line& l = d->lines[static_cast<std::size_t>(i)];
    int y = multi ? fr.top + (i - first) * lh : fr.top + (fr.bottom - fr.top - lh) / 2;
    // A row that is only partly in view is still drawn, cut off by the clip.
    if (y >= fr.bottom) break;
    SetTextColor(dc, text_color);
    // The whole row is drawn first, and the selected part is painted over it in its own colours.
    TextOut(dc, x_base, y, d->text.data() + l.start, static_cast<int>(l.end - l.start));
    std::size_t a = std::max(s0, l.start), b = std::min(s1, l.end);
    // A selection that goes on past the row's end gets a stub about half a character wide. On an
    // empty row this is the only sign that it is selected.
    bool through_break = multi && s1 > l.end && s0 <= l.end;
    if (show_sel && s0 != s1 && (a < b || through_break)) {
      int xa = x_base + width(l.start, a), xb = x_base + width(l.start, std::max(a, b));
      if (through_break) xb += tm.tmAveCharWidth / 2 + 1;
      RECT sel{xa, y, xb, y + lh};
      fill_sys(dc, sel, COLOR_HIGHLIGHT);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      if (a < b) TextOut(dc, xa, y, d->text.data() + a, static_cast<int>(b - a));
    }
    // line_of decides the row, so at a soft wrap the caret shows at the start of the later row and
    // not twice.
    if (d->focused && line_of(d, d->caret) == i) {
      caret_x = x_base + width(l.start, d->caret);
      caret_y = y;
    }
  }
  // The caret is a one-pixel bar drawn with the text, so every move of it needs a redraw.
  if (caret_x >= 0) {
    RECT c{caret_x, caret_y, caret_x + 1, caret_y + lh};
    fill_sys(dc, c, COLOR_WINDOWTEXT);
  }
  // Lifts the clip to the text area, which would cut off the scroll bar.
  RestoreDC(dc, saved);
  if (bar) d->bar.paint(dc);
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

// Starts the field afresh: caret at 0, unmodified, nothing to undo. It sends no notifications
// because it also runs during creation; WM_SETTEXT sends them itself. The limit is not applied
// here.
void set_text(HWND hwnd, EditData* d, LPCSTR text) {
  // A null pointer or a resource ID in place of a string counts as empty text.
  d->text = filtered(hwnd, (text && !IS_INTRESOURCE(text)) ? text : "");
  d->caret = d->anchor = 0;
  d->scroll_x = 0;
  d->first_line = 0;
  d->desired_x = -1;
  d->modified = false;
  d->can_undo = false;
  d->layout_stale = true;
  d->bar.set_pos(0);
  redraw(hwnd);
}

LRESULT edit_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  EditData* d = data(hwnd);
  // Some messages arrive before WM_NCCREATE or after WM_NCDESTROY, when the window has no
  // EditData.
  if (d == nullptr && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE: {
      auto* nd = table().create(hwnd);
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      if (cs) set_text(hwnd, nd, cs->lpszName);
      return DefWindowProc(hwnd, msg, wp, lp);
    }
    case WM_NCDESTROY:
      table().destroy(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      auto* m = reinterpret_cast<const MSG*>(lp);
      // Claims Enter for a memo with ES_WANTRETURN; otherwise the dialog would take the key for
      // its default button.
      if (multiline(hwnd) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN &&
          (style_of(hwnd) & ES_WANTRETURN))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETTEXT:
      set_text(hwnd, d, reinterpret_cast<LPCSTR>(lp));
      notify_parent(hwnd, EN_UPDATE);
      if (IsWindow(hwnd)) notify_parent(hwnd, EN_CHANGE);
      return TRUE;
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<LPSTR>(lp);
      if (buf == nullptr || wp == 0) return 0;
      // wp counts the NUL too. With a buffer of 3 and "aé", whose é takes two bytes, 2 is floored
      // to 1 and only "a" is copied, not half a character.
      std::size_t n = utf8::floor(d->text, std::min<std::size_t>(d->text.size(), wp - 1));
      d->text.copy(buf, n);
      buf[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(d->text.size());
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(hwnd, d);
      return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
      // A new width moves the wraps, and a new style can turn wrapping or the bar on or off.
      d->layout_stale = true;
      show_caret(hwnd, d);
      redraw(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_SETFOCUS:
      control_focus_changed(hwnd, d->focused, true, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      control_focus_changed(hwnd, d->focused, false, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      if (on_keydown(hwnd, d, wp)) return 0;
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_CHAR:
      on_char(hwnd, d, static_cast<char32_t>(wp));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Setting the focus notifies the parent, which may destroy the window.
      if (!IsWindow(hwnd)) return 0;
      update_layout(hwnd, d);
      // The bar has the first claim on a press; only what it does not take reaches the text.
      if (multiline(hwnd) && (style_of(hwnd) & WS_VSCROLL) && d->bar.needed() &&
          d->bar.mouse_down(hwnd, p, d->first_line))
        return 0;
      std::size_t pos = pos_at(hwnd, d, p);
      d->desired_x = -1;
      if (msg == WM_LBUTTONDBLCLK) {
        // Starts one character further on, so that a press before a word's first letter still
        // finds that word: in "foo bar" position 4 gives 4 to 7. word_right also takes in the
        // blanks behind a word.
        d->anchor = word_left(d->text, std::min(utf8::next(d->text, pos), d->text.size()));
        d->caret = word_right(d->text, pos);
        if (d->anchor > pos) d->anchor = pos;
        show_caret(hwnd, d);
        redraw(hwnd);
        return 0;
      }
      bool shift = (wp & MK_SHIFT) != 0;
      move_caret(hwnd, d, pos, shift);
      d->tracking = true;
      // With the capture the drag goes on when the pointer leaves the window.
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (!d->bar.mouse_move(hwnd, p, d->first_line) && d->tracking) {
        // Only the caret moves; the anchor stays where the press put it.
        d->caret = pos_at(hwnd, d, p);
        show_caret(hwnd, d);
        redraw(hwnd);
      }
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_TIMER:
      if (d->bar.end_or_repeat(hwnd, msg, wp, d->tracking, d->first_line)) return 0;
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_MOUSEWHEEL:
      if (!multiline(hwnd)) return DefWindowProc(hwnd, msg, wp, lp);
      update_layout(hwnd, d);
      d->bar.wheel(hwnd, GET_WHEEL_DELTA_WPARAM(wp), d->first_line);
      return 0;
    case WM_ENABLE:
      redraw(hwnd);
      return 0;
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wp);
      d->layout_stale = true;
      if (lp) redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_CUT:
      if (!readonly(hwnd) && d->caret != d->anchor) {
        copy_selection(hwnd, d);
        replace_selection(hwnd, d, "");
      }
      return 0;
    case WM_COPY:
      copy_selection(hwnd, d);
      return 0;
    case WM_PASTE:
      paste(hwnd, d);
      return 0;
    case WM_CLEAR:
      if (!readonly(hwnd) && d->caret != d->anchor) replace_selection(hwnd, d, "");
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      undo(hwnd, d);
      return d->can_undo ? TRUE : FALSE;
    case EM_CANUNDO:
      return d->can_undo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      d->can_undo = false;
      return 0;
    case EM_GETSEL: {
      auto s = static_cast<DWORD>(sel_min(d)), e = static_cast<DWORD>(sel_max(d));
      if (wp) *reinterpret_cast<DWORD*>(wp) = s;
      if (lp) *reinterpret_cast<DWORD*>(lp) = e;
      // The packed result has 16 bits for each end and stops at 65535; the pointers receive the
      // full values.
      return MAKELONG(static_cast<WORD>(std::min<DWORD>(s, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(e, 0xFFFF)));
    }
    case EM_SETSEL: {
      auto start = static_cast<int>(static_cast<INT>(wp)), end = static_cast<int>(static_cast<INT>(lp));
      std::size_t len = d->text.size();
      // A negative start removes the selection and leaves the caret in place.
      if (start < 0) {
        d->anchor = d->caret;
      } else {
        // A negative end means the end of the text, so 0 and -1 select everything. The caret goes
        // to the end given, even when it lies before start.
        std::size_t e = end < 0 ? len : std::min<std::size_t>(static_cast<std::size_t>(end), len);
        d->anchor = utf8::floor(d->text, std::min<std::size_t>(static_cast<std::size_t>(start), len));
        d->caret = utf8::floor(d->text, e);
      }
      d->desired_x = -1;
      show_caret(hwnd, d);
      redraw(hwnd);
      return 0;
    }
    case EM_REPLACESEL:
      // Works on read-only fields too, since the program is writing and not the user. A null text
      // just deletes the selection, and wp tells whether the change can be undone.
      replace_selection(hwnd, d, reinterpret_cast<LPCSTR>(lp) ? reinterpret_cast<LPCSTR>(lp) : "", wp != 0);
      return 0;
    case EM_SETREADONLY: {
      LONG s = GetWindowLong(hwnd, GWL_STYLE);
      SetWindowLong(hwnd, GWL_STYLE, wp ? (s | static_cast<LONG>(ES_READONLY)) : (s & ~static_cast<LONG>(ES_READONLY)));
      redraw(hwnd);
      return TRUE;
    }
    case EM_LIMITTEXT:
      // 0 asks for practically no limit. Text already longer than the new limit is kept.
      d->limit = wp == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wp);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(d->limit);
    case EM_GETMODIFY:
      return d->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      d->modified = wp != 0;
      return 0;
    case EM_GETLINECOUNT:
      update_layout(hwnd, d);
      return static_cast<LRESULT>(d->lines.size());
    case EM_LINEINDEX: {
      update_layout(hwnd, d);
      int li = static_cast<int>(static_cast<INT>(wp));
      // A negative index asks for the row with the caret.
      if (li < 0) li = line_of(d, d->caret);
      if (li >= static_cast<int>(d->lines.size())) return -1;
      return static_cast<LRESULT>(d->lines[static_cast<std::size_t>(li)].start);
    }
    case EM_LINEFROMCHAR: {
      update_layout(hwnd, d);
      int pos = static_cast<int>(static_cast<INT>(wp));
      return line_of(d, pos < 0 ? d->caret : std::min<std::size_t>(static_cast<std::size_t>(pos), d->text.size()));
    }
    case EM_LINELENGTH: {
      update_layout(hwnd, d);
      int pos = static_cast<int>(static_cast<INT>(wp));
      const Line& l = d->lines[static_cast<std::size_t>(
          line_of(d, pos < 0 ? d->caret : std::min<std::size_t>(static_cast<std::size_t>(pos), d->text.size())))];
      return static_cast<LRESULT>(l.end - l.start);
    }
    case EM_GETLINE: {
      update_layout(hwnd, d);
      auto* buf = reinterpret_cast<char*>(lp);
      if (buf == nullptr || wp >= d->lines.size()) return 0;
      WORD size;
      // On entry the first two bytes of the buffer hold its size. They are copied out because the
      // buffer need not be aligned for a WORD.
      std::memcpy(&size, buf, sizeof size);
      const Line& l = d->lines[wp];
      // Cut to the buffer's size on a character boundary. No NUL is written, so the caller has to
      // use the returned count.
      std::size_t n = utf8::floor(d->text.substr(l.start, l.end - l.start), std::min<std::size_t>(size, l.end - l.start));
      d->text.copy(buf, n, l.start);
      return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE:
      return multiline(hwnd) ? d->first_line : 0;
    case EM_LINESCROLL:
      update_layout(hwnd, d);
      if (d->bar.set_pos(d->first_line + static_cast<int>(lp))) d->first_line = d->bar.pos();
      redraw(hwnd);
      return TRUE;
    case EM_SCROLL: {
      update_layout(hwnd, d);
      int page = std::max(visible_lines(hwnd) - 1, 1);
      // Other scroll codes give 0 and leave the view as it is.
      int delta = wp == SB_LINEUP ? -1 : wp == SB_LINEDOWN ? 1 : wp == SB_PAGEUP ? -page : wp == SB_PAGEDOWN ? page : 0;
      int before = d->first_line;
      if (d->bar.set_pos(d->first_line + delta)) d->first_line = d->bar.pos();
      redraw(hwnd);
      // The low word is the number of rows really scrolled, negative for upwards and smaller than
      // asked at either end.
      return MAKELONG(static_cast<WORD>(d->first_line - before), 1);
    }
    case EM_SCROLLCARET:
      show_caret(hwnd, d);
      redraw(hwnd);
      return TRUE;
    case EM_POSFROMCHAR: {
      update_layout(hwnd, d);
      std::size_t pos = std::min<std::size_t>(wp, d->text.size());
      TextDC tdc(hwnd);
      RECT fr = format_rect(hwnd, d);
      int li = line_of(d, pos);
      const Line& l = d->lines[static_cast<std::size_t>(li)];
      int x = fr.left + tdc.width(d->text, l.start, pos) - (multiline(hwnd) ? 0 : d->scroll_x);
      int y = multiline(hwnd) ? fr.top + (li - d->first_line) * tdc.line_height()
                              : fr.top + (fr.bottom - fr.top - tdc.line_height()) / 2;
      return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
    }
    case EM_CHARFROMPOS: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      std::size_t pos = pos_at(hwnd, d, p);
      // pos_at has just refreshed the layout, so line_of can be used directly.
      return MAKELONG(static_cast<WORD>(std::min<std::size_t>(pos, 0xFFFF)), static_cast<WORD>(line_of(d, pos)));
    }
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Nothing else here refers to this object; constructing it is what ties the name to edit_proc.
SystemClasses s_edit_class("Edit", edit_proc, IDC_IBEAM);

}  // namespace

}  // namespace platform
