// The menu objects and the functions that build and query them: creation
// and destruction, items added, changed and removed by position or by
// command, check marks, enable states, pictures, and menus built from the
// resource registry's templates.
#include "user/menus/menu.h"

#include "common/utf8.h"
#include "user/resources/resource.h"

#include <map>
#include <memory>

namespace platform {

using namespace win;

namespace {

// Handles start above every 16-bit command id, so that a popup item's id
// (its submenu's handle) never equals a command's, and grow without reuse.
constexpr UINT_PTR kFirstHandle = 0x00100000;

// Owns every menu. The handle value is the map key, and since each Menu sits behind a unique_ptr,
// a Menu pointer stays valid while other menus are created or destroyed.
struct MenuTable {
  std::map<UINT_PTR, std::unique_ptr<Menu>> menus;
  UINT_PTR next = kFirstHandle;
};

MenuTable& menu_table() {
  // Built on the first call, so a menu can be created from any static initialiser without
  // depending on the order of initialisation.
  static MenuTable table;
  return table;
}

HMENU new_menu(bool bar) {
  MenuTable& t = menu_table();
  UINT_PTR value = t.next++;
  if (t.next >= 0x7FFFFFFF) t.next = kFirstHandle;
  auto menu = std::make_unique<Menu>();
  menu->handle = reinterpret_cast<HMENU>(value);
  menu->bar = bar;
  // The handle is copied out first because the pointer is null once the menu has been moved into
  // the table.
  HMENU h = menu->handle;
  t.menus[value] = std::move(menu);
  // CreateMenu and CreatePopupMenu both pass through here, so the hooks are requested before a
  // caller holds its first menu handle.
  install_menu_hooks();
  return h;
}

// The table hands out values below 0x7FFFFFFF, so narrowing one to UINT loses no bits and popup
// ids stay distinct.
UINT id_of(HMENU submenu) { return static_cast<UINT>(reinterpret_cast<UINT_PTR>(submenu)); }

// A null menu means that nothing was found. The index holds only until that menu's items are next
// inserted or erased.
struct Found {
  Menu* menu = nullptr;
  std::size_t index = 0;
};

// Depth first through submenus; a popup item matches by its submenu's handle.
Found find_command(Menu* m, UINT id, int depth) {
  // The depth limit ends the search even if submenus link back to one another through their
  // handles.
  if (m == nullptr || depth > 16) return {};
  // This level is searched completely before any submenu, so a direct item wins over one with the
  // same id inside an earlier popup. Separators are skipped, because those made from flags carry
  // id 0 and would otherwise answer a search for command 0.
  for (std::size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].id == id && !m->items[i].separator()) return {m, i};
  for (std::size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].submenu)
      if (Found f = find_command(find_menu(m->items[i].submenu), id, depth + 1); f.menu) return f;
  return {};
}

// Shared lookup for the functions that take a position or a command. By position only this menu is
// looked at and an index past the end gives an empty result; by command the submenus are searched
// too, so the menu returned may be a nested one.
Found find_item(HMENU menu, UINT item, UINT flags) {
  Menu* m = find_menu(menu);
  if (m == nullptr) return {};
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return {};
    return {m, item};
  }
  return find_command(m, item, 0);
}

void destroy_menu(HMENU menu, int depth) {
  auto& menus = menu_table().menus;
  auto it = menus.find(reinterpret_cast<UINT_PTR>(menu));
  if (it == menus.end()) return;
  // The menu is taken out of the table before its submenus are visited. A handle met a second time
  // during the recursion is then simply not found, which stops a loop and prevents a double
  // destruction.
  std::unique_ptr<Menu> m = std::move(it->second);
  menus.erase(it);
  if (depth < 16)
    for (MenuItem& item : m->items)
      if (item.submenu) destroy_menu(item.submenu, depth + 1);
}

// Fills an item from the flags of AppendMenu and friends.
bool item_from_flags(MenuItem& item, UINT flags, UINT_PTR id_or_popup, LPCSTR text) {
  // Starts from a blank item, so nothing of the caller's earlier item survives. ModifyMenu relies
  // on this and copies back the parts it wants to keep.
  item = MenuItem{};
  // Only the bits that describe state or type are stored. Call-only flags such as MF_BYPOSITION
  // and MF_POPUP are dropped here; a popup is recognised later by its submenu handle.
  item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  item.type = flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY);
  if (flags & MF_POPUP) {
    item.submenu = reinterpret_cast<HMENU>(id_or_popup);
    // A popup must refer to a live menu, otherwise the caller's insertion fails before any menu
    // has been changed.
    if (find_menu(item.submenu) == nullptr) return false;
    item.id = id_of(item.submenu);
  } else {
    item.id = static_cast<UINT>(id_or_popup);
  }
  // Separator is tested first and wins over bitmap, owner-draw and text. It also clears the id and
  // submenu set above, so MF_SEPARATOR combined with MF_POPUP leaves a plain separator.
  if (flags & MF_SEPARATOR) {
    item.type |= MFT_SEPARATOR;
    item.id = 0;
    item.submenu = nullptr;
  } else if (flags & MF_BITMAP) {
    item.type |= MFT_BITMAP;
    // For bitmap and owner-draw items the text argument is not a string: it carries a bitmap
    // handle or the program's own value, so it must not be read as characters.
    item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
  } else if (flags & MF_OWNERDRAW) {
    item.type |= MFT_OWNERDRAW;
    item.data = reinterpret_cast<ULONG_PTR>(text);
  } else if (text != nullptr && !IS_INTRESOURCE(text)) {
    item.text = text;
  }
  return true;
}

// Where InsertMenu puts an item: the menu and index before which it goes.
Found insertion_point(HMENU menu, UINT position, UINT flags) {
  Menu* m = find_menu(menu);
  if (m == nullptr) return {};
  // A position past the end is clamped, so position 9 in a menu of 3 items inserts at index 3, the
  // end.
  if (flags & MF_BYPOSITION) return {m, std::min<std::size_t>(position, m->items.size())};
  // By command, -1 stands for the end of the menu. This must be tested before the search, which
  // would look for an item with that id. AppendMenu depends on it.
  if (position == static_cast<UINT>(-1)) return {m, m->items.size()};
  return find_command(m, position, 0);
}

// Tells whether inner is outer itself or lies somewhere below it. Callers pass the submenu to be
// attached as outer and the receiving menu as inner: if A already holds B, attaching A under B
// finds B inside A and is refused, which keeps the menus a tree.
bool popup_contains(HMENU outer, HMENU inner, int depth) {
  if (outer == inner) return true;
  Menu* m = find_menu(outer);
  if (m == nullptr || depth > 16) return false;
  for (const MenuItem& item : m->items)
    if (item.submenu && popup_contains(item.submenu, inner, depth + 1)) return true;
  return false;
}

}  // namespace

// A destroyed menu's handle may still sit in a parent's item, so callers must expect null even for
// a handle read from an item.
Menu* find_menu(HMENU menu) {
  auto& menus = menu_table().menus;
  auto it = menus.find(reinterpret_cast<UINT_PTR>(menu));
  return it == menus.end() ? nullptr : it->second.get();
}

HMENU build_menu(std::span<const MENUTEMPLATEITEM> items, bool bar) {
  HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
  for (const MENUTEMPLATEITEM& t : items) {
    // Popup is decided by the template's nested items, not by its flags. The bitmap and owner-draw
    // bits are removed because either would make AppendMenu take the template's text pointer for a
    // handle or data value.
    UINT flags = t.flags & ~(MF_POPUP | MF_BYPOSITION | MF_BITMAP | MF_OWNERDRAW);
    if (!t.popup.empty()) {
      // The submenu is built first, since AppendMenu accepts a popup only if its handle is already
      // in the table.
      HMENU sub = build_menu(t.popup, false);
      AppendMenu(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), t.text);
    } else {
      AppendMenu(menu, flags, t.id, t.text);
    }
  }
  return menu;
}

}  // namespace platform

// == Public API =====================================================================
namespace win {

using namespace platform;

HMENU CreateMenu() { return new_menu(true); }

HMENU CreatePopupMenu() { return new_menu(false); }

// Destroys the submenus as well. An item in another menu that refers to this one is not removed.
BOOL DestroyMenu(HMENU menu) {
  if (find_menu(menu) == nullptr) return FALSE;
  destroy_menu(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return find_menu(menu) != nullptr ? TRUE : FALSE; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
  // MF_BYPOSITION is stripped so that -1 reaches the append case of insertion_point, whatever the
  // caller passed.
  return InsertMenu(menu, static_cast<UINT>(-1), (flags & ~MF_BYPOSITION) | MF_BYCOMMAND, item, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  Found at = insertion_point(menu, position, flags);
  if (at.menu == nullptr) return FALSE;
  // The item is prepared and checked in a local, so a failure on either test leaves the menu
  // untouched.
  MenuItem m;
  if (!item_from_flags(m, flags, item, text)) return FALSE;
  // A menu may not become its own submenu.
  if (m.submenu && popup_contains(m.submenu, at.menu->handle, 0)) return FALSE;
  at.menu->items.insert(at.menu->items.begin() + static_cast<std::ptrdiff_t>(at.index), std::move(m));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  Found f = find_item(menu, position, flags);
  if (f.menu == nullptr) return FALSE;
  MenuItem m;
  if (!item_from_flags(m, flags, item, text)) return FALSE;
  if (m.submenu && popup_contains(m.submenu, f.menu->handle, 0)) return FALSE;
  MenuItem& old = f.menu->items[f.index];
  HMENU old_sub = old.submenu;
  // The new item starts blank, so the check pictures are carried over from the old one. This must
  // happen before the old item is overwritten.
  m.checked_bitmap = old.checked_bitmap;
  m.unchecked_bitmap = old.unchecked_bitmap;
  old = std::move(m);
  // A replaced submenu is destroyed with everything below it, unless the new item uses the same
  // handle.
  if (old_sub && old_sub != old.submenu) destroy_menu(old_sub, 0);
  return TRUE;
}

// Takes out only the item. Its submenu stays alive under its own handle and can be attached again,
// whereas DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  Found f = find_item(menu, position, flags);
  if (f.menu == nullptr) return FALSE;
  f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Found f = find_item(menu, position, flags);
  if (f.menu == nullptr) return FALSE;
  // The submenu handle is read before the erase, after which the index refers to the following
  // item or to none.
  HMENU sub = f.menu->items[f.index].submenu;
  f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
  if (sub) destroy_menu(sub, 0);
  return TRUE;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL by_position, MENUITEMINFO* info) {
  if (info == nullptr) return FALSE;
  Found f = find_item(menu, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND);
  if (f.menu == nullptr) return FALSE;
  const MenuItem& m = f.menu->items[f.index];
  UINT mask = info->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = m.type;
  if (mask & MIIM_STATE) info->fState = m.state;
  if (mask & MIIM_ID) info->wID = m.id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = m.submenu;
  if (mask & MIIM_CHECKMARKS) {
    info->hbmpChecked = m.checked_bitmap;
    info->hbmpUnchecked = m.unchecked_bitmap;
  }
  if (mask & MIIM_DATA) info->dwItemData = m.data;
  // One field stores both kinds of bitmap. For an MFT_BITMAP item it is the item's content rather
  // than a picture beside the text, so null is reported here.
  if (mask & MIIM_BITMAP) info->hbmpItem = (m.type & MFT_BITMAP) ? nullptr : m.bitmap;
  if (mask & (MIIM_STRING | MIIM_TYPE)) {
    if (info->dwTypeData != nullptr && info->cch > 0) {
      // One byte of the buffer is kept for the terminator, which goes at the length left after
      // utf8::floor.
      std::size_t n = std::min<std::size_t>(m.text.size(), info->cch - 1);
      n = utf8::floor(m.text, n);
      m.text.copy(info->dwTypeData, n);
      info->dwTypeData[n] = '\0';
    }
    // Reports the full length without the terminator, even if the copy was cut or no buffer was
    // given. A 12-byte text read with cch 8 copies at most 7 bytes and returns 12, so a caller can
    // size its buffer and ask again.
    info->cch = static_cast<UINT>(m.text.size());
  }
  return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFO* info) {
  if (info == nullptr) return FALSE;
  Found f = find_item(menu, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND);
  if (f.menu == nullptr) return FALSE;
  UINT mask = info->fMask;
  // The new submenu is checked before any field is written, so a refused call changes nothing. A
  // null submenu passes and detaches the current one.
  if ((mask & MIIM_SUBMENU) && info->hSubMenu &&
      (find_menu(info->hSubMenu) == nullptr || popup_contains(info->hSubMenu, f.menu->handle, 0)))
    return FALSE;
  MenuItem& m = f.menu->items[f.index];
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) {
    m.type = info->fType;
    if ((mask & MIIM_TYPE) && (m.type & MFT_BITMAP))
      m.bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
  }
  if (mask & MIIM_STATE) m.state = info->fState;
  if (mask & MIIM_ID) m.id = info->wID;
  if (mask & MIIM_SUBMENU) m.submenu = info->hSubMenu;
  if (mask & MIIM_CHECKMARKS) {
    m.checked_bitmap = info->hbmpChecked;
    m.unchecked_bitmap = info->hbmpUnchecked;
  }
  if (mask & MIIM_DATA) m.data = info->dwItemData;
  if (mask & MIIM_BITMAP) m.bitmap = info->hbmpItem;
  // Must follow the type update above, because MIIM_TYPE means text only if the new type is not
  // bitmap, separator or owner-draw. MIIM_STRING sets the text regardless of type, and a null
  // pointer clears it.
  bool text_given = (mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(m.type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)));
  if (text_given) m.text = info->dwTypeData ? info->dwTypeData : "";
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Found f = find_item(menu, item, flags);
  if (f.menu == nullptr) return static_cast<DWORD>(-1);
  MenuItem& m = f.menu->items[f.index];
  // The previous check bit is returned, 0 or MF_CHECKED, so -1 can only mean that the item was not
  // found.
  DWORD old = m.state & MF_CHECKED;
  m.state = (m.state & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  Menu* m = find_menu(menu);
  if (m == nullptr) return FALSE;
  bool done = false;
  // Accepts the two ends of the range in either order.
  auto in_range = [&](UINT v) { return v >= std::min(first, last) && v <= std::max(first, last); };
  if (flags & MF_BYPOSITION) {
    if (!in_range(check) || check >= m->items.size()) return FALSE;
    for (UINT i = std::min(first, last); i <= std::max(first, last) && i < m->items.size(); ++i) {
      MenuItem& it = m->items[i];
      it.state &= ~MF_CHECKED;
      if (i == check) {
        it.state |= MF_CHECKED;
        it.type |= MFT_RADIOCHECK;
        done = true;
      }
    }
    return done ? TRUE : FALSE;
  }
  // By command, the group is taken from whichever menu directly holds the checked item, which may
  // be a submenu. With range 10 to 14 and check 12, its siblings 10, 11, 13 and 14 lose their
  // marks and 12 gains one.
  Found target = find_command(m, check, 0);
  if (target.menu == nullptr || !in_range(check)) return FALSE;
  for (MenuItem& it : target.menu->items) {
    // Popup items are passed over because their id is normally a submenu handle, not a command.
    if (it.submenu || it.separator() || !in_range(it.id)) continue;
    it.state &= ~MF_CHECKED;
    if (it.id == check) {
      it.state |= MF_CHECKED;
      it.type |= MFT_RADIOCHECK;
    }
  }
  return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Found f = find_item(menu, item, flags);
  // -1 marks a missing item, since 0 already means that the item was enabled.
  if (f.menu == nullptr) return -1;
  MenuItem& m = f.menu->items[f.index];
  BOOL old = static_cast<BOOL>(m.state & (MF_GRAYED | MF_DISABLED));
  m.state = (m.state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Found f = find_item(menu, item, flags);
  if (f.menu == nullptr) return static_cast<UINT>(-1);
  const MenuItem& m = f.menu->items[f.index];
  UINT state = m.state | m.type;
  if (m.submenu) {
    Menu* sub = find_menu(m.submenu);
    // The count is limited to 255 to fit one byte. An enabled popup with 3 items gives 0x310:
    // count 3 in the high byte and MF_POPUP, 0x10, in the low one. A submenu that no longer exists
    // counts as 0.
    UINT count = sub ? static_cast<UINT>(std::min<std::size_t>(sub->items.size(), 0xFF)) : 0;
    return (count << 8) | ((state | MF_POPUP) & 0xFF);
  }
  return state;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = find_menu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = find_menu(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return static_cast<UINT>(-1);
  const MenuItem& item = m->items[static_cast<std::size_t>(position)];
  // A popup has no command, so it gives -1 just like a bad position; GetSubMenu tells the two
  // apart.
  return item.submenu ? static_cast<UINT>(-1) : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = find_menu(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return nullptr;
  return m->items[static_cast<std::size_t>(position)].submenu;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  Found f = find_item(menu, item, flags);
  if (f.menu == nullptr) return 0;
  const std::string& text = f.menu->items[f.index].text;
  // Without a usable buffer the full length is returned. Otherwise the result is the number of
  // bytes copied, not counting the terminator.
  if (buffer == nullptr || size <= 0) return static_cast<int>(text.size());
  std::size_t n = utf8::floor(text, std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1)));
  text.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position) {
  Menu* m = find_menu(menu);
  if (m == nullptr) return FALSE;
  // At most one item in a menu is the default, so the old mark is cleared first. Item -1 stops
  // there and leaves no default.
  for (MenuItem& it : m->items) it.state &= ~MF_DEFAULT;
  if (item == static_cast<UINT>(-1)) return TRUE;
  Found f = find_item(menu, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND);
  // A search by command can end in a submenu, but only an item directly in this menu is accepted.
  if (f.menu != m) return FALSE;
  m->items[f.index].state |= MF_DEFAULT;
  return TRUE;
}

}  // namespace win
