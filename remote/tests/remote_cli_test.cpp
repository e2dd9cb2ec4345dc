// telvana-remote's grammar as a table: the action and argument each command
// line becomes, the lines that are refused with their message, and the
// status lines a script reads.
#include "remote_cli.h"

#include <gtest/gtest.h>

namespace telvana_remote {
namespace {

using marvex::RemoteAction;
using Words = std::vector<std::string>;

// Runs accepted lines through parse_request and checks the kind, action and argument that main
// would act on.
TEST(RemoteCli, CommandLinesBecomeActions) {
  struct Case {
    Words words;
    RemoteAction action;
    std::int32_t argument;
  };
  // The volume rows show both the scaling and the sign: "45" sets 450, while "+10" and "-5" become
  // steps of 100 and -50. "0" without a sign sets the volume to 0. The size rows cover the key
  // name in either case and the bare number.
  const Case cases[] = {
      {{"next"}, RemoteAction::NextStation, 0},
      {{"previous"}, RemoteAction::PreviousStation, 0},
      {{"station", "5"}, RemoteAction::Station, 5},
      {{"station", "100"}, RemoteAction::Station, 100},
      {{"volume", "45"}, RemoteAction::Volume, 450},
      {{"volume", "+10"}, RemoteAction::VolumeStep, 100},
      {{"volume", "-5"}, RemoteAction::VolumeStep, -50},
      {{"volume", "0"}, RemoteAction::Volume, 0},
      {{"mute"}, RemoteAction::Mute, 0},
      {{"unmute"}, RemoteAction::PreviousVolume, 0},
      {{"menu"}, RemoteAction::MenuCycle, 0},
      {{"menu-plus"}, RemoteAction::MenuPlus, 0},
      {{"full-video"}, RemoteAction::FullVideo, 0},
      {{"video-desktop"}, RemoteAction::VideoDesktop, 0},
      {{"preview-cell", "2"}, RemoteAction::PreviewCell, 2},
      {{"preview-cell", "0"}, RemoteAction::PreviewCell, 0},
      {{"size", "F8"}, RemoteAction::SizePreset, 8},
      {{"size", "f10"}, RemoteAction::SizePreset, 10},
      {{"size", "2"}, RemoteAction::SizePreset, 2},
      {{"quit"}, RemoteAction::Quit, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto r = parse_request(c.words, error);
    // ASSERT stops the test here on a refused line, because the checks below dereference the
    // result.
    ASSERT_TRUE(r) << c.words[0] << ": " << error;
    EXPECT_EQ(r->kind, Request::Kind::Action) << c.words[0];
    EXPECT_EQ(r->action, c.action) << c.words[0];
    EXPECT_EQ(r->argument, c.argument) << c.words[0];
  }
  // Snapshot, status and help stand outside the table because their kind is not Action, which the
  // loop demands of each row.
  std::string error;
  auto shot = parse_request({"snapshot", "shot.png"}, error);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->kind, Request::Kind::Snapshot);
  EXPECT_EQ(shot->file, "shot.png");
  EXPECT_EQ(parse_request({"status"}, error)->kind, Request::Kind::Status);
  EXPECT_EQ(parse_request({"--help"}, error)->kind, Request::Kind::Help);
}

// The messages are compared whole, so rewording one in parse_request or needs_words means editing
// its row here.
TEST(RemoteCli, BadLinesAreRefusedWithOneClearLine) {
  struct Case {
    Words words;
    const char* message;
  };
  // Several rows sit just past a limit: stations 0 and 101, volume 101, step +101, cell 5, keys F1
  // and F11. "5x" and "+" test whole_number, for trailing text and for a sign without digits, and
  // the empty volume argument must be refused as well.
  const Case cases[] = {
      {{}, "no action given (see --help)"},
      {{"rewind"}, "unknown action 'rewind' (see --help)"},
      {{"station"}, "'station' needs an argument (see --help)"},
      {{"next", "2"}, "too many arguments for 'next' (see --help)"},
      {{"station", "0"}, "'0' is not a station number 1..100"},
      {{"station", "101"}, "'101' is not a station number 1..100"},
      {{"station", "5x"}, "'5x' is not a station number 1..100"},
      {{"station", "+"}, "'+' is not a station number 1..100"},
      {{"volume", "101"}, "'101' is not a volume 0..100 or a change such as +10 or -5"},
      {{"volume", "+101"}, "'+101' is not a volume 0..100 or a change such as +10 or -5"},
      {{"volume", ""}, "'' is not a volume 0..100 or a change such as +10 or -5"},
      {{"preview-cell", "5"}, "'5' is not a preview cell 1..4, or 0 to rotate again"},
      {{"size", "F11"}, "'F11' is not a size key F2..F10"},
      {{"size", "F1"}, "'F1' is not a size key F2..F10"},
      {{"snapshot"}, "'snapshot' needs an argument (see --help)"},
  };
  for (const Case& c : cases) {
    // A fresh string for each row keeps an earlier message from passing for this one.
    std::string error;
    // The first row has no words at all, so words[0] may be read only after the empty check.
    EXPECT_FALSE(parse_request(c.words, error)) << (c.words.empty() ? "" : c.words[0]);
    EXPECT_EQ(error, c.message);
  }
}

// Compares the entire text, since scripts depend on the order and spelling of the lines.
TEST(RemoteCli, StatusLinesNameTheModeThatGoverns) {
  // The fields are station, band, volume and mode, in that order. Full video is the only window
  // mode set, so it names the mode line, while on-top and locked appear on lines of their own.
  Status s{5, 1, 450, marvex::kModeFullVideo | marvex::kModeOnTop | marvex::kModeLocked};
  EXPECT_EQ(format_status(s),
            "station 5\nband cable\nvolume 450\nmuted no\nmode full-video\npanel shown\non-top yes\nlocked yes\n");
  // The opposite case: the flags that were clear above are set and the others clear, so the two
  // statuses together show both answers of each yes/no line.
  s = {12, 0, 0, marvex::kModeMuted | marvex::kModePanelHidden | marvex::kModePreview};
  EXPECT_EQ(format_status(s),
            "station 12\nband antenna\nvolume 0\nmuted yes\nmode preview\npanel hidden\non-top no\nlocked no\n");
}

}  // namespace
}  // namespace telvana_remote
