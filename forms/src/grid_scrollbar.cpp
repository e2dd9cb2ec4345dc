// The in-client vertical scroll bar and the classic arrow and button faces.
#include <forms/grid_scrollbar.h>

#include <forms/controls.h>

#include <algorithm>

namespace forms {

using namespace win;

namespace {
// Models and paints a scroll bar inside a client area, and handles a mouse press on it. The bar
// holds a position from 0 to m_max and a page size; arrow, track and thumb geometry is computed
// from these and the rectangle on each call, so painting and hit testing agree. ScrollBarPress
// ties the two together: begin() finds the part under the pointer and either starts a thumb drag
// or makes one step, timer() repeats the step, and end() clears the press. The owner scrolls its
// content through the step callback and the position from drag_pos().
constexpr int kMinThumb = 8;

void hline(HDC dc, int x0, int x1, int y, COLORREF color) {
  for (int x = x0; x < x1; ++x) SetPixel(dc, x, y, color);
}
void vline(HDC dc, int x, int y0, int y1, COLORREF color) {
  for (int y = y0; y < y1; ++y) SetPixel(dc, x, y, color);
}
}  // namespace

void draw_arrow(HDC dc, const RECT& r, ArrowDir dir, bool enabled) {
  int w = r.right - r.left, h = r.bottom - r.top;
  // A triangle of 4 lines: 7, 5, 3, 1 pixels (smaller in tiny buttons).
  int n = std::clamp(std::min(w, h) / 4, 1, 4);
  bool vertical = dir == ArrowDir::Up || dir == ArrowDir::Down;
  int cx = r.left + (w - 1) / 2, cy = r.top + (h - 1) / 2;
  auto draw = [&](int ox, int oy, COLORREF color) {
    for (int i = 0; i < n; ++i) {
      int half = n - 1 - i;  // the widest line first
      if (vertical) {
        int y = dir == ArrowDir::Down ? cy - n / 2 + i : cy + n / 2 - i;
        hline(dc, cx - half + ox, cx + half + 1 + ox, y + oy, color);
      } else {
        int x = dir == ArrowDir::Right ? cx - n / 2 + i : cx + n / 2 - i;
        vline(dc, x + ox, cy - half + oy, cy + half + 1 + oy, color);
      }
    }
  };
  if (enabled) {
    draw(0, 0, GetSysColor(COLOR_BTNTEXT));
  } else {
    // The highlight copy, one pixel down and right, has to come first: the grey arrow then covers
    // most of it and leaves an engraved edge.
    draw(1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    draw(0, 0, GetSysColor(COLOR_GRAYTEXT));
  }
}

void draw_button_face(HDC dc, const RECT& r, bool pressed) {
  RECT box = r;
  if (pressed) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawEdge(dc, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

int font_line_height(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // The font must be out of the DC before the DC is deleted, and it still belongs to the caller.
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

int ScrollBar::width() {
  int w = GetSystemMetrics(SM_CXVSCROLL);
  return w > 0 ? w : 16;
}

void ScrollBar::set_range(int max_pos, int page) {
  // m_max is the last position, not the number of lines. It is set before set_pos() so that the
  // old position is clamped to the new range. A page of at least 1 keeps the divisor in
  // thumb_len() above zero.
  m_max = std::max(0, max_pos);
  m_page = std::max(1, page);
  set_pos(m_pos);
}

void ScrollBar::set_pos(int pos) { m_pos = std::clamp(pos, 0, m_max); }

int ScrollBar::arrow_len() const {
  int across = m_horizontal ? m_rect.bottom - m_rect.top : m_rect.right - m_rect.left;
  // The arrows are square unless the bar is too short for two of them. A bar 17 wide and 20 long
  // gets arrows of 10.
  return std::min(across, (hi() - lo()) / 2);
}

// Takes a span along the bar and gives it the bar's full thickness, so other code can work in one
// direction.
RECT ScrollBar::strip(int a, int b) const {
  return m_horizontal ? RECT{a, m_rect.top, b, m_rect.bottom} : RECT{m_rect.left, a, m_rect.right, b};
}

int ScrollBar::thumb_len() const {
  int track = track_bottom() - track_top();
  // No thumb when there is nothing to scroll or the track is too short. The second test also keeps
  // the clamp bounds below in order.
  if (m_max <= 0 || track < kMinThumb) return 0;
  // The thumb takes the page's share of the whole: track 200, page 10 and m_max 40 give 200 * 10 /
  // 50 = 40. The wide type keeps the product from overflowing.
  long long len = static_cast<long long>(track) * m_page / (m_max + m_page);
  return static_cast<int>(std::clamp<long long>(len, kMinThumb, track));
}

RECT ScrollBar::thumb_rect() const {
  int len = thumb_len();
  if (len == 0) return RECT{};
  int travel = track_bottom() - track_top() - len;
  // A nonzero length implies m_max > 0, so the division is defined. With a travel of 160, position
  // 10 of 40 puts the thumb 40 pixels below the track's start.
  int top = track_top() + static_cast<int>(static_cast<long long>(travel) * m_pos / m_max);
  return strip(top, top + len);
}

ScrollBar::Part ScrollBar::hit(POINT p) const {
  if (!PtInRect(&m_rect, p)) return Part::None;
  int a = along(p);
  if (a < track_top()) return Part::LineUp;
  if (a >= track_bottom()) return Part::LineDown;
  RECT t = thumb_rect();
  // Without a thumb the track has no page parts, so a click there hits nothing.
  if (IsRectEmpty(&t)) return Part::None;
  if (a < (m_horizontal ? t.left : t.top)) return Part::PageUp;
  if (a >= (m_horizontal ? t.right : t.bottom)) return Part::PageDown;
  return Part::Thumb;
}

void ScrollBar::begin_drag(POINT p) {
  m_dragging = true;
  RECT t = thumb_rect();
  // Remembers where in the thumb it was taken, so it does not jump to the pointer on the first
  // move.
  m_grab = along(p) - (m_horizontal ? t.left : t.top);
}

int ScrollBar::drag_pos(POINT p) const {
  int len = thumb_len();
  int travel = track_bottom() - track_top() - len;
  if (travel <= 0 || m_max <= 0) return m_pos;
  // Only computes a position; moving the bar is left to the caller. With travel 160 and m_max 40,
  // an offset of 42 gives (1680 + 80) / 160 = 11.
  int top = std::clamp(along(p) - m_grab - track_top(), 0, travel);
  // Round to the nearest position so the thumb lands where it is dropped.
  return static_cast<int>((static_cast<long long>(top) * m_max + travel / 2) / travel);
}

void ScrollBar::paint(HDC dc, Part pressed) const {
  if (IsRectEmpty(&m_rect)) return;
  bool on = enabled();
  int a = arrow_len();
  RECT up = strip(lo(), lo() + a), down = strip(hi() - a, hi());
  draw_button_face(dc, up, on && pressed == Part::LineUp);
  draw_button_face(dc, down, on && pressed == Part::LineDown);
  RECT ua = up, da = down;
  if (on && pressed == Part::LineUp) OffsetRect(&ua, 1, 1);
  if (on && pressed == Part::LineDown) OffsetRect(&da, 1, 1);
  draw_arrow(dc, ua, m_horizontal ? ArrowDir::Left : ArrowDir::Up, on);
  draw_arrow(dc, da, m_horizontal ? ArrowDir::Right : ArrowDir::Down, on);

  // The track: the classic dither of highlight and face; a held page part dark.
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
  COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  RECT t = thumb_rect();
  int t0 = m_horizontal ? t.left : t.top, t1 = m_horizontal ? t.right : t.bottom;
  RECT track = strip(track_top(), track_bottom());
  for (int y = track.top; y < track.bottom; ++y)
    for (int x = track.left; x < track.right; ++x) {
      int at = m_horizontal ? x : y;
      bool held = on && ((pressed == Part::PageUp && at < t0) || (pressed == Part::PageDown && at >= t1));
      SetPixel(dc, x, y, held ? dark : (((x + y) & 1) ? face : light));
    }
  // Drawn last, because the dither has just covered the whole track, thumb area included.
  if (on && !IsRectEmpty(&t)) draw_button_face(dc, t, false);
}

int ScrollBar::step(Part part, int line, int page) {
  switch (part) {
    case Part::LineUp: return -line;
    case Part::LineDown: return line;
    case Part::PageUp: return -page;
    case Part::PageDown: return page;
    default: return 0;
  }
}

// -- ScrollBarPress ------------------------------------------------------------------
bool ScrollBarPress::begin(HWND owner, ScrollBar& bar, POINT p, const Step& step, bool capture) {
  ScrollBar::Part part = bar.hit(p);
  if (part == ScrollBar::Part::None) return false;
  m_bar = &bar;
  m_part = part;
  // Part and pointer are stored before the first step, so a callback that repaints already sees
  // the part as held.
  m_pointer = p;
  if (part == ScrollBar::Part::Thumb) {
    m_held.begin(owner, HeldPress::Kind::Drag, capture);
    bar.begin_drag(p);
    return true;
  }
  m_held.begin(owner, HeldPress::Kind::Step, capture);
  step(bar, part);
  return true;
}

ScrollBar::Part ScrollBarPress::held(const ScrollBar& bar) const {
  // A held thumb is reported as None, since only arrows and page areas look different while
  // pressed.
  return m_bar == &bar && m_part != ScrollBar::Part::Thumb ? m_part : ScrollBar::Part::None;
}

bool ScrollBarPress::timer(HWND owner, WPARAM id, const Step& step) {
  if (!m_held.timer(owner, id)) return false;
  // A page step repeats until the thumb reaches the pointer.
  if (m_bar && m_held.kind() == HeldPress::Kind::Step && m_bar->hit(m_pointer) == m_part) step(*m_bar, m_part);
  return true;
}

bool ScrollBarPress::owner_message(HWND owner, TMessage& m, const Step& step, const std::function<void()>& lost) {
  switch (m.Msg) {
    case WM_TIMER:
      if (!timer(owner, m.WParam, step)) return false;
      m.Result = 0;
      return true;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(m.LParam) != owner) lost();
      return false;
  }
  return false;
}

bool ScrollBarPress::end(HWND owner) {
  ScrollBar* bar = m_bar;
  if (bar && m_part == ScrollBar::Part::Thumb) bar->end_drag();
  // Cleared before the capture is released, because the release can send messages at once; an
  // end() reached from there finds no bar and returns false.
  m_bar = nullptr;
  m_part = ScrollBar::Part::None;
  m_held.end(owner);  // last: it lets the capture go
  return bar != nullptr;
}

}  // namespace forms
