// Closing the panel: its keys written in order, then the video client told
// to close; the message when the video window is gone; a refused write.
#include "panel_fixture.h"

#include "commands.h"

#include <sys/stat.h>

namespace marvex_test {
namespace {

using Strings = std::vector<std::string>;

class Shutdown : public PanelTest {
 public:
  void start_on(const std::string& ini) {
    start_shown(ini);
    settings_log.clear();
  }
};

TEST_F(Shutdown, WritesThePanelsKeysInOrderThenClosesTheVideoClient) {
  start_on("CurChannel=1\nStation1=One\nStation105=C5\nPanelLeft=300\nPanelTop=500\nSpecialMode=1\nDesign=3\n");
  Form1->BitBtn5->Click();
  Form1->RxSlider1->SetValue(640);
  settings_log.clear();
  Form1->BitBtn6->Click();
  EXPECT_EQ(writes(), (Strings{"write TV/PanelTop=500", "write TV/PanelLeft=300", "write TV/SpecialMode=1",
                               "write TV/Design=3", "write TV/CurChannel=105", "write TV/CurrentVolume=640"}));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(cur_channel_at_close, "105");  // the panel's keys were in the file before the client closed
  EXPECT_FALSE(Form1->RxTrayIcon1->Active());
  EXPECT_TRUE(forms::Application->Terminated());
  EXPECT_TRUE(boxes.empty());
}

// The video client stores the size it has when it closes, and the next
// start takes it: closing in preview mode leaves preview first, so the
// next start does not come up with a cell's 160 x 120 picture.
TEST_F(Shutdown, InPreviewModeThePreviewEndsBeforeTheVideoClientCloses) {
  start_on("SpecialMode=1\nCurChannel=1\nStation1=One\nStation2=Two\nVolume2=300\nStation3=Three\n");
  Form1->PreviewMode1->Click();
  hl::advance(600);  // a tick of the rotation: the video at a cell's size
  ASSERT_EQ(commands.back(), (Command{CMD_SNAPSHOT, 0}));
  commands.clear();
  Form1->BitBtn6->Click();
  EXPECT_FALSE(panel_state().PreviewOn);
  auto resize = std::find_if(commands.rbegin(), commands.rend(), [](const Command& c) { return c.id == CMD_RESIZE; });
  ASSERT_NE(resize, commands.rend()) << ::testing::PrintToString(commands);
  EXPECT_EQ(resize->value, marvex::pack_pair(320, 240));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(writes()[2], "write TV/SpecialMode=1");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Shutdown, WithoutTheVideoWindowSaysSoAfterWriting) {
  start_on("CurChannel=2\nStation2=Two\n");
  win::DestroyWindow(panel_state().VideoWindow);
  Form1->Close();
  EXPECT_EQ(writes().size(), 6u);
  EXPECT_EQ(box_texts(), (Strings{"\"MARVEX\" Not Found!"}));
  EXPECT_TRUE(forms::Application->Terminated());
}

// A settings file the system will not write: the error is shown, and the
// panel still closes the video client and ends.
TEST_F(Shutdown, ARefusedWriteIsReportedAndThePanelStillCloses) {
  start_on("CurChannel=2\nStation2=Two\n");
  ASSERT_EQ(chmod((folder + "/MARVEX.INI").c_str(), 0444), 0);
  Form1->Close();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Unable to write to"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(forms::Application->Terminated());
  chmod((folder + "/MARVEX.INI").c_str(), 0644);
}

}  // namespace
}  // namespace marvex_test
