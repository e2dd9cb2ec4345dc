// Window message numbers and the constants that travel in their
// parameters: hit-test codes, mouse-key flags, virtual-key codes, size and
// activation codes, clipboard formats.
//
// Text in messages is UTF-8: WM_GETTEXT and WM_SETTEXT carry UTF-8 strings,
// WM_CHAR carries one Unicode code point in wParam.
#pragma once

#include <win/base.h>

namespace win {

// -- Window messages ----------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
// Belongs to the thread's queue rather than to a window: GetMessage returns zero on it and the
// message loop ends, so no window procedure should wait for it.
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_QUERYOPEN = 0x0013;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_STYLECHANGING = 0x007C;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
// The number says nothing about the order of arrival: creation sends WM_NCCREATE (0x0081) before
// WM_CREATE (0x0001), and destruction sends WM_NCDESTROY after WM_DESTROY. Per-window data set up
// in the first is best released in the last.
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// The non-client mouse messages run parallel to the client ones, 0x0160 lower: 0x00A0 + 0x0160 =
// 0x0200 (WM_MOUSEMOVE), and 0x00A9 + 0x0160 = 0x0209 (WM_MBUTTONDBLCLK). The wheel has no
// counterpart here.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
// Lower bound for range tests and message filters. It equals WM_KEYDOWN, so one switch cannot have
// a case for both names.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
// A code point can exceed 16 bits, so narrowing wParam to a WORD loses data: 0x1F600 would become
// 0xF600. Adding it to a UTF-8 string takes one to four bytes.
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_DEADCHAR = 0x0103;
// Each system-key message is its plain partner plus 4: WM_KEYDOWN 0x0100 gives 0x0104, WM_DEADCHAR
// 0x0103 gives 0x0107.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_SYSDEADCHAR = 0x0107;
// Inclusive upper bound. It lies two above WM_SYSDEADCHAR (0x0107), so a test against the range
// also accepts 0x0108 and 0x0109, which have no message name of their own here.
inline constexpr UINT WM_KEYLAST = 0x0109;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
// The seven control-colour messages are consecutive, so message - WM_CTLCOLORMSGBOX gives an index
// from 0 to 6; WM_CTLCOLORSTATIC is 0x0138 - 0x0132 = 6.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// Shares its value with WM_MOUSEMOVE, as WM_KEYFIRST does with WM_KEYDOWN.
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
// Buttons come in threes (down, up, double click) for left, right and middle. With n = message -
// WM_LBUTTONDOWN, n / 3 is the button and n % 3 the action: WM_RBUTTONUP gives n = 4, so button 1
// (right), action 1 (up).
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
// Inclusive bound that ends at the wheel message; a mouse message with a higher number would need
// this raised, or range filters would miss it.
inline constexpr UINT WM_MOUSELAST = 0x020A;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
// WM_MOUSEHOVER and WM_MOUSELEAVE lie outside WM_MOUSEFIRST to WM_MOUSELAST, so a filter on that
// range does not pick them up.
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_RENDERFORMAT = 0x0305;
inline constexpr UINT WM_RENDERALLFORMATS = 0x0306;
inline constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
inline constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
inline constexpr UINT WM_PAINTCLIPBOARD = 0x0309;
inline constexpr UINT WM_CHANGECBCHAIN = 0x030D;
inline constexpr UINT WM_PRINT = 0x0317;
inline constexpr UINT WM_PRINTCLIENT = 0x0318;
inline constexpr UINT WM_CLIPBOARDUPDATE = 0x031D;
// Start of the numbers a window class may define for itself, up to 0x7FFF. The same number can
// mean different things to different classes, so such messages must not be broadcast.
inline constexpr UINT WM_USER = 0x0400;
// Start of the numbers for an application's own messages, above the WM_USER range, so they do not
// collide with those of control classes.
inline constexpr UINT WM_APP = 0x8000;

// -- WM_NCHITTEST results -------------------------------------------------------
inline constexpr LRESULT HTERROR = -2;
// The negative codes need a signed type: kept in a WORD, -1 would read 0xFFFF and no longer
// compare equal to this constant.
inline constexpr LRESULT HTTRANSPARENT = -1;
// Zero, but a plain truth test does not separate hits from misses, since HTERROR and HTTRANSPARENT
// are non-zero too.
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTGROWBOX = 4;
// A second name for the same value, like HTREDUCE and HTZOOM below; use only one of each pair as a
// case label in a switch.
inline constexpr LRESULT HTSIZE = HTGROWBOX;
inline constexpr LRESULT HTMENU = 5;
inline constexpr LRESULT HTHSCROLL = 6;
inline constexpr LRESULT HTVSCROLL = 7;
inline constexpr LRESULT HTMINBUTTON = 8;
inline constexpr LRESULT HTREDUCE = HTMINBUTTON;
inline constexpr LRESULT HTMAXBUTTON = 9;
inline constexpr LRESULT HTZOOM = HTMAXBUTTON;
// The eight sizing edges and corners are consecutive, 10 to 17, so one range test finds a resize
// hit. Subtracting 9 gives 1 to 8, the edge numbering that WM_SIZING carries on Windows:
// HTBOTTOMRIGHT gives 8.
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTBORDER = 18;
// The value 19 is skipped, so the codes cannot serve as a dense table index without a gap.
inline constexpr LRESULT HTCLOSE = 20;
inline constexpr LRESULT HTHELP = 21;

// -- Mouse-message wParam flags -----------------------------------------------
inline constexpr WPARAM MK_LBUTTON = 0x0001;
// Each flag is a single bit and several can be set at once: the left button with Shift gives
// 0x0001 | 0x0004 = 0x0005. Test with a mask, not for equality.
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
// The delta of one wheel notch. Finer devices may send less, and integer division then yields 0
// (60 / 120), so keep the remainder and add it to the next delta.
inline constexpr int WHEEL_DELTA = 120;
// The cast restores the sign: for wParam 0xFF880008 the high word is 0xFF88, which becomes -120;
// left as a WORD it would read 65416 and turning back would look like a huge turn forward.
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<SHORT>(HIWORD(wp)); }
// The wheel message shares wParam between delta and MK_ flags, so take the low word first:
// 0xFF880008 gives 0x0008, MK_CONTROL.
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }

// -- WM_SIZE wParam -------------------------------------------------------------
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
// This code and SIZE_MAXHIDE report a change to some other window, so the receiver's own size need
// not have changed.
inline constexpr WPARAM SIZE_MAXSHOW = 3;
inline constexpr WPARAM SIZE_MAXHIDE = 4;

// -- WM_ACTIVATE wParam, WM_MOUSEACTIVATE results -----------------------------------
inline constexpr WORD WA_INACTIVE = 0;
// The state fills only the low word of wParam; the high word tells whether the window is
// minimized. Compare LOWORD(wParam), since 0x00010000 is non-zero and still means WA_INACTIVE.
inline constexpr WORD WA_ACTIVE = 1;
// Also an activation: test for != WA_INACTIVE, because == WA_ACTIVE misses windows activated by a
// click.
inline constexpr WORD WA_CLICKACTIVE = 2;
inline constexpr LRESULT MA_ACTIVATE = 1;
// The "EAT" results also discard the mouse message that caused the activation, so the click does
// not reach the window.
inline constexpr LRESULT MA_ACTIVATEANDEAT = 2;
inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// -- WM_SYSCOMMAND wParam ---------------------------------------------------------
inline constexpr WPARAM SC_SIZE = 0xF000;
// The low four bits of wParam are used by the system, so mask before comparing: 0xF012 & 0xFFF0 =
// 0xF010, SC_MOVE.
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// -- WM_SHOWWINDOW lParam -------------------------------------------------------------
inline constexpr LPARAM SW_PARENTCLOSING = 1;
// These are reasons carried in lParam, not show commands for ShowWindow, despite the shared
// prefix. An lParam of 0 means the message came from a ShowWindow call.
inline constexpr LPARAM SW_OTHERZOOM = 2;
inline constexpr LPARAM SW_PARENTOPENING = 3;
inline constexpr LPARAM SW_OTHERUNZOOM = 4;

// -- WM_GETDLGCODE results --------------------------------------------------------------
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
// Results are bits to be combined: a control that wants arrows and characters returns 0x0001 |
// 0x0080 = 0x0081.
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS, so a receiver cannot tell the two apart.
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// -- Virtual-key codes -------------------------------------------------------------------
// Letters and digits are their upper-case ASCII codes ('A' 0x41, '0' 0x30).
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_CANCEL = 0x03;
// Not next to the other two buttons: 0x03 is VK_CANCEL, so a loop from VK_LBUTTON to VK_MBUTTON
// would include a key.
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_CLEAR = 0x0C;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// The Alt key.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// From here on codes coincide with ASCII punctuation without meaning it: 0x21 is Page Up, not '!',
// and VK_DELETE 0x2E is not '.'. Compare characters in WM_CHAR, keys in WM_KEYDOWN.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_SELECT = 0x29;
inline constexpr UINT VK_PRINT = 0x2A;
inline constexpr UINT VK_SNAPSHOT = 0x2C;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_HELP = 0x2F;
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_RWIN = 0x5C;
inline constexpr UINT VK_APPS = 0x5D;
// Keypad digits are consecutive, so code - VK_NUMPAD0 is the digit: 0x67 gives 7. They differ from
// the top-row digits (0x30 to 0x39) and overlap lower-case ASCII: VK_NUMPAD1 is 0x61, 'a'.
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_NUMPAD1 = 0x61;
inline constexpr UINT VK_NUMPAD2 = 0x62;
inline constexpr UINT VK_NUMPAD3 = 0x63;
inline constexpr UINT VK_NUMPAD4 = 0x64;
inline constexpr UINT VK_NUMPAD5 = 0x65;
inline constexpr UINT VK_NUMPAD6 = 0x66;
inline constexpr UINT VK_NUMPAD7 = 0x67;
inline constexpr UINT VK_NUMPAD8 = 0x68;
inline constexpr UINT VK_NUMPAD9 = 0x69;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SEPARATOR = 0x6C;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1: F10 is 0x70 + 9 = 0x79.
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;
// The run continues past F12 by the same formula, 0x70 + 23 = 0x87; the keys between have no names
// here.
inline constexpr UINT VK_F24 = 0x87;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
// Left and right codes alternate in the order Shift, Control, Alt, so VK_SHIFT + (code -
// VK_LSHIFT) / 2 gives the sideless key: VK_RCONTROL gives 0x10 + 3 / 2 = 0x11, VK_CONTROL.
inline constexpr UINT VK_LSHIFT = 0xA0;
inline constexpr UINT VK_RSHIFT = 0xA1;
inline constexpr UINT VK_LCONTROL = 0xA2;
inline constexpr UINT VK_RCONTROL = 0xA3;
inline constexpr UINT VK_LMENU = 0xA4;
inline constexpr UINT VK_RMENU = 0xA5;
// The VK_OEM_ codes name keys, and the character a key produces depends on the keyboard layout, so
// take text from WM_CHAR. The codes are not contiguous: VK_OEM_3 is 0xC0 and VK_OEM_4 is 0xDB.
inline constexpr UINT VK_OEM_1 = 0xBA;       // ';:' on a US keyboard
inline constexpr UINT VK_OEM_PLUS = 0xBB;    // '=+'
inline constexpr UINT VK_OEM_COMMA = 0xBC;   // ',<'
inline constexpr UINT VK_OEM_MINUS = 0xBD;   // '-_'
inline constexpr UINT VK_OEM_PERIOD = 0xBE;  // '.>'
inline constexpr UINT VK_OEM_2 = 0xBF;       // '/?'
inline constexpr UINT VK_OEM_3 = 0xC0;       // '`~'
inline constexpr UINT VK_OEM_4 = 0xDB;       // '[{'
inline constexpr UINT VK_OEM_5 = 0xDC;       // '\|'
inline constexpr UINT VK_OEM_6 = 0xDD;       // ']}'
inline constexpr UINT VK_OEM_7 = 0xDE;       // quote
inline constexpr UINT VK_OEM_102 = 0xE2;     // the extra key of ISO keyboards
// The code alone does not identify the character; that arrives with WM_CHAR.
inline constexpr UINT VK_PACKET = 0xE7;      // text typed without a key of its own

// -- Clipboard formats -----------------------------------------------------------------------
inline constexpr UINT CF_TEXT = 1;         // UTF-8 text, NUL-terminated
// The format decides what the clipboard handle is: here a bitmap object, whereas CF_DIB is a block
// of bytes. Reading one as the other fails.
inline constexpr UINT CF_BITMAP = 2;       // an HBITMAP
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_DIB = 8;          // a packed device-independent bitmap
inline constexpr UINT CF_PALETTE = 9;
// A number of its own, so a request for this format is not the same as one for CF_TEXT, the format
// defined above as UTF-8.
inline constexpr UINT CF_UNICODETEXT = 13;

}  // namespace win
