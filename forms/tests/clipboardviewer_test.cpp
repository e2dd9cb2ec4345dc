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

}  // namespace
}  // namespace forms_test
