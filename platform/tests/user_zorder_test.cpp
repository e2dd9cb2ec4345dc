// Stacking of top-level windows: EnumWindows order after raises, topmost
// changes and hides, the owner rules, and that the display's own stacking
// follows every change; SetWindowPos flags as a table.
#include "user_support.h"

#include "backend/headless/headless_backend.h"
#include "user/core/core.h"

using namespace user_test;

namespace {

// Checks stacking by comparing whole lists: the order EnumWindows gives, topmost first, and
// through expect_display_agrees the order the headless display keeps. The windows made here share
// one place and size, so nothing but their order, state and messages tells them apart. The longer
// tests are chains in which each step starts from the order the step before left, so a step added
// in the middle changes the later expectations. One parameterised test runs a single SetWindowPos
// call over a table of flags, and the last two tests look at changing handlers and at the cached
// frame.
class ZOrder : public HeadlessTest {
protected:
  // The display shows the windows in the order EnumWindows reports them.
  void expect_display_agrees() {
    std::vector<platform::NativeId> expected;
    // Hidden windows are in this list too, so the display has to keep a place for them; the first
    // test relies on that, as C is still hidden at its end.
    for (HWND h : z_order()) expected.push_back(platform::native_window(h));
    EXPECT_EQ(platform::headless_backend().stacking(), expected);
  }
  HWND make(const char* name, HWND owner = nullptr, DWORD ex = 0) {
    HWND h = top(name, WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, owner, ex);
    EXPECT_NE(h, nullptr);
    return h;
  }
};

TEST_F(ZOrder, RaisesTopmostAndHidesKeepTheOrder) {
  // The three initialisers run from left to right, so C is the newest window.
  HWND a = make("A"), b = make("B"), c = make("C");
  EXPECT_EQ(z_order(), (std::vector<HWND>{c, b, a}));  // newest on top

  BringWindowToTop(a);
  EXPECT_EQ(z_order(), (std::vector<HWND>{a, c, b}));

  // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored and the call changes the stacking
  // alone.
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Raising a normal window takes it to the top of the normal ones, which is just below B.
  BringWindowToTop(c);
  EXPECT_EQ(z_order(), (std::vector<HWND>{b, c, a})) << "a topmost window stays above";

  HWND d = make("D");
  EXPECT_EQ(z_order(), (std::vector<HWND>{b, d, c, a})) << "new windows start below topmost ones";

  ShowWindow(c, SW_HIDE);
  EXPECT_EQ(z_order(), (std::vector<HWND>{b, d, c, a})) << "hidden windows are listed in place";
  EXPECT_FALSE(IsWindowVisible(c));

  SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // B kept its place in front when it lost the topmost state, so raising A is what shows that the
  // barrier is gone: B, D, C, A becomes A, B, D, C.
  BringWindowToTop(a);
  EXPECT_EQ(z_order(), (std::vector<HWND>{a, b, d, c})) << "no longer topmost: raising passes it";

  SetWindowPos(d, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Sending a topmost window to the bottom has to take the topmost state away as well, or D could
  // not lie below the normal windows.
  SetWindowPos(d, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(z_order(), (std::vector<HWND>{a, b, c, d})) << "a topmost window sent to the bottom";
  EXPECT_FALSE(GetWindowLong(d, GWL_EXSTYLE) & WS_EX_TOPMOST);

  // The second argument names the window that will lie directly above, so D goes under A and not
  // over it.
  SetWindowPos(d, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(z_order(), (std::vector<HWND>{a, d, b, c})) << "placed right after a given window";
  expect_display_agrees();
}

TEST_F(ZOrder, OwnedWindowsStayAboveTheirOwner) {
  HWND owner = make("owner");
  HWND other = make("other");
  HWND owned = make("owned", owner);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  // Creating an owned window puts it on top but does not pull its owner up: the other window stays
  // between them.
  EXPECT_EQ(z_order(), (std::vector<HWND>{owned, other, owner}));

  BringWindowToTop(owner);
  EXPECT_EQ(z_order(), (std::vector<HWND>{owned, owner, other})) << "the owned window comes along";

  SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(z_order(), (std::vector<HWND>{owned, owner, other})) << "never below its owner";

  BringWindowToTop(other);
  // SWP_NOOWNERZORDER moves the owner alone. From other, owned, owner the result is owner, other,
  // owned, the one case here where an owner lies above what it owns.
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER);
  EXPECT_EQ(z_order(), (std::vector<HWND>{owner, other, owned}));

  // Making the owner topmost makes what it owns topmost; clearing it from an
  // owned window clears its owner too.
  SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLong(owned, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // The topmost change also repairs the order the previous step had turned round: the owned window
  // is above its owner again.
  EXPECT_EQ(z_order(), (std::vector<HWND>{owned, owner, other}));
  SetWindowPos(owned, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLong(owner, GWL_EXSTYLE) & WS_EX_TOPMOST);
  expect_display_agrees();

  // Owned windows go first when the owner is destroyed.
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_EQ(z_order(), (std::vector<HWND>{other}));
  expect_display_agrees();
}

TEST_F(ZOrder, LastActivePopupAndForeground) {
  HWND app = make("app");
  HWND dialog = make("dialog", app);
  SetForegroundWindow(dialog);
  EXPECT_EQ(GetForegroundWindow(), dialog);
  SetForegroundWindow(app);
  // The popup that was active last is remembered for its owner, even while the owner itself is in
  // front.
  EXPECT_EQ(GetLastActivePopup(app), dialog);
  ShowWindow(dialog, SW_HIDE);
  EXPECT_EQ(GetLastActivePopup(app), app) << "a hidden popup is not offered";
}

// -- SetWindowPos flags -------------------------------------------------------------
struct FlagCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  // Used for one fixed request, A to the top at 50, 60 with size 200 x 150; the fields below say
  // how much of it is carried out.
  UINT flags;
  RECT rect;          // expected outer rectangle of A afterwards
  bool on_top;        // A above B afterwards
  bool visible;
  bool active;        // A became the active window
  int moves, sizes;   // WM_MOVE and WM_SIZE it got
  // True stands for exactly one such message, so a second one would fail the row as well.
  bool changing;      // it got WM_WINDOWPOSCHANGING
};

// Joins the stacking helpers of ZOrder with the table row that GetParam returns.
class SetWindowPosFlags : public ZOrder, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SetWindowPosFlags, DoWhatTheyName) {
  const FlagCase& c = GetParam();
  HWND a = top("A", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
  // B is made second and activated, so A starts below it and inactive; a raise or an activation by
  // the call is then a visible change.
  HWND b = top("B", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
  SetActiveWindow(b);
  // A window already on screen would give SWP_SHOWWINDOW nothing to do, so A is hidden first,
  // before the log is cleared.
  if (c.flags & SWP_SHOWWINDOW) ShowWindow(a, SW_HIDE);
  recorder().clear();
  ASSERT_TRUE(SetWindowPos(a, HWND_TOP, 50, 60, 200, 150, c.flags));
  RECT r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, c.rect.left);
  EXPECT_EQ(r.top, c.rect.top);
  EXPECT_EQ(r.right, c.rect.right);
  EXPECT_EQ(r.bottom, c.rect.bottom);
  EXPECT_EQ(z_order().front() == a, c.on_top);
  EXPECT_EQ(IsWindowVisible(a) != FALSE, c.visible);
  EXPECT_EQ(GetActiveWindow() == a, c.active);
  EXPECT_EQ(recorder().count(a, WM_MOVE), c.moves);
  EXPECT_EQ(recorder().count(a, WM_SIZE), c.sizes);
  EXPECT_EQ(recorder().count(a, WM_WINDOWPOSCHANGING) == 1, c.changing);
  // Expected in every row, even where neither place nor size changes and with SWP_NOSENDCHANGING,
  // which silences just the message before the change.
  EXPECT_EQ(recorder().count(a, WM_WINDOWPOSCHANGED), 1);
  // WM_MOVE and WM_SIZE follow WM_WINDOWPOSCHANGED.
  auto msgs = recorder().messages_of(a);
  auto changed = std::find(msgs.begin(), msgs.end(), WM_WINDOWPOSCHANGED);
  for (UINT m : {WM_MOVE, WM_SIZE}) {
    auto it = std::find(msgs.begin(), msgs.end(), m);
    // Rows with SWP_NOMOVE or SWP_NOSIZE expect one of the two to be absent, so a missing message
    // is passed over here; the counts above cover it.
    if (it != msgs.end()) {
      EXPECT_GT(it, changed);
    }
  }
  expect_display_agrees();
}

// Corners and not sizes: 50 + 200 = 250 and 60 + 150 = 210.
constexpr RECT kMoved{50, 60, 250, 210};
constexpr RECT kStill{10, 10, 110, 110};
// Rows that drop half of the request mix old and new values: "nomove" keeps 10, 10 and ends at 10
// + 200, 10 + 150, while "nosize" keeps 100 x 100 and ends at 150, 160. The "nozorder" row expects
// no activation either, although SWP_NOACTIVATE is not set.
INSTANTIATE_TEST_SUITE_P(
    Table, SetWindowPosFlags,
    ::testing::Values(
        FlagCase{"all", 0, kMoved, true, true, true, 1, 1, true},
        FlagCase{"nomove", SWP_NOMOVE, {10, 10, 210, 160}, true, true, true, 0, 1, true},
        FlagCase{"nosize", SWP_NOSIZE, {50, 60, 150, 160}, true, true, true, 1, 0, true},
        FlagCase{"nozorder", SWP_NOZORDER, kMoved, false, true, false, 1, 1, true},
        FlagCase{"zorder_only", SWP_NOMOVE | SWP_NOSIZE, kStill, true, true, true, 0, 0, true},
        FlagCase{"noactivate", SWP_NOACTIVATE, kMoved, true, true, false, 1, 1, true},
        FlagCase{"hide", SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER, kStill, false,
                 false, false, 0, 0, true},
        FlagCase{"show", SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE, kStill, true, true, true, 0, 0,
                 true},
        FlagCase{"nosendchanging", SWP_NOSENDCHANGING, kMoved, true, true, true, 1, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZOrder, ChangingHandlerCanAlterThePosition) {
  HWND a = top("A", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
  // The handler edits the WINDOWPOS in place before it is applied: x becomes 5 instead of 300, y
  // stays at the requested 200, and the added SWP_NOSIZE discards the 50 x 50, so the width
  // remains 100.
  recorder().answer[WM_WINDOWPOSCHANGING] = [](HWND, WPARAM, LPARAM lp) -> LRESULT {
    auto* wp = reinterpret_cast<WINDOWPOS*>(lp);
    wp->x = 5;
    wp->flags |= SWP_NOSIZE;
    return 0;
  };
  MoveWindow(a, 300, 200, 50, 50, TRUE);
  RECT r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(r.right - r.left, 100);
}

TEST_F(ZOrder, FrameChangedAppliesANewStyle) {
  HWND a = top("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
  RECT before;
  GetClientRect(a, &before);
  SetWindowLong(a, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  RECT same;
  GetClientRect(a, &same);
  EXPECT_EQ(same.bottom, before.bottom) << "the frame is cached until SWP_FRAMECHANGED";
  // Nothing is moved, sized or restacked; the call is there to have the frame worked out anew from
  // the changed style.
  SetWindowPos(a, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  RECT after;
  GetClientRect(a, &after);
  // A plain popup has no frame, so the client area now fills the outer 200 x 150.
  EXPECT_EQ(after.right, 200);
  EXPECT_EQ(after.bottom, 150);
}

}  // namespace
