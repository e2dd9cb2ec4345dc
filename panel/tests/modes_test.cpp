// The panel's window modes on the headless display: drag with and without
// the lock, hide panel, on top, full video, the tray click and the menu.
#include "frame_support.h"

#include "commands.h"
#include "placement_ops.h"

namespace {

using namespace frame_test;
using marvex::CMD_MOVE;
using marvex::CMD_MOVE_ABOVE;
using marvex::CMD_RESIZE;

// Two coordinates or sizes become one 32-bit command value, the first in the high word: pack(320,
// 240) is 320 * 65536 + 240.
constexpr win::LONG pack(int a, int b) { return marvex::pack_pair(a, b); }
// A typed empty list, because a bare {} gives EXPECT_EQ no type to deduce.
const std::vector<Command> kNothing;

// Each test starts with the video window present, the video desktop off, the panel and frame on
// screen, and no commands recorded.
class Modes : public FrameTest {
protected:
  void SetUp() override {
    // The base set-up comes first because it creates the display and resets the panel state, which
    // would wipe the values set below.
    FrameTest::SetUp();
    make_video_window();
    marvex::panel_state().SpecialMode = 1;
    // The panel's hit test sends to this stored handle, so it has to be filled in before the tests
    // move the locked panel.
    marvex::panel_state().VideoWindow = m_video;
    create_forms();
    panel->Show();
    hl::advance();
    // Creating the forms already places the frame and sends a command, so the list is emptied to
    // leave just what the test itself causes.
    recorded().clear();
  }
  marvex::PanelLinks& items() { return marvex::panel_links(); }
  // Reads the six items that full video disables. FullVideo is left out because it stays enabled,
  // being the way back.
  std::vector<bool> locked_items_enabled() {
    std::vector<bool> out;
    for (TMenuItem* i : {items().TVOnTop1, items().LockedPanel1, items().PreviewMode1, items().SpecialMode1,
                         items().HidePanel, items().Design1})
      out.push_back(i->Enabled());
    return out;
  }
  win::LRESULT hit_test(TForm* form, int x, int y) {
    return win::SendMessage(form->Handle(), win::WM_NCHITTEST, 0, win::MAKELONG(x, y));
  }
  void drag(int x0, int y0, int x1, int y1) {
    hl::mouse_move(x0, y0);
    hl::mouse_down(x0, y0);
    // A stop halfway gives the drag an intermediate position, and the move to the end point comes
    // before the button is released there.
    hl::mouse_move((x0 + x1) / 2, (y0 + y1) / 2);
    hl::mouse_move(x1, y1);
    hl::mouse_up(x1, y1);
    hl::advance();
  }
};

TEST_F(Modes, FullVideoOnAndOffOnA1024By768Desktop) {
  marvex::PanelState& s = marvex::panel_state();
  items().FullVideo->Click();
  // The corner is -3 * 65536 - 5 = -196613; read as two signed 16-bit words it is -4 and -5, since
  // the negative low word borrows from the high one. The resize value carries a height of 771,
  // while the state keeps 768.
  EXPECT_EQ(recorded(), (std::vector<Command>{{CMD_MOVE_ABOVE, pack(399, 593)},
                                              {CMD_MOVE, -196613},
                                              {CMD_RESIZE, 1026 * 65536 + 771}}));
  EXPECT_EQ(s.TvWidth, 1026);
  EXPECT_EQ(s.TvHeight, 768);
  // The frame keeps its usual margins around the video: 1026 + 18 = 1044 wide and 768 + 21 = 789
  // high, as 320 x 240 gives 338 x 261.
  EXPECT_EQ(frame->BoundsRect(), Bounds(-10, -10, 1044, 789));
  // Left 2000 is beyond the 1024 pixel desktop, so the panel is out of sight although its window
  // still exists.
  EXPECT_EQ(panel->BoundsRect(), Bounds(2000, 600, 327, 60));
  EXPECT_TRUE(s.FullVideoOn);
  EXPECT_TRUE(items().FullVideo->Checked());
  EXPECT_EQ(locked_items_enabled(), std::vector<bool>(6, false));
  EXPECT_TRUE(items().FullVideo->Enabled());

  // Neither window's hit test does anything now, nor do the shortcuts of
  // the disabled items (Lock, Hide Panel).
  recorded().clear();
  EXPECT_EQ(hit_test(frame, 500, 400), win::HTCLIENT);
  hit_test(panel, 2100, 620);
  panel->SetFocus();
  hl::key_down(win::VK_CONTROL);
  hl::key_press('P');
  hl::key_up(win::VK_CONTROL);
  hl::key_press(win::VK_DELETE);
  hl::advance();
  // Ctrl+P would have cleared the lock and Del would have brought the panel back to 400, so these
  // two values show that neither key got through.
  EXPECT_TRUE(s.Locked);
  EXPECT_EQ(panel->Left(), 2000);
  EXPECT_EQ(recorded(), kNothing);

  items().FullVideo->Click();
  // The old size goes out first, then the video follows the locked panel, already back at (400,
  // 600), and last it moves to its place inside the frame, one pixel left and seven up.
  EXPECT_EQ(recorded(), (std::vector<Command>{{CMD_RESIZE, pack(320, 240)},
                                              {CMD_MOVE_ABOVE, pack(400, 600)},
                                              {CMD_MOVE_ABOVE, pack(399, 593)}}));
  EXPECT_EQ(panel->BoundsRect(), Bounds(400, 600, 327, 60));
  EXPECT_EQ(frame->BoundsRect(), Bounds(394, 339, 338, 261));
  EXPECT_FALSE(s.FullVideoOn);
  EXPECT_FALSE(items().FullVideo->Checked());
  EXPECT_EQ(locked_items_enabled(), std::vector<bool>(6, true));
  EXPECT_TRUE(boxes.empty());
}

// Full video switched off during preview puts the picture back where the
// preview has it: 160 x 120 at the fixed cell's point, or parked while the
// rotation runs, instead of a 320 x 240 picture under the thumbnails.
TEST_F(Modes, FullVideoOffInPreviewGivesThePictureBackToThePreview) {
  marvex::PanelState& s = marvex::panel_state();
  for (bool rotating : {false, true}) {
    SCOPED_TRACE(rotating ? "rotating" : "cell 2 fixed");
    s.PreviewOn = true;
    s.PreviewCell = rotating ? 1 : 2;
    items().preview_timer->SetEnabled(rotating);
    items().FullVideo->Click();
    recorded().clear();
    items().FullVideo->Click();
    ASSERT_GE(recorded().size(), 2u);
    const std::vector<Command> last(recorded().end() - 2, recorded().end());
    const win::LONG where = rotating ? 1000 : pack(frame->Left() + 163, frame->Top() + 6);
    EXPECT_EQ(last, (std::vector<Command>{{CMD_RESIZE, pack(160, 120)}, {CMD_MOVE, where}}));
    EXPECT_FALSE(s.FullVideoOn);
    EXPECT_EQ(s.TvWidth, 320);  // the size the preview keeps for when it ends
  }
  items().preview_timer->SetEnabled(false);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Modes, FullVideoWithoutTheVideoWindowMovesNothing) {
  destroy_video_window();
  items().FullVideo->Click();
  EXPECT_EQ(boxes, (std::vector<std::string>{"\"MARVEX\" Not Found!"}));
  EXPECT_TRUE(marvex::panel_state().FullVideoOn);
  EXPECT_TRUE(items().FullVideo->Checked());
  EXPECT_EQ(locked_items_enabled(), std::vector<bool>(6, false));
  EXPECT_EQ(panel->BoundsRect(), Bounds(400, 600, 327, 60));
  EXPECT_EQ(frame->BoundsRect(), Bounds(394, 339, 338, 261));
  // Switching off leaves the panel where it is: it was never hidden.
  items().FullVideo->Click();
  EXPECT_EQ(panel->BoundsRect(), Bounds(400, 600, 327, 60));
  EXPECT_FALSE(marvex::panel_state().PanelHidden);
}

// Full video over a hidden panel keeps it hidden, and switching off brings
// panel, frame and picture back on the screen (before, the panel came back
// during full video and was hidden again after it, frame and picture with
// it off the screen).
TEST_F(Modes, FullVideoOverAHiddenPanelBringsEverythingBackAfterIt) {
  const TRect frame_before = frame->BoundsRect();
  items().HidePanel->Click();
  items().FullVideo->Click();
  EXPECT_EQ(panel->Left(), 2000);
  items().FullVideo->Click();
  EXPECT_EQ(panel->BoundsRect(), Bounds(400, 600, 327, 60));
  EXPECT_FALSE(marvex::panel_state().PanelHidden);
  EXPECT_EQ(items().HidePanel->Caption(), "Hide P&anel");
  EXPECT_EQ(frame->BoundsRect(), frame_before);
}

TEST_F(Modes, HidePanelTwiceReturnsThePanelExactly) {
  // A position other than the fixture's 400, 600 proves that the way back uses the remembered left
  // edge and not a fixed one.
  panel->SetBounds(123, 457, 327, 60);
  TRect frame_before = frame->BoundsRect();
  items().HidePanel->Click();
  EXPECT_EQ(panel->BoundsRect(), Bounds(2000, 457, 327, 60));
  EXPECT_EQ(items().HidePanel->Caption(), "Show P&anel");
  // Hiding changes nothing but the left edge; the form stays visible to the window system.
  EXPECT_TRUE(panel->Visible());
  items().HidePanel->Click();
  EXPECT_EQ(panel->BoundsRect(), Bounds(123, 457, 327, 60));
  EXPECT_EQ(items().HidePanel->Caption(), "Hide P&anel");
  EXPECT_EQ(frame->BoundsRect(), frame_before);
  EXPECT_EQ(recorded(), kNothing);
}

TEST_F(Modes, TheLockedPanelTakesFrameAndVideoAlong) {
  EXPECT_EQ(items().LockedPanel1->Caption(), "Unlock &Panel");
  // The start point lies on the panel, and the pointer travels 200 pixels left and up, taking the
  // panel from (400, 600) to (200, 400).
  drag(650, 630, 450, 430);
  EXPECT_EQ(panel->BoundsRect(), Bounds(200, 400, 327, 60));
  recorded().clear();
  // The frame and video catch up at a hit test, so one more move over the panel at its new place
  // is needed after the drag.
  hl::mouse_move(455, 432);
  hl::advance();
  ASSERT_FALSE(recorded().empty());
  EXPECT_EQ(recorded().back(), (Command{CMD_MOVE_ABOVE, pack(199, 393)}));
  // Centred over the panel: 200 + (327 - 338) / 2 = 194.5, rounded to the even 194, with the top
  // at 400 - 261 = 139.
  EXPECT_EQ(frame->BoundsRect(), Bounds(194, 139, 338, 261));

  // Unlocked: the panel moves alone.
  items().LockedPanel1->Click();
  EXPECT_EQ(items().LockedPanel1->Caption(), "Lock &Panel");
  recorded().clear();
  drag(455, 432, 655, 632);
  hl::mouse_move(660, 633);
  hl::advance();
  EXPECT_EQ(panel->BoundsRect(), Bounds(400, 600, 327, 60));
  EXPECT_EQ(frame->BoundsRect(), Bounds(194, 139, 338, 261));
  EXPECT_EQ(recorded(), kNothing);
  items().LockedPanel1->Click();
  EXPECT_EQ(items().LockedPanel1->Caption(), "Unlock &Panel");
}

TEST_F(Modes, LockedHitTestByVideoDesktopAndPreview) {
  marvex::PanelState& s = marvex::panel_state();
  // Video desktop on: only the video follows, to the panel's own corner.
  s.SpecialMode = 0;
  EXPECT_EQ(hit_test(panel, 500, 620), win::HTCAPTION);
  EXPECT_EQ(recorded(), (std::vector<Command>{{CMD_MOVE_ABOVE, pack(400, 600)}}));
  // Preview: the frame goes above the panel and the video to cell 2.
  s.SpecialMode = 1;
  s.PreviewOn = true;
  s.PreviewCell = 2;
  frame->SetBounds(10, 10, 338, 261);
  recorded().clear();
  hit_test(panel, 500, 620);
  EXPECT_EQ(frame->BoundsRect(), Bounds(394, 339, 338, 261));
  EXPECT_EQ(recorded(), (std::vector<Command>{{CMD_MOVE, pack(394 + 163, 339 + 6)}}));
  // The stored handle is used: none means the message, once for the loss
  // (every mouse move asks again), until a lookup finds the window again.
  s.VideoWindow = nullptr;
  recorded().clear();
  hit_test(panel, 500, 620);
  hit_test(panel, 501, 620);
  EXPECT_EQ(boxes, (std::vector<std::string>{"\"MARVEX\" Not Found!"}));
  EXPECT_EQ(recorded(), kNothing);
  ASSERT_NE(marvex::look_up_video_window(), nullptr);
  s.VideoWindow = nullptr;
  hit_test(panel, 502, 620);
  EXPECT_EQ(boxes, (std::vector<std::string>{"\"MARVEX\" Not Found!", "\"MARVEX\" Not Found!"}))
      << "a new loss is told again";
}

// While the box is open its loop keeps passing mouse moves on: they open
// no second box over it.
TEST_F(Modes, NoSecondNotFoundBoxWhileOneIsOpen) {
  marvex::PanelState& s = marvex::panel_state();
  s.VideoWindow = nullptr;
  int nested = 0;
  SetMessageBoxHandler([&](const TMessageBoxRequest& r) {
    boxes.push_back(r.text);
    if (nested++ < 3) hit_test(panel, 510 + nested, 620);  // moves while the box is open
    return forms::box::kIdOk;
  });
  hit_test(panel, 500, 620);
  EXPECT_EQ(boxes, (std::vector<std::string>{"\"MARVEX\" Not Found!"}));
}

TEST_F(Modes, OnTopRaisesTheProgramAndWithTheVideoDesktopTheVideo) {
  auto topmost = [](win::HWND h) { return (win::GetWindowLong(h, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST) != 0; };
  auto rect = [](win::HWND h) {
    win::RECT r{};
    win::GetWindowRect(h, &r);
    return std::vector<int>{r.left, r.top, r.right, r.bottom};
  };
  // Z-order changes only: no window moves or changes its size.
  auto places = [&] {
    return std::vector<std::vector<int>>{rect(Application->Handle()), rect(panel->Handle()), rect(frame->Handle()),
                                         rect(m_video)};
  };
  // Both passes begin with on top switched off, since the second click in the loop undoes the
  // first.
  for (int special_mode : {0, 1}) {
    SCOPED_TRACE(special_mode);
    marvex::panel_state().SpecialMode = special_mode;
    // Taken before the first click and compared after both, so a shift in either direction would
    // show.
    const auto before = places();
    items().TVOnTop1->Click();
    EXPECT_TRUE(marvex::panel_state().OnTop);
    EXPECT_TRUE(items().TVOnTop1->Checked());
    EXPECT_TRUE(topmost(Application->Handle()));
    EXPECT_TRUE(topmost(panel->Handle()));  // owned by the application window
    EXPECT_EQ(topmost(m_video), special_mode == 0);  // the video only while it is the desktop
    EXPECT_EQ(places(), before);
    items().TVOnTop1->Click();
    EXPECT_FALSE(items().TVOnTop1->Checked());
    EXPECT_FALSE(topmost(panel->Handle()));
    EXPECT_FALSE(topmost(m_video));
    EXPECT_FALSE(marvex::panel_state().OnTop);
    EXPECT_EQ(places(), before);
  }
  EXPECT_EQ(recorded(), kNothing);
}

TEST_F(Modes, TwoTrayClicksMinimiseAndRestore) {
  auto* tray = new TRxTrayIcon(panel);
  tray->Icon()->LoadFromFile(std::string(TELVANA_BIN_DIR) + "/Marvex.ico");
  tray->OnClick = marvex::RxTrayIcon1Click;
  tray->SetActive(true);
  hl::advance();
  // The click helper below takes the first icon in the map, which is the right one just because
  // there is exactly one.
  ASSERT_EQ(platform::backend().tray_icons().size(), 1u);
  // A click on the icon in the notification area, with any button.
  auto click = [](platform::MouseButton button) {
    platform::MouseInput in;
    in.screen = {1000, 750};
    in.button = button;
    std::uint32_t id = platform::backend().tray_icons().begin()->first;
    // A click is a press followed by a release; both go straight to the tray event receiver,
    // bypassing the pointer functions of the display.
    for (platform::MouseAction a : {platform::MouseAction::Down, platform::MouseAction::Up}) {
      in.action = a;
      platform::backend().tray_events()->tray_mouse(id, in);
    }
    hl::advance();
  };
  // Two different buttons are used in turn, and the same handler first minimises and then
  // restores.
  click(platform::MouseButton::Middle);
  EXPECT_TRUE(Application->minimized());
  EXPECT_FALSE(win::IsWindowVisible(Application->Handle()));
  EXPECT_TRUE(marvex::panel_state().TrayMinimized);
  click(platform::MouseButton::Left);
  EXPECT_FALSE(Application->minimized());
  EXPECT_TRUE(win::IsWindowVisible(Application->Handle()));
  EXPECT_TRUE(panel->Visible());
  EXPECT_FALSE(marvex::panel_state().TrayMinimized);
  EXPECT_EQ(recorded(), kNothing);
}

TEST_F(Modes, TheMenuOfPanelFrameAndTray) {
  const std::pair<const char*, const char*> expected[] = {
      {"Hide P&anel", "Del"},           {"On &Top", "Ctrl+T"},       {"Unlock &Panel", "Ctrl+P"},
      {"&Full Video", "Ctrl+F"},        {"Video &Desktop", "Ins"},   {"Pre&view Mode", "Ctrl+V"},
      {"Choose &TV-Design", ""},        {"&About...", ""},
  };
  TMenuItem* top = panel->RxPopupMenu1->Items();
  ASSERT_EQ(top->Count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(top->Items(i)->Caption(), expected[i].first);
    EXPECT_EQ(ShortCutToText(top->Items(i)->ShortCut()), expected[i].second);
  }
  EXPECT_EQ(frame->PopupMenu(), panel->RxPopupMenu1);
  // The items of later parts are there and do nothing yet.
  for (int i = 5; i < 8; ++i) top->Items(i)->Click();
  EXPECT_EQ(recorded(), kNothing);
  EXPECT_TRUE(boxes.empty());
  // The shortcut works where the menu is: Ctrl+P on the focused panel.
  panel->SetFocus();
  hl::key_down(win::VK_CONTROL);
  hl::key_press('P');
  hl::key_up(win::VK_CONTROL);
  hl::advance();
  EXPECT_FALSE(marvex::panel_state().Locked);
}

}  // namespace
