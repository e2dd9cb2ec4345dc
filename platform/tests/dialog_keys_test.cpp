// Keyboard navigation in dialogs (IsDialogMessage): the tab order with
// Shift+Tab, skipping controls that are hidden, disabled or no tab stops;
// arrows within a radio group, choosing automatic radio buttons; mnemonics
// of buttons and of static labels; the default button's frame following a
// focused push button; and the dialog-item number helpers.
#include "user_support.h"

#include <win/dialogs.h>
#include <win/resources.h>

#include <string>

using namespace user_test;
namespace hl = platform::headless;

namespace {

enum : WORD { kLabel = 100, kEdit, kRadio1, kRadio2, kRadio3, kHidden, kDisabled, kCheck, kPush, kNumber };

constexpr DLGITEMTEMPLATE kItems[] = {
    rc::LTEXT("&Station:", kLabel, 5, 5, 40, 8),
    rc::EDITTEXT(kEdit, 50, 4, 60, 12),
    rc::AUTORADIOBUTTON("&Warm", kRadio1, 5, 20, 50, 10, WS_GROUP | WS_TABSTOP),
    rc::AUTORADIOBUTTON("C&old", kRadio2, 5, 32, 50, 10),
    rc::AUTORADIOBUTTON("&Auto", kRadio3, 5, 44, 50, 10),
    rc::PUSHBUTTON("Hidden", kHidden, 60, 20, 40, 14, WS_GROUP),
    rc::PUSHBUTTON("Disabled", kDisabled, 60, 36, 40, 14, WS_DISABLED),
    rc::AUTOCHECKBOX("&Mute", kCheck, 60, 52, 50, 10),
    rc::PUSHBUTTON("&Push", kPush, 5, 60, 40, 14),
    rc::EDITTEXT(kNumber, 50, 60, 30, 12),
    rc::DEFPUSHBUTTON("OK", IDOK, 90, 60, 40, 14),
};
constexpr DLGTEMPLATE kDialog{DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 10, 10, 140, 80, "Keys", 8,
                              "MS Sans Serif", kItems};

INT_PTR CALLBACK quiet_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// A modeless dialog with the program's loop passing its messages through
// IsDialogMessage.
class DialogKeys : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dlg_ = CreateDialogIndirectParam(nullptr, &kDialog, nullptr, quiet_proc, 0);
    ASSERT_NE(dlg_, nullptr);
    ShowWindow(GetDlgItem(dlg_, kHidden), SW_HIDE);
    pump();
  }
  void pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
      if (!IsDialogMessage(dlg_, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
  }
  void press(UINT vk, UINT modifier = 0) {
    if (modifier) hl::key_down(modifier);
    hl::key_press(vk);
    if (modifier) hl::key_up(modifier);
    pump();
  }
  int focus() const { return GetDlgCtrlID(GetFocus()); }
  UINT checked(int id) const { return IsDlgButtonChecked(dlg_, id); }

  HWND dlg_ = nullptr;
};

TEST_F(DialogKeys, TabWalksTheTabStopsBothWays) {
  ASSERT_EQ(focus(), kEdit);
  // Statics, hidden, disabled and non-tab-stop radio buttons are passed over;
  // the order wraps.
  const int forward[] = {kRadio1, kCheck, kPush, kNumber, IDOK, kEdit};
  for (int want : forward) {
    press(VK_TAB);
    EXPECT_EQ(focus(), want);
  }
  const int backward[] = {IDOK, kNumber, kPush, kCheck, kRadio1, kEdit};
  for (int want : backward) {
    press(VK_TAB, VK_SHIFT);
    EXPECT_EQ(focus(), want);
  }
}

TEST_F(DialogKeys, TabIntoAnEditFieldSelectsItsText) {
  SetDlgItemText(dlg_, kNumber, "12345");
  SetFocus(GetDlgItem(dlg_, kPush));
  press(VK_TAB);
  ASSERT_EQ(focus(), kNumber);
  DWORD start = 1, end = 0;
  SendDlgItemMessage(dlg_, kNumber, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
}

TEST_F(DialogKeys, ArrowsMoveWithinTheRadioGroupAndChooseAsTheyGo) {
  CheckRadioButton(dlg_, kRadio1, kRadio3, kRadio1);
  SetFocus(GetDlgItem(dlg_, kRadio1));
  press(VK_DOWN);
  EXPECT_EQ(focus(), kRadio2);
  EXPECT_EQ(checked(kRadio2), BST_CHECKED);
  EXPECT_EQ(checked(kRadio1), BST_UNCHECKED);
  press(VK_DOWN);
  press(VK_DOWN);
  EXPECT_EQ(focus(), kRadio1) << "the group wraps and does not run into the next group";
  EXPECT_EQ(checked(kRadio1), BST_CHECKED);
  press(VK_UP);
  EXPECT_EQ(focus(), kRadio3);
  EXPECT_EQ(checked(kRadio3), BST_CHECKED);
  // Tab now reaches the group at its checked button.
  SetFocus(GetDlgItem(dlg_, kEdit));
  press(VK_TAB);
  EXPECT_EQ(focus(), kRadio3);
}

TEST_F(DialogKeys, MnemonicsClickButtonsAndLabelsLeadToTheirField) {
  SetFocus(GetDlgItem(dlg_, kPush));
  hl::type_text("m");  // no field has the focus: a plain letter is a mnemonic
  pump();
  EXPECT_EQ(checked(kCheck), BST_CHECKED);
  EXPECT_EQ(focus(), kCheck);
  hl::key_down(VK_MENU);
  hl::key_press('S');  // Alt+S: the label "&Station:" gives its field the focus
  hl::key_up(VK_MENU);
  pump();
  EXPECT_EQ(focus(), kEdit);
  hl::type_text("o");  // in an edit field letters are text
  pump();
  char buf[16];
  GetDlgItemText(dlg_, kEdit, buf, sizeof buf);
  EXPECT_STREQ(buf, "o");
  EXPECT_EQ(checked(kRadio2), BST_UNCHECKED);
  hl::key_down(VK_MENU);
  hl::key_press('O');  // with Alt it is the mnemonic of "C&old"
  hl::key_up(VK_MENU);
  pump();
  EXPECT_EQ(focus(), kRadio2);
  EXPECT_EQ(checked(kRadio2), BST_CHECKED);
}

TEST_F(DialogKeys, TheDefaultFrameFollowsAFocusedPushButton) {
  auto is_default = [&](int id) {
    return (GetWindowLong(GetDlgItem(dlg_, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  EXPECT_TRUE(is_default(IDOK));
  SetFocus(GetDlgItem(dlg_, kPush));
  EXPECT_TRUE(is_default(kPush));
  EXPECT_FALSE(is_default(IDOK));
  press(VK_TAB);  // to the number field: the frame goes back to OK
  EXPECT_FALSE(is_default(kPush));
  EXPECT_TRUE(is_default(IDOK));
  EXPECT_EQ(SendMessage(dlg_, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogKeys, GetDlgItemIntReadsNumbersAndRefusesTheRest) {
  struct Case {
    const char* text;
    BOOL is_signed;
    BOOL ok;
    UINT value;
  };
  const Case cases[] = {
      {"42", FALSE, TRUE, 42},          {"  17  ", FALSE, TRUE, 17},       {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
      {"-5", FALSE, FALSE, 0},          {"12ab", FALSE, FALSE, 0},         {"", FALSE, FALSE, 0},
      {"4294967295", FALSE, TRUE, 4294967295u}, {"4294967296", FALSE, FALSE, 0},
      {"-2147483648", TRUE, TRUE, 0x80000000u}, {"2147483648", TRUE, FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetDlgItemText(dlg_, kNumber, c.text);
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(dlg_, kNumber, &ok, c.is_signed), c.value);
    EXPECT_EQ(ok, c.ok);
  }
  SetDlgItemInt(dlg_, kNumber, static_cast<UINT>(-12), TRUE);
  char buf[16];
  GetDlgItemText(dlg_, kNumber, buf, sizeof buf);
  EXPECT_STREQ(buf, "-12");
}

}  // namespace
