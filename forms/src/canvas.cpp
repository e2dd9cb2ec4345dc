// The canvas: drawing calls on a device context with the canvas's current
// pen, brush and font selected for each call.
#include <forms/graphics.h>

namespace forms {

// Draws on a device context using the canvas's own pen, brush and font. Calls that need these run
// select_objects first, which selects them anew along with the matching text colour, background
// and raster mode, so a change to any of them shows at the next call. The objects the context came
// with are kept in the m_old members and put back when the handle changes or the canvas goes away.
// Without a handle the drawing calls do nothing.
TCanvas::TCanvas() = default;

TCanvas::~TCanvas() { SetHandle(nullptr); }

// Setting the same handle again changes nothing, not even ownership. For a new one, the old
// context gets its objects back before it is deleted or let go, so the canvas's pen, brush and
// font are not left selected in it.
void TCanvas::SetHandle(win::HDC dc) {
  if (dc == m_dc) return;
  if (m_dc) {
    restore_objects();
    if (m_owned) win::DeleteDC(m_dc);
  }
  m_dc = dc;
  m_owned = false;
}

void TCanvas::set_owned_handle(win::HDC dc) {
  SetHandle(dc);
  // Must follow SetHandle, which clears the flag. An owned context is deleted when the next handle
  // replaces it or the canvas is destroyed.
  m_owned = true;
}

void TCanvas::select_objects() {
  if (!m_dc) return;
  win::HGDIOBJ p = win::SelectObject(m_dc, m_pen.Handle());
  win::HGDIOBJ b = win::SelectObject(m_dc, m_brush.Handle());
  win::HGDIOBJ f = win::SelectObject(m_dc, m_font.Handle());
  // Remember what the DC had before the canvas first selected anything.
  if (!m_old_pen) m_old_pen = p;
  // From the second call on, SelectObject returns the canvas's own earlier object, so only the
  // first result may be kept.
  if (!m_old_brush) m_old_brush = b;
  if (!m_old_font) m_old_font = f;
  win::SetTextColor(m_dc, ColorToRGB(m_font.Color()));
  // A clear brush also makes text and the gaps of broken lines transparent; any other style fills
  // behind them with the brush colour.
  if (m_brush.Style() == TBrushStyle::bsClear) {
    win::SetBkMode(m_dc, win::TRANSPARENT);
  } else {
    win::SetBkMode(m_dc, win::OPAQUE);
    win::SetBkColor(m_dc, ColorToRGB(m_brush.Color()));
  }
  int rop = win::R2_COPYPEN;
  switch (m_pen.Mode()) {
    case TPenMode::pmCopy: rop = win::R2_COPYPEN; break;
    case TPenMode::pmNot: rop = win::R2_NOT; break;
    case TPenMode::pmXor: rop = win::R2_XORPEN; break;
    case TPenMode::pmNotXor: rop = win::R2_NOTXORPEN; break;
  }
  win::SetROP2(m_dc, rop);
}

void TCanvas::restore_objects() {
  if (!m_dc) return;
  if (m_old_pen) win::SelectObject(m_dc, m_old_pen);
  if (m_old_brush) win::SelectObject(m_dc, m_old_brush);
  if (m_old_font) win::SelectObject(m_dc, m_old_font);
  // Cleared so that the next context has its own objects remembered and not those of this one.
  m_old_pen = m_old_brush = m_old_font = nullptr;
}

TPoint TCanvas::PenPos() const {
  win::POINT p;
  if (m_dc) win::GetCurrentPositionEx(m_dc, &p);
  return TPoint{p.x, p.y};
}

void TCanvas::MoveTo(int x, int y) {
  // Moving the pen position uses no drawing object, so nothing is selected here.
  if (m_dc) win::MoveToEx(m_dc, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
  select_objects();
  if (m_dc) win::LineTo(m_dc, x, y);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  select_objects();
  if (m_dc) win::Rectangle(m_dc, x1, y1, x2, y2);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
  select_objects();
  if (m_dc) win::RoundRect(m_dc, x1, y1, x2, y2, w, h);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  select_objects();
  if (m_dc) win::Ellipse(m_dc, x1, y1, x2, y2);
}

void TCanvas::Polygon(const TPoint* points, int count) {
  select_objects();
  if (!m_dc || count <= 0) return;
  // The points are copied because TPoint and the system's POINT are separate types.
  std::vector<win::POINT> pts(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) pts[static_cast<std::size_t>(i)] = win::POINT{points[i].X, points[i].Y};
  win::Polygon(m_dc, pts.data(), count);
}

void TCanvas::FillRect(const TRect& r) {
  select_objects();
  // A clear brush means no fill, so the area keeps what it shows.
  if (!m_dc || m_brush.Style() == TBrushStyle::bsClear) return;
  win::RECT rr = r.to_rect();
  win::FillRect(m_dc, &rr, m_brush.Handle());
}

void TCanvas::FrameRect(const TRect& r) {
  select_objects();
  if (!m_dc) return;
  win::RECT rr = r.to_rect();
  win::FrameRect(m_dc, &rr, m_brush.Handle());
}

void TCanvas::DrawFocusRect(const TRect& r) {
  if (!m_dc) return;
  win::RECT rr = r.to_rect();
  win::DrawFocusRect(m_dc, &rr);
}

TColor TCanvas::Pixels(int x, int y) const {
  if (!m_dc) return clNone;
  win::COLORREF c = win::GetPixel(m_dc, x, y);
  // GetPixel reports CLR_INVALID for a point outside the clipping region; the caller gets clNone
  // for that and for a missing context.
  return c == win::CLR_INVALID ? clNone : static_cast<TColor>(c & 0xFFFFFF);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (m_dc) win::SetPixel(m_dc, x, y, ColorToRGB(color));
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  select_objects();
  if (m_dc) win::TextOut(m_dc, x, y, text.data(), static_cast<int>(text.size()));
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  select_objects();
  if (!m_dc) return;
  win::RECT rr = r.to_rect();
  unsigned options = win::ETO_CLIPPED;
  // With a brush that is not clear, the whole rectangle is filled with the background colour and
  // not just the cells behind the letters.
  if (m_brush.Style() != TBrushStyle::bsClear) options |= win::ETO_OPAQUE;
  win::ExtTextOut(m_dc, x, y, options, &rr, text.data(), static_cast<win::UINT>(text.size()), nullptr);
}

int TCanvas::DrawText(std::string_view text, TRect& r, unsigned flags) {
  select_objects();
  if (!m_dc) return 0;
  win::RECT rr = r.to_rect();
  int h = win::DrawText(m_dc, text.data(), static_cast<int>(text.size()), &rr, flags);
  // The rectangle is written back, so with DT_CALCRECT the caller gets the measured size in r and
  // the text height as the result.
  r = TRect::from_rect(rr);
  return h;
}

TPoint TCanvas::TextExtent(std::string_view text) {
  // The font must be selected before measuring, or the size would be that of whatever font the
  // context held.
  select_objects();
  win::SIZE s;
  if (m_dc) win::GetTextExtentPoint32(m_dc, text.data(), static_cast<int>(text.size()), &s);
  return TPoint{s.cx, s.cy};
}

int TCanvas::TextWidth(std::string_view text) { return TextExtent(text).X; }
int TCanvas::TextHeight(std::string_view text) { return TextExtent(text).Y; }

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  // An empty graphic is skipped before its size is asked for.
  if (!graphic || graphic->Empty() || !m_dc) return;
  graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty() || !m_dc) return;
  graphic->Draw(this, r);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
  if (!m_dc || !source || !source->Handle() || dest.IsEmpty() || src.IsEmpty()) return;
  select_objects();
  win::StretchBlt(m_dc, dest.Left, dest.Top, dest.Width(), dest.Height(), source->Handle(), src.Left, src.Top,
                  src.Width(), src.Height(), win::SRCCOPY);
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& src, TColor transparent) {
  if (!m_dc || !bitmap || bitmap->Empty() || dest.IsEmpty() || src.IsEmpty()) return;
  win::TransparentBlt(m_dc, dest.Left, dest.Top, dest.Width(), dest.Height(), bitmap->Canvas()->Handle(),
                      src.Left, src.Top, src.Width(), src.Height(), ColorToRGB(transparent));
}

}  // namespace forms
