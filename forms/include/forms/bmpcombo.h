// TBmpComboBox: a combo box that draws a small logo in front of each item's
// text. The logos come from one horizontal strip; the high word of an
// item's object value is its logo's index in the strip.
#pragma once

#include <forms/combobox.h>

namespace forms {

class TBmpComboBox : public TCustomComboBox {
public:
  explicit TBmpComboBox(TComponent* AOwner);

  // The owned strip; assigning copies the bitmap into it. Logo k covers
  // columns k * BmpItemWidth .. (k + 1) * BmpItemWidth - 1, full height.
  void SetBitmapStrip(const TBitmap& strip);
  int BmpItemWidth() const { return m_item_width; }
  void SetBmpItemWidth(int width);
  // Gap before the logo and, doubled, between logo and text.
  int LeftMargin() const { return m_left_margin; }
  // Pixels added above and below the taller of logo and text.
  void SetTopAndBottomMargin(int margin);
  // The strip's colour that is not painted.
  TColor TransparentColor() const { return m_transparent; }
  void SetTransparentColor(TColor color);

  // Logos are drawn: the item width is positive and the strip not empty.
  bool strip_in_use() const { return m_use_strip; }
  // Where a logo sits inside its item, from the item's top.
  int logo_offset() const { return m_logo_offset; }

protected:
  void MeasureItem(int index, int& height) override;
  void DrawItem(int index, TRect rect, TOwnerDrawState state) override;
  int ItemWidth(int index) override;
  void font_changed() override;

private:
  void update_use();

  TBitmap m_strip;
  int m_item_width = 0;
  int m_left_margin = 4;
  int m_tb_margin = 3;
  TColor m_transparent = clGray;
  bool m_use_strip = false;
  int m_logo_offset = 0;
};

}  // namespace forms
