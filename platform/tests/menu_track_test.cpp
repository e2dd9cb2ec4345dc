// Popup menus and menu bars under injected keys and the mouse: the keys
// move over separators and greyed items, open submenus, choose and cancel;
// mnemonics choose; the mouse highlights, chooses and dismisses; without
// TPM_RETURNCMD the choice arrives as WM_COMMAND; timers keep running
// while a menu is open; the menu bar opens by click and by Alt+letter.
#include "user_support.h"

#include <win/gdi.h>
#include <win/menus.h>

#include <functional>

using namespace user_test;
namespace hl = platform::headless;

namespace {

// Drives menus whose tracking call does not return until the menu closes, so the input has to be
// arranged first. Keys are queued in advance, while mouse actions run from a timer that fires
// inside the menu's own loop, once the items have rectangles. Outcomes are read from the return
// value or from WM_COMMAND entries in the recorder's log. The timer callback carries no context,
// so it finds the running fixture through a static pointer that is set at the end of SetUp and
// cleared first in TearDown.
enum : UINT { kOpen = 1, kGreyed = 2, kSave = 3, kExit = 4, kAlpha = 10, kBeta = 11 };
// A popup item has no command id, so it is addressed by position. Separators count: Open 0,
// separator 1, Greyed 2, Save 3, More 4.
constexpr UINT kMorePosition = 4;

class Track : public HeadlessTest {
public:
  void SetUp() override {
    HeadlessTest::SetUp();
    owner_ = top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300);
    menu_ = CreatePopupMenu();
    AppendMenu(menu_, MF_STRING, kOpen, "&Open\tCtrl+O");
    AppendMenu(menu_, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu_, MF_STRING | MF_GRAYED, kGreyed, "&Greyed");
    AppendMenu(menu_, MF_STRING | MF_CHECKED, kSave, "&Save");
    sub_ = CreatePopupMenu();
    AppendMenu(sub_, MF_STRING, kAlpha, "&Alpha");
    AppendMenu(sub_, MF_STRING, kBeta, "&Beta");
    AppendMenu(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_), "&More");
    AppendMenu(menu_, MF_STRING, kExit, "E&xit");
    hl::advance();
    g_self = this;
  }
  void TearDown() override {
    // Cleared before the base teardown, so a timer that fires late finds no fixture and does
    // nothing.
    g_self = nullptr;
    HeadlessTest::TearDown();
  }
  // Blocks until the menu closes. With TPM_RETURNCMD the result is the chosen command id, or 0 for
  // none; without it the result only reports success.
  UINT track(UINT flags = TPM_RETURNCMD) {
    return static_cast<UINT>(TrackPopupMenu(menu_, flags, 100, 80, 0, owner_, nullptr));
  }
  // Runs `act` from a timer once the menu is open (positions are known then).
  void when_open(std::function<void()> act) {
    pending_ = std::move(act);
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
      // SetTimer keeps firing until it is killed, so the timer goes before the action runs;
      // another tick would inject the input again.
      KillTimer(nullptr, id);
      if (g_self && g_self->pending_) g_self->pending_();
    });
  }
  // The item must be on screen: for a popup that means while it is open, for a menu bar once its
  // window is shown.
  static POINT centre(HWND owner, HMENU menu, UINT position) {
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(owner, menu, position, &r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  static Track* g_self;
  HWND owner_ = nullptr;
  HMENU menu_ = nullptr;
  HMENU sub_ = nullptr;
  std::function<void()> pending_;
};
Track* Track::g_self = nullptr;

TEST_F(Track, KeysChooseSkippingSeparatorsAndGreyedItems) {
  struct Case {
    const char* name;
    std::vector<UINT> keys;
    const char* text;  // typed after the keys, if any
    UINT result;
  };
  // In "Right opens the submenu", Up goes to Exit, Up to More, Right opens the submenu on Alpha
  // and Down reaches Beta. In the next row, Left returns to More, so Up then lands on Save.
  const Case cases[] = {
      {"Down Enter", {VK_DOWN, VK_RETURN}, nullptr, kOpen},
      {"Down Down Enter passes the separator and the greyed item", {VK_DOWN, VK_DOWN, VK_RETURN}, nullptr, kSave},
      {"Up wraps to the last item", {VK_UP, VK_RETURN}, nullptr, kExit},
      {"Esc chooses nothing", {VK_ESCAPE}, nullptr, 0},
      {"a mnemonic chooses", {}, "s", kSave},
      {"a greyed item's mnemonic does not", {}, "g", 0},
      {"Right opens the submenu", {VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, nullptr, kBeta},
      {"Left closes it again", {VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, nullptr, kSave},
      {"mnemonics through a submenu", {}, "mb", kBeta},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (UINT k : c.keys) hl::key_press(k);
    if (c.text) hl::type_text(c.text);
    // A greyed item's mnemonic leaves the menu open, and without this Escape track() would not
    // return. The Esc row closes the menu itself; a second Escape there would stay queued for the
    // next case.
    if (c.result == 0 && c.text) hl::key_press(VK_ESCAPE);
    EXPECT_EQ(track(), c.result);
    EXPECT_EQ(FindWindow("#32768", nullptr), nullptr) << "every popup is gone";
  }
}

TEST_F(Track, TheMouseHighlightsChoosesAndDismisses) {
  when_open([&] {
    POINT p = centre(owner_, menu_, 3);
    hl::mouse_move(p.x, p.y);
    hl::click(p.x, p.y);
  });
  EXPECT_EQ(track(), kSave);

  // Separator and greyed item take no click; a press outside closes the menu.
  when_open([&] {
    // Positions 1 and 2 are the separator and the greyed item.
    for (UINT pos : {1u, 2u}) {
      POINT p = centre(owner_, menu_, pos);
      hl::click(p.x, p.y);
    }
    // Over the owner, which spans 20 to 420 by 20 to 320, but away from the popup's corner at
    // 100,80.
    hl::click(380, 280);
  });
  EXPECT_EQ(track(), 0u);

  // Hovering over "More" opens the submenu; a click there chooses from it.
  when_open([&] {
    // The submenu's items have no rectangles until hovering has opened it, so the click on them is
    // left to a second timer.
    POINT p = centre(owner_, menu_, kMorePosition);
    hl::mouse_move(p.x, p.y);
    g_self->when_open([] {
      POINT q = centre(g_self->owner_, g_self->sub_, 0);
      hl::mouse_move(q.x, q.y);
      hl::click(q.x, q.y);
    });
  });
  EXPECT_EQ(track(), kAlpha);
}

TEST_F(Track, WithoutReturnCmdTheChoiceIsPostedAsACommand) {
  hl::key_press(VK_DOWN);
  hl::key_press(VK_RETURN);
  EXPECT_EQ(track(TPM_LEFTALIGN), TRUE);
  // The command is posted rather than sent, so it reaches the window only when messages are
  // processed after the menu has closed.
  hl::advance();
  int commands = 0;
  for (const Seen& s : recorder().log)
    if (s.hwnd == owner_ && s.msg == WM_COMMAND) {
      ++commands;
      // The high word 0 marks a menu choice; an accelerator would give 1.
      EXPECT_EQ(s.wp, MAKEWPARAM(kOpen, 0));
    }
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(recorder().count(owner_, WM_INITMENUPOPUP), 1);
}

TEST_F(Track, TimersRunWhileTheMenuIsOpen) {
  static int ticks = 0;
  // The counter is static because the timer callback cannot capture, so it is reset in case the
  // test runs again in the same process.
  ticks = 0;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    // The fourth tick, after about 200 ms, closes the menu. If timers stood still while it is
    // open, track() would not return.
    if (++ticks == 4) {
      KillTimer(nullptr, id);
      EndMenu();
    }
  });
  EXPECT_EQ(track(), 0u);
  EXPECT_EQ(ticks, 4);
}

TEST_F(Track, TheMenuBarOpensByClickAndByAltWithAMnemonic) {
  HMENU bar = CreateMenu();
  HMENU window = CreatePopupMenu();
  AppendMenu(window, MF_STRING, 20001, "&160x120\tCtrl+1");
  AppendMenu(window, MF_STRING, 20002, "&240x180\tCtrl+2");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
  HWND w = CreateWindowEx(0, kClass, "bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 300, 200, nullptr, bar,
                          nullptr, nullptr);
  hl::advance();
  POINT title = centre(w, bar, 0);
  // Set up before the click on the title, because handling that click enters the menu's loop and
  // nothing after it runs until the menu closes.
  when_open([&] {
    POINT p = centre(w, window, 1);
    hl::mouse_move(p.x, p.y);
    hl::click(p.x, p.y);
  });
  hl::click(title.x, title.y);
  hl::advance();
  auto commands = [&] {
    std::vector<WPARAM> out;
    for (const Seen& s : recorder().log)
      if (s.hwnd == w && s.msg == WM_COMMAND) out.push_back(s.wp);
    return out;
  };
  EXPECT_EQ(commands(), (std::vector<WPARAM>{MAKEWPARAM(20002, 0)}));

  SetFocus(w);
  // Alt stays down around W so that the key counts as a menu mnemonic. The whole sequence is
  // queued before advance(), since the open menu must find Down and Enter waiting.
  hl::key_down(VK_MENU);
  hl::key_press('W');
  hl::key_up(VK_MENU);
  hl::key_press(VK_DOWN);
  hl::key_press(VK_RETURN);
  hl::advance();
  // The log is not cleared between the two halves, so the keyboard's command follows the one from
  // the mouse.
  EXPECT_EQ(commands(), (std::vector<WPARAM>{MAKEWPARAM(20002, 0), MAKEWPARAM(20002, 0)}))
      << "Alt+W opens Window with its first item highlighted; Down moves to the second";
}

}  // namespace
