// Load and Save of the station table against real settings files in a
// fresh folder: what the grid would show, and the keys left in the file in
// the order they were first written.
#include "station_table.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace listora {
namespace {

using test::TempFolder;
using ::testing::ElementsAreArray;

// The non-empty rows of a table, as "name|channel|logo".
std::vector<std::string> shown(const Rows& rows) {
  std::vector<std::string> out;
  for (const Row& r : rows)
    if (!r.name.empty() || !r.channel.empty() || !r.logo.empty()) out.push_back(r.name + "|" + r.channel + "|" + r.logo);
  return out;
}

// The nine keys one station writes, with its suffix and values.
std::vector<std::string> station_keys(const std::string& s, const std::string& name, const std::string& logo) {
  // The suffix ends seven key names and is itself the value of the last two. It is text, so "05"
  // gives Station05 and CurChannel=05.
  return {"Station" + s + "=" + name, "Image" + s + "=" + logo, "Volume" + s + "=500",
          "Brightness" + s + "=100",  "Contrast" + s + "=100",  "Color" + s + "=100",
          "ColorTemp" + s + "=0",     "CurrentChannel=" + s,    "CurChannel=" + s};
}

// The entries are out of slot order and probe the edges: slots 100 and 101 lie on either side of
// the band border, 200 is cable channel 100, slot 5 has a logo but an empty name, 10 and 55 have
// no logo, Image100 has spaces before and inside its text, and Station1 stands in another section.
constexpr const char* kFixture =
    "[TV]\n"
    "CurChannel=3\n"
    "Station55=Nova\n"
    "Station3=CT1\n"
    "Image3=4\n"
    "Station5=\n"
    "Image5=9\n"
    "Station10=Prima\n"
    "Station7=Markiza\n"
    "Image7=0x1A\n"
    "Station100=Last\n"
    "Image100=  logo  text\n"
    "Station107=Cable7\n"
    "Image107=2\n"
    "Station101=Cable1\n"
    "Station200=Cable100\n"
    "Image200=abc\n"
    "[Other]\n"
    "Station1=NotTV\n";

TEST(Load, PacksTheBandsNamedSlotsIntoRowsInSlotOrder) {
  TempFolder folder;
  folder.write_settings(kFixture);

  // Slot 5 is missing because its name is empty, even though it has a logo. The spaces in front of
  // Image100's text are dropped and those inside it stay.
  EXPECT_THAT(shown(load_band(Band::Antenna)),
              ElementsAreArray({"CT1|3|4", "Markiza|7|0x1A", "Prima|10|", "Nova|55|", "Last|100|logo  text"}));
  EXPECT_THAT(shown(load_band(Band::Cable)), ElementsAreArray({"Cable1|1|", "Cable7|7|2", "Cable100|100|abc"}));
}

TEST(Load, MissingFileOrEmptySectionGivesEmptyRows) {
  TempFolder folder;
  EXPECT_TRUE(shown(load_band(Band::Antenna)).empty());
  folder.write_settings("[TV]\nWidth=320\n[Other]\nStation1=x\n");
  EXPECT_TRUE(shown(load_band(Band::Cable)).empty());
  EXPECT_TRUE(shown(load_band(Band::Antenna)).empty());
}

TEST(Load, KeepsLongValuesUpTo2047Characters) {
  TempFolder folder;
  std::string name(3000, 'n');
  folder.write_settings("[TV]\nStation1=" + name + "\n");
  Rows rows = load_band(Band::Antenna);
  EXPECT_EQ(rows[0].name, std::string(2047, 'n'));
}

// One save and the file it must leave. An empty keys list means that the file must have no lines
// at all, not even the section header.
struct SaveCase {
  const char* label;
  Band band;
  std::vector<Row> rows;  // from row 1 down
  std::vector<std::string> keys;  // [TV] lines of the file afterwards
};

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class SaveKeys : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveKeys, WritesTheRowsKeysInOrder) {
  TempFolder folder;
  const SaveCase& c = GetParam();
  Rows rows;
  // Rows beyond those of the case stay empty, and Save passes over rows without a name.
  for (std::size_t i = 0; i < c.rows.size(); ++i) rows[i] = c.rows[i];

  SaveResult result = save_rows(c.band, rows);

  EXPECT_EQ(result.status, SaveResult::Status::Saved);
  EXPECT_EQ(result.message, "All definitions SAVED.");
  std::vector<std::string> expected;
  if (!c.keys.empty()) expected = concat({{"[TV]"}, c.keys});
  EXPECT_THAT(folder.settings_lines(), ElementsAreArray(expected));
}

// An antenna channel goes into the key names as it is typed, so "05" gives Station05, an empty one
// gives a bare Station, and 250 is accepted. A cable channel is read as a number and raised by
// 100, so "05" gives 105. Two rows on one channel write the same keys, and the second row's values
// remain. The labels become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveKeys,
    ::testing::Values(
        SaveCase{"CableChannel7WritesSlot107", Band::Cable, {{"Sport", "7", "3"}}, station_keys("107", "Sport", "3")},
        SaveCase{"AntennaChannel7WritesSlot7", Band::Antenna, {{"Sport", "7", "3"}}, station_keys("7", "Sport", "3")},
        SaveCase{"AntennaKeepsLeadingZeros", Band::Antenna, {{"Zero", "05", "1"}}, station_keys("05", "Zero", "1")},
        SaveCase{"CableDropsLeadingZeros", Band::Cable, {{"Zero", "05", "1"}}, station_keys("105", "Zero", "1")},
        SaveCase{"AntennaEmptyChannelWritesBareKeys", Band::Antenna, {{"Nameless", "", ""}},
                 station_keys("", "Nameless", "")},
        SaveCase{"AntennaChannelOutOfRangeIsKept", Band::Antenna, {{"Far", "250", "x"}}, station_keys("250", "Far", "x")},
        SaveCase{"RowsWithoutNameAreSkipped", Band::Antenna,
                 {{"", "1", "1"}, {"Two", "2", "0x1A"}, {"", "3", ""}, {"Four", "4", ""}},
                 concat({{"Station2=Two", "Image2=0x1A", "Volume2=500", "Brightness2=100", "Contrast2=100",
                          "Color2=100", "ColorTemp2=0", "CurrentChannel=4", "CurChannel=4"},
                         {"Station4=Four", "Image4=", "Volume4=500", "Brightness4=100", "Contrast4=100",
                          "Color4=100", "ColorTemp4=0"}})},
        SaveCase{"TwoRowsWithOneChannelLeaveTheLaterValues", Band::Cable, {{"First", "7", "1"}, {"Second", "7", "2"}},
                 station_keys("107", "Second", "2")},
        SaveCase{"NoNamedRowsWritesNothing", Band::Cable, {{"", "7", "1"}}, {}}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.label); });

TEST(Save, OverwritesOtherKeysInPlaceAndKeepsTheRest) {
  TempFolder folder;
  folder.write_settings("[TV]\nPanelTop=5\nVolume7=900\nCurChannel=150\nStation8=Old\n");
  Rows rows;
  rows[0] = {"New", "7", "2"};
  ASSERT_EQ(save_rows(Band::Antenna, rows).status, SaveResult::Status::Saved);
  // Volume7 and CurChannel keep their lines and get new values, 900 to 500 and 150 to 7; the seven
  // missing keys are added at the end in the order Save writes them.
  EXPECT_THAT(folder.settings_lines(),
              ElementsAreArray({"[TV]", "PanelTop=5", "Volume7=500", "CurChannel=7", "Station8=Old", "Station7=New",
                                "Image7=2", "Brightness7=100", "Contrast7=100", "Color7=100", "ColorTemp7=0",
                                "CurrentChannel=7"}));
}

TEST(Save, WhatWasSavedLoadsBackInTheOtherBandsSlots) {
  TempFolder folder;
  Rows rows;
  rows[0] = {"B", "40", "9"};
  rows[1] = {"A", "2", ""};
  ASSERT_EQ(save_rows(Band::Cable, rows).status, SaveResult::Status::Saved);
  // Load goes by slot, so A in 102 comes before B in 140, whatever the order of the rows saved.
  EXPECT_THAT(shown(load_band(Band::Cable)), ElementsAreArray({"A|2|", "B|40|9"}));
  EXPECT_TRUE(shown(load_band(Band::Antenna)).empty());
}

TEST(Save, CableChannelThatIsNoIntegerStopsAfterTheEarlierRows) {
  // Only decimal digits with an optional sign pass: a trailing letter, empty text, either
  // hexadecimal form, a leading space and 2147483648, one above the largest 32-bit integer, are
  // refused.
  for (const char* bad : {"7a", "", "$10", "0x10", " 7", "2147483648"}) {
    SCOPED_TRACE(bad);
    TempFolder folder;
    Rows rows;
    rows[0] = {"One", "1", "1"};
    rows[1] = {"Two", bad, "2"};
    rows[2] = {"Three", "3", "3"};
    SaveResult result = save_rows(Band::Cable, rows);
    EXPECT_EQ(result.status, SaveResult::Status::InvalidInteger);
    EXPECT_EQ(result.message, "'" + std::string(bad) + "' is not a valid integer value");
    // Each row is checked when its turn comes, not ahead of the save, so One is in the file
    // already and Three never gets there.
    EXPECT_THAT(folder.settings_lines(), ElementsAreArray(concat({{"[TV]"}, station_keys("101", "One", "1")})));
  }
}

TEST(Save, CableChannelTakesSignAndFullRange) {
  // The sum with 100 may leave the 32-bit range: 2147483647 gives 2147483747, so it has to be
  // formed in a wider type. Negative channels are added the same way, -5 giving 95.
  struct { const char* channel; const char* suffix; } cases[] = {
      {"+7", "107"}, {"-5", "95"}, {"007", "107"}, {"2147483647", "2147483747"}, {"-2147483648", "-2147483548"}};
  for (const auto& c : cases) {
    std::string suffix;
    EXPECT_TRUE(slot_suffix(Band::Cable, c.channel, suffix)) << c.channel;
    EXPECT_EQ(suffix, c.suffix) << c.channel;
  }
}

TEST(Save, ReadOnlyFileRefusesTheFirstWriteAndStaysUnchanged) {
  TempFolder folder;
  const std::string before = "[TV]\nStation1=Old\n";
  folder.write_settings(before);
  ASSERT_EQ(chmod(folder.settings().c_str(), 0444), 0);
  Rows rows;
  rows[0] = {"New", "1", "1"};
  rows[1] = {"Other", "2", "2"};

  SaveResult result = save_rows(Band::Antenna, rows);

  EXPECT_EQ(result.status, SaveResult::Status::WriteRefused);
  EXPECT_EQ(result.message, "Unable to write to .\\MARVEX.INI");
  EXPECT_EQ(folder.read_settings(), before);
}

// Texts that would break the file's lines are refused by the system; Save
// stops there, keeping the rows before and writing nothing after.
TEST(Save, RefusedWriteMidwayKeepsTheKeysWrittenBefore) {
  // The kept list is what the bad row leaves behind. Its name is written first, so a bad name or a
  // channel that spoils the key name leaves nothing, while a bad logo comes after Station2=Two is
  // already stored.
  struct { const char* label; Row row; std::vector<std::string> kept; } cases[] = {
      {"line break in the name", {"Two\nLines", "2", "1"}, {}},
      {"equals sign in the channel", {"Two", "2=3", "1"}, {}},
      {"line break in the logo", {"Two", "2", "1\r\n[X]"}, {"Station2=Two"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    Rows rows;
    rows[0] = {"One", "1", "1"};
    rows[1] = c.row;
    rows[2] = {"Three", "3", "3"};
    SaveResult result = save_rows(Band::Antenna, rows);
    EXPECT_EQ(result.status, SaveResult::Status::WriteRefused);
    EXPECT_EQ(result.message, "Unable to write to .\\MARVEX.INI");
    EXPECT_THAT(folder.settings_lines(), ElementsAreArray(concat({{"[TV]"}, station_keys("1", "One", "1"), c.kept})));
  }
}

// Load reads at most 2047 characters of a text: a longer one is cut, and
// its key is named so that the user can be told before a Save writes the
// cut text back.
TEST(LoadLimits, TextsLongerThanLoadReadsAreCutAndNamed) {
  // A text of 2047 is still read whole; 2048 is the first length that is cut, and its key is
  // reported. The last case cuts both texts of one slot and reports the name's key before the
  // logo's.
  struct Case {
    std::size_t name_length, logo_length;
    std::size_t loaded_name;
    std::vector<std::string> cut;
  };
  const Case cases[] = {
      {2046, 1, 2046, {}},
      {2047, 1, 2047, {}},
      {2048, 1, 2047, {"Station4"}},
      {5000, 3000, 2047, {"Station4", "Image4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name_length);
    TempFolder folder;
    folder.write_settings("[TV]\nStation4=" + std::string(c.name_length, 'n') + "\nImage4=" +
                          std::string(c.logo_length, '7') + "\nStation6=Short\n");
    std::vector<std::string> cut;
    Rows rows = load_band(Band::Antenna, folder.settings().c_str(), &cut);
    EXPECT_EQ(rows[0].name.size(), c.loaded_name);
    EXPECT_EQ(rows[1].name, "Short");
    EXPECT_EQ(cut, c.cut);
    // A message exists exactly when something was cut, so a caller can tell from the text whether
    // there is anything to show.
    EXPECT_EQ(cut_message(cut).empty(), c.cut.empty());
  }
}

}  // namespace
}  // namespace listora
