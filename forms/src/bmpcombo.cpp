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

void TBmpComboBox::SetLeftMargin(int margin) {
  m_left_margin = margin;
  Invalidate();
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
  (void)state;
  TCanvas* c = Canvas();
  c->FillRect(rect);
  if (index < 0 || index >= Items()->Count()) return;
  if (m_use_strip) {
    // The upper 16 bits of the item's object value choose the logo: 0x00020000 gives k = 2, which
    // at an item width of 16 starts at x = 32. The product is formed in 64 bits so that a large k
    // cannot overflow before the comparison. A k past the end of the strip leaves the logo out,
    // and the text is still drawn.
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
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->DrawText(Items()->Strings(index), text, win::DT_SINGLELINE | win::DT_VCENTER | win::DT_NOPREFIX);
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
}

}  // namespace forms
