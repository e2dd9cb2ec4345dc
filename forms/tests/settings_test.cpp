// Settings files and the registry as the form library reads and writes
// them: the integer rule as a table of texts, refused writes, string
// lengths, and keys opened without being made.
#include <forms/ini_file.h>
#include <forms/registry.h>

#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace forms;
using namespace testing_support;

namespace {

// Gives each test an empty directory of its own for the settings file and points XDG_CONFIG_HOME
// at it.
class Settings : public ::testing::Test {
protected:
  TempDir m_dir;
  // Must stay declared after m_dir: members are initialised in declaration order and this one uses
  // the directory's path. Destruction runs in reverse, so this object goes before the directory
  // does.
  ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir.path()};
  std::string ini() const { return m_dir / "MARVEX.INI"; }
};

struct IntCase {
  const char* text;  // nullptr: the key is missing
  std::int32_t expected;
};

// The default is -1, so a rejected text shows up as -1. "0x1A" gives 1 * 16 + 10 = 26, while
// "00012" stays 12 because a leading zero does not mean octal. Values too large for 32 bits give
// the default instead of wrapping: "0x100000000" would otherwise read as 0.
TEST_F(Settings, ReadIntegerTakesHexAfter0xAndDollarDecimalOtherwiseElseTheDefault) {
  const IntCase cases[] = {
      {"0x1A", 26},        {"0X1a", 26},          {"$1A", 26},   {"$ff", 255},     {"26", 26},
      {"-3", -3},          {"+7", 7},             {"0", 0},      {"00012", 12},    {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"0x", -1},          {"0X", -1},            {"$", -1},     {"0xG1", -1},     {"12ab", -1},
      {"1.5", -1},         {"abc", -1},           {"", -1},      {"2147483648", -1}, {"0x100000000", -1},
      {"$FFFFFFFF", -1},   {"0x7FFFFFFF", 2147483647}, {nullptr, -1},
  };
  TIniFile f(ini());
  for (const IntCase& c : cases) {
    // All rows share one key, so the nullptr row has to delete it or it would read the previous
    // row's text.
    if (c.text) f.WriteString("TV", "Value", c.text);
    else f.DeleteKey("TV", "Value");
    EXPECT_EQ(f.ReadInteger("TV", "Value", -1), c.expected) << "text: " << (c.text ? c.text : "(missing)");
  }
}

TEST_F(Settings, WritesAreDecimalAndReadBackThroughAFreshObject) {
  {
    TIniFile f(ini());
    f.WriteInteger("TV", "PanelLeft", 2000);
    f.WriteInteger("TV", "Delta", -15);
    f.WriteString("TV", "Station7", "Nova");
  }
  // Looks at the raw file, since a read through TIniFile would not show whether the number was
  // written in decimal.
  EXPECT_NE(read_file(ini()).value().find("PanelLeft=2000"), std::string::npos);
  EXPECT_NE(read_file(ini()).value().find("Delta=-15"), std::string::npos);
  TIniFile again(ini());
  // Section and key were written as "TV" and "PanelLeft"; lookup ignores case.
  EXPECT_EQ(again.ReadInteger("tv", "panelleft", 0), 2000);
  EXPECT_EQ(again.ReadString("TV", "Station7", ""), "Nova");
  EXPECT_EQ(again.ReadString("TV", "Station8", "none"), "none");
}

TEST_F(Settings, StringsAreReadUpTo2047Characters) {
  TIniFile f(ini());
  f.WriteString("TV", "Long", std::string(3000, 'a'));
  // A longer value is cut on reading and raises no error.
  EXPECT_EQ(f.ReadString("TV", "Long", "").size(), 2047u);
}

TEST_F(Settings, ARefusedWriteRaisesUnableToWriteWithTheFileNameAndKeepsEarlierKeys) {
  TIniFile f(ini());
  f.WriteString("TV", "First", "1");
  ASSERT_EQ(::chmod(ini().c_str(), 0444), 0);
  // Caught by hand because the message is checked as well as the type.
  try {
    f.WriteString("TV", "Second", "2");
    FAIL() << "the write should have been refused";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + ini());
  }
  EXPECT_THROW(f.WriteInteger("TV", "Third", 3), EIniFileException);
  ::chmod(ini().c_str(), 0644);
  EXPECT_EQ(f.ReadString("TV", "First", ""), "1");
  // The refused key must not be visible through the same object either.
  EXPECT_EQ(f.ReadString("TV", "Second", "missing"), "missing");
}

TEST_F(Settings, RegistryOpensOnlyExistingKeysWithoutCanCreate) {
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), win::HKEY_CURRENT_USER);
  // A key that does not exist is reported by the return value, and nothing is left open, so the
  // write below throws.
  EXPECT_FALSE(reg.OpenKey("\\Control Panel\\desktop", false));
  EXPECT_THROW(reg.WriteString("Wallpaper", "x.bmp"), ERegistryException);
  ASSERT_TRUE(reg.OpenKey("\\Control Panel\\desktop", true));
  reg.CloseKey();

  TRegistry again;
  // Succeeds without creating only because the first object made the key.
  ASSERT_TRUE(again.OpenKey("\\Control Panel\\desktop", false));
  again.WriteString("TileWallPaper", "0");
  again.WriteString("Wallpaper", ".\\Pink.bmp");
  again.CloseKey();

  win::HKEY k = nullptr;
  // Reads the value back through the registry functions themselves, to show that TRegistry writes
  // to the same store.
  ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Control Panel\\desktop", 0, win::KEY_READ, &k), 0);
  char value[64] = {};
  // Holds the buffer's size on the way in and the value's size on return.
  win::DWORD size = sizeof value;
  ASSERT_EQ(win::RegQueryValueExA(k, "Wallpaper", nullptr, nullptr, reinterpret_cast<win::BYTE*>(value), &size), 0);
  EXPECT_STREQ(value, ".\\Pink.bmp");
  win::RegCloseKey(k);

  // A path without the leading backslash goes below the key open now.
  TRegistry nested;
  // Only the full path was ever created, so this also shows that creating it made the parent key.
  ASSERT_TRUE(nested.OpenKey("\\Control Panel", false));
  ASSERT_TRUE(nested.OpenKey("desktop", false));
  EXPECT_EQ(nested.CurrentPath(), "Control Panel\\desktop");
  EXPECT_EQ(nested.ReadString("TileWallPaper"), "0");
}

}  // namespace
