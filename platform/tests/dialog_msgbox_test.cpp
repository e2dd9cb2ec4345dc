// MessageBox: the id it returns for clicks, Enter and Esc on each kind of
// box, the default button, the owner disabled while it runs, its size
// following the text, its place over the owner, the icon, and the
// screenshot of the panel's error box for a person to look at.
#include "user_support.h"

#include <win/dialogs.h>
#include <win/gdi.h>

#include <functional>
#include <string>

using namespace user_test;
namespace hl = platform::headless;

namespace {

// Drives MessageBox, which blocks in its own message loop, from inside that loop. A test arms an
// action with when_shown, then calls MessageBox; the timer fires while the box is up and hands the
// action the active window. The action has to close the box, by a key, a click or a close command,
// or the call would not return. What it stored in the test's locals is checked afterwards.
class Box : public HeadlessTest {
public:
  void SetUp() override {
    HeadlessTest::SetUp();
    owner_ = top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    hl::advance();
    g_self = this;
  }
  // Cleared before the base tears down, so a timer still pending finds no fixture and does
  // nothing.
  void TearDown() override {
    g_self = nullptr;
    HeadlessTest::TearDown();
  }
  // Runs `act` with the box on the screen.
  void when_shown(std::function<void(HWND)> act) {
    // Kept in the fixture because the timer callback captures nothing and reaches the action only
    // through g_self.
    act_ = std::move(act);
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
      // A timer repeats until killed; without this the action could run again while the box is
      // still up.
      KillTimer(nullptr, id);
      if (g_self && g_self->act_) g_self->act_(GetActiveWindow());
    });
  }
  static void click_button(HWND box, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(box, id), &r);
    hl::click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  static Box* g_self;
  HWND owner_ = nullptr;
  std::function<void(HWND)> act_;
};
Box* Box::g_self = nullptr;

TEST_F(Box, ReturnsTheIdOfTheButtonClickedOrOfEnterAndEsc) {
  struct Case {
    const char* name;
    UINT type;
    std::function<void(HWND)> act;
    int result;
  };
  auto keys = [](std::vector<UINT> vks) {
    return [vks](HWND) {
      for (UINT k : vks) hl::key_press(k);
    };
  };
  // Esc followed by Enter on Yes/No shows that Esc was ignored: had it closed the box, the result
  // would not be IDYES. Tab moves from Yes to No, so Enter then gives IDNO.
  const Case cases[] = {
      {"OK by Enter", MB_OK, keys({VK_RETURN}), IDOK},
      {"Esc on a box with only OK", MB_OK, keys({VK_ESCAPE}), IDOK},
      {"Esc cancels", MB_OKCANCEL, keys({VK_ESCAPE}), IDCANCEL},
      {"Enter takes the second default", MB_YESNO | MB_DEFBUTTON2, keys({VK_RETURN}), IDNO},
      {"Esc does nothing on Yes/No", MB_YESNO, keys({VK_ESCAPE, VK_RETURN}), IDYES},
      {"Tab then Enter", MB_YESNOCANCEL, keys({VK_TAB, VK_RETURN}), IDNO},
      {"a click on Cancel", MB_OKCANCEL, [](HWND b) { click_button(b, IDCANCEL); }, IDCANCEL},
      {"the mnemonic of No", MB_YESNO, keys({'N'}), IDNO},
      {"the close box of an OK/Cancel box", MB_OKCANCEL, [](HWND b) { SendMessage(b, WM_SYSCOMMAND, SC_CLOSE, 0); },
       IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts true so that an action that never ran fails the check below.
    bool owner_enabled = true;
    when_shown([&](HWND b) {
      owner_enabled = IsWindowEnabled(owner_) != FALSE;
      c.act(b);
    });
    EXPECT_EQ(MessageBox(owner_, "Question?", "Telvana", c.type), c.result);
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(owner_));
  }
}

TEST_F(Box, TheBoxGrowsWithItsTextAndSitsOverItsOwner) {
  RECT small{}, big{}, icon_box{}, owned{};
  // The comma keeps the order: the rectangle must be read before Enter closes the box.
  when_shown([&](HWND b) { GetWindowRect(b, &small), hl::key_press(VK_RETURN); });
  MessageBox(nullptr, "Short", "Telvana", MB_OK);
  when_shown([&](HWND b) { GetWindowRect(b, &big), hl::key_press(VK_RETURN); });
  MessageBox(nullptr, "A much longer message that needs a wider box\nand a second line", "Telvana", MB_OK);
  EXPECT_GT(big.right - big.left, small.right - small.left);
  EXPECT_GT(big.bottom - big.top, small.bottom - small.top);
  // Without an owner the box is centred on the 800 x 600 screen.
  EXPECT_NEAR((small.left + small.right) / 2, 400, 1);
  EXPECT_NEAR((small.top + small.bottom) / 2, 300, 1);
  when_shown([&](HWND b) { GetWindowRect(b, &owned), hl::key_press(VK_RETURN); });
  MessageBox(owner_, "Short", "Telvana", MB_OK);
  // The owner spans 100..500 by 100..400, so its middle is (300, 250); the tolerance of 1 absorbs
  // the halving of odd sums.
  EXPECT_NEAR((owned.left + owned.right) / 2, 300, 1) << "centred on the owner at 100..500";
  EXPECT_NEAR((owned.top + owned.bottom) / 2, 250, 1);
  RECT plain{};
  // The text, not the button row, has to set the width here, or the row could hide the room the
  // icon takes.
  const char* line = "A line wider than the button row";
  when_shown([&](HWND b) { GetWindowRect(b, &plain), hl::key_press(VK_RETURN); });
  MessageBox(nullptr, line, "Telvana", MB_OK);
  when_shown([&](HWND b) { GetWindowRect(b, &icon_box), hl::key_press(VK_RETURN); });
  MessageBox(nullptr, line, "Telvana", MB_OK | MB_ICONERROR);
  EXPECT_GE(icon_box.right - icon_box.left, plain.right - plain.left + 32) << "room for the icon";
}

// A window manager draws the title in a bold face beside an icon and three
// buttons: a box with a short text is still wide enough for its whole title.
TEST_F(Box, TheBoxIsWideEnoughForItsTitle) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT bold = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS,
                          "DejaVu Sans");
  SelectObject(dc, bold);
  for (const char* title : {"Telvana", "Listora", "Telvana station list editor: the file was changed"}) {
    SIZE extent{};
    GetTextExtentPoint32(dc, title, static_cast<int>(std::string(title).size()), &extent);
    RECT box{};
    when_shown([&](HWND b) { GetWindowRect(b, &box), hl::key_press(VK_RETURN); });
    MessageBox(nullptr, "Ok", title, MB_OK);
    EXPECT_GE(box.right - box.left, extent.cx + 4 * GetSystemMetrics(SM_CYCAPTION)) << title;
  }
  DeleteDC(dc);
  DeleteObject(bold);
}

TEST_F(Box, TopmostBoxesAndTheErrorBoxOnTheScreen) {
  bool topmost = false;
  platform::Surface shot;
  RECT r{};
  when_shown([&](HWND b) {
    topmost = (GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    GetWindowRect(b, &r);
    hl::advance();
    shot = hl::screenshot();
    hl::write_screenshot(std::string(TELVANA_TEST_DIR) + "/msgbox_demo.png");
    hl::key_press(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(owner_, "\"MARVEX\" Not Found!", "Marvex", MB_OK | MB_ICONERROR | MB_TOPMOST), IDOK);
  EXPECT_TRUE(topmost);
  ASSERT_GT(shot.width, 0);
  // The error icon's red disc lies left of the text.
  bool red = false;
  // The box rectangle is in screen coordinates and so indexes the screenshot directly; one pure
  // red pixel in the leftmost 60 columns is enough.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.left + 60; ++x)
      red |= platform::pixel_to_colorref(shot.row(y)[x]) == RGB(255, 0, 0);
  EXPECT_TRUE(red);
}

}  // namespace
