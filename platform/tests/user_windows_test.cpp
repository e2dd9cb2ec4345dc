// Creating and destroying windows: the message order of both, frame
// allowances that agree with the system metrics, default positions, text,
// window longs, relations, handles, system classes and the start-up show
// command.
#include "user_support.h"

#include "user/core/core.h"

#include <cstdlib>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

using namespace user_test;

namespace {

// Drives the window API through windows of the fixture's recording class and judges the result
// from what the API reads back and from the messages in the shared recorder. A test steers a
// window by putting a lambda in the recorder's answer map, which then replaces DefWindowProc for
// that message, and clears the log just before the step it wants to measure. The fixture renews
// display, recorder and class for each test, but the start-up show command and the system-class
// counter belong to the process and outlive a test. The environment test uses no fixture: it
// starts this same binary again as a child and reads the verdict from the exit status.
class Windows : public HeadlessTest {};

TEST_F(Windows, CreationSendsNcCreateCreateSizeMoveWithTheParameter) {
  int cookie = 42;
  void* seen_param = nullptr;
  std::string text_in_create;
  // The hook refers to locals of this test, so it must not outlive the body; TearDown drops it by
  // replacing the recorder before the next test starts.
  recorder().answer[WM_CREATE] = [&](HWND h, WPARAM, LPARAM lp) -> LRESULT {
    seen_param = reinterpret_cast<CREATESTRUCT*>(lp)->lpCreateParams;
    char buf[32];
    GetWindowText(h, buf, sizeof buf);
    text_in_create = buf;
    return 0;
  };
  // A plain WS_POPUP has no frame, so the 30 x 40 asked for here is also the client size that
  // WM_SIZE must carry below.
  HWND h = CreateWindowEx(0, kClass, "Caption", WS_POPUP, 1, 2, 30, 40, nullptr, nullptr, nullptr,
                          &cookie);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(seen_param, &cookie);
  EXPECT_EQ(text_in_create, "Caption") << "DefWindowProc's WM_NCCREATE stores the caption";
  auto msgs = recorder().messages_of(h);
  std::vector<UINT> order;
  // Other messages are filtered out, so the test fixes the relative order of these four and leaves
  // creation free to send more in between.
  for (UINT m : msgs)
    if (m == WM_NCCREATE || m == WM_CREATE || m == WM_SIZE || m == WM_MOVE) order.push_back(m);
  EXPECT_EQ(order, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  auto size = std::find_if(recorder().log.begin(), recorder().log.end(),
                           [](const Seen& s) { return s.msg == WM_SIZE; });
  EXPECT_EQ(LOWORD(size->lp), 30);
  EXPECT_EQ(HIWORD(size->lp), 40);
}

TEST_F(Windows, RefusedCreationLeavesNoWindow) {
  // FALSE from WM_NCCREATE refuses the window at the first step; the hook runs instead of
  // DefWindowProc, so nothing else can turn the answer around.
  recorder().answer[WM_NCCREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return FALSE; };
  EXPECT_EQ(top("no", WS_POPUP, 0, 0, 10, 10), nullptr);
  // Without this erase the second attempt would stop at WM_NCCREATE again and never reach the
  // WM_CREATE hook.
  recorder().answer.erase(WM_NCCREATE);
  // A refusal from WM_CREATE comes after WM_NCCREATE has succeeded, so the half-made window has to
  // be taken down with the usual destroy messages.
  recorder().answer[WM_CREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; };
  recorder().clear();
  EXPECT_EQ(top("no", WS_POPUP, 0, 0, 10, 10), nullptr);
  // The failed call gives no handle to ask for, so nullptr is passed, which makes count() match
  // every window.
  EXPECT_EQ(recorder().count(nullptr, WM_DESTROY), 1);
  EXPECT_EQ(recorder().count(nullptr, WM_NCDESTROY), 1);
  EXPECT_TRUE(z_order().empty());
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                           nullptr),
            nullptr);
}

TEST_F(Windows, DestroyOrderOwnedFirstThenParentBeforeChildrenAndNcDestroyChildrenFirst) {
  HWND p = top("P", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
  HWND owned = top("O", WS_POPUP | WS_VISIBLE, 50, 50, 50, 50, p);
  HWND a = child(p, 1, 0, 0, 0, 100, 100);
  HWND a1 = child(a, 11, 0, 0, 0, 50, 50);
  HWND b = child(p, 2, 0, 100, 0, 100, 100);
  // Focus and capture go to two different descendants, neither of them the window being destroyed,
  // so the teardown of the tree has to release both.
  SetFocus(a1);
  SetCapture(b);
  bool children_alive_in_destroy = false;
  // This hook runs for all five windows; the test on p picks the moment when the parent hears of
  // its end, at which its children must still be valid.
  recorder().answer[WM_DESTROY] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
    if (h == p) children_alive_in_destroy = IsWindow(a) && IsWindow(a1) && IsWindow(b);
    return 0;
  };
  recorder().clear();
  ASSERT_TRUE(DestroyWindow(p));
  std::vector<std::pair<HWND, UINT>> seen;
  for (const Seen& s : recorder().log)
    if (s.msg == WM_DESTROY || s.msg == WM_NCDESTROY) seen.emplace_back(s.hwnd, s.msg);
  // The owned window is finished completely before p hears anything. Then WM_DESTROY goes down the
  // tree and WM_NCDESTROY comes back up: a, a1, a1 done, a done, then the same for b, and p
  // finishes last.
  std::vector<std::pair<HWND, UINT>> expected{
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {p, WM_DESTROY},  {a, WM_DESTROY},
      {a1, WM_DESTROY},    {a1, WM_NCDESTROY},    {a, WM_NCDESTROY}, {b, WM_DESTROY},
      {b, WM_NCDESTROY},   {p, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(children_alive_in_destroy);
  for (HWND h : {p, owned, a, a1, b}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  // The window holding the capture is told once that it lost it, even though it is being destroyed
  // itself.
  EXPECT_EQ(recorder().count(b, WM_CAPTURECHANGED), 1);
  EXPECT_FALSE(DestroyWindow(p)) << "a second destroy is refused";
}

TEST_F(Windows, DestroyInsideItsOwnMessageIsSafe) {
  HWND h = top("self", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  // The window goes away while SendMessage is still inside its procedure, so the sender must not
  // need the window afterwards and must still pass the 7 back.
  recorder().answer[WM_USER] = [](HWND self, WPARAM, LPARAM) -> LRESULT {
    DestroyWindow(self);
    return 7;
  };
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 7);
  EXPECT_FALSE(IsWindow(h));
  PostMessage(h, WM_USER, 0, 0);  // to a dead window: refused
  platform::headless::advance();
}

// Outer minus client rectangle, per style, in the metrics' terms.
struct Frame {
  const char* name;
  // Both values go unchanged to CreateWindowEx and to AdjustWindowRectEx, so the two are compared
  // on equal terms.
  DWORD style, ex;
  bool menu;
  // side_metric is the thickness of one side and counts on all four; extra_top is added once,
  // above the client area, for caption and menu. Outer minus client is therefore 2 * side_metric
  // across and 2 * side_metric + extra_top down.
  int side_metric, extra_top;
};

// Checks each style three ways: outer size against client size, the client origin on the screen,
// and AdjustWindowRectEx going from client size back to outer size.
TEST_F(Windows, FrameAllowancesAgreeWithSystemMetrics) {
  const int frame = GetSystemMetrics(SM_CXFRAME), dlg = GetSystemMetrics(SM_CXDLGFRAME);
  const int border = GetSystemMetrics(SM_CXBORDER), caption = GetSystemMetrics(SM_CYCAPTION);
  const int menu = GetSystemMetrics(SM_CYMENU), edge = GetSystemMetrics(SM_CXEDGE);
  // The table has one side metric for both axes, which holds only while the horizontal and
  // vertical frames are equally thick.
  EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), frame);
  // A thick frame takes the place of the thin border and is not added to it: "popupwindow" expects
  // border on each side, "popupwindow+thick" expects frame alone.
  const Frame cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, 0, false, frame, caption},
      {"overlapped+menu", WS_OVERLAPPEDWINDOW, 0, true, frame, caption + menu},
      {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false, dlg, caption},
      {"popupwindow", WS_POPUPWINDOW, 0, false, border, 0},
      {"popupwindow+thick", WS_POPUPWINDOW | WS_THICKFRAME, 0, false, frame, 0},
      {"popupwindow+thick+caption", WS_POPUPWINDOW | WS_THICKFRAME | WS_CAPTION, 0, false, frame, caption},
      {"borderless", WS_POPUP, 0, false, 0, 0},
      {"client edge", WS_POPUP, WS_EX_CLIENTEDGE, false, edge, 0},
  };
  for (const Frame& c : cases) {
    SCOPED_TRACE(c.name);
    // For a window that is not a child this argument is the menu handle; the value 1 comes from no
    // menu call, it just has to be non-null for the menu row to be counted.
    HWND h = CreateWindowEx(c.ex, kClass, "", c.style, 100, 100, 300, 200, nullptr,
                            c.menu ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(1)) : nullptr,
                            nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    RECT w, cl;
    GetWindowRect(h, &w);
    GetClientRect(h, &cl);
    // A client rectangle starts at 0, 0, so its right and bottom are its width and height.
    EXPECT_EQ(w.right - w.left - cl.right, 2 * c.side_metric);
    EXPECT_EQ(w.bottom - w.top - cl.bottom, 2 * c.side_metric + c.extra_top);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    EXPECT_EQ(origin.x, w.left + c.side_metric);
    EXPECT_EQ(origin.y, w.top + c.side_metric + c.extra_top);
    RECT adjusted{0, 0, cl.right, cl.bottom};
    AdjustWindowRectEx(&adjusted, c.style, c.menu, c.ex);
    // Adjusting moves the left and top edges outwards to negative values, so sizes are compared
    // and not corners.
    EXPECT_EQ(adjusted.right - adjusted.left, w.right - w.left);
    EXPECT_EQ(adjusted.bottom - adjusted.top, w.bottom - w.top);
    DestroyWindow(h);
  }
}

TEST_F(Windows, ScreenAndVirtualDesktopMetrics) {
  // Replaces the 800 x 600 screen from SetUp, so a metric or desktop rectangle remembered from the
  // first display would show up as a wrong number.
  platform::use_headless_display(1024, 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 768);
  RECT d;
  GetWindowRect(GetDesktopWindow(), &d);
  EXPECT_EQ(d.right, 1024);
  EXPECT_EQ(d.bottom, 768);
}

TEST_F(Windows, DefaultPositions) {
  // A pop-up window given CW_USEDEFAULT sits at 0, 0 (the video client's
  // first start has no stored position); an overlapped one gets a place and
  // a size of its own.
  HWND popup = top("p", WS_POPUPWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 240);
  RECT r;
  GetWindowRect(popup, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 320);
  // CW_USEDEFAULT in x and in the width covers the pair: the zeros given for y and the height do
  // not ask for an empty window at the top edge.
  HWND over = top("o", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0);
  GetWindowRect(over, &r);
  EXPECT_GT(r.left, 0);
  EXPECT_GT(r.right - r.left, 100);
  EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(Windows, TextIsUtf8AndTruncatesOnCharacterBoundaries) {
  HWND h = top("", WS_POPUP, 0, 0, 10, 10);
  const char* czech = "P\xC5\x99\xC3\xADliš";  // "Příliš": ř and í take two bytes
  ASSERT_TRUE(SetWindowText(h, czech));
  // Lengths count bytes and not letters: the six letters here take 9 bytes, as three of them need
  // two each.
  EXPECT_EQ(GetWindowTextLength(h), static_cast<int>(std::strlen(czech)));
  char buf[64];
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), static_cast<int>(std::strlen(czech)));
  EXPECT_STREQ(buf, czech);
  // A size of 3 leaves two bytes beside the terminator. The second would be the first half of a
  // letter, so the copy is cut back to one byte.
  EXPECT_EQ(GetWindowText(h, buf, 3), 1) << "\"P\" and half of the two-byte letter do not fit";
  EXPECT_STREQ(buf, "P");
  // One byte more and the two-byte letter fits exactly: 1 + 2 bytes and the terminator.
  EXPECT_EQ(GetWindowText(h, buf, 4), 3);
  EXPECT_EQ(std::string(buf), "P\xC5\x99");
  EXPECT_EQ(GetWindowText(h, buf, 0), 0);
  char cls[64];
  EXPECT_GT(GetClassName(h, cls, sizeof cls), 0);
  EXPECT_STREQ(cls, kClass);
  EXPECT_EQ(FindWindow(nullptr, czech), h);
  EXPECT_EQ(FindWindow("recordingwindow", nullptr), h) << "class names ignore case";
}

TEST_F(Windows, LongsUserDataIdProcedureAndExtraBytes) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  // Non-negative offsets such as DWLP_USER address the extra bytes of the window, so the class has
  // to reserve them before the slot can be written.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "WithExtra";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0) << "registered twice";
  HWND h = CreateWindowEx(0, "WithExtra", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  // The setter returns the value it replaces, which is 0 for a window whose user data was never
  // set.
  EXPECT_EQ(SetWindowLongPtr(h, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 1234);
  SetWindowLongPtr(h, DWLP_USER, 99);
  EXPECT_EQ(GetWindowLongPtr(h, DWLP_USER), 99);
  EXPECT_EQ(GetWindowLongPtr(h, DLGWINDOWEXTRA), 0) << "past the extra bytes reads 0";
  static int subclassed = 0;
  auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
  EXPECT_EQ(old, &DefWindowProc);
  // A lambda that is to become a plain WNDPROC cannot capture, so the previous procedure is kept
  // in a static; the plus sign in the next statement forces the conversion to a function pointer.
  static WNDPROC s_old = old;
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                     if (m == WM_USER) ++subclassed;
                     // Everything is passed on to the previous procedure, so the window behaves as
                     // before apart from the counting.
                     return CallWindowProc(s_old, w, m, wp, lp);
                   }));
  SendMessage(h, WM_USER, 0, 0);
  EXPECT_EQ(subclassed, 1);

  HWND parent = top("", WS_POPUP, 0, 0, 100, 100);
  HWND c7 = child(parent, 7, 0, 0, 0, 10, 10);
  HWND c8 = child(parent, 8, 0, 0, 0, 10, 10);
  EXPECT_EQ(GetDlgItem(parent, 8), c8);
  EXPECT_EQ(GetDlgCtrlID(c7), 7);
  EXPECT_EQ(GetWindowLongPtr(c7, GWLP_ID), 7);
  EXPECT_EQ(GetParent(c7), parent);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), c7) << "children stack in creation order";
  EXPECT_EQ(GetWindow(c7, GW_HWNDNEXT), c8);
  EXPECT_TRUE(IsChild(parent, c8));
  EXPECT_FALSE(IsChild(c7, c8));
}

TEST_F(Windows, HandlesAreNotReusedQuickly) {
  std::vector<HWND> seen;
  for (int i = 0; i < 2000; ++i) {
    // Each window is destroyed before the next is made, so a freed slot is on offer every time,
    // and still no handle value may come back within 2000 rounds.
    HWND h = top("", WS_POPUP, 0, 0, 1, 1);
    ASSERT_NE(h, nullptr);
    seen.push_back(h);
    DestroyWindow(h);
  }
  // Sorting brings equal handles next to each other, which is what adjacent_find needs to notice a
  // repeat.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  for (HWND h : seen) EXPECT_FALSE(IsWindow(h));
}

TEST_F(Windows, CoordinatesAcrossNestedChildren) {
  HWND p = top("", WS_OVERLAPPEDWINDOW, 100, 50, 400, 300);
  HWND c = CreateWindowEx(WS_EX_CLIENTEDGE, kClass, "", WS_CHILD | WS_VISIBLE, 20, 30, 200, 100, p,
                          nullptr, nullptr, nullptr);
  POINT pt{5, 6};
  ClientToScreen(c, &pt);
  const int edge = GetSystemMetrics(SM_CXEDGE);
  // A child's position counts from its parent's client area and the point from the child's own, so
  // each level adds its offset and its frame: 100 + frame, 20 + edge, then 5.
  EXPECT_EQ(pt.x, 100 + GetSystemMetrics(SM_CXFRAME) + 20 + edge + 5);
  EXPECT_EQ(pt.y, 50 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + 30 + edge + 6);
  POINT back = pt;
  ScreenToClient(c, &back);
  EXPECT_EQ(back.x, 5);
  POINT m{0, 0};
  // Between two windows of one tree the parent's screen position and frame cancel out, leaving the
  // child's offset and its edge.
  MapWindowPoints(c, p, &m, 1);
  EXPECT_EQ(m.x, 20 + edge);
  EXPECT_EQ(m.y, 30 + edge);
  RECT wr;
  GetWindowRect(c, &wr);
  EXPECT_EQ(wr.right - wr.left, 200);
}

// -- System classes ----------------------------------------------------------------
int g_system_created = 0;
// Counting here proves that a window found under the system class name really runs this procedure.
LRESULT CALLBACK system_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CREATE) ++g_system_created;
  return DefWindowProc(h, m, wp, lp);
}
// Kept as a function and not done once in place, because the class must be there again after each
// display reset.
void register_test_system_class() {
  WNDCLASSEX wc;
  wc.lpfnWndProc = system_proc;
  wc.lpszClassName = "TESTSYSTEM";
  platform::register_system_class(wc);
}
// Constructed before main runs, so the registration is known before a test sets up its first
// display.
platform::SystemClasses s_test_system(register_test_system_class);

TEST_F(Windows, SystemClassesAreFoundForAnyInstanceAfterEveryReset) {
  for (int round = 0; round < 2; ++round) {
    platform::use_headless_display(640, 480);
    // An arbitrary instance that the registration never mentioned: a system class has to be found
    // regardless of it.
    HINSTANCE some_instance = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(0x1234));
    // The spelling differs from the registered "TESTSYSTEM" on purpose of the lookup, which
    // ignores case.
    HWND h = CreateWindowEx(0, "TestSystem", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            some_instance, nullptr);
    EXPECT_NE(h, nullptr);
  }
  // One creation per round; the counter is never set back, so a window of this class made
  // elsewhere in the process would add to it.
  EXPECT_EQ(g_system_created, 2);
}

// -- Start-up show command --------------------------------------------------------------
TEST_F(Windows, FirstShowTakesTheStartupCommand) {
  struct Restore {
    // The command is process-wide, so it is put back to -1, the value for no command, even when a
    // check leaves the test early.
    ~Restore() { platform::set_startup_show_command(-1); }
  } restore;
  platform::set_startup_show_command(SW_HIDE);
  // The owned window is shown before the main one: if it used up the command, main would appear at
  // its first show and the check below would fail.
  HWND helper = top("owned", WS_POPUP, 0, 0, 10, 10, top("owner", WS_POPUP, 0, 0, 1, 1));
  ShowWindow(helper, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(helper)) << "an owned window does not take it";
  HWND main = top("main", WS_OVERLAPPEDWINDOW, 10, 10, 100, 100);
  ShowWindow(main, SW_SHOWNORMAL);
  EXPECT_FALSE(IsWindowVisible(main)) << "started hidden: the first show hides";
  ShowWindow(main, SW_SHOWNORMAL);
  EXPECT_TRUE(IsWindowVisible(main)) << "later calls do as they say";

  // Setting a command again arms it for the next first show, although main has already used up the
  // previous one.
  platform::set_startup_show_command(SW_SHOWMINNOACTIVE);
  HWND other = top("other", WS_OVERLAPPEDWINDOW, 10, 10, 100, 100);
  ShowWindow(other, SW_HIDE);  // a hide does not use it up
  ShowWindow(other, SW_SHOW);
  EXPECT_TRUE(IsIconic(other));
  EXPECT_NE(GetActiveWindow(), other);
  ShowWindow(other, SW_SHOWDEFAULT);
  EXPECT_TRUE(IsIconic(other)) << "SW_SHOWDEFAULT always means the start-up command";
}

// The shell hands a child its start-up command in TELVANA_SHOWCMD; the
// library reads it as it loads and takes it out of the environment.
TEST(StartupShowCommand, ComesFromTheEnvironmentOnce) {
  // This branch runs in the child: it compares the command the library took at load with the
  // expected number and checks that the variable is gone.
  if (const char* role = std::getenv("USER_TEST_CHILD")) {
    bool ok = platform::startup_show_command() == std::atoi(role) &&
              std::getenv(platform::kShowCommandVariable) == nullptr;
    // Leaves at once with the verdict as exit status, so the child neither falls through to the
    // fork loop nor starts children of its own.
    std::_Exit(ok ? 0 : 1);
  }
  struct Case {
    // Values outside the known range, text and an empty string all have to end as -1, the same as
    // no command.
    const char* value;
    int expected;
  } cases[] = {{"0", SW_HIDE}, {"7", SW_SHOWMINNOACTIVE}, {"99", -1}, {"x", -1}, {"", -1}};
  for (const Case& c : cases) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Set after the fork, so the parent's environment stays as it was; the exec is needed
      // because the library reads the variable while loading, and the forked copy is loaded
      // already.
      setenv(platform::kShowCommandVariable, c.value, 1);
      setenv("USER_TEST_CHILD", std::to_string(c.expected).c_str(), 1);
      execl("/proc/self/exe", "child", "--gtest_filter=StartupShowCommand.*", nullptr);
      // Reached only if execl fails; 2 keeps that apart from the child's own 0 and 1.
      std::_Exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "TELVANA_SHOWCMD=" << c.value;
  }
}

TEST_F(Windows, MinimiseMaximiseRestore) {
  HWND h = top("w", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  ShowWindow(h, SW_SHOWNORMAL);
  // Drops the messages of the first show, so the first WM_SIZE found below belongs to minimising.
  recorder().clear();
  ShowWindow(h, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(h));
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, -32000) << "a minimised window reports the iconic position";
  auto sizes = std::find_if(recorder().log.begin(), recorder().log.end(),
                            [](const Seen& s) { return s.msg == WM_SIZE; });
  ASSERT_NE(sizes, recorder().log.end());
  EXPECT_EQ(sizes->wp, SIZE_MINIMIZED);
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsIconic(h));
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 100);
  // Restoring brings back the whole rectangle from before, not just the corner: 100 + 300 = 400.
  EXPECT_EQ(r.right, 400);
  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  RECT cl;
  GetClientRect(h, &cl);
  EXPECT_EQ(cl.right, GetSystemMetrics(SM_CXSCREEN)) << "the frame lies outside the screen";
  ShowWindow(h, SW_RESTORE);
  GetWindowRect(h, &r);
  // Maximising must not overwrite the remembered normal rectangle, so the window returns to 100,
  // 100 with its bottom at 100 + 200 = 300.
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom, 300);
}

}  // namespace
