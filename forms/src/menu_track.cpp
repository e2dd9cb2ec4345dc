// The open popup menu: a topmost window that never takes the focus, drawn
// in the classic look (raised edge, pictures and check marks in a gutter,
// "&" mnemonics underlined, shortcut texts right-aligned, etched separator
// lines, grey disabled items), and the loop that tracks it. While the menu
// is open its window holds the mouse capture; keys go to the menu and not
// to the focused control; timers and painting go on.
#include "menu_track.h"

#include <forms/application.h>

#include <algorithm>
#include <cctype>

namespace forms {

namespace {

constexpr const char* kMenuClass = "TPopupMenuWindow";
constexpr int kEdge = 3;          // raised edge and padding around the rows
constexpr int kSeparatorHeight = 9;

struct Row {
  TMenuItem* item = nullptr;
  int top = 0;
  int height = 0;
};

// State of one open menu. layout() fills the rows and sizes, track() and its helpers set
// highlighted, done and chosen. chosen stays null unless choose() accepts a row, so any other
// ending counts as a cancel.
struct OpenMenu {
  win::HWND hwnd = nullptr;
  std::vector<Row> rows;
  int gutter = 20;
  int text_width = 0;
  int highlighted = -1;
  bool done = false;
  TMenuItem* chosen = nullptr;
  TFont font;
};

// Points to the OpenMenu on the stack of track_popup_menu() while its loop runs, and is null
// otherwise. menu_proc() reaches the menu through it.
OpenMenu* g_open = nullptr;

bool selectable(const Row& r) { return r.item && !r.item->IsLine() && r.item->Enabled(); }

int row_at(const OpenMenu& m, int y) {
  for (std::size_t i = 0; i < m.rows.size(); ++i)
    if (y >= m.rows[i].top && y < m.rows[i].top + m.rows[i].height) return static_cast<int>(i);
  return -1;
}

// The character after the single '&' of a caption, lower case; 0 when none.
char mnemonic(const std::string& caption) {
  // "&&" stands for a plain '&' and is stepped over whole, so "A&&B &Copy" gives 'c'. A '&' at the
  // very end has nothing after it and is not looked at.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

void draw_check(win::HDC dc, int cx, int cy, win::COLORREF color) {
  win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, color);
  win::HGDIOBJ old = win::SelectObject(dc, pen);
  // Three strokes, each one pixel lower than the last, make the mark thick enough to see.
  for (int i = 0; i < 3; ++i) {
    win::MoveToEx(dc, cx - 3, cy - 1 + i, nullptr);
    win::LineTo(dc, cx - 1, cy + 1 + i);
    win::LineTo(dc, cx + 4, cy - 4 + i);
  }
  win::SelectObject(dc, old);
  win::DeleteObject(pen);
}

void paint_menu(OpenMenu& m, win::HDC dc) {
  win::RECT all;
  win::GetClientRect(m.hwnd, &all);
  win::FillRect(dc, &all, win::GetSysColorBrush(win::COLOR_MENU));
  win::RECT edge = all;
  win::DrawEdge(dc, &edge, win::EDGE_RAISED, win::BF_RECT);
  win::HGDIOBJ old_font = win::SelectObject(dc, m.font.Handle());
  win::SetBkMode(dc, win::TRANSPARENT);
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    const Row& r = m.rows[i];
    win::RECT row{kEdge, r.top, all.right - kEdge, r.top + r.height};
    if (r.item->IsLine()) {
      int y = r.top + r.height / 2 - 1;
      win::RECT line{row.left + 1, y, row.right - 1, y + 2};
      win::DrawEdge(dc, &line, win::EDGE_ETCHED, win::BF_TOP);
      continue;
    }
    bool lit = static_cast<int>(i) == m.highlighted;
    bool enabled = r.item->Enabled();
    if (lit) win::FillRect(dc, &row, win::GetSysColorBrush(win::COLOR_HIGHLIGHT));
    // The gutter: the item's picture, or its check mark.
    int cx = row.left + m.gutter / 2, cy = r.top + r.height / 2;
    if (r.item->has_bitmap()) {
      TBitmap* b = r.item->Bitmap();
      int bx = cx - b->Width() / 2, by = cy - b->Height() / 2;
      if (r.item->Checked()) {
        win::RECT frame{bx - 2, by - 2, bx + b->Width() + 2, by + b->Height() + 2};
        win::DrawEdge(dc, &frame, win::BDR_SUNKENOUTER, win::BF_RECT);
      }
      win::TransparentBlt(dc, bx, by, b->Width(), b->Height(), b->Canvas()->Handle(), 0, 0, b->Width(),
                          b->Height(), ColorToRGB(b->TransparentColor()));
    } else if (r.item->Checked()) {
      draw_check(dc, cx, cy, win::GetSysColor(lit ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_MENUTEXT));
    }
    win::RECT text{row.left + m.gutter + 2, r.top, row.right - 12, r.top + r.height};
    std::string shortcut = ShortCutToText(r.item->ShortCut());
    auto draw_texts = [&](win::RECT t, win::COLORREF color) {
      win::SetTextColor(dc, color);
      win::DrawText(dc, r.item->Caption().c_str(), -1, &t, win::DT_LEFT | win::DT_SINGLELINE | win::DT_VCENTER);
      if (!shortcut.empty())
        win::DrawText(dc, shortcut.c_str(), -1, &t, win::DT_RIGHT | win::DT_SINGLELINE | win::DT_VCENTER | win::DT_NOPREFIX);
    };
    // Disabled text is drawn twice for an embossed look: a light copy one pixel down and right,
    // then the grey text over it. On the highlight colour the light copy is left out.
    if (!enabled) {
      if (!lit) {
        win::RECT shifted = text;
        win::OffsetRect(&shifted, 1, 1);
        draw_texts(shifted, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
      }
      draw_texts(text, win::GetSysColor(win::COLOR_GRAYTEXT));
    } else {
      draw_texts(text, win::GetSysColor(lit ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_MENUTEXT));
    }
  }
  win::SelectObject(dc, old_font);
}

win::LRESULT CALLBACK menu_proc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  // Messages also arrive while the window is being created and destroyed, when g_open is null; m
  // is then null too and nothing is painted.
  OpenMenu* m = g_open && g_open->hwnd == h ? g_open : nullptr;
  switch (msg) {
    case win::WM_PAINT: {
      win::PAINTSTRUCT ps;
      win::HDC dc = win::BeginPaint(h, &ps);
      if (m) paint_menu(*m, dc);
      win::EndPaint(h, &ps);
      return 0;
    }
    case win::WM_ERASEBKGND:
      // Reports the erase as done: paint_menu() fills the whole client area itself, and erasing
      // first would only add flicker.
      return 1;
    case win::WM_MOUSEACTIVATE:
      return win::MA_NOACTIVATE;
  }
  return win::DefWindowProc(h, msg, wp, lp);
}

void set_highlight(OpenMenu& m, int row) {
  if (row == m.highlighted) return;
  m.highlighted = row;
  win::InvalidateRect(m.hwnd, nullptr, win::FALSE);
}

// Tries each row at most once and wraps at the ends: with 5 rows, up from row 0 tries (0 - 1 + 5)
// % 5 = 4. With no highlight, down starts at the first row and up at the last. If no row can be
// selected, the highlight stays as it is.
void step_highlight(OpenMenu& m, int direction) {
  int n = static_cast<int>(m.rows.size());
  if (n == 0) return;
  int i = m.highlighted;
  for (int step = 0; step < n; ++step) {
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (selectable(m.rows[static_cast<std::size_t>(i)])) {
      set_highlight(m, i);
      return;
    }
  }
}

void choose(OpenMenu& m, int row) {
  // The test for row < 0 must come first, as it guards the index. Picking a separator, a disabled
  // item or no row at all does nothing, and the menu stays open.
  if (row < 0 || !selectable(m.rows[static_cast<std::size_t>(row)])) return;
  m.chosen = m.rows[static_cast<std::size_t>(row)].item;
  m.done = true;
}

// One message taken while the menu is open; true when the menu used it.
bool track(OpenMenu& m, const win::MSG& msg) {
  switch (msg.message) {
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
      switch (msg.wParam) {
        case win::VK_UP: step_highlight(m, -1); break;
        case win::VK_DOWN: step_highlight(m, +1); break;
        case win::VK_RETURN: case win::VK_SPACE: choose(m, m.highlighted); break;
        case win::VK_ESCAPE: case win::VK_MENU: case win::VK_F10: case win::VK_LEFT: m.done = true; break;
        default: {
          // A letter chooses the item whose mnemonic it is.
          char c = static_cast<char>(std::tolower(static_cast<int>(msg.wParam & 0xFF)));
          // The first selectable item with the letter wins; a disabled one with the same letter is
          // passed over.
          for (std::size_t i = 0; i < m.rows.size(); ++i)
            if (m.rows[i].item && mnemonic(m.rows[i].item->Caption()) == c && selectable(m.rows[i])) {
              choose(m, static_cast<int>(i));
              break;
            }
        }
      }
      // Key presses that did nothing are taken as well, so that none of them is dispatched to the
      // focused control.
      return true;
    case win::WM_KEYUP: case win::WM_SYSKEYUP: case win::WM_CHAR: case win::WM_SYSCHAR:
      return true;
  }
  if (msg.message >= win::WM_MOUSEFIRST && msg.message <= win::WM_MOUSELAST) {
    // With the capture every pointer message comes to the menu window, in
    // its client coordinates, wherever the pointer is.
    win::POINT p{win::GET_X_LPARAM(msg.lParam), win::GET_Y_LPARAM(msg.lParam)};
    // A message for another window carries that window's client coordinates; the way through
    // screen coordinates turns them into the menu's own, which row_at() needs.
    if (msg.hwnd != m.hwnd) {
      win::ClientToScreen(msg.hwnd, &p);
      win::ScreenToClient(m.hwnd, &p);
    }
    win::RECT client;
    win::GetClientRect(m.hwnd, &client);
    bool inside = win::PtInRect(&client, p) != 0;
    int row = inside ? row_at(m, p.y) : -1;
    switch (msg.message) {
      case win::WM_MOUSEMOVE:
        // A pointer outside leaves the highlight alone, so one set with the arrow keys survives.
        // Over a separator or a disabled item it is cleared.
        if (inside) set_highlight(m, row >= 0 && selectable(m.rows[static_cast<std::size_t>(row)]) ? row : -1);
        break;
      case win::WM_LBUTTONDOWN: case win::WM_RBUTTONDOWN: case win::WM_MBUTTONDOWN:
      case win::WM_LBUTTONDBLCLK: case win::WM_RBUTTONDBLCLK:
        if (!inside) m.done = true;
        break;
      // The choice falls on release, so one can press, slide to another row and let go there. A
      // release outside is ignored and does not close the menu.
      case win::WM_LBUTTONUP: case win::WM_RBUTTONUP:
        if (inside) choose(m, row);
        break;
    }
    return true;
  }
  if (msg.message >= win::WM_NCMOUSEMOVE && msg.message <= win::WM_NCMBUTTONDBLCLK) {
    if (msg.message != win::WM_NCMOUSEMOVE) m.done = true;
    return true;
  }
  return false;
}

// Stacks the visible items from kEdge downwards. Hidden items get no Row, so an index into rows
// can differ from the item's index in the menu. It measures in a memory DC because the window does
// not exist yet: its size comes from these results.
void layout(OpenMenu& m, TPopupMenu* menu) {
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ old = win::SelectObject(dc, m.font.Handle());
  win::TEXTMETRICA tm;
  win::GetTextMetrics(dc, &tm);
  // A font 13 pixels high gives rows of 19; one of 8 would give 14 and is raised to 18.
  int text_row = std::max<int>(tm.tmHeight + 6, 18);
  int caption_width = 0, shortcut_width = 0;
  int y = kEdge;
  TMenuItem* root = menu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    if (!item->Visible()) continue;
    Row r;
    r.item = item;
    r.top = y;
    if (item->IsLine()) {
      r.height = kSeparatorHeight;
    } else {
      r.height = text_row;
      if (item->has_bitmap()) {
        // A picture of 16 by 16 asks for a row of 20 and a gutter of 22. The gutter is shared by
        // the rows, so the widest picture sets it for the whole menu.
        r.height = std::max(r.height, item->Bitmap()->Height() + 4);
        m.gutter = std::max(m.gutter, item->Bitmap()->Width() + 6);
      }
      win::RECT t{0, 0, 0, 0};
      win::DrawText(dc, item->Caption().c_str(), -1, &t, win::DT_CALCRECT | win::DT_SINGLELINE);
      caption_width = std::max<int>(caption_width, t.right - t.left);
      std::string sc = ShortCutToText(item->ShortCut());
      if (!sc.empty()) {
        win::SIZE s;
        win::GetTextExtentPoint32(dc, sc.c_str(), static_cast<int>(sc.size()), &s);
        shortcut_width = std::max<int>(shortcut_width, s.cx);
      }
    }
    y += r.height;
    m.rows.push_back(r);
  }
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  m.text_width = caption_width + (shortcut_width ? 24 + shortcut_width : 0);
}

}  // namespace

win::HWND open_popup_window() { return g_open ? g_open->hwnd : nullptr; }

// Runs its own message loop and returns once the menu is gone: the chosen item, or null in every
// other case, such as a cancel, no visible items or a menu already open. The item is handed back,
// not clicked here.
TMenuItem* track_popup_menu(TPopupMenu* menu, int x, int y) {
  if (g_open) return nullptr;  // one menu at a time
  OpenMenu m;
  layout(m, menu);
  if (m.rows.empty()) return nullptr;
  // Must add up the same parts that paint_menu() lays out. A gutter of 20 and a text width of 100
  // give 6 + 20 + 2 + 100 + 12 = 140, and the texts then run from 25 to 125.
  int width = kEdge * 2 + m.gutter + 2 + m.text_width + 12;
  int height = m.rows.back().top + m.rows.back().height + kEdge;
  // Inside the screen: the menu opens to the left or upwards when it must.
  int sw = win::GetSystemMetrics(win::SM_CXSCREEN), sh = win::GetSystemMetrics(win::SM_CYSCREEN);
  switch (menu->Alignment()) {
    case TPopupAlignment::paRight: x -= width; break;
    case TPopupAlignment::paCenter: x -= width / 2; break;
    case TPopupAlignment::paLeft: break;
  }
  // On a screen 1024 wide, x = 1000 with a width of 140 opens at 860, so the right edge meets the
  // asked point.
  if (x + width > sw) x = std::max(0, x - width);
  if (y + height > sh) y = std::max(0, y - height);

  win::WNDCLASS existing;
  if (!win::GetClassInfo(nullptr, kMenuClass, &existing)) {
    win::WNDCLASS wc;
    wc.style = win::CS_SAVEBITS;
    wc.lpfnWndProc = menu_proc;
    wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
    wc.lpszClassName = kMenuClass;
    win::RegisterClass(&wc);
  }
  win::HWND owner = Application ? Application->Handle() : nullptr;
  m.hwnd = win::CreateWindowEx(win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST | win::WS_EX_NOACTIVATE, kMenuClass, "",
                               win::WS_POPUP, x, y, width, height, owner, nullptr, nullptr, nullptr);
  if (!m.hwnd) return nullptr;
  // Set before the window is shown, because its painting looks the menu up here. Code after this
  // must not return before g_open is cleared, since m lives on this stack.
  g_open = &m;
  win::ShowWindow(m.hwnd, win::SW_SHOWNOACTIVATE);
  win::SetCapture(m.hwnd);
  bool quit = false;
  int quit_code = 0;
  while (!m.done) {
    win::MSG msg;
    if (!win::GetMessage(&msg, nullptr, 0, 0)) {
      quit = true;
      quit_code = static_cast<int>(msg.wParam);
      break;
    }
    if (track(m, msg)) continue;
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
    // The dispatched message may have destroyed the window or moved the capture. Without the
    // capture, clicks outside would no longer be seen, so the menu closes with chosen still null.
    if (!win::IsWindow(m.hwnd) || win::GetCapture() != m.hwnd) break;  // someone took the mouse away
  }
  // Cleared before DestroyWindow(), so that messages sent during it find no menu.
  g_open = nullptr;
  if (win::GetCapture() == m.hwnd) win::ReleaseCapture();
  if (win::IsWindow(m.hwnd)) win::DestroyWindow(m.hwnd);
  if (quit) {
    win::PostQuitMessage(quit_code);  // the program's own loop ends on it
    return nullptr;
  }
  return m.chosen;
}

}  // namespace forms
