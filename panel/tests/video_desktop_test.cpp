// The video desktop in the whole panel program on the headless display,
// against the recording "MARVEX" window: the commands in order, the state
// and menu items it changes, the wallpaper settings it writes, what the
// desktop shows, and the cases of a missing picture, a missing video
// window, preview mode and a restart that began in the mode.
#include "panel_fixture.h"

#include "commands.h"
#include "video_desktop.h"

#include "gdi/bmp.h"

#include <forms/registry.h>
#include <win/profile.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace marvex_test {
namespace {

constexpr win::LONG pack(int a, int b) { return pack_pair(a, b); }
constexpr std::uint32_t kPink = 0xFF00FF;

// A picture another program set as the desktop background.
platform::Surface outside_background() {
  platform::Surface s;
  s.resize(1024, 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) s.row(y)[x] = static_cast<std::uint32_t>((x / 4) << 16 | (y / 4) << 8 | 0x40);
  return s;
}

class VideoDesktop : public PanelTest {
 public:
  void SetUp() override {
    PanelTest::SetUp();
    // The Windows directory (WIN.INI, the registry store) of this test alone.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    m_old_config = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    // The desktop key, as a desktop that had a tiled wallpaper has it.
    set_desktop_value("TileWallPaper", "1");
  }
  void TearDown() override {
    PanelTest::TearDown();
    if (m_old_config)
      setenv("XDG_CONFIG_HOME", m_old_config->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  void start_panel(const std::string& tv_lines = "SpecialMode=1\n") {
    write_ini("Run=./vexel\nCurChannel=1\nStation1=One\nPanelLeft=300\nPanelTop=500\n" + tv_lines);
    start();
    show();
    commands.clear();
  }
  void copy_pink() {
    std::filesystem::copy_file(std::string(TELVANA_BIN_DIR) + "/Pink.bmp", folder + "/Pink.bmp");
  }
  // The program ends and starts again on the same display and folder; the
  // video client keeps running.
  void restart() {
    delete forms::Application;
    forms::Application = new forms::TApplication;
    panel_state() = PanelState{};
    start();
    show();
    commands.clear();
  }

  static void set_desktop_value(const char* name, const char* value) {
    forms::TRegistry r;
    ASSERT_TRUE(r.OpenKey("\\Control Panel\\desktop", true));
    r.WriteString(name, value);
  }
  static std::string desktop_value(const char* name) {
    forms::TRegistry r;
    if (!r.OpenKey("\\Control Panel\\desktop", false)) return "(no key)";
    return r.ReadString(name);
  }
  static std::string win_ini_wallpaper() {
    char value[512] = "";
    win::GetPrivateProfileStringA("Desktop", "Wallpaper", "(none)", value, sizeof value,
                                  (WindowsDirectory() + "/WIN.INI").c_str());
    return value;
  }
  // The desktop where no window covers it.
  static std::uint32_t desktop_pixel(int x = 700, int y = 100) {
    platform::Surface s = hl::screenshot();
    return s.row(y)[x] & 0xFFFFFF;
  }
  std::vector<bool> locked_items_enabled() const {
    std::vector<bool> out;
    for (forms::TMenuItem* i : {Form1->TVOnTop1, Form1->LockedPanel1, Form1->PreviewMode1, Form1->FullVideo})
      out.push_back(i->Enabled());
    return out;
  }
  std::string pink_path() const { return folder + "/Pink.bmp"; }

 private:
  std::optional<std::string> m_old_config;
};

TEST_F(VideoDesktop, OnAndOffAt1024By768) {
  copy_pink();
  start_panel();
  const std::uint32_t before = desktop_pixel();
  PanelState& s = panel_state();
  ASSERT_TRUE(s.Locked);

  // Ins, the item's shortcut, on a control that carries the menu.
  Form1->RxSlider1->SetFocus();
  hl::key_press(win::VK_INSERT);
  hl::advance();
  EXPECT_EQ(commands, (Commands{{CMD_MOVE_ABOVE, pack(300, 500)},
                                {CMD_MOVE_ABOVE, pack(299, 493)},
                                {CMD_MOVE, -196613},
                                {CMD_RESIZE, 1026 * 65536 + 771}}));
  EXPECT_EQ(s.SpecialMode, 0);
  EXPECT_EQ(s.TvWidth, 1026);
  EXPECT_EQ(s.TvHeight, 768);
  EXPECT_EQ(s.SavedTvWidth, 320);
  EXPECT_EQ(s.SavedTvHeight, 240);
  EXPECT_EQ(s.SavedWallpaper, "");
  EXPECT_FALSE(Form7->Visible());
  EXPECT_EQ(Form7->Left(), -10);
  EXPECT_EQ(Form7->Top(), -10);
  EXPECT_TRUE(Form1->SpecialMode1->Checked());
  EXPECT_TRUE(Form1->SpecialMode1->Enabled());
  EXPECT_EQ(locked_items_enabled(), std::vector<bool>(4, false));
  // The locked panel comes out unlocked, the item saying so.
  EXPECT_FALSE(s.Locked);
  EXPECT_EQ(Form1->LockedPanel1->Caption(), "Lock &Panel");
  EXPECT_EQ(desktop_value("TileWallPaper"), "0");
  EXPECT_EQ(desktop_value("Wallpaper"), ".\\Pink.bmp");
  EXPECT_EQ(win_ini_wallpaper(), pink_path());
  EXPECT_EQ(desktop_pixel(), kPink);
  hl::write_screenshot(std::string(TELVANA_TEST_DIR) + "/video_desktop_on.png");

  // Again: the saved size, the lock, the items, the desktop as it was.
  set_desktop_value("TileWallPaper", "1");
  commands.clear();
  hl::key_press(win::VK_INSERT);
  hl::advance();
  EXPECT_EQ(commands, (Commands{{CMD_RESIZE, pack(320, 240)},
                                {CMD_MOVE_ABOVE, pack(300, 500)},
                                {CMD_MOVE_ABOVE, pack(299, 493)}}));
  EXPECT_EQ(s.SpecialMode, 1);
  EXPECT_EQ(s.TvWidth, 320);
  EXPECT_EQ(s.TvHeight, 240);
  EXPECT_TRUE(Form7->Visible());
  EXPECT_EQ(Form7->BoundsRect().Bottom, 500);
  EXPECT_FALSE(Form1->SpecialMode1->Checked());
  EXPECT_EQ(locked_items_enabled(), std::vector<bool>(4, true));
  EXPECT_TRUE(s.Locked);
  EXPECT_EQ(Form1->LockedPanel1->Caption(), "Unlock &Panel");
  EXPECT_EQ(desktop_value("TileWallPaper"), "0");
  EXPECT_EQ(win_ini_wallpaper(), "");
  EXPECT_EQ(desktop_pixel(), before);
  EXPECT_TRUE(boxes.empty());
}

// The mend: no wallpaper was ever set through the suite (WIN.INI names
// none), so switching off gives back the background another program had
// set, not the pink picture; so does a restart that began with the mode on.
TEST_F(VideoDesktop, SwitchingOffGivesBackTheBackgroundSetBeforeAlsoAfterARestart) {
  copy_pink();
  const platform::Surface theirs = outside_background();
  hl::set_foreign_background(theirs);
  start_panel();
  Form1->SpecialMode1->Click();
  ASSERT_EQ(desktop_pixel(), kPink);
  Form1->SpecialMode1->Click();
  EXPECT_EQ(desktop_pixel(), theirs.row(100)[700]);
  EXPECT_EQ(desktop_pixel(900, 20), theirs.row(20)[900]);

  // On, then the panel closes: SpecialMode 0 is stored and the desktop stays pink.
  Form1->SpecialMode1->Click();
  Form1->Close();
  EXPECT_EQ(ini_value("SpecialMode"), "0");
  EXPECT_EQ(desktop_pixel(), kPink);

  // The next start begins in the mode: frame hidden, item unchecked, the
  // four items enabled, nothing of switching on done again.
  restart();
  PanelState& s = panel_state();
  EXPECT_EQ(s.SpecialMode, 0);
  EXPECT_FALSE(Form7->Visible());
  EXPECT_FALSE(Form1->SpecialMode1->Checked());
  EXPECT_EQ(locked_items_enabled(), std::vector<bool>(4, true));
  EXPECT_TRUE(s.Locked);
  EXPECT_EQ(desktop_pixel(), kPink);

  // Switching off with nothing saved in this run: the background from
  // before, and a video of the default size rather than 0 x 0.
  Form1->SpecialMode1->Click();
  EXPECT_EQ(desktop_pixel(), theirs.row(100)[700]);
  EXPECT_EQ(commands.front(), (Command{CMD_RESIZE, pack(320, 240)}));
  EXPECT_EQ(s.TvWidth, 320);
  EXPECT_EQ(s.TvHeight, 240);
  EXPECT_TRUE(Form7->Visible());
  EXPECT_EQ(s.SpecialMode, 1);
  EXPECT_FALSE(s.Locked);  // the start-up lock, flipped as the item flips it
  EXPECT_TRUE(boxes.empty());
}

// A wallpaper set through the suite before is applied again; one that has
// gone since, or the pink picture itself (left by a panel that did not
// shut down), gives back the desktop's own background instead.
TEST_F(VideoDesktop, TheRecordedWallpaperComesBackWhenItIsAPictureOfItsOwn) {
  copy_pink();
  const platform::Surface theirs = outside_background();
  hl::set_foreign_background(theirs);
  platform::Surface blue;
  blue.resize(1024, 768, 0x0000C0);
  ASSERT_TRUE(platform::write_bmp(folder + "/Blue.bmp", blue));
  start_panel();
  struct Case {
    std::string recorded;
    std::uint32_t shown_after;
  };
  for (const Case& c : {Case{folder + "/Blue.bmp", 0x0000C0}, Case{folder + "/Gone.bmp", theirs.row(100)[700]},
                        Case{pink_path(), theirs.row(100)[700]}, Case{".\\pink.BMP", theirs.row(100)[700]}}) {
    SCOPED_TRACE(c.recorded);
    ASSERT_TRUE(win::WritePrivateProfileStringA("Desktop", "Wallpaper", c.recorded.c_str(),
                                                (WindowsDirectory() + "/WIN.INI").c_str()));
    Form1->SpecialMode1->Click();
    EXPECT_EQ(panel_state().SavedWallpaper, c.recorded);
    EXPECT_EQ(desktop_pixel(), kPink);
    Form1->SpecialMode1->Click();
    EXPECT_EQ(desktop_pixel(), c.shown_after);
  }
}

TEST_F(VideoDesktop, WhilePreviewIsOnNothingHappens) {
  copy_pink();
  start_panel();
  panel_state().PreviewOn = true;
  const PanelState before = panel_state();
  SpecialMode1Click(nullptr);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(panel_state().SpecialMode, before.SpecialMode);
  EXPECT_EQ(panel_state().Locked, before.Locked);
  EXPECT_EQ(panel_state().TvWidth, 320);
  EXPECT_TRUE(Form7->Visible());
  EXPECT_FALSE(Form1->SpecialMode1->Checked());
  EXPECT_EQ(desktop_value("TileWallPaper"), "1");
  EXPECT_EQ(win_ini_wallpaper(), "(none)");
}

// Without ".\Pink.bmp" the changer keeps the name it had (none at program
// start), so the desktop keeps its own background; the mode is on all the same.
TEST_F(VideoDesktop, WithoutThePinkPictureTheModeIsOnWithTheDesktopAsItWas) {
  start_panel();
  const std::uint32_t before = desktop_pixel();
  Form1->SpecialMode1->Click();
  EXPECT_EQ(Form7->WallPaperChanger1->Filename(), "");
  EXPECT_EQ(desktop_pixel(), before);
  EXPECT_EQ(win_ini_wallpaper(), "");
  EXPECT_EQ(desktop_value("TileWallPaper"), "0");
  EXPECT_EQ(panel_state().SpecialMode, 0);
  EXPECT_EQ(commands.back(), (Command{CMD_RESIZE, 1026 * 65536 + 771}));
  EXPECT_FALSE(Form7->Visible());
}

// The video window gone: the message, and the mode on without the video
// enlarged.
TEST_F(VideoDesktop, WithoutTheVideoWindowTheModeIsOnWithTheMessage) {
  copy_pink();
  start_panel();
  win::DestroyWindow(panel_state().VideoWindow);
  Form1->SpecialMode1->Click();
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"\"MARVEX\" Not Found!"}));
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(panel_state().SpecialMode, 0);
  EXPECT_EQ(panel_state().TvWidth, 1026);
  EXPECT_FALSE(Form7->Visible());
  EXPECT_EQ(locked_items_enabled(), std::vector<bool>(4, false));
  EXPECT_EQ(desktop_pixel(), kPink);
}

}  // namespace
}  // namespace marvex_test
