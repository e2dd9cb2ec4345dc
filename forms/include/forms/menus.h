// Popup menus: items with "&" captions, shortcuts, check marks, enabled
// state, pictures and click events; opened by a right click on every control
// that carries the menu (or on a child that has none of its own). An open
// menu is the platform's popup menu, built from the items each time it opens.
//
// A shortcut acts while the focus is in a control that carries the menu or
// in a child of one (see controls.h for the order keys take). A disabled
// item's shortcut is still taken, and does nothing.
#pragma once

#include <forms/classes.h>
#include <forms/controls.h>
#include <forms/graphics.h>

#include <memory>
#include <string>
#include <vector>

namespace forms {

// A key with its modifiers: the virtual-key code in the low byte.
using TShortCut = win::WORD;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(win::WORD key, TShiftState shift);
// "Ctrl+T", "Del", "Ins", "Shift+F10" ... and back; "" and 0 for none.
std::string ShortCutToText(TShortCut shortcut);
TShortCut TextToShortCut(std::string_view text);

class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const std::string& Caption() const { return m_caption; }
  void SetCaption(std::string_view caption) { m_caption = std::string(caption); }
  bool IsLine() const { return m_caption == "-"; }
  bool Checked() const { return m_checked; }
  void SetChecked(bool on) { m_checked = on; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool on) { m_enabled = on; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool on) { m_visible = on; }
  bool Default() const { return m_default; }
  void SetDefault(bool on) { m_default = on; }
  TShortCut ShortCut() const { return m_shortcut; }
  void SetShortCut(TShortCut shortcut) { m_shortcut = shortcut; }
  const std::string& Hint() const { return m_hint; }
  void SetHint(std::string_view hint) { m_hint = std::string(hint); }
  // The item's picture, shown left of the caption; its bottom-left pixel's
  // colour is transparent.
  TBitmap* Bitmap();
  bool has_bitmap() const { return m_bitmap && !m_bitmap->Empty(); }

  int Count() const { return static_cast<int>(m_items.size()); }
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return m_parent; }
  // The item becomes a sub-item of this one (it keeps its owner).
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  void Delete(int index);
  int IndexOf(const TMenuItem* item) const;
  void Clear();  // destroys the sub-items this item owns, detaches the rest
  TMenuItem* find_shortcut(TShortCut shortcut);

  // Runs OnClick when the item is enabled.
  virtual void Click();

  TNotifyEvent OnClick;

private:
  std::string m_caption;
  bool m_checked = false;
  bool m_enabled = true;
  bool m_visible = true;
  bool m_default = false;
  TShortCut m_shortcut = 0;
  std::string m_hint;
  std::unique_ptr<TBitmap> m_bitmap;
  std::vector<TMenuItem*> m_items;
  TMenuItem* m_parent = nullptr;
};

enum class TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TComponent {
public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // The menu's top item; its sub-items are the menu.
  TMenuItem* Items() { return m_items.get(); }
  bool AutoPopup() const { return m_auto_popup; }
  void SetAutoPopup(bool on) { m_auto_popup = on; }
  TPopupAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TPopupAlignment a) { m_alignment = a; }
  // The control that was right-clicked to open the menu.
  TControl* PopupComponent() const { return m_popup_component; }
  void set_popup_component(TControl* c);

  // Opens the menu at a screen point and tracks it until the user chooses
  // an item (whose OnClick then runs) or cancels. OnPopup runs first.
  virtual void Popup(int x, int y);
  // The visible item with that shortcut, in the menu or its sub-menus.
  TMenuItem* FindShortCut(TShortCut shortcut);
  // Runs the item with the shortcut; true when the menu had one.

  TNotifyEvent OnPopup;

  // While the menu is open: the platform menu being tracked and the window
  // that owns it (GetMenuItemRect finds its items); null otherwise.
  win::HMENU open_handle() const { return m_open; }
  win::HWND open_owner() const { return m_open_owner; }

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  std::unique_ptr<TMenuItem> m_items;
  bool m_auto_popup = true;
  TPopupAlignment m_alignment = TPopupAlignment::paLeft;
  TControl* m_popup_component = nullptr;
  win::HMENU m_open = nullptr;
  win::HWND m_open_owner = nullptr;
  std::vector<TComponent*> m_gone;  // items destroyed while the menu was open
};

}  // namespace forms
