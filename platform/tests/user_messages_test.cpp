// The message loop: posted order, PeekMessage with and without removal,
// WM_QUIT, timers on the virtual clock (window timers and TIMERPROC
// callbacks) firing inside nested modal loops, and the headless display's
// refusal to wait for input that cannot come.
#include "user_support.h"

#include <win/system.h>

#include <unistd.h>

#include <cstdio>

using namespace user_test;
namespace hl = platform::headless;

namespace {

class Messages : public HeadlessTest {};

// The process's resident memory in KiB.
long resident_kb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

TEST_F(Messages, PostedMessagesComeInOrderAndQuitComesAfterThem) {
  HWND h = top("q", WS_POPUP, 0, 0, 10, 10);
  PostMessage(h, WM_USER + 1, 1, 0);
  // Posted between two messages, but WM_QUIT is held back until the queue has no posted messages
  // left, so the one after it still comes first.
  PostQuitMessage(3);
  PostMessage(h, WM_USER + 2, 2, 0);
  PostMessage(nullptr, WM_USER + 3, 3, 0);  // a thread message
  MSG m;
  // PM_NOREMOVE leaves the message queued, which is why the loop below meets it again as its
  // first.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  std::vector<UINT> got;
  // GetMessage returns 0 for WM_QUIT and so ends the loop, with m still holding the quit and its
  // exit code 3.
  while (GetMessage(&m, nullptr, 0, 0)) {
    got.push_back(m.message);
    DispatchMessage(&m);
  }
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  std::vector<UINT> want{WM_USER + 1, WM_USER + 2, WM_USER + 3};
  EXPECT_EQ(got, want);
  EXPECT_EQ(recorder().count(h, WM_USER + 2), 1);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) << "the quit was taken";
}

// A flood of posts: the queue takes 10,000 and refuses the rest, telling
// the poster; nothing accepted is lost or reordered; once drained the queue
// takes posts again and has given back what the flood held.
TEST_F(Messages, AFloodOfPostsIsBoundedThePosterToldAndTheMemoryFreed) {
  HWND h = top("q", WS_POPUP, 0, 0, 10, 10);
  recorder().answer[WM_USER] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  const long rss_before = resident_kb();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first flood" : "second flood");
    int accepted = 0;
    for (int i = 0; i < 15000; ++i) {
      SetLastError(0);
      if (PostMessage(h, WM_USER, static_cast<WPARAM>(i), 0)) {
        ++accepted;
      } else {
        EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
      }
    }
    EXPECT_EQ(accepted, 10000);
    const long rss_full = resident_kb();
    EXPECT_FALSE(PostMessage(nullptr, WM_USER + 1, 0, 0)) << "thread messages share the bound";
    MSG m;
    WPARAM next = 0;
    bool in_order = true;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      in_order &= m.message == WM_USER && m.wParam == next++;
      DispatchMessage(&m);
    }
    EXPECT_TRUE(in_order);
    EXPECT_EQ(next, 10000u);
    EXPECT_TRUE(PostMessage(h, WM_USER, 1, 0)) << "a drained queue takes posts again";
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    recorder().clear();
    recorder().log.shrink_to_fit();
    // The flood's memory goes back to the system (not measurable under
    // AddressSanitizer, which holds freed memory in quarantine).
#ifndef __SANITIZE_ADDRESS__
    const long rss_after = resident_kb();
    EXPECT_GT(rss_full, rss_before + 500);
    EXPECT_LT(rss_after, rss_before + (rss_full - rss_before) / 2) << rss_before << " " << rss_full;
#else
    (void)rss_before;
    (void)rss_full;
#endif
  }
}

TEST_F(Messages, FilteredPeekLeavesOtherMessagesQueued) {
  HWND a = top("a", WS_POPUP, 0, 0, 10, 10);
  HWND b = top("b", WS_POPUP, 0, 0, 10, 10);
  PostMessage(a, WM_USER, 0, 0);
  PostMessage(b, WM_USER + 5, 0, 0);
  MSG m;
  // The window filter passes over the older message for a, which stays queued for the last peek.
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 5u);
  // The range begins one above WM_USER, so the single message left does not match.
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
}

// A modal loop like a dialog's: runs until `done`, dispatching as it goes.
void modal_loop(const bool& done) {
  MSG m;
  // The flag is read again on each turn, as a handler run by DispatchMessage sets it. WM_QUIT ends
  // the loop as well.
  while (!done && GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

TEST_F(Messages, TimersFireOnTheVirtualClockInsideNestedLoops) {
  HWND outer = top("outer", WS_POPUP, 0, 0, 10, 10);
  HWND inner = top("inner", WS_POPUP, 0, 0, 10, 10);
  std::vector<std::pair<std::string, std::int64_t>> fired;
  bool outer_done = false, inner_done = false;
  recorder().answer[WM_TIMER] = [&](HWND h, WPARAM id, LPARAM) -> LRESULT {
    std::string who = h == outer ? "outer" : "inner";
    fired.emplace_back(who + std::to_string(id), hl::now());
    // The size check limits nesting to the first tick. Later ticks of the outer timer arrive
    // inside the nested loop and must not open another.
    if (h == outer && id == 1 && fired.size() == 1) {
      // Open a nested loop from inside a timer, as a modal dialog does.
      SetTimer(inner, 2, 30, nullptr);
      modal_loop(inner_done);
    }
    // Inner ticks fall at 130, 160, 190 and 220, so the one at 220 is the first to pass 200 and
    // closes the nested loop.
    if (h == inner && hl::now() >= 200) {
      KillTimer(inner, 2);
      inner_done = true;
    }
    if (h == outer && hl::now() >= 300) {
      KillTimer(outer, 1);
      outer_done = true;
    }
    return 0;
  };
  SetTimer(outer, 1, 100, nullptr);
  std::int64_t start = hl::now();
  modal_loop(outer_done);
  std::vector<std::pair<std::string, std::int64_t>> want{
      {"outer1", 100}, {"inner2", 130}, {"inner2", 160}, {"inner2", 190},
      {"outer1", 200}, {"inner2", 220}, {"outer1", 300}};
  // The expected times count from the start of the loop, while hl::now() gives clock time.
  for (auto& w : want) w.second += start;
  EXPECT_EQ(fired, want) << "both timers keep running while the nested loop waits";
}

int g_proc_calls = 0;
void CALLBACK count_tick(HWND, UINT msg, UINT_PTR, DWORD) {
  if (msg == WM_TIMER) ++g_proc_calls;
}

TEST_F(Messages, TimerProceduresAndAdvance) {
  g_proc_calls = 0;
  // Without a window the requested id is ignored, and the id that is returned is needed to change
  // or stop the timer.
  UINT_PTR id = SetTimer(nullptr, 0, 50, count_tick);
  ASSERT_NE(id, 0u);
  // One millisecond short of the 50 ms interval; the next advance(1) reaches it.
  hl::advance(49);
  EXPECT_EQ(g_proc_calls, 0);
  hl::advance(1);
  EXPECT_EQ(g_proc_calls, 1);
  hl::advance(500);
  // 500 / 50 adds ten calls to the first one. After the change to 200 ms, 400 adds two more,
  // giving 13.
  EXPECT_EQ(g_proc_calls, 11);
  SetTimer(nullptr, id, 200, count_tick);  // the same id: interval replaced
  hl::advance(400);
  EXPECT_EQ(g_proc_calls, 13);
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_FALSE(KillTimer(nullptr, id));
  hl::advance(1000);
  EXPECT_EQ(g_proc_calls, 13);

  // A WM_TIMER made up by someone else never calls through its lParam.
  HWND h = top("t", WS_POPUP, 0, 0, 1, 1);
  // No timer 9 was set, so the pointer in lParam must not be called, and the count stays at 13.
  PostMessage(h, WM_TIMER, 9, reinterpret_cast<LPARAM>(&count_tick));
  hl::advance();
  EXPECT_EQ(g_proc_calls, 13);
}

TEST_F(Messages, DestroyedWindowsLoseTheirTimersAndMessages) {
  HWND h = top("t", WS_POPUP, 0, 0, 1, 1);
  SetTimer(h, 1, 10, nullptr);
  PostMessage(h, WM_USER, 0, 0);
  DestroyWindow(h);
  // Forgets the messages of the destruction itself. A timer still alive would tick ten times in
  // the 100 ms that follow.
  recorder().clear();
  hl::advance(100);
  EXPECT_TRUE(recorder().log.empty());
}

TEST_F(Messages, SendMessageCallsAtOnceAndReturnsTheAnswer) {
  HWND h = top("s", WS_POPUP, 0, 0, 1, 1);
  recorder().answer[WM_USER] = [](HWND, WPARAM wp, LPARAM lp) -> LRESULT { return wp * 10 + lp; };
  // 4 * 10 + 2, returned without pumping the queue.
  EXPECT_EQ(SendMessage(h, WM_USER, 4, 2), 42);
  EXPECT_EQ(SendMessage(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x12345)), WM_USER, 4, 2), 0);
  EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x12345)), WM_USER, 0, 0));
}

TEST_F(Messages, MessageTimeAndPosition) {
  HWND h = top("p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  hl::advance(1234);
  hl::mouse_move(40, 30);
  LONG time = 0;
  DWORD pos = 0;
  recorder().answer[WM_MOUSEMOVE] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
    // Both values belong to the message being handled: the clock time of the pointer move and its
    // screen position, packed as x and y.
    time = GetMessageTime();
    pos = GetMessagePos();
    return 0;
  };
  hl::advance();
  EXPECT_EQ(time, 1234);
  EXPECT_EQ(GET_X_LPARAM(pos), 40);
  EXPECT_EQ(GET_Y_LPARAM(pos), 30);
  (void)h;
}

using MessagesDeathTest = Messages;

TEST_F(MessagesDeathTest, WaitingForInputThatCannotComeStopsWithAMessage) {
  // This style runs the test program anew for the dying child instead of continuing from a plain
  // fork, which matters when threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With no message queued and no timer set, nothing could ever end the wait. The text is matched
  // against what the process writes to stderr before it stops.
  EXPECT_DEATH(
      {
        MSG m;
        GetMessage(&m, nullptr, 0, 0);
      },
      "waits for input");
}

}  // namespace
