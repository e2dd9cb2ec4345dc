// TRxTrayIcon: the program's icon in the notification area, with a hint,
// a context menu, mouse events and an animation through a list of icons.
//
// While Active the icon shows Icon, or, when Animated and the list holds
// icons, one list icon after the other, each for Interval milliseconds.
// A button released over the icon runs OnClick (whichever button it was;
// for the right button the PopupMenu, if any, opens first), a double click
// runs OnDblClick. Show and Hide set Active; destroying the component
// removes the icon. TRxPopupMenu, the pack's menu, is declared here too.
#pragma once

#include <forms/classes.h>
#include <forms/controls.h>
#include <forms/graphics.h>
#include <forms/menus.h>

#include <vector>

namespace forms {

// The component pack's popup menu: the form library's popup menu (items
// with pictures, shortcuts and check marks) under the pack's name, as the
// panel, its frame and the tray icon share it.
class TRxPopupMenu : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
};

// An ordered list of icons (copies).
class TIconList : public TObject {
public:
  int Count() const { return static_cast<int>(m_icons.size()); }
  // Raises EListError outside the list.
  TIcon* Icons(int index);
  int Add(const TIcon& icon);
  void Delete(int index);
  void Clear();
  TNotifyEvent OnChange;

private:
  void changed() { if (OnChange) OnChange(this); }
  std::vector<TIcon> m_icons;
};

class TRxTrayIcon : public TComponent {
public:
  explicit TRxTrayIcon(TComponent* AOwner);
  ~TRxTrayIcon() override;

  TIcon* Icon() { return &m_icon; }
  void SetIcon(const TIcon& icon);
  TIconList* Icons() { return &m_icons; }
  void SetAnimated(bool on);
  // Milliseconds each animation frame shows (at least 1).
  int Interval() const { return m_interval; }
  void SetInterval(int ms);
  // The tooltip; the notification area shows at most 63 bytes of it.
  const std::string& Hint() const { return m_hint; }
  void SetHint(std::string_view hint);
  TPopupMenu* PopupMenu() const { return m_popup; }
  void SetPopupMenu(TPopupMenu* menu);
  bool Active() const { return m_active; }
  void SetActive(bool on);
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }

  TMouseEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // The window that gets the notification area's messages.
  win::HWND handle() const { return m_window; }

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  friend win::LRESULT tray_window_proc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
  void ensure_window();
  void update(bool add);
  void restart_animation();
  void next_frame();
  void mouse(win::UINT msg);
  win::HICON current_icon() const;

  TIcon m_icon;
  TIconList m_icons;
  bool m_animated = false;
  int m_interval = 150;
  int m_frame = 0;
  std::string m_hint;
  TPopupMenu* m_popup = nullptr;
  bool m_active = false;
  bool m_added = false;
  win::HWND m_window = nullptr;
  win::HICON m_shown = nullptr;
};

}  // namespace forms
