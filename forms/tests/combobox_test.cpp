// The owner-drawn combo box: OnMeasureItem and OnDrawItem with items that
// carry objects, the drop-down list picked by mouse and keys, and when
// OnChange runs.
#include <forms/combobox.h>

#include "forms_support.h"

#include <map>

namespace forms_test {
namespace {

// Drives an owner-drawn combo box with simulated mouse and key input and checks what its handlers
// were told. The fixture fills the box with ten items whose objects run 0, 1, 2 and round again,
// and its three handlers log into vectors that the tests compare or clear. Input and changes are
// followed by hl::advance before their effects are checked. Points inside the dropped list come
// from the list's own window, so the list has to be down before they are computed.
struct Drawn {
  int index;
  std::intptr_t object;
  TRect rect;
  TOwnerDrawState state;
};

class Combo : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBounds(100, 100, 300, 300);
    combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 140, 26);
    // The style and the handlers are in place before the first item is added, so measured holds
    // the items from index 0 on.
    combo->SetStyle(TComboBoxStyle::csOwnerDrawVariable);
    combo->SetItemHeight(16);
    combo->OnMeasureItem = [this](TWinControl*, int index, int& height) {
      measured.push_back(index);
      // Item 5 carries object 5 % 3 = 2, so it is 16 + 4 * 2 = 24 high; item 0 stays at 16.
      height = 16 + 4 * static_cast<int>(combo->Items()->Objects(index));  // taller per object value
    };
    combo->OnDrawItem = [this](TWinControl* c, int index, TRect r, TOwnerDrawState state) {
      auto* box = static_cast<TComboBox*>(c);
      // The edit part and the list rows both land in this log; odComboBoxEdit in the state tells
      // them apart.
      drawn.push_back(Drawn{index, box->Items()->Objects(index), r, state});
      box->Canvas()->FillRect(r);
      box->Canvas()->TextOut(r.Left + 2, r.Top + 1, box->Items()->Strings(index));
    };
    // Logging the index at the time of the call lets a test check the order and the number of runs
    // together.
    combo->OnChange = [this](TObject*) { changes.push_back(combo->ItemIndex()); };
    const char* names[] = {"ORF 1", "CT 1", "Nova", "Prima", "JOJ", "TA3", "Markíza", "STV 1", "STV 2", "Doma"};
    for (int i = 0; i < 10; ++i) combo->Items()->AddObject(names[i], i % 3);
    form->Show();
    hl::advance(0);
  }
  // A point of the dropped list, in screen coordinates, for an item.
  TPoint list_point(int index) {
    win::RECT r = combo->list_item_rect(index);
    win::POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    win::ClientToScreen(combo->list_handle(), &p);
    return TPoint{p.x, p.y};
  }

  // The fixture deletes neither pointer: the form is given Application as its owner, and the combo
  // box the form.
  TForm* form = nullptr;
  TComboBox* combo = nullptr;
  std::vector<int> measured;
  std::vector<Drawn> drawn;
  std::vector<int> changes;
};

TEST_F(Combo, VariableItemsAreMeasuredEachAndDrawnWithTheirObjects) {
  EXPECT_EQ(combo->item_height(0), 16);
  EXPECT_EQ(combo->item_height(2), 24);
  // Every item measured once, in order, however many were added.
  EXPECT_EQ(measured, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  combo->SetItemIndex(5);
  EXPECT_TRUE(changes.empty());
  // Drops the entries left from the first showing, so that only drawing caused by the new index
  // counts.
  drawn.clear();
  hl::advance(0);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().index, 5);
  EXPECT_EQ(drawn.back().object, 2);
  EXPECT_TRUE(drawn.back().state.Contains(odComboBoxEdit));
  EXPECT_EQ(combo->Text(), "TA3");

  // Dropped: the list draws its items with their measured heights, stacked.
  drawn.clear();
  // The box is 140 by 26, so this point is 10 pixels from its right edge and halfway down.
  click_on(combo, 130, 13);
  hl::advance(0);
  ASSERT_TRUE(combo->DroppedDown());
  std::map<int, Drawn> list_items;
  for (const Drawn& d : drawn)
    if (!d.state.Contains(odComboBoxEdit)) list_items[d.index] = d;
  ASSERT_EQ(list_items.size(), 8u);  // DropDownCount
  int y = list_items[0].rect.Top;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(list_items[i].rect.Top, y) << i;
    // With item 0 at y, the next tops are y + 16, y + 36 and y + 60, then the pattern repeats.
    EXPECT_EQ(list_items[i].rect.Height(), 16 + 4 * (i % 3)) << i;
    EXPECT_EQ(list_items[i].object, i % 3);
    EXPECT_EQ(list_items[i].state.Contains(odSelected), i == 5) << i;
    y = list_items[i].rect.Bottom;
  }
}

TEST_F(Combo, PickingFromTheListRunsOnChangeOnceForANewItem) {
  combo->SetItemIndex(1);
  click_on(combo, 130, 13);
  hl::advance(0);
  ASSERT_TRUE(combo->DroppedDown());
  TPoint p = list_point(3);
  hl::mouse_move(p.X, p.Y);
  hl::advance(0);
  EXPECT_EQ(combo->list_highlight(), 3);
  hl::click(p.X, p.Y);
  hl::advance(0);
  EXPECT_FALSE(combo->DroppedDown());
  // Only the click is logged; setting index 1 from the program added nothing.
  EXPECT_EQ(changes, (std::vector<int>{3}));
  EXPECT_EQ(combo->Text(), "Prima");

  // Picking the same item again, or closing with Esc or a click elsewhere,
  // changes nothing.
  click_on(combo, 130, 13);
  hl::advance(0);
  p = list_point(3);
  hl::click(p.X, p.Y);
  hl::advance(0);
  click_on(combo, 130, 13);
  hl::advance(0);
  // Down moves the highlight off item 3, so Esc has something to discard.
  hl::key_press(win::VK_DOWN);
  hl::key_press(win::VK_ESCAPE);
  hl::advance(0);
  EXPECT_FALSE(combo->DroppedDown());
  click_on(combo, 130, 13);
  hl::advance(0);
  TPoint away = on_screen(form, 250, 250);
  hl::click(away.X, away.Y);
  hl::advance(0);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(changes, (std::vector<int>{3}));
  EXPECT_EQ(combo->ItemIndex(), 3);
}

TEST_F(Combo, AnotherWindowTakingTheMouseClosesTheList) {
  click_on(combo, 130, 13);
  hl::advance(0);
  ASSERT_TRUE(combo->DroppedDown());
  win::SetCapture(form->Handle());
  hl::advance(0);
  EXPECT_FALSE(combo->DroppedDown());
  // Closing the list must not take the capture back from the form.
  EXPECT_EQ(win::GetCapture(), form->Handle());
  win::ReleaseCapture();
  EXPECT_TRUE(changes.empty());
}

TEST_F(Combo, TheListsScrollBarStepsRepeatsWhileHeldAndDragsItsThumb) {
  // Four rows for ten items leave something to scroll; the highest possible first row is 10 - 4 =
  // 6.
  combo->SetDropDownCount(4);
  click_on(combo, 130, 13);
  hl::advance(0);
  ASSERT_TRUE(combo->DroppedDown());
  win::RECT list;
  win::GetClientRect(combo->list_handle(), &list);
  const int sb = ScrollBar::width();
  auto on_list = [&](int x, int y) {
    win::POINT p{x, y};
    win::ClientToScreen(combo->list_handle(), &p);
    return TPoint{p.x, p.y};
  };
  auto top_item = [&] {  // the first item shown: the last one placed at the list's top
    // Stays -1 if no item is at the top, which no expectation below accepts.
    int top = -1;
    for (int i = 0; i < combo->Items()->Count(); ++i)
      if (combo->list_item_rect(i).top == 1) top = i;
    return top;
  };
  const TPoint down = on_list(list.right - 1 - sb / 2, list.bottom - 2 - sb / 2);
  hl::mouse_move(down.X, down.Y);
  hl::click(down.X, down.Y);
  hl::advance(0);
  EXPECT_EQ(top_item(), 1);
  EXPECT_TRUE(combo->DroppedDown()) << "a press on the bar keeps the list down";
  hl::mouse_down(down.X, down.Y);
  // A second of simulated time with the button held lets the arrow repeat until the list can go no
  // further.
  hl::advance(1000);
  hl::mouse_up(down.X, down.Y);
  hl::advance(0);
  EXPECT_EQ(top_item(), 6) << "held, the arrow goes on to the last items";
  // The thumb, now at the bottom of the track, dragged to its top.
  const TPoint thumb = on_list(list.right - 1 - sb / 2, list.bottom - 2 - sb - 4);
  const TPoint top = on_list(list.right - 1 - sb / 2, 1);
  hl::mouse_down(thumb.X, thumb.Y);
  hl::mouse_move(thumb.X, (thumb.Y + top.Y) / 2);
  // Ends 20 pixels above the track's top, so the drag also has to stop at the first item.
  hl::mouse_move(top.X, top.Y - 20);
  hl::mouse_up(top.X, top.Y - 20);
  hl::advance(0);
  EXPECT_EQ(top_item(), 0);
  ASSERT_TRUE(combo->DroppedDown());
  TPoint first = list_point(0);
  hl::click(first.X, first.Y);
  hl::advance(0);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(changes, (std::vector<int>{0}));
}

TEST_F(Combo, KeysChooseWithTheListUpOrDown) {
  combo->SetFocus();
  hl::advance(0);
  // From no choice the keys give 0, 1, 0 and 9; Down on the last item logs nothing, and "s" then
  // wraps round to 7.
  for (win::UINT vk : {win::VK_DOWN, win::VK_DOWN, win::VK_UP, win::VK_END, win::VK_DOWN}) hl::key_press(vk);
  hl::type_text("s");
  hl::advance(0);
  EXPECT_EQ(changes, (std::vector<int>{0, 1, 0, 9, 7}));  // "STV 1" after the end
  changes.clear();
  // F4 drops; the arrows move the highlight only; Enter picks it.
  hl::key_press(win::VK_F4);
  hl::advance(0);
  ASSERT_TRUE(combo->DroppedDown());
  hl::key_press(win::VK_DOWN);
  hl::key_press(win::VK_DOWN);
  hl::advance(0);
  EXPECT_TRUE(changes.empty());
  // The highlight started at the chosen item 7 and moved two rows.
  EXPECT_EQ(combo->list_highlight(), 9);
  hl::key_press(win::VK_RETURN);
  hl::advance(0);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(changes, (std::vector<int>{9}));
  // A long list scrolls to keep the highlight in view.
  hl::key_press(win::VK_F4);
  // The list opens with item 9 chosen; going Home first makes the later End scroll from the top.
  hl::key_press(win::VK_HOME);
  hl::advance(0);
  EXPECT_EQ(combo->list_top(), 0);
  hl::key_press(win::VK_END);
  hl::advance(0);
  EXPECT_GT(combo->list_top(), 0);
  win::RECT last = combo->list_item_rect(9);
  win::RECT client;
  win::GetClientRect(combo->list_handle(), &client);
  EXPECT_LE(last.bottom, client.bottom - 1);
}

TEST_F(Combo, ShrinkingTheItemsDropsAChoiceBeyondThem) {
  combo->SetItemIndex(8);
  // Removing an item after the chosen one leaves the choice alone; removing the chosen one, now
  // the last, resets it to -1.
  combo->Items()->Delete(9);
  EXPECT_EQ(combo->ItemIndex(), 8);
  combo->Items()->Delete(8);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  // Eight items remain, so 7 is the highest valid index.
  EXPECT_THROW(combo->SetItemIndex(8), EListError);
  combo->Clear();
  hl::advance(0);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace forms_test
