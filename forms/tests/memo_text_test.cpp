// The editable text buffer: caret moves and deletions over multi-byte
// characters, selections replaced by typing.
#include <forms/memo_text.h>

#include <gtest/gtest.h>

using namespace forms;

TEST(TextBuffer, CaretStepsOverWholeCharacters) {
  TextBuffer b;
  b.set_text("a\xC5\xBD" "b");  // "aŽb"
  EXPECT_EQ(b.caret(), 4u);
  b.move_left(false);
  EXPECT_EQ(b.caret(), 3u);
  b.move_left(false);
  EXPECT_EQ(b.caret(), 1u);
  b.set_caret(2);  // inside "Ž": back to its start
  EXPECT_EQ(b.caret(), 1u);
  EXPECT_TRUE(b.delete_forward());
  EXPECT_EQ(b.text(), "ab");
  b.set_caret(100);
  EXPECT_EQ(b.caret(), 2u);
  EXPECT_FALSE(b.delete_forward());
  b.set_caret(0);
  EXPECT_FALSE(b.backspace());
}

TEST(TextBuffer, TypingReplacesTheSelection) {
  TextBuffer b;
  b.set_text("Channel");
  b.set_caret(0);
  b.move_right(true);
  b.move_right(true);
  EXPECT_EQ(b.selected_text(), "Ch");
  b.insert(utf8_encode(U'\u0160'));  // Š
  EXPECT_EQ(b.text(), "\xC5\xA0" "annel");
  EXPECT_EQ(b.caret(), 2u);
  b.select_all();
  EXPECT_TRUE(b.backspace());
  EXPECT_EQ(b.text(), "");
  // Without extending, a move collapses the selection to its edge.
  b.set_text("abc");
  b.set_caret(1);
  b.set_caret(3, true);
  b.move_left(false);
  EXPECT_EQ(b.caret(), 1u);
  EXPECT_FALSE(b.has_selection());
}

TEST(TextBuffer, EncodesCodePointsAndRejectsNonCharacters) {
  EXPECT_EQ(utf8_encode(U'A'), "A");
  EXPECT_EQ(utf8_encode(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(utf8_encode(0x1F4FA), "\xF0\x9F\x93\xBA");
  EXPECT_EQ(utf8_encode(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8_encode(0x110000), "\xEF\xBF\xBD");
}
