// TControl and TGraphicControl: bounds and anchors, visibility, text,
// colour and font with their parent's defaults, hint, cursor, popup menu,
// and the mouse events every control shares.
#include <forms/application.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menus.h>

namespace forms {

// GetKeyState sets the high bit while a key is down; the low bit is the toggle state, hence the
// mask. The answer belongs to the last message this thread took from its queue.
TShiftState KeyboardShiftState() {
  TShiftState s;
  if (win::GetKeyState(win::VK_SHIFT) & 0x8000) s.Include(ssShift);
  if (win::GetKeyState(win::VK_CONTROL) & 0x8000) s.Include(ssCtrl);
  if (win::GetKeyState(win::VK_MENU) & 0x8000) s.Include(ssAlt);
  if (win::GetKeyState(win::VK_LBUTTON) & 0x8000) s.Include(ssLeft);
  if (win::GetKeyState(win::VK_RBUTTON) & 0x8000) s.Include(ssRight);
  if (win::GetKeyState(win::VK_MBUTTON) & 0x8000) s.Include(ssMiddle);
  return s;
}

TShiftState MouseShiftState(win::WPARAM flags) {
  TShiftState s;
  if (flags & win::MK_SHIFT) s.Include(ssShift);
  if (flags & win::MK_CONTROL) s.Include(ssCtrl);
  if (flags & win::MK_LBUTTON) s.Include(ssLeft);
  if (flags & win::MK_RBUTTON) s.Include(ssRight);
  if (flags & win::MK_MBUTTON) s.Include(ssMiddle);
  // Mouse messages carry flags for Shift and Ctrl but none for Alt, so Alt is asked for
  // separately.
  if (win::GetKeyState(win::VK_MENU) & 0x8000) s.Include(ssAlt);
  return s;
}

// With a null instance LoadCursor gives shared system cursors, which must not be destroyed. crNone
// gives null, which hides the pointer once set, and unknown values get the arrow.
win::HCURSOR cursor_handle(TCursor cursor) {
  using win::LoadCursor;
  switch (cursor) {
    case crNone: return nullptr;
    case crCross: return LoadCursor(nullptr, win::IDC_CROSS);
    case crIBeam: return LoadCursor(nullptr, win::IDC_IBEAM);
    case crSizeNESW: return LoadCursor(nullptr, win::IDC_SIZENESW);
    case crSizeNS: return LoadCursor(nullptr, win::IDC_SIZENS);
    case crSizeNWSE: return LoadCursor(nullptr, win::IDC_SIZENWSE);
    case crSizeWE: return LoadCursor(nullptr, win::IDC_SIZEWE);
    case crUpArrow: return LoadCursor(nullptr, win::IDC_UPARROW);
    case crHourGlass: return LoadCursor(nullptr, win::IDC_WAIT);
    case crNo: return LoadCursor(nullptr, win::IDC_NO);
    case crAppStart: return LoadCursor(nullptr, win::IDC_APPSTARTING);
    case crHelp: return LoadCursor(nullptr, win::IDC_HELP);
    case crHandPoint: return LoadCursor(nullptr, win::IDC_HAND);
    case crSizeAll: return LoadCursor(nullptr, win::IDC_SIZEALL);
    default: return LoadCursor(nullptr, win::IDC_ARROW);
  }
}

// == TControl ==========================================================================
TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  m_font.OnChange = [this](TObject*) {
    // A change made directly to the font ends the following of the parent's font. One that comes
    // through parent_font_changed does not, and m_syncing_font tells them apart.
    if (!m_syncing_font) m_parent_font = false;
    font_changed();
    // Children that follow the font take it over and their own callback passes it on, so a change
    // runs down the tree until it meets controls with a font of their own.
    if (auto* w = dynamic_cast<TWinControl*>(this))
      for (TControl* c : w->m_controls) c->parent_font_changed(m_font);
  };
}

TControl::~TControl() {
  if (Application) Application->control_destroyed(this);
  if (m_parent) m_parent->remove_control(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The comparison matters, because a menu that has since been replaced still notifies this
  // control when it goes.
  if (operation == TOperation::opRemove && component == m_popup_menu) m_popup_menu = nullptr;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == m_parent) return;
  if (parent == this) throw EInvalidOperation("A control cannot be its own parent");
  // The old parent lets go before the new one takes the control in. Font, colour and anchors
  // follow, as record_anchors measures the new parent's client area. With a null parent the
  // control keeps its present font and colour.
  if (m_parent) m_parent->remove_control(this);
  if (parent) {
    parent->insert_control(this);
    if (m_parent_font) parent_font_changed(*parent->Font());
    if (m_parent_color) parent_color_changed(parent->Color());
    record_anchors();
  }
}

TCustomForm* TControl::ParentForm() const {
  // Climbs to the control that has no parent. The result is null when that is not a form; a form
  // without a parent gets itself.
  const TControl* c = this;
  while (c->m_parent) c = c->m_parent;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

// Makes the new bounds the base for later anchoring, which apply_bounds alone does not. For an
// aligned control the parent then lays out again and may place it differently.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  apply_bounds(left, top, width, height);
  record_anchors();
  if (m_parent && m_align != TAlign::alNone) m_parent->realign();
}

void TControl::apply_bounds(int left, int top, int width, int height) {
  bool moved = left != m_left || top != m_top;
  bool sized = width != m_width || height != m_height;
  if (!moved && !sized) return;
  if (m_visible && m_parent) Invalidate();  // the old place
  m_left = left;
  m_top = top;
  m_width = width;
  m_height = height;
  if (m_visible && m_parent) Invalidate();  // the new place
  bounds_changed(moved, sized);
}

void TControl::record_anchors() {
  // While apply_anchors runs, a SetBounds made in response to it must not replace the base.
  if (m_anchoring || !m_parent) return;
  TRect pc = m_parent->ClientRect();
  m_anchor_origin = BoundsRect();
  m_anchor_parent_size = TPoint{pc.Width(), pc.Height()};
  m_anchors_recorded = true;
}

void TControl::SetAnchors(TAnchors anchors) {
  m_anchors = anchors;
  record_anchors();
}

void TControl::SetAlign(TAlign align) {
  if (align == m_align) return;
  m_align = align;
  if (m_parent) m_parent->realign();
}

void TControl::apply_anchors(TPoint parent_size) {
  if (!m_anchors_recorded || m_align != TAlign::alNone) return;
  // Measured from the recorded base, not from the last size, so what is lost to rounding or to the
  // floor at 0 does not add up over many resizes.
  const int dw = parent_size.X - m_anchor_parent_size.X;
  const int dh = parent_size.Y - m_anchor_parent_size.Y;
  TRect o = m_anchor_origin;
  int left = o.Left, width = o.Width(), top = o.Top, height = o.Height();
  const bool l = m_anchors.Contains(akLeft), r = m_anchors.Contains(akRight);
  const bool t = m_anchors.Contains(akTop), b = m_anchors.Contains(akBottom);
  // For a control at left 10 with width 80 in a parent that grows from 200 to 250: both sides give
  // width 130, right alone gives left 60, left alone changes nothing, neither gives left 35.
  if (l && r) width += dw;
  else if (r) left += dw;
  else if (!l) left += dw / 2;
  if (t && b) height += dh;
  else if (b) top += dh;
  else if (!t) top += dh / 2;
  m_anchoring = true;
  apply_bounds(left, top, std::max(width, 0), std::max(height, 0));
  m_anchoring = false;
}

// A graphic control has no window, so offsets are added up until a windowed control is met: (1, 1)
// in a graphic control at (10, 5) is (11, 6) in its parent. Win32 converts the rest. With no
// windowed control up the chain, the plain sum is returned.
TPoint TControl::ClientToScreen(TPoint p) const {
  const TControl* c = this;
  // Graphic controls sit inside their parent's client area.
  while (c && !c->is_windowed()) {
    p.X += c->m_left;
    p.Y += c->m_top;
    c = c->m_parent;
  }
  if (!c) return p;
  auto* w = const_cast<TWinControl*>(static_cast<const TWinControl*>(c));
  win::POINT pt{p.X, p.Y};
  win::ClientToScreen(w->Handle(), &pt);
  return TPoint{pt.x, pt.y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint origin = ClientToScreen(TPoint{0, 0});
  return TPoint{p.X - origin.X, p.Y - origin.Y};
}

void TControl::SetVisible(bool visible) {
  if (visible == m_visible) return;
  // Marks the area that a control about to be hidden leaves behind; visible_changed marks it only
  // when the control is shown.
  if (m_visible && m_parent) Invalidate();
  m_visible = visible;
  visible_changed();
}

void TControl::visible_changed() {
  if (m_visible) Invalidate();
  if (!m_visible && Application) Application->control_hidden(this);
}

// One hidden ancestor is enough for false. Only the flags count, so a control whose window does
// not exist yet can be showing too.
bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->m_parent)
    if (!c->m_visible) return false;
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  enabled_changed();
}

void TControl::SetText(std::string_view text) {
  if (text == m_text) return;
  m_text = std::string(text);
  text_changed();
}

void TControl::SetColor(TColor color) {
  // Cleared before the comparison: setting the colour the control already has still detaches it
  // from its parent.
  m_parent_color = false;
  if (color == m_color) return;
  m_color = color;
  color_changed();
}

void TControl::SetParentColor(bool on) {
  m_parent_color = on;
  if (on && m_parent) parent_color_changed(m_parent->Color());
}

void TControl::parent_color_changed(TColor color) {
  // Writes m_color directly, since SetColor would clear m_parent_color and the parent's next
  // change would pass this control by.
  if (!m_parent_color || color == m_color) return;
  m_color = color;
  color_changed();
}

void TControl::SetParentFont(bool on) {
  m_parent_font = on;
  if (on && m_parent) parent_font_changed(*m_parent->Font());
}

void TControl::parent_font_changed(const TFont& font) {
  if (!m_parent_font) return;
  // The flag keeps the font's OnChange callback from taking this for a direct change and clearing
  // m_parent_font.
  m_syncing_font = true;
  m_font.Assign(font);
  m_syncing_font = false;
}

void TControl::SetHint(std::string_view hint) {
  if (hint == m_hint) return;
  m_hint = std::string(hint);
  if (Application) Application->hint_changed(this);
}

bool TControl::ShowHint() const {
  // Climbs as long as each control defers to its parent; the first that does not, or that has no
  // parent, answers with its own flag. SetShowHint makes a control such an end point.
  if (m_parent_show_hint && m_parent) return m_parent->ShowHint();
  return m_show_hint;
}

void TControl::SetShowHint(bool on) {
  m_show_hint = on;
  m_parent_show_hint = false;
}

void TControl::SetCursor(TCursor cursor) { m_cursor = cursor; }

void TControl::SetPopupMenu(TPopupMenu* menu) {
  // The link to an earlier menu stays: it may serve the menu's own pointer
  // to this control; the pointer checks in Notification sort it out.
  m_popup_menu = menu;
  // Has the menu's destruction reported to Notification, which then clears the pointer.
  if (menu) FreeNotification(menu);
}

void TControl::Invalidate() {
  if (is_windowed()) {
    auto* w = static_cast<TWinControl*>(this);
    if (w->HandleAllocated()) win::InvalidateRect(w->m_handle, nullptr, win::TRUE);
    return;
  }
  // A graphic control is drawn in its parent's window, so its rectangle there is marked instead.
  if (m_parent && m_parent->HandleAllocated()) {
    win::RECT r = BoundsRect().to_rect();
    win::InvalidateRect(m_parent->m_handle, &r, win::TRUE);
  }
}

void TControl::Update() {
  TWinControl* w = is_windowed() ? static_cast<TWinControl*>(this) : m_parent;
  if (w && w->HandleAllocated()) win::UpdateWindow(w->m_handle);
}

void TControl::BringToFront() {
  if (!m_parent) return;
  auto& list = m_parent->m_controls;
  // m_controls runs from back to front, so the last place is the top one. A windowed control also
  // moves its window, to keep the order in Windows in step with the list.
  std::erase(list, this);
  list.push_back(this);
  if (is_windowed() && static_cast<TWinControl*>(this)->HandleAllocated())
    win::SetWindowPos(static_cast<TWinControl*>(this)->m_handle, win::HWND_TOP, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  Invalidate();
}

void TControl::SendToBack() {
  if (!m_parent) return;
  auto& list = m_parent->m_controls;
  std::erase(list, this);
  list.insert(list.begin(), this);
  if (is_windowed() && static_cast<TWinControl*>(this)->HandleAllocated())
    win::SetWindowPos(static_cast<TWinControl*>(this)->m_handle, win::HWND_BOTTOM, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  Invalidate();
}

win::LRESULT TControl::Perform(win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
  TMessage m{msg, wparam, lparam, 0};
  // Only windowed controls have a WndProc to call; for a graphic control the result stays 0.
  if (is_windowed()) static_cast<TWinControl*>(this)->WndProc(m);
  return m.Result;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::handle_mouse(win::UINT msg, win::WPARAM flags, TPoint p) {
  TShiftState shift = MouseShiftState(flags);
  auto button_of = [](win::UINT m) {
    switch (m) {
      case win::WM_RBUTTONDOWN: case win::WM_RBUTTONUP: case win::WM_RBUTTONDBLCLK: return TMouseButton::mbRight;
      case win::WM_MBUTTONDOWN: case win::WM_MBUTTONUP: case win::WM_MBUTTONDBLCLK: return TMouseButton::mbMiddle;
      default: return TMouseButton::mbLeft;
    }
  };
  switch (msg) {
    case win::WM_MOUSEMOVE:
      MouseMove(shift, p.X, p.Y);
      break;
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
      if (msg == win::WM_LBUTTONDOWN) m_pressed = true;
      MouseDown(button_of(msg), shift, p.X, p.Y);
      break;
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDBLCLK:
      if (msg == win::WM_LBUTTONDBLCLK) {
        // Windows sends the double-click message in place of the second button-down, so it must
        // arm the click as well. Where m_click_on_mouse_up is set, a left double click gives
        // Click, DblClick and Click again.
        m_pressed = true;
        DblClick();
      }
      MouseDown(button_of(msg), shift + TShiftState{ssDouble}, p.X, p.Y);
      break;
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP:
    case win::WM_MBUTTONUP: {
      // Read and cleared before MouseUp, whose handler may set off further mouse messages. A
      // release outside the control clears it too, but gives no Click.
      bool was_pressed = m_pressed && msg == win::WM_LBUTTONUP;
      if (msg == win::WM_LBUTTONUP) m_pressed = false;
      MouseUp(button_of(msg), shift, p.X, p.Y);
      if (was_pressed && m_click_on_mouse_up && ClientRect().Contains(p)) Click();
      break;
    }
  }
}

// == TGraphicControl ======================================================================
TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) { m_click_on_mouse_up = true; }

void TGraphicControl::paint_control(TCanvas* canvas) {
  // The canvas has the DC for this one call. The font is assigned each time, because an earlier
  // Paint may have changed the canvas's copy.
  TCanvasLend lend(m_canvas, canvas->Handle());
  m_canvas.Font()->Assign(m_font);
  Paint();
}

}  // namespace forms
