// The dialogs' plain logic: the presets file's lines and fields, the size
// dialog's 4:3 height, and the about box's release label.
#include "presets.h"
#include "release_label.h"
#include "tv_size.h"

#include <gtest/gtest.h>

namespace {

using namespace marvex;
using Strings = std::vector<std::string>;

TEST(PresetLines, LineEndsAndFields) {
  EXPECT_EQ(split_preset_lines(""), Strings{});
  EXPECT_EQ(split_preset_lines("a\r\nb\r\n"), (Strings{"a", "b"}));
  EXPECT_EQ(split_preset_lines("a\nb\rc"), (Strings{"a", "b", "c"}));  // LF, CR, no end at all
  EXPECT_EQ(split_preset_lines("a\r\n\r\nb"), (Strings{"a", "", "b"}));
  // Every line gets its own end, the last one too, so a final empty entry survives being split
  // again.
  EXPECT_EQ(join_preset_lines({"a", ""}), "a\r\n\r\n");

  // Name, brightness and contrast each take the text before the next comma, and whatever remains
  // is the colour. So "NoComma" is all colour with an empty name, and "a,1,2,3,4" leaves "3,4"
  // there.
  struct Case {
    const char* line;
    Strings fields;  // name, brightness, contrast, colour
  } cases[] = {
      {"Evening,120,95,110", {"Evening", "120", "95", "110"}},
      {"NoComma", {"", "", "", "NoComma"}},
      {"Two,1", {"Two", "", "", "1"}},
      {",1,2,3", {"", "1", "2", "3"}},
      {"a,1,2,3,4", {"a", "1", "2", "3,4"}},
  };
  for (const Case& c : cases) {
    PresetFields f = split_preset(c.line);
    EXPECT_EQ((Strings{f.name, f.brightness, f.contrast, f.color}), c.fields) << c.line;
    EXPECT_EQ(preset_name(c.line), c.fields[0]) << c.line;
  }
}

// With 66 lines fill returns false, yet the surplus stays: after entry 0 is cleared, 65 lines up
// to P65 are still there to write back.
TEST(PresetLines, TheTableKeepsWhatItCannotHold) {
  PresetTable t;
  Strings lines;
  for (int i = 0; i < 66; ++i) lines.push_back("P" + std::to_string(i));
  EXPECT_FALSE(t.fill(lines));
  t.clear_entry(0);
  Strings written = t.used_entries();
  EXPECT_EQ(written.size(), 65u);
  EXPECT_EQ(written.front(), "P1");
  EXPECT_EQ(written.back(), "P65");
  t.reset();
  EXPECT_TRUE(t.fill({"A"}));
  // An unused entry reads as "!!!".
  EXPECT_EQ(t.first_entries(1), (Strings{"A", "!!!"}));
}

// Exact halves go to the even height: 162 gives 121.5 and becomes 122, while 166 gives 124.5 and
// becomes 124.
TEST(TvSize, FourThirdsRoundsHalvesToEven) {
  struct Case {
    int width, height;
  } cases[] = {{160, 120}, {161, 121}, {162, 122}, {166, 124}, {170, 128}, {320, 240}, {1020, 765}};
  for (const Case& c : cases) EXPECT_EQ(tv_height_for_width(c.width), c.height) << c.width;
  EXPECT_FALSE(takes_normal_layout(311));
  EXPECT_TRUE(takes_normal_layout(312));
}

// The kind keeps one leading capital, and an empty revision leaves no trailing blank.
TEST(ReleaseLabel, RevisionAndKindOfBuild) {
  EXPECT_EQ(release_label("4b36374", "Release"), "Release build 4b36374");
  EXPECT_EQ(release_label("4b36374+", "DEBUG"), "Debug build 4b36374+");
  EXPECT_EQ(release_label("", "RelWithDebInfo"), "Relwithdebinfo build");
  EXPECT_EQ(release_label("", ""), "Development build");
}

}  // namespace
