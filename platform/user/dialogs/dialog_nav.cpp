// Keyboard navigation in dialogs: IsDialogMessage with Tab and Shift+Tab
// between tab stops, arrows within a group, Enter for the default button,
// Esc for IDCANCEL and mnemonics; the tab and group order that
// GetNextDlgTabItem and GetNextDlgGroupItem walk (the controls' z-order,
// which is their creation order).
#include "user/dialogs/dialog.h"

#include "common/utf8.h"

#include <cstring>
#include <strings.h>
#include <vector>

namespace platform {

using namespace win;

namespace {

std::vector<HWND> children_of(HWND dialog) {
  std::vector<HWND> list;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    list.push_back(c);
  return list;
}

DWORD style_of(HWND c) { return static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)); }

// Shown (by its own flag: the dialog itself may still be hidden) and enabled.
bool usable(HWND c) {
  DWORD s = style_of(c);
  return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

LRESULT dlg_code(HWND c, const MSG* msg) {
  return SendMessage(c, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool is_class(HWND c, const char* name) {
  char buf[32];
  int n = GetClassName(c, buf, sizeof buf);
  return n > 0 && strcasecmp(buf, name) == 0;
}

bool is_auto_radio(HWND c) {
  return is_class(c, "BUTTON") && (style_of(c) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

bool shift_down() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// The control of the dialog that has the focus, or null.
HWND focus_in(HWND dialog) {
  HWND f = GetFocus();
  while (f != nullptr && GetParent(f) != dialog) {
    if (f == dialog) return nullptr;
    f = GetParent(f);
  }
  return f;
}

// Enter: the focused push button, else the dialog's default, else IDOK.
void press_default(HWND dialog) {
  HWND f = focus_in(dialog);
  int id = 0;
  if (f && (dlg_code(f, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    id = GetDlgCtrlID(f);
  } else {
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  }
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void press_cancel(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDCANCEL);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// A typed mnemonic: a static text or group box gives the focus to the next
// tab stop after it, a button is focused and clicked, anything else focused.
bool handle_mnemonic(HWND dialog, char32_t ch) {
  char32_t want = utf8::to_lower(ch);
  std::vector<HWND> list = children_of(dialog);
  if (list.empty() || want == 0) return false;
  HWND f = focus_in(dialog);
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == f) start = i + 1;
  for (std::size_t k = 0; k < list.size(); ++k) {
    HWND c = list[(start + k) % list.size()];
    if (!usable(c) || control_mnemonic(c) != want) continue;
    LRESULT code = dlg_code(c, nullptr);
    if (code & DLGC_STATIC) {
      HWND next = GetNextDlgTabItem(dialog, c, FALSE);
      if (next != nullptr) dialog_set_focus(dialog, next, true);
    } else if (code & DLGC_BUTTON) {
      dialog_set_focus(dialog, c, false);
      SendMessage(c, BM_CLICK, 0, 0);
    } else {
      dialog_set_focus(dialog, c, true);
    }
    return true;
  }
  return false;
}

void dispatch(MSG* msg) {
  TranslateMessage(msg);
  DispatchMessage(msg);
}

// Tab and Shift+Tab: the next or previous control that takes the tab.
bool tab_key(HWND dialog) {
  HWND next = GetNextDlgTabItem(dialog, focus_in(dialog), shift_down());
  if (next) dialog_set_focus(dialog, next, true);
  return true;
}

// The arrows move within the focused control's group.
bool arrow_key(HWND dialog, WPARAM vk) {
  HWND f = focus_in(dialog);
  if (f == nullptr) return true;
  bool back = vk == VK_LEFT || vk == VK_UP;
  HWND next = GetNextDlgGroupItem(dialog, f, back);
  if (next && next != f) {
    dialog_set_focus(dialog, next, true);
    // An automatic radio button is chosen by moving onto it.
    if (is_auto_radio(next)) SendMessage(next, BM_CLICK, 0, 0);
  }
  return true;
}

// The dialog's keys, unless the focused control wants them (WM_GETDLGCODE):
// true when the dialog used the key.
bool navigation_key(HWND dialog, const MSG* msg) {
  LRESULT code = dlg_code(msg->hwnd, msg);
  if (code & DLGC_WANTMESSAGE) return false;
  switch (msg->wParam) {
    case VK_TAB: return !(code & DLGC_WANTTAB) && tab_key(dialog);
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return !(code & DLGC_WANTARROWS) && arrow_key(dialog, msg->wParam);
    case VK_RETURN: press_default(dialog); return true;
    case VK_ESCAPE: press_cancel(dialog); return true;
  }
  return false;
}

// A printable character the focused control does not take may be a mnemonic.
bool mnemonic_char(HWND dialog, const MSG* msg) {
  LRESULT code = dlg_code(msg->hwnd, msg);
  if ((code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) || msg->wParam < 0x20) return false;
  return handle_mnemonic(dialog, static_cast<char32_t>(msg->wParam));
}

}  // namespace

void dialog_set_focus(HWND dialog, HWND control, bool select_text) {
  if (control == nullptr || !IsWindow(control)) return;
  (void)dialog;
  SetFocus(control);
  if (select_text && GetFocus() == control && (dlg_code(control, nullptr) & DLGC_HASSETSEL))
    SendMessage(control, EM_SETSEL, 0, -1);
}

std::vector<HWND> control_group(HWND control) {
  std::vector<HWND> list = children_of(GetParent(control));
  std::size_t n = list.size(), at = n;
  for (std::size_t i = 0; i < n; ++i)
    if (list[i] == control) at = i;
  if (at == n) return {};
  std::size_t first = at;
  while (first > 0 && !(style_of(list[first]) & WS_GROUP)) --first;
  std::size_t end = at + 1;
  while (end < n && !(style_of(list[end]) & WS_GROUP)) ++end;
  return std::vector<HWND>(list.begin() + static_cast<std::ptrdiff_t>(first),
                           list.begin() + static_cast<std::ptrdiff_t>(end));
}

char32_t text_mnemonic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\t') return 0;
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    std::size_t at = i + 1;
    return utf8::to_lower(utf8::decode(text, at));
  }
  return 0;
}

char32_t control_mnemonic(HWND control) {
  if (is_class(control, "STATIC")) {
    DWORD s = style_of(control);
    if (s & SS_NOPREFIX) return 0;
    DWORD type = s & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE &&
        type != SS_LEFTNOWORDWRAP)
      return 0;
  }
  char buf[256];
  int n = GetWindowText(control, buf, sizeof buf);
  if (n <= 0) return 0;
  return text_mnemonic(std::string(buf, static_cast<std::size_t>(n)));
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = children_of(dialog);
  if (list.empty()) return nullptr;
  std::size_t n = list.size();
  std::size_t at = n;  // none: start before the first (or after the last)
  for (std::size_t i = 0; i < n; ++i)
    if (list[i] == control) at = i;
  for (std::size_t k = 1; k <= n; ++k) {
    std::size_t i;
    if (at == n)
      i = previous ? n - k : k - 1;
    else
      i = previous ? (at + n - k) % n : (at + k) % n;
    HWND c = list[i];
    if (usable(c) && (style_of(c) & WS_TABSTOP)) return c;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (control == nullptr || GetParent(control) != dialog) {
    for (HWND c : children_of(dialog))
      if (usable(c)) return c;
    return nullptr;
  }
  std::vector<HWND> group = control_group(control);
  std::size_t size = group.size(), at = 0;
  for (std::size_t i = 0; i < size; ++i)
    if (group[i] == control) at = i;
  for (std::size_t k = 1; k < size; ++k) {
    std::size_t i = previous ? (at + size - k) % size : (at + k) % size;
    if (usable(group[i])) return group[i];
  }
  return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (msg == nullptr || dialog == nullptr || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  bool handled = false;
  switch (msg->message) {
    case WM_KEYDOWN: handled = navigation_key(dialog, msg); break;
    case WM_CHAR: handled = mnemonic_char(dialog, msg); break;
    case WM_SYSCHAR: handled = handle_mnemonic(dialog, static_cast<char32_t>(msg->wParam)); break;
  }
  if (!handled) dispatch(msg);
  return TRUE;
}

}  // namespace win
