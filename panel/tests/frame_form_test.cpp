// The frame window on the headless display: its layout around the video,
// the commands it sends to the recording video window, drag, clock, close
// request and designs.
#include "frame_support.h"

#include "clock_text.h"
#include "commands.h"
#include "placement_ops.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

using namespace frame_test;
using marvex::CMD_MOVE;
using marvex::CMD_MOVE_ABOVE;
using marvex::CMD_RESIZE;

constexpr win::LONG pack(int a, int b) { return marvex::pack_pair(a, b); }

class FrameForm : public FrameTest {
protected:
  // Panel and frame with the video desktop off, so the frame shows.
  void create_shown() {
    make_video_window();
    marvex::panel_state().SpecialMode = 1;
    create_forms();
  }
  // The frame's answer to the window system at a screen point.
  win::LRESULT hit_test(int x, int y) {
    return win::SendMessage(frame->Handle(), win::WM_NCHITTEST, 0, win::MAKELONG(x, y));
  }
};

TEST_F(FrameForm, PlacementAboveThePanelWithEveryControlAnchored) {
  create_shown();
  // The creation handler placed the frame: the video above the panel's corner.
  EXPECT_EQ(recorded(), (std::vector<Command>{{CMD_MOVE_ABOVE, pack(399, 593)}}));
  EXPECT_TRUE(frame->Visible());
  EXPECT_EQ(frame->BoundsRect(), Bounds(394, 339, 338, 261));  // 394.5 -> 394
  EXPECT_EQ(frame->ClientRect(), Rect(0, 0, 338, 261));
  struct Place {
    TControl* control;
    TRect bounds;
  };
  const Place places[] = {
      {frame->Image1, Bounds(0, 0, 25, 25)},       {frame->Image2, Bounds(310, 0, 29, 25)},
      {frame->Image3, Bounds(309, 231, 29, 31)},   {frame->Image4, Bounds(0, 231, 25, 30)},
      {frame->Image5, Bounds(24, 0, 298, 11)},     {frame->Image6, Bounds(324, 24, 14, 221)},
      {frame->Image7, Bounds(24, 248, 298, 13)},   {frame->Image8, Bounds(0, 24, 11, 221)},
      {frame->Image9, Bounds(296, 16, 25, 25)},    {frame->Image10, Bounds(13, 236, 100, 12)},
      {frame->Label2, Bounds(301, 233, 21, 13)},   {frame->Image11, Bounds(7, 9, 161, 121)},
      {frame->Image12, Bounds(167, 9, 161, 121)},  {frame->Image13, Bounds(167, 130, 161, 121)},
      {frame->Image14, Bounds(7, 130, 161, 121)},
  };
  for (const Place& p : places) EXPECT_EQ(p.control->BoundsRect(), p.bounds) << p.control->Name();
  EXPECT_EQ(frame->Label1->Top(), 219);

  // Panel one pixel to the right: 395.5 rounds up to 396.
  recorded().clear();
  panel->SetLeft(401);
  marvex::SET_TVWIN();
  EXPECT_EQ(recorded(), (std::vector<Command>{{CMD_MOVE_ABOVE, pack(400, 593)}}));
  EXPECT_EQ(frame->BoundsRect(), Bounds(396, 339, 338, 261));

  // The mini layout's panel around a 160 x 120 picture: 394.5 -> 394.
  panel->SetBounds(400, 600, 167, 60);
  marvex::panel_state().TvWidth = 160;
  marvex::panel_state().TvHeight = 120;
  marvex::SET_TVWIN();
  EXPECT_EQ(frame->BoundsRect(), Bounds(394, 459, 178, 141));
  EXPECT_EQ(frame->Image5->Width(), 138);
  EXPECT_EQ(frame->Image6->BoundsRect(), Bounds(164, 24, 14, 101));
  EXPECT_EQ(frame->Image3->BoundsRect(), Bounds(149, 111, 29, 31));
  EXPECT_EQ(frame->Image7->BoundsRect(), Bounds(24, 128, 138, 13));
}

TEST_F(FrameForm, BorderlessMagentaWindowThatRefusesToClose) {
  create_shown();
  win::HWND h = frame->Handle();
  EXPECT_EQ(win::GetWindowLong(h, win::GWL_STYLE) & win::WS_CAPTION, 0);
  hl::advance();
  // The interior, away from every piece and control, is the key colour;
  // the thumbnails of cells 3 and 4 lie there, shown but empty.
  EXPECT_EQ(screen_rgb(frame->Left() + 169, frame->Top() + 180), 0xFF00FFu);
  EXPECT_EQ(screen_rgb(frame->Left() + 60, frame->Top() + 180), 0xFF00FFu);
  frame->Close();
  win::SendMessage(h, win::WM_CLOSE, 0, 0);
  hl::advance();
  // Alt+F4 while the frame has the focus.
  frame->SetFocus();
  hl::advance();
  ASSERT_EQ(win::GetActiveWindow(), h);
  hl::key_down(win::VK_MENU);
  hl::key_press(win::VK_F4);
  hl::key_up(win::VK_MENU);
  hl::advance();
  EXPECT_TRUE(win::IsWindow(h));
  EXPECT_TRUE(frame->Visible());
}

// What the form holds before anything uses it: the on-screen elements
// hidden in their fonts and colours, the thumbnails shown but empty, the
// clock's timer off.
TEST_F(FrameForm, OnScreenElementsAndThumbnailsAsTheFormStarts) {
  create_shown();
  for (TControl* c : {static_cast<TControl*>(frame->Image9), static_cast<TControl*>(frame->Image10),
                      static_cast<TControl*>(frame->Label1), static_cast<TControl*>(frame->Label2),
                      static_cast<TControl*>(frame->Image11)})
    EXPECT_FALSE(c->Visible()) << c->Name();
  for (TImage* thumb : {frame->Image12, frame->Image13, frame->Image14}) {
    EXPECT_TRUE(thumb->Visible());
    EXPECT_TRUE(thumb->Stretch());
    EXPECT_EQ(thumb->Picture()->Graphic(), nullptr);
  }
  EXPECT_NE(frame->Image9->Picture()->Graphic(), nullptr);   // the mute symbol
  EXPECT_NE(frame->Image10->Picture()->Graphic(), nullptr);  // the level bar
  EXPECT_FALSE(frame->Timer1->Enabled());
  EXPECT_EQ(frame->Timer1->Interval(), 10000u);
  EXPECT_TRUE(frame->KeyPreview());
  EXPECT_EQ(frame->Label1->Caption(), "Label1");
  EXPECT_EQ(frame->Label2->Caption(), "--:--");
  EXPECT_EQ(frame->Label2->Alignment(), TAlignment::taRightJustify);
  for (TLabel* label : {frame->Label1, frame->Label2}) {
    EXPECT_EQ(label->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(label->Font()->Height(), -11);
    EXPECT_EQ(label->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(label->Font()->Color(), clAqua);
  }

  // Shown, the caption is aqua on the frame's magenta, the clock aqua on black.
  frame->Label1->Show();
  frame->Label2->Show();
  hl::advance();
  platform::Surface shot = hl::screenshot();
  auto colours_in = [&](TControl* c) {
    std::map<std::uint32_t, int> count;
    TPoint at = c->ClientToScreen(TPoint{0, 0});
    for (int y = 0; y < c->Height(); ++y)
      for (int x = 0; x < c->Width(); ++x)
        ++count[shot.pixels[static_cast<std::size_t>((at.Y + y) * shot.width + at.X + x)] & 0xFFFFFF];
    return count;
  };
  auto most = [](const std::map<std::uint32_t, int>& count) {
    return std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  };
  std::map<std::uint32_t, int> caption = colours_in(frame->Label1), clock = colours_in(frame->Label2);
  EXPECT_EQ(most(caption), 0xFF00FFu);
  EXPECT_GT(caption[0x00FFFF], 0);
  EXPECT_EQ(most(clock), 0x000000u);
  EXPECT_GT(clock[0x00FFFF], 0);

  // The caption's width follows its text; the clock keeps its box.
  const int short_width = frame->Label1->Width();
  frame->Label1->SetCaption("Brightness 100");
  EXPECT_GT(frame->Label1->Width(), short_width);
  frame->Label2->SetCaption("21:47:30");
  EXPECT_EQ(frame->Label2->Width(), 21);
  EXPECT_EQ(frame->Label2->Height(), 13);
}

TEST_F(FrameForm, CreationWithTheVideoDesktopOnLeavesTheFrameHidden) {
  win::HWND video = make_video_window();
  marvex::panel_state().VideoWindow = video;  // as the start-up's last lookup left it
  marvex::panel_state().SpecialMode = 0;
  create_forms();
  EXPECT_FALSE(frame->Visible());
  EXPECT_EQ(recorded(), (std::vector<Command>{{CMD_MOVE_ABOVE, pack(400, 600)}}));
}

TEST_F(FrameForm, CreationWithoutTheVideoWindowSaysSo) {
  marvex::panel_state().SpecialMode = 1;
  create_forms();
  EXPECT_EQ(boxes, (std::vector<std::string>{"\"MARVEX\" Not Found!"}));
  EXPECT_TRUE(frame->Visible());
  EXPECT_TRUE(recorded().empty());
}

TEST_F(FrameForm, SetTvSizeResizesThenFollowsTheLockedShownPanel) {
  create_shown();
  marvex::PanelState& s = marvex::panel_state();
  struct Case {
    bool locked, hidden;
    std::vector<Command> sent;
  };
  const Case cases[] = {
      {true, false, {{CMD_RESIZE, 10485880}, {CMD_MOVE_ABOVE, pack(400, 600)}}},
      {false, false, {{CMD_RESIZE, 10485880}}},
      {true, true, {{CMD_RESIZE, 10485880}}},
  };
  for (const Case& c : cases) {
    s.Locked = c.locked;
    s.PanelHidden = c.hidden;
    s.TvWidth = 320;
    recorded().clear();
    marvex::SET_TVSIZE(160, 120);
    EXPECT_EQ(recorded(), c.sent) << "locked " << c.locked << " hidden " << c.hidden;
    EXPECT_EQ(s.TvWidth, 160);
    EXPECT_EQ(s.TvHeight, 120);
  }
  // Without the video window: the message, nothing sent, the size still kept.
  destroy_video_window();
  recorded().clear();
  marvex::SET_TVSIZE(640, 480);
  EXPECT_TRUE(recorded().empty());
  EXPECT_EQ(boxes, (std::vector<std::string>{"\"MARVEX\" Not Found!"}));
  EXPECT_EQ(s.TvWidth, 640);
  EXPECT_EQ(s.TvHeight, 480);
}

TEST_F(FrameForm, HitTestBringsTheVideoBackToTheFrame) {
  create_shown();
  frame->SetBounds(100, 50, 338, 261);
  recorded().clear();
  EXPECT_EQ(hit_test(200, 100), win::HTCAPTION);
  EXPECT_EQ(hit_test(101, 51), win::HTCAPTION);  // on a corner piece too
  EXPECT_EQ(recorded(), (std::vector<Command>{{CMD_MOVE_ABOVE, 104 * 65536 + 304},
                                              {CMD_MOVE_ABOVE, 104 * 65536 + 304}}));

  // Preview cell 3: the cell's corner, or (0, 1000) while the rotation runs.
  marvex::PanelState& s = marvex::panel_state();
  s.PreviewOn = true;
  s.PreviewCell = 3;
  recorded().clear();
  hit_test(200, 100);
  panel->Timer1->SetEnabled(true);
  hit_test(200, 100);
  EXPECT_EQ(recorded(), (std::vector<Command>{{CMD_MOVE, pack(263, 176)}, {CMD_MOVE, 1000}}));

  // Full video: the default answer and nothing sent.
  s.FullVideoOn = true;
  recorded().clear();
  EXPECT_EQ(hit_test(200, 100), win::HTCLIENT);
  EXPECT_TRUE(recorded().empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FrameForm, DraggingMovesTheFrameAndTheVideoFollowsOnTheNextMove) {
  create_shown();
  TRect before = frame->BoundsRect();
  hl::mouse_move(500, 400);
  hl::mouse_down(500, 400);
  hl::mouse_move(400, 300);
  hl::mouse_move(300, 250);
  hl::mouse_up(300, 250);
  hl::advance();
  EXPECT_EQ(frame->BoundsRect(), Bounds(before.Left - 200, before.Top - 150, 338, 261));
  EXPECT_EQ(panel->BoundsRect(), Bounds(400, 600, 327, 60));  // the panel stays
  recorded().clear();
  hl::mouse_move(310, 260);
  hl::advance();
  ASSERT_FALSE(recorded().empty());
  EXPECT_EQ(recorded().back(), (Command{CMD_MOVE_ABOVE, pack(198, 443)}));
}

TEST_F(FrameForm, FullVideoFrameCannotBeDragged) {
  create_shown();
  marvex::panel_state().FullVideoOn = true;
  TRect before = frame->BoundsRect();
  recorded().clear();
  hl::mouse_move(500, 400);
  hl::mouse_down(500, 400);
  hl::mouse_move(300, 250);
  hl::mouse_up(300, 250);
  hl::advance();
  EXPECT_EQ(frame->BoundsRect(), before);
  EXPECT_TRUE(recorded().empty());
}

// Every mouse move over the frame looks the window up again; the loss is
// told once, not with a box per move stacking up.
TEST_F(FrameForm, MissingVideoWindowIsReportedOnceForTheLoss) {
  create_shown();
  destroy_video_window();
  recorded().clear();
  hit_test(500, 400);
  hit_test(501, 400);
  hit_test(502, 400);
  EXPECT_EQ(boxes, (std::vector<std::string>{"\"MARVEX\" Not Found!"}));
  EXPECT_EQ(marvex::panel_state().VideoWindow, nullptr);
}

TEST_F(FrameForm, OnTopHitTestRaisesTheApplicationWindowAndShowsTheFrame) {
  create_shown();
  marvex::panel_state().OnTop = true;
  frame->Hide();
  hit_test(500, 400);
  EXPECT_NE(win::GetWindowLong(Application->Handle(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST, 0);
  EXPECT_TRUE(frame->Visible());
}

TEST_F(FrameForm, ClockTicksEveryTenSecondsWithTheUsersFormat) {
  testing_support::ScopedEnv config("XDG_CONFIG_HOME", file_path("xdg"));
  create_shown();
  frame->Label2->Show();
  frame->Timer1->SetEnabled(true);
  hl::advance(9990);
  EXPECT_EQ(frame->Label2->Caption(), "--:--");
  win::SYSTEMTIME before{};
  win::GetLocalTime(&before);
  hl::advance(20);
  win::SYSTEMTIME after{};
  win::GetLocalTime(&after);
  std::string text = frame->Label2->Caption();
  auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(text[i])) != 0; };
  ASSERT_EQ(text.size(), 5u) << text;
  EXPECT_TRUE((text[0] == ' ' || digit(0)) && digit(1) && text[2] == ':' && digit(3) && digit(4)) << text;
  EXPECT_TRUE(text == marvex::clock_text(before) || text == marvex::clock_text(after)) << text;
}

}  // namespace
