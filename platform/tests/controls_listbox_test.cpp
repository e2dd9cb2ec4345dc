// The list box: sorted and unsorted insertion, selection by keys, by the
// mouse and by first letter with LBN_SELCHANGE and LBN_DBLCLK, the messages
// that read and change items, and the scroll bar once items outgrow it.
#include "user_support.h"

#include <win/dialogs.h>
#include <win/gdi.h>

#include <functional>
#include <string>

using namespace user_test;
namespace hl = platform::headless;

namespace {

// Fills list boxes by message, works them with injected keys, text and clicks, and checks the
// items, the selection, the scroll position and the notifications sent to the parent. SetUp makes
// only the parent, and each test creates the lists it needs. Changes that come from input or
// affect drawing are followed by hl::advance before the result is read. The parent sits at the
// screen's origin, so window coordinates also serve as positions in its picture.
class ListBox : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    parent_ = top("lists", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
  }
  // LBS_NOTIFY is always added here, so a list without it has to be created directly. A test that
  // looks at the scroll bar passes a smaller height.
  HWND make(DWORD style, int h = 100) {
    HWND l = CreateWindowEx(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL | style,
                            10, 10, 150, h, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(9)), nullptr, nullptr);
    hl::advance();
    return l;
  }
  static void add(HWND l, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  static std::string item(HWND l, int i) {
    LRESULT n = SendMessage(l, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n == LB_ERR) return "<none>";
    // LB_GETTEXTLEN leaves out the terminating zero that LB_GETTEXT writes, so the buffer has one
    // byte more and is cut back afterwards.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(n));
    return s;
  }
  // Every list has the id 9 and the id is not compared, so this counts for all lists of the
  // parent.
  int notifications(WORD code) const {
    int n = 0;
    for (const Seen& s : recorder().log) n += s.hwnd == parent_ && s.msg == WM_COMMAND && HIWORD(s.wp) == code;
    return n;
  }
  // The item rectangle is in client coordinates, while injected clicks need screen ones. The item
  // must be scrolled into view for the click to reach it.
  static POINT item_point(HWND l, int i) {
    RECT r;
    SendMessage(l, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 20, (r.top + r.bottom) / 2};
    ClientToScreen(l, &p);
    return p;
  }
  HWND parent_ = nullptr;
};

TEST_F(ListBox, SortedListsInsertInOrderAndReadBack) {
  HWND sorted = make(LBS_SORT);
  add(sorted, {"Nova", "ČT1", "alfa", "Prima"});
  EXPECT_EQ(SendMessage(sorted, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(item(sorted, 0), "alfa") << "case does not matter";
  EXPECT_EQ(item(sorted, 1), "Nova");
  EXPECT_EQ(item(sorted, 2), "Prima");
  // ČT1 comes after Prima, so the accented letter is not sorted next to C.
  EXPECT_EQ(item(sorted, 3), "ČT1");
  EXPECT_EQ(item(sorted, 4), "<none>");
  // A start of -1 searches from the first item. "pr" matches the beginning of Prima whatever the
  // case, while the exact search below wants the whole text.
  EXPECT_EQ(SendMessage(sorted, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pr")), 2);
  EXPECT_EQ(SendMessage(sorted, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pr")), LB_ERR);

  HWND plain = make(0);
  add(plain, {"b", "a"});
  SendMessage(plain, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("c"));
  EXPECT_EQ(item(plain, 0), "c");
  EXPECT_EQ(item(plain, 2), "a");
  SendMessage(plain, LB_SETCURSEL, 2, 0);
  SendMessage(plain, LB_DELETESTRING, 0, 0);
  // The list is c, b, a with a selected at 2; removing c moves a to index 1.
  EXPECT_EQ(SendMessage(plain, LB_GETCURSEL, 0, 0), 1) << "the selection stays on its item";
  EXPECT_EQ(SendMessage(plain, LB_SETCURSEL, 7, 0), LB_ERR);
  // The refused index 7 also clears the selection that was there.
  EXPECT_EQ(SendMessage(plain, LB_GETCURSEL, 0, 0), -1);
  SendMessage(plain, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(plain, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBox, KeysMouseAndFirstLettersSelectAndNotify) {
  HWND l = make(0);
  add(l, {"one", "two", "three", "four", "five"});
  SetFocus(l);
  hl::advance();
  recorder().clear();
  hl::key_press(VK_DOWN);  // nothing selected yet: the first item
  hl::key_press(VK_DOWN);
  hl::key_press(VK_END);
  hl::advance();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 4);
  // Down, Down and End select 0, 1 and 4, with one notification each.
  EXPECT_EQ(notifications(LBN_SELCHANGE), 3);
  hl::type_text("t");
  hl::advance();
  // The search starts after item 4, wraps to the top and finds "two" at 1; the next t goes on to
  // "three" at 2.
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1) << "the next item starting with t, wrapping";
  hl::type_text("t");
  hl::advance();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
  POINT p = item_point(l, 3);
  hl::click(p.x, p.y);
  hl::advance();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(notifications(LBN_DBLCLK), 0);
  // A second click at the same point makes the double click. The item is already selected, so no
  // further LBN_SELCHANGE comes.
  hl::click(p.x, p.y);
  hl::advance();
  EXPECT_EQ(notifications(LBN_DBLCLK), 1);
  SendMessage(l, LB_SETCURSEL, 0, 0);
  // Three from the keys, two from the typed letters and one from the first click.
  EXPECT_EQ(notifications(LBN_SELCHANGE), 6) << "LB_SETCURSEL from the program does not notify";
}

TEST_F(ListBox, AScrollBarAppearsOnceItemsOutgrowTheBox) {
  HWND l = make(0, 60);
  add(l, {"a", "b"});
  hl::advance();
  platform::Surface s = hl::window_shot(parent_);
  RECT r;
  GetWindowRect(l, &r);
  // The picture is captured by reference, so after s is replaced below the same call reads the new
  // one.
  auto at = [&](int x, int y) { return platform::pixel_to_colorref(s.row(y)[x]); };
  EXPECT_EQ(at(r.right - 10, r.bottom - 10), GetSysColor(COLOR_WINDOW)) << "no bar for two items";
  for (int i = 0; i < 20; ++i) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  hl::advance();
  s = hl::window_shot(parent_);
  EXPECT_NE(at(r.right - 10, r.bottom - 10), GetSysColor(COLOR_WINDOW)) << "the bar's down arrow";
  // The bar's down arrow scrolls by one item.
  hl::click(r.right - 10, r.bottom - 8);
  hl::advance();
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 1);
  SetFocus(l);
  hl::key_press(VK_END);
  hl::advance();
  // Two items and twenty more make 22, so the last index is 21.
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 21);
  LRESULT h = SendMessage(l, LB_GETITEMHEIGHT, 0, 0);
  RECT c;
  GetClientRect(l, &c);
  // c.bottom / h is the number of whole rows that fit. With the last item on the bottom row, the
  // top index is 22 less that number.
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 22 - c.bottom / h) << "the selection is scrolled into view";
}

// Only a list box with LBS_NOTIFY tells its parent of the focus coming and going.
TEST_F(ListBox, FocusIsToldToTheParentOnlyWithTheNotifyStyle) {
  for (bool notify : {true, false}) {
    SCOPED_TRACE(notify ? "LBS_NOTIFY" : "without LBS_NOTIFY");
    HWND l = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | (notify ? LBS_NOTIFY : 0), 10, 10, 150, 80,
                            parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(9)), nullptr, nullptr);
    // The focus starts on the parent and the log is cleared afterwards, so one gain and one loss
    // are all the list can report.
    SetFocus(parent_);
    hl::advance();
    recorder().clear();
    SetFocus(l);
    SetFocus(parent_);
    EXPECT_EQ(notifications(LBN_SETFOCUS), notify ? 1 : 0);
    EXPECT_EQ(notifications(LBN_KILLFOCUS), notify ? 1 : 0);
    // Removes this list before the next round creates one in the same place with the same id.
    DestroyWindow(l);
  }
}

}  // namespace

namespace {

// A click on the item already chosen is a choice again; Left and Right
// move as Up and Down do.
TEST_F(ListBox, EveryClickOnAnItemAndTheSideArrowsNotify) {
  HWND l = make(0);
  add(l, {"one", "two", "three"});
  POINT p = item_point(l, 1);
  hl::click(p.x, p.y);
  hl::advance(1000);  // no double click
  recorder().clear();
  hl::click(p.x, p.y);
  hl::advance(1000);
  EXPECT_EQ(notifications(LBN_SELCHANGE), 1);
  hl::key_press(VK_RIGHT);
  hl::advance();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
  hl::key_press(VK_LEFT);
  hl::key_press(VK_LEFT);
  hl::advance();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(notifications(LBN_SELCHANGE), 4);
}

// An arrow of the bar held down steps on after a pause until it is let go,
// or until another window takes the mouse (the timer must not step on).
TEST_F(ListBox, AHeldArrowRepeatsUntilReleasedOrTheMouseIsTaken) {
  struct Case {
    const char* name;
    std::function<void(POINT)> end;
  };
  const Case cases[] = {
      {"released", [](POINT p) { hl::mouse_up(p.x, p.y); }},
      {"taken by another window", [this](POINT) { SetCapture(parent_); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND l = make(0, 60);
    for (int i = 0; i < 60; ++i) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
    hl::advance();
    RECT r;
    GetWindowRect(l, &r);
    POINT arrow{r.right - 10, r.bottom - 8};
    hl::mouse_down(arrow.x, arrow.y);
    hl::advance(300);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 1) << "one step before the pause ends";
    hl::advance(700);
    c.end(arrow);
    hl::advance();
    LRESULT held = SendMessage(l, LB_GETTOPINDEX, 0, 0);
    EXPECT_GT(held, 5);
    hl::advance(500);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), held) << "ended: no more steps";
    ReleaseCapture();
    hl::mouse_up(arrow.x, arrow.y);
    DestroyWindow(l);
    hl::advance();
  }
}

}  // namespace
