// The station table: what start-up reads, which slots each band lists, and
// which slot and list item a name stands for.
#include "recording_settings.h"
#include "station_table.h"

#include <gtest/gtest.h>

namespace {

using marvex::ListItem;
using marvex::StationTable;
using marvex_test::RecordingSettings;
using Strings = std::vector<std::string>;

// Fills a StationTable, either through load() from in-memory settings that log each read or
// directly with set_slot(), and checks the lists and lookups it gives. Slots 1 to 100 form the
// antenna band and 101 to 200 the cable band; the bool passed to band_items() and find_in_band()
// is true for cable. The last two tests check free functions that need no table.
Strings names(const std::vector<ListItem>& items) {
  Strings out;
  for (const auto& i : items) out.push_back(i.name);
  return out;
}

TEST(StationTable, ReadsNameThenLogoForEverySlotInOrder) {
  RecordingSettings file;
  StationTable table;
  table.load(file, nullptr);
  // 200 slots with two reads each. Slot n's name is entry 2 * (n - 1) and its logo the next one,
  // so slot 200 is at 398 and 399.
  ASSERT_EQ(file.log.size(), 400u);
  EXPECT_EQ(file.log[0], "read TV/Station1");
  EXPECT_EQ(file.log[1], "read TV/Image1");
  EXPECT_EQ(file.log[2], "read TV/Station2");
  EXPECT_EQ(file.log[398], "read TV/Station200");
  EXPECT_EQ(file.log[399], "read TV/Image200");
}

TEST(StationTable, EachBandListsItsNamedSlotsInSlotOrder) {
  RecordingSettings file;
  // Slot 9 is set before slot 4, so the expected order can only come from the slot numbers. Slots
  // 100 and 101 stand on either side of the band boundary.
  file.set("Station9", "Nine");
  file.set("Station4", "Four");
  file.set("Image4", "3");
  file.set("Station5", "");  // empty name: no station, even with a logo
  file.set("Image5", "2");
  file.set("Station100", "Hundred");
  file.set("Station101", "Cable One");
  file.set("Station150", "Cable Fifty");
  file.set("Image150", "9");
  StationTable table;
  table.load(file, nullptr);

  std::vector<ListItem> antenna = table.band_items(false);
  EXPECT_EQ(names(antenna), (Strings{"Four", "Nine", "Hundred"}));
  EXPECT_EQ(antenna[0].logo, 3);
  std::vector<ListItem> cable = table.band_items(true);
  EXPECT_EQ(names(cable), (Strings{"Cable One", "Cable Fifty"}));
  EXPECT_EQ(cable[1].logo, 9);
  EXPECT_EQ(table.slot(5).logo, 2);  // the slot keeps its logo though it is not listed
}

TEST(StationTable, LoadEmptiesWhatAnEarlierLoadLeft) {
  RecordingSettings file;
  file.set("Station3", "Old");
  StationTable table;
  table.load(file, nullptr);
  file.values.clear();
  // The same table is loaded again from settings that no longer hold Station3; a load that skipped
  // missing keys would still list "Old".
  table.load(file, nullptr);
  EXPECT_TRUE(table.band_items(false).empty());
}

TEST(StationTable, LogoOutsideSixteenBitsIsReportedAndZeroUsed) {
  RecordingSettings file;
  file.set("Station7", "Seven");
  // 65536 is one more than 16 bits hold and 65535 is the largest value that fits. Cutting 65536 or
  // -1 to 16 bits would give 0 or 65535, and only the reports show that the value was refused.
  file.set("Image7", "65536");
  file.set("Station8", "Eight");
  file.set("Image8", "65535");
  file.set("Station9", "Nine");
  file.set("Image9", "-1");
  Strings reports;
  StationTable table;
  table.load(file, [&](const std::string& m) { reports.push_back(m); });
  EXPECT_EQ(table.slot(7).logo, 0);
  EXPECT_EQ(table.slot(8).logo, 65535);
  EXPECT_EQ(table.slot(9).logo, 0);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Image7=65536"), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("Image9=-1"), std::string::npos) << reports[1];
  EXPECT_EQ(table.slot(7).name, "Seven");  // the station itself stays
}

TEST(StationTable, ANameStandsForTheFirstSlotOfItsBand) {
  StationTable table;
  table.set_slot(4, {"Twin", 1});
  table.set_slot(9, {"Twin", 2});
  table.set_slot(104, {"Twin", 3});
  table.set_slot(112, {"Twelve", 0});
  // Slots 4 and 9 share the name, and the lower wins; slot 104 is found only when the cable band
  // is asked for. Slots count from 1, which leaves 0 free to mean not found.
  EXPECT_EQ(table.find_in_band("Twin", false), 4);
  EXPECT_EQ(table.find_in_band("Twin", true), 104);
  EXPECT_EQ(table.find_in_band("Twelve", true), 112);
  EXPECT_EQ(table.find_in_band("Twelve", false), 0);
  EXPECT_EQ(table.find_in_band("twin", false), 0);  // case counts
  EXPECT_EQ(table.find_in_band("", false), 0);      // never an empty slot
}

TEST(StationList, StartUpSelectsTheLastDuplicateAndQuickEntryTheFirst) {
  Strings items{"One", "Twin", "Two", "Twin"};
  // List positions count from 0, so here a missing name gives -1, not 0 as in the table's lookup.
  EXPECT_EQ(marvex::last_item_named(items, "Twin"), 3);
  EXPECT_EQ(marvex::first_item_named(items, "Twin"), 1);
  EXPECT_EQ(marvex::last_item_named(items, "None"), -1);
  EXPECT_EQ(marvex::first_item_named(items, "None"), -1);
}

TEST(Bands, ChannelNumbers) {
  EXPECT_EQ(marvex::channel_of(1), 1);
  // 100 is the last antenna slot and keeps its number; 101 starts the cable band again at channel
  // 1.
  EXPECT_EQ(marvex::channel_of(100), 100);
  EXPECT_EQ(marvex::channel_of(101), 1);
  EXPECT_EQ(marvex::channel_of(112), 12);
  EXPECT_FALSE(marvex::is_cable_slot(100));
  EXPECT_TRUE(marvex::is_cable_slot(101));
}

}  // namespace
