// A scroll bar that a control draws inside its own client area, vertical
// or horizontal: two arrow buttons, the track and a thumb sized to the
// visible share. The string grid, the list boxes, the memo, the combo box's
// drop-down list and the clipboard viewer use it. "Up" parts are towards
// position 0: the top, or the left of a horizontal bar.
//
// It only does arithmetic and painting; the control owns the position's
// meaning (first row shown), the mouse capture and the repeat timer.
#pragma once

#include <win/gdi.h>
#include <win/user.h>

namespace forms {

enum class ArrowDir { Up, Down, Left, Right };

// A small black triangle centred in `r`, greyed with a white shadow when
// disabled; the classic scroll and drop-down arrow.
void draw_arrow(win::HDC dc, const win::RECT& r, ArrowDir dir, bool enabled);
// A classic push-button face: raised, or pressed in, filled with button face.
void draw_button_face(win::HDC dc, const win::RECT& r, bool pressed);
// The height of a line of text in `font` (ascent plus descent).
int font_line_height(win::HFONT font);

class ScrollBar {
public:
  enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

  // The bar's place in the control's client area.
  void set_rect(const win::RECT& r) { m_rect = r; }
  bool horizontal() const { return m_horizontal; }
  void set_horizontal(bool on) { m_horizontal = on; }
  const win::RECT& rect() const { return m_rect; }
  // Positions run 0..max_pos; `page` positions are visible at once.
  void set_range(int max_pos, int page);
  int max_pos() const { return m_max; }
  int page() const { return m_page; }
  int pos() const { return m_pos; }
  void set_pos(int pos);  // clamped
  bool enabled() const { return m_max > 0; }

  Part hit(win::POINT p) const;
  // Starts a thumb drag at `p` (after hit() said Thumb).
  void begin_drag(win::POINT p);
  // The position the thumb would show with the pointer at `p`.
  int drag_pos(win::POINT p) const;
  void end_drag() { m_dragging = false; }
  bool dragging() const { return m_dragging; }

  // `pressed` is the part held down (drawn pushed in), None for none.
  void paint(win::HDC dc, Part pressed = Part::None) const;

  static int width();  // the system's scroll bar width (its height, lying)

private:
  int lo() const { return m_horizontal ? m_rect.left : m_rect.top; }
  int hi() const { return m_horizontal ? m_rect.right : m_rect.bottom; }
  int along(win::POINT p) const { return m_horizontal ? p.x : p.y; }
  int arrow_len() const;
  win::RECT thumb_rect() const;
  int track_top() const { return lo() + arrow_len(); }
  int track_bottom() const { return hi() - arrow_len(); }
  int thumb_len() const;
  // A strip of the bar from `a` to `b` along it, full width across.
  win::RECT strip(int a, int b) const;

  win::RECT m_rect{};
  bool m_horizontal = false;
  int m_max = 0;
  int m_page = 1;
  int m_pos = 0;
  bool m_dragging = false;
  int m_grab = 0;  // pointer offset into the thumb when the drag began
};

}  // namespace forms
