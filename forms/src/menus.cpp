// Menu items and popup menus: the item tree, shortcuts and their texts,
// clicks, and opening a menu as the platform's popup menu.
#include <forms/application.h>
#include <forms/menus.h>

#include <win/menus.h>

#include <forms/form.h>
#include <forms/sysutils.h>

#include <algorithm>
#include <cctype>

namespace forms {

// -- Shortcuts -------------------------------------------------------------------------
TShortCut ShortCut(win::WORD key, TShiftState shift) {
  // The low byte holds the key and the flags are added on top; ShortCutToText and TextToShortCut
  // rely on the same split.
  TShortCut s = static_cast<TShortCut>(key & 0xFF);
  if (shift.Contains(ssShift)) s |= scShift;
  if (shift.Contains(ssCtrl)) s |= scCtrl;
  if (shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

namespace {

// One row pairs a virtual key with its spelling, used both for writing a shortcut and for reading
// one back.
struct KeyName {
  win::WORD key;
  const char* name;
};

// Only keys that key_name() cannot work out by itself need a row; digits, letters and the function
// keys are computed there.
constexpr KeyName kKeyNames[] = {
    {win::VK_BACK, "BkSp"},    {win::VK_TAB, "Tab"},     {win::VK_RETURN, "Enter"}, {win::VK_ESCAPE, "Esc"},
    {win::VK_SPACE, "Space"},  {win::VK_PRIOR, "PgUp"},  {win::VK_NEXT, "PgDn"},    {win::VK_END, "End"},
    {win::VK_HOME, "Home"},    {win::VK_LEFT, "Left"},   {win::VK_UP, "Up"},        {win::VK_RIGHT, "Right"},
    {win::VK_DOWN, "Down"},    {win::VK_INSERT, "Ins"},  {win::VK_DELETE, "Del"},   {win::VK_ADD, "Num +"},
    {win::VK_SUBTRACT, "Num -"},
};

// An empty result means the key has no name: ShortCutToText then gives no text at all, and
// TextToShortCut passes over the key. Digits and letters work as characters because their virtual
// key codes equal their ASCII codes. For a function key the offset counts from one, so VK_F1 + 4
// gives "F5".
std::string key_name(win::WORD key) {
  for (const KeyName& k : kKeyNames)
    if (k.key == key) return k.name;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= win::VK_F1 && key <= win::VK_F24) return "F" + std::to_string(key - win::VK_F1 + 1);
  return {};
}

}  // namespace

// Modifiers come out in a fixed order whatever order they were set in, as in "Shift+Ctrl+S".
// Modifiers without a named key give an empty string, not a dangling "Ctrl+".
std::string ShortCutToText(TShortCut s) {
  std::string name = key_name(static_cast<win::WORD>(s & 0xFF));
  if (name.empty()) return {};
  std::string out;
  if (s & scShift) out += "Shift+";
  if (s & scCtrl) out += "Ctrl+";
  if (s & scAlt) out += "Alt+";
  return out + name;
}

// Strips modifier prefixes in any order and without regard to case, then tries every key code
// until key_name() matches what is left. "ctrl+shift+f5" loses two prefixes, and "f5" matches the
// name "F5". Returns 0 when the remainder names no key, even if modifiers were read.
TShortCut TextToShortCut(std::string_view text) {
  TShortCut mods = 0;
  for (;;) {
    auto take = [&](std::string_view prefix, TShortCut flag) {
      // The strict comparison leaves at least one character for the key, so "Ctrl+" alone is not
      // consumed and ends as 0.
      if (text.size() > prefix.size() && SameText(text.substr(0, prefix.size()), prefix)) {
        text.remove_prefix(prefix.size());
        mods |= flag;
        return true;
      }
      return false;
    };
    if (!take("Shift+", scShift) && !take("Ctrl+", scCtrl) && !take("Alt+", scAlt)) break;
  }
  for (int key = 1; key < 256; ++key) {
    std::string name = key_name(static_cast<win::WORD>(key));
    if (!name.empty() && SameText(name, text)) return static_cast<TShortCut>(mods | key);
  }
  return 0;
}

// -- TMenuItem ------------------------------------------------------------------------------
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Children go first, then the item leaves its parent's list, so the parent never keeps a pointer
// to a destroyed item.
TMenuItem::~TMenuItem() {
  Clear();
  if (m_parent) m_parent->Remove(this);
}

// Created on first use; callers that only want to know whether there is a bitmap should ask
// has_bitmap(), which build_menu() does.
TBitmap* TMenuItem::Bitmap() {
  if (!m_bitmap) m_bitmap = std::make_unique<TBitmap>();
  return m_bitmap.get();
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(list_index_text(index));
  return m_items[static_cast<std::size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// Count() is a valid index here and appends, unlike in Items(). A null item is ignored before the
// index is checked.
void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  if (index < 0 || index > Count()) throw EListError(list_index_text(index));
  if (item->m_parent) item->m_parent->Remove(item);
  m_items.insert(m_items.begin() + index, item);
  item->m_parent = this;
}

// Detaches without destroying; an item that is not a direct child is left alone.
void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it == m_items.end()) return;
  m_items.erase(it);
  item->m_parent = nullptr;
}

// The item is only taken out of the menu and lives on with its owner. A bad index throws from
// Items().
void TMenuItem::Delete(int index) {
  TMenuItem* item = Items(index);
  Remove(item);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

// Deletes the children this item owns and merely detaches the others. Each child is popped and
// loses its parent before the delete, so its destructor does not call Remove() on the list being
// emptied.
void TMenuItem::Clear() {
  while (!m_items.empty()) {
    TMenuItem* item = m_items.back();
    m_items.pop_back();
    item->m_parent = nullptr;
    if (item->Owner() == this) delete item;
  }
}

// Depth first, an item before its own sub-items, and the first match wins. A hidden item hides its
// whole branch, but a disabled one is still returned; Click() is what keeps it from acting.
TMenuItem* TMenuItem::find_shortcut(TShortCut shortcut) {
  for (TMenuItem* item : m_items) {
    if (!item->m_visible) continue;
    if (item->m_shortcut != 0 && item->m_shortcut == shortcut) return item;
    if (TMenuItem* sub = item->find_shortcut(shortcut)) return sub;
  }
  return nullptr;
}

void TMenuItem::Click() {
  if (m_enabled && OnClick) OnClick(this);
}

// -- TPopupMenu -------------------------------------------------------------------------------
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), m_items(std::make_unique<TMenuItem>(nullptr)) {}

// The root item goes with the menu, and its Clear() decides which items are deleted and which only
// detached.
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == m_popup_component) m_popup_component = nullptr;
  // While the menu is open, every removed component is noted, since the chosen item is known only
  // after tracking ends. Popup() compares these pointers and does not follow them.
  if (m_open) m_gone.push_back(component);
}

void TPopupMenu::set_popup_component(TControl* c) {
  // Links stay until either side goes: one link may serve several pointers.
  m_popup_component = c;
  if (c) FreeNotification(c);
}

TMenuItem* TPopupMenu::FindShortCut(TShortCut shortcut) {
  if (shortcut == 0) return nullptr;
  return m_items->find_shortcut(shortcut);
}

namespace {

// Builds the platform menu of `item`'s visible sub-items; `ids` maps the
// command numbers given out (from 1) back to the items.
win::HMENU build_menu(TMenuItem* item, std::vector<TMenuItem*>& ids) {
  // Only items without sub-items get a number, and the recursion shares `ids`, so numbers are
  // unique across the whole tree. For Open, a line, Recent (A, B) and Exit, the numbers are Open
  // 1, A 2, B 3 and Exit 4. Zero stays free because TrackPopupMenu returns it for a cancelled
  // menu.
  win::HMENU menu = win::CreatePopupMenu();
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* sub = item->Items(i);
    if (!sub->Visible()) continue;
    if (sub->IsLine()) {
      win::AppendMenu(menu, win::MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::string text = sub->Caption();
    std::string shortcut = ShortCutToText(sub->ShortCut());
    if (!shortcut.empty()) text += "\t" + shortcut;
    win::UINT flags = win::MF_STRING;
    if (sub->Checked()) flags |= win::MF_CHECKED;
    if (!sub->Enabled()) flags |= win::MF_GRAYED;
    if (sub->Count() > 0) {
      win::HMENU popup = build_menu(sub, ids);
      win::AppendMenu(menu, flags | win::MF_POPUP, reinterpret_cast<win::UINT_PTR>(popup), text.c_str());
      continue;
    }
    ids.push_back(sub);
    win::UINT id = static_cast<win::UINT>(ids.size());
    win::AppendMenu(menu, flags, id, text.c_str());
    if (sub->Default()) win::SetMenuDefaultItem(menu, id, win::FALSE);
    if (sub->has_bitmap()) {
      win::MENUITEMINFO info;
      info.fMask = win::MIIM_BITMAP;
      info.hbmpItem = sub->Bitmap()->Handle();
      win::SetMenuItemInfo(menu, id, win::FALSE, &info);
    }
  }
  return menu;
}

}  // namespace

void TPopupMenu::Popup(int x, int y) {
  if (m_open) return;  // one at a time
  // Runs before the menu is built, so the handler can still add, hide or disable items.
  if (OnPopup) OnPopup(this);
  std::vector<TMenuItem*> ids;
  win::HMENU menu = build_menu(m_items.get(), ids);
  // The menu's messages go to the form of the control it was opened on.
  win::HWND owner = nullptr;
  if (m_popup_component)
    if (TCustomForm* f = m_popup_component->ParentForm()) owner = f->Handle();
  if (!owner && Application) owner = Application->Handle();
  // TPM_RETURNCMD makes the call return the chosen number instead of sending WM_COMMAND to the
  // owner.
  win::UINT flags = win::TPM_RETURNCMD | win::TPM_RIGHTBUTTON;
  switch (m_alignment) {
    case TPopupAlignment::paLeft: flags |= win::TPM_LEFTALIGN; break;
    case TPopupAlignment::paRight: flags |= win::TPM_RIGHTALIGN; break;
    case TPopupAlignment::paCenter: flags |= win::TPM_CENTERALIGN; break;
  }
  // Must be set before tracking starts, because Notification() records removed items only while it
  // is set.
  m_open = menu;
  m_open_owner = owner;
  // Items destroyed while the menu is open (by a timer's handler) must not
  // be clicked afterwards: remember who is gone.
  for (TMenuItem* item : ids) FreeNotification(item);
  m_gone.clear();
  auto id = static_cast<win::UINT>(win::TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr));
  m_open = nullptr;
  m_open_owner = nullptr;
  // Destroys the submenus too, as they are attached to this menu.
  win::DestroyMenu(menu);
  // Zero means nothing was chosen; other numbers are one above their index in `ids`.
  if (id == 0 || id > ids.size()) return;
  TMenuItem* chosen = ids[id - 1];
  if (std::find(m_gone.begin(), m_gone.end(), chosen) != m_gone.end()) return;
  // Click() checks Enabled again, so an item disabled while the menu was open does nothing.
  chosen->Click();
}

}  // namespace forms
