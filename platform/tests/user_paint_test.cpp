// Painting: child windows paint into their top-level window's surface,
// clipped by WS_CLIPCHILDREN, WS_CLIPSIBLINGS and their parents' client
// areas; WM_ERASEBKGND uses the class brush; the screen composes windows
// in stacking order; and a small window program's screenshot is written
// for a person to look at.
#include "user_support.h"

#include "user/core/core.h"

#include <win/dialogs.h>
#include <win/gdi.h>

using namespace user_test;
namespace hl = platform::headless;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Fixture for painting tests. It registers one recorded window class per colour, so a pixel's
// colour tells which window painted it. Tests make windows, let hl::advance() paint them, then
// read pixels from a window's surface or from the composed screen.
class Paint : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The first pair fixes the element type of the list, and the bare braces after it convert to
    // that type.
    for (auto [name, color] : {std::pair{"Red", kRed}, {"Green", kGreen}, {"Blue", kBlue}}) {
      WNDCLASS wc;
      wc.lpfnWndProc = recording_proc;
      // The brush isn't deleted here, because the class goes on using it to erase its windows.
      wc.hbrBackground = CreateSolidBrush(color);
      wc.lpszClassName = name;
      ASSERT_NE(RegisterClass(&wc), 0);
    }
  }
  HWND make(const char* cls, HWND parent, DWORD style, int x, int y, int w, int h) {
    // A parent makes the window a child placed in that parent's client area; without one it is a
    // popup in screen coordinates. WS_VISIBLE is added either way, so a test that wants a hidden
    // window hides it afterwards.
    DWORD s = parent ? (WS_CHILD | WS_VISIBLE | style) : (WS_POPUP | WS_VISIBLE | style);
    return CreateWindowEx(0, cls, "", s, x, y, w, h, parent, nullptr, nullptr, nullptr);
  }
  // Converts the stored pixel to a COLORREF, so it compares directly with RGB() and GetSysColor
  // values. The point must lie within the surface, as nothing here checks it.
  static COLORREF at(const platform::Surface& s, int x, int y) {
    return platform::pixel_to_colorref(s.row(y)[x]);
  }
};

TEST_F(Paint, ChildrenPaintOverTheirParentAndSiblingsClipAsAsked) {
  HWND p = make("Blue", nullptr, 0, 0, 0, 200, 150);
  HWND a = make("Red", p, 0, 10, 10, 80, 60);                  // on top: created first
  HWND b = make("Green", p, WS_CLIPSIBLINGS, 50, 40, 80, 60);  // below a, clips it out
  HWND c = make("Green", p, 0, 150, 100, 40, 40);
  // Hidden before the first advance(), so it has painted nothing when the shot is taken.
  ShowWindow(c, SW_HIDE);
  hl::advance();
  platform::Surface s = hl::window_shot(p);
  ASSERT_EQ(s.width, 200);
  EXPECT_EQ(at(s, 5, 5), kBlue);
  EXPECT_EQ(at(s, 20, 20), kRed);
  EXPECT_EQ(at(s, 120, 90), kGreen);
  // a and b overlap from (50,40) to (90,70), so (60,50) belongs to both, while (20,20) is in a
  // alone and (120,90) in b alone.
  EXPECT_EQ(at(s, 60, 50), kRed) << "b clips its sibling a above it";
  EXPECT_EQ(at(s, 160, 110), kBlue) << "a hidden child leaves its parent showing";

  // Without WS_CLIPSIBLINGS a later-painting sibling draws over the one above.
  SetWindowLong(b, GWL_STYLE, WS_CHILD | WS_VISIBLE);
  // Just b is invalidated and UpdateWindow paints it at once. Since a doesn't repaint afterwards,
  // b's pixels stay on top in the overlap.
  InvalidateRect(b, nullptr, TRUE);
  UpdateWindow(b);
  s = hl::window_shot(p);
  EXPECT_EQ(at(s, 60, 50), kGreen);
  (void)a;
}

TEST_F(Paint, ClipChildrenKeepsTheParentsDrawingOffItsChildren) {
  for (bool clip : {true, false}) {
    SCOPED_TRACE(clip ? "WS_CLIPCHILDREN" : "no WS_CLIPCHILDREN");
    HWND p = make("Blue", nullptr, clip ? WS_CLIPCHILDREN : 0, 0, 0, 200, 150);
    make("Red", p, 0, 10, 10, 80, 60);
    // The child has to be painted before the parent draws, or there would be no red for the fill
    // to spare or cover.
    hl::advance();
    HDC dc = GetDC(p);
    RECT all{0, 0, 200, 150};
    HBRUSH black = CreateSolidBrush(kBlack);
    FillRect(dc, &all, black);
    ReleaseDC(p, dc);
    DeleteObject(black);
    // Taken without another advance(), so the shot shows what the fill itself left behind.
    platform::Surface s = hl::window_shot(p);
    EXPECT_EQ(at(s, 5, 5), kBlack);
    EXPECT_EQ(at(s, 20, 20), clip ? kRed : kBlack);
    DestroyWindow(p);
  }
}

TEST_F(Paint, AChildDrawsOnlyInsideItsParentsClientArea) {
  HWND p = make("Blue", nullptr, 0, 0, 0, 200, 150);
  HWND mid = CreateWindowEx(WS_EX_CLIENTEDGE, "Red", "", WS_CHILD | WS_VISIBLE, 20, 20, 100, 80, p,
                            nullptr, nullptr, nullptr);
  HWND inner = make("Green", mid, 0, 50, 50, 200, 200);  // runs past mid's client area
  hl::advance();
  platform::Surface s = hl::window_shot(p);
  const int edge = GetSystemMetrics(SM_CXEDGE);
  // inner starts at (50,50) in mid's client area, so client point (60,60) is inside it. The client
  // area begins one edge width in from mid's corner at (20,20), hence the added edge.
  EXPECT_EQ(at(s, 20 + edge + 60, 20 + edge + 60), kGreen);
  // mid ends at x 120. inner would run on past it, so x 125 tests the clipping outside mid and x
  // 119 tests mid's own border column.
  EXPECT_EQ(at(s, 20 + 100 + 5, 20 + edge + 60), kBlue) << "clipped at mid's outer edge";
  EXPECT_NE(at(s, 20 + 100 - 1, 20 + edge + 60), kGreen) << "mid's client edge stays visible";
  (void)inner;
}

TEST_F(Paint, EraseUsesTheClassBrushAndPaintFollowsInvalidation) {
  HWND w = make("Red", nullptr, 0, 0, 0, 100, 100);
  hl::advance();
  EXPECT_EQ(recorder().count(w, WM_ERASEBKGND), 1);
  EXPECT_EQ(recorder().count(w, WM_PAINT), 1);
  recorder().clear();
  hl::advance();
  EXPECT_EQ(recorder().count(w, WM_PAINT), 0) << "nothing invalid, nothing painted";

  RECT part{10, 10, 20, 20};
  RECT seen{};
  // BeginPaint validates the region as well as reporting it, so this handler runs once and
  // advance() can finish.
  recorder().answer[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    seen = ps.rcPaint;
    RECT everything{0, 0, 100, 100};
    HBRUSH g = CreateSolidBrush(kGreen);
    FillRect(dc, &everything, g);  // only the update region changes
    DeleteObject(g);
    EndPaint(h, &ps);
    return 0;
  };
  InvalidateRect(w, &part, FALSE);
  hl::advance();
  EXPECT_EQ(seen.left, 10);
  EXPECT_EQ(seen.right, 20);
  EXPECT_EQ(recorder().count(w, WM_ERASEBKGND), 0) << "invalidated without erase";
  platform::Surface s = hl::window_shot(w);
  // The fill asks for the whole window, but the clip holds it to the square from 10 to 20. So
  // (15,15) turns green and (50,50) keeps the red of the first erase.
  EXPECT_EQ(at(s, 15, 15), kGreen);
  EXPECT_EQ(at(s, 50, 50), kRed);
}

TEST_F(Paint, FramesArePaintedEvenWhenWmPaintOnlyValidates) {
  // Set before the window exists, so its very first WM_PAINT already draws nothing. ValidateRect
  // is still needed, as an invalid window would be asked to paint again and again.
  recorder().answer[WM_PAINT] = [](HWND h, WPARAM, LPARAM) -> LRESULT {
    ValidateRect(h, nullptr);
    return 0;
  };
  HWND w = top("framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
  SetWindowText(w, "renamed");
  platform::headless::advance();  // returns: no endless WM_PAINT
  // Creation and the new title are both pending when advance() runs, and together they cost one
  // frame paint.
  EXPECT_EQ(recorder().count(w, WM_NCPAINT), 1);
  platform::Surface s = hl::window_shot(w);
  EXPECT_EQ(at(s, 100, GetSystemMetrics(SM_CYFRAME) + 2), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(Paint, TheScreenStacksWindowsAndLeavesHiddenOnesOut) {
  HWND bottom = make("Red", nullptr, 0, 100, 100, 200, 200);
  HWND topw = make("Green", nullptr, 0, 150, 150, 200, 200);
  hl::advance();
  platform::Surface s = hl::screenshot();
  // The windows overlap from (150,150) to (300,300): (120,120) is in the red one alone, (200,200)
  // is in both, and (10,10) is bare desktop.
  EXPECT_EQ(at(s, 120, 120), kRed);
  EXPECT_EQ(at(s, 200, 200), kGreen);
  EXPECT_EQ(at(s, 10, 10), GetSysColor(COLOR_BACKGROUND));
  BringWindowToTop(bottom);
  hl::advance();
  s = hl::screenshot();
  EXPECT_EQ(at(s, 200, 200), kRed);
  ShowWindow(bottom, SW_HIDE);
  // No advance() comes between hiding and this shot, so the green must come from pixels the lower
  // window already had.
  s = hl::screenshot();
  EXPECT_EQ(at(s, 200, 200), kGreen);
  SetWindowPos(topw, nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  s = hl::screenshot();
  EXPECT_EQ(at(s, 420, 320), kGreen) << "a move shows the same pixels elsewhere";
  EXPECT_EQ(at(s, 200, 200), GetSysColor(COLOR_BACKGROUND));
}

// -- A small window program ---------------------------------------------------------
LRESULT CALLBACK demo_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      // Keeps the text from painting a box of background colour over the erased client area.
      SetBkMode(dc, TRANSPARENT);
      HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      RECT line{12, 10, r.right - 12, 30};
      DrawText(dc, "A main window with one child window:", -1, &line, DT_LEFT | DT_SINGLELINE);
      // The old font goes back before EndPaint gives up the device context.
      SelectObject(dc, old);
      EndPaint(h, &ps);
      return 0;
    }
  }
  // Unhandled messages need the default, including the erase that fills the background with the
  // class brush.
  return DefWindowProc(h, m, wp, lp);
}

LRESULT CALLBACK panel_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    // BF_ADJUST shrinks r to the inside of the edge, so the fill and the centred text below leave
    // the edge intact.
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // The system owns this brush, so it isn't deleted.
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawText(dc, "Child window", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, wp, lp);
}

TEST_F(Paint, ASmallWindowProgramLooksLikeAClassicDesktopWindow) {
  platform::use_headless_display(400, 260);
  WNDCLASS main_class;
  main_class.style = CS_HREDRAW | CS_VREDRAW;
  main_class.lpfnWndProc = demo_proc;
  main_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A class may name a system colour in place of a brush, as its index plus one, which keeps index
  // 0 distinct from no brush.
  main_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  main_class.lpszClassName = "Demo";
  ASSERT_NE(RegisterClass(&main_class), 0);
  WNDCLASS panel_class;
  // No background brush is set for this class, since panel_proc fills its own area.
  panel_class.lpfnWndProc = panel_proc;
  panel_class.lpszClassName = "DemoPanel";
  ASSERT_NE(RegisterClass(&panel_class), 0);

  // Created without WS_VISIBLE, so nothing shows until the child exists too. WS_CLIPCHILDREN keeps
  // the main window's drawing off the panel.
  HWND main = CreateWindowEx(0, "Demo", "Telvana window", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             40, 30, 320, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  HWND panel = CreateWindowEx(0, "DemoPanel", "", WS_CHILD | WS_VISIBLE, 12, 36, 280, 100, main,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(panel, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);
  hl::advance();

  std::string path = std::string(TELVANA_TEST_DIR) + "/user_small_program.png";
  std::string error;
  ASSERT_TRUE(hl::write_screenshot(path, &error)) << error;

  platform::Surface s = hl::screenshot();
  RECT wr;
  GetWindowRect(main, &wr);
  const int frame = GetSystemMetrics(SM_CXFRAME);
  // Active caption, frame, client background, the child's white field.
  EXPECT_EQ(at(s, wr.left + 60, wr.top + frame + 3), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(at(s, wr.left + 2, wr.top + 60), GetSysColor(COLOR_ACTIVEBORDER));
  POINT c{0, 0};
  ClientToScreen(main, &c);
  // The panel covers (12,36) to (292,136) of the client area, so (4,150) is to its left and below
  // it. The next check is 10 pixels inside the panel, past its sunken edge.
  EXPECT_EQ(at(s, c.x + 4, c.y + 150), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(at(s, c.x + 12 + 10, c.y + 36 + 10), GetSysColor(COLOR_WINDOW));
  // The caption text is drawn: some caption pixels are the caption text colour.
  int text_pixels = 0;
  for (int x = wr.left + 4; x < wr.left + 100; ++x)
    for (int y = wr.top + frame; y < wr.top + frame + GetSystemMetrics(SM_CYCAPTION) - 1; ++y)
      text_pixels += at(s, x, y) == GetSysColor(COLOR_CAPTIONTEXT);
  // A lower bound, since the exact number depends on the shapes of the letters.
  EXPECT_GT(text_pixels, 30);
  EXPECT_EQ(at(s, 5, 5), GetSysColor(COLOR_BACKGROUND));
}

}  // namespace

// A size whose pixels cannot be had leaves the window its old surface: the
// next paint fills only what exists, and the user is told once.
TEST_F(Paint, AWindowTooLargeForMemoryKeepsItsOldSurfaceAndSaysSo) {
  struct Case {
    const char* name;
    int w, h;
  };
  // The first size has 7,000,000,000 pixels, more than 32 bits can count. The second has
  // 1,073,676,289, a count that fits an int although its size in bytes, at four a pixel, would
  // not. The third is extreme in width alone.
  const Case cases[] = {
      {"100000 x 70000", 100000, 70000},
      {"32767 x 32767", 32767, 32767},
      {"the widest int", 0x7FFFFFFF, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = make("Red", nullptr, 0, 0, 0, 120, 80);
    hl::advance();
    std::string said;
    // A timer callback is a plain function pointer and its lambda can't capture, so the string is
    // reached through a static. It is set anew in each pass because said is a new object each
    // time.
    static std::string* g_said;
    g_said = &said;
    // The box comes up from a timer; read its text and close it.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
      // Makes the timer fire once. The active window is then the box itself, whose children are
      // searched for the message text.
      KillTimer(nullptr, id);
      HWND box = GetActiveWindow();
      EnumChildWindows(box, [](HWND ch, LPARAM lp) -> BOOL {
        char t[256] = {};
        GetWindowText(ch, t, sizeof t);
        if (std::string(t).find("memory") != std::string::npos) *reinterpret_cast<std::string*>(lp) = t;
        return TRUE;
      }, reinterpret_cast<LPARAM>(g_said));
      // Posted and not sent, so the box closes from its own loop after this callback has returned.
      PostMessage(box, WM_COMMAND, IDOK, 0);
    });
    SetWindowPos(w, nullptr, 0, 0, c.w, c.h, SWP_NOMOVE | SWP_NOZORDER);
    // Checked before anything repaints: the window has its new size, but the surface must still be
    // the old 120 by 80.
    const platform::Surface* s = platform::window_surface(w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 120);
    EXPECT_EQ(s->height, 80);
    EXPECT_EQ(s->pixels.size(), 120u * 80u);
    InvalidateRect(w, nullptr, TRUE);
    hl::advance(200);  // paints at the new size, then the box runs and closes
    EXPECT_NE(said.find("Not enough memory"), std::string::npos) << said;
    // This is the last pixel of the old surface, so the repaint reached its far corner.
    EXPECT_EQ(at(hl::window_shot(w), 119, 79), kRed);

    // A size that fits again gets its surface.
    SetWindowPos(w, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(platform::window_surface(w)->width, 300);
    DestroyWindow(w);
  }
}
