// Labels: text drawn by the parent, sized to the text with AutoSize.
#include <forms/std_controls.h>

#include "internal.h"

namespace forms {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  m_width = 65;
  m_height = 17;
  adjust_bounds();
}

// Measuring and painting both take their flags from here, so the computed size matches the drawn
// text.
unsigned TLabel::text_flags() const {
  unsigned f = win::DT_EXPANDTABS;
  switch (m_alignment) {
    case TAlignment::taLeftJustify: f |= win::DT_LEFT; break;
    case TAlignment::taRightJustify: f |= win::DT_RIGHT; break;
    case TAlignment::taCenter: f |= win::DT_CENTER; break;
  }
  if (m_word_wrap) f |= win::DT_WORDBREAK;
  else f |= win::DT_SINGLELINE;
  // Without this flag DrawText takes an ampersand as the mark for an underlined letter.
  if (!m_show_accel) f |= win::DT_NOPREFIX;
  return f;
}

void TLabel::SetAutoSize(bool on) {
  m_auto_size = on;
  adjust_bounds();
}

void TLabel::SetAlignment(TAlignment a) {
  m_alignment = a;
  Invalidate();
}

void TLabel::text_changed() {
  adjust_bounds();
  Invalidate();
}

void TLabel::font_changed() {
  adjust_bounds();
  Invalidate();
}

void TLabel::adjust_bounds() {
  // SetBounds below may lead back here; m_adjusting stops that second pass.
  if (!m_auto_size || m_adjusting) return;
  detail::MeasureDC m(m_font.Handle());
  // An empty caption still measures as one blank, so the label keeps a line.
  std::string text = m_text.empty() ? std::string(" ") : m_text;
  // DT_CALCRECT widens a single line from zero to its text, but keeps a wrapped label's width and
  // grows only the height.
  win::RECT r{0, 0, m_word_wrap ? m_width : 0, 0};
  win::DrawText(m.dc(), text.c_str(), -1, &r, text_flags() | win::DT_CALCRECT);
  int w = r.right - r.left, h = r.bottom - r.top;
  int left = m_left;
  if (!m_word_wrap) {
    // Keeps the aligned edge in place. When the width goes from 100 to 60, a right-aligned label
    // moves 40 to the right and a centred one 20.
    if (m_alignment == TAlignment::taRightJustify) left += m_width - w;
    else if (m_alignment == TAlignment::taCenter) left += (m_width - w) / 2;
  }
  m_adjusting = true;
  SetBounds(left, m_top, m_word_wrap ? m_width : w, h);
  m_adjusting = false;
}

void TLabel::Paint() {
  win::HDC dc = m_canvas.Handle();
  win::RECT r{0, 0, m_width, m_height};
  if (!m_transparent) detail::fill(dc, r, m_color);
  // DrawText aligns wrapped text only to the top, so the text is measured and the rectangle's top
  // moved. With height 50 and text 20, centring starts at 15 and bottom layout at 30.
  if (m_layout != TTextLayout::tlTop) {
    win::RECT calc = r;
    std::string t = m_text.empty() ? std::string(" ") : m_text;
    win::HGDIOBJ o = win::SelectObject(dc, m_font.Handle());
    win::DrawText(dc, t.c_str(), -1, &calc, text_flags() | win::DT_CALCRECT);
    win::SelectObject(dc, o);
    int h = calc.bottom - calc.top;
    r.top = m_layout == TTextLayout::tlCenter ? (m_height - h) / 2 : m_height - h;
  }
  win::HGDIOBJ old = win::SelectObject(dc, m_font.Handle());
  win::SetBkMode(dc, win::TRANSPARENT);
  // Disabled text is drawn twice, a highlight copy one pixel down and right and then the grey text
  // over it, which looks engraved.
  if (!Enabled()) {
    win::RECT e = r;
    win::OffsetRect(&e, 1, 1);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    win::DrawText(dc, m_text.c_str(), -1, &e, text_flags());
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_GRAYTEXT));
  } else {
    win::SetTextColor(dc, ColorToRGB(m_font.Color()));
  }
  win::DrawText(dc, m_text.c_str(), -1, &r, text_flags());
  win::SelectObject(dc, old);
}

}  // namespace forms
