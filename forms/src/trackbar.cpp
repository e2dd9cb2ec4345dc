// TTrackBar: keys, mouse paging and dragging, notifications and painting.
#include <forms/trackbar.h>

#include "internal.h"

#include <algorithm>
#include <vector>

namespace forms {

using namespace win;

// Connects user input and painting to the values and geometry kept in m_model. Keys, mouse presses
// and timer ticks become steps or positions in the model, and notify then repaints and raises
// OnChange. A mouse press is either a drag of the thumb or a repeated page step; m_press holds
// which one, and stop_pressing ends both. The model needs the client size before its pixel results
// mean anything, so sync_size runs here and again whenever the size changes.
TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
  m_class_name = "TTrackBar";
  m_tab_stop = true;
  m_width = 150;
  m_height = 45;
  sync_size();
}

TTrackBar::~TTrackBar() {
  // This has to happen here, while the window still exists: the base destructor destroys it.
  if (HandleAllocated()) HeldPress::stop_timer(m_handle);
}

void TTrackBar::SetMin(int v) {
  m_model.set_min(v);
  Invalidate();
}

void TTrackBar::SetMax(int v) {
  m_model.set_max(v);
  Invalidate();
}

void TTrackBar::SetPosition(int v) {
  // Setting the position it already has, after clamping, neither repaints nor raises OnChange, so
  // a handler that sets the same value again does not loop.
  if (!m_model.set_position(v)) return;
  Invalidate();
  Changed();
}

void TTrackBar::SetFrequency(int v) {
  m_model.set_frequency(v);
  Invalidate();
}

void TTrackBar::SetThumbLength(int v) {
  m_model.set_thumb_length(v);
  Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle style) {
  m_tick_style = style;
  // The model needs to know as well, because ticks take room beside the thumb and so shift the
  // thumb and the channel.
  m_model.set_ticks(style != TTickStyle::tsNone);
  Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation o) {
  m_orientation = o;
  m_model.set_horizontal(o == TTrackBarOrientation::trHorizontal);
  Invalidate();
}

void TTrackBar::sync_size() {
  TRect c = ClientRect();
  m_model.set_size(c.Width(), c.Height());
}

void TTrackBar::bounds_changed(bool moved, bool sized) {
  TCustomControl::bounds_changed(moved, sized);
  if (sized) {
    sync_size();
    Invalidate();
  }
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

// Unlike SetPosition this does not ask whether the position moved, so Home pressed at the minimum
// still raises OnChange.
void TTrackBar::notify(TrackNotify code) {
  (void)code;  // every notification counts the same for OnChange
  Invalidate();
  Changed();
}

// -- Keys -------------------------------------------------------------------------
bool TTrackBar::wants_key(WORD key) const { return detail::navigation_key(key); }

void TTrackBar::key_down(WORD& key, TShiftState shift) {
  (void)shift;
  TrackNotify code;
  switch (key) {
    case VK_LEFT: case VK_UP: code = m_model.step_line(false); break;
    case VK_RIGHT: case VK_DOWN: code = m_model.step_line(true); break;
    case VK_PRIOR: code = m_model.step_page(false); break;
    case VK_NEXT: code = m_model.step_page(true); break;
    case VK_HOME: code = m_model.go_end(false); break;
    case VK_END: code = m_model.go_end(true); break;
    default: return;
  }
  m_key_held = key;
  // A zero key tells wm_keydown that the key is used up, so it skips the default handling.
  // m_key_held lets key_up recognise the release that belongs to this press.
  key = 0;
  notify(code);
}

void TTrackBar::key_up(WORD& key, TShiftState shift) {
  (void)shift;
  // Releasing a key that did not move the bar is left to the default handling. The zero test
  // matters because m_key_held is 0 when nothing is held.
  if (key != m_key_held || key == 0) return;
  m_key_held = 0;
  key = 0;
  notify(TrackNotify::EndTrack);
}

// -- Mouse -------------------------------------------------------------------------
void TTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  // A press already under way is left alone, so its kind and grab point stay as they were.
  if (button != TMouseButton::mbLeft || m_press.active()) return;
  if (CanFocus() && !Focused()) SetFocus();
  RECT thumb = m_model.thumb_rect();
  if (PtInRect(&thumb, POINT{x, y})) {
    m_press.begin(m_handle, HeldPress::Kind::Drag);
    // Keeping the distance from the thumb's middle stops it from jumping on the first move:
    // grabbed 3 pixels right of the middle, it stays 3 pixels behind the pointer.
    m_grab = along(x, y) - m_model.pixel_of(m_model.position());
    return;
  }
  m_press.begin(m_handle, HeldPress::Kind::Step);
  m_pointer = along(x, y);
  // The first step comes at once; the later ones come from WM_TIMER for as long as the button is
  // held.
  page_towards_pointer();
}

// One page step towards the pointer, unless the thumb has reached it.
void TTrackBar::page_towards_pointer() {
  RECT t = m_model.thumb_rect();
  int lo = along(t.left, t.top), hi = along(t.right, t.bottom);
  // The range is half-open like the RECT: with the thumb at 4 to 15, pointer 14 is on it and 15
  // pages towards the maximum.
  if (m_pointer >= lo && m_pointer < hi) return;
  notify(m_model.step_page(m_pointer >= hi));
}

void TTrackBar::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (m_press.kind() == HeldPress::Kind::Step) {
    // Nothing moves here. The next timer step reads m_pointer, so paging follows the pointer while
    // the button is down.
    m_pointer = along(x, y);
  } else if (m_press.kind() == HeldPress::Kind::Drag) {
    if (m_model.set_position(m_model.position_at(along(x, y) - m_grab))) notify(TrackNotify::ThumbTrack);
  }
}

void TTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button == TMouseButton::mbLeft) stop_pressing(true);
}

void TTrackBar::stop_pressing(bool notify_end) {
  HeldPress::Kind was = m_press.end(m_handle);
  // end reports the kind of press it ended, so a second call, for example from WM_CAPTURECHANGED
  // after a mouse up, finds None and notifies nothing.
  if (was == HeldPress::Kind::None || !notify_end) return;
  if (was == HeldPress::Kind::Drag) notify(TrackNotify::ThumbPosition);
  notify(TrackNotify::EndTrack);
}

void TTrackBar::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_TIMER:
      if (m_press.timer(m_handle, m.WParam)) {
        // A drag needs no timer work, but the message still counts as handled.
        if (m_press.kind() == HeldPress::Kind::Step) page_towards_pointer();
        m.Result = 0;
        return;
      }
      break;
    case WM_CAPTURECHANGED:
      // Losing the mouse to someone else still ends the track.
      if (reinterpret_cast<HWND>(m.LParam) != m_handle) stop_pressing(true);
      break;
  }
  TCustomControl::WndProc(m);
}

// -- Painting -------------------------------------------------------------------------
void TTrackBar::Paint() {
  HDC dc = Canvas()->Handle();
  TRect client = ClientRect();
  RECT all = client.to_rect();
  HBRUSH bg = CreateSolidBrush(ColorToRGB(m_color));
  FillRect(dc, &all, bg);
  DeleteObject(bg);

  RECT ch = m_model.channel_rect();
  RECT inner = ch;
  DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNHIGHLIGHT));

  if (m_tick_style != TTickStyle::tsNone) {
    COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    int off = m_model.tick_offset(), len = m_model.tick_length();
    std::vector<int> ticks = m_model.tick_positions();
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      int a = m_model.pixel_of(ticks[i]);
      // The end ticks are a pixel longer, as the classic control draws them.
      int l = (i == 0 || i + 1 == ticks.size()) ? len + 1 : len;
      for (int k = 0; k < l; ++k) {
        if (m_model.horizontal()) SetPixel(dc, a, off + k, ink);
        else SetPixel(dc, off + k, a, ink);
      }
    }
  }
  paint_thumb(dc);
  if (Focused()) {
    RECT f = all;
    DrawFocusRect(dc, &f);
  }
}

// The thumb: a raised button face; with ticks it points at them.
void TTrackBar::paint_thumb(HDC dc) {
  RECT t = m_model.thumb_rect();
  bool hz = m_model.horizontal();
  int len = hz ? t.bottom - t.top : t.right - t.left;  // across
  int wid = hz ? t.right - t.left : t.bottom - t.top;  // along
  int a0 = hz ? t.left : t.top, c0 = hz ? t.top : t.left;
  // The point takes half the width: 11 wide and 20 long gives a body of 15 rows and a point of 5.
  // Row 15 then spans 1 to 10, and row 19 is the single pixel 5.
  int depth = m_tick_style != TTickStyle::tsNone ? wid / 2 : 0;
  int body = len - depth;  // across pixels of the rectangular part
  auto put = [&](int a, int c, COLORREF col) {
    if (hz) SetPixel(dc, a0 + a, c0 + c, col);
    else SetPixel(dc, c0 + c, a0 + a, col);
  };
  COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  if (!Enabled()) face = GetSysColor(COLOR_3DLIGHT);
  // Row c across the thumb spans along [from(c), to(c)).
  auto from = [&](int c) { return c < body ? 0 : c - body + 1; };
  auto to = [&](int c) { return c < body ? wid : wid - (c - body + 1); };
  for (int c = 0; c < len; ++c)
    for (int a = from(c); a < to(c); ++a) put(a, c, face);
  // The edges are drawn over the finished face, and on the one-pixel tip dark replaces light
  // because it comes second.
  for (int c = 0; c < len; ++c) {
    int f = from(c), e = to(c) - 1;
    if (f > e) continue;
    put(f, c, light);                        // left edge and left slope
    put(e, c, dark);                         // right edge and right slope
    if (e - 1 > f && c > 0) put(e - 1, c, shadow);
  }
  for (int a = 0; a < wid - 1; ++a) put(a, 0, light);  // top edge
  // Without a point the far end is flat and gets its own dark and shadow lines.
  if (depth == 0) {
    for (int a = 0; a < wid; ++a) put(a, len - 1, dark);
    for (int a = 1; a < wid - 1; ++a) put(a, len - 2, shadow);
  }
}

}  // namespace forms
