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

// The rightmost column of yellow text in [x0, x1) of the rows y0..y1, or -1.
int last_yellow_column(const platform::Surface& s, int x0, int x1, int y0, int y1) {
  int last = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (StationListDrawing::yellow(StationListDrawing::pixel(s, x, y))) last = std::max(last, x);
  return last;
}

// Names as long as the demo's first one show whole in the closed box,
// clear of its arrow; a name too long for it ends in an ellipsis.
TEST_F(StationListDrawing, TheClosedBoxShowsTheNameClearOfItsArrow) {
  for (const char* name : {"Telvana One", "Meridian News", "A station with a very long name"}) {
    SCOPED_TRACE(name);
    write_ini(std::string("Run=./vexel\nCurChannel=1\nStation1=") + name + "\nImage1=0\n");
    start();
    show();
    platform::Surface s = shot();
    hl::write_window_shot(Form1->Handle(), std::string(TELVANA_TEST_DIR) + "/panel_station_list_" +
                                               std::string(name).substr(0, 5) + ".png");
    const TRect f = field();
    // The arrow button: the light face at the field's right end.
    int button = f.Right;
    const int mid = (f.Top + f.Bottom) / 2;
    for (int x = f.Right - 3; x > f.Left; --x)
      if (pixel(s, x, mid) == 0xC0C0C0u || pixel(s, x, mid - 4) == 0xC0C0C0u) button = x;
    ASSERT_LT(button, f.Right) << "no arrow button found";
    const int last = last_yellow_column(s, f.Left, button, f.Top + 2, f.Bottom - 2);
    ASSERT_GE(last, 0) << "no name drawn";
    // Cut by the field's clip, the ink would reach the column before the button's edge.
    EXPECT_LT(last, button - 2) << "the name runs on under the arrow";
    close_panel();
  }
}

// The list dropped down is as wide as its widest name (within the screen)
// and has a frame that shows on its black.
TEST_F(StationListDrawing, TheDroppedListFitsItsWidestNameAndShowsItsFrame) {
  write_ini("Run=./vexel\nCurChannel=1\nStation1=Telvana One\nImage1=0\nStation2=Meridian News and Weather at Nine\n"
            "Image2=3\nStation3=Kino\nImage3=2\n");
  start();
  show();
  forms::TBmpComboBox* box = Form1->BmpComboBox1;
  box->SetDroppedDown(true);
  hl::advance(50);
  win::HWND list = box->list_handle();
  ASSERT_NE(list, nullptr);
  win::RECT lr{};
  win::GetWindowRect(list, &lr);
  EXPECT_GT(lr.right - lr.left, box->Width()) << "the list kept the box's width";
  EXPECT_LE(lr.right, 1024);
  platform::Surface s = hl::window_shot(list);
  hl::write_window_shot(list, std::string(TELVANA_TEST_DIR) + "/panel_station_list_dropped.png");
  ASSERT_GT(s.width, 0);
  // The long name ends inside the list, clear of its right frame.
  const int last = last_yellow_column(s, 0, s.width, 0, s.height);
  EXPECT_GT(last, 0);
  EXPECT_LT(last, s.width - 2) << "the longest name is cut";
  // The frame differs from the list's black on every side.
  for (int x : {0, s.width - 1}) EXPECT_NE(pixel(s, x, s.height / 2), 0x000000u) << "side at " << x;
  for (int y : {0, s.height - 1}) EXPECT_NE(pixel(s, s.width / 2, y), 0x000000u) << "edge at " << y;
  box->SetDroppedDown(false);
}

}  // namespace
}  // namespace marvex_test
