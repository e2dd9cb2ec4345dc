// TRxSlider: value rules, keys, mouse stepping and dragging, painting.
#include <forms/rxslider.h>

#include <forms/grid_scrollbar.h>

#include "internal.h"

#include <algorithm>

namespace forms {

using namespace win;

// Shows a slider and turns keys, wheel and mouse into new values, while m_model holds the value,
// its limits and the pixel arithmetic. User input goes through set_user_value to SetValue, which
// repaints and fires OnChange only if the value really changed. sync_geometry copies size,
// orientation, thumb and bevel into the model and has to run after one of them changes, before the
// model is asked for positions. m_press remembers whether a held button drags the thumb or steps
// towards the pointer.
TRxSlider::TRxSlider(TComponent* AOwner) : TCustomControl(AOwner) {
  m_class_name = "TRxSlider";
  m_tab_stop = true;
  m_width = 150;
  m_height = 40;
  // The size fields were set directly, so the model has to be told about them here.
  sync_geometry();
}

TRxSlider::~TRxSlider() {
  // The timer is tied to the window handle, so there is nothing to stop without one.
  if (HandleAllocated()) HeldPress::stop_timer(m_handle);
}

// A new limit moves the thumb even when the value stays, so the repaint is unconditional. OnChange
// fires only if the value had to give way: raising the minimum from 0 to 20 with the value at 10
// makes it 20.
void TRxSlider::SetMinValue(int v) {
  bool changed = m_model.set_min_value(v);
  Invalidate();
  if (changed) Change();
}

void TRxSlider::SetMaxValue(int v) {
  bool changed = m_model.set_max_value(v);
  Invalidate();
  if (changed) Change();
}

void TRxSlider::SetValue(int v) {
  // The model limits the value first, so asking for 120 at a maximum of 100 does nothing if the
  // value is already 100.
  if (!m_model.set_value(v)) return;
  Invalidate();
  Change();
}

void TRxSlider::set_user_value(int v) { SetValue(v); }

void TRxSlider::Change() {
  if (OnChange) OnChange(this);
}

void TRxSlider::SetOrientation(TSliderOrientation o) {
  m_orientation = o;
  sync_geometry();
  Invalidate();
}

void TRxSlider::SetOptions(TSliderOptions options) {
  m_options = options;
  // Smooth lets a drag stop at any value; otherwise the model snaps to whole increments.
  m_model.set_smooth(options.Contains(soSmooth));
  Invalidate();
}

void TRxSlider::SetBevelStyle(TPanelBevel bevel) {
  // The bevel sets the model's margin, so the thumb's travel changes with it.
  m_bevel = bevel;
  sync_geometry();
  Invalidate();
}

void TRxSlider::SetImageThumb(const TBitmap& bitmap) {
  m_thumb.Assign(bitmap);
  sync_geometry();
  Invalidate();
}

void TRxSlider::sync_geometry() {
  TRect c = ClientRect();
  m_model.set_vertical(m_orientation == TSliderOrientation::soVertical);
  m_model.set_size(c.Width(), c.Height());
  // Zero tells the model to use its own thumb size; a bitmap imposes its own.
  m_model.set_thumb_size(m_thumb.Empty() ? 0 : m_thumb.Width(), m_thumb.Empty() ? 0 : m_thumb.Height());
  m_model.set_margin(m_bevel == TPanelBevel::bvNone ? 1 : 2);
}

void TRxSlider::bounds_changed(bool moved, bool sized) {
  TCustomControl::bounds_changed(moved, sized);
  // A mere move leaves the model alone, because its coordinates are relative to the control.
  if (sized) {
    sync_geometry();
    Invalidate();
  }
}

// -- Keys -------------------------------------------------------------------------
bool TRxSlider::wants_key(WORD key) const { return detail::navigation_key(key); }

void TRxSlider::key_down(WORD& key, TShiftState shift) {
  (void)shift;
  // Computed in 64 bits, since the distance between two int limits may not fit an int.
  long long range = static_cast<long long>(m_model.max_value()) - m_model.min_value();
  // A page is about a tenth of the range, counted in increments: 0 to 100 with an increment of 5
  // gives 100 / 10 / 5 = 2 steps, a move of 10. Small ranges still move by one step.
  int page = static_cast<int>(std::max<long long>(1, range / 10 / m_model.increment()));
  switch (key) {
    case VK_UP: case VK_RIGHT: set_user_value(m_model.stepped(1)); break;
    case VK_DOWN: case VK_LEFT: set_user_value(m_model.stepped(-1)); break;
    case VK_PRIOR: set_user_value(m_model.stepped(page)); break;
    case VK_NEXT: set_user_value(m_model.stepped(-page)); break;
    case VK_HOME: set_user_value(m_model.min_value()); break;
    case VK_END: set_user_value(m_model.max_value()); break;
    // Other keys leave before the line that zeroes key, so the caller still sees them; a zeroed
    // key counts as handled.
    default: return;
  }
  key = 0;
}

// -- Mouse -------------------------------------------------------------------------
void TRxSlider::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  // A left press that arrives while another is active is ignored, so the kind of press and the
  // grab point stay as they began.
  if (button != TMouseButton::mbLeft || m_press.active()) return;
  if (CanFocus() && !Focused()) SetFocus();
  POINT p{x, y};
  // Zero means that the pointer is level with the thumb along the slider's axis, which starts a
  // drag; elsewhere the value steps.
  if (m_model.direction_to(p) == 0) {
    RECT t = m_model.thumb_rect();
    m_press.begin(m_handle, HeldPress::Kind::Drag);
    // The distance from the thumb's centre is kept so that the thumb does not jump when grabbed.
    // For a thumb from 20 to 29 the centre is 24, and a press at 27 stores 3, which MouseMove
    // subtracts again.
    m_grab = POINT{x - (t.left + (t.right - t.left) / 2), y - (t.top + (t.bottom - t.top) / 2)};
    return;
  }
  m_press.begin(m_handle, HeldPress::Kind::Step);
  m_pointer = p;
  // The first step is taken at once; later ones come with the timer.
  step_towards_pointer();
}

// Does nothing once the thumb has reached the pointer. The press stays active, so stepping resumes
// if the pointer moves on.
void TRxSlider::step_towards_pointer() {
  int dir = m_model.direction_to(m_pointer);
  if (dir != 0) set_user_value(m_model.stepped(dir));
}

void TRxSlider::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  // While stepping, a move only updates the target and the timer does the stepping. While
  // dragging, the value follows directly.
  if (m_press.kind() == HeldPress::Kind::Step) {
    m_pointer = POINT{x, y};
  } else if (m_press.kind() == HeldPress::Kind::Drag) {
    set_user_value(m_model.value_at(POINT{x - m_grab.x, y - m_grab.y}));
  }
}

void TRxSlider::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button == TMouseButton::mbLeft) stop_pressing();
}

void TRxSlider::stop_pressing() { m_press.end(m_handle); }

void TRxSlider::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_TIMER:
      // Timer messages that are not the press's own fall through to the base class.
      if (m_press.timer(m_handle, m.WParam)) {
        if (m_press.kind() == HeldPress::Kind::Step) step_towards_pointer();
        m.Result = 0;
        return;
      }
      break;
    case WM_MOUSEWHEEL:
      set_user_value(m_model.stepped(wheel_notches(m.WParam)));
      m.Result = 0;
      return;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the press, since the button's release may then
      // never arrive here.
      if (reinterpret_cast<HWND>(m.LParam) != m_handle) stop_pressing();
      break;
  }
  TCustomControl::WndProc(m);
}

// -- Painting -------------------------------------------------------------------------
void TRxSlider::Paint() {
  HDC dc = Canvas()->Handle();
  // Brings the model up to date before its rectangles are used below.
  sync_geometry();
  RECT all = ClientRect().to_rect();
  HBRUSH bg = CreateSolidBrush(ColorToRGB(m_color));
  FillRect(dc, &all, bg);
  DeleteObject(bg);
  if (m_bevel != TPanelBevel::bvNone) {
    RECT b = all;
    DrawEdge(dc, &b, m_bevel == TPanelBevel::bvLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }

  // The groove: sunk in, dark inside.
  RECT ruler = m_model.ruler_rect();
  RECT inner = ruler;
  // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows leaves the
  // edge visible.
  DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // A system colour brush belongs to the system and is not deleted, unlike the background brush
  // above.
  FillRect(dc, &inner, GetSysColorBrush(COLOR_3DDKSHADOW));

  RECT t = m_model.thumb_rect();
  if (!m_thumb.Empty()) {
    Canvas()->Draw(t.left, t.top, &m_thumb);  // transparently when the bitmap says so
  } else {
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    // A groove across the thumb marks its centre.
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (m_model.vertical()) {
      int y = t.top + (t.bottom - t.top) / 2;
      // A dark line next to a light one looks like a notch; it stays 2 pixels clear of the thumb's
      // raised edges.
      for (int x = t.left + 2; x < t.right - 2; ++x) {
        SetPixel(dc, x, y - 1, shadow);
        SetPixel(dc, x, y, light);
      }
    } else {
      int x = t.left + (t.right - t.left) / 2;
      for (int y = t.top + 2; y < t.bottom - 2; ++y) {
        SetPixel(dc, x - 1, y, shadow);
        SetPixel(dc, x, y, light);
      }
    }
  }
  if (m_options.Contains(soShowFocus) && Focused()) {
    RECT f = all;
    // Moved in by one pixel so that the focus frame does not run over the bevel.
    if (m_bevel != TPanelBevel::bvNone) InflateRect(&f, -1, -1);
    DrawFocusRect(dc, &f);
  }
}

}  // namespace forms
