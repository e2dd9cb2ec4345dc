// TWallPaperChanger on the headless display: its timer on the virtual
// clock, the file names it takes, and what a change writes and shows.
#include "forms_support.h"

#include "gdi/bmp.h"
#include "tests/test_support.h"

#include <forms/registry.h>
#include <forms/wallpaper.h>
#include <win/profile.h>
#include <win/system.h>

namespace forms_test {
namespace {

// Each test gets a private folder that serves as both the configuration home and the current
// directory, holding one small bitmap. Begin and finish events from the changer go into a shared
// log, so a test counts changes by its length, two entries for each. The two static helpers read a
// change's results back, one from the registry and one from the WIN.INI profile.
class WallPaper : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    m_config = std::make_unique<testing_support::ScopedEnv>("XDG_CONFIG_HOME", m_dir / "config");
    m_cwd = std::make_unique<testing_support::ScopedCwd>(m_dir.path());
    platform::Surface tile;
    tile.resize(2, 2);
    // Four distinct colours, row by row, so a screen pixel tells which place of the tile it came
    // from.
    tile.pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    ASSERT_TRUE(platform::write_bmp(m_dir / "Tile.bmp", tile));
    changer = new TWallPaperChanger(Application);
    changer->OnBeginChange = [this](TObject* s) { log.push_back(s == changer ? "begin" : "?"); };
    changer->OnFinishChange = [this](TObject* s) { log.push_back(s == changer ? "finish" : "?"); };
  }
  void TearDown() override {
    // Leaves the folder before the base class tears down; the member's own destructor would run
    // only afterwards.
    m_cwd.reset();
    FormsTest::TearDown();
  }
  static std::string desktop_value(const char* name) {
    TRegistry r;
    // Opened without creating the key, so a missing key reads "(no key)" while a missing value in
    // an existing key reads "".
    if (!r.OpenKey("\\Control Panel\\desktop", false)) return "(no key)";
    return r.ReadString(name);
  }
  static std::string recorded_wallpaper() {
    char windir[1024] = "", value[512] = "";
    win::GetWindowsDirectory(windir, sizeof windir);
    win::GetPrivateProfileStringA("Desktop", "Wallpaper", "(none)", value, sizeof value,
                                  (std::string(windir) + "/WIN.INI").c_str());
    return value;
  }

  // Declared before the two guards, so it is destroyed after them.
  testing_support::TempDir m_dir;
  std::unique_ptr<testing_support::ScopedEnv> m_config;
  std::unique_ptr<testing_support::ScopedCwd> m_cwd;
  TWallPaperChanger* changer = nullptr;
  std::vector<std::string> log;
};

TEST_F(WallPaper, StartsInactiveAtTheTimersIntervalAndTakesOnlyNamesOfFiles) {
  EXPECT_FALSE(changer->Active());
  EXPECT_FALSE(changer->Tiled());
  EXPECT_EQ(changer->Interval(), 1000u);
  EXPECT_EQ(changer->Filename(), "");
  EXPECT_FALSE(changer->timer()->Enabled());
  // The case differs from the file on disk, yet the name is accepted and kept as typed.
  changer->SetFilename(".\\tile.BMP");
  EXPECT_EQ(changer->Filename(), ".\\tile.BMP");
  changer->SetFilename(".\\Missing.bmp");
  EXPECT_EQ(changer->Filename(), ".\\tile.BMP");
  changer->SetFilename(".");  // a folder is no picture
  EXPECT_EQ(changer->Filename(), ".\\tile.BMP");
  changer->SetFilename("");
  EXPECT_EQ(changer->Filename(), "");
  hl::advance(3000);
  EXPECT_TRUE(log.empty());
}

TEST_F(WallPaper, WhileActiveEveryTickChangesTheWallpaper) {
  changer->SetFilename(".\\Tile.bmp");
  changer->SetInterval(500);
  changer->SetActive(true);
  EXPECT_TRUE(changer->timer()->Enabled());
  hl::advance(499);
  EXPECT_TRUE(log.empty());
  hl::advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "finish"}));
  // Two more ticks at 500 ms add four entries to the first two.
  hl::advance(1000);
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(recorded_wallpaper(), m_dir / "Tile.bmp");
  changer->SetActive(false);
  EXPECT_FALSE(changer->timer()->Enabled());
  hl::advance(2000);
  EXPECT_EQ(log.size(), 6u);
}

// The desktop key's values are written only when the key is there: the
// first change on a fresh store writes no "TileWallPaper" (the wallpaper
// call records the picture, which makes the key).
TEST_F(WallPaper, AChangeWritesTheDesktopKeyAndShowsThePicture) {
  changer->SetFilename(".\\Tile.bmp");
  changer->SetTiled(true);
  changer->Change();
  EXPECT_EQ(desktop_value("TileWallPaper"), "");
  // The registry holds the name as given, while WIN.INI holds the full path.
  EXPECT_EQ(desktop_value("Wallpaper"), ".\\Tile.bmp");
  EXPECT_EQ(recorded_wallpaper(), m_dir / "Tile.bmp");
  // The key exists by now, so this second change can write the tiling value.
  changer->Change();
  EXPECT_EQ(desktop_value("TileWallPaper"), "1");
  platform::Surface screen = hl::screenshot();
  EXPECT_EQ(screen.row(0)[0] & 0xFFFFFF, 0x102030u);
  // Row 301 and column 401 are both odd, which in a 2x2 tile laid from the corner is its last
  // pixel.
  EXPECT_EQ(screen.row(301)[401] & 0xFFFFFF, 0xA0B0C0u) << "not tiled";

  changer->SetTiled(false);
  changer->SetFilename("");
  changer->Change();
  EXPECT_EQ(desktop_value("TileWallPaper"), "0");
  EXPECT_EQ(desktop_value("Wallpaper"), "");
  EXPECT_EQ(recorded_wallpaper(), "");
  // Three direct changes log two entries each, without the timer ever being active.
  EXPECT_EQ(log.size(), 6u);
}

}  // namespace
}  // namespace forms_test
