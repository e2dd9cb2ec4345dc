// The list box as the design chooser and the presets dialog use it: which
// picks run OnClick, the program's ItemIndex, keys, and scrolling.
#include <forms/listbox.h>

#include "forms_support.h"

namespace forms_test {
namespace {

class ListBox : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBounds(100, 100, 220, 180);
    list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(0, 0, 161, 105);
    for (const char* d : {"ATI", "Ocean", "Silver", "Metal"}) list->Items()->Add(d);
    list->OnClick = [this](TObject*) { clicks.push_back(list->ItemIndex()); };
    form->Show();
    hl::advance(0);
  }
  void click_item(int i) {
    TRect r = list->ItemRect(i);
    click_on(list, r.Left + 10, (r.Top + r.Bottom) / 2);
    hl::advance(0);
  }

  TForm* form = nullptr;
  TListBox* list = nullptr;
  std::vector<int> clicks;
};

TEST_F(ListBox, UserPicksRunOnClickAndTheProgramsDoNot) {
  list->SetItemIndex(0);  // the presets dialog's "select item 0": shows nothing
  EXPECT_TRUE(clicks.empty());
  click_item(2);
  click_item(2);  // a click is a pick even on the same item
  EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
  EXPECT_TRUE(list->Focused());
  clicks.clear();
  for (win::UINT vk : {win::VK_DOWN, win::VK_DOWN, win::VK_UP, win::VK_HOME, win::VK_UP, win::VK_END})
    hl::key_press(vk);
  hl::type_text("o");
  hl::advance(0);
  // Down at the end and Up at the top change nothing and say nothing.
  EXPECT_EQ(clicks, (std::vector<int>{3, 2, 0, 3, 1}));
}

TEST_F(ListBox, IndexesOutsideTheListAreRefused) {
  EXPECT_THROW(list->SetItemIndex(4), EListError);
  EXPECT_THROW(list->SetItemIndex(-2), EListError);
  list->SetItemIndex(3);
  list->Items()->Delete(3);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(1);
  list->Clear();
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->Count(), 0);
  hl::key_press(win::VK_DOWN);  // an empty list takes keys quietly
  hl::advance(0);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ListBox, LongListsScrollByBarWheelAndSelection) {
  list->Clear();
  for (int i = 0; i < 40; ++i) list->Items()->Add("Preset " + IntToStr(i));
  int page = list->VisibleCount();
  ASSERT_LT(page, 40);
  TRect c = list->ClientRect();
  click_on(list, c.Right - 2 - 8, c.Bottom - 2 - 8);  // the down arrow
  hl::advance(0);
  EXPECT_EQ(list->TopIndex(), 1);
  TPoint mid = on_screen(list, 40, 40);
  hl::wheel(mid.X, mid.Y, -120);
  hl::advance(0);
  EXPECT_EQ(list->TopIndex(), 4);
  // Moving the selection below the view brings it into view.
  list->SetFocus();
  hl::key_press(win::VK_END);
  hl::advance(0);
  EXPECT_EQ(list->ItemIndex(), 39);
  EXPECT_EQ(list->TopIndex(), 40 - page);
  TRect last = list->ItemRect(39);
  EXPECT_LE(last.Bottom, c.Bottom - 2);  // shown whole
  EXPECT_EQ(list->ItemAtPos(TPoint{20, (last.Top + last.Bottom) / 2}), 39);
}

}  // namespace
}  // namespace forms_test
