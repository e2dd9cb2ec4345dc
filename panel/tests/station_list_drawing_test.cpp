// The station list draws each station's logo from the strip in front of its
// name, leaving the strip's grey unpainted; a logo beyond the strip draws
// none. Checked on the pixels of the panel window.
#include "panel_fixture.h"

#include "gdi/surface.h"

namespace marvex_test {
namespace {

class StationListDrawing : public PanelTest {
 public:
  // The panel as shown, and the list's field in it.
  platform::Surface shot() {
    Form1->BitBtn1->SetFocus();
    Form1->BmpComboBox1->Repaint();
    hl::advance(50);
    platform::Surface s = hl::window_shot(Form1->Handle());
    std::string path = std::string(TELVANA_TEST_DIR) + "/panel_station_list_" +
                       std::to_string(Form1->BmpComboBox1->ItemIndex()) + ".png";
    hl::write_window_shot(Form1->Handle(), path);
    return s;
  }
  TRect field() const { return Form1->BmpComboBox1->BoundsRect(); }

  static std::uint32_t pixel(const platform::Surface& s, int x, int y) { return s.row(y)[x] & 0xFFFFFF; }
  static bool yellow(std::uint32_t p) { return (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) < 0x40; }

  // The left edge of the first column of the field holding yellow text.
  int first_text_column(const platform::Surface& s) const {
    TRect f = field();
    for (int x = f.Left; x < f.Right; ++x)
      for (int y = f.Top; y < f.Bottom; ++y)
        if (yellow(pixel(s, x, y))) return x;
    return -1;
  }

  // Where logo k of the strip lies in the field, matched on every pixel the
  // strip paints (its grey ones excluded); {-1, -1} when nowhere.
  TPoint find_logo(const platform::Surface& s, int k) {
    TBitmap strip;
    strip.LoadFromFile(std::string(TELVANA_BIN_DIR) + "/Logos.bmp");
    std::vector<std::pair<TPoint, std::uint32_t>> painted;
    for (int y = 0; y < strip.Height(); ++y)
      for (int x = 0; x < 32; ++x) {
        TColor c = strip.Canvas()->Pixels(k * 32 + x, y);
        if (c != clGray) painted.push_back({TPoint{x, y}, platform::colorref_to_pixel(static_cast<win::COLORREF>(c))});
      }
    EXPECT_GT(painted.size(), 20u) << "logo " << k << " paints almost nothing";
    TRect f = field();
    for (int oy = f.Top; oy + strip.Height() <= f.Bottom; ++oy)
      for (int ox = f.Left; ox + 32 <= f.Right; ++ox) {
        bool all = true;
        for (const auto& [p, colour] : painted)
          if (pixel(s, ox + p.X, oy + p.Y) != colour) {
            all = false;
            break;
          }
        if (all) return TPoint{ox, oy};
      }
    return TPoint{-1, -1};
  }
};

TEST_F(StationListDrawing, LogoThreeStandsInFrontOfTheName) {
  write_ini("Run=./vexel\nCurChannel=1\nStation1=Alpha\nImage1=3\nStation2=Beta\nImage2=10\n");
  start();
  show();
  platform::Surface s = shot();
  TPoint logo = find_logo(s, 3);
  ASSERT_GE(logo.X, 0) << "logo 3 is not drawn in the station list";
  int text = first_text_column(s);
  ASSERT_GE(text, 0) << "no name drawn";
  EXPECT_GE(text, logo.X + 32);  // the name comes after the logo
  // The strip's grey is left unpainted: the list's black shows there.
  TBitmap strip;
  strip.LoadFromFile(std::string(TELVANA_BIN_DIR) + "/Logos.bmp");
  int grey_seen = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      if (strip.Canvas()->Pixels(3 * 32 + x, y) == clGray) {
        ++grey_seen;
        EXPECT_EQ(pixel(s, logo.X + x, logo.Y + y), 0x000000u) << x << "," << y;
      }
  EXPECT_GT(grey_seen, 0);
}

TEST_F(StationListDrawing, LogoTenIsBeyondTheStripAndDrawsNone) {
  write_ini("Run=./vexel\nCurChannel=2\nStation1=Alpha\nImage1=3\nStation2=Beta\nImage2=10\n");
  start();
  show();
  platform::Surface s = shot();
  int text = first_text_column(s);
  ASSERT_GE(text, 0) << "no name drawn";
  // Before the name the field holds only the list's black.
  TRect f = field();
  for (int y = f.Top + 3; y < f.Bottom - 3; ++y)
    for (int x = f.Left + 3; x < text - 1; ++x) ASSERT_EQ(pixel(s, x, y), 0x000000u) << x << "," << y;
  for (int k = 0; k < 10; ++k) EXPECT_EQ(find_logo(s, k).X, -1) << "logo " << k << " drawn";
}

}  // namespace
}  // namespace marvex_test
