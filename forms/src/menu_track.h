// Showing an open popup menu and tracking it: the menu window, the mouse
// and the keys while it is open.
#pragma once

#include <forms/menus.h>

namespace forms {

// Opens `menu` at the screen point and runs until the user chooses (the
// chosen item is returned, enabled) or cancels (null).
TMenuItem* track_popup_menu(TPopupMenu* menu, int x, int y);
// The open menu's window, or null.
win::HWND open_popup_window();

}  // namespace forms
