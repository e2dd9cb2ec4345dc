// The logo combo box: item heights from font and strip, the logo cut from
// the strip by the item's object, its transparent colour, and the text
// beside it; checked on the pixels of the selection field.
#include <forms/bmpcombo.h>

#include "forms_support.h"

namespace forms_test {
namespace {

// Ten 32 x 16 logos on clGray: logo k is a box of colour k at 4..27 x 4..11.
TColor logo_colour(int k) { return RGBColor(20 + k * 20, 200 - k * 15, 60 + k * 10); }

TBitmap strip() {
  TBitmap b;
  b.SetSize(320, 16);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clGray);
  c->FillRect(Rect(0, 0, 320, 16));
  for (int k = 0; k < 10; ++k) {
    c->Brush()->SetColor(logo_colour(k));
    c->FillRect(Rect(k * 32 + 4, 4, k * 32 + 28, 12));
  }
  return b;
}

class BmpCombo : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBounds(100, 100, 300, 200);
    combo = new TBmpComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 127, 28);
    combo->SetColor(clBlack);
    combo->Font()->SetSize(8);
    combo->Font()->SetStyle(TFontStyles{fsBold});
    combo->Font()->SetColor(clYellow);
    combo->SetItemHeight(16);
    combo->SetBitmapStrip(strip());
    combo->SetBmpItemWidth(32);
    for (int k : {3, 10, 0}) combo->Items()->AddObject("Station " + IntToStr(k), win::MAKELONG(0, static_cast<win::WORD>(k)));
    form->Show();
    hl::advance(0);
  }
  // Pixel of the selection field (the item rectangle starts at 3, 3) on
  // the screen as last taken by shoot().
  void shoot() { m_shot = hl::screenshot(); }
  TColor field(int x, int y) {
    TPoint p = on_screen(combo, 3 + x, 3 + y);
    std::uint32_t v = m_shot.pixels[static_cast<std::size_t>(p.Y) * static_cast<std::size_t>(m_shot.width) + static_cast<std::size_t>(p.X)];
    return static_cast<TColor>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
  }
  // The first column of the field's middle rows that shows the font colour.
  int first_text_column() {
    for (int x = 0; x < 100; ++x)
      for (int y = 4; y < 18; ++y)
        if (field(x, y) == clYellow) return x;
    return -1;
  }

  TForm* form = nullptr;
  TBmpComboBox* combo = nullptr;
  platform::Surface m_shot;
};

TEST_F(BmpCombo, ItemsAreAsTallAsLogoOrFontPlusTheMargins) {
  ASSERT_TRUE(combo->strip_in_use());
  EXPECT_EQ(combo->item_height(0), 16 + 2 * 3);  // 8-point font (11 pixels) under a 16-pixel strip
  EXPECT_EQ(combo->logo_offset(), 3);
  combo->Font()->SetHeight(-30);
  EXPECT_EQ(combo->item_height(0), 30 + 6);
  EXPECT_EQ(combo->logo_offset(), 10);
  combo->SetTopAndBottomMargin(0);
  EXPECT_EQ(combo->item_height(1), 30);

  // Without logos the plain item height stands.
  combo->SetBmpItemWidth(0);
  EXPECT_FALSE(combo->strip_in_use());
  EXPECT_EQ(combo->item_height(0), 16);
  combo->SetBmpItemWidth(32);
  combo->SetBitmapStrip(TBitmap());
  EXPECT_FALSE(combo->strip_in_use());
  EXPECT_EQ(combo->item_height(0), 16);
}

TEST_F(BmpCombo, TheItemsLogoIsCopiedBesideItsTextLeavingTheKeyColourOut) {
  combo->SetItemIndex(0);  // logo 3
  hl::advance(0);
  shoot();
  // Logo box at LeftMargin 4 + 4.., logo offset 3 + 4..; the strip's clGray
  // around it is not painted, so the black background shows.
  EXPECT_EQ(field(4 + 4, 3 + 4), logo_colour(3));
  EXPECT_EQ(field(4 + 27, 3 + 11), logo_colour(3));
  EXPECT_EQ(field(4 + 2, 3 + 2), TColor(ColorToRGB(clHighlight)));  // focused: the highlight fill
  form->SetFocus();
  hl::advance(0);
  shoot();
  int text_x = first_text_column();
  EXPECT_GE(text_x, 32 + 2 * 4);
  EXPECT_LE(text_x, 32 + 2 * 4 + 3);

  // Logo 10 lies beyond the 320-pixel strip: text only, at the same place.
  combo->SetItemIndex(1);
  hl::advance(0);
  shoot();
  for (int x = 0; x < 40; ++x) EXPECT_NE(field(x, 3 + 7), logo_colour(0)) << x;
  EXPECT_EQ(field(4 + 10, 3 + 7), TColor(ColorToRGB(combo->Color())));
  EXPECT_EQ(first_text_column(), text_x);

  // Without the strip the text still starts BmpItemWidth in, without margins.
  combo->SetBitmapStrip(TBitmap());
  combo->SetItemIndex(2);
  hl::advance(0);
  shoot();
  int plain_x = first_text_column();
  EXPECT_GE(plain_x, 32);
  EXPECT_LE(plain_x, 32 + 3);
}

}  // namespace
}  // namespace forms_test
