// Menus and accelerator tables: menu bars and popup menus built in code or
// loaded from the resource registry, popup tracking, keyboard shortcuts.
//
// Contracts that differ from what one might assume:
// - Menu texts are UTF-8. "&x" marks x as the item's mnemonic (underlined,
//   typed to choose the item) and "&&" shows one "&"; the part after a "\t"
//   is the shortcut text, drawn right-aligned.
// - MF_BYCOMMAND searches submenus too, depth first, and also finds a popup
//   item by its submenu handle.
// - A menu handle stays invalid for a long time after DestroyMenu: handles
//   are not reused before 65535 other menus were made.
// - TrackPopupMenu runs a modal loop: timers, posted messages, painting and
//   messages sent from other processes keep flowing while the menu is open.
#pragma once

#include <win/base.h>

#include <win/user.h>

namespace win {

// -- Item flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState) -----------
inline constexpr UINT MF_INSERT = 0x00000000;
inline constexpr UINT MF_CHANGE = 0x00000080;
inline constexpr UINT MF_APPEND = 0x00000100;
inline constexpr UINT MF_DELETE = 0x00000200;
inline constexpr UINT MF_REMOVE = 0x00001000;
inline constexpr UINT MF_BYCOMMAND = 0x00000000;
inline constexpr UINT MF_BYPOSITION = 0x00000400;
inline constexpr UINT MF_SEPARATOR = 0x00000800;
inline constexpr UINT MF_ENABLED = 0x00000000;
inline constexpr UINT MF_GRAYED = 0x00000001;
inline constexpr UINT MF_DISABLED = 0x00000002;
inline constexpr UINT MF_UNCHECKED = 0x00000000;
inline constexpr UINT MF_CHECKED = 0x00000008;
inline constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
inline constexpr UINT MF_STRING = 0x00000000;
inline constexpr UINT MF_BITMAP = 0x00000004;
inline constexpr UINT MF_OWNERDRAW = 0x00000100;
inline constexpr UINT MF_POPUP = 0x00000010;
inline constexpr UINT MF_MENUBARBREAK = 0x00000020;
inline constexpr UINT MF_MENUBREAK = 0x00000040;
inline constexpr UINT MF_UNHILITE = 0x00000000;
inline constexpr UINT MF_HILITE = 0x00000080;
inline constexpr UINT MF_DEFAULT = 0x00001000;
inline constexpr UINT MF_SYSMENU = 0x00002000;
inline constexpr UINT MF_HELP = 0x00004000;
inline constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
inline constexpr UINT MF_MOUSESELECT = 0x00008000;

// -- MENUITEMINFO ------------------------------------------------------------
inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_CHECKMARKS = 0x0008;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_BITMAP = 0x0080;
inline constexpr UINT MIIM_FTYPE = 0x0100;

inline constexpr UINT MFT_STRING = MF_STRING;
inline constexpr UINT MFT_BITMAP = MF_BITMAP;
inline constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
inline constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
inline constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
inline constexpr UINT MFT_RADIOCHECK = 0x00000200;
inline constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
inline constexpr UINT MFT_RIGHTORDER = 0x00002000;
inline constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;

inline constexpr UINT MFS_GRAYED = 0x00000003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = MF_CHECKED;
inline constexpr UINT MFS_HILITE = MF_HILITE;
inline constexpr UINT MFS_ENABLED = MF_ENABLED;
inline constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
inline constexpr UINT MFS_UNHILITE = MF_UNHILITE;
inline constexpr UINT MFS_DEFAULT = MF_DEFAULT;

struct MENUITEMINFO {
  UINT cbSize = sizeof(MENUITEMINFO);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  ULONG_PTR dwItemData = 0;
  LPSTR dwTypeData = nullptr;  // text in; buffer out (cch bytes) for GetMenuItemInfo
  UINT cch = 0;
  HBITMAP hbmpItem = nullptr;  // a picture drawn before the text (MIIM_BITMAP)
};
using MENUITEMINFOA = MENUITEMINFO;

// -- TrackPopupMenu ----------------------------------------------------------
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_HORIZONTAL = 0x0000;
inline constexpr UINT TPM_VERTICAL = 0x0040;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT TPM_RECURSE = 0x0001;

struct TPMPARAMS {
  UINT cbSize = sizeof(TPMPARAMS);
  RECT rcExclude;  // screen area the menu must not cover
};

// WM_MENUCHAR results (high word).
inline constexpr LRESULT MNC_IGNORE = 0;
inline constexpr LRESULT MNC_CLOSE = 1;
inline constexpr LRESULT MNC_EXECUTE = 2;
inline constexpr LRESULT MNC_SELECT = 3;

// -- Menus -------------------------------------------------------------------
HMENU CreateMenu();       // a menu bar
HMENU CreatePopupMenu();  // a popup (context menu or submenu)
// Destroys the menu and its submenus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// `item` is an id, or the submenu handle with MF_POPUP; `text` is the item's
// text, or an HBITMAP with MF_BITMAP, ignored with MF_SEPARATOR.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text);
// Inserts before `position` (MF_BYPOSITION: an index, -1 or past the end
// appends; MF_BYCOMMAND: the item with that id).
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
// RemoveMenu keeps a removed item's submenu; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL by_position, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFO* info);

// Previous check state (MF_CHECKED or MF_UNCHECKED), or (DWORD)-1 when there
// is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// Previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags; for a popup item the submenu's item count in the high
// byte. (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);  // -1 for an invalid menu
UINT GetMenuItemID(HMENU menu, int position);  // (UINT)-1 for popups and bad positions
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position);

// Screen rectangle of item `position` of a menu that is open (being
// tracked) or that is the window's menu bar; FALSE otherwise.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect);

// Repaints the window's menu bar after its menu was changed.
BOOL DrawMenuBar(HWND hwnd);

// Opens the popup at (x, y) in screen coordinates, owned by `owner`, and
// runs until an item is chosen or the menu is dismissed. With TPM_RETURNCMD
// it returns the chosen id (0 for none) and sends nothing; otherwise it
// posts WM_COMMAND (id, 0) to the owner and returns TRUE when an item was
// chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved_rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner,
                      const TPMPARAMS* params);
// Closes the menu that is being tracked (from a timer, for instance).
BOOL EndMenu();

// -- Accelerators ------------------------------------------------------------
inline constexpr BYTE FVIRTKEY = 0x01;  // key is a virtual-key code, else a character
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt = 0;
  WORD key = 0;
  WORD cmd = 0;
};

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// With entries null returns the number of entries; otherwise copies up to
// `count` and returns how many it copied.
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
// A WM_KEYDOWN or WM_SYSKEYDOWN (virtual-key entries, with the Shift, Ctrl
// and Alt state exactly as the entry names it) or a WM_CHAR or WM_SYSCHAR
// (character entries) that matches an entry becomes WM_COMMAND with
// MAKEWPARAM(cmd, 1) sent to `hwnd`; returns TRUE when it matched. A match
// whose command is a greyed item of the window's menu is swallowed without
// a command.
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);

// -- Menus and accelerators from the resource registry (win/resources.h) -----
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);

}  // namespace win
