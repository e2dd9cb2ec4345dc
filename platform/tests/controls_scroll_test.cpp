// The scroll bar inside a list box and a multi-line edit: the wheel scrolls
// three rows a notch, dragging the thumb to the bottom shows the last rows,
// and letting go of the button gives the mouse back.
#include "user_support.h"

#include <win/dialogs.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace user_test;
namespace hl = platform::headless;

namespace {

constexpr int kBar = 16;  // the bar's width, and its arrows' height

class ControlScrollBar : public HeadlessTest {};

TEST_F(ControlScrollBar, WheelAndThumbDragScrollListsAndMemosAlike) {
  HWND parent = top("scrolling", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
  struct Case {
    const char* name;
    std::function<HWND()> make;
    std::function<LRESULT(HWND)> first_visible;
    std::function<void(HWND, int)> scroll_to;
  };
  const Case cases[] = {
      {"list box",
       [&] {
         HWND l = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 150, 120, parent,
                                 nullptr, nullptr, nullptr);
         for (int i = 0; i < 40; ++i)
           SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
         return l;
       },
       [](HWND l) { return SendMessage(l, LB_GETTOPINDEX, 0, 0); },
       [](HWND l, int row) {
         LRESULT count = SendMessage(l, LB_GETCOUNT, 0, 0);
         SendMessage(l, LB_SETTOPINDEX, static_cast<WPARAM>(std::min<LRESULT>(row, count - 1)), 0);
       }},
      {"memo",
       [&] {
         std::string t;
         for (int i = 0; i < 40; ++i) t += "line " + std::to_string(i) + "\r\n";
         return CreateWindowEx(0, "EDIT", t.c_str(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 200, 10,
                               150, 120, parent, nullptr, nullptr, nullptr);
       },
       [](HWND e) { return SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0); },
       [](HWND e, int row) {
         SendMessage(e, EM_LINESCROLL, 0, row - SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND control = c.make();
    hl::advance();
    c.scroll_to(control, 1000);
    const LRESULT last = c.first_visible(control);  // the row shown first at the very end
    ASSERT_GT(last, 10);
    c.scroll_to(control, 0);
    ASSERT_EQ(c.first_visible(control), 0);

    RECT client;
    GetClientRect(control, &client);
    auto screen = [&](int x, int y) {
      POINT p{x, y};
      ClientToScreen(control, &p);
      return p;
    };
    POINT middle = screen(client.right / 2, client.bottom / 2);
    SetFocus(control);  // the wheel turns the focus window
    hl::wheel(middle.x, middle.y, -WHEEL_DELTA);
    hl::advance();
    EXPECT_EQ(c.first_visible(control), 3) << "one notch down";
    hl::wheel(middle.x, middle.y, 2 * WHEEL_DELTA);
    hl::advance();
    EXPECT_EQ(c.first_visible(control), 0) << "two notches up stop at the top";

    // The thumb sits just below the up arrow (as tall as the bar is wide).
    POINT thumb = screen(client.right - kBar / 2, kBar + 3);
    POINT below = screen(client.right - kBar / 2, client.bottom + 40);
    hl::mouse_down(thumb.x, thumb.y);
    hl::advance();
    EXPECT_EQ(GetCapture(), control);
    hl::mouse_move(below.x, below.y);
    hl::advance();
    EXPECT_EQ(c.first_visible(control), last) << "the thumb dragged past the bottom";
    hl::mouse_up(below.x, below.y);
    hl::advance();
    EXPECT_EQ(GetCapture(), nullptr);
    hl::mouse_move(middle.x, middle.y);
    hl::advance();
    EXPECT_EQ(c.first_visible(control), last) << "after the drag the mouse no longer scrolls";
  }
}

}  // namespace
