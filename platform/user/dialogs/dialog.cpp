// Dialogs: the dialog class and its default procedure, dialog units,
// creating a dialog and its controls from a template, the modal loop of
// DialogBoxParam with EndDialog, and the dialog-item helpers
// (SetDlgItemText, GetDlgItemInt, CheckRadioButton ...).
//
// A modal dialog disables its owner's top-level window for as long as it
// runs and enables it again before the dialog is destroyed, so activation
// returns to the owner. Its loop is an ordinary GetMessage loop: timers,
// posted messages, painting and messages sent from other processes flow
// through it, and a dialog opened from inside it nests another such loop.
#include "user/dialogs/dialog.h"

#include "user/core/core.h"
#include "user/resources/resource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace platform {

using namespace win;

namespace {

struct DialogTable {
  std::map<HWND, std::shared_ptr<DialogState>> states;
  // The dialog being created: its procedure and state are attached when
  // its first message (WM_NCCREATE) arrives.
  DLGPROC pending_proc = nullptr;
  std::shared_ptr<DialogState> pending_state;
  std::map<std::pair<std::string, int>, HFONT> fonts;
};

DialogTable& dialog_table() {
  static DialogTable table;
  return table;
}

// Owner disabled by a modal dialog, to enable again when it ends.
struct ModalOwner {
  HWND owner = nullptr;
};
std::map<HWND, ModalOwner>& modal_owners() {
  static std::map<HWND, ModalOwner> owners;
  return owners;
}

int mul_div(int value, int numerator, int denominator) {
  long long v = static_cast<long long>(value) * numerator;
  // Rounds half away from zero, as MulDiv does.
  long long half = denominator / 2;
  return static_cast<int>(v >= 0 ? (v + half) / denominator : (v - half) / denominator);
}

bool returns_directly(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG:
    case 0x002E:  // WM_VKEYTOITEM
    case 0x002F:  // WM_CHARTOITEM
    case 0x0037:  // WM_QUERYDRAGICON
    case 0x0039:  // WM_COMPAREITEM
      return true;
  }
  return false;
}

LRESULT dialog_class_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefDlgProc(hwnd, msg, wp, lp);
}

void register_dialog_class() {
  WNDCLASSEX wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = dialog_class_proc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  register_system_class(wc);
}
SystemClasses s_dialog_class(register_dialog_class);

// Dialogs appear whatever start-up show command the program got: they are
// shown without ShowWindow, which would take that command the first time.
void show_dialog(HWND hwnd) {
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

bool is_push_button(HWND c) {
  LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The frame of the default button follows a focused push button; with the
// focus elsewhere it is on the dialog's default button.
void update_default_frame(HWND dialog, HWND focus) {
  DialogState* st = dialog_state(dialog);
  if (st == nullptr) return;
  HWND want = nullptr;
  if (focus && GetParent(focus) == dialog && is_push_button(focus)) want = focus;
  if (want == nullptr && st->def_id != 0) {
    HWND d = GetDlgItem(dialog, st->def_id);
    if (d && is_push_button(d)) want = d;
  }
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    bool is_def = (code & DLGC_DEFPUSHBUTTON) != 0;
    if (is_def != (c == want))
      SendMessage(c, BM_SETSTYLE, c == want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

// Gives the focus back to the control that had it, or to the first tab stop.
void restore_focus(HWND dialog, DialogState* st) {
  HWND f = st ? st->saved_focus : nullptr;
  if (f == nullptr || !IsWindow(f) || !IsChild(dialog, f) || !IsWindowEnabled(f))
    f = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (f != nullptr)
    dialog_set_focus(dialog, f, false);
  else
    SetFocus(dialog);
}

LRESULT dlg_erasebkgnd(HWND hwnd, WPARAM wp) {
  HDC dc = reinterpret_cast<HDC>(wp);
  auto brush = reinterpret_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(hwnd)));
  if (brush == nullptr) brush = GetSysColorBrush(COLOR_3DFACE);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, brush);
  return 1;
}

// The close box is the Cancel button: refused while that button is disabled.
LRESULT dlg_close(HWND hwnd) {
  HWND cancel = GetDlgItem(hwnd, IDCANCEL);
  if (cancel != nullptr && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return 0;
  }
  PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
  return 0;
}

LRESULT dlg_getdefid(const DialogState* st) {
  if (st == nullptr || st->def_id == 0) return 0;
  return MAKELONG(static_cast<WORD>(st->def_id), DC_HASDEFID);
}

LRESULT dlg_setdefid(HWND hwnd, DialogState* st, WPARAM id) {
  if (st == nullptr) return FALSE;
  st->def_id = static_cast<int>(id);
  update_default_frame(hwnd, GetFocus());
  return TRUE;
}

LRESULT dlg_nextdlgctl(HWND hwnd, WPARAM wp, LPARAM lp) {
  HWND target = LOWORD(lp) ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(hwnd, GetFocus(), wp != 0);
  if (target != nullptr) dialog_set_focus(hwnd, target, true);
  return 0;
}

// A dialog keeps the focused control while inactive and gives it back when
// activated again.
LRESULT dlg_activate(HWND hwnd, DialogState* st, WPARAM wp) {
  HWND f = GetFocus();
  if (LOWORD(wp) == WA_INACTIVE) {
    if (st && f && IsChild(hwnd, f)) st->saved_focus = f;
  } else if (f == nullptr || !IsChild(hwnd, f)) {
    restore_focus(hwnd, st);
  }
  return 0;
}

LRESULT dlg_setfont(DialogState* st, WPARAM font) {
  if (st && font) {
    st->font = reinterpret_cast<HFONT>(font);
    font_base_units(st->font, st->base_x, st->base_y);
  }
  return 0;
}

LRESULT default_dialog_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DialogState* st = dialog_state(hwnd);
  switch (msg) {
    case WM_ERASEBKGND: return dlg_erasebkgnd(hwnd, wp);
    case WM_CLOSE: return dlg_close(hwnd);
    case DM_GETDEFID: return dlg_getdefid(st);
    case DM_SETDEFID: return dlg_setdefid(hwnd, st, wp);
    case WM_NEXTDLGCTL: return dlg_nextdlgctl(hwnd, wp, lp);
    case WM_ACTIVATE: return dlg_activate(hwnd, st, wp);
    case WM_SETFOCUS: restore_focus(hwnd, st); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(st ? st->font : nullptr);
    case WM_SETFONT: return dlg_setfont(st, wp);
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

bool equal_nocase(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

// Makes the window of a dialog template and its controls; null when the
// window or (without DS_NOFAILCREATE) a control cannot be made.
HWND create_dialog(HINSTANCE instance, const DLGTEMPLATE* t, HWND owner, DLGPROC proc, LPARAM param,
                   bool modal) {
  if (t == nullptr) return nullptr;
  auto st = std::make_shared<DialogState>();
  st->modal = modal;
  st->font = (t->style & DS_SETFONT) && t->typeface ? dialog_font(t->typeface, t->pointsize)
                                                     : dialog_font(nullptr, 8);
  font_base_units(st->font, st->base_x, st->base_y);
  DWORD style = t->style & ~WS_VISIBLE;
  if (modal) style = (style & ~WS_CHILD) | WS_POPUP;
  DWORD ex_style = t->dwExtendedStyle;
  if (t->style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
  HMENU menu = t->menu && !(style & WS_CHILD) ? LoadMenu(instance, t->menu) : nullptr;

  RECT r{0, 0, mul_div(t->cx, st->base_x, 4), mul_div(t->cy, st->base_y, 8)};
  AdjustWindowRectEx(&r, style, menu != nullptr, ex_style);
  int width = r.right - r.left, height = r.bottom - r.top;
  POINT pos{mul_div(t->x, st->base_x, 4), mul_div(t->y, st->base_y, 8)};
  if (!(style & WS_CHILD)) {
    if (owner && !(t->style & DS_ABSALIGN)) ClientToScreen(owner, &pos);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (t->style & (DS_CENTER | DS_CENTERMOUSE)) {
      pos.x = (sw - width) / 2;
      pos.y = (sh - height) / 2;
    }
    // A top-level dialog is kept on the screen.
    pos.x = std::max(0, std::min<int>(pos.x, sw - width));
    pos.y = std::max(0, std::min<int>(pos.y, sh - height));
  }

  DialogTable& d = dialog_table();
  d.pending_proc = proc;
  d.pending_state = st;
  HWND hwnd = CreateWindowEx(ex_style, t->windowClass ? t->windowClass : WC_DIALOG, t->title ? t->title : "",
                             style, pos.x, pos.y, width, height, owner, menu, instance, nullptr);
  d.pending_proc = nullptr;
  d.pending_state.reset();
  if (hwnd == nullptr) {
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  if (dialog_state(hwnd) == nullptr) {
    // A class of the program's own that does not pass WM_NCCREATE to DefDlgProc.
    d.states[hwnd] = st;
    if (proc) SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  }
  if (t->style & DS_SETFONT) SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(st->font), FALSE);

  for (const DLGITEMTEMPLATE& item : t->items) {
    if (!IsWindow(hwnd)) return nullptr;
    const char* cls = item.windowClass ? item.windowClass : "STATIC";
    RECT ir{mul_div(item.x, st->base_x, 4), mul_div(item.y, st->base_y, 8),
            mul_div(item.x + item.cx, st->base_x, 4), mul_div(item.y + item.cy, st->base_y, 8)};
    DWORD item_style = (item.style | WS_CHILD) & ~WS_POPUP;
    DWORD item_ex = item.dwExtendedStyle | WS_EX_NOPARENTNOTIFY;
    // Dialogs show bordered fields and lists with the sunken 3-D edge.
    if ((item_style & WS_BORDER) && (equal_nocase(cls, "EDIT") || equal_nocase(cls, "LISTBOX"))) {
      item_style &= ~WS_BORDER;
      item_ex |= WS_EX_CLIENTEDGE;
    }
    HWND c = CreateWindowEx(item_ex, cls, item.title ? item.title : "",
                            item_style, ir.left, ir.top, ir.right - ir.left,
                            ir.bottom - ir.top, hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
                            instance, nullptr);
    if (c == nullptr) {
      if (t->style & DS_NOFAILCREATE) continue;
      DestroyWindow(hwnd);
      return nullptr;
    }
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(st->font), FALSE);
    if (st->def_id == 0 && equal_nocase(cls, "BUTTON") && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      st->def_id = item.id;
  }
  if (!IsWindow(hwnd)) return nullptr;

  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  LRESULT set_focus = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(hwnd)) return nullptr;
  if (set_focus && first) {
    st->saved_focus = first;
    if (LRESULT code = SendMessage(first, WM_GETDLGCODE, 0, 0); code & DLGC_HASSETSEL)
      SendMessage(first, EM_SETSEL, 0, -1);
  } else if (HWND f = GetFocus(); f && IsChild(hwnd, f)) {
    st->saved_focus = f;
  }
  if (!st->ended && (t->style & WS_VISIBLE) && !modal) {
    show_dialog(hwnd);
    if (GetActiveWindow() == hwnd) restore_focus(hwnd, st.get());
    UpdateWindow(hwnd);
  }
  return hwnd;
}

INT_PTR run_modal(HINSTANCE instance, const DLGTEMPLATE* t, HWND owner, DLGPROC proc, LPARAM param) {
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (root != nullptr && !IsWindow(root)) root = nullptr;
  HWND hwnd = create_dialog(instance, t, root, proc, param, true);
  if (hwnd == nullptr) return -1;
  std::shared_ptr<DialogState> st = dialog_table().states[hwnd];
  if (root != nullptr && IsWindowEnabled(root)) {
    EnableWindow(root, FALSE);
    modal_owners()[hwnd] = ModalOwner{root};
  }
  if (!st->ended) {
    show_dialog(hwnd);
    if (GetActiveWindow() == hwnd) {
      HWND f = GetFocus();
      if (f == nullptr || !IsChild(hwnd, f)) restore_focus(hwnd, st.get());
    }
    UpdateWindow(hwnd);
  }
  bool quit = false;
  while (!st->ended && IsWindow(hwnd)) {
    MSG m;
    if (!GetMessage(&m, nullptr, 0, 0)) {
      // The program is ending: the dialog goes, the quit stays posted for
      // the program's own loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      quit = true;
      break;
    }
    if (!IsDialogMessage(hwnd, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  INT_PTR result = st->ended ? st->result : (quit ? IDCANCEL : 0);
  auto it = modal_owners().find(hwnd);
  if (it != modal_owners().end()) {
    if (IsWindow(it->second.owner)) EnableWindow(it->second.owner, TRUE);
    modal_owners().erase(it);
  }
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  return result;
}

const DLGTEMPLATE* find_template(HINSTANCE instance, LPCSTR name) {
  return name ? FindDialogResource(instance, name) : nullptr;
}

}  // namespace

DialogState* dialog_state(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  auto& states = dialog_table().states;
  auto it = states.find(hwnd);
  if (it == states.end()) return nullptr;
  if (!IsWindow(hwnd)) {
    states.erase(it);
    return nullptr;
  }
  return it->second.get();
}

HFONT dialog_font(const char* face, int points) {
  std::string name = face && *face ? face : "MS Sans Serif";
  if (points <= 0 || points > 72) points = 8;
  auto key = std::make_pair(name, points);
  auto& fonts = dialog_table().fonts;
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  HFONT f = CreateFont(-mul_div(points, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       name.c_str());
  fonts[key] = f;
  return f;
}

void font_base_units(HFONT font, int& base_x, int& base_y) {
  base_x = 6;
  base_y = 13;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return;
  HGDIOBJ old = SelectObject(dc, font ? reinterpret_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC tm;
  SIZE size;
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) base_y = tm.tmHeight;
  if (GetTextExtentPoint32(dc, kAlphabet, 52, &size) && size.cx > 0) base_x = (size.cx / 26 + 1) / 2;
  SelectObject(dc, old);
  DeleteDC(dc);
}

void notify_parent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
              reinterpret_cast<LPARAM>(control));
}

void dialog_focus_changed(HWND control) {
  HWND dialog = GetParent(control);
  if (dialog_state(dialog) == nullptr) return;
  update_default_frame(dialog, control);
}

void control_focus_changed(HWND control, bool& focused, bool gained, WORD code, bool notify) {
  focused = gained;
  InvalidateRect(control, nullptr, FALSE);
  if (gained) dialog_focus_changed(control);
  if (notify && IsWindow(control)) notify_parent(control, code);
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DialogTable& d = dialog_table();
  if (msg == WM_NCCREATE && d.pending_state) {
    d.states[hwnd] = d.pending_state;
    if (d.pending_proc) SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(d.pending_proc));
    d.pending_state.reset();
    d.pending_proc = nullptr;
  }
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC));
  if (proc != nullptr) {
    SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
      d.states.erase(hwnd);
      modal_owners().erase(hwnd);
    }
    if (!IsWindow(hwnd)) return r;
    if (r != 0) return returns_directly(msg) ? r : GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
  }
  if (msg == WM_NCDESTROY) {
    LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
    d.states.erase(hwnd);
    return r;
  }
  if (msg == WM_INITDIALOG) return TRUE;
  return default_dialog_message(hwnd, msg, wp, lp);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const DLGTEMPLATE* t = find_template(instance, name);
  if (t == nullptr) return -1;
  return run_modal(instance, t, owner, proc, param);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC proc,
                               LPARAM param) {
  if (dialog == nullptr) return -1;
  return run_modal(instance, dialog, owner, proc, param);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC proc,
                               LPARAM param) {
  return create_dialog(instance, dialog, owner, proc, param, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* st = dialog_state(dialog);
  if (st == nullptr) return FALSE;
  st->result = result;
  st->ended = true;
  if (st->modal) {
    // The owner comes back first, so that hiding the dialog activates it.
    auto it = modal_owners().find(dialog);
    if (it != modal_owners().end()) {
      if (IsWindow(it->second.owner)) EnableWindow(it->second.owner, TRUE);
      modal_owners().erase(it);
    }
    // Wakes the modal loop when this runs outside it (a message sent from
    // another process while the loop waits).
    PostMessage(dialog, WM_NULL, 0, 0);
  }
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  if (buffer && size > 0) buffer[0] = '\0';
  HWND c = GetDlgItem(dialog, id);
  if (c == nullptr) return 0;
  return static_cast<UINT>(std::max(GetWindowText(c, buffer, size), 0));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  char buf[16];
  if (is_signed)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  else
    std::snprintf(buf, sizeof buf, "%u", value);
  return SetDlgItemText(dialog, id, buf);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  if (translated) *translated = FALSE;
  HWND c = GetDlgItem(dialog, id);
  if (c == nullptr) return 0;
  char buf[64];
  int n = GetWindowText(c, buf, sizeof buf);
  if (n >= static_cast<int>(sizeof buf) - 1) return 0;  // far too long to be a number
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (is_signed && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + static_cast<unsigned>(*p++ - '0');
    if (v > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '\0') return 0;
  if (is_signed && v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = TRUE;
  return negative ? static_cast<UINT>(0u - static_cast<UINT>(v)) : static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (c == nullptr) return FALSE;
  SendMessage(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  bool found = false;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(c);
    if (id < first || id > last) continue;
    SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    found |= id == check;
  }
  return found ? TRUE : FALSE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, msg, wparam, lparam) : 0;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (rect == nullptr) return FALSE;
  int bx = 0, by = 0;
  if (DialogState* st = dialog_state(dialog)) {
    bx = st->base_x;
    by = st->base_y;
  } else if (IsWindow(dialog)) {
    font_base_units(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)), bx, by);
  } else {
    return FALSE;
  }
  rect->left = mul_div(rect->left, bx, 4);
  rect->right = mul_div(rect->right, bx, 4);
  rect->top = mul_div(rect->top, by, 8);
  rect->bottom = mul_div(rect->bottom, by, 8);
  return TRUE;
}

}  // namespace win
