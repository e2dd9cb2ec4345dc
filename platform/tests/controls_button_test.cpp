// Buttons under the mouse and the keyboard: automatic radio buttons keep
// one checked per group (also inside a group box and in a plain window
// where frames lie over them), automatic check boxes toggle, a click is a
// press and a release over the button, Space clicks, a disabled button
// does nothing, and a pushed button looks pushed.
#include "user_support.h"

#include <win/dialogs.h>
#include <win/gdi.h>

using namespace user_test;
namespace hl = platform::headless;

namespace {

class Buttons : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    parent_ = top("buttons", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    ASSERT_NE(parent_, nullptr);
  }
  HWND button(const char* text, int id, DWORD style, int x, int y, int w = 80, int h = 16) {
    return CreateWindowEx(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  HWND frame(int x, int y, int w, int h) {
    return CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, x, y, w, h, parent_,
                          reinterpret_cast<HMENU>(0xFFFF), nullptr, nullptr);
  }
  // Clicks in the middle of a child, in screen coordinates.
  static void click(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    hl::click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    hl::advance();
  }
  std::vector<int> clicked_ids() const {
    std::vector<int> ids;
    for (const Seen& s : recorder().log)
      if (s.hwnd == parent_ && s.msg == WM_COMMAND && HIWORD(s.wp) == BN_CLICKED) ids.push_back(LOWORD(s.wp));
    return ids;
  }
  static UINT checked(HWND h) { return static_cast<UINT>(SendMessage(h, BM_GETCHECK, 0, 0)); }

  HWND parent_ = nullptr;
};

TEST_F(Buttons, AutoRadioButtonsKeepOneCheckedPerGroupUnderFramesLikeTheRibbon) {
  // The ribbon's layout: a frame made first lies above each group of small
  // radio buttons; a group starts at WS_GROUP.
  frame(0, 0, 55, 24);
  HWND a1 = button("", 11, BS_AUTORADIOBUTTON | WS_GROUP, 3, 4, 16, 16);
  HWND a2 = button("", 12, BS_AUTORADIOBUTTON, 19, 4, 16, 16);
  HWND a3 = button("", 13, BS_AUTORADIOBUTTON, 35, 4, 16, 16);
  frame(55, 0, 105, 24);
  HWND b1 = button("", 21, BS_AUTORADIOBUTTON | WS_GROUP, 92, 4, 16, 16);
  HWND b2 = button("", 22, BS_AUTORADIOBUTTON, 108, 4, 16, 16);
  hl::advance();

  click(a2);
  click(b1);
  click(a3);
  EXPECT_EQ(clicked_ids(), (std::vector<int>{12, 21, 13})) << "clicks pass through the frames";
  EXPECT_EQ(checked(a1), 0u);
  EXPECT_EQ(checked(a2), 0u);
  EXPECT_EQ(checked(a3), 1u);
  EXPECT_EQ(checked(b1), 1u) << "the other group keeps its choice";
  EXPECT_EQ(checked(b2), 0u);
  click(a3);
  EXPECT_EQ(checked(a3), 1u) << "clicking the checked radio button keeps it checked";
}

TEST_F(Buttons, RadioButtonsInsideAGroupBoxTakeTheirClicks) {
  HWND box = button("Mode", 1, BS_GROUPBOX, 5, 5, 150, 80);
  HWND r1 = button("First", 2, BS_AUTORADIOBUTTON | WS_GROUP, 15, 25);
  HWND r2 = button("Second", 3, BS_AUTORADIOBUTTON, 15, 45);
  HWND after = button("After", 4, BS_AUTORADIOBUTTON | WS_GROUP, 170, 25);
  SendMessage(after, BM_SETCHECK, BST_CHECKED, 0);
  hl::advance();
  click(r2);
  EXPECT_EQ(checked(r2), 1u);
  click(r1);
  EXPECT_EQ(checked(r1), 1u);
  EXPECT_EQ(checked(r2), 0u);
  EXPECT_EQ(checked(after), 1u) << "a radio button after the next WS_GROUP is another group";
  EXPECT_EQ(clicked_ids(), (std::vector<int>{3, 2}));
  (void)box;
}

TEST_F(Buttons, CheckBoxesToggleAndOnlyAutomaticOnesByThemselves) {
  HWND autobox = button("Auto", 1, BS_AUTOCHECKBOX, 10, 10);
  HWND manual = button("Manual", 2, BS_CHECKBOX, 10, 40);
  HWND three = button("Three", 3, BS_AUTO3STATE, 10, 70);
  hl::advance();
  click(autobox);
  EXPECT_EQ(checked(autobox), BST_CHECKED);
  click(autobox);
  EXPECT_EQ(checked(autobox), BST_UNCHECKED);
  click(manual);
  EXPECT_EQ(checked(manual), BST_UNCHECKED) << "a plain check box only notifies";
  for (UINT want : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
    click(three);
    EXPECT_EQ(checked(three), want);
  }
  EXPECT_EQ(clicked_ids(), (std::vector<int>{1, 1, 2, 3, 3, 3}));
}

TEST_F(Buttons, AClickIsAPressAndAReleaseOverTheButton) {
  HWND b = button("Push", 7, BS_PUSHBUTTON, 20, 20, 80, 24);
  hl::advance();
  // Pressed inside, released outside: no click.
  hl::mouse_down(60, 32);
  hl::advance();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  hl::mouse_move(200, 150);
  hl::advance();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "drawn up again once the pointer leaves";
  hl::mouse_up(200, 150);
  hl::advance();
  EXPECT_TRUE(clicked_ids().empty());
  // Pressed outside, released over it: no click either.
  hl::mouse_down(200, 150);
  hl::mouse_up(60, 32);
  hl::advance();
  EXPECT_TRUE(clicked_ids().empty());
  click(b);
  EXPECT_EQ(clicked_ids(), (std::vector<int>{7}));
  EXPECT_EQ(GetFocus(), b) << "a click gives the button the focus";

  // Space clicks the focused button on its release.
  hl::key_down(VK_SPACE);
  hl::advance();
  EXPECT_EQ(clicked_ids().size(), 1u);
  hl::key_up(VK_SPACE);
  hl::advance();
  EXPECT_EQ(clicked_ids().size(), 2u);

  EnableWindow(b, FALSE);
  click(b);
  SendMessage(b, BM_CLICK, 0, 0);
  EXPECT_EQ(clicked_ids().size(), 2u) << "a disabled button does nothing";
}

TEST_F(Buttons, APressedButtonIsDrawnSunken) {
  HWND b = button("Push", 7, BS_PUSHBUTTON, 20, 20, 80, 24);
  hl::advance();
  auto corner = [&] {
    platform::Surface s = hl::window_shot(parent_);
    return platform::pixel_to_colorref(s.row(20)[20]);
  };
  EXPECT_EQ(corner(), GetSysColor(COLOR_3DHILIGHT));
  hl::mouse_down(60, 32);
  hl::advance();
  EXPECT_EQ(corner(), GetSysColor(COLOR_3DDKSHADOW));
  hl::mouse_up(60, 32);
  hl::advance();
  EXPECT_EQ(corner(), GetSysColor(COLOR_3DHILIGHT));
  (void)b;
}

// Focus moves between a button that tells its parent and one that does not:
// only BS_NOTIFY brings BN_SETFOCUS / BN_KILLFOCUS, and BM_GETSTATE follows.
TEST_F(Buttons, FocusIsToldToTheParentOnlyWithTheNotifyStyle) {
  HWND told = button("Told", 1, BS_PUSHBUTTON | BS_NOTIFY, 10, 10);
  HWND quiet = button("Quiet", 2, BS_PUSHBUTTON, 10, 40);
  hl::advance();
  recorder().clear();
  auto count = [&](int id, WORD code) {
    int n = 0;
    for (const Seen& s : recorder().log)
      n += s.hwnd == parent_ && s.msg == WM_COMMAND && LOWORD(s.wp) == id && HIWORD(s.wp) == code;
    return n;
  };
  SetFocus(told);
  EXPECT_NE(SendMessage(told, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
  SetFocus(quiet);
  EXPECT_EQ(SendMessage(told, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
  EXPECT_NE(SendMessage(quiet, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
  SetFocus(told);
  EXPECT_EQ(count(1, BN_SETFOCUS), 2);
  EXPECT_EQ(count(1, BN_KILLFOCUS), 1);
  EXPECT_EQ(count(2, BN_SETFOCUS) + count(2, BN_KILLFOCUS), 0);
}

}  // namespace
