// TWinControl: the window behind a control (its creation, the one window
// procedure of every control window, and the message switch), painting
// with graphic children, mouse routing, cursors, focus, keys and tab order.
//
// Index: 1. window class and procedure  2. creation and lifetime
// 3. children, bounds, layout  4. the message switch  5. painting
// 6. mouse and cursor  7. focus and keys
#include <forms/application.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menus.h>

#include <win/dialogs.h>

#include <algorithm>
#include <unordered_map>

namespace forms {

namespace {

// == 1. Window class and procedure ===============================================
TWinControl* g_creating = nullptr;  // the control whose window CreateWindowEx is making

// The system class's procedure of each class built on one, by class name:
// a window whose control is gone still ends through it.
std::unordered_map<std::string, win::WNDPROC>& system_procs() {
  static std::unordered_map<std::string, win::WNDPROC> procs;
  return procs;
}

win::LRESULT orphan_proc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  char name[256];
  if (win::GetClassName(hwnd, name, sizeof name) > 0) {
    auto it = system_procs().find(name);
    if (it != system_procs().end()) return win::CallWindowProc(it->second, hwnd, msg, wp, lp);
  }
  return win::DefWindowProc(hwnd, msg, wp, lp);
}

win::LRESULT CALLBACK control_proc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  TWinControl* c = TWinControl::from_handle(hwnd);
  if (c == nullptr && g_creating != nullptr) {
    // The first message of a window being made (before CreateWindowEx returns).
    c = g_creating;
    g_creating = nullptr;
    c->attach_handle(hwnd);
  }
  if (c == nullptr) return orphan_proc(hwnd, msg, wp, lp);
  TMessage m{msg, wp, lp, 0};
  try {
    c->WndProc(m);
  } catch (const std::exception& e) {
    Application->HandleException(c, e);
  }
  if (msg == win::WM_NCDESTROY) {
    if (TWinControl* still = TWinControl::from_handle(hwnd)) still->window_destroyed();
  }
  return m.Result;
}

// Registers the control's window class once; returns the system class's
// window procedure for a control built on one (null otherwise).
win::WNDPROC ensure_class(const TCreateParams& p) {
  win::WNDCLASS system;
  const bool on_system = !p.SystemClassName.empty();
  if (on_system && !win::GetClassInfo(nullptr, p.SystemClassName.c_str(), &system))
    throw EInvalidOperation("No window class " + p.SystemClassName);
  win::WNDCLASS existing;
  if (win::GetClassInfo(nullptr, p.WinClassName.c_str(), &existing)) return on_system ? system.lpfnWndProc : nullptr;
  win::WNDCLASS wc;
  if (on_system) {
    // A copy of the system class that runs through the one window procedure.
    wc = system;
  } else {
    wc.style = p.ClassStyle;
    wc.hCursor = cursor_handle(p.ClassCursor);
    wc.hbrBackground = nullptr;  // controls erase with their own colour
  }
  wc.lpfnWndProc = control_proc;
  wc.lpszClassName = p.WinClassName.c_str();
  win::RegisterClass(&wc);
  if (!on_system) return nullptr;
  system_procs()[p.WinClassName] = system.lpfnWndProc;
  return system.lpfnWndProc;
}

}  // namespace

TWinControl* TWinControl::from_handle(win::HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  win::WNDCLASS wc;
  char name[256];  // a form's class is named after its C++ class, which may be long
  if (win::GetClassName(hwnd, name, sizeof name) == 0) return nullptr;
  // Other windows may store something else in their user data. Only a class that runs control_proc
  // is known to hold a TWinControl there, or zero before attaching and after detaching.
  if (!win::GetClassInfo(nullptr, name, &wc) || wc.lpfnWndProc != control_proc) return nullptr;
  return reinterpret_cast<TWinControl*>(win::GetWindowLongPtr(hwnd, win::GWLP_USERDATA));
}

void TWinControl::attach_handle(win::HWND hwnd) {
  m_handle = hwnd;
  win::SetWindowLongPtr(hwnd, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
}

// Cuts the link in both directions without destroying the window itself. The mouse pointers go
// too, since capture and hover mean nothing without a window.
void TWinControl::window_destroyed() {
  if (m_handle) win::SetWindowLongPtr(m_handle, win::GWLP_USERDATA, 0);
  m_handle = nullptr;
  m_mouse_control = nullptr;
  m_hover_control = nullptr;
}

// == 2. Creation and lifetime ==========================================================
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // m_destroying is already set, so children that leave now make remove_control skip repainting
  // and the form's bookkeeping, and create_handle makes no new window.
  m_destroying = true;
  // Owned controls (a form's) go first, while this control is whole.
  destroy_components();
  // Controls still in the list belong to other owners and outlive this one; they must not keep a
  // pointer to it.
  for (TControl* c : std::vector<TControl*>(m_controls)) c->m_parent = nullptr;
  m_controls.clear();
  if (m_handle) {
    win::HWND h = m_handle;
    window_destroyed();  // the window's last messages no longer reach this object
    win::DestroyWindow(h);
  }
}

void TWinControl::CreateParams(TCreateParams& p) {
  p.Caption = m_text;
  // Clipping the child windows keeps this control's painting from running over them.
  p.Style = win::WS_CHILD | win::WS_CLIPCHILDREN | win::WS_CLIPSIBLINGS;
  if (m_visible) p.Style |= win::WS_VISIBLE;
  if (!m_enabled) p.Style |= win::WS_DISABLED;
  if (m_tab_stop) p.Style |= win::WS_TABSTOP;
  p.ExStyle = 0;
  p.X = m_left;
  p.Y = m_top;
  p.Width = m_width;
  p.Height = m_height;
  p.WndParent = nullptr;  // CreateWnd puts the parent's (or the owner's) window here
  // Without CS_DBLCLKS the system sends a second button-down instead of the double-click messages
  // that WndProc routes.
  p.ClassStyle = win::CS_DBLCLKS;
  p.WinClassName = m_class_name;
}

win::HWND TWinControl::Handle() {
  if (!m_handle) create_handle();
  return m_handle;
}

// Makes the windows from the top down: the parent's, this one, then those of the windowed
// children. handle_created therefore runs when the whole subtree has its windows. Calling it with
// a window in place does nothing.
void TWinControl::create_handle() {
  if (m_handle || m_destroying) return;
  if (m_parent) m_parent->Handle();  // the parent's window first; it makes ours too
  if (m_handle) return;
  CreateWnd();
  // The loop runs over a copy, since creating a child may change m_controls.
  for (TControl* c : std::vector<TControl*>(m_controls))
    if (c->is_windowed()) static_cast<TWinControl*>(c)->create_handle();
  handle_created();
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  if (p.WinClassName.empty()) p.WinClassName = "TWinControl";
  if (!p.WndParent) p.WndParent = default_window_parent();
  m_class_cursor = p.ClassCursor;
  m_default_proc = ensure_class(p);
  // A top-level window's client area is what its controls are laid out in.
  const TRect want = m_parent ? TRect{} : ClientRect();
  g_creating = this;
  win::HWND h = win::CreateWindowEx(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y,
                                    p.Width, p.Height, p.WndParent, nullptr, nullptr, this);
  g_creating = nullptr;
  if (!h) throw EInvalidOperation("Cannot create the window of " + (Name().empty() ? m_class_name : Name()));
  if (!m_handle) attach_handle(h);
  // Take the bounds the system gave (a form's may differ from the ones asked for).
  win::RECT r;
  win::GetWindowRect(h, &r);
  if (m_parent && m_parent->m_handle) {
    win::POINT tl{r.left, r.top};
    win::ScreenToClient(m_parent->m_handle, &tl);
    r = win::RECT{tl.x, tl.y, tl.x + (r.right - r.left), tl.y + (r.bottom - r.top)};
  }
  m_left = r.left;
  m_top = r.top;
  m_width = r.right - r.left;
  m_height = r.bottom - r.top;
  // The system may frame it other than the nominal allowance (a window
  // manager's frame learned from an earlier window): the client area keeps
  // its size and the window grows or shrinks around it.
  if (!m_parent) {
    win::RECT c{};
    win::GetClientRect(h, &c);
    const int dw = want.Width() - c.right, dh = want.Height() - c.bottom;
    if (dw != 0 || dh != 0) {
      win::SetWindowPos(h, nullptr, 0, 0, m_width + dw, m_height + dh,
                        win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
      win::GetWindowRect(h, &r);
      m_width = r.right - r.left;
      m_height = r.bottom - r.top;
    }
  }
  win::SendMessage(h, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(m_font.Handle()), 0);
}

win::HWND TWinControl::default_window_parent() { return m_parent ? m_parent->Handle() : nullptr; }

// Unlinks this control and all windowed controls below it before DestroyWindow, so the windows'
// closing messages reach none of them. The controls keep their bounds and text, from which
// create_handle can build the windows again.
void TWinControl::DestroyWnd() {
  if (!m_handle) return;
  win::HWND h = m_handle;
  // The children's windows go with ours.
  std::vector<TWinControl*> stack{this};
  while (!stack.empty()) {
    TWinControl* w = stack.back();
    stack.pop_back();
    w->window_destroyed();
    for (TControl* c : w->m_controls)
      if (c->is_windowed()) stack.push_back(static_cast<TWinControl*>(c));
  }
  win::DestroyWindow(h);
}

// Used when something that is fixed at creation changes: the new window takes its styles from a
// fresh CreateParams call. With no window there is nothing to do, as the later creation picks the
// change up.
void TWinControl::RecreateWnd() {
  if (!m_handle) return;
  DestroyWnd();
  create_handle();
}

// == 3. Children, bounds, layout ==========================================================
TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw EListError(list_index_text(index));
  return m_controls[static_cast<std::size_t>(index)];
}

// Expects c to be in no other parent's list, since it is not taken out of one here. If this
// control has no window yet, the child's waits until create_handle walks the list.
void TWinControl::insert_control(TControl* c) {
  m_controls.push_back(c);
  c->m_parent = this;
  if (c->is_windowed()) {
    auto* w = static_cast<TWinControl*>(c);
    if (m_handle) w->create_handle();
  } else {
    c->Invalidate();
  }
}

void TWinControl::remove_control(TControl* c) {
  // These pointers are dropped first so that no later mouse message goes to a control that has
  // left.
  if (m_mouse_control == c) m_mouse_control = nullptr;
  if (m_hover_control == c) m_hover_control = nullptr;
  // The repaint is asked for while c still has its parent, and the form hears of a windowed
  // control before its window is gone.
  if (!m_destroying) c->Invalidate();
  std::erase(m_controls, c);
  c->m_parent = nullptr;
  if (c->is_windowed()) {
    auto* w = static_cast<TWinControl*>(c);
    if (!m_destroying) {
      if (TCustomForm* f = ParentForm()) f->control_removed(w);
    }
    if (w->m_handle) w->DestroyWnd();
  }
}

TRect TWinControl::ClientRect() const {
  if (m_handle) {
    win::RECT r;
    win::GetClientRect(m_handle, &r);
    return TRect::from_rect(r);
  }
  // No window yet: the window's frame as its style would have it.
  TCreateParams p;
  const_cast<TWinControl*>(this)->CreateParams(p);
  win::RECT r{0, 0, 0, 0};
  // Adjusting an empty rectangle gives just the frame: with 2 pixels on each side r becomes -2,
  // -2, 2, 2, and a width of 150 leaves 146. Controls can thus be laid out before their windows
  // exist.
  win::AdjustWindowRectEx(&r, p.Style, win::FALSE, p.ExStyle);
  return Rect(0, 0, std::max(0, m_width - (r.right - r.left)), std::max(0, m_height - (r.bottom - r.top)));
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
}

// Moves the control in one of two ways. With a window the system is asked and the members change
// when its message comes back, which happens inside SetWindowPos; without one they are set here
// and the same follow-up calls are made. Unchanged bounds return at once, which also ends chains
// of layout calls.
void TWinControl::apply_bounds(int left, int top, int width, int height) {
  bool sized = width != m_width || height != m_height;
  if (left == m_left && top == m_top && !sized) return;
  if (m_handle) {
    // WM_WINDOWPOSCHANGED brings the new bounds back (see wm_windowposchanged).
    win::SetWindowPos(m_handle, nullptr, left, top, width, height, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    return;
  }
  m_left = left;
  m_top = top;
  m_width = width;
  m_height = height;
  bounds_changed(true, sized);
  if (sized) realign();
}

// Places the children in list order, so order matters. In 200 by 100, a top child of height 20
// leaves 200 by 80; a left child of width 50 then gets 0, 20, 50, 80, and a client child the
// remaining 150 by 80. A client child does not shrink the room, so aligned children after it would
// overlap it.
void TWinControl::realign() {
  TRect client = ClientRect();
  TPoint size{client.Width(), client.Height()};
  // Aligned children take their strips first, then the anchored ones follow.
  TRect room = client;
  for (TControl* c : std::vector<TControl*>(m_controls)) {
    if (c->m_align == TAlign::alNone || !c->m_visible) continue;
    c->m_anchoring = true;
    switch (c->m_align) {
      case TAlign::alTop:
        c->apply_bounds(room.Left, room.Top, room.Width(), c->m_height);
        // The height is read again after apply_bounds, because the child may have ended up with
        // another size than the one asked for.
        room.Top += c->m_height;
        break;
      case TAlign::alBottom:
        c->apply_bounds(room.Left, room.Bottom - c->m_height, room.Width(), c->m_height);
        room.Bottom -= c->m_height;
        break;
      case TAlign::alLeft:
        c->apply_bounds(room.Left, room.Top, c->m_width, room.Height());
        room.Left += c->m_width;
        break;
      case TAlign::alRight:
        c->apply_bounds(room.Right - c->m_width, room.Top, c->m_width, room.Height());
        room.Right -= c->m_width;
        break;
      case TAlign::alClient:
        c->apply_bounds(room.Left, room.Top, room.Width(), room.Height());
        break;
      case TAlign::alNone:
        break;
    }
    c->m_anchoring = false;
  }
  for (TControl* c : std::vector<TControl*>(m_controls)) c->apply_anchors(size);
}

void TWinControl::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  if (m_handle) win::ShowWindow(m_handle, visible ? win::SW_SHOWNA : win::SW_HIDE);
  // realign skips hidden children, so an aligned control gives up its strip when hidden and takes
  // it back when shown.
  if (m_parent && m_align != TAlign::alNone) m_parent->realign();
  visible_changed();
  if (!visible) {
    if (TCustomForm* f = ParentForm()) f->control_hidden(this);
  }
}

void TWinControl::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (m_handle) win::EnableWindow(m_handle, enabled ? win::TRUE : win::FALSE);
  enabled_changed();
}

void TWinControl::enabled_changed() { Invalidate(); }

void TWinControl::SetText(std::string_view text) {
  if (text == m_text) return;
  m_text = std::string(text);
  if (m_handle) win::SetWindowText(m_handle, m_text.c_str());
  text_changed();
}

void TWinControl::font_changed() {
  // The last argument asks the window to redraw, unlike in CreateWnd, where the window is new.
  if (m_handle) win::SendMessage(m_handle, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(m_font.Handle()), 1);
  Invalidate();
}

void TWinControl::color_changed() {
  Invalidate();
  // Children are told of the new colour here and decide in parent_color_changed what to do with
  // it.
  for (TControl* c : m_controls) c->parent_color_changed(m_color);
}

// Computes the rank among the windowed siblings instead of returning the stored number. Negative
// orders sort last and equal ones keep their list order: stored 2, -1, 0 read as 1, 2, 0. Without
// a parent the result is -1.
int TWinControl::TabOrder() const {
  if (!m_parent) return -1;
  int n = 0;
  std::vector<const TWinControl*> order;
  for (TControl* c : m_parent->m_controls)
    if (c->is_windowed()) order.push_back(static_cast<const TWinControl*>(c));
  std::stable_sort(order.begin(), order.end(), [](const TWinControl* a, const TWinControl* b) {
    int ta = a->m_tab_order < 0 ? 1 << 30 : a->m_tab_order, tb = b->m_tab_order < 0 ? 1 << 30 : b->m_tab_order;
    return ta < tb;
  });
  for (const TWinControl* w : order) {
    if (w == this) return n;
    ++n;
  }
  return -1;
}

// Siblings are not renumbered, so the value read back can differ: with stored orders 5 and 0,
// TabOrder gives 1 and 0.
void TWinControl::SetTabOrder(int order) { m_tab_order = order; }

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool check_tab_stop) const {
  // Every focusable window control below this one, depth first, in tab order.
  std::vector<TWinControl*> all;
  std::vector<const TWinControl*> stack{this};
  auto children = [](const TWinControl* w) {
    std::vector<TWinControl*> list;
    for (TControl* c : w->m_controls)
      if (c->is_windowed()) list.push_back(static_cast<TWinControl*>(c));
    std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    return list;
  };
  std::function<void(const TWinControl*)> walk = [&](const TWinControl* w) {
    for (TWinControl* c : children(w)) {
      all.push_back(c);
      walk(c);
    }
  };
  walk(this);
  if (all.empty()) return nullptr;
  auto it = std::find(all.begin(), all.end(), current);
  // An unknown or null current starts just outside the list. Among three controls, forward starts
  // at 2 so that the first step lands on 0, and backward starts at 0 so that it lands on 2.
  std::size_t start = it == all.end() ? (forward ? all.size() - 1 : 0) : static_cast<std::size_t>(it - all.begin());
  // The last step comes round to the start itself, so a current control that is the sole candidate
  // is returned.
  for (std::size_t step = 1; step <= all.size(); ++step) {
    std::size_t i = forward ? (start + step) % all.size() : (start + all.size() - step % all.size()) % all.size();
    TWinControl* c = all[i];
    if (c->CanFocus() && (!check_tab_stop || c->tab_stop_now())) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool check_tab_stop) {
  if (TWinControl* next = FindNextControl(current, forward, check_tab_stop)) next->SetFocus();
}

// == 4. The message switch ===================================================================
void TWinControl::DefaultHandler(TMessage& m) {
  if (!m_handle || (m.Msg >= CN_BASE && m.Msg < CN_BASE + 0x400)) {
    m.Result = 0;
  } else if (m_default_proc) {
    m.Result = win::CallWindowProc(m_default_proc, m_handle, m.Msg, m.WParam, m.LParam);
  } else {
    m.Result = win::DefWindowProc(m_handle, m.Msg, m.WParam, m.LParam);
  }
}

win::LRESULT TWinControl::send(win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
  return win::SendMessage(Handle(), msg, wparam, lparam);
}

bool TWinControl::reflect(TMessage& m) {
  win::HWND from = nullptr;
  if (m.Msg == win::WM_DRAWITEM) {
    if (m.LParam) from = reinterpret_cast<const win::DRAWITEMSTRUCT*>(m.LParam)->hwndItem;
  } else {
    from = reinterpret_cast<win::HWND>(m.LParam);
  }
  // Only a child of this window tells it something.
  if (from == nullptr || from == m_handle || win::GetParent(from) != m_handle) return false;
  TWinControl* child = from_handle(from);
  if (!child) return false;
  m.Result = child->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
  return true;
}

win::HBRUSH TWinControl::control_colors(win::HDC dc) {
  win::SetTextColor(dc, ColorToRGB(m_font.Color()));
  win::SetBkColor(dc, ColorToRGB(m_color));
  m_control_brush.SetColor(m_color);
  return m_control_brush.Handle();
}

void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case win::WM_PAINT: wm_paint(m); return;
    case win::WM_ERASEBKGND:
      if (m_default_proc) DefaultHandler(m);
      else m.Result = erase_background(reinterpret_cast<win::HDC>(m.WParam)) ? 1 : 0;
      return;
    case win::WM_SETCURSOR: wm_setcursor(m); return;
    case win::WM_MOUSEMOVE:
    case win::WM_LBUTTONDOWN: case win::WM_LBUTTONUP: case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN: case win::WM_RBUTTONUP: case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDOWN: case win::WM_MBUTTONUP: case win::WM_MBUTTONDBLCLK:
      wm_mouse(m);
      return;
    case win::WM_CONTEXTMENU: wm_contextmenu(m); return;
    case win::WM_KEYDOWN: case win::WM_SYSKEYDOWN: wm_keydown(m); return;
    case win::WM_KEYUP: case win::WM_SYSKEYUP: wm_keyup(m); return;
    case win::WM_CHAR: wm_char(m); return;
    case win::WM_SYSCHAR:
      // Alt and a mnemonic presses the control that carries it.
      if (TCustomForm* form = ParentForm(); form && form->mnemonic_pressed(static_cast<TKeyChar>(m.WParam))) {
        m.Result = 0;
        return;
      }
      DefaultHandler(m);
      return;
    case win::WM_SETFOCUS: wm_setfocus(m); return;
    case win::WM_KILLFOCUS: wm_killfocus(m); return;
    case win::WM_WINDOWPOSCHANGED: wm_windowposchanged(m); return;
    case win::WM_CANCELMODE:
      m_mouse_control = nullptr;
      DefaultHandler(m);
      return;
    case win::WM_COMMAND: case win::WM_DRAWITEM:
    case win::WM_CTLCOLOREDIT: case win::WM_CTLCOLORLISTBOX: case win::WM_CTLCOLORBTN: case win::WM_CTLCOLORSTATIC:
      if (!reflect(m)) DefaultHandler(m);
      return;
    case CN_CTLCOLOREDIT: case CN_CTLCOLORLISTBOX: case CN_CTLCOLORBTN: case CN_CTLCOLORSTATIC:
      m.Result = reinterpret_cast<win::LRESULT>(control_colors(reinterpret_cast<win::HDC>(m.WParam)));
      return;
  }
  DefaultHandler(m);
}

// Brings the members in line with the real window, whether apply_bounds, the user or the system
// moved it. The old members are compared before being overwritten, so bounds_changed hears of real
// differences alone.
void TWinControl::wm_windowposchanged(TMessage& m) {
  DefaultHandler(m);  // WM_MOVE and WM_SIZE
  // The messages sent by the default handling can run code that destroys the window.
  if (!m_handle) return;
  win::RECT r;
  win::GetWindowRect(m_handle, &r);
  if (m_parent && m_parent->m_handle) {
    win::POINT tl{r.left, r.top};
    win::ScreenToClient(m_parent->m_handle, &tl);
    r = win::RECT{tl.x, tl.y, tl.x + (r.right - r.left), tl.y + (r.bottom - r.top)};
  }
  bool moved = r.left != m_left || r.top != m_top;
  bool sized = (r.right - r.left) != m_width || (r.bottom - r.top) != m_height;
  m_left = r.left;
  m_top = r.top;
  m_width = r.right - r.left;
  m_height = r.bottom - r.top;
  if (moved || sized) bounds_changed(moved, sized);
  if (sized) realign();
}

// == 5. Painting ===================================================================================
bool TWinControl::erase_background(win::HDC dc) {
  // A false result tells the system that the background is still not erased.
  if (m_color == clNone) return false;
  win::RECT r;
  win::GetClientRect(m_handle, &r);
  win::HBRUSH b = win::CreateSolidBrush(ColorToRGB(m_color));
  win::FillRect(dc, &r, b);
  win::DeleteObject(b);
  return true;
}

void TWinControl::wm_paint(TMessage& m) {
  if (m_default_proc) {
    DefaultHandler(m);  // the system class paints its control
    return;
  }
  win::PAINTSTRUCT ps;
  win::HDC dc = win::BeginPaint(m_handle, &ps);
  if (!dc) return;
  try {
    paint_window(dc);
    paint_controls(dc, TRect::from_rect(ps.rcPaint));
  } catch (...) {
    win::EndPaint(m_handle, &ps);
    throw;
  }
  win::EndPaint(m_handle, &ps);
  m.Result = 0;
}

void TWinControl::paint_controls(win::HDC dc, const TRect& area) {
  TCanvas canvas;
  for (TControl* c : std::vector<TControl*>(m_controls)) {
    if (c->is_windowed() || !c->m_visible || c->m_width <= 0 || c->m_height <= 0) continue;
    TRect b = c->BoundsRect();
    if (b.Right <= area.Left || b.Left >= area.Right || b.Bottom <= area.Top || b.Top >= area.Bottom) continue;
    int saved = win::SaveDC(dc);
    win::OffsetViewportOrgEx(dc, c->m_left, c->m_top, nullptr);
    win::IntersectClipRect(dc, 0, 0, c->m_width, c->m_height);
    try {
      TCanvasLend lend(canvas, dc);
      c->paint_control(&canvas);
    } catch (...) {
      win::RestoreDC(dc, saved);
      throw;
    }
    win::RestoreDC(dc, saved);
  }
}

// == 6. Mouse and cursor ===================================================================================
namespace {

TPoint point_of(win::LPARAM lp) { return TPoint{win::GET_X_LPARAM(lp), win::GET_Y_LPARAM(lp)}; }

bool is_button_down(win::UINT msg) {
  return msg == win::WM_LBUTTONDOWN || msg == win::WM_RBUTTONDOWN || msg == win::WM_MBUTTONDOWN ||
         msg == win::WM_LBUTTONDBLCLK || msg == win::WM_RBUTTONDBLCLK || msg == win::WM_MBUTTONDBLCLK;
}

}  // namespace

TControl* TWinControl::ControlAtPos(TPoint p, bool allow_disabled, bool windowed_too) const {
  // Searched from the back, because later children are painted later and so lie on top where they
  // overlap.
  for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
    TControl* c = *it;
    if (!c->m_visible || (!allow_disabled && !c->m_enabled)) continue;
    if (!windowed_too && c->is_windowed()) continue;
    if (c->BoundsRect().Contains(p)) return c;
  }
  return nullptr;
}

void TWinControl::wm_mouse(TMessage& m) {
  TPoint p = point_of(m.LParam);
  TControl* target = this;
  // After a press the same child keeps getting the mouse, even outside its bounds. Otherwise the
  // topmost enabled graphic child under the pointer gets it, and failing that the window itself.
  if (m_mouse_control) {
    target = m_mouse_control;
  } else if (TControl* g = ControlAtPos(p, false, false)) {
    target = g;
  }
  if (Application) {
    if (m.Msg == win::WM_MOUSEMOVE) Application->hint_mouse_move(target);
    else Application->cancel_hint();
  }
  m_hover_control = target;
  if (target != this) {
    // Children see their own coordinates: a child at 30, 10 gets a click at 35, 12 as 5, 2.
    TPoint local{p.X - target->m_left, p.Y - target->m_top};
    // Capture lets the release arrive even when it happens outside the window. The right button
    // takes none, as its release leads to the context menu.
    if (is_button_down(m.Msg) && m.Msg != win::WM_RBUTTONDOWN && m.Msg != win::WM_RBUTTONDBLCLK) {
      m_mouse_control = target;
      win::SetCapture(m_handle);
    }
    target->handle_mouse(m.Msg, m.WParam, local);
    if (m.Msg == win::WM_LBUTTONUP || m.Msg == win::WM_MBUTTONUP) {
      // target is compared but not used, because the handler may have removed it; remove_control
      // has then cleared m_mouse_control.
      if (m_mouse_control == target) {
        m_mouse_control = nullptr;
        if (win::GetCapture() == m_handle) win::ReleaseCapture();
      }
    }
    // The right button's up still brings the context menu.
    if (m.Msg == win::WM_RBUTTONUP) DefaultHandler(m);
    return;
  }
  handle_mouse(m.Msg, m.WParam, p);
  DefaultHandler(m);
}

void TWinControl::wm_setcursor(TMessage& m) {
  auto hit = static_cast<win::SHORT>(win::LOWORD(static_cast<win::DWORD_PTR>(m.LParam)));
  // The message also passes through the parents of the window under the pointer, and covers
  // borders and captions. Those cases are left to the system.
  if (reinterpret_cast<win::HWND>(m.WParam) != m_handle || hit != win::HTCLIENT) {
    DefaultHandler(m);
    return;
  }
  // The first cursor that is not crDefault wins: the screen-wide one, the graphic child's, this
  // control's, then the one asked for at creation. Disabled children count here, unlike for
  // clicks.
  TCursor cursor = Screen ? Screen->Cursor() : crDefault;
  if (cursor == crDefault) {
    win::POINT pt;
    win::GetCursorPos(&pt);
    win::ScreenToClient(m_handle, &pt);
    if (TControl* g = ControlAtPos(TPoint{pt.x, pt.y}, true, false)) cursor = g->Cursor();
  }
  if (cursor == crDefault) cursor = m_cursor;
  if (cursor == crDefault) cursor = m_class_cursor;
  win::SetCursor(cursor_handle(cursor));
  m.Result = win::TRUE;
}

void TWinControl::wm_contextmenu(TMessage& m) {
  TPoint screen = point_of(m.LParam);
  TControl* start = this;
  // A position of -1 means the menu was asked for from the keyboard, so it opens at the control's
  // middle.
  if (m.LParam == -1) {
    screen = ClientToScreen(TPoint{m_width / 2, m_height / 2});
  } else {
    TPoint local = ScreenToClient(screen);
    if (TControl* g = ControlAtPos(local, true, false)) start = g;
  }
  // The nearest control with a menu decides, going up through the parents. A menu with AutoPopup
  // off still ends the search and marks the message as handled.
  for (TControl* c = start; c; c = c->m_parent) {
    if (TPopupMenu* menu = c->m_popup_menu) {
      if (menu->AutoPopup()) {
        menu->set_popup_component(c);
        menu->Popup(screen.X, screen.Y);
      }
      m.Result = 1;
      return;
    }
  }
  m.Result = 0;
}

// == 7. Focus and keys ===================================================================================
bool TWinControl::CanFocus() const {
  if (!m_enabled || !Showing()) return false;
  // The system would still accept focus in a child of a disabled parent, so the whole chain is
  // checked.
  for (const TWinControl* p = m_parent; p; p = p->m_parent)
    if (!p->m_enabled) return false;
  return true;
}

bool TWinControl::Focused() const { return m_handle && win::GetFocus() == m_handle; }

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  TCustomForm* form = ParentForm();
  if (form && form != this &&
      !(form->HandleAllocated() && win::IsWindowVisible(form->m_handle) && form->Active())) {
    // A form that is hidden or inactive keeps the control as its
    // ActiveControl and focuses it when it is activated.
    form->SetActiveControl(this);
    return;
  }
  // Handle makes the window if it does not exist yet.
  win::SetFocus(Handle());
}

void TWinControl::do_enter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::do_exit() {
  if (OnExit) OnExit(this);
}

void TWinControl::wm_setfocus(TMessage& m) {
  DefaultHandler(m);
  focus_changed(true);
  // Focus changes how some controls look, such as the track bar's focus frame, so both gaining and
  // losing it repaint.
  Invalidate();
  TCustomForm* form = ParentForm();
  if (form && form != this) form->focus_control(this);
}

void TWinControl::wm_killfocus(TMessage& m) {
  DefaultHandler(m);
  focus_changed(false);
  Invalidate();
}

void TWinControl::discard_typed_chars() {
  // TranslateMessage queued them in front of everything else.
  win::MSG pending;
  // When a key is used up as a shortcut or dialog key, its character must not be typed as well.
  // Callers do this before acting, since the action may move the focus or run its own message
  // loop.
  while (win::PeekMessage(&pending, nullptr, win::WM_CHAR, win::WM_CHAR, win::PM_REMOVE)) {}
  while (win::PeekMessage(&pending, nullptr, win::WM_SYSCHAR, win::WM_SYSCHAR, win::PM_REMOVE)) {}
}

// Looks through the popup menus from this control up to the outermost parent; the nearest match
// wins. Nothing touches the control after Click, whose handler may have freed it.
bool TWinControl::try_shortcut(win::WORD key, TShiftState shift) {
  for (TControl* c = this; c; c = c->m_parent)
    if (TPopupMenu* menu = c->m_popup_menu)
      if (TMenuItem* item = menu->FindShortCut(ShortCut(key, shift))) {
        discard_typed_chars();
        item->Click();
        return true;
      }
  return false;
}

bool TWinControl::try_dialog_key(win::WORD key, TShiftState shift) {
  // A control that wants the key, as the track bar does for navigation keys, gets it before the
  // form's dialog handling.
  if (wants_key(key)) return false;
  TCustomForm* form = ParentForm();
  if (!form) return false;
  if (key == win::VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
    // Asked before the characters are thrown away: with nowhere to go, Tab stays an ordinary key
    // and its character remains queued.
    if (!form->FindNextControl(this == form ? nullptr : this, !shift.Contains(ssShift), true)) return false;
    discard_typed_chars();
    form->SelectNext(this == form ? nullptr : this, !shift.Contains(ssShift), true);
    return true;
  }
  if (key == win::VK_RETURN || key == win::VK_ESCAPE) {
    // The focused control may answer Enter or Escape itself; otherwise the form decides.
    if (this != form && dialog_key(key, true)) return true;
    return form->dialog_key_pressed(key, this);
  }
  return false;
}

// Offers the key in a fixed order: shortcuts, dialog keys, the form when KeyPreview is on,
// OnKeyDown, key_down and finally the system. key is passed by reference, and whoever sets it to 0
// ends the chain.
void TWinControl::wm_keydown(TMessage& m) {
  auto key = static_cast<win::WORD>(m.WParam);
  TShiftState shift = KeyboardShiftState();
  if (Application) Application->cancel_hint();
  if (try_shortcut(key, shift) || try_dialog_key(key, shift)) {
    m.Result = 0;
    return;
  }
  TCustomForm* form = ParentForm();
  if (form && form != this && form->KeyPreview()) {
    form->form_key_down(key, shift);
    if (key == 0) return;
  }
  if (OnKeyDown) OnKeyDown(this, key, shift);
  if (key == 0) return;
  key_down(key, shift);
  if (key != 0) {
    // A handler may have exchanged the key for another one, so the message is updated before the
    // system sees it.
    m.WParam = key;
    DefaultHandler(m);
  }
}

void TWinControl::wm_keyup(TMessage& m) {
  auto key = static_cast<win::WORD>(m.WParam);
  TShiftState shift = KeyboardShiftState();
  TCustomForm* form = ParentForm();
  if (form && form != this && form->KeyPreview()) {
    form->form_key_up(key, shift);
    if (key == 0) return;
  }
  if (OnKeyUp) OnKeyUp(this, key, shift);
  if (key == 0) return;
  key_up(key, shift);
  if (key != 0) DefaultHandler(m);
}

void TWinControl::wm_char(TMessage& m) {
  auto key = static_cast<TKeyChar>(m.WParam);
  TCustomForm* form = ParentForm();
  // In a control that takes no typing, a plain letter works as a mnemonic without Alt. The limit
  // leaves out space (32) and control characters such as Enter (13).
  if (form && !wants_chars() && key > 32 && form->mnemonic_pressed(key)) return;
  if (form && form != this && form->KeyPreview()) {
    form->form_key_press(key);
    if (key == 0) return;
  }
  if (OnKeyPress) OnKeyPress(this, key);
  if (key == 0) return;
  key_press(key);
  if (key != 0) {
    m.WParam = key;
    DefaultHandler(m);
  }
}

// == TCustomControl ========================================================================================
TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

void TCustomControl::paint_window(win::HDC dc) {
  TCanvasLend lend(m_canvas, dc);
  m_canvas.Font()->Assign(m_font);
  m_canvas.Brush()->SetColor(m_color);
  m_canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
  Paint();
}

}  // namespace forms
