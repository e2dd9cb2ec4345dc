// MessageBox: a modal dialog built for its text. The text wraps at blanks
// and breaks at "\n", the box grows to hold it beside the standard icon
// (error, warning, information, question), the buttons of the requested
// kind sit centred below with the requested default, and the box is
// centred on its owner (or the screen) and kept on the screen.
#include "user/dialogs/dialog.h"

#include <win/dialogs.h>
#include <win/resources.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

using namespace win;

namespace {

constexpr WORD kTextId = 0xFFFF;
constexpr WORD kIconId = 0xFFFE;
constexpr int kMargin = 11;        // pixels around the contents
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;       // between the icon and the text
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextToButtons = 14;
// Room a window manager's title bar takes besides the title: an icon and
// three buttons of about a caption's height, and the gaps between them.
constexpr int kTitleBarExtras = 4 * 19 + 24;

// The width of `caption` in a bold 9-point face, about what window
// managers draw titles in (wider than the box's own 8-point text).
int title_width(const char* caption) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT bold = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS,
                          "DejaVu Sans");
  HGDIOBJ old = SelectObject(dc, bold);
  SIZE extent{0, 0};
  GetTextExtentPoint32(dc, caption, static_cast<int>(std::char_traits<char>::length(caption)), &extent);
  SelectObject(dc, old);
  DeleteObject(bold);
  DeleteDC(dc);
  return extent.cx;
}

struct Button {
  int id;
  const char* label;
};

struct BoxContents {
  std::string text;
  UINT type = 0;
  std::vector<Button> buttons;
  LPCSTR icon = nullptr;
  int def = 0;  // index into buttons
  bool cancel_allowed = false;
  HWND owner = nullptr;
};

std::vector<Button> buttons_for(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}};
  }
  return {{IDOK, "OK"}};
}

LPCSTR icon_for(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
  }
  return nullptr;
}

// Places the contents in pixels and sizes and centres the box.
void layout(HWND dlg, const BoxContents& box) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dialog_font(nullptr, 8));
  int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  int max_text = std::max(200, screen_w * 5 / 8 - 2 * kMargin - (box.icon ? kIconSize + kIconGap : 0));
  RECT tr{0, 0, max_text, 0};
  DrawText(dc, box.text.empty() ? " " : box.text.c_str(), -1, &tr,
           DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
  SelectObject(dc, old);
  DeleteDC(dc);
  char caption[256];
  GetWindowText(dlg, caption, sizeof caption);
  // A box narrower than its title shows it cut to "..." in the title bar.
  const int caption_w = std::min(title_width(caption) + kTitleBarExtras, screen_w * 7 / 8);

  int text_w = tr.right - tr.left, text_h = tr.bottom - tr.top;
  int text_x = kMargin + (box.icon ? kIconSize + kIconGap : 0);
  int content_h = std::max(text_h, box.icon ? kIconSize : 0);
  int text_y = kMargin + (content_h - text_h) / 2;
  int n = static_cast<int>(box.buttons.size());
  int buttons_w = n * kButtonWidth + (n - 1) * kButtonGap;
  int client_w = std::max({text_x + text_w + kMargin, buttons_w + 2 * kMargin, caption_w});
  int button_y = kMargin + content_h + kTextToButtons;
  int client_h = button_y + kButtonHeight + kMargin;

  if (HWND icon = GetDlgItem(dlg, kIconId))
    MoveWindow(icon, kMargin, kMargin + (content_h - kIconSize) / 2, kIconSize, kIconSize, FALSE);
  MoveWindow(GetDlgItem(dlg, kTextId), text_x, text_y, text_w, text_h, FALSE);
  int bx = (client_w - buttons_w) / 2;
  for (const Button& b : box.buttons) {
    MoveWindow(GetDlgItem(dlg, b.id), bx, button_y, kButtonWidth, kButtonHeight, FALSE);
    bx += kButtonWidth + kButtonGap;
  }
  RECT outer{0, 0, client_w, client_h};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLong(dlg, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLong(dlg, GWL_EXSTYLE)));
  int w = outer.right - outer.left, h = outer.bottom - outer.top;
  RECT around{0, 0, screen_w, screen_h};
  if (box.owner && IsWindowVisible(box.owner) && !IsIconic(box.owner)) GetWindowRect(box.owner, &around);
  int x = std::clamp<int>(around.left + (around.right - around.left - w) / 2, 0, std::max(0, screen_w - w));
  int y = std::clamp<int>(around.top + (around.bottom - around.top - h) / 2, 0, std::max(0, screen_h - h));
  SetWindowPos(dlg, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK box_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* box = reinterpret_cast<const BoxContents*>(GetWindowLongPtr(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<const BoxContents*>(lp);
      SetWindowLongPtr(dlg, DWLP_USER, lp);
      layout(dlg, *box);
      SendMessage(dlg, DM_SETDEFID, static_cast<WPARAM>(box->buttons[static_cast<std::size_t>(box->def)].id), 0);
      SetFocus(GetDlgItem(dlg, box->buttons[static_cast<std::size_t>(box->def)].id));
      return FALSE;
    }
    case WM_COMMAND: {
      if (box == nullptr || HIWORD(wp) != BN_CLICKED) return FALSE;
      int id = LOWORD(wp);
      if (id == IDCANCEL && !box->cancel_allowed) {
        // Esc and the close box answer OK for a box that has only OK, and
        // do nothing where the user must choose.
        if (box->buttons.size() == 1) EndDialog(dlg, box->buttons[0].id);
        return TRUE;
      }
      for (const Button& b : box->buttons)
        if (b.id == id) EndDialog(dlg, id);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

}  // namespace platform

namespace win {

using namespace platform;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  BoxContents box;
  box.text = (text && !IS_INTRESOURCE(text)) ? text : "";
  box.type = type;
  box.buttons = buttons_for(type);
  box.icon = icon_for(type);
  box.def = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8), static_cast<int>(box.buttons.size()) - 1);
  box.owner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  for (const Button& b : box.buttons) box.cancel_allowed |= b.id == IDCANCEL;
  bool only_ok = box.buttons.size() == 1;

  std::vector<DLGITEMTEMPLATE> items;
  if (box.icon) items.push_back(rc::ICON(box.icon, kIconId, 0, 0));
  items.push_back(rc::control("STATIC", box.text.c_str(), kTextId, SS_LEFT | SS_NOPREFIX | WS_GROUP, 0, 0, 10, 8));
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    const Button& b = box.buttons[i];
    DWORD style = (static_cast<int>(i) == box.def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
    items.push_back(rc::control("BUTTON", b.label, static_cast<WORD>(b.id), style, 0, 0, 50, 14));
  }
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | ((box.cancel_allowed || only_ok) ? WS_SYSMENU : 0);
  t.dwExtendedStyle = (type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
  t.cx = 100;
  t.cy = 40;
  t.title = caption && !IS_INTRESOURCE(caption) ? caption : "Error";
  t.pointsize = 8;
  t.typeface = "MS Sans Serif";
  t.items = items;
  INT_PTR r = DialogBoxIndirectParam(nullptr, &t, owner, box_proc, reinterpret_cast<LPARAM>(&box));
  return r < 0 ? 0 : static_cast<int>(r);
}

}  // namespace win
