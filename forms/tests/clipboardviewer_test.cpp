// The clipboard viewer follows the clipboard: what it holds when the
// viewer's window is made, then every change, bitmap or text, and an
// emptied clipboard; checked on the screen.
#include <forms/clipboardviewer.h>

#include "forms_support.h"

namespace forms_test {
namespace {

TBitmap picture(TColor colour) {
  TBitmap b;
  b.SetSize(160, 120);
  b.Canvas()->Brush()->SetColor(colour);
  b.Canvas()->FillRect(Rect(0, 0, 160, 120));
  return b;
}

class Viewer : public FormsTest {};

TEST_F(Viewer, FollowsEachChangeOfTheClipboard) {
  Clipboard()->Assign(picture(clTeal));  // already there before the viewer exists
  auto* form = new TForm(Application);
  form->SetCaption("Clipboard Viewer");
  form->SetBounds(100, 100, 328, 267);
  auto* viewer = new TClipboardViewer(form);
  viewer->SetParent(form);
  viewer->SetBorderStyle(TBorderStyle::bsNone);
  viewer->SetAlign(TAlign::alClient);
  int changes = 0;
  viewer->OnChange = [&](TObject*) { ++changes; };
  form->Show();
  hl::advance(0);
  TPoint inside = on_screen(viewer, 80, 60), outside = on_screen(viewer, 200, 60);
  EXPECT_EQ(viewer->Content(), TClipboardContent::ccBitmap);
  EXPECT_EQ(screen_pixel(inside.X, inside.Y), clTeal);
  EXPECT_EQ(screen_pixel(outside.X, outside.Y), TColor(ColorToRGB(clWindow)));

  // Another program's snapshot replaces it.
  Clipboard()->Assign(picture(clMaroon));
  hl::advance(0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(screen_pixel(inside.X, inside.Y), clMaroon);

  // Text shows as text.
  Clipboard()->SetAsText("Channel 5");
  hl::advance(0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(viewer->Content(), TClipboardContent::ccText);
  EXPECT_EQ(viewer->text(), "Channel 5");
  EXPECT_EQ(screen_pixel(inside.X, inside.Y), TColor(ColorToRGB(clWindow)));

  // An emptied clipboard shows nothing.
  ASSERT_TRUE(win::OpenClipboard(nullptr));
  win::EmptyClipboard();
  win::CloseClipboard();
  hl::advance(0);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(viewer->Content(), TClipboardContent::ccNone);
}

TEST_F(Viewer, ScrollsAPictureLargerThanItself) {
  auto* form = new TForm(Application);
  form->SetBounds(50, 50, 400, 320);
  auto* viewer = new TClipboardViewer(form);
  viewer->SetParent(form);
  viewer->SetBounds(10, 10, 324, 244);  // 320 x 240 inside its border
  form->Show();
  hl::advance(0);
  // 640 x 480: the left half teal, the right half maroon.
  TBitmap big = picture(clTeal);
  big.SetSize(640, 480);
  big.Canvas()->Brush()->SetColor(clTeal);
  big.Canvas()->FillRect(Rect(0, 0, 320, 480));
  big.Canvas()->Brush()->SetColor(clMaroon);
  big.Canvas()->FillRect(Rect(320, 0, 640, 480));
  Clipboard()->Assign(big);
  hl::advance(0);
  TRect c = viewer->ClientRect();
  int sb = 16;
  // The right arrow of the horizontal bar, then its far end by the thumb.
  click_on(viewer, c.Right - 2 - sb - sb / 2, c.Bottom - 2 - sb / 2);
  hl::advance(0);
  EXPECT_EQ(viewer->ScrollX(), 16);
  TPoint grab = on_screen(viewer, 2 + sb + 40, c.Bottom - 2 - sb / 2);  // on the long thumb
  TPoint drop = on_screen(viewer, c.Right + 200, c.Bottom - 2 - sb / 2);
  hl::mouse_move(grab.X, grab.Y);
  hl::mouse_down(grab.X, grab.Y);
  hl::mouse_move(drop.X, drop.Y);
  hl::mouse_up(drop.X, drop.Y);
  hl::advance(0);
  int view_w = c.Width() - 4 - sb;
  EXPECT_EQ(viewer->ScrollX(), 640 - view_w);
  TPoint left_edge = on_screen(viewer, 2 + 5, 2 + 5);
  EXPECT_EQ(screen_pixel(left_edge.X, left_edge.Y), clMaroon);
  // The wheel scrolls down (once a click gave the viewer the focus); a
  // new picture starts at its corner again.
  TPoint mid = on_screen(viewer, 100, 100);
  hl::click(mid.X, mid.Y);
  hl::wheel(mid.X, mid.Y, -120);
  hl::advance(0);
  EXPECT_EQ(viewer->ScrollY(), 48);
  EXPECT_TRUE(hl::write_window_shot(form->Handle(), out_path("clipboardviewer_scrolled.png")));
  Clipboard()->Assign(big);
  hl::advance(0);
  EXPECT_EQ(viewer->ScrollX(), 0);
  EXPECT_EQ(viewer->ScrollY(), 0);
  EXPECT_EQ(screen_pixel(left_edge.X, left_edge.Y), clTeal);
}

}  // namespace
}  // namespace forms_test
