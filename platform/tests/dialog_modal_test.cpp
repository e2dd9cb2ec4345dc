// Modal dialogs: DialogBoxParam's loop with timers firing inside two
// nested dialogs on the virtual clock while each owner is disabled, the
// creation parameter and first focus of WM_INITDIALOG, Enter for the
// default button and Esc for IDCANCEL, the close box, and what happens to
// templates that cannot be made.
#include "user_support.h"

#include <win/dialogs.h>
#include <win/gdi.h>
#include <win/resources.h>

#include <functional>

using namespace user_test;
namespace hl = platform::headless;

namespace {

enum : WORD { kEdit = 100, kOther, kCheck };

// Tab order from the edit field is check box, Other, OK, Cancel; the key sequences in KeyCase
// count on it.
constexpr DLGITEMTEMPLATE kItems[] = {
    rc::LTEXT("&Name:", IDC_STATIC, 5, 5, 40, 8),
    rc::EDITTEXT(kEdit, 5, 15, 100, 12),
    rc::AUTOCHECKBOX("&Check", kCheck, 5, 32, 60, 10),
    rc::PUSHBUTTON("&Other", kOther, 5, 50, 40, 14),
    rc::DEFPUSHBUTTON("OK", IDOK, 50, 50, 40, 14),
    rc::PUSHBUTTON("Cancel", IDCANCEL, 95, 50, 40, 14),
};
// The size of 140 x 70 units is repeated as a number in the client area test, so the two must
// change together.
constexpr DLGTEMPLATE kDialog{DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 10, 10, 140, 70,
                              "Test", 8, "MS Sans Serif", kItems};

// The dialog procedure forwards to whatever the running test installs.
struct Script {
  // May be empty; scripted_proc then goes straight to its own button handling.
  std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> on;
  std::vector<int> commands;  // ids of WM_COMMAND BN_CLICKED, in order
};
// Has to be set for as long as a dialog using scripted_proc exists, since the procedure uses it
// without a null check.
Script* g_script = nullptr;

INT_PTR CALLBACK scripted_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Recorded before the script runs, so a click is listed even when the script answers it itself.
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) g_script->commands.push_back(LOWORD(wp));
  if (g_script->on) {
    INT_PTR r = g_script->on(dlg, msg, wp, lp);
    // An answer other than zero is final; zero goes on to the button handling below.
    if (r) return r;
  }
  // Each button but the check box closes the dialog with its own id as the result, which is how
  // the tests tell which one was pressed.
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED && LOWORD(wp) != kCheck) {
    EndDialog(dlg, LOWORD(wp));
    return TRUE;
  }
  return msg == WM_INITDIALOG;
}

class Modal : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(AddDialogResource(nullptr, "TEST", kDialog));
    owner_ = top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    hl::advance();
    g_script = &script_;
  }
  void TearDown() override {
    // script_ goes away with the fixture, so the global pointer must not outlive it.
    g_script = nullptr;
    HeadlessTest::TearDown();
  }
  INT_PTR run(HWND owner, LPARAM param = 0) { return DialogBoxParam(nullptr, "TEST", owner, scripted_proc, param); }

  Script script_;
  HWND owner_ = nullptr;
};

// The outer dialog's timer ticks every 100 ms and opens the inner dialog on
// its second tick; the inner dialog's timer ticks every 30 ms and ends it on
// its fifth. Both keep ticking while the inner one runs.
TEST_F(Modal, NestedDialogsKeepTheirTimersAndOwnersDisabled) {
  // The enabled flags start as true, so the checks for a disabled window pass only if a tick
  // really read them.
  struct Run {
    HWND outer = nullptr, inner = nullptr;
    int outer_ticks = 0, inner_ticks = 0, outer_ticks_in_inner = 0;
    bool owner_enabled_in_inner = true, outer_enabled_in_inner = true, owner_enabled_in_outer = true;
    INT_PTR inner_result = 0;
  } r;
  // One script serves both dialogs. The first WM_INITDIALOG is the outer one and the second the
  // inner one; after that the timer ids, 1 and 2, tell them apart.
  script_.on = [&](HWND dlg, UINT msg, WPARAM wp, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      if (r.outer == nullptr) {
        r.outer = dlg;
        SetTimer(dlg, 1, 100, nullptr);
      } else {
        r.inner = dlg;
        SetTimer(dlg, 2, 30, nullptr);
      }
      return TRUE;
    }
    if (msg != WM_TIMER) return FALSE;
    if (wp == 1) {
      ++r.outer_ticks;
      // On the second tick the inner dialog does not exist yet, so only ticks delivered by the
      // inner loop are counted.
      if (r.inner != nullptr && IsWindow(r.inner)) ++r.outer_ticks_in_inner;
      r.owner_enabled_in_outer = IsWindowEnabled(owner_) != FALSE;
      if (r.outer_ticks == 2) {
        // The outer handler waits here while the inner loop runs, and the outer dialog's third
        // tick re-enters this script. Testing for exactly 2 keeps that tick from opening another
        // dialog.
        r.inner_result = run(dlg, 0);
        EndDialog(dlg, 40);
      }
    } else if (wp == 2 && ++r.inner_ticks == 5) {
      r.owner_enabled_in_inner = IsWindowEnabled(owner_) != FALSE;
      r.outer_enabled_in_inner = IsWindowEnabled(r.outer) != FALSE;
      EndDialog(dlg, 30);
    }
    return TRUE;
  };
  std::int64_t start = hl::now();
  EXPECT_EQ(run(owner_), 40);
  EXPECT_EQ(r.inner_result, 30);
  EXPECT_EQ(r.inner_ticks, 5);
  // Timeline in ms: the outer dialog ticks at 100 and 200 and opens the inner one, which ticks at
  // 230, 260, 290, 320 and 350. The outer tick at 300 falls between them, and the one due at 400
  // comes too late, hence three outer ticks and at least 350 ms.
  EXPECT_EQ(r.outer_ticks, 3) << "the outer dialog's timer fired once more inside the inner loop";
  EXPECT_EQ(r.outer_ticks_in_inner, 1);
  EXPECT_FALSE(r.owner_enabled_in_outer);
  EXPECT_FALSE(r.owner_enabled_in_inner);
  EXPECT_FALSE(r.outer_enabled_in_inner) << "the inner dialog disables the outer one";
  EXPECT_GE(hl::now() - start, 350) << "the virtual clock ran through the timers";
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_FALSE(IsWindow(r.outer));
  EXPECT_FALSE(IsWindow(r.inner));
  EXPECT_EQ(GetActiveWindow(), owner_) << "activation returns to the owner";
}

TEST_F(Modal, InitDialogGetsTheParameterAndTheFirstTabStopTheFocus) {
  LPARAM seen = 0;
  int focus_after_show = 0;
  bool take_focus = true;
  script_.on = [&](HWND dlg, UINT msg, WPARAM wp, LPARAM lp) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      seen = lp;
      EXPECT_EQ(reinterpret_cast<HWND>(wp), GetDlgItem(dlg, kEdit)) << "wParam names the first tab stop";
      // The focus is read on a timer because it is settled only after WM_INITDIALOG has returned
      // and the dialog is shown.
      SetTimer(dlg, 1, 10, nullptr);
      if (!take_focus) {
        SetFocus(GetDlgItem(dlg, kOther));
        return FALSE;
      }
      return TRUE;
    }
    if (msg == WM_TIMER) {
      focus_after_show = GetDlgCtrlID(GetFocus());
      EXPECT_TRUE(IsWindowVisible(dlg));
      EndDialog(dlg, 5);
    }
    return msg == WM_TIMER;
  };
  EXPECT_EQ(run(owner_, 1234), 5);
  EXPECT_EQ(seen, 1234);
  EXPECT_EQ(focus_after_show, kEdit);

  take_focus = false;
  EXPECT_EQ(run(owner_), 5);
  EXPECT_EQ(focus_after_show, kOther) << "FALSE leaves the focus where the procedure put it";
}

TEST_F(Modal, EndDialogDuringInitDialogNeverShowsIt) {
  bool shown = false;
  script_.on = [&](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    // The result is kept although the dialog never gets as far as its message loop, and the owner
    // must still be enabled afterwards.
    if (msg == WM_INITDIALOG) EndDialog(dlg, 77);
    if (msg == WM_SHOWWINDOW) shown = true;
    return FALSE;
  };
  EXPECT_EQ(run(owner_), 77);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

// Keys queued before the dialog opens are read by its loop.
struct KeyCase {
  const char* name;
  std::vector<UINT> keys;  // pressed in order; VK_SHIFT/VK_CONTROL held around the next key
  // Runs during WM_INITDIALOG, before the dialog's loop reads the queued keys; null means nothing
  // to prepare.
  std::function<void(HWND)> setup;
  INT_PTR result;
  std::vector<int> commands;
};

TEST_F(Modal, EnterPressesTheDefaultButtonAndEscCancels) {
  // In the disabled-default case Enter must do nothing, so the Esc after it ends the dialog and
  // IDCANCEL is the only command. In the case with two Tabs the focus goes from the edit field
  // over the check box to Other.
  const KeyCase cases[] = {
      {"Enter in the edit field presses OK", {VK_RETURN}, nullptr, IDOK, {IDOK}},
      {"Esc sends IDCANCEL", {VK_ESCAPE}, nullptr, IDCANCEL, {IDCANCEL}},
      {"Enter on a focused push button presses that one", {VK_TAB, VK_TAB, VK_RETURN}, nullptr, kOther, {kOther}},
      {"a disabled default button is not pressed", {VK_RETURN, VK_ESCAPE},
       [](HWND dlg) { EnableWindow(GetDlgItem(dlg, IDOK), FALSE); }, IDCANCEL, {IDCANCEL}},
      {"DM_SETDEFID moves the default", {VK_RETURN},
       [](HWND dlg) { SendMessage(dlg, DM_SETDEFID, kOther, 0); }, kOther, {kOther}},
      {"Enter on the check box presses the default, not the box", {VK_TAB, VK_RETURN}, nullptr, IDOK, {IDOK}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // script_ is shared by all the cases, so clicks from the one before would otherwise be counted
    // again.
    script_.commands.clear();
    script_.on = [&](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
      if (msg == WM_INITDIALOG && c.setup) c.setup(dlg);
      return FALSE;
    };
    for (UINT k : c.keys) hl::key_press(k);
    EXPECT_EQ(run(owner_), c.result);
    // Comparing the whole list also catches a button that was pressed twice or a second one
    // pressed along the way, which the result alone would not show.
    EXPECT_EQ(script_.commands, c.commands);
  }
}

TEST_F(Modal, TheCloseBoxCancels) {
  HWND seen = nullptr;
  script_.on = [&](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      seen = dlg;
      SetTimer(dlg, 1, 10, nullptr);
    }
    if (msg == WM_TIMER) {
      KillTimer(dlg, 1);
      // This is the message a click on the close box produces. The dialog turns it into an
      // IDCANCEL command, which scripted_proc records and uses to end the dialog.
      SendMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return msg == WM_TIMER;
  };
  EXPECT_EQ(run(owner_), IDCANCEL);
  EXPECT_EQ(script_.commands, (std::vector<int>{IDCANCEL}));
  EXPECT_NE(seen, nullptr);
}

TEST_F(Modal, TemplatesThatCannotBeMadeGiveMinusOne) {
  EXPECT_EQ(DialogBoxParam(nullptr, "NO SUCH DIALOG", owner_, scripted_proc, 0), -1);
  constexpr DLGITEMTEMPLATE bad[] = {rc::control("NoSuchClass", "", 1, 0, 0, 0, 10, 10)};
  // A copy, so that only the item list is replaced and the shared template stays as it is.
  DLGTEMPLATE t = kDialog;
  t.items = bad;
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, owner_, scripted_proc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  // The one window left is the owner made in SetUp; a half-made dialog would be a second.
  EXPECT_EQ(z_order().size(), 1u) << "nothing is left behind";
}

TEST_F(Modal, ProceduresAnswerThroughMsgResultAndUnitsFollowTheFont) {
  // unhandled starts at 1 so that the zero expected later has to come from the dialog.
  struct Seen {
    LRESULT custom = 0, colour = 0, unhandled = 1;
    RECT mapped{0, 0, 185, 71};
    int base_x = 0, base_y = 0;
  } r;
  static const HBRUSH kBrush = CreateSolidBrush(RGB(1, 2, 3));
  script_.on = [&](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    switch (msg) {
      case WM_INITDIALOG:
        SetTimer(dlg, 1, 10, nullptr);
        return TRUE;
      case WM_USER + 5:
        // A dialog procedure's return value only says whether it handled the message; the sender's
        // result, 42, travels in this slot. The colour messages are an exception and return the
        // brush itself.
        SetWindowLongPtr(dlg, DWLP_MSGRESULT, 42);
        return TRUE;
      case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(kBrush);  // answered directly, not through DWLP_MSGRESULT
      case WM_TIMER:
        r.custom = SendMessage(dlg, WM_USER + 5, 0, 0);
        r.colour = SendMessage(dlg, WM_CTLCOLORDLG, 0, 0);
        r.unhandled = SendMessage(dlg, WM_USER + 6, 0, 0);
        MapDialogRect(dlg, &r.mapped);
        {
          // 4 x 8 dialog units are by definition one base character cell, so the mapped corner
          // gives the base units directly.
          RECT unit{0, 0, 4, 8};
          MapDialogRect(dlg, &unit);
          r.base_x = unit.right;
          r.base_y = unit.bottom;
        }
        EndDialog(dlg, 1);
        return TRUE;
    }
    return FALSE;
  };
  run(owner_);
  EXPECT_EQ(r.custom, 42);
  EXPECT_EQ(r.colour, reinterpret_cast<LRESULT>(kBrush));
  EXPECT_EQ(r.unhandled, 0);
  // 8-point MS Sans Serif's look-alike: a character cell close to the
  // classic 6 x 13 pixels, and 185 x 71 units follow from it.
  EXPECT_GE(r.base_x, 5);
  EXPECT_LE(r.base_x, 7);
  EXPECT_GE(r.base_y, 12);
  EXPECT_LE(r.base_y, 15);
  // The added 2 and 4 are half the divisors and round to the nearest pixel. With a cell of 6 x 13,
  // 185 units become (1110 + 2) / 4 = 278 and 71 units become (923 + 4) / 8 = 115.
  EXPECT_EQ(r.mapped.right, (185 * r.base_x + 2) / 4);
  EXPECT_EQ(r.mapped.bottom, (71 * r.base_y + 4) / 8);
}

TEST_F(Modal, TheDialogsClientAreaIsTheTemplatesSizeInUnits) {
  RECT client{}, unit{0, 0, 140, 70};
  script_.on = [&](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      // The client area is measured rather than the window, since the caption and frame come on
      // top of the template's size. With a 6 x 13 cell the expected area is 210 x 114 pixels.
      GetClientRect(dlg, &client);
      MapDialogRect(dlg, &unit);
      EndDialog(dlg, 1);
    }
    return FALSE;
  };
  run(owner_);
  EXPECT_EQ(client.right, unit.right);
  EXPECT_EQ(client.bottom, unit.bottom);
}

}  // namespace
