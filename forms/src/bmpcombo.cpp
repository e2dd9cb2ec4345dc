// TBmpComboBox: measuring items around the logo strip and drawing logo and text.
#include <forms/bmpcombo.h>

#include <algorithm>
#include <cstdlib>

namespace forms {

// Draws each combo box item as an optional logo, cut from one horizontal bitmap strip, followed by
// the item's text. The setters store a value and then remeasure, repaint or do both, depending on
// whether the value can change the item height. MeasureItem works out that height and leaves the
// logo's vertical position in m_logo_offset, which DrawItem reads, so items must be measured
// before they are drawn.
TBmpComboBox::TBmpComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  m_class_name = "TBmpComboBox";
  SetStyle(TComboBoxStyle::csOwnerDrawVariable);
}

void TBmpComboBox::update_use() {
  m_use_strip = m_item_width > 0 && !m_strip.Empty();
  remeasure();
  Invalidate();
}

void TBmpComboBox::SetBitmapStrip(const TBitmap& strip) {
  m_strip.Assign(strip);
  update_use();
}

void TBmpComboBox::SetBmpItemWidth(int width) {
  m_item_width = width;
  update_use();
}

void TBmpComboBox::SetTopAndBottomMargin(int margin) {
  m_tb_margin = margin;
  remeasure();
  Invalidate();
}

void TBmpComboBox::SetTransparentColor(TColor color) {
  m_transparent = color;
  Invalidate();
}

void TBmpComboBox::font_changed() {
  TCustomComboBox::font_changed();
  remeasure();
}

void TBmpComboBox::MeasureItem(int index, int& height) {
  (void)index;
  if (!m_use_strip) return;  // the default item height stands
  // A font height may be negative, hence abs. With font height -13, a strip 20 high and a margin
  // of 2, the item is 24 high and the logo starts 2 below its top.
  int h = std::abs(m_font.Height());
  int s = m_strip.Height();
  height = std::max(h, s) + 2 * m_tb_margin;
  m_logo_offset = (height - s) / 2;
}

void TBmpComboBox::DrawItem(int index, TRect rect, TOwnerDrawState state) {
  TCanvas* c = Canvas();
  c->FillRect(rect);
  if (index < 0 || index >= Items()->Count()) return;
  if (m_use_strip) {
    auto k = static_cast<long long>(static_cast<std::uint32_t>(Items()->Objects(index)) >> 16);
    if (k * m_item_width < m_strip.Width()) {
      int sx = static_cast<int>(k * m_item_width);
      TRect src = Bounds(sx, 0, m_item_width, m_strip.Height());
      TRect dst = Bounds(rect.Left + m_left_margin, rect.Top + m_logo_offset, m_item_width, m_strip.Height());
      c->BrushCopy(dst, &m_strip, src, m_transparent);
    }
  }
  TRect text = rect;
  text.Left = rect.Left + m_item_width + (m_use_strip ? 2 * m_left_margin : 0);
  const std::string& name = Items()->Strings(index);
  // The closed box is narrower than the list: a name that would run under
  // the arrow first takes half the gap after the logo, and one still too
  // long ends in an ellipsis rather than in a cut letter.
  if (m_use_strip && state.Contains(odComboBoxEdit) && text.Left + c->TextWidth(name) > rect.Right)
    text.Left -= m_left_margin;
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->DrawText(name, text, win::DT_SINGLELINE | win::DT_VCENTER | win::DT_NOPREFIX | win::DT_END_ELLIPSIS);
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
}

int TBmpComboBox::ItemWidth(int index) {
  if (index < 0 || index >= Items()->Count()) return 0;
  // Logo, the gaps before and after it, the name, and a gap to close.
  return m_item_width + (m_use_strip ? 3 * m_left_margin : m_left_margin) + text_width(Items()->Strings(index));
}

}  // namespace forms
