// Windows of other programs, as a display with a window manager reports
// them: listed by EnumWindows in the display's stacking order, named and
// queried through the display, sent messages through it; and events the
// display delivers (messages from other processes, close requests, moves
// and frames by the window manager, focus changes).
#include "user_support.h"

#include "backend/headless/headless_backend.h"
#include "user/core/core.h"

using namespace user_test;
using platform::NativeId;
using platform::NativeWindowInfo;

namespace {

// The headless display plus two foreign windows and a window manager that
// draws a 3-pixel frame with a 20-pixel title above every captioned window.
class ManagedDisplay : public platform::HeadlessBackend {
public:
  // One request that reached a foreign window. msg holds the message for "send" and "post" and the
  // id of the window above for the restack entries; otherwise it stays 0.
  struct Call {
    std::string what;
    NativeId window;
    UINT msg = 0;
  };
  // What the display knows of other programs' windows, by native id. Tests edit it while running
  // to make a window vanish or come back, and no event announces such an edit.
  std::map<NativeId, NativeWindowInfo> foreign;
  std::vector<Call> calls;
  bool decorate = true;

  // 9001 is a visible window of an unrelated program; 9002 is hidden, and its telvana flag makes
  // it answer messages. Both captions contain MARVEX, so a search for part of a caption and one
  // for the whole caption find different windows.
  ManagedDisplay() : HeadlessBackend(800, 600) {
    foreign[9001] = NativeWindowInfo{"xterm: ~/MARVEX.INI", "XTerm", 4242, false, true, false,
                                     false, RECT{0, 0, 300, 200}, 0};
    foreign[9002] = NativeWindowInfo{"MARVEX", "MARVEX", 4343, true, false, false, false,
                                     RECT{50, 50, 370, 290}, 0};
  }
  // Insets run left, top, right, bottom, and the top one is 3 of frame plus 20 of title. A
  // captioned window of 306 by 226 therefore keeps a client area of 300 by 200. Windows without a
  // caption get no frame.
  platform::Frame frame_for(const platform::Decoration& d, platform::WindowKind,
                            const platform::Insets&) override {
    if (!decorate || !d.caption) return platform::Frame{{}, false};
    return platform::Frame{{3, 23, 3, 3}, false};
  }
  std::vector<NativeId> list_windows() override {
    // The foreign windows sit above and below everything of ours.
    std::vector<NativeId> all{9001};
    for (NativeId id : stacking()) all.push_back(id);
    all.push_back(9002);
    return all;
  }
  // False for an unknown id leaves info untouched, and is how the core finds out that a foreign
  // window has gone.
  bool describe_window(NativeId window, NativeWindowInfo& info) override {
    auto it = foreign.find(window);
    if (it == foreign.end()) return false;
    info = it->second;
    return true;
  }
  // Logs the call before deciding the answer, so unanswered messages are recorded too. A sent
  // message returns wp + 1, so 20100 gives 20101, which proves that the parameter and the result
  // both made the trip. A posted one returns 1 for accepted.
  LRESULT message_window(NativeId window, UINT msg, WPARAM wp, LPARAM, bool wait) override {
    calls.push_back({wait ? "send" : "post", window, msg});
    if (!foreign.count(window) || !foreign[window].telvana) return 0;
    return wait ? static_cast<LRESULT>(wp + 1) : 1;
  }
  // For foreign windows only the flags change, which later queries read back through
  // describe_window. A minimized window stays visible, since visible is cleared by Hidden alone.
  void show(NativeId window, platform::ShowState state, bool activate) override {
    if (foreign.count(window)) {
      calls.push_back({state == platform::ShowState::Hidden ? "hide" : "show", window});
      foreign[window].visible = state != platform::ShowState::Hidden;
      foreign[window].minimized = state == platform::ShowState::Minimized;
      return;
    }
    HeadlessBackend::show(window, state, activate);
  }
  void restack(NativeId window, NativeId above, bool topmost) override {
    if (foreign.count(window)) {
      calls.push_back({topmost ? "restack-topmost" : "restack", window, static_cast<UINT>(above)});
      return;
    }
    HeadlessBackend::restack(window, above, topmost);
  }
  // Keeps the latest limits for each window, and only here: the base class is not called.
  void set_size_limits(NativeId window, const SIZE& min, const SIZE& max) override {
    limits[window] = {min, max};
  }
  std::map<NativeId, std::pair<SIZE, SIZE>> limits;
  // Activating one of our own windows does nothing here, so a test that wants the display to move
  // the focus has to raise the focus event itself.
  void activate(NativeId window) override {
    if (foreign.count(window)) calls.push_back({"activate", window});
  }
  // Compares the action and the window but not msg, and says nothing of how often or in what order
  // the calls came.
  bool called(const std::string& what, NativeId w) const {
    for (const Call& c : calls)
      if (c.what == what && c.window == w) return true;
    return false;
  }
};

class Foreign : public HeadlessTest {
protected:
  // Not an owner: the backend is handed over in SetUp, and this pointer is good only while that
  // backend stays in use.
  ManagedDisplay* display = nullptr;
  // The base set-up runs first and the managed display then takes its place. The window class is
  // registered after that, ahead of the first top() in a test.
  void SetUp() override {
    HeadlessTest::SetUp();
    auto d = std::make_unique<ManagedDisplay>();
    display = d.get();
    platform::use_backend(std::move(d));
    WNDCLASS wc;
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  // Returns the topmost window whose caption contains the text, foreign ones included, or null
  // when there is none. Case matters.
  HWND find(const char* caption_part) {
    for (HWND h : z_order()) {
      char buf[255];
      GetWindowText(h, buf, sizeof buf);
      if (std::string(buf).find(caption_part) != std::string::npos) return h;
    }
    return nullptr;
  }
};

TEST_F(Foreign, EnumWindowsListsEveryWindowInTheDisplaysOrder) {
  HWND mine = top("panel", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50);
  std::vector<HWND> all = z_order();
  // The xterm window, the panel and the hidden MARVEX window, from the top down.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1], mine);
  // A foreign window's handle has to be kept and found again by its native id; a fresh one for
  // each listing would make the handles programs hold useless.
  EXPECT_EQ(all, z_order()) << "the same handles on every enumeration";
  char buf[255];
  // The length leaves out the terminating NUL: 19 characters for the caption, and 5 for the class
  // name below.
  EXPECT_EQ(GetWindowText(all[0], buf, sizeof buf), 19);
  EXPECT_STREQ(buf, "xterm: ~/MARVEX.INI");
  EXPECT_EQ(GetClassName(all[0], buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "XTerm");
  EXPECT_FALSE(IsWindowVisible(all[2]));
  DWORD pid = 0;
  GetWindowThreadProcessId(all[2], &pid);
  EXPECT_EQ(pid, 4343u);
  // FindWindow compares the whole caption, so the xterm window higher up, which only contains the
  // word, is passed over.
  EXPECT_EQ(FindWindow("MARVEX", "MARVEX"), all[2]);
  RECT r;
  ASSERT_TRUE(GetWindowRect(all[2], &r));
  EXPECT_EQ(r.right, 370);
}

TEST_F(Foreign, MessagesAndWindowCallsGoThroughTheDisplay) {
  HWND term = find("MARVEX");  // the first caption that merely contains the word
  HWND video = FindWindow("MARVEX", "MARVEX");
  ASSERT_NE(term, video);
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(SendMessage(video, WM_COMMAND, 20100, 500), 20101);
  EXPECT_EQ(SendMessage(term, WM_COMMAND, 20100, 500), 0) << "not one of ours: 0 at once";
  EXPECT_TRUE(PostMessage(video, WM_CLOSE, 0, 0));
  EXPECT_TRUE(display->called("send", 9002));
  EXPECT_TRUE(display->called("post", 9002));

  // The window starts hidden, so the next check passes only if the request reached the display and
  // the new state was read back.
  ShowWindow(video, SW_SHOWNORMAL);
  EXPECT_TRUE(IsWindowVisible(video));
  SetWindowPos(video, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(display->called("restack-topmost", 9002));
  BringWindowToTop(term);
  EXPECT_TRUE(display->called("restack", 9001));
  SetForegroundWindow(video);
  EXPECT_TRUE(display->called("activate", 9002));
  EXPECT_EQ(GetLastActivePopup(video), video);
  ShowWindow(video, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(video));

  // Once the display no longer knows it, the handle is dead for good.
  display->foreign.erase(9002);
  // Erasing the entry raised no event, so the core can learn of the loss only by asking. This call
  // and the next run while the window is gone, before the same id is put back.
  EXPECT_FALSE(IsWindow(video));
  EXPECT_EQ(SendMessage(video, WM_COMMAND, 1, 2), 0);
  display->foreign[9002] = NativeWindowInfo{"MARVEX", "MARVEX", 1, true, true, false, false, RECT{}, 0};
  EXPECT_FALSE(IsWindow(video)) << "a window that comes back gets a new handle";
  EXPECT_NE(FindWindow("MARVEX", "MARVEX"), video);
}

TEST_F(Foreign, EventsFromTheDisplayBecomeMessages) {
  // The outer size of 306 by 226 minus the frame leaves a client area of 300 by 200, with its
  // corner at (103, 123).
  HWND w = top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 306, 226);
  NativeId native = platform::native_window(w);
  platform::Events& events = platform::core_events();

  // Another process's SendMessage runs the procedure and returns its answer;
  // a posted one waits in the queue.
  recorder().answer[WM_USER] = [](HWND, WPARAM wp, LPARAM) -> LRESULT { return wp * 2; };
  // Noted inside the handler, because InSendMessage is true only while a sent message is being
  // handled.
  bool in_send = false;
  recorder().answer[WM_USER + 1] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
    in_send = InSendMessage();
    return 0;
  };
  // The last argument tells whether the sender waits. The handler doubles 21, and the 42 must come
  // back to the caller.
  EXPECT_EQ(events.incoming_message(native, WM_USER, 21, 0, true), 42);
  events.incoming_message(native, WM_USER + 1, 0, 0, true);
  EXPECT_TRUE(in_send);
  // A posted message returns 0 at once. The count stays at 1 until advance() runs the queue, and
  // only then becomes 2.
  EXPECT_EQ(events.incoming_message(native, WM_USER, 1, 0, false), 0);
  EXPECT_EQ(recorder().count(w, WM_USER), 1);
  platform::headless::advance();
  EXPECT_EQ(recorder().count(w, WM_USER), 2);
  EXPECT_EQ(events.incoming_message(12345, WM_USER, 1, 0, true), 0) << "no such window";

  // The window manager's frame: the native window is the client area.
  RECT wr, cr;
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  // 3 + 3 across, and 23 + 3 down.
  EXPECT_EQ(wr.right - wr.left - cr.right, 6);
  EXPECT_EQ(wr.bottom - wr.top - cr.bottom, 26);
  auto n = display->windows().at(native);
  EXPECT_EQ(n.rect.left, 103);
  EXPECT_EQ(n.rect.top, 123);
  // The client corner stays at (103, 123), so the outer corner moves to 103 - 5 = 98 and 123 - 30
  // = 93.
  events.frame_changed(native, platform::Insets{5, 30, 5, 5});
  GetWindowRect(w, &wr);
  EXPECT_EQ(wr.left, 98) << "a new frame keeps the client area where it is";
  EXPECT_EQ(wr.top, 93);

  // The user moves and sizes the window through the window manager.
  recorder().clear();
  // The rectangle is the client area on the screen, 320 by 240. The outer left edge is 200 - 5 =
  // 195, by the frame set just above and not the first one.
  events.configured(native, RECT{200, 150, 520, 390});
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  EXPECT_EQ(wr.left, 195);
  EXPECT_EQ(cr.right, 320);
  EXPECT_EQ(cr.bottom, 240);
  // A single event that both moves and sizes the window gives one message of each kind.
  EXPECT_EQ(recorder().count(w, WM_MOVE), 1);
  EXPECT_EQ(recorder().count(w, WM_SIZE), 1);

  // A close request arrives as WM_SYSCOMMAND and ends as WM_CLOSE.
  events.close_request(native);
  // The request waits in the queue until this call. No answer is set for WM_CLOSE, so its normal
  // handling goes on to destroy the window.
  platform::headless::advance();
  EXPECT_EQ(recorder().count(w, WM_CLOSE), 1);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(Foreign, FocusFromTheDisplayActivatesAndDeactivates) {
  HWND a = top("a", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND b = top("b", WS_POPUP | WS_VISIBLE, 100, 0, 50, 50);
  EXPECT_EQ(GetActiveWindow(), b);
  // Activation follows the native id in the event: b, shown last, was active until now.
  platform::core_events().focus(platform::native_window(a), true);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  recorder().clear();
  // No other window of ours gains the focus, so the whole program becomes inactive, and not just
  // this window.
  platform::core_events().focus(platform::native_window(a), false);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  // The null window makes the recorder count over all windows: one message for a and one for b.
  EXPECT_EQ(recorder().count(nullptr, WM_ACTIVATEAPP), 2) << "both windows hear the program lost the focus";
}

TEST_F(Foreign, TheWindowManagerLearnsTheSizeLimitsOfSizableWindows) {
  // Set before the windows are made, because the limits are expected at the display as soon as
  // top() returns.
  recorder().answer[WM_GETMINMAXINFO] = [](HWND, WPARAM, LPARAM lp) -> LRESULT {
    auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
    mm->ptMinTrackSize = POINT{250, 200};
    mm->ptMaxTrackSize = POINT{900, 700};
    return 0;
  };
  HWND sizable = top("s", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
  // Has a caption but no sizing border, so the user cannot resize it and no limits should be sent.
  HWND fixed = top("f", WS_POPUP | WS_CAPTION, 0, 0, 400, 300);
  auto it = display->limits.find(platform::native_window(sizable));
  ASSERT_NE(it, display->limits.end());
  // The program gives its limits as outer sizes. The frame takes 6 across and 26 down, so 250 by
  // 200 becomes 244 by 174, and the greatest width of 900 becomes 894.
  EXPECT_EQ(it->second.first.cx, 244) << "the native window is the client: frame taken off";
  EXPECT_EQ(it->second.first.cy, 174);
  EXPECT_EQ(it->second.second.cx, 894);
  EXPECT_EQ(display->limits.count(platform::native_window(fixed)), 0u);
}

TEST_F(Foreign, WithoutAWindowManagerTheOuterRectangleIsTheClientArea) {
  // Must come before the window is made, so that frame_for already answers with empty insets for
  // its caption.
  display->decorate = false;
  HWND w = top("plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
  RECT wr, cr;
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  // The full 200 by 100; with the frame drawn it would be 194 by 74.
  EXPECT_EQ(cr.right, 200);
  EXPECT_EQ(cr.bottom, 100);
}

}  // namespace
