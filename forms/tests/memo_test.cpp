// The memo: Lines and Text as one text, read-only memos that still scroll
// and copy, word wrap into the width, editing keys and the scroll bar.
#include <forms/memo.h>

#include "forms_support.h"

namespace forms_test {
namespace {

class Memo : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBounds(100, 100, 320, 220);
    memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(8, 8, 261, 105);
    memo->OnChange = [this](TObject*) { ++changes; };
    form->Show();
    hl::advance(0);
  }
  static void key(win::UINT vk) {
    hl::key_press(vk);
    hl::advance(0);
  }
  static void ctrl(win::UINT vk) {
    hl::key_down(win::VK_CONTROL);
    hl::key_press(vk);
    hl::key_up(win::VK_CONTROL);
    hl::advance(0);
  }

  TForm* form = nullptr;
  TMemo* memo = nullptr;
  int changes = 0;
};

TEST_F(Memo, ReadOnlyMemosTakeNoTypingButCopy) {
  memo->SetReadOnly(true);
  memo->Lines()->Add("  'c' ........ Cycle ON-SCREEN-MENU (OSM)");
  memo->Lines()->Add("  'z' ........ OSM Item (-)");
  EXPECT_EQ(memo->Text(), "  'c' ........ Cycle ON-SCREEN-MENU (OSM)\r\n  'z' ........ OSM Item (-)");
  memo->SetFocus();
  hl::type_text("xyz");
  key(win::VK_RETURN);
  key(win::VK_BACK);
  key(win::VK_DELETE);
  ctrl('V');
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Strings(0), "  'c' ........ Cycle ON-SCREEN-MENU (OSM)");
  EXPECT_EQ(changes, 0);
  ctrl('A');
  ctrl('C');
  EXPECT_EQ(Clipboard()->AsText(), memo->Text());
  EXPECT_EQ(memo->SelLength(), static_cast<int>(memo->Text().size()));
}

TEST_F(Memo, TypingEditsTheLinesAndReportsEachChange) {
  memo->Lines()->Add("Evening");
  memo->SetFocus();
  key(win::VK_END);
  hl::type_text(",120");
  hl::advance(0);
  key(win::VK_RETURN);
  hl::type_text("Night");
  hl::advance(0);
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Strings(0), "Evening,120");
  EXPECT_EQ(memo->Lines()->Strings(1), "Night");
  EXPECT_EQ(changes, 4 + 1 + 5);
  // Backspace at a line's start joins it to the line before.
  key(win::VK_HOME);
  key(win::VK_BACK);
  EXPECT_EQ(memo->Lines()->Count(), 1);
  EXPECT_EQ(memo->Lines()->Strings(0), "Evening,120Night");
  // Lines set by the program replace the text and raise nothing.
  changes = 0;
  memo->Lines()->SetText("a\r\nb");
  EXPECT_EQ(memo->Text(), "a\r\nb");
  EXPECT_EQ(changes, 0);
}

TEST_F(Memo, LongLinesWrapAtBlanksToTheWidth) {
  memo->SetScrollBars(TScrollStyle::ssVertical);
  std::string para;
  for (int i = 0; i < 60; ++i) para += "word" + IntToStr(i) + " ";
  para += "end";
  memo->Lines()->Add(para);
  memo->Lines()->Add("short");
  int rows = memo->RowCount();
  ASSERT_GT(rows, 8);
  // The paragraph's rows put it back together, each broken after a blank.
  std::string joined;
  for (int r = 0; r < rows - 1; ++r) {
    std::string t = memo->row_text(r);
    if (r < rows - 2) {
      EXPECT_EQ(t.back(), ' ') << r << ": " << t;
    }
    joined += t;
  }
  EXPECT_EQ(joined, para);
  EXPECT_EQ(memo->row_text(rows - 1), "short");
  EXPECT_EQ(memo->Lines()->Count(), 2);
  // A word wider than the memo is cut between characters.
  std::string word(120, 'W');
  memo->Lines()->SetString(1, word);
  int word_rows = memo->RowCount() - (rows - 1);
  EXPECT_GT(word_rows, 1);
  std::string rejoined;
  for (int r = rows - 1; r < memo->RowCount(); ++r) rejoined += memo->row_text(r);
  EXPECT_EQ(rejoined, word);
  memo->Lines()->SetString(1, "short");
  memo->SetWordWrap(false);
  EXPECT_EQ(memo->RowCount(), 2);
  memo->SetWordWrap(true);

  // The scroll bar's down arrow and the wheel move the rows shown.
  ASSERT_GT(rows, memo->VisibleRows());
  TRect c = memo->ClientRect();
  click_on(memo, c.Right - 2 - 8, c.Bottom - 2 - 8);
  hl::advance(0);
  EXPECT_EQ(memo->TopRow(), 1);
  TPoint mid = on_screen(memo, 50, 40);
  hl::wheel(mid.X, mid.Y, -120 * 10);
  hl::advance(0);
  EXPECT_EQ(memo->TopRow(), rows - memo->VisibleRows());
  // Ctrl+Home brings the caret and the view back to the start.
  memo->SetFocus();
  ctrl(win::VK_HOME);
  EXPECT_EQ(memo->TopRow(), 0);
  EXPECT_EQ(memo->SelStart(), 0);
}

}  // namespace
}  // namespace forms_test
