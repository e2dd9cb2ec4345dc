// TClipboardViewer: reads the clipboard when its window is made and on
// every change the system reports, lays the content out with scroll bars
// where it does not fit, and paints what it read.
#include <forms/clipboardviewer.h>

#include <forms/clipboard.h>

#include <algorithm>

namespace forms {

using namespace win;

namespace {
// Shows a copy of the clipboard's bitmap, or else its text, in a view that scrolls. read_clipboard
// fills m_content and the bitmap or string that goes with it, returns to the top left and calls
// layout, which decides on the bars and their ranges; Paint works from these members and does not
// open the clipboard. Wheel, arrows and thumb all end in scroll_to, which keeps m_x, m_y and both
// bars in step. view_rect depends on the bar flags, so layout has to run before its result is used
// for new content or a new size.
constexpr int kLine = 16;  // pixels a scroll arrow moves
// Used both for measuring in layout and for drawing in Paint; the two must agree or the lines
// would wrap differently from what was measured.
constexpr int kTextMargin = 2;
}  // namespace

TClipboardViewer::TClipboardViewer(TComponent* AOwner) : TCustomControl(AOwner) {
  m_class_name = "TClipboardViewer";
  m_color = clWindow;
  m_parent_color = false;
  m_width = 185;
  m_height = 105;
  m_hbar.set_horizontal(true);
}

TClipboardViewer::~TClipboardViewer() {
  // A base class destructor can no longer reach this class's DestroyWnd, so the timer and the
  // listener are ended here while the handle is still valid.
  if (HandleAllocated()) {
    ScrollBarPress::stop_timer(m_handle);
    if (m_listening) RemoveClipboardFormatListener(m_handle);
  }
}

void TClipboardViewer::SetBorderStyle(TBorderStyle style) {
  m_border_style = style;
  // The border takes two pixels on each side, so the view and perhaps the bars change with it.
  layout();
  Invalidate();
}

void TClipboardViewer::handle_created() {
  TCustomControl::handle_created();
  // The result is kept so that the listener is removed only if it was added.
  m_listening = AddClipboardFormatListener(m_handle) != FALSE;
  // The listener reports only later changes, so what is on the clipboard already has to be read
  // once here.
  read_clipboard();
}

void TClipboardViewer::DestroyWnd() {
  if (HandleAllocated() && m_listening) RemoveClipboardFormatListener(m_handle);
  // Cleared so the destructor does not remove the listener a second time; handle_created sets it
  // again for a new window.
  m_listening = false;
  TCustomControl::DestroyWnd();
}

void TClipboardViewer::read_clipboard() {
  TClipboard* cb = Clipboard();
  m_text_shown.clear();
  // A bitmap wins when both formats are present. get_bitmap has closed the clipboard again before
  // AsText opens it below.
  if (cb->get_bitmap(m_bitmap)) {
    m_content = TClipboardContent::ccBitmap;
  } else {
    m_bitmap.SetHandle(nullptr);
    if (cb->HasFormat(CF_TEXT)) {
      m_content = TClipboardContent::ccText;
      m_text_shown = cb->AsText();
    } else {
      m_content = TClipboardContent::ccNone;
    }
  }
  m_x = m_y = 0;
  layout();
  Invalidate();
}

// -- Layout -----------------------------------------------------------------------
RECT TClipboardViewer::view_rect() const {
  // Uses the current bar flags. For a client area of 185 by 105 with a border and two bars 17
  // pixels wide, the view is 2, 2, 166, 86. The max calls keep a tiny window from giving a
  // rectangle turned inside out.
  TRect c = ClientRect();
  int b = m_border_style == TBorderStyle::bsSingle ? 2 : 0;
  int sb = ScrollBar::width();
  return RECT{b, b, std::max(b, c.Width() - b - (m_vshown ? sb : 0)),
              std::max(b, c.Height() - b - (m_hshown ? sb : 0))};
}

void TClipboardViewer::layout() {
  // Both flags are cleared first so that view_rect returns the whole area without bars.
  m_vshown = m_hshown = false;
  RECT full = view_rect();
  int fw = full.right - full.left, fh = full.bottom - full.top, sb = ScrollBar::width();
  if (m_content == TClipboardContent::ccBitmap) {
    m_content_w = m_bitmap.Width();
    m_content_h = m_bitmap.Height();
  } else if (m_content == TClipboardContent::ccText) {
    // Text wraps to the width, so only its height can need a bar.
    auto measure = [&](int width) {
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, m_font.Handle());
      RECT r{0, 0, std::max(1, width - 2 * kTextMargin), 0};
      DrawText(dc, m_text_shown.c_str(), static_cast<int>(m_text_shown.size()), &r,
               DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_CALCRECT);
      SelectObject(dc, old);
      DeleteDC(dc);
      // The two extra pixels leave room for the one-pixel offset at which Paint starts the text
      // and one below it.
      return static_cast<int>(r.bottom) + 2;
    };
    m_content_w = 0;
    m_content_h = measure(fw);
    // A vertical bar narrows the text, which can add lines, so the height is measured again at the
    // reduced width.
    if (m_content_h > fh) m_content_h = measure(fw - sb);
  } else {
    m_content_w = m_content_h = 0;
  }
  m_vshown = m_content_h > fh;
  m_hshown = m_content_w > fw - (m_vshown ? sb : 0);
  // Each bar takes room from the other direction. With 181 by 101 free and bars of 17, a bitmap of
  // 200 by 90 fits in height at first, but the horizontal bar leaves only 84, so the vertical bar
  // is needed too.
  if (m_hshown && !m_vshown) m_vshown = m_content_h > fh - sb;
  RECT v = view_rect();
  int vw = v.right - v.left, vh = v.bottom - v.top;
  m_vbar.set_rect(m_vshown ? RECT{v.right, v.top, v.right + sb, v.bottom} : RECT{});
  m_hbar.set_rect(m_hshown ? RECT{v.left, v.bottom, v.right, v.bottom + sb} : RECT{});
  // The range is the part of the content out of view: that 200 by 90 bitmap in a view of 164 by 84
  // scrolls 36 across and 6 down. The page is kept at 1 or more.
  m_vbar.set_range(std::max(0, m_content_h - vh), std::max(1, vh));
  m_hbar.set_range(std::max(0, m_content_w - vw), std::max(1, vw));
  // A larger view or smaller content can leave the old position past the new end.
  m_x = std::clamp(m_x, 0, m_hbar.max_pos());
  m_y = std::clamp(m_y, 0, m_vbar.max_pos());
  m_hbar.set_pos(m_x);
  m_vbar.set_pos(m_y);
}

void TClipboardViewer::bounds_changed(bool moved, bool sized) {
  TCustomControl::bounds_changed(moved, sized);
  if (sized) {
    layout();
    Invalidate();
  }
}

void TClipboardViewer::scroll_to(int x, int y) {
  x = std::clamp(x, 0, m_hbar.max_pos());
  y = std::clamp(y, 0, m_vbar.max_pos());
  // Stops needless repaints when the position is already at its limit.
  if (x == m_x && y == m_y) return;
  m_x = x;
  m_y = y;
  m_hbar.set_pos(x);
  m_vbar.set_pos(y);
  Invalidate();
}

// -- Mouse ---------------------------------------------------------------------------
ScrollBarPress::Step TClipboardViewer::bar_step() {
  return [this](ScrollBar& bar, ScrollBar::Part part) {
    // An arrow moves by kLine and the page size comes from the bar itself; scroll_to limits the
    // sum.
    int d = ScrollBar::step(part, kLine, bar.page());
    if (&bar == &m_hbar) scroll_to(m_x + d, m_y);
    else scroll_to(m_x, m_y + d);
  };
}

void TClipboardViewer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();  // so the wheel comes here
  POINT p{x, y};
  ScrollBar* bar = m_vshown && PtInRect(&m_vbar.rect(), p) ? &m_vbar
                   : m_hshown && PtInRect(&m_hbar.rect(), p) ? &m_hbar : nullptr;
  // Paint draws the held part of a bar differently, so a press that does not start a thumb drag
  // needs a repaint.
  if (bar && m_scroll.begin(m_handle, *bar, p, bar_step()) && !m_scroll.dragging()) Invalidate();
}

void TClipboardViewer::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  POINT p{x, y};
  m_scroll.moved(p);
  ScrollBar* bar = m_scroll.dragging();
  if (!bar) return;
  int pos = bar->drag_pos(p);
  if (bar == &m_hbar) scroll_to(pos, m_y);
  else scroll_to(m_x, pos);
}

void TClipboardViewer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button == TMouseButton::mbLeft) stop_pressing();
}

void TClipboardViewer::stop_pressing() {
  if (m_scroll.end(m_handle)) Invalidate();
}

void TClipboardViewer::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_CLIPBOARDUPDATE:
      read_clipboard();
      // Called after the read, so a handler finds the new content in place.
      if (OnChange) OnChange(this);
      m.Result = 0;
      return;
    case WM_MOUSEWHEEL:
      // Turning the wheel away from the user gives positive notches and must move towards the top,
      // hence the subtraction.
      scroll_to(m_x, m_y - wheel_notches(m.WParam) * kWheelLines * kLine);
      m.Result = 0;
      return;
    case WM_TIMER:
    case WM_CAPTURECHANGED:
      if (m_scroll.owner_message(m_handle, m, bar_step(), [this] { stop_pressing(); })) return;
      break;
  }
  TCustomControl::WndProc(m);
}

// -- Painting ---------------------------------------------------------------------------
void TClipboardViewer::Paint() {
  TCanvas* c = Canvas();
  TRect all = ClientRect();
  c->Brush()->SetColor(m_color);
  c->FillRect(all);
  RECT v = view_rect();
  HDC dc = c->Handle();
  // The clipping keeps scrolled content off the border and bars. It has to be undone before the
  // bars are painted, as they lie outside the view.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, v.left, v.top, v.right, v.bottom);
  if (m_content == TClipboardContent::ccBitmap) {
    c->Draw(v.left - m_x, v.top - m_y, &m_bitmap);
  } else if (m_content == TClipboardContent::ccText) {
    TRect r{v.left + kTextMargin, v.top + 1 - m_y, v.right - kTextMargin, v.top + 1 - m_y + m_content_h};
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    // The flags match those used for measuring in layout, apart from DT_CALCRECT, so the drawn
    // text takes up the height the scroll range was based on.
    c->DrawText(m_text_shown, r, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
  }
  RestoreDC(dc, saved);
  if (m_vshown) m_vbar.paint(dc, m_scroll.held(m_vbar));
  if (m_hshown) m_hbar.paint(dc, m_scroll.held(m_hbar));
  // Neither bar covers the square where they meet, so it is filled here.
  if (m_vshown && m_hshown) {
    RECT corner{v.right, v.bottom, v.right + ScrollBar::width(), v.bottom + ScrollBar::width()};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
  if (m_border_style == TBorderStyle::bsSingle) {
    RECT e = all.to_rect();
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  }
}

}  // namespace forms
