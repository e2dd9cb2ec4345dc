// The BUTTON class: push buttons (the default one with its dark frame),
// check boxes, radio buttons with their groups, group boxes and owner-drawn
// buttons, in the classic grey 3-D look. A click (mouse released over the
// button, Space released, BM_CLICK) sends BN_CLICKED to the parent;
// automatic check boxes toggle and automatic radio buttons check
// themselves and clear the other radio buttons of their group first.
#include "user/controls/controls_data.h"
#include "user/controls/controls_draw.h"
#include "user/core/core.h"
#include "user/dialogs/dialog.h"

#include <string>
#include <strings.h>

namespace platform {

using namespace win;

namespace {

// One record per button window, held in table() from WM_NCCREATE to WM_NCDESTROY. The button's
// type is not kept here: it is read from the window style at each use, so BM_SETSTYLE needs no
// update of this record.
struct ButtonData {
  UINT check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed
  bool tracking = false;  // the left button went down on it and is held
  bool space = false;     // Space is held on it
  bool focused = false;
  // Nothing here deletes the font or the image; both stay the property of whoever set them.
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT image_type = IMAGE_BITMAP;
};

ControlData<ButtonData>& table() {
  static ControlData<ButtonData> t;
  return t;
}

ButtonData* data(HWND hwnd) { return table().get(hwnd); }

// The type is a number in the low style bits, not a set of flags, so it must be compared for
// equality after masking.
DWORD type_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool is_check(DWORD t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool is_radio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool is_push(DWORD t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_PUSHBOX || t == BS_USERBUTTON; }

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

bool notify_style(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY) != 0; }

// Does nothing for types without a check mark. Too large a value is clamped: 2 sent to a two-state
// box gives BST_CHECKED, while a three-state box keeps it as BST_INDETERMINATE.
void set_check(HWND hwnd, ButtonData* d, UINT check) {
  DWORD t = type_of(hwnd);
  if (!is_check(t) && !is_radio(t)) return;
  UINT max = (t == BS_3STATE || t == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
  check = std::min(check, max);
  if (d->check != check) {
    d->check = check;
    redraw(hwnd);
  }
  // Tab reaches a radio group on its checked button.
  if (is_radio(t)) {
    // Runs even when the check did not change, so clearing an already clear radio button still
    // takes WS_TABSTOP from it.
    LONG style = GetWindowLong(hwnd, GWL_STYLE);
    LONG want = check ? (style | static_cast<LONG>(WS_TABSTOP)) : (style & ~static_cast<LONG>(WS_TABSTOP));
    if (want != style) SetWindowLong(hwnd, GWL_STYLE, want);
  }
}

// The state changes before BN_CLICKED goes out, so a parent asking BM_GETCHECK in its handler gets
// the new value. The notification comes last because the handler may destroy the button; d is not
// used after it. Non-automatic types only notify.
void click(HWND hwnd) {
  ButtonData* d = data(hwnd);
  if (d == nullptr) return;
  switch (type_of(hwnd)) {
    case BS_AUTOCHECKBOX:
      set_check(hwnd, d, d->check ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked 0, checked 1, indeterminate 2, then 0 again.
      set_check(hwnd, d, (d->check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      for (HWND other : control_group(hwnd)) {
        if (other == hwnd) continue;
        char cls[16];
        // The class is tested before the style, since the low style bits of other control classes
        // mean something else.
        if (GetClassName(other, cls, sizeof cls) <= 0 || strcasecmp(cls, "Button") != 0) continue;
        if (is_radio(static_cast<DWORD>(GetWindowLong(other, GWL_STYLE)) & BS_TYPEMASK))
          SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
      }
      set_check(hwnd, d, BST_CHECKED);
      break;
  }
  notify_parent(hwnd, BN_CLICKED);
}

// Returns early when nothing changes, so dragging repaints and notifies only as the pointer
// crosses the button's edge, not on each mouse move.
void set_pushed(HWND hwnd, ButtonData* d, bool pushed) {
  if (d->pushed == pushed) return;
  d->pushed = pushed;
  redraw(hwnd);
  if (notify_style(hwnd)) notify_parent(hwnd, pushed ? BN_HILITE : BN_UNHILITE);
}

// BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together, so
// each serves as mask and as value. With neither bit set, the caller's horizontal default applies:
// centred for push buttons, left for check boxes and radio buttons.
UINT text_format(DWORD style, UINT horizontal_default) {
  UINT f = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  switch (style & BS_CENTER) {
    case BS_LEFT: f |= DT_LEFT; break;
    case BS_RIGHT: f |= DT_RIGHT; break;
    case BS_CENTER: f |= DT_CENTER; break;
    default: f |= horizontal_default;
  }
  // DrawText honours vertical centring and bottom alignment only for single-line text, so
  // multiline text gets no vertical flag.
  if (!(style & BS_MULTILINE)) {
    switch (style & BS_VCENTER) {
      case BS_TOP: f |= DT_TOP; break;
      case BS_BOTTOM: f |= DT_BOTTOM; break;
      default: f |= DT_VCENTER;
    }
  }
  return f;
}

void draw_image(HDC dc, HANDLE image, UINT type, const RECT& r) {
  if (type == IMAGE_ICON) {
    // Centres a 32 by 32 icon: in a rectangle 75 wide from 0 it starts at 21. In a narrower one
    // the offset turns negative and the icon overhangs evenly.
    DrawIcon(dc, r.left + (r.right - r.left - 32) / 2, r.top + (r.bottom - r.top - 32) / 2,
             reinterpret_cast<HICON>(image));
    return;
  }
  draw_centered_bitmap(dc, reinterpret_cast<HBITMAP>(image), r);
}

void paint_push(HWND hwnd, HDC dc, const RECT& rc, ButtonData* d, DWORD style, bool enabled) {
  bool is_default = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  ButtonLook look = d->pushed ? (is_default ? ButtonLook::DefaultPushed : ButtonLook::Pushed)
                              : (is_default ? ButtonLook::Default : ButtonLook::Normal);
  RECT inner = draw_push_face(dc, rc, look);
  // The picture needs both the style bit and an image; otherwise the text is drawn. How it is
  // drawn follows the type given with BM_SETIMAGE, not the style bit.
  if ((style & (BS_BITMAP | BS_ICON)) && d->image) {
    draw_image(dc, d->image, d->image_type, inner);
  } else {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    draw_control_text(dc, window_text(hwnd).c_str(), inner, text_format(style, DT_CENTER), enabled);
  }
  if (d->focused) {
    // Measured from the whole button, not from the inner face: 75 by 23 gives 4,4 to 71,19, and
    // one pixel further right and down while pressed.
    RECT f = rc;
    InflateRect(&f, -4, -4);
    if (d->pushed) OffsetRect(&f, 1, 1);
    DrawFocusRect(dc, &f);
  }
}

void paint_check_or_radio(HWND hwnd, HDC dc, const RECT& rc, ButtonData* d, DWORD style, bool enabled) {
  HBRUSH brush = control_brush(hwnd, dc, WM_CTLCOLORSTATIC);
  // The whole background is filled here because WM_ERASEBKGND erases nothing.
  FillRect(dc, &rc, brush);
  bool radio = is_radio(style & BS_TYPEMASK);
  int size = radio ? kRadioSize : kCheckSize;
  bool left_text = (style & BS_LEFTTEXT) != 0;
  int gx = left_text ? rc.right - size : rc.left;
  int gy = rc.top + (rc.bottom - rc.top - size) / 2;
  if (radio)
    draw_radio_glyph(dc, gx, gy, d->check != 0, d->pushed, enabled);
  else
    draw_check_glyph(dc, gx, gy, d->check, d->pushed, enabled);
  std::string text = window_text(hwnd);
  if (text.empty()) return;
  // The text gets what the glyph leaves, less a gap of 4 pixels, on whichever side the glyph is
  // not.
  RECT tr = rc;
  if (left_text)
    tr.right -= size + 4;
  else
    tr.left += size + 4;
  UINT format = text_format(style, DT_LEFT);
  draw_control_text(dc, text.c_str(), tr, format, enabled);
  if (d->focused) {
    // The focus rectangle hugs the text.
    RECT m = tr;
    // Measured without alignment flags, so that m starts at the top left of tr; the offsets below
    // then move the rectangle to where the text was drawn. Text 14 high in a 20 high area moves
    // down by 3.
    DrawText(dc, text.c_str(), -1, &m, (format & ~(DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
    int h = m.bottom - m.top, w = m.right - m.left;
    RECT f{tr.left, tr.top, tr.left + w, tr.top + h};
    if (format & DT_VCENTER) OffsetRect(&f, 0, (tr.bottom - tr.top - h) / 2);
    if (format & DT_RIGHT) OffsetRect(&f, tr.right - tr.left - w, 0);
    InflateRect(&f, 1, 1);
    // Growing by a pixel can pass the client area, so the result is cut back to it.
    IntersectRect(&f, &f, &rc);
    DrawFocusRect(dc, &f);
  }
}

// Draws only the etched frame and the title strip. The interior is left unpainted, so whatever
// lies inside the box is not covered.
void paint_group(HWND hwnd, HDC dc, const RECT& rc, bool enabled) {
  HBRUSH brush = control_brush(hwnd, dc, WM_CTLCOLORSTATIC);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  std::string text = window_text(hwnd);
  RECT frame = rc;
  // The top edge runs through the middle of the title: with a text height of 16 it lies 8 pixels
  // down.
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;
  RECT tr{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
  RECT m = tr;
  DrawText(dc, text.c_str(), -1, &m, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
  // The strip ends 2 pixels after the text but stays 8 from the right border, so a long title is
  // cut off there. It is filled after the frame is drawn, to break the line behind the title.
  tr.right = std::min(tr.right, m.right + 2);
  tr.left -= 2;
  FillRect(dc, &tr, brush);
  tr.left += 2;
  draw_control_text(dc, text.c_str(), tr, DT_SINGLELINE | DT_LEFT | DT_TOP, enabled);
}

void paint_owner_draw(HWND hwnd, HDC dc, const RECT& rc, ButtonData* d, bool enabled) {
  DRAWITEMSTRUCT di;
  di.CtlType = ODT_BUTTON;
  di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  di.itemAction = ODA_DRAWENTIRE;
  di.itemState = (d->pushed ? ODS_SELECTED : 0) | (d->focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
  di.hwndItem = hwnd;
  di.hDC = dc;
  di.rcItem = rc;
  // Sent, not posted: di lives on this stack and dc is valid only until EndPaint.
  SendMessage(GetParent(hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  ButtonData* d = data(hwnd);
  if (d == nullptr) {
    EndPaint(hwnd, &ps);
    return;
  }
  RECT rc;
  GetClientRect(hwnd, &rc);
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // Selected before any branch, because the group box takes its layout from this font's metrics.
  // The old font goes back before EndPaint gives up the device context.
  HGDIOBJ old_font = select_control_font(hwnd, dc);
  DWORD t = style & BS_TYPEMASK;
  if (t == BS_OWNERDRAW)
    paint_owner_draw(hwnd, dc, rc, d, enabled);
  else if (t == BS_GROUPBOX)
    paint_group(hwnd, dc, rc, enabled);
  else if (is_check(t) || is_radio(t))
    paint_check_or_radio(hwnd, dc, rc, d, style, enabled);
  else
    paint_push(hwnd, dc, rc, d, style, enabled);
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

bool inside(HWND hwnd, LPARAM lp) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  // During capture the pointer may be left of or above the button, so the coordinates must be read
  // as signed: a low word of 0xFFFB is -5. The right and bottom edges count as outside.
  return PtInRect(&rc, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != FALSE;
}

LRESULT button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ButtonData* d = data(hwnd);
  // Messages can arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no record; past
  // this line only WM_NCCREATE may see d as null.
  if (d == nullptr && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wp, lp);
  DWORD type = type_of(hwnd);
  switch (msg) {
    case WM_NCCREATE:
      table().create(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_NCDESTROY:
      table().destroy(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_NCHITTEST:
      // Lets the mouse through to the controls the box surrounds.
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_GETDLGCODE:
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (is_radio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (is_push(type) || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (type == BS_GROUPBOX) return 0;
      if (msg == WM_LBUTTONDBLCLK && (is_radio(type) || type == BS_OWNERDRAW || notify_style(hwnd)))
        notify_parent(hwnd, BN_DOUBLECLICKED);
      // The parent may have destroyed the button while handling the double click, and d with it.
      if (!IsWindow(hwnd)) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // The control that had the focus may have taken it back (a field
      // refusing its text as it is left): then the button is not pressed.
      if (!IsWindow(hwnd) || GetFocus() != hwnd) return 0;
      // Capture keeps the moves and the release coming here after the pointer leaves the button.
      SetCapture(hwnd);
      d->tracking = true;
      set_pushed(hwnd, d, true);
      return 0;
    case WM_MOUSEMOVE:
      if (d->tracking) set_pushed(hwnd, d, inside(hwnd, lp));
      return 0;
    case WM_LBUTTONUP: {
      if (!d->tracking) return 0;
      bool over = inside(hwnd, lp);
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here; that case then
      // finds no press to cancel. The window is tested again before the click because the
      // notifications may have destroyed it.
      d->tracking = false;
      set_pushed(hwnd, d, false);
      ReleaseCapture();
      if (over && IsWindow(hwnd)) click(hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Capture was lost in mid-press: the button comes up without a click.
      if (d->tracking) {
        d->tracking = false;
        set_pushed(hwnd, d, false);
      }
      return 0;
    case WM_KEYDOWN:
      // Key repeat is harmless, as set_pushed ignores an unchanged state. Space is not taken while
      // the mouse holds the button.
      if (wp == VK_SPACE && type != BS_GROUPBOX && !d->tracking) {
        d->space = true;
        set_pushed(hwnd, d, true);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_KEYUP:
      // Clicks only if Space also went down here; a release whose press went to another control is
      // passed on.
      if (wp == VK_SPACE && d->space) {
        d->space = false;
        set_pushed(hwnd, d, false);
        click(hwnd);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_SETFOCUS:
      control_focus_changed(hwnd, d->focused, true, BN_SETFOCUS, notify_style(hwnd));
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      // Leaving with Space held cancels the press. A mouse press is left to the button release or
      // WM_CAPTURECHANGED.
      if (d->space || (d->pushed && !d->tracking)) {
        d->space = false;
        set_pushed(hwnd, d, false);
      }
      redraw(hwnd);
      if (notify_style(hwnd)) notify_parent(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      // Disabling in mid-press cancels it through WM_CAPTURECHANGED, so no click follows.
      if (!wp && d->tracking) ReleaseCapture();
      redraw(hwnd);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      redraw(hwnd);
      return r;
    }
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wp);
      if (lp) redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case BM_GETCHECK:
      return d->check;
    case BM_SETCHECK:
      set_check(hwnd, d, static_cast<UINT>(wp));
      return 0;
    case BM_GETSTATE:
      // The check value fills the low two bits and the flags lie above: checked, pressed and
      // focused gives 1 + 4 + 8 = 13.
      return d->check | (d->pushed ? BST_PUSHED : 0) | (d->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      set_pushed(hwnd, d, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // Only the type bits are replaced; alignment, BS_NOTIFY and the window styles stay.
      LONG want = (style & ~static_cast<LONG>(BS_TYPEMASK)) | static_cast<LONG>(wp & BS_TYPEMASK);
      if (want != style) SetWindowLong(hwnd, GWL_STYLE, want);
      if (lp) redraw(hwnd);
      return 0;
    }
    case BM_CLICK:
      // Goes straight to click, without focus, capture or a pressed look.
      if (IsWindowEnabled(hwnd) && type != BS_GROUPBOX) click(hwnd);
      return 0;
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(d->image);
    case BM_SETIMAGE: {
      // The previous image is returned, not deleted, so the sender can free it.
      HANDLE old = d->image;
      d->image = reinterpret_cast<HANDLE>(lp);
      d->image_type = static_cast<UINT>(wp);
      redraw(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Constructed during static initialisation; table() is built on first use and so does not depend
// on that order.
SystemClasses s_button_class("Button", button_proc);

}  // namespace

}  // namespace platform
