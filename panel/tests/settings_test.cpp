// The panel's settings keys: what start-up, station change, Save Settings
// and close read and write, in order, and how stored values out of their
// limits are met.
#include "recording_settings.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using marvex::ShutdownSettings;
using marvex::StationValues;
using marvex_test::RecordingSettings;
using Strings = std::vector<std::string>;

// Checks the settings functions against an in-memory store that logs each access, so both the
// values and the order of keys are compared. Stored texts go in through set(), the function under
// test reads or writes them, and the log is then compared as a whole. Reports collects the
// messages about values outside their limits. The last test covers cutting text to a buffer size.
struct Reports {
  Strings messages;
  marvex::ErrorReport fn() {
    // The returned function keeps a pointer to this object, so the Reports must outlive the call
    // it is passed to.
    return [this](const std::string& m) { messages.push_back(m); };
  }
};

TEST(StartupSettings, ReadsItsKeysInOrderWithDefaults) {
  RecordingSettings file;
  Reports reports;
  marvex::StartupSettings s = marvex::read_startup_settings(file, reports.fn());
  // Comparing the whole log also proves that no further key is read. Height comes before Width,
  // unlike the order of the checks below.
  EXPECT_EQ(file.log, (Strings{"read TV/PanelTop", "read TV/PanelLeft", "read TV/CurChannel", "read TV/Run",
                               "read TV/TTX", "read TV/Height", "read TV/Width", "read TV/SpecialMode",
                               "read TV/Design"}));
  EXPECT_EQ(s.panel_top, 0);
  EXPECT_EQ(s.panel_left, 0);
  EXPECT_EQ(s.current_slot, 1);  // no CurChannel: slot 1
  EXPECT_EQ(s.run, "");
  EXPECT_EQ(s.width, 320);
  EXPECT_EQ(s.height, 240);
  EXPECT_EQ(s.special_mode, 0);
  EXPECT_EQ(s.design, 0);
  EXPECT_TRUE(reports.messages.empty());
}

TEST(StartupSettings, TakesStoredValues) {
  RecordingSettings file;
  file.set("PanelTop", "600");
  file.set("PanelLeft", "-20");
  file.set("Run", "./vexel");
  file.set("TTX", "teletext");
  file.set("Width", "311");
  file.set("Height", "233");
  file.set("SpecialMode", "1");
  file.set("Design", "3");
  // No report function is needed here, since the stored Design is within its limits.
  marvex::StartupSettings s = marvex::read_startup_settings(file, nullptr);
  EXPECT_EQ(s.panel_top, 600);
  EXPECT_EQ(s.panel_left, -20);
  EXPECT_EQ(s.run, "./vexel");
  EXPECT_EQ(s.ttx, "teletext");
  EXPECT_EQ(s.width, 311);
  EXPECT_EQ(s.height, 233);
  EXPECT_EQ(s.special_mode, 1);
  EXPECT_EQ(s.design, 3);
}

// A slot outside 1..200 would start the video client without a channel it
// accepts: the panel starts on slot 1 instead.
TEST(StartupSettings, CurChannelOutsideTheTableStartsOnSlotOne) {
  struct Case {
    const char* stored;
    int slot;
  };
  // The table tries both ends of the range and the first value beyond each: 200 is kept, 201 and 0
  // become 1. The recording store cannot parse "junk" and answers with the caller's default.
  for (const Case& c : std::vector<Case>{{"1", 1}, {"100", 100}, {"105", 105}, {"200", 200}, {"0", 1},
                                         {"201", 1}, {"-3", 1}, {"junk", 1}}) {
    RecordingSettings file;
    file.set("CurChannel", c.stored);
    Reports reports;
    EXPECT_EQ(marvex::read_startup_settings(file, reports.fn()).current_slot, c.slot) << "CurChannel=" << c.stored;
  }
}

TEST(StartupSettings, DesignOutsideAByteIsReportedAndZeroUsed) {
  struct Case {
    const char* stored;
    int design;
    bool reported;
  };
  // 255 is the last value taken and 256 the first refused. The message must name the key with its
  // stored value as well as the allowed range.
  for (const Case& c : std::vector<Case>{{"0", 0, false}, {"255", 255, false}, {"4", 4, false},
                                         {"256", 0, true}, {"-1", 0, true}}) {
    RecordingSettings file;
    file.set("Design", c.stored);
    Reports reports;
    EXPECT_EQ(marvex::read_startup_settings(file, reports.fn()).design, c.design) << "Design=" << c.stored;
    // Stops the test on a wrong count, so that messages[0] below is not read from an empty list.
    ASSERT_EQ(reports.messages.size(), c.reported ? 1u : 0u) << "Design=" << c.stored;
    if (c.reported) {
      EXPECT_NE(reports.messages[0].find(std::string("Design=") + c.stored), std::string::npos) << reports.messages[0];
      EXPECT_NE(reports.messages[0].find("0..255"), std::string::npos) << reports.messages[0];
    }
  }
}

TEST(StationValues, ReadsTheSlotsKeysInOrder) {
  RecordingSettings file;
  // The values are stored in another order than the one expected in the log, so the log shows the
  // order of the function's reads.
  file.set("Volume105", "1500");
  file.set("Brightness105", "120");
  file.set("Contrast105", "90");
  file.set("ColorTemp105", "5");
  file.set("Color105", "-7");
  StationValues v = marvex::read_station_values(file, 105, nullptr);
  EXPECT_EQ(file.log, (Strings{"read TV/Volume105", "read TV/Brightness105", "read TV/Contrast105",
                               "read TV/ColorTemp105", "read TV/Color105"}));
  // The sliders clamp volume and the picture values; they arrive unchanged here.
  EXPECT_EQ(v.volume, 1500);
  EXPECT_EQ(v.brightness, 120);
  EXPECT_EQ(v.contrast, 90);
  EXPECT_EQ(v.color_temp, 5);
  EXPECT_EQ(v.color, -7);
}

TEST(StationValues, ColorTempOutsideAByteIsReportedAndZeroUsed) {
  RecordingSettings file;
  file.set("ColorTemp7", "256");
  Reports reports;
  // The slot's other keys are missing and take their defaults without a report, so exactly one
  // message is expected.
  EXPECT_EQ(marvex::read_station_values(file, 7, reports.fn()).color_temp, 0);
  ASSERT_EQ(reports.messages.size(), 1u);
  EXPECT_NE(reports.messages[0].find("ColorTemp7=256"), std::string::npos) << reports.messages[0];
}

TEST(SaveSettings, WritesTheSlotsKeysInOrder) {
  RecordingSettings file;
  // The values are given by position: volume, brightness, contrast, colour temperature, colour.
  // Reordering the fields of StationValues would silently send 2 and 17 to the wrong keys.
  marvex::write_station_settings(file, 150, "Nova Sport", StationValues{995, 200, 0, 2, 17});
  EXPECT_EQ(file.log, (Strings{"write TV/Station150=Nova Sport", "write TV/Volume150=995",
                               "write TV/Brightness150=200", "write TV/Contrast150=0", "write TV/ColorTemp150=2",
                               "write TV/Color150=17"}));
}

TEST(SaveSettings, ARefusedWriteStopsAtThatKey) {
  RecordingSettings file;
  // The store throws before it logs or keeps the refused value. The three keys before Contrast5
  // therefore stay written, nothing is rolled back, and ColorTemp5 and Color5 are never tried.
  file.refuse_key = "Contrast5";
  EXPECT_THROW(marvex::write_station_settings(file, 5, "A", StationValues{1, 2, 3, 0, 4}), std::runtime_error);
  EXPECT_EQ(file.writes(), (Strings{"write TV/Station5=A", "write TV/Volume5=1", "write TV/Brightness5=2"}));
}

TEST(Shutdown, WritesThePanelKeysInOrder) {
  RecordingSettings file;
  // Also given by position; each of the six values is different, so two swapped fields would show
  // in the log.
  marvex::write_shutdown_settings(file, ShutdownSettings{340, 2000, 1, 2, 105, 1000});
  EXPECT_EQ(file.log, (Strings{"write TV/PanelTop=340", "write TV/PanelLeft=2000", "write TV/SpecialMode=1",
                               "write TV/Design=2", "write TV/CurChannel=105", "write TV/CurrentVolume=1000"}));
}

TEST(ShellBuffers, KeepWhatTheBufferHoldsAndNoHalfCharacters) {
  // The size counts the terminating zero, so a buffer of 144 holds 143 bytes of text: 143 pass
  // whole and 150 are cut to 143.
  EXPECT_EQ(marvex::fit_buffer(std::string(143, 'a'), 144), std::string(143, 'a'));
  EXPECT_EQ(marvex::fit_buffer(std::string(150, 'a'), 144), std::string(143, 'a'));
  // "é" is two bytes; the one that would end at byte 143 is dropped whole.
  std::string text = std::string(142, 'a') + "é";
  EXPECT_EQ(marvex::fit_buffer(text, 144), std::string(142, 'a'));
  // 141 + 2 = 143 bytes just fit, so here the two-byte character is kept.
  EXPECT_EQ(marvex::fit_buffer(std::string(141, 'a') + "é", 144), std::string(141, 'a') + "é");
}

}  // namespace
