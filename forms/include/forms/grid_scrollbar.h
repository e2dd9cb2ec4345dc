// A scroll bar that a control draws inside its own client area, vertical
// or horizontal: two arrow buttons, the track and a thumb sized to the
// visible share. The string grid, the combo box's drop-down list and the
// clipboard viewer use it (the list box and the memo are system windows
// with the system's own bar). "Up" parts are towards
// position 0: the top, or the left of a horizontal bar.
//
// It only does arithmetic and painting; the control owns the position's
// meaning (first row shown), the mouse capture and the repeat timer.
#pragma once

#include <forms/held_press.h>

#include <win/gdi.h>
#include <win/messages.h>
#include <win/user.h>

#include <functional>

namespace forms {

struct TMessage;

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
  // How far a press on `part` moves: `line` for an arrow, `page` for the
  // track, towards 0 for the "up" parts; 0 for the thumb and for None.
  static int step(Part part, int line, int page);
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

// A press on one of a control's scroll bars: a thumb drag, or an arrow or
// the track held down, which steps at once and then repeats (HeldPress)
// while the pointer stays on that part. The control owns the window, the
// meaning of a step, and its other presses.
class ScrollBarPress {
public:
  using Step = std::function<void(ScrollBar& bar, ScrollBar::Part part)>;

  // A left press at `p` on `bar`: takes the mouse capture when asked,
  // starts a thumb drag or takes the first step. False when `p` hits no part.
  bool begin(win::HWND owner, ScrollBar& bar, win::POINT p, const Step& step, bool capture = true);
  // The pointer's place as it moves (a held part repeats only under it).
  void moved(win::POINT p) { m_pointer = p; }
  bool active() const { return m_bar != nullptr; }
  // The bar whose thumb is being dragged, or null.
  ScrollBar* dragging() const { return m_part == ScrollBar::Part::Thumb ? m_bar : nullptr; }
  // The part of `bar` to draw pushed in.
  ScrollBar::Part held(const ScrollBar& bar) const;
  // The owner's WM_TIMER: true when it was the repeat timer.
  bool timer(win::HWND owner, win::WPARAM id, const Step& step);
  // The owner's WM_TIMER and WM_CAPTURECHANGED: the repeat timer steps and
  // answers the message (true: the owner is done with it); another window
  // taking the mouse calls `lost`. Other messages pass (false).
  bool owner_message(win::HWND owner, TMessage& m, const Step& step, const std::function<void()>& lost);
  // Ends the press (drag, timer, the capture it took); false when there was none.
  bool end(win::HWND owner);
  static void stop_timer(win::HWND owner) { HeldPress::stop_timer(owner); }

private:
  ScrollBar* m_bar = nullptr;
  ScrollBar::Part m_part = ScrollBar::Part::None;
  win::POINT m_pointer{};
  HeldPress m_held{50};
};

// Lines a control scrolls for each notch of the wheel, and the notches of
// a WM_MOUSEWHEEL (positive away from the user).
inline constexpr int kWheelLines = 3;
inline int wheel_notches(win::WPARAM wparam) { return win::GET_WHEEL_DELTA_WPARAM(wparam) / win::WHEEL_DELTA; }

}  // namespace forms
