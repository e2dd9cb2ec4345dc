// Layout and painting of menus: a popup's items in a column (check or
// picture column, text, right-aligned shortcut text, submenu arrow) and a
// menu bar's items in a row.
#pragma once

#include "user/menus/menu.h"

#include <vector>

namespace platform {

// Rectangles of every item of a menu, relative to the popup's or the bar's
// top-left corner, and the size the whole popup needs.
struct MenuLayout {
  std::vector<win::RECT> items;
  win::SIZE size;
};

inline constexpr int kPopupBorder = 3;

MenuLayout layout_popup(const Menu& menu);
// `width` is the bar's width; items that do not fit go on further rows.
MenuLayout layout_bar(const Menu& menu, int width);

// Paints a popup into dc (its client area at 0, 0) with item `hot` highlighted.
void paint_popup(win::HDC dc, const Menu& menu, const MenuLayout& layout, int hot);
// Paints a menu bar into `bar` (dc coordinates); `hot` highlighted, -1 none.
void paint_bar(win::HDC dc, const Menu& menu, const win::RECT& bar, int hot);

// The menu font: 8-point "MS Sans Serif", as dialogs use.
win::HFONT menu_font();

}  // namespace platform
