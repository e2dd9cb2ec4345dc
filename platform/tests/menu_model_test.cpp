// Menus built in code and from the resource registry: items added,
// inserted, changed and removed by position and by command (found in
// submenus too), check and enable states with their previous values,
// GetMenuState's popup count, item pictures, and handles of destroyed
// menus staying invalid.
#include "user_support.h"

#include <win/gdi.h>
#include <win/menus.h>
#include <win/resources.h>

#include <string>

using namespace user_test;

namespace {

// Builds menus through the API and reads back their counts, ids, texts and states, without
// injecting input. The tests turn on the difference between a position, which belongs to one menu,
// and a command id, which is also searched for in submenus, so a change asked of the bar can land
// in a popup. They also follow ownership: a popup goes with the item that holds it and a menu goes
// with its window, unless it is detached first. Steps within a test build on each other, since
// inserting or removing an item shifts the positions after it.
class Menus : public HeadlessTest {};

// Whether `item` is a position or a command id depends on `flags`. The text passes through a
// 64-byte buffer, so at most 63 characters come back.
std::string text_of(HMENU m, UINT item, UINT flags) {
  char buf[64];
  GetMenuString(m, item, buf, sizeof buf, flags);
  return buf;
}

TEST_F(Menus, ItemsByPositionAndByCommandIncludingSubmenus) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(file, MF_STRING, 10, "&Open"));
  ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(file, MF_STRING, 12, "E&xit\tAlt+X"));
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));
  ASSERT_TRUE(AppendMenu(bar, MF_STRING, 20, "&Help"));

  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a popup item has no command id";
  EXPECT_EQ(GetMenuItemID(file, 2), 12u);
  EXPECT_EQ(text_of(bar, 12, MF_BYCOMMAND), "E&xit\tAlt+X") << "by command searches the submenus";
  // Open, the separator and Exit make three items, so the value is 0x300 with the MF_POPUP bit
  // added.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP) << "a popup's item count in the high byte";
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), static_cast<UINT>(-1));

  // Asked of the bar, but id 12 is found in `file`, so the new item takes position 2 there and
  // Exit moves to 3.
  ASSERT_TRUE(InsertMenu(bar, 12, MF_BYCOMMAND | MF_STRING, 11, "&Save"));
  EXPECT_EQ(GetMenuItemID(file, 2), 11u) << "inserted before Exit, in Exit's menu";
  ASSERT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_STRING, 9, "&New"));
  EXPECT_EQ(GetMenuItemID(file, 0), 9u);
  // The id changes along with the text and state: 11 becomes 13, and later lookups must use 13.
  ASSERT_TRUE(ModifyMenu(bar, 11, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 13, "Save &As"));
  EXPECT_EQ(text_of(file, 13, MF_BYCOMMAND), "Save &As");
  EXPECT_EQ(GetMenuState(file, 13, MF_BYCOMMAND), MF_GRAYED);
  ASSERT_TRUE(RemoveMenu(bar, 13, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(bar, 13, MF_BYCOMMAND), static_cast<UINT>(-1));
  // The bar already holds `file`, so accepting this would form a cycle in which a search through
  // submenus has no end.
  EXPECT_FALSE(AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(bar), "loop")) << "a menu inside itself";

  // RemoveMenu keeps a popup alive, DeleteMenu destroys it with the item.
  ASSERT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(file));
  // Attaching the popup again hands it back to the bar, so the DeleteMenu below acts on the same
  // item as the RemoveMenu above and only the call differs.
  ASSERT_TRUE(InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));
  ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(DestroyMenu(bar));
  // A stale handle gives -1, which cannot be confused with the 0 of an empty menu.
  EXPECT_EQ(GetMenuItemCount(bar), -1);
}

TEST_F(Menus, ChecksAndEnableStatesReturnWhatWasBefore) {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, 1, "One");
  AppendMenu(m, MF_STRING | MF_CHECKED, 2, "Two");
  AppendMenu(m, MF_STRING, 3, "Three");
  EXPECT_EQ(CheckMenuItem(m, 1, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(m, 1, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
  // Read as a command id, 2 would be the item Two and the result MF_CHECKED, so the value returned
  // shows which item was addressed.
  EXPECT_EQ(CheckMenuItem(m, 2, MF_BYPOSITION | MF_UNCHECKED), MF_UNCHECKED) << "position 2 is Three";
  // An item that is not found gives -1, distinct from both possible previous states.
  EXPECT_EQ(CheckMenuItem(m, 7, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(m, 3, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(m, 3, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(m, 9, MF_BYCOMMAND | MF_ENABLED), -1);
  // One and Two are both checked at this point; the call must clear every item in the range 1 to 3
  // except Three.
  EXPECT_TRUE(CheckMenuRadioItem(m, 1, 3, 3, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(m, 1, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(m, 3, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

  HBITMAP pic = CreateBitmap(16, 16, 1, 32, nullptr);
  MENUITEMINFO info;
  // The mask names the fields that take part, so the others in the structure need no value here.
  info.fMask = MIIM_BITMAP;
  info.hbmpItem = pic;
  EXPECT_TRUE(SetMenuItemInfo(m, 1, FALSE, &info));
  MENUITEMINFO back;
  back.fMask = MIIM_BITMAP | MIIM_STATE | MIIM_ID;
  // Set by command id 1 and read by position 0, which are the same item.
  EXPECT_TRUE(GetMenuItemInfo(m, 0, TRUE, &back));
  EXPECT_EQ(back.hbmpItem, pic);
  EXPECT_EQ(back.wID, 1u);
  DestroyMenu(m);
  // The menu only refers to the picture and does not free it when destroyed, so the test deletes
  // it, after the menu that used it.
  DeleteObject(pic);
}

TEST_F(Menus, LoadMenuBuildsTheRegisteredTemplate) {
  static constexpr MENUTEMPLATEITEM kWindow[] = {
      rc::MENUITEM("&160x120\tCtrl+1", 20001),
      rc::MENUITEM("&240x180\tCtrl+2", 20002, MF_GRAYED),
      rc::SEPARATOR,
      rc::MENUITEM("&Restore\tAlt+R", 20037, MF_CHECKED),
  };
  static constexpr MENUTEMPLATEITEM kMenu[] = {rc::POPUP("&Window", kWindow)};
  ASSERT_TRUE(AddMenuResource(nullptr, MAKEINTRESOURCE(105), kMenu));
  HMENU m = LoadMenu(nullptr, "#105");
  ASSERT_NE(m, nullptr) << "\"#105\" names number 105";
  HMENU w = GetSubMenu(m, 0);
  EXPECT_EQ(GetMenuItemCount(w), 4);
  EXPECT_EQ(GetMenuState(w, 20002, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(w, 2, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(w, 20037, MF_BYCOMMAND), MF_CHECKED);
  HMENU again = LoadMenu(nullptr, MAKEINTRESOURCE(105));
  EXPECT_NE(again, m) << "every load is a new menu";
  // Unchecking the item in the second copy while the first stays checked shows that two loads
  // share no item state.
  CheckMenuItem(again, 20037, MF_BYCOMMAND | MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(w, 20037, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(LoadMenu(nullptr, "NOPE"), nullptr);
}

TEST_F(Menus, AWindowsMenuGoesWithTheWindow) {
  HMENU m = CreateMenu();
  AppendMenu(m, MF_STRING, 1, "&Go");
  HWND w = top("menu", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
  ASSERT_TRUE(SetMenu(w, m));
  EXPECT_EQ(GetMenu(w), m);
  RECT c;
  GetClientRect(w, &c);
  // Same style and size as the first window but no menu, so the difference in client height is the
  // bar alone.
  HWND plain = top("plain", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
  RECT pc;
  GetClientRect(plain, &pc);
  EXPECT_EQ(pc.bottom - c.bottom, GetSystemMetrics(SM_CYMENU)) << "the bar takes its height from the client area";
  // The window takes its attached menu with it, so the test makes no DestroyMenu call.
  DestroyWindow(w);
  EXPECT_FALSE(IsMenu(m));
}

}  // namespace
