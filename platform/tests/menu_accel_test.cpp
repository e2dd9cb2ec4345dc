// Accelerator tables on injected keys: a table of key combinations and the
// command each gives (Shift, Ctrl and Alt must match exactly; unmatched
// keys pass on), character entries, a greyed menu item's shortcut giving
// nothing, tables from the resource registry, and Alt after an Alt+key
// shortcut not entering the menu bar.
#include "user_support.h"

#include <win/menus.h>
#include <win/resources.h>

using namespace user_test;
namespace hl = platform::headless;

namespace {

// The fixture injects keys, drains them with a program-style message loop, then reads the
// recorder's log to see whether a key became a WM_COMMAND or reached the window as a character.
// Its window carries a menu that repeats two of the table's commands, one enabled and one greyed,
// so the menu's state can affect a shortcut. Keys go in before pump(), which returns as soon as
// the queue is empty.
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
// The 'x' entry lacks FVIRTKEY, so it is compared with a character code and can match only a
// character message. Size and order matter to the copy test, which expects 8 entries and 20004 at
// index 2.
constexpr ACCEL kTable[] = {
    {kCtrl, '1', 20001},          {kCtrl, '2', 20002},           {kCtrl, '4', 20004},
    {FVIRTKEY | FALT, 'R', 20037}, {FVIRTKEY, VK_PRIOR, 20021}, {kCtrl, VK_PRIOR, 20023},
    {kCtrl | FSHIFT, 'S', 30},     {0, 'x', 900},
};

class Accelerators : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    HMENU bar = CreateMenu();
    HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, 20001, "&160x120\tCtrl+1");
    AppendMenu(window, MF_STRING | MF_GRAYED, 20002, "&240x180\tCtrl+2");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    main_ = CreateWindowEx(0, kClass, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, bar,
                           nullptr, nullptr);
    ASSERT_TRUE(AddAcceleratorResource(nullptr, "HotKeys", kTable));
    // Spelt in another case than the registration, so every test here also relies on resource
    // names ignoring case.
    table_ = LoadAccelerators(nullptr, "hotkeys");
    ASSERT_NE(table_, nullptr);
    hl::advance();
    SetFocus(main_);
    // Drops what creating and focusing the window logged, so the tests see only the effects of
    // their own keys.
    recorder().clear();
  }
  void TearDown() override {
    DestroyAcceleratorTable(table_);
    HeadlessTest::TearDown();
  }
  // The program's loop: the table first, then translation and dispatch.
  void pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
      if (!TranslateAccelerator(main_, table_, &m)) {
        // Reached only when the table did not take the message. A plain X key-down matches
        // nothing, becomes a WM_CHAR 'x' here, and that new message meets the table on a later
        // pass.
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
  }
  std::vector<WPARAM> commands() const {
    std::vector<WPARAM> out;
    for (const Seen& s : recorder().log)
      if (s.hwnd == main_ && s.msg == WM_COMMAND) out.push_back(s.wp);
    return out;
  }
  // WM_SYSCHAR counts too, so a key typed with Alt that slipped past the table would show up.
  std::vector<WPARAM> chars() const {
    std::vector<WPARAM> out;
    for (const Seen& s : recorder().log)
      if (s.hwnd == main_ && (s.msg == WM_CHAR || s.msg == WM_SYSCHAR)) out.push_back(s.wp);
    return out;
  }

  HWND main_ = nullptr;
  HACCEL table_ = nullptr;
};

TEST_F(Accelerators, KeyCombinationsGiveTheirCommandsAndOthersPassOn) {
  struct Case {
    const char* name;
    std::vector<UINT> held;
    UINT key;
    int command;  // 0: none
    bool passes;  // the key reaches the window as a character
  };
  // Two rows give neither command nor character, for different reasons: Ctrl+Shift+1 matches no
  // entry and types nothing, while Ctrl+2 matches and is consumed although its item is greyed.
  const Case cases[] = {
      {"Ctrl+1", {VK_CONTROL}, '1', 20001, false},
      {"Ctrl+4", {VK_CONTROL}, '4', 20004, false},
      {"Alt+R", {VK_MENU}, 'R', 20037, false},
      {"Page Up", {}, VK_PRIOR, 20021, false},
      {"Ctrl+Page Up", {VK_CONTROL}, VK_PRIOR, 20023, false},
      {"Ctrl+Shift+S", {VK_CONTROL, VK_SHIFT}, 'S', 30, false},
      {"x as a character", {}, 'X', 900, false},
      {"1 alone passes", {}, '1', 0, true},
      {"Ctrl+Shift+1: the modifiers must match", {VK_CONTROL, VK_SHIFT}, '1', 0, false},
      {"Shift+X types X, not x", {VK_SHIFT}, 'X', 0, true},
      {"Ctrl+2 names a greyed item: swallowed", {VK_CONTROL}, '2', 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder().clear();
    for (UINT m : c.held) hl::key_down(m);
    hl::key_press(c.key);
    // The modifiers are already up when pump() runs, so a match needs the key state belonging to
    // each queued message, not the state at that moment.
    for (auto it = c.held.rbegin(); it != c.held.rend(); ++it) hl::key_up(*it);
    pump();
    // The high word 1 marks an accelerator; a menu choice carries 0. Comparing the whole list also
    // catches a command sent twice.
    if (c.command)
      EXPECT_EQ(commands(), (std::vector<WPARAM>{MAKEWPARAM(static_cast<WORD>(c.command), 1)}));
    else
      EXPECT_TRUE(commands().empty());
    EXPECT_EQ(!chars().empty(), c.passes);
  }
}

TEST_F(Accelerators, AltAfterAShortcutDoesNotOpenTheMenuBarButAltAloneDoes) {
  // The table takes R's key-down before the window sees it, yet the Alt release that follows must
  // still be told apart from a lone Alt press.
  hl::key_down(VK_MENU);
  hl::key_press('R');
  hl::key_up(VK_MENU);
  pump();
  EXPECT_EQ(recorder().count(main_, WM_ENTERMENULOOP), 0);
  // Escape is queued before pumping because the menu bar runs its own loop inside the dispatch;
  // without it pump() would not return.
  hl::key_press(VK_MENU);
  hl::key_press(VK_ESCAPE);  // leaves the bar again
  pump();
  EXPECT_EQ(recorder().count(main_, WM_ENTERMENULOOP), 1);
  EXPECT_EQ(recorder().count(main_, WM_EXITMENULOOP), 1);
}

TEST_F(Accelerators, TablesCopyAndRefuseBadArguments) {
  // A null destination asks for the number of entries instead of copying.
  EXPECT_EQ(CopyAcceleratorTable(table_, nullptr, 0), 8);
  ACCEL copy[3];
  EXPECT_EQ(CopyAcceleratorTable(table_, copy, 3), 3);
  EXPECT_EQ(copy[2].cmd, 20004);
  EXPECT_EQ(CreateAcceleratorTable(kTable, 0), nullptr);
  EXPECT_EQ(LoadAccelerators(nullptr, "Missing"), nullptr);
  MSG m;
  m.hwnd = main_;
  m.message = WM_KEYDOWN;
  // Page Up alone would match the 20021 entry, so the zeros below come from the null table and the
  // null window, not from an unmatched key.
  m.wParam = VK_PRIOR;
  EXPECT_EQ(TranslateAccelerator(main_, nullptr, &m), 0);
  EXPECT_EQ(TranslateAccelerator(nullptr, table_, &m), 0);
}

}  // namespace
