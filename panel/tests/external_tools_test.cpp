// The external tools menu: the Teletext button's context menu with its
// four items, each reading its ExternalPrg key anew; "File not found !!"
// for an empty key; and with the real shell, a tool that starts on its
// own (its path's blanks, quotes and ';' only characters), a missing one
// that shows nothing, and no ended tool left behind as a zombie.
#include "panel_fixture.h"

#include "external_tools.h"
#include "program.h"

#include <win/profile.h>
#include <win/shell.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace marvex_test {
namespace {

using Strings = std::vector<std::string>;
using namespace std::chrono_literals;

class ExternalTools : public PanelTest {
 public:
  void start_with(const std::string& external_section) {
    write_ini("Run=./vexel\nCurChannel=1\nStation1=One\nSpecialMode=1\n" + external_section);
    start();
    show();
    window_after_ms = -1;  // tool starts open no second video window
    boxes.clear();
    shell_calls.clear();
  }
  void set_key(const std::string& key, const std::string& value) {
    win::WritePrivateProfileStringA("ExternalPrg", key.c_str(), value.c_str(), ".\\MARVEX.INI");
  }
  static std::vector<TMenuItem*> items() {
    return {Form7->I2CMixer1, Form7->VPSInfo1, Form7->ATImisch1, Form7->MTune1};
  }
};

TEST_F(ExternalTools, TheMenuBelongsToTheFrameAndOpensOnTheTeletextButton) {
  start_with("");
  TPopupMenu* menu = Form7->PopupMenu1;
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Owner(), Form7);
  EXPECT_EQ(Form1->BitBtn1->PopupMenu(), menu);
  EXPECT_EQ(Form7->PopupMenu(), Form1->RxPopupMenu1) << "the frame's own context menu is the panel's";
  Strings captions;
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    captions.push_back(menu->Items()->Items(i)->Caption());
    EXPECT_TRUE(menu->Items()->Items(i)->has_bitmap()) << captions.back();
  }
  EXPECT_EQ(captions, (Strings{"I2C Mi&xer", "&VPS Info", "&ATImisch", "M&Tune"}));

  // A right click on the Teletext button opens it; T chooses M&Tune.
  set_key("MTune", "./mtune");
  TPoint p = Form1->BitBtn1->ClientToScreen(TPoint{10, 10});
  hl::click(p.X, p.Y, platform::MouseButton::Right);
  hl::key_press('T');
  hl::advance(50);
  ASSERT_EQ(shell_calls.size(), 1u);
  EXPECT_EQ(shell_calls[0].file, "./mtune");
}

TEST_F(ExternalTools, WithoutTheSectionEveryItemSaysFileNotFound) {
  start_with("");
  for (TMenuItem* item : items()) item->Click();
  EXPECT_EQ(box_texts(), Strings(4, kToolNotFound));
  EXPECT_TRUE(shell_calls.empty());
}

// Each item opens its own key's path, read at the click: an edited file
// counts at once, an emptied key says so again. Long paths go whole.
TEST_F(ExternalTools, EachItemOpensItsKeyReadAtTheClick) {
  const std::string long_path = "/opt/" + std::string(150, 'v') + "/vps";
  start_with("[ExternalPrg]\nMixer=/opt/ati/mixer\nVPSInfo=" + long_path + "\nATImisch=./ati misch\nMTune=mtune\n");
  for (TMenuItem* item : items()) item->Click();
  Strings files;
  for (const ShellCall& c : shell_calls) {
    files.push_back(c.file);
    EXPECT_EQ(c.operation, "OPEN");
    EXPECT_EQ(c.parameters, "");
    EXPECT_EQ(c.directory, "");
    EXPECT_EQ(c.show, win::SW_SHOWNORMAL);
    EXPECT_EQ(c.owner, Form7->Handle());
  }
  EXPECT_EQ(files, (Strings{"/opt/ati/mixer", long_path, "./ati misch", "mtune"}));
  EXPECT_TRUE(boxes.empty());

  shell_calls.clear();
  set_key("MTune", "/usr/local/bin/mtune2");
  set_key("Mixer", "");
  Form7->MTune1->Click();
  Form7->I2CMixer1->Click();
  ASSERT_EQ(shell_calls.size(), 1u);
  EXPECT_EQ(shell_calls[0].file, "/usr/local/bin/mtune2");
  EXPECT_EQ(box_texts(), Strings{kToolNotFound});
}

// Children of this process that have ended and wait to be reaped.
int zombie_children() {
  int zombies = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    if (parent == getpid() && state == 'Z') ++zombies;
  }
  return zombies;
}

TEST_F(ExternalTools, TheRealShellStartsTheToolDirectlyAndWaitsForNothing) {
  // A folder whose name a shell would read as three commands and quotes.
  const std::string dir = folder + "/tools; touch hacked; 'q' \"x\"";
  std::filesystem::create_directories(dir);
  const std::string tool = dir + "/mtune";
  {
    std::ofstream script(tool);
    script << "#!/bin/sh\nsleep 0.3\necho \"$#:$*\" > \"" << folder << "/started\"\n";
  }
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  start_with("[ExternalPrg]\nMTune=" + tool + "\nMixer=" + folder + "/no such tool\n");
  program_hooks().shell_execute = [](win::HWND owner, const char* op, const char* file, const char* params,
                                     const char* dir, int show) {
    return win::ShellExecuteA(owner, op, file, params, dir, show);
  };

  auto t0 = std::chrono::steady_clock::now();
  Form7->MTune1->Click();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 250ms) << "the panel waited for the tool";
  for (int i = 0; i < 300 && !std::filesystem::exists(folder + "/started"); ++i) std::this_thread::sleep_for(10ms);
  std::ifstream started(folder + "/started");
  std::string args;
  std::getline(started, args);
  EXPECT_EQ(args, "0:") << "started with no arguments";
  EXPECT_FALSE(std::filesystem::exists(folder + "/hacked")) << "the path went through a shell";

  // A path that leads nowhere shows nothing; the ended tool is reaped.
  std::this_thread::sleep_for(100ms);
  Form7->I2CMixer1->Click();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(zombie_children(), 0);
}

}  // namespace
}  // namespace marvex_test
