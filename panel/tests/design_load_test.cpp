// LoadDesign on the headless display: the frame's pieces and the panel's
// background on the screen come from the chosen design's files; an unknown
// index changes nothing; a missing file stops the loading there.
#include "frame_support.h"

#include "design_table.h"

namespace {

using namespace frame_test;

// One point inside each of the frame's pieces 1..8 on a 338 x 261 frame,
// and the pixel of the piece's file that shows there (the edges are
// stretched along their length, and their files are alike along it).
struct Sample {
  int frame_x, frame_y;
  int file_x, file_y;
};
const Sample kSamples[8] = {
    {2, 2, 2, 2},       {336, 2, 26, 2},   {333, 259, 24, 28}, {2, 259, 2, 28},
    {124, 2, 0, 2},     {334, 124, 10, 0}, {124, 258, 0, 10},  {2, 124, 2, 0},
};

std::uint32_t file_rgb(const std::string& path, int x, int y) {
  TBitmap b;
  b.LoadFromFile(path);
  TColor c = b.Canvas()->Pixels(x, y);  // blue * 65536 + green * 256 + red
  return static_cast<std::uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

class DesignLoad : public FrameTest {
protected:
  void SetUp() override {
    FrameTest::SetUp();
    make_video_window();
    marvex::panel_state().SpecialMode = 1;
    create_forms();
    panel->Show();
    hl::advance();
  }
  // What the screen shows at the eight sample points.
  std::array<std::uint32_t, 8> shown() {
    hl::advance();
    platform::Surface s = hl::screenshot();
    std::array<std::uint32_t, 8> out{};
    for (int i = 0; i < 8; ++i) {
      int x = frame->Left() + kSamples[i].frame_x, y = frame->Top() + kSamples[i].frame_y;
      out[static_cast<std::size_t>(i)] = s.pixels[static_cast<std::size_t>(y * s.width + x)] & 0xFFFFFF;
    }
    return out;
  }
  std::array<std::uint32_t, 8> design_pixels(int index) {
    marvex::DesignFiles d = *marvex::design_files(index);
    std::array<std::uint32_t, 8> out{};
    for (int i = 0; i < 8; ++i)
      out[static_cast<std::size_t>(i)] =
          file_rgb(d.pieces[static_cast<std::size_t>(i)], kSamples[i].file_x, kSamples[i].file_y);
    return out;
  }
  // The sliders' colour and bevel, when all four agree.
  std::pair<TColor, TPanelBevel> slider_look() {
    for (TRxSlider* s : panel->Sliders) {
      EXPECT_EQ(s->Color(), panel->Sliders[0]->Color());
      EXPECT_EQ(s->BevelStyle(), panel->Sliders[0]->BevelStyle());
    }
    return {panel->Sliders[0]->Color(), panel->Sliders[0]->BevelStyle()};
  }
  std::uint32_t panel_pixel() {
    hl::advance();
    return screen_rgb(panel->Left() + 300, panel->Top() + 5);
  }
};

TEST_F(DesignLoad, EachDesignShowsItsOwnPieces) {
  std::vector<std::array<std::uint32_t, 8>> seen;
  std::vector<std::uint32_t> panels;
  for (int index : {1, 2, 3, 0}) {
    marvex::panel_state().Design = static_cast<std::uint8_t>(index);
    marvex::LoadDesign();
    EXPECT_EQ(shown(), design_pixels(index)) << "design " << index;
    const std::pair<TColor, TPanelBevel> looks[] = {{clGray, TPanelBevel::bvNone},
                                                    {9599065, TPanelBevel::bvNone},
                                                    {clSilver, TPanelBevel::bvLowered},
                                                    {24, TPanelBevel::bvLowered}};
    EXPECT_EQ(slider_look(), looks[index]) << "design " << index;
    marvex::DesignFiles d = *marvex::design_files(index);
    EXPECT_EQ(panel_pixel(), file_rgb(d.panel, 300 * 327 / panel->Width(), 5)) << d.name;
    seen.push_back(shown());
    panels.push_back(panel_pixel());
    hl::write_screenshot(out_path("frame_design_" + d.name + ".png"));
  }
  // The designs really differ where the pieces are sampled.
  for (std::size_t a = 0; a < seen.size(); ++a)
    for (std::size_t b = a + 1; b < seen.size(); ++b) {
      EXPECT_NE(seen[a][0], seen[b][0]);
      EXPECT_NE(panels[a], panels[b]);
    }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DesignLoad, AnIndexOutsideTheTableChangesNothing) {
  marvex::panel_state().Design = 2;
  marvex::LoadDesign();
  std::array<std::uint32_t, 8> silver = shown();
  std::uint32_t panel_silver = panel_pixel();
  ASSERT_EQ(slider_look(), std::make_pair(clSilver, TPanelBevel::bvLowered));
  for (int index : {4, 255}) {
    marvex::panel_state().Design = static_cast<std::uint8_t>(index);
    marvex::LoadDesign();
    EXPECT_EQ(shown(), silver) << index;
    EXPECT_EQ(panel_pixel(), panel_silver) << index;
    EXPECT_EQ(slider_look(), std::make_pair(clSilver, TPanelBevel::bvLowered)) << index;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DesignLoad, AMissingFileStopsTheLoadingThereWithItsPath) {
  // The creation handler loaded ATI. Ocean misses its third piece.
  std::array<std::uint32_t, 8> ati = shown();
  std::array<std::uint32_t, 8> ocean = design_pixels(1);
  std::filesystem::remove(file_path("3oce.bmp"));
  marvex::panel_state().Design = 1;
  // The design chooser's Apply button calls it from a handler, whose error
  // reaches the application's error box.
  try {
    marvex::LoadDesign();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    Application->HandleException(frame, e);
  }
  EXPECT_EQ(boxes, (std::vector<std::string>{"Cannot open file .\\3oce.bmp."}));
  std::array<std::uint32_t, 8> now = shown();
  EXPECT_EQ(now[0], ocean[0]);
  EXPECT_EQ(now[1], ocean[1]);
  for (int i = 2; i < 8; ++i) EXPECT_EQ(now[static_cast<std::size_t>(i)], ati[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(slider_look(), std::make_pair(clGray, TPanelBevel::bvNone));  // still ATI's
}

TEST_F(DesignLoad, WithoutDesignFilesTheFormsOwnPiecesShow) {
  // The creation handler ran in a folder with the files; a frame made in a
  // folder without them keeps the pictures the form carries.
  testing_support::TempDir empty;
  testing_support::ScopedCwd cwd(empty.path());
  Application->CreateForm(marvex::Form7);
  frame = marvex::Form7;
  EXPECT_EQ(boxes, (std::vector<std::string>{"Cannot open file .\\Panel.bmp."}));
  std::array<std::uint32_t, 8> own{};
  for (int i = 0; i < 8; ++i)
    own[static_cast<std::size_t>(i)] = file_rgb(std::string(TELVANA_BIN_DIR) + "/Default" + std::to_string(i + 1) + ".bmp",
                                                kSamples[i].file_x, kSamples[i].file_y);
  EXPECT_EQ(shown(), own);
}

}  // namespace
