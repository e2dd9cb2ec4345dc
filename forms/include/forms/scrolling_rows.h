// The part that the list box, the memo and the string grid share: rows
// shown from a first one on, with an in-client vertical scroll bar that
// the mouse drives (arrows and track held down repeat, the thumb drags)
// and the wheel, and a press of the control's own (on items, text,
// cells) that holds the mouse until released.
#pragma once

#include <forms/controls.h>
#include <forms/grid_scrollbar.h>

namespace forms {

class TScrollingRows : public TCustomControl {
public:
  explicit TScrollingRows(TComponent* AOwner) : TCustomControl(AOwner) {}
  ~TScrollingRows() override;

protected:
  // The first row shown, moving it (the control clamps and repaints), and
  // the rows a page step moves.
  virtual int first_row() const = 0;
  virtual void scroll_to_row(int row) = 0;
  virtual int page_rows() const = 0;
  // The row the scroll bar's position 0 stands for (a grid's fixed rows).
  virtual int bar_origin() const { return 0; }
  // Runs before the mouse scrolls (the grid closes its cell editor).
  virtual void mouse_scrolling() {}

  // A left press at `p`: true when it lies on the shown scroll bar, which
  // then takes it.
  bool press_bar(win::POINT p);
  // The pointer moved: true when it drags the thumb.
  bool drag_bar(win::POINT p);
  // Starts the control's own press, holding the mouse.
  void press_own();
  bool own_press() const { return m_own_press; }
  // Ends either press and lets the mouse go.
  void stop_pressing();

  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void WndProc(TMessage& message) override;

  ScrollBar m_bar;
  bool m_bar_shown = false;
  ScrollBarPress m_scroll;

private:
  ScrollBarPress::Step bar_step();
  bool m_own_press = false;
};

}  // namespace forms
