// The resource registry: a program keeps its resource script as C++ tables
// (dialog templates, menus, accelerator tables, string tables, icon and
// cursor files) and hands them to the registry at start-up; LoadMenu,
// LoadAccelerators, LoadString, LoadIcon, LoadCursor and DialogBoxParam
// then find them by name or by MAKEINTRESOURCE number.
//
// Contracts:
// - Names compare case-insensitively; "#105" names number 105.
// - The registry copies what it is given: the tables may be temporaries.
// - A later registration of the same kind and name replaces the earlier one.
// - A lookup tries the instance given first, then every other instance (a
//   program that passes a null instance still finds its resources).
// - Dialog coordinates are dialog units: x and width in quarters of the
//   dialog font's average character width, y and height in eighths of its
//   height.
#pragma once

#include <win/base.h>

#include <win/dialogs.h>
#include <win/menus.h>

#include <span>

namespace win {

// -- Dialog templates ----------------------------------------------------------
// One control of a dialog. The dialog adds WS_CHILD to its style.
struct DLGITEMTEMPLATE {
  DWORD style = 0;
  DWORD dwExtendedStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  WORD id = 0;
  LPCSTR windowClass = nullptr;  // "BUTTON", "STATIC", "EDIT", "LISTBOX" or a registered class
  LPCSTR title = nullptr;        // the control's text; an icon's name for SS_ICON
};

struct DLGTEMPLATE {
  DWORD style = 0;  // WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT ...
  DWORD dwExtendedStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  LPCSTR title = nullptr;
  WORD pointsize = 8;            // used with DS_SETFONT; without it the dialog uses 8-point "MS Sans Serif"
  LPCSTR typeface = nullptr;
  std::span<const DLGITEMTEMPLATE> items = {};
  LPCSTR windowClass = nullptr;  // null: the dialog class
  LPCSTR menu = nullptr;         // a menu resource for the dialog, or null
};

// -- Menu templates --------------------------------------------------------------
// One item: a command (text and id), a separator (MF_SEPARATOR) or a popup
// (non-empty `popup`). `flags` may add MF_GRAYED, MF_CHECKED, MF_MENUBREAK,
// MF_HELP and the like.
struct MENUTEMPLATEITEM {
  LPCSTR text = nullptr;
  UINT id = 0;
  UINT flags = 0;
  std::span<const MENUTEMPLATEITEM> popup = {};
};

// -- String tables ------------------------------------------------------------------
struct STRINGTABLEENTRY {
  UINT id = 0;
  LPCSTR text = nullptr;
};

// -- Registration -------------------------------------------------------------------
BOOL AddDialogResource(HINSTANCE instance, LPCSTR name, const DLGTEMPLATE& dialog);
BOOL AddMenuResource(HINSTANCE instance, LPCSTR name, std::span<const MENUTEMPLATEITEM> menu);
BOOL AddAcceleratorResource(HINSTANCE instance, LPCSTR name, std::span<const ACCEL> table);
BOOL AddStringResources(HINSTANCE instance, std::span<const STRINGTABLEENTRY> strings);
// An icon (.ico) or cursor (.cur) file: a bare file name is looked for in
// the program's files folder (GetProgramFilesFolder), then the current
// directory. The file is read
// at once; FALSE when it is missing or malformed (nothing is registered).
BOOL AddIconResource(HINSTANCE instance, LPCSTR name, LPCSTR file);
BOOL AddCursorResource(HINSTANCE instance, LPCSTR name, LPCSTR file);

// A whole resource script at once. Every part is optional. Registration
// goes on past a part that fails; the result is FALSE when any part failed.
struct NAMEDDIALOG {
  LPCSTR name = nullptr;
  const DLGTEMPLATE* dialog = nullptr;
};
struct NAMEDMENU {
  LPCSTR name = nullptr;
  std::span<const MENUTEMPLATEITEM> menu = {};
};
struct NAMEDACCELERATORS {
  LPCSTR name = nullptr;
  std::span<const ACCEL> table = {};
};
struct NAMEDFILE {
  LPCSTR name = nullptr;
  LPCSTR file = nullptr;
};
struct RESOURCESCRIPT {
  std::span<const NAMEDDIALOG> dialogs = {};
  std::span<const NAMEDMENU> menus = {};
  std::span<const NAMEDACCELERATORS> accelerators = {};
  std::span<const STRINGTABLEENTRY> strings = {};
  std::span<const NAMEDFILE> icons = {};
  std::span<const NAMEDFILE> cursors = {};
};
BOOL AddResourceScript(HINSTANCE instance, const RESOURCESCRIPT& script);

// Copies string `id` into buffer (at most size - 1 bytes, never splitting a
// UTF-8 character) and returns the bytes copied; 0 when there is no such
// string.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The registered template, or null. It stays valid until the registration
// is replaced.
const DLGTEMPLATE* FindDialogResource(HINSTANCE instance, LPCSTR name);

// -- Resource-script statements ---------------------------------------------------------
// The controls of a resource script with the styles its statements give
// them; `style` adds to those (WS_GROUP, WS_DISABLED, ...).
namespace rc {

constexpr DLGITEMTEMPLATE control(LPCSTR cls, LPCSTR text, WORD id, DWORD style, int x, int y,
                                  int cx, int cy, DWORD ex_style = 0) {
  return DLGITEMTEMPLATE{style | WS_VISIBLE, ex_style, static_cast<short>(x), static_cast<short>(y),
                         static_cast<short>(cx), static_cast<short>(cy), id, cls, text};
}
constexpr DLGITEMTEMPLATE LTEXT(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("STATIC", text, id, SS_LEFT | WS_GROUP | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE CTEXT(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("STATIC", text, id, SS_CENTER | WS_GROUP | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE RTEXT(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("STATIC", text, id, SS_RIGHT | WS_GROUP | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE ICON(LPCSTR name, WORD id, int x, int y, DWORD style = 0) {
  return control("STATIC", name, id, SS_ICON | style, x, y, 0, 0);
}
constexpr DLGITEMTEMPLATE PUSHBUTTON(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("BUTTON", text, id, BS_PUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE DEFPUSHBUTTON(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("BUTTON", text, id, BS_DEFPUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE CHECKBOX(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("BUTTON", text, id, BS_CHECKBOX | WS_TABSTOP | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE AUTOCHECKBOX(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("BUTTON", text, id, BS_AUTOCHECKBOX | WS_TABSTOP | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE RADIOBUTTON(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("BUTTON", text, id, BS_RADIOBUTTON | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE AUTORADIOBUTTON(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("BUTTON", text, id, BS_AUTORADIOBUTTON | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE GROUPBOX(LPCSTR text, WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("BUTTON", text, id, BS_GROUPBOX | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE EDITTEXT(WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("EDIT", "", id, ES_LEFT | WS_BORDER | WS_TABSTOP | style, x, y, cx, cy);
}
constexpr DLGITEMTEMPLATE LISTBOX(WORD id, int x, int y, int cx, int cy, DWORD style = 0) {
  return control("LISTBOX", "", id, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | style, x, y, cx, cy);
}

constexpr MENUTEMPLATEITEM MENUITEM(LPCSTR text, UINT id, UINT flags = 0) {
  return MENUTEMPLATEITEM{text, id, flags, {}};
}
inline constexpr MENUTEMPLATEITEM SEPARATOR{nullptr, 0, MF_SEPARATOR, {}};
constexpr MENUTEMPLATEITEM POPUP(LPCSTR text, std::span<const MENUTEMPLATEITEM> items, UINT flags = 0) {
  return MENUTEMPLATEITEM{text, 0, flags, items};
}

}  // namespace rc

}  // namespace win
