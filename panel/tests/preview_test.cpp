// Preview mode on the headless display: the channel list, switching on and
// off, the rotation's commands and the cells it refreshes, fixing a cell
// and resuming from either window, what the video desktop and a missing
// video window leave, a clipboard without a bitmap; and the clipboard
// viewer form.
#include "panel_fixture.h"

#include "commands.h"
#include "preview.h"
#include "preview_logic.h"

#include "gdi/bitmap.h"

#include <forms/clipboard.h>
#include <win/gdi.h>
#include <win/user.h>

namespace marvex_test {
namespace {

constexpr win::LONG pack(int a, int b) { return pack_pair(a, b); }

// The panel at (400, 600) with a 320 x 240 picture: the frame is 338 x 261
// at (394, 339), and the point below its middle for the 327-pixel panel is
// x = R(394 + 169 - 163.5 - 1) = R(398.5) = 398, y = 339 + 261 - 7 = 593.
constexpr win::LONG kBelowFrame = pack(398, 593);

class Preview : public PanelTest {
 public:
  // Starts the panel with the video desktop off and the given [TV] lines,
  // shows it, and lets the recording video window answer each snapshot
  // as the video client does: with a bitmap on the clipboard whose colour
  // tells the channel tuned and how many snapshots came before.
  void start_with(const std::string& lines) {
    write_ini("Run=./vexel\nPanelLeft=400\nPanelTop=600\nWidth=320\nHeight=240\nSpecialMode=1\n" + lines);
    start();
    show();
    on_command = [this](win::WORD id, win::LONG value) {
      if (id == CMD_SET_CHANNEL) tuned = value;
      if (id == CMD_SNAPSHOT && snapshots_bitmaps) put_snapshot(++snapshots_taken);
      if (id == CMD_SNAPSHOT && !snapshots_bitmaps) forms::Clipboard()->SetAsText("no picture");
    };
    commands.clear();
  }
  void put_snapshot(int number) {
    forms::TBitmap shot;
    shot.SetSize(160, 120);
    shot.Canvas()->Brush()->SetColor(static_cast<forms::TColor>(win::RGB(tuned, number, 0)));
    shot.Canvas()->FillRect(forms::TRect{0, 0, 160, 120});
    forms::Clipboard()->Assign(shot);
  }
  // The colour of a thumbnail's picture as (channel, snapshot number), or
  // (-1, -1) while it holds none.
  std::pair<int, int> cell_picture(int cell) {
    forms::TPicture* picture = thumbnail(cell)->Picture();
    if (picture->Width() == 0) return {-1, -1};
    platform::Surface* s = platform::bitmap_surface(picture->Bitmap()->Handle());
    if (s == nullptr) return {-1, -1};
    std::uint32_t p = s->row(60)[80];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
  }
  forms::TImage* thumbnail(int cell) {
    return std::array<forms::TImage*, 4>{Form7->Image11, Form7->Image12, Form7->Image13, Form7->Image14}
        [static_cast<std::size_t>(cell - 1)];
  }
  std::vector<bool> thumbnails_shown() {
    std::vector<bool> shown;
    for (int cell = 1; cell <= 4; ++cell) shown.push_back(thumbnail(cell)->Visible());
    return shown;
  }
  // One rotation tick: the timer's next 500 ms.
  void tick() { hl::advance(500); }
  void press_ctrl(win::UINT vk) {
    hl::key_down(win::VK_CONTROL);
    hl::key_press(vk);
    hl::key_up(win::VK_CONTROL);
    hl::advance();
  }
  std::array<int, 4> channels() const { return panel_state().PreviewChannels; }

  int tuned = 0;
  int snapshots_taken = 0;
  bool snapshots_bitmaps = true;
};

const char* kFourAntennaStations =
    "CurChannel=5\nStation2=Two\nStation5=Five\nVolume5=300\nStation9=Nine\nVolume9=640\nStation11=Eleven\n"
    "Station12=Twelve\n";

TEST_F(Preview, TheChannelListTakesTheBandsFirstFourStationsAndKeepsTheRest) {
  // Cable slots 101, 102, 150, 160, 170 give 1, 2, 50, 60; the antenna
  // band after it, with stations in slots 3 and 7 only, gives 3, 7 and
  // keeps 50 and 60 from the earlier preview. The first use ever finds zeros.
  start_with("CurChannel=3\nStation3=Three\nStation7=Seven\nStation101=C1\nStation102=C2\nStation150=C50\n"
             "Station160=C60\nStation170=C70\n");
  PreviewMode1Click(nullptr);
  EXPECT_EQ(channels(), (std::array<int, 4>{3, 7, 0, 0}));
  PreviewMode1Click(nullptr);
  Form1->BitBtn5Click(nullptr);  // the cable band
  PreviewMode1Click(nullptr);
  EXPECT_EQ(channels(), (std::array<int, 4>{1, 2, 50, 60}));
  PreviewMode1Click(nullptr);
  Form1->BitBtn4Click(nullptr);  // the antenna band again
  PreviewMode1Click(nullptr);
  EXPECT_EQ(channels(), (std::array<int, 4>{3, 7, 50, 60}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Preview, SwitchingOnSendsEveryStepAndStartsTheRotation) {
  start_with(kFourAntennaStations);
  // The mini layout and a small picture before: preview mode brings the
  // normal layout and the 320 x 240 frame.
  Form1->MiniTV();
  panel_state().TvWidth = 160;
  panel_state().TvHeight = 120;
  Form1->PreviewMode1->Click();
  EXPECT_EQ(commands, (Commands{{CMD_RESIZE, pack(320, 240)},
                                {CMD_MOVE_ABOVE, pack(400, 600)},
                                {CMD_MOVE_ABOVE, pack(399, 593)},
                                {CMD_MOVE_ABOVE, kBelowFrame},
                                {CMD_SET_VOLUME, 0}}));
  PanelState& s = panel_state();
  EXPECT_TRUE(s.PreviewOn);
  EXPECT_EQ(s.PreviewCell, 1);
  EXPECT_EQ(s.PreviewIndex, 0);
  EXPECT_EQ(channels(), (std::array<int, 4>{2, 5, 9, 11}));
  EXPECT_FALSE(s.MiniLayout);
  EXPECT_EQ(Form1->Width(), 327);
  EXPECT_EQ(Form7->BoundsRect(), Bounds(394, 339, 338, 261));
  EXPECT_TRUE(Form1->Timer1->Enabled());
  EXPECT_TRUE(Form1->PreviewMode1->Checked());
  EXPECT_FALSE(Form1->LockedPanel1->Enabled());
  EXPECT_FALSE(Form1->SpecialMode1->Enabled());
  EXPECT_EQ(thumbnails_shown(), std::vector<bool>(4, true));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Preview, EachTickParksTunesAndSnapsAndTheCellsFillInTurn) {
  start_with(kFourAntennaStations);
  Form1->PreviewMode1->Click();
  commands.clear();
  hl::advance(499);
  EXPECT_TRUE(commands.empty()) << "the first tick comes after 500 ms";
  hl::advance(1);
  EXPECT_EQ(commands,
            (Commands{{CMD_RESIZE, 10485880}, {CMD_MOVE, 1000}, {CMD_SET_CHANNEL, 2}, {CMD_SNAPSHOT, 0}}));
  EXPECT_EQ(cell_picture(1), std::make_pair(2, 1));
  EXPECT_EQ(cell_picture(2), std::make_pair(-1, -1));

  // Cells 2, 3, 4, then 1 again, each with the snapshot of its own station.
  for (int i = 0; i < 4; ++i) tick();
  EXPECT_EQ(cell_picture(1), std::make_pair(2, 5));
  EXPECT_EQ(cell_picture(2), std::make_pair(5, 2));
  EXPECT_EQ(cell_picture(3), std::make_pair(9, 3));
  EXPECT_EQ(cell_picture(4), std::make_pair(11, 4));
  Commands tuned_channels;
  for (const Command& c : commands)
    if (c.id == CMD_SET_CHANNEL) tuned_channels.push_back(c);
  EXPECT_EQ(tuned_channels, (Commands{{CMD_SET_CHANNEL, 2},
                                      {CMD_SET_CHANNEL, 5},
                                      {CMD_SET_CHANNEL, 9},
                                      {CMD_SET_CHANNEL, 11},
                                      {CMD_SET_CHANNEL, 2}}));
  EXPECT_EQ(commands.size(), 20u);
  EXPECT_EQ(panel_state().PreviewIndex, 1);
  EXPECT_TRUE(boxes.empty());
}

// A clipboard without a bitmap after the snapshot (the video client failed
// to take one, another program took the clipboard): the cell keeps its
// picture, no message comes, and the rotation goes on.
TEST_F(Preview, AClipboardWithoutABitmapLeavesTheCellsPictureAndGoesOn) {
  start_with(kFourAntennaStations);
  Form1->PreviewMode1->Click();
  for (int i = 0; i < 4; ++i) tick();
  snapshots_bitmaps = false;
  commands.clear();
  for (int i = 0; i < 8; ++i) tick();
  EXPECT_EQ(commands.size(), 32u);
  for (int cell = 1; cell <= 4; ++cell) EXPECT_EQ(cell_picture(cell).second, cell) << "cell " << cell;
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Form1->Timer1->Enabled());

  // The video client gone: the ticks still send (to nobody), nothing is shown.
  win::DestroyWindow(panel_state().VideoWindow);
  for (int i = 0; i < 4; ++i) tick();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(cell_picture(1).second, 1);
}

TEST_F(Preview, CtrlTwoFromEitherWindowShowsTheSecondStationLiveWithItsSound) {
  for (bool from_frame : {false, true}) {
    SCOPED_TRACE(from_frame ? "from the frame" : "from the panel");
    start_with(kFourAntennaStations);
    Form1->PreviewMode1->Click();
    tick();
    if (from_frame)
      Form7->SetFocus();
    else
      Form1->BmpComboBox1->SetFocus();
    commands.clear();
    press_ctrl('2');
    // The live-video point of cell 2 is (fL + 163, fT + 6); the station
    // switch of the second list item follows with Five's values.
    Commands expected{{CMD_RESIZE, 10485880}, {CMD_MOVE, pack(394 + 163, 339 + 6)}, {CMD_SET_CHANNEL, 5}};
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(Commands(commands.begin(), commands.begin() + 3), expected);
    EXPECT_NE(std::find(commands.begin() + 3, commands.end(), Command{CMD_SET_VOLUME, 300}), commands.end());
    EXPECT_EQ(commands.back(), (Command{CMD_SET_COLORTEMP, 0}));
    PanelState& s = panel_state();
    EXPECT_EQ(s.PreviewCell, 2);
    EXPECT_EQ(s.CurrentSlot, 5);
    EXPECT_EQ(Form1->BmpComboBox1->ItemIndex(), 1);
    EXPECT_EQ(Form1->RxSlider1->Value(), 300);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(thumbnails_shown(), (std::vector<bool>{true, false, true, true}));

    // The rotation stays stopped; the frame's hit test keeps the video at
    // the cell, and so does the locked panel's.
    commands.clear();
    hl::advance(2000);
    EXPECT_TRUE(commands.empty());
    win::SendMessage(Form7->Handle(), win::WM_NCHITTEST, 0, win::MAKELONG(500, 400));
    win::SendMessage(Form1->Handle(), win::WM_NCHITTEST, 0, win::MAKELONG(410, 610));
    EXPECT_EQ(commands, (Commands{{CMD_MOVE, pack(557, 345)}, {CMD_MOVE, pack(557, 345)}}));
    EXPECT_TRUE(boxes.empty());
    TearDown();
    SetUp();
  }
}

TEST_F(Preview, CtrlZeroResumesTheRotationSilently) {
  start_with(kFourAntennaStations);
  Form1->PreviewMode1->Click();
  Form7->SetFocus();
  press_ctrl('4');
  commands.clear();
  press_ctrl('0');
  EXPECT_EQ(commands, (Commands{{CMD_SET_VOLUME, 0}}));
  EXPECT_EQ(panel_state().PreviewCell, 1);
  EXPECT_TRUE(Form1->Timer1->Enabled());
  EXPECT_EQ(thumbnails_shown(), std::vector<bool>(4, true));
  // The rotation goes on where it stopped, and parks the video again.
  commands.clear();
  tick();
  EXPECT_EQ(commands,
            (Commands{{CMD_RESIZE, 10485880}, {CMD_MOVE, 1000}, {CMD_SET_CHANNEL, 2}, {CMD_SNAPSHOT, 0}}));
  // Both hit tests keep it parked while the rotation runs; the locked
  // panel's places the frame above itself first.
  commands.clear();
  win::SendMessage(Form7->Handle(), win::WM_NCHITTEST, 0, win::MAKELONG(500, 400));
  win::SendMessage(Form1->Handle(), win::WM_NCHITTEST, 0, win::MAKELONG(410, 610));
  EXPECT_EQ(commands, (Commands{{CMD_MOVE, 1000}, {CMD_MOVE, 1000}}));
  EXPECT_EQ(Form7->BoundsRect(), Bounds(394, 339, 338, 261));
}

TEST_F(Preview, OnlyCtrlWithADigitZeroToFourAndOnlyInPreviewMode) {
  start_with(kFourAntennaStations);
  struct Case {
    win::WORD key;
    forms::TShiftState shift;
  };
  const Case ignored[] = {{'2', {}}, {'2', {forms::ssCtrl, forms::ssShift}}, {'2', {forms::ssCtrl, forms::ssAlt}},
                          {'5', {forms::ssCtrl}}, {win::VK_NUMPAD2, {forms::ssCtrl}}, {'V', {forms::ssCtrl}}};
  for (const Case& c : ignored) EXPECT_FALSE(preview_key_down(c.key, c.shift)) << c.key;
  EXPECT_FALSE(preview_key_down('2', {forms::ssCtrl})) << "outside preview mode";
  Form1->PreviewMode1->Click();
  commands.clear();
  for (const Case& c : ignored) EXPECT_FALSE(preview_key_down(c.key, c.shift)) << c.key;
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(preview_key_down('3', {forms::ssCtrl}));
  EXPECT_EQ(panel_state().PreviewCell, 3);
}

// A band of two stations: Ctrl+3 shows the left-over channel live, the
// list keeps its choice and the sound stays off.
TEST_F(Preview, ACellWithoutAStationShowsItsChannelWithoutSound) {
  start_with("CurChannel=3\nStation3=Three\nVolume3=500\nStation7=Seven\nVolume7=400\n");
  Form1->PreviewMode1->Click();
  commands.clear();
  EXPECT_TRUE(preview_key_down('3', {forms::ssCtrl}));
  EXPECT_EQ(commands, (Commands{{CMD_RESIZE, 10485880}, {CMD_MOVE, pack(394 + 163, 339 + 126)}, {CMD_SET_CHANNEL, 0}}));
  EXPECT_EQ(panel_state().CurrentSlot, 3);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Preview, SwitchingOffBringsBackTheCurrentStationWithTheSlidersVolume) {
  start_with(kFourAntennaStations);
  Form1->PreviewMode1->Click();
  tick();
  tick();
  commands.clear();
  Form1->PreviewMode1->Click();
  EXPECT_EQ(commands, (Commands{{CMD_RESIZE, pack(320, 240)},
                                {CMD_MOVE_ABOVE, pack(400, 600)},
                                {CMD_MOVE_ABOVE, kBelowFrame},
                                {CMD_SET_VOLUME, 300},
                                {CMD_SET_CHANNEL, 5}}));
  PanelState& s = panel_state();
  EXPECT_FALSE(s.PreviewOn);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_FALSE(Form1->PreviewMode1->Checked());
  EXPECT_TRUE(Form1->LockedPanel1->Enabled());
  EXPECT_TRUE(Form1->SpecialMode1->Enabled());
  EXPECT_EQ(thumbnails_shown(), std::vector<bool>(4, false));
  commands.clear();
  hl::advance(1000);
  EXPECT_TRUE(commands.empty());
  // Outside preview mode the preview keys are the keyboard's again.
  EXPECT_FALSE(preview_key_down('1', {forms::ssCtrl}));
}

TEST_F(Preview, SwitchingOnBringsAHiddenPanelBack) {
  start_with(kFourAntennaStations);
  Form1->HidePanel->Click();
  ASSERT_EQ(Form1->Left(), 2000);
  commands.clear();
  Form1->PreviewMode1->Click();
  EXPECT_EQ(Form1->Left(), 400);
  EXPECT_FALSE(panel_state().PanelHidden);
  EXPECT_EQ(Form1->HidePanel->Caption(), "Hide P&anel");
  // Hidden, SET_TVSIZE leaves out its move; the placement follows the panel back.
  EXPECT_EQ(commands, (Commands{{CMD_RESIZE, pack(320, 240)},
                                {CMD_MOVE_ABOVE, pack(399, 593)},
                                {CMD_MOVE_ABOVE, kBelowFrame},
                                {CMD_SET_VOLUME, 0}}));
}

TEST_F(Preview, NothingHappensWhileTheVideoDesktopIsOn) {
  start_with(kFourAntennaStations);
  panel_state().SpecialMode = 0;
  panel_state().PreviewChannels = {40, 41, 42, 43};
  Form1->PreviewMode1->Click();
  EXPECT_FALSE(panel_state().PreviewOn);
  EXPECT_EQ(channels(), (std::array<int, 4>{40, 41, 42, 43})) << "not even the list is built";
  EXPECT_TRUE(commands.empty());
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(thumbnails_shown(), (std::vector<bool>{false, true, true, true})) << "as the frame was made";
}

TEST_F(Preview, AMissingVideoWindowIsReportedAndTheModeCountsAsSwitched) {
  start_with(kFourAntennaStations);
  win::DestroyWindow(panel_state().VideoWindow);
  panel_state().VideoWindow = nullptr;
  Form1->PreviewMode1->Click();
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"\"MARVEX\" Not Found!"}));
  EXPECT_TRUE(panel_state().PreviewOn);
  EXPECT_EQ(channels(), (std::array<int, 4>{2, 5, 9, 11}));
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_TRUE(commands.empty());
  // Its keys look the window up and report it too.
  boxes.clear();
  EXPECT_TRUE(preview_key_down('2', {forms::ssCtrl}));
  EXPECT_TRUE(preview_key_down('0', {forms::ssCtrl}));
  EXPECT_EQ(box_texts(), (std::vector<std::string>(2, "\"MARVEX\" Not Found!")));
  EXPECT_EQ(panel_state().PreviewCell, 1);
}

TEST_F(Preview, TheShortcutCtrlVSwitchesFromTheFrame) {
  start_with(kFourAntennaStations);
  Form7->SetFocus();
  press_ctrl('V');
  EXPECT_TRUE(panel_state().PreviewOn);
  press_ctrl('V');
  EXPECT_FALSE(panel_state().PreviewOn);
}

TEST_F(Preview, TheClipboardViewerIsCentredAndFollowsTheClipboard) {
  start_with(kFourAntennaStations);
  ASSERT_NE(Form9, nullptr);
  EXPECT_EQ(Form9->Caption(), "Clipboard Viewer");
  EXPECT_EQ(std::string(Form9->ClassName()), "TForm9");
  EXPECT_EQ(Form9->BorderStyle(), forms::TFormBorderStyle::bsSizeable);
  EXPECT_FALSE(Form9->Visible());
  Form9->Show();
  hl::advance();
  EXPECT_EQ(Form9->BoundsRect(), Bounds((1024 - 328) / 2, (768 - 267) / 2, 328, 267));
  forms::TClipboardViewer* viewer = Form9->ClipboardViewer1;
  EXPECT_EQ(viewer->BorderStyle(), forms::TBorderStyle::bsNone);
  EXPECT_EQ(viewer->BoundsRect(), Form9->ClientRect());
  tuned = 7;
  put_snapshot(1);
  hl::advance();
  ASSERT_EQ(viewer->Content(), forms::TClipboardContent::ccBitmap);
  EXPECT_EQ(viewer->bitmap().Width(), 160);
  // The snapshot of a rotation tick shows there too.
  Form1->PreviewMode1->Click();
  tick();
  hl::advance();
  ASSERT_EQ(viewer->Content(), forms::TClipboardContent::ccBitmap);
  platform::Surface shot = hl::window_shot(Form9->Handle());
  win::POINT inside{10, 10};
  win::ClientToScreen(viewer->Handle(), &inside);
  win::RECT outer{};
  win::GetWindowRect(Form9->Handle(), &outer);
  // Channel 2, the first snapshot of the rotation: red 2, green 1.
  EXPECT_EQ(shot.row(inside.y - outer.top)[inside.x - outer.left] & 0xFFFFFF, 0x020100u);
  EXPECT_TRUE(hl::write_window_shot(Form9->Handle(), std::string(TELVANA_TEST_DIR) + "/preview_clipboard_viewer.png"));
}

}  // namespace
}  // namespace marvex_test
