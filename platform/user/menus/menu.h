// Menus inside the window system: the menu objects behind HMENU, shared by
// the menu functions (menu.cpp), their layout and painting (menu_draw.cpp)
// and the tracking of popups and menu bars (menu_track.cpp).
#pragma once

#include <win/gdi.h>
#include <win/menus.h>

#include <string>
#include <vector>

namespace platform {

struct MenuItem {
  win::UINT type = win::MFT_STRING;  // MFT_SEPARATOR, MFT_BITMAP, MFT_MENUBREAK, MFT_RADIOCHECK ...
  win::UINT state = 0;               // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
  win::UINT id = 0;                  // for a popup item: the submenu handle's value
  win::HMENU submenu = nullptr;
  std::string text;                  // UTF-8, "&" mnemonics, "\t" before the shortcut text
  win::HBITMAP bitmap = nullptr;     // the whole item (MFT_BITMAP) or its picture (hbmpItem)
  win::HBITMAP checked_bitmap = nullptr;
  win::HBITMAP unchecked_bitmap = nullptr;
  win::ULONG_PTR data = 0;

  bool separator() const { return (type & win::MFT_SEPARATOR) != 0; }
  bool grayed() const { return (state & win::MF_GRAYED) != 0; }
  // Neither greyed nor disabled, and no separator: the user may choose it.
  bool selectable() const { return !separator() && !(state & (win::MF_GRAYED | win::MF_DISABLED)); }
  bool checked() const { return (state & win::MF_CHECKED) != 0; }
};

struct Menu {
  win::HMENU handle = nullptr;
  bool bar = false;  // made by CreateMenu: a menu bar's items lie in a row
  std::vector<MenuItem> items;
};

// The menu behind a handle, or null.
Menu* find_menu(win::HMENU menu);


// Installs the window core's menu-bar hooks (menu_track.cpp); runs once.
void install_menu_hooks();

}  // namespace platform
