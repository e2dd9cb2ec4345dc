// Pointer and keyboard input as programs see it: the move loop on
// HTCAPTION, the size loop within WM_GETMINMAXINFO limits, routing to child
// windows, activation by click, double clicks, capture, focus, virtual keys
// with WM_CHAR translation and shift state, VkKeyScan, and the cursor the
// hit test selects.
#include "user_support.h"

using namespace user_test;
namespace hl = platform::headless;

namespace {

// Fixture for pointer and keyboard tests. The hl:: calls queue input without delivering it;
// hl::advance() then runs the queue, and the test reads the recorder's log. Replies set through
// recorder().answer are chosen by message alone, so a handler that cares which window it serves
// has to compare handles.
class Input : public HeadlessTest {
protected:
  // A borderless window whose whole client area is a caption (as the panel does).
  HWND draggable(int x, int y, int w, int h) {
    // Only HTCLIENT is changed, so any other default answer passes through. The default is asked
    // through DefWindowProc directly, because sending WM_NCHITTEST to the window would come back
    // to this same handler.
    recorder().answer[WM_NCHITTEST] = [](HWND hw, WPARAM wp, LPARAM lp) -> LRESULT {
      LRESULT r = DefWindowProc(hw, WM_NCHITTEST, wp, lp);
      return r == HTCLIENT ? HTCAPTION : r;
    };
    return top("drag", WS_POPUP | WS_VISIBLE, x, y, w, h);
  }
  // Gives the position of the first match, or log.size() when there is none. A missing first
  // message therefore can't compare less than a later one, and an ordering check on it fails.
  static std::size_t index_of(UINT msg, HWND h) {
    auto& log = recorder().log;
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i].msg == msg && log[i].hwnd == h) return i;
    return log.size();
  }
};

TEST_F(Input, DragOnCaptionMovesTheWindowWithoutHitTestsDuringTheLoop) {
  HWND h = draggable(100, 100, 200, 120);
  // The press at (150,150) grabs the window 50 pixels in from its corner on both axes. The release
  // at (230,190) keeps that offset, which puts the corner at (180,140).
  hl::mouse_move(150, 150);
  hl::mouse_down(150, 150);
  hl::mouse_move(170, 160);
  hl::mouse_move(220, 200);
  hl::mouse_up(230, 190);
  hl::advance();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 180);
  EXPECT_EQ(r.top, 140);
  EXPECT_EQ(r.right - r.left, 200) << "moving keeps the size";
  std::size_t enter = index_of(WM_ENTERSIZEMOVE, h), exit = index_of(WM_EXITSIZEMOVE, h);
  ASSERT_LT(enter, exit);
  // The comparisons in the loop below add 0 or 1, so these count the hit tests and moves logged
  // between entering and leaving the loop.
  int hit_tests_inside = 0, moves_inside = 0;
  for (std::size_t i = enter; i < exit; ++i) {
    hit_tests_inside += recorder().log[i].msg == WM_NCHITTEST;
    moves_inside += recorder().log[i].msg == WM_MOVE;
  }
  EXPECT_EQ(hit_tests_inside, 0);
  // Three pointer positions follow the press. The bound is a minimum, so it doesn't demand one
  // WM_MOVE for each of them.
  EXPECT_GE(moves_inside, 2) << "the window follows the pointer as it goes";
  EXPECT_EQ(recorder().count(h, WM_LBUTTONDOWN), 0) << "a caption press is no client press";
  EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000) << "the button that ended the drag is up";

  // Dropping the drag's log makes the count below start at zero. The point (200,160) lies inside
  // the window at its new place, so one pointer move should ask it once.
  recorder().clear();
  hl::mouse_move(200, 160);
  hl::advance();
  EXPECT_EQ(recorder().count(h, WM_NCHITTEST), 1) << "after the loop the hit test is asked again";
}

TEST_F(Input, TimersRunWhileTheMoveLoopWaitsForThePointer) {
  HWND h = draggable(100, 100, 200, 120);
  int ticks = 0;
  // This handler is what ends the drag: no release is queued beforehand, so the move loop has to
  // keep dispatching timers to reach the third tick. Killing the timer there stops further ticks
  // once the loop is gone.
  recorder().answer[WM_TIMER] = [&](HWND hw, WPARAM, LPARAM) -> LRESULT {
    if (++ticks == 3) {
      hl::mouse_up(160, 170);  // the user lets go only later
      KillTimer(hw, 1);
    }
    return 0;
  };
  SetTimer(h, 1, 100, nullptr);
  hl::mouse_down(150, 150);
  hl::mouse_move(160, 170);
  std::int64_t start = hl::now();
  // No duration is passed, so the 300 ms measured below come from the move loop's own waiting:
  // three ticks of 100 ms each.
  hl::advance();
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(hl::now() - start, 300) << "the loop waited on the clock, timer by timer";
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 120);
}

TEST_F(Input, EscapeCancelsTheMove) {
  HWND h = draggable(100, 100, 200, 120);
  hl::mouse_down(150, 150);
  // The window has moved by 100 on both axes when Escape arrives. The release that follows comes
  // after the loop has ended and must not move it again.
  hl::mouse_move(250, 250);
  hl::key_press(VK_ESCAPE);
  hl::mouse_up(250, 250);
  hl::advance();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
}

TEST_F(Input, SizeLoopStopsAtTheMinimumTrackingSizeButSetWindowPosDoesNot) {
  HWND h = top("size", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
  // The lParam points to the caller's MINMAXINFO, so the limits are handed back by writing into
  // it. The maximized size is deliberately different from the largest tracking size, which lets
  // the checks tell the two apart.
  recorder().answer[WM_GETMINMAXINFO] = [](HWND, WPARAM, LPARAM lp) -> LRESULT {
    auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
    mm->ptMinTrackSize = POINT{250, 200};
    mm->ptMaxTrackSize = POINT{600, 500};
    mm->ptMaxSize = POINT{500, 400};
    mm->ptMaxPosition = POINT{20, 10};
    return 0;
  };
  // Drag the right edge far to the left, then the bottom-right corner far out.
  int right = 100 + 400 - 2, mid = 250;
  // The window covers x 100 to 499, so 498 is on its right sizing edge, and 250 is halfway down,
  // well away from the corners.
  hl::mouse_move(right, mid);
  hl::advance();
  EXPECT_EQ(hl::cursor_over(h), 32644) << "IDC_SIZEWE over the right edge";
  hl::mouse_down(right, mid);
  // Following the pointer would leave a width of 400 - 300 = 100. The minimum of 250 stops it,
  // while the left edge and the height stay as they were.
  hl::mouse_move(right - 300, mid);
  hl::mouse_up(right - 300, mid);
  hl::advance();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 300);

  // The corner is taken from the rectangle just read, since the first drag moved the right edge to
  // 350. Adding 900 both ways would give 1150 by 1200, which the limits cut to 600 by 500.
  int cx = r.right - 2, cy = r.bottom - 2;
  hl::mouse_down(cx, cy);
  hl::mouse_move(cx + 900, cy + 900);
  hl::mouse_up(cx + 900, cy + 900);
  hl::advance();
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 600);
  EXPECT_EQ(r.bottom - r.top, 500);

  // Both 50 and 40 are below the tracking minimum of 250 by 200, which binds the user's dragging
  // and not this call.
  SetWindowPos(h, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 50) << "programs may set any size";

  // Maximizing takes ptMaxPosition and ptMaxSize, so the result is 500 by 400 at (20,10) and not
  // the 600 by 500 of the tracking limit.
  ShowWindow(h, SW_MAXIMIZE);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(r.bottom - r.top, 400);
}

TEST_F(Input, ClicksReachTheDeepestEnabledChildInItsCoordinates) {
  HWND p = top("p", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
  HWND a = child(p, 1, 0, 10, 20, 100, 80);
  HWND inner = child(a, 2, 0, 5, 5, 30, 30);
  HWND off = child(p, 3, WS_DISABLED, 150, 20, 100, 80);
  // The sums add up the nested origins: p at (100,100), a at (10,20) in p and inner at (5,5) in a,
  // leaving (7,9) inside inner. The second click is at (50,50) in a, past inner, and the third
  // lands on the disabled child.
  hl::click(100 + 10 + 5 + 7, 100 + 20 + 5 + 9);
  hl::click(100 + 10 + 50, 100 + 20 + 50);
  hl::click(100 + 160, 100 + 30);
  hl::advance();
  // Returns the first press a window got, or an empty Seen if it got none, so the handle is
  // compared before the coordinates are trusted.
  auto down = [](HWND h) {
    for (const Seen& s : recorder().log)
      if (s.hwnd == h && s.msg == WM_LBUTTONDOWN) return s;
    return Seen{};
  };
  Seen in = down(inner);
  ASSERT_EQ(in.hwnd, inner);
  EXPECT_EQ(GET_X_LPARAM(in.lp), 7);
  EXPECT_EQ(GET_Y_LPARAM(in.lp), 9);
  EXPECT_EQ(in.wp & MK_LBUTTON, MK_LBUTTON);
  EXPECT_EQ(down(a).hwnd, a);
  EXPECT_EQ(down(p).hwnd, p) << "a disabled child lets the click through to its parent";
  EXPECT_EQ(GET_X_LPARAM(down(p).lp), 160);
  EXPECT_EQ(recorder().count(off, WM_LBUTTONDOWN), 0);
  // A null window counts the message across windows: the three releases went to inner, a and p.
  EXPECT_EQ(recorder().count(nullptr, WM_LBUTTONUP), 3);
}

TEST_F(Input, TransparentChildPassesTheHitToItsParent) {
  HWND p = top("p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND glass = child(p, 1, 0, 0, 0, 100, 100);
  // Only glass answers HTTRANSPARENT. Its parent needs the default answer, or the click at (50,50)
  // would find no window to take it.
  recorder().answer[WM_NCHITTEST] = [glass](HWND h, WPARAM wp, LPARAM lp) -> LRESULT {
    return h == glass ? HTTRANSPARENT : DefWindowProc(h, WM_NCHITTEST, wp, lp);
  };
  hl::click(50, 50);
  hl::advance();
  EXPECT_EQ(recorder().count(glass, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(recorder().count(p, WM_LBUTTONDOWN), 1);
}

TEST_F(Input, ClickActivatesAndRaisesButNotAModalOwner) {
  HWND back = top("back", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND front = top("front", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  EXPECT_EQ(GetActiveWindow(), front);
  // The windows overlap from (100,100) on, so (20,20) belongs to back alone and the click can
  // reach it although front is above.
  hl::click(20, 20);
  hl::advance();
  EXPECT_EQ(GetActiveWindow(), back);
  EXPECT_EQ(z_order().front(), back);
  EXPECT_EQ(recorder().count(back, WM_MOUSEACTIVATE), 1);

  EnableWindow(back, FALSE);
  // The first click left back active, so front is activated again before the second click.
  // Otherwise the last check couldn't show that a disabled window leaves activation alone.
  SetActiveWindow(front);
  recorder().clear();
  hl::click(20, 20);
  hl::advance();
  EXPECT_EQ(recorder().count(back, WM_LBUTTONDOWN), 0) << "a disabled window takes no clicks";
  EXPECT_EQ(GetActiveWindow(), front);
}

TEST_F(Input, DoubleClicksNeedTheClassStyleTheTimeAndThePlace) {
  HWND h = top("d", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);  // CS_DBLCLKS
  // These two clicks share one clock time and are one pixel apart, so the second press becomes the
  // double click. Each later click comes 600 ms after the one before and counts as a plain press,
  // giving three presses in all.
  hl::click(50, 50);
  hl::click(51, 50);
  hl::advance(600);
  hl::click(51, 50);
  hl::advance(600);
  hl::click(51, 50);
  hl::advance();
  EXPECT_EQ(recorder().count(h, WM_LBUTTONDBLCLK), 1);
  EXPECT_EQ(recorder().count(h, WM_LBUTTONDOWN), 3);
}

TEST_F(Input, CaptureGetsThePointerEverywhereAndHearsWhenItEnds) {
  HWND a = top("a", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
  HWND b = top("b", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100);
  // SetCapture returns the previous holder, which is null here and a in the second call.
  EXPECT_EQ(SetCapture(a), nullptr);
  hl::mouse_move(350, 350);  // over b
  hl::advance();
  EXPECT_EQ(recorder().count(b, WM_MOUSEMOVE), 0);
  auto move = std::find_if(recorder().log.begin(), recorder().log.end(),
                           [a](const Seen& s) { return s.hwnd == a && s.msg == WM_MOUSEMOVE; });
  ASSERT_NE(move, recorder().log.end());
  // The pointer at 350 less a's origin of 100 gives 250. Measured from b, the window under the
  // pointer, it would be 50.
  EXPECT_EQ(GET_X_LPARAM(move->lp), 250) << "client coordinates, outside the window";
  EXPECT_EQ(recorder().count(a, WM_NCHITTEST), 0);

  EXPECT_EQ(SetCapture(b), a);
  auto changed = std::find_if(recorder().log.begin(), recorder().log.end(),
                              [a](const Seen& s) { return s.hwnd == a && s.msg == WM_CAPTURECHANGED; });
  ASSERT_NE(changed, recorder().log.end());
  // The lParam of WM_CAPTURECHANGED names the window that takes the capture over.
  EXPECT_EQ(reinterpret_cast<HWND>(changed->lp), b);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(recorder().count(b, WM_CAPTURECHANGED), 1);
}

TEST_F(Input, FocusMessagesNameTheOtherWindow) {
  HWND p = top("p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND e1 = child(p, 1, 0, 0, 0, 50, 20);
  HWND e2 = child(p, 2, 0, 0, 30, 50, 20);
  HWND other = top("other", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
  EXPECT_EQ(GetActiveWindow(), other);
  SetFocus(e1);
  EXPECT_EQ(GetActiveWindow(), p) << "focusing a child activates its window";
  EXPECT_EQ(GetFocus(), e1);
  // The focus change below stays inside one active window, so the cleared log should hold exactly
  // two messages, the loss before the gain, with no activation among them.
  recorder().clear();
  EXPECT_EQ(SetFocus(e2), e1);
  // This has to be an ASSERT, because the lines below index the log and must not run on a shorter
  // one.
  ASSERT_EQ(recorder().log.size(), 2u);
  EXPECT_EQ(recorder().log[0].hwnd, e1);
  EXPECT_EQ(recorder().log[0].msg, WM_KILLFOCUS);
  EXPECT_EQ(reinterpret_cast<HWND>(recorder().log[0].wp), e2);
  EXPECT_EQ(recorder().log[1].hwnd, e2);
  EXPECT_EQ(recorder().log[1].msg, WM_SETFOCUS);
  EXPECT_EQ(reinterpret_cast<HWND>(recorder().log[1].wp), e1);
  ShowWindow(e2, SW_HIDE);
  EXPECT_EQ(GetFocus(), p) << "hiding the focused child hands focus to its parent";
  // Focus is on p itself by now, so disabling it leaves no window holding the focus.
  EnableWindow(p, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
}

// Keys typed into a focused window, through the usual loop.
std::vector<Seen> typed(HWND h) {
  std::vector<Seen> out;
  // Log order is kept and paint, focus and other messages are dropped, so a test can compare the
  // whole key sequence at once.
  for (const Seen& s : recorder().log)
    if (s.hwnd == h && (s.msg == WM_CHAR || s.msg == WM_SYSCHAR || s.msg == WM_KEYDOWN ||
                        s.msg == WM_SYSKEYDOWN || s.msg == WM_KEYUP || s.msg == WM_SYSKEYUP))
      out.push_back(s);
  return out;
}

TEST_F(Input, KeysBecomeVirtualKeysAndCharactersWithTheShiftState) {
  HWND h = top("k", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetFocus(h);
  // Starting at zero makes the later check for a negative value fail if the '!' never arrives.
  SHORT shift_seen = 0;
  recorder().answer[WM_CHAR] = [&](HWND, WPARAM wp, LPARAM) -> LRESULT {
    // All the keys are queued before any is handled, so Shift has been released in the queue by
    // now. GetKeyState has to follow the message being handled and not the newest input.
    if (wp == '!') shift_seen = GetKeyState(VK_SHIFT);
    return 0;
  };
  hl::key_press('A');
  hl::key_down(VK_LSHIFT);
  hl::key_press('1');
  hl::key_up(VK_LSHIFT);
  hl::key_press(VK_RETURN);
  hl::key_down(VK_CONTROL);
  hl::key_press('C');
  hl::key_up(VK_CONTROL);
  hl::advance();
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const Seen& s : typed(h)) got.emplace_back(s.msg, s.wp);
  // VK_LSHIFT is reported as the plain VK_SHIFT, and Shift and Control give no character of their
  // own. Ctrl+C gives character 3, C being the third letter.
  std::vector<std::pair<UINT, WPARAM>> want{
      {WM_KEYDOWN, 'A'},        {WM_CHAR, 'a'},        {WM_KEYUP, 'A'},
      {WM_KEYDOWN, VK_SHIFT},   {WM_KEYDOWN, '1'},     {WM_CHAR, '!'},
      {WM_KEYUP, '1'},          {WM_KEYUP, VK_SHIFT},  {WM_KEYDOWN, VK_RETURN},
      {WM_CHAR, '\r'},          {WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, VK_CONTROL},
      {WM_KEYDOWN, 'C'},        {WM_CHAR, 3},          {WM_KEYUP, 'C'},
      {WM_KEYUP, VK_CONTROL}};
  EXPECT_EQ(got, want);
  // The down state is the top bit of a SHORT, so a held key reads as negative and a released one
  // as zero or more.
  EXPECT_LT(shift_seen, 0) << "GetKeyState reports Shift down while its character is handled";
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // lParam: a repeat count of 1, and the transition bit on release.
  auto ts = typed(h);
  EXPECT_EQ(ts[0].lp & 0xFFFF, 1);
  // Entry 0 is the press of A and entry 2 its release. Casting to DWORD first confines the shift
  // to the low 32 bits, whatever the width of LPARAM.
  EXPECT_EQ(static_cast<DWORD>(ts[2].lp) >> 31, 1u);
  EXPECT_EQ(static_cast<DWORD>(ts[0].lp) >> 31, 0u);
}

TEST_F(Input, AltMakesSystemKeysAndTextArrivesAsCodePoints) {
  HWND h = top("k", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetFocus(h);
  hl::key_down(VK_MENU);
  hl::key_press('X');
  hl::key_up(VK_MENU);
  // The UTF-8 pairs decode to one character each: C5 99 gives 0x159 and C3 AD gives 0xED. The
  // whole text travels between a single VK_PACKET press and release.
  hl::type_text("P\xC5\x99\xC3\xAD");  // "Pří"
  hl::advance();
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const Seen& s : typed(h)) got.emplace_back(s.msg, s.wp);
  std::vector<std::pair<UINT, WPARAM>> want{
      {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'x'}, {WM_SYSKEYUP, 'X'},
      {WM_SYSKEYUP, VK_MENU},   {WM_KEYDOWN, VK_PACKET}, {WM_CHAR, 'P'}, {WM_CHAR, 0x159},
      {WM_CHAR, 0xED},          {WM_KEYUP, VK_PACKET}};
  EXPECT_EQ(got, want);
  // Entry 1 is the press of X while Alt is held.
  auto alt = typed(h)[1];
  EXPECT_TRUE(alt.lp & (1 << 29)) << "the context bit says Alt was down";
}

TEST_F(Input, VkKeyScanOnTheUsLayout) {
  // The low byte of the answer is the virtual key and the high byte the modifiers, 1 for Shift and
  // 2 for Control. So '?' is Shift with key 0xBF, character 3 is Control with 'C', and -1 means no
  // key makes the character.
  struct Case {
    char ch;
    SHORT want;
  } cases[] = {{'a', 0x41}, {'A', 0x141}, {'1', 0x31}, {'!', 0x131}, {'?', 0x1BF},
               {' ', 0x20}, {'\r', 0x0D}, {'\x03', 0x243}, {'~', 0x1C0}, {'\x80', -1}};
  for (const Case& c : cases) EXPECT_EQ(VkKeyScan(c.ch), c.want) << "char " << int(c.ch);
}

TEST_F(Input, TheHitTestPicksTheCursor) {
  HWND h = top("c", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND hand = child(h, 1, 0, 0, 0, 50, 50);
  // The low word of lParam is the hit test code. Returning TRUE ends the search for a cursor; the
  // other cases go to DefWindowProc, which picks the sizing shapes for the edges and corners.
  recorder().answer[WM_SETCURSOR] = [hand](HWND w, WPARAM wp, LPARAM lp) -> LRESULT {
    if (w == hand && LOWORD(lp) == HTCLIENT) {
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      return TRUE;
    }
    return DefWindowProc(w, WM_SETCURSOR, wp, lp);
  };
  // The window covers (100,100) to (400,300), so the points after the first fall on the left edge,
  // the top edge, and the top-left and bottom-right corners, which share one diagonal shape.
  struct Case {
    int x, y, idc;
  } cases[] = {{250, 250, 32512}, {101, 200, 32644}, {250, 101, 32645}, {101, 101, 32642},
               {398, 298, 32642}, {130, 140, 32649}};
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  // Where the client area begins depends on the frame and caption sizes, so the last entry is
  // replaced by a point 10 pixels inside the hand child.
  cases[5] = Case{origin.x + 10, origin.y + 10, 32649};
  for (const Case& c : cases) {
    hl::mouse_move(c.x, c.y);
    hl::advance();
    EXPECT_EQ(hl::cursor_over(h), c.idc) << c.x << "," << c.y;
  }
}

TEST_F(Input, AChildsClassCursorShowsInsideTheChildUnlessTheParentChooses) {
  HWND h = top("c", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  HWND edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 24, h, nullptr, nullptr, nullptr);
  // The cursor is settled when the move is handled, so the queue has to run before it is read.
  auto cursor_at = [&](int x, int y) {
    hl::mouse_move(x, y);
    hl::advance();
    return hl::cursor_over(h);
  };
  EXPECT_EQ(cursor_at(50, 20), 32513) << "the edit's I-beam";
  EXPECT_EQ(cursor_at(200, 150), 32512) << "the parent's arrow beside it";
  // For a child window, WM_SETCURSOR is offered to the parent with the child's handle in wParam.
  // That is why both handles are tested here.
  recorder().answer[WM_SETCURSOR] = [h, edit](HWND w, WPARAM wp, LPARAM lp) -> LRESULT {
    if (w == h && reinterpret_cast<HWND>(wp) == edit) {
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      return TRUE;
    }
    return DefWindowProc(w, WM_SETCURSOR, wp, lp);
  };
  EXPECT_EQ(cursor_at(60, 20), 32649) << "a parent that answers for its child wins";
}

TEST_F(Input, NamedCursorsAreFoundByTheirResourceNameAndSetOverTheWindow) {
  const BYTE and_plane[4 * 2] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
  const BYTE xor_plane[4 * 2] = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
  HINSTANCE program = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(0x400000));
  HCURSOR camera = CreateCursor(program, 1, 1, 16, 2, and_plane, xor_plane);
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(RegisterCursorResource(program, "CAMERA", camera));
  EXPECT_EQ(LoadCursor(program, "camera"), camera) << "names ignore case";
  EXPECT_EQ(LoadCursor(nullptr, "CAMERA"), camera) << "any instance finds it";
  EXPECT_EQ(LoadCursor(program, "NOSUCH"), nullptr);
  // Repeated loads of a standard cursor must give the same handle.
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_ARROW));
  // A width of zero is refused with a null handle.
  EXPECT_EQ(CreateCursor(program, 0, 0, 0, 2, and_plane, xor_plane), nullptr);

  HWND h = top("c", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  recorder().answer[WM_SETCURSOR] = [camera](HWND, WPARAM, LPARAM) -> LRESULT {
    SetCursor(camera);
    return TRUE;
  };
  hl::mouse_move(50, 50);
  hl::advance();
  EXPECT_EQ(GetCursor(), camera);
  EXPECT_EQ(hl::cursor_over(h), 0) << "an image of its own, no standard shape";
  EXPECT_TRUE(DestroyCursor(camera)) << "a resource's cursor is kept";
  // The lookup after DestroyCursor shows that the call reported success yet left the registered
  // cursor in place.
  EXPECT_EQ(LoadCursor(program, "CAMERA"), camera);
}

}  // namespace
