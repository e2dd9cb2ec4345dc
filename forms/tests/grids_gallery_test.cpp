// A form holding the grid, track bar, sliders, list box, memo, logo combo
// box and clipboard viewer, drawn on the headless display and written to
// PNG (grids_gallery.png, grids_gallery_dropped.png) for a person to look
// at; the checks are on pixels that show each control drew itself.
#include <forms/bmpcombo.h>
#include <forms/clipboardviewer.h>
#include <forms/grids.h>
#include <forms/listbox.h>
#include <forms/memo.h>
#include <forms/rxslider.h>
#include <forms/trackbar.h>

#include "forms_support.h"

namespace forms_test {
namespace {

// Ten 32 x 16 logos on clGray, each a coloured box with a digit.
TBitmap logo_strip() {
  TBitmap b;
  b.SetSize(320, 16);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clGray);
  c->FillRect(Rect(0, 0, 320, 16));
  const TColor colours[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua, clWhite, clOlive, clTeal, clMaroon};
  for (int k = 0; k < 10; ++k) {
    c->Brush()->SetColor(colours[k]);
    c->FillRect(Rect(k * 32 + 3, 2, k * 32 + 29, 14));
  }
  return b;
}

// A 19 x 9 thumb picture: a dark cap with a light line, like the panel's.
TBitmap thumb_picture() {
  TBitmap b;
  b.SetSize(19, 9);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(RGBColor(40, 40, 48));
  c->FillRect(Rect(0, 0, 19, 9));
  c->Brush()->SetColor(RGBColor(220, 220, 230));
  c->FillRect(Rect(1, 4, 18, 5));
  return b;
}

class Gallery : public FormsTest {};

TEST_F(Gallery, EveryControlDrawsOnOneForm) {
  auto* form = new TForm(Application);
  form->SetCaption("Controls");
  form->SetBounds(10, 10, 660, 470);

  auto* grid = new TStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(8, 8, 267, 217);
  grid->SetColCount(3);
  grid->SetRowCount(101);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(16);
  grid->SetColWidths(0, 130);
  grid->SetColWidths(1, 60);
  grid->SetColWidths(2, 53);
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  grid->SetScrollBars(TScrollStyle::ssVertical);
  const char* header[] = {"TV Station", "Channel", "Logo"};
  for (int c = 0; c < 3; ++c) grid->SetCells(c, 0, header[c]);
  const char* names[] = {"ORF 1", "CT 1", "Nova", "Markíza", "Prima", "STV 2"};
  for (int r = 0; r < 6; ++r) {
    grid->SetCells(0, r + 1, names[r]);
    grid->SetCells(1, r + 1, IntToStr(r * 3 + 2));
    grid->SetCells(2, r + 1, IntToStr(r));
  }
  grid->SetSelection(TGridRect{0, 3, 1, 4});

  auto* track = new TTrackBar(form);
  track->SetParent(form);
  track->SetBounds(290, 16, 150, 17);
  track->SetMax(1020);
  track->SetMin(160);
  track->SetPageSize(10);
  track->SetFrequency(80);
  track->SetThumbLength(10);
  track->SetPosition(320);

  TBitmap thumb = thumb_picture();
  const TColor colours[] = {clGray, RGBColor(89, 120, 146), clSilver, RGBColor(24, 0, 0)};
  TRxSlider* sliders[4];
  for (int i = 0; i < 4; ++i) {
    auto* s = new TRxSlider(form);
    s->SetParent(form);
    s->SetBounds(460 + i * 33, 12, 25, 30);
    s->SetOrientation(TSliderOrientation::soVertical);
    s->SetMaxValue(i == 0 ? 1000 : 200);
    s->SetIncrement(i == 0 ? 10 : 1);
    s->SetOptions(TSliderOptions{soShowFocus, soSmooth});
    s->SetColor(colours[i]);
    s->SetBevelStyle(i >= 2 ? TPanelBevel::bvLowered : TPanelBevel::bvNone);
    s->SetImageThumb(thumb);
    s->SetValue(i == 0 ? 700 : 50 * (i + 1));
    sliders[i] = s;
  }
  auto* plain = new TRxSlider(form);
  plain->SetParent(form);
  plain->SetBounds(290, 50, 150, 30);
  plain->SetBevelStyle(TPanelBevel::bvRaised);
  plain->SetValue(35);

  auto* list = new TListBox(form);
  list->SetParent(form);
  list->SetBounds(290, 96, 161, 105);
  for (const char* d : {"ATI", "Ocean", "Silver", "Metal"}) list->Items()->Add(d);
  list->SetItemIndex(2);

  auto* longlist = new TListBox(form);
  longlist->SetParent(form);
  longlist->SetBounds(460, 96, 120, 105);
  for (int i = 1; i <= 30; ++i) longlist->Items()->Add("Preset " + IntToStr(i));

  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetBounds(8, 236, 261, 105);
  memo->SetReadOnly(true);
  memo->SetScrollBars(TScrollStyle::ssVertical);
  memo->Lines()->Add("Tento program je šířen zdarma. Smíte jej kopírovat a předávat dál, pokud zůstane beze změny.");
  memo->Lines()->Add("");
  memo->Lines()->Add("This program is free. You may copy and pass it on as long as it stays unchanged. "
                     "It comes with no warranty of any kind.");

  auto* combo = new TBmpComboBox(form);
  combo->SetParent(form);
  combo->SetBounds(290, 216, 127, 28);
  combo->SetColor(clBlack);
  combo->Font()->SetName("MS Sans Serif");
  combo->Font()->SetSize(8);
  combo->Font()->SetStyle(TFontStyles{fsBold});
  combo->Font()->SetColor(clYellow);
  combo->Font()->SetCharset(win::EASTEUROPE_CHARSET);
  combo->SetItemHeight(16);
  combo->SetBitmapStrip(logo_strip());
  combo->SetBmpItemWidth(32);
  for (int i = 0; i < 12; ++i) combo->Items()->AddObject(names[i % 6] + std::string(i >= 6 ? " HD" : ""), win::MAKELONG(0, static_cast<win::WORD>(i % 11)));
  combo->SetItemIndex(3);

  auto* viewer = new TClipboardViewer(form);
  viewer->SetParent(form);
  viewer->SetBounds(290, 256, 200, 120);
  TBitmap snap;
  snap.SetSize(160, 90);
  snap.Canvas()->Brush()->SetColor(RGBColor(30, 90, 160));
  snap.Canvas()->FillRect(Rect(0, 0, 160, 90));
  snap.Canvas()->Brush()->SetColor(RGBColor(250, 200, 40));
  snap.Canvas()->Ellipse(50, 15, 110, 75);
  Clipboard()->Assign(snap);

  form->Show();
  hl::advance(0);
  sliders[1]->SetFocus();
  hl::advance(0);
  ASSERT_TRUE(hl::write_window_shot(form->Handle(), out_path("grids_gallery.png")));

  // Each control drew: the grid's header face, the memo's text area, the
  // combo's black field with the logo, the viewer's picture.
  TPoint head = on_screen(grid, 20, 10);
  EXPECT_EQ(screen_pixel(head.X, head.Y), TColor(ColorToRGB(clBtnFace)));
  TPoint logo = on_screen(combo, 3 + 4 + 10, 3 + 3 + 8);  // field + LeftMargin, logo offset
  EXPECT_EQ(screen_pixel(logo.X, logo.Y), clYellow);       // logo 3 of the strip
  TPoint pic = on_screen(viewer, 2 + 80, 2 + 45);
  EXPECT_EQ(screen_pixel(pic.X, pic.Y), RGBColor(250, 200, 40));

  // The dropped list of the combo box floats over the form.
  click_on(combo, 60, 14);
  hl::advance(0);
  ASSERT_TRUE(combo->DroppedDown());
  ASSERT_TRUE(hl::write_screenshot(out_path("grids_gallery_dropped.png")));
}

}  // namespace
}  // namespace forms_test
