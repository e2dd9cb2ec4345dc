// The panel's two layouts on the real panel form: where every control
// stands in the normal and the mini layout, and back again.
#include "panel_fixture.h"

namespace marvex_test {
namespace {

class Layout : public PanelTest {};

TEST_F(Layout, NormalMiniAndBackPlaceEveryControl) {
  write_ini("Run=./vexel\nCurChannel=1\nStation1=One\nPanelLeft=300\nPanelTop=500\nWidth=320\nHeight=240\n");
  start();
  TForm1* f = Form1;
  EXPECT_EQ(win::GetWindowLong(f->Handle(), win::GWL_STYLE) & win::WS_CAPTION, 0);
  struct Place {
    TControl* control;
    int normal_left, mini_left;
  };
  // The controls the layouts place, and those anchored to the right edge
  // that keep their distance to it (160 pixels further left in the mini
  // layout, the three picture sliders outside the panel).
  const Place places[] = {
      {f->BitBtn2, 142, 47},  {f->BitBtn4, 180, 66},  {f->BitBtn5, 199, 85},    {f->RxSlider1, 105, 7},
      {f->Image1, 102, 5},    {f->BmpComboBox1, 141, 46}, {f->BitBtn1, 273, 113}, {f->BitBtn6, 306, 146},
      {f->RxSlider2, 73, -87}, {f->RxSlider3, 40, -120}, {f->RxSlider4, 8, -152}, {f->Image3, 69, -91},
      {f->Image2, 37, -123},  {f->Image4, 5, -155},
  };
  auto expect_layout = [&](bool mini) {
    EXPECT_EQ(panel_state().MiniLayout, mini);
    EXPECT_EQ(f->ClientWidth(), mini ? 167 : 327);
    EXPECT_EQ(f->ClientHeight(), 60);
    EXPECT_EQ(f->Image5->BoundsRect(), Bounds(0, 0, mini ? 167 : 327, 60));
    EXPECT_EQ(f->BmpComboBox1->Width(), mini ? 62 : 127);
    EXPECT_EQ(f->BitBtn3->Visible(), !mini);
    if (!mini) {
      EXPECT_EQ(f->BitBtn3->Left(), 161);
    }
    for (const Place& p : places)
      EXPECT_EQ(p.control->Left(), mini ? p.mini_left : p.normal_left) << p.control->Name();
  };
  {
    SCOPED_TRACE("normal");
    expect_layout(false);
  }
  f->MiniTV();
  {
    SCOPED_TRACE("mini");
    expect_layout(true);
  }
  f->NormalTV();
  {
    SCOPED_TRACE("normal again");
    expect_layout(false);
  }
  EXPECT_EQ(f->BoundsRect(), Bounds(300, 500, 327, 60));
}

}  // namespace
}  // namespace marvex_test
