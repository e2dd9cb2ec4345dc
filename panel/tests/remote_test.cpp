// The remote command set on the panel: each action sent to the panel's
// window as another program sends it, the commands the video window gets,
// the panel's state after, and the refusals that change nothing.
#include "panel_fixture.h"

#include "commands.h"
#include "frame_links.h"
#include "remote_protocol.h"

namespace marvex_test {
namespace {

using marvex::RemoteAction;
using Strings = std::vector<std::string>;

// Drives the panel through the one window message and compares three things after it: the number
// the message returns, the panel's state, and the commands recorded at the video window. Accepted
// actions answer 1, queries answer their value plus one, and refusals answer one of the kRemote
// codes. The recorded commands pile up within a test, so a test clears them before it looks for
// what one action sent. The tests start from settings text through start_on, since the slot, band
// and volume stored there decide what an action does.
class Remote : public PanelTest {
 public:
  void start_on(const std::string& ini) {
    start_shown(ini);
  }
  // SendMessage returns only after the panel has handled the message, so the state can be checked
  // on the next line without letting time pass. The argument stays 0 for actions that take none.
  win::LRESULT act(RemoteAction action, win::LPARAM argument = 0) {
    return win::SendMessage(Form1->Handle(), marvex::WM_TELVANA_REMOTE, static_cast<win::WPARAM>(action),
                            argument);
  }
  // Looks for the pair anywhere in the list and ignores order and repeats, for actions that may
  // send other commands too. Where the exact traffic matters, the tests compare the whole list
  // instead.
  static bool sent(const Commands& got, win::WORD id, win::LONG value) {
    return std::find(got.begin(), got.end(), Command{id, value}) != got.end();
  }
};

// Slot 2 is current and has a neighbour on either side, so both next and previous have somewhere
// to go. Slot 105 is channel 5 of the cable band.
const char* kStations = "SpecialMode=1\nCurChannel=2\nStation1=One\nStation2=Two\nStation3=Three\nVolume3=300\nStation105=C5\n";

TEST_F(Remote, StationActionsSwitchAsTheirKeysDo) {
  struct Case {
    const char* name;
    RemoteAction action;
    win::LPARAM argument;
    win::LRESULT result;
    int slot_after;
    win::LONG channel_sent;  // 0: no channel command
  };
  const Case cases[] = {
      {"next", RemoteAction::NextStation, 0, 1, 3, 3},
      {"previous", RemoteAction::PreviousStation, 0, 1, 1, 1},
      {"station 3", RemoteAction::Station, 3, 1, 3, 3},
      {"station 0", RemoteAction::Station, 0, marvex::kRemoteBadArgument, 2, 0},
      {"station 101", RemoteAction::Station, 101, marvex::kRemoteBadArgument, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_on(kStations);
    EXPECT_EQ(act(c.action, c.argument), c.result);
    EXPECT_EQ(panel_state().CurrentSlot, c.slot_after);
    // A refused station must send nothing at all, so the whole list is checked, not just the
    // absence of a channel command.
    if (c.channel_sent)
      EXPECT_TRUE(sent(commands, CMD_SET_CHANNEL, c.channel_sent)) << ::testing::PrintToString(commands);
    else
      EXPECT_TRUE(commands.empty()) << ::testing::PrintToString(commands);
    EXPECT_TRUE(boxes.empty());
    // Each case needs a fresh panel on slot 2; otherwise "previous" would start from slot 3, where
    // "next" left it. The SetUp after the last case is matched by the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(Remote, NextAtTheEndOfTheListDoesNothingLikeTheKey) {
  start_on("CurChannel=3\nStation1=One\nStation3=Three\n");
  // Having no further station is not a refusal: the action answers 1 as usual, and it does not
  // wrap round to slot 1.
  EXPECT_EQ(act(RemoteAction::NextStation), 1);
  EXPECT_EQ(panel_state().CurrentSlot, 3);
  EXPECT_TRUE(commands.empty());
}

TEST_F(Remote, AStationNumberIsWithinTheBandShown) {
  start_on(kStations);
  Form1->BitBtn5->Click();  // Cable
  // Drops whatever the change of band sent, so the channel command found below can only come from
  // the remote action.
  commands.clear();
  // With the cable band shown, station 5 means slot 100 + 5 = 105, while the channel sent and the
  // station query both use the number within the band, 5.
  EXPECT_EQ(act(RemoteAction::Station, 5), 1);
  EXPECT_EQ(panel_state().CurrentSlot, 105);
  EXPECT_TRUE(sent(commands, CMD_SET_CHANNEL, 5));
  EXPECT_EQ(act(RemoteAction::QueryStation), 5 + 1);
  // Queries add one to their value, so a value of 0 still gives a nonzero answer. Cable reads as 1
  // here and is answered as 2.
  EXPECT_EQ(act(RemoteAction::QueryBand), 1 + 1);
}

TEST_F(Remote, VolumeMovesTheSliderWhichSendsItAndSetsItsHint) {
  start_on(kStations);
  EXPECT_EQ(act(RemoteAction::Volume, 450), 1);
  EXPECT_EQ(Form1->RxSlider1->Value(), 450);
  // The exact list shows that the volume goes out once, from the slider's own change.
  EXPECT_EQ(commands, (Commands{{CMD_SET_VOLUME, 450}}));
  EXPECT_EQ(Form1->RxSlider1->Hint(), "Volume: 45%");
  EXPECT_EQ(act(RemoteAction::VolumeStep, 100), 1);
  EXPECT_EQ(Form1->RxSlider1->Value(), 550);
  // 550 + 1000 would be 1550, which the slider limits to its end, 1000. The step itself is in
  // range, so the action still answers 1.
  EXPECT_EQ(act(RemoteAction::VolumeStep, 1000), 1);  // clamped as the slider clamps
  EXPECT_EQ(Form1->RxSlider1->Value(), 1000);
  EXPECT_EQ(act(RemoteAction::QueryVolume), 1000 + 1);
  for (win::LPARAM bad : {-1L, 1001L}) EXPECT_EQ(act(RemoteAction::Volume, bad), marvex::kRemoteBadArgument);
  // An argument beyond 1000 is refused before it reaches the slider, unlike a step in range whose
  // sum is too large.
  EXPECT_EQ(act(RemoteAction::VolumeStep, 1001), marvex::kRemoteBadArgument);
  EXPECT_EQ(Form1->RxSlider1->Value(), 1000);
}

TEST_F(Remote, MenuActionsRunTheirItemsAndTheModeQuerySaysSo) {
  start_on(kStations);
  // Takes off the one that queries add; the mode bits can only be tested after that.
  int mode = static_cast<int>(act(RemoteAction::QueryMode) - 1);
  EXPECT_EQ(mode & marvex::kModeFullVideo, 0);
  EXPECT_NE(mode & marvex::kModeLocked, 0);

  EXPECT_EQ(act(RemoteAction::OnTop), 1);
  EXPECT_TRUE(panel_state().OnTop);
  EXPECT_TRUE(panel_links().TVOnTop1->Checked());

  EXPECT_EQ(act(RemoteAction::FullVideo), 1);
  EXPECT_TRUE(panel_state().FullVideoOn);
  mode = static_cast<int>(act(RemoteAction::QueryMode) - 1);
  EXPECT_NE(mode & marvex::kModeFullVideo, 0);
  // Full video hides the panel and disables Hide Panel; its shortcut is
  // inert, so is the remote, and the panel stays hidden.
  ASSERT_TRUE(panel_state().PanelHidden);
  EXPECT_EQ(act(RemoteAction::HidePanel), marvex::kRemoteNotAvailable);
  EXPECT_TRUE(panel_state().PanelHidden);
  // Full video is a toggle and stays available while the panel is hidden, which gives a remote a
  // way back out of it.
  EXPECT_EQ(act(RemoteAction::FullVideo), 1);
  EXPECT_FALSE(panel_state().FullVideoOn);

  // Leaving full video brought the panel back, so the first call hides it and the second shows it
  // again.
  EXPECT_EQ(act(RemoteAction::HidePanel), 1);
  EXPECT_TRUE(panel_state().PanelHidden);
  EXPECT_NE((act(RemoteAction::QueryMode) - 1) & marvex::kModePanelHidden, 0);
  EXPECT_EQ(act(RemoteAction::HidePanel), 1);
  EXPECT_FALSE(panel_state().PanelHidden);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Remote, UnknownActionsAndAMissingVideoClientAreAnsweredAndChangeNothing) {
  start_on(kStations);
  // These numbers are sent directly because act takes only a RemoteAction.
  for (win::WPARAM unknown : {0u, 99u, 104u, 0xFFFFu}) {
    EXPECT_EQ(win::SendMessage(Form1->Handle(), marvex::WM_TELVANA_REMOTE, unknown, 0),
              marvex::kRemoteUnknownAction)
        << unknown;
  }
  win::DestroyWindow(panel_state().VideoWindow);
  EXPECT_EQ(act(RemoteAction::NextStation), marvex::kRemoteNoVideo);
  EXPECT_EQ(act(RemoteAction::Volume, 100), marvex::kRemoteNoVideo);
  EXPECT_EQ(act(RemoteAction::FullVideo), marvex::kRemoteNoVideo);
  // The refusal comes before any change: a panel that moved its slot first and then missed the
  // window would stand on 3 here.
  EXPECT_EQ(panel_state().CurrentSlot, 2);
  EXPECT_FALSE(panel_state().FullVideoOn);
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(boxes.empty());  // no '"MARVEX" Not Found!' box for a remote
  // Ping and the queries need only the panel, so they keep answering without a video window.
  EXPECT_EQ(act(RemoteAction::Ping), 1);
  EXPECT_EQ(act(RemoteAction::QueryStation), 2 + 1);
}

TEST_F(Remote, KeyActionsDoWhatTheirKeysDo) {
  // The added Volume2 starts the slider at 500, so that muting has a level to remember.
  start_on(std::string(kStations) + "Volume2=500\n");
  EXPECT_EQ(act(RemoteAction::Mute), 1);
  EXPECT_EQ(Form1->RxSlider1->Value(), 0);
  // Mute moves the slider to 0 but keeps the old level in VolumeMemory, from which PreviousVolume
  // restores it.
  EXPECT_EQ(panel_state().VolumeMemory, 500);
  EXPECT_TRUE(Form7->Image9->Visible());  // the mute symbol
  EXPECT_NE((act(RemoteAction::QueryMode) - 1) & marvex::kModeMuted, 0);
  EXPECT_EQ(act(RemoteAction::PreviousVolume), 1);
  EXPECT_EQ(Form1->RxSlider1->Value(), 500);
  EXPECT_FALSE(Form7->Image9->Visible());

  // The on-screen menu on the frame: Volume, then Brightness raised by 2.
  EXPECT_EQ(act(RemoteAction::MenuCycle), 1);
  EXPECT_EQ(Form7->Label1->Caption(), "Volume");
  EXPECT_EQ(act(RemoteAction::MenuCycle), 1);
  EXPECT_EQ(Form7->Label1->Caption(), "Brightness");
  int brightness = Form1->RxSlider2->Value();
  EXPECT_EQ(act(RemoteAction::MenuPlus), 1);
  EXPECT_EQ(Form1->RxSlider2->Value(), brightness + 2);
  EXPECT_EQ(act(RemoteAction::MenuMinus), 1);
  EXPECT_EQ(Form1->RxSlider2->Value(), brightness);
  EXPECT_EQ(act(RemoteAction::MenuClose), 1);
  EXPECT_FALSE(Form7->Label1->Visible());

  commands.clear();
  EXPECT_EQ(act(RemoteAction::SizePreset, 8), 1);  // F8
  EXPECT_TRUE(sent(commands, CMD_RESIZE, marvex::pack_pair(640, 480))) << ::testing::PrintToString(commands);
  EXPECT_EQ(panel_state().TvWidth, 640);
  // The argument is the number of the function key, F2 to F10, so 1 and 11 lie just outside.
  for (win::LPARAM bad : {1L, 11L}) EXPECT_EQ(act(RemoteAction::SizePreset, bad), marvex::kRemoteBadArgument);

  commands.clear();
  EXPECT_EQ(act(RemoteAction::Snapshot), 1);  // Ctrl+Ins
  EXPECT_EQ(commands, (Commands{{CMD_SNAPSHOT, 0}}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Remote, PreviewActionsFollowTheMode) {
  start_on(std::string(kStations) + "Volume3=300\n");
  EXPECT_EQ(act(RemoteAction::PreviewCell, 2), marvex::kRemoteNotAvailable);  // not in preview
  EXPECT_EQ(act(RemoteAction::Preview), 1);
  ASSERT_TRUE(panel_state().PreviewOn);
  EXPECT_NE((act(RemoteAction::QueryMode) - 1) & marvex::kModePreview, 0);
  // In preview the character keys go to the focused control: refused.
  EXPECT_EQ(act(RemoteAction::Mute), marvex::kRemoteNotAvailable);
  EXPECT_EQ(act(RemoteAction::NextStation), marvex::kRemoteNotAvailable);
  commands.clear();
  EXPECT_EQ(act(RemoteAction::PreviewCell, 2), 1);  // as Ctrl+2
  EXPECT_EQ(panel_state().PreviewCell, 2);
  // Choosing a cell stops the timer that rotates the preview, and cell 0 starts it again below.
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_TRUE(sent(commands, CMD_RESIZE, 10485880)) << ::testing::PrintToString(commands);
  EXPECT_EQ(act(RemoteAction::PreviewCell, 5), marvex::kRemoteBadArgument);
  EXPECT_EQ(act(RemoteAction::PreviewCell, 0), 1);  // as Ctrl+0
  EXPECT_TRUE(Form1->Timer1->Enabled());
  // Preview is a toggle and, unlike the character key actions, is accepted in preview mode, where
  // it ends the mode.
  EXPECT_EQ(act(RemoteAction::Preview), 1);
  EXPECT_FALSE(panel_state().PreviewOn);
}

TEST_F(Remote, QuitClosesThePanelAfterAnswering) {
  start_on(kStations);
  EXPECT_EQ(act(RemoteAction::Quit), 1);
  EXPECT_EQ(closes, 0);  // the answer leaves first
  // The close happens only once time passes after the message has returned. Closing inside the
  // message would already have made the count 1 above.
  hl::advance(50);
  EXPECT_EQ(closes, 1);  // then the panel closes as by its Exit button: the video client gets WM_CLOSE
}

}  // namespace
}  // namespace marvex_test
