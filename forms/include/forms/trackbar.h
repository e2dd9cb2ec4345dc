// TTrackBar: a slider with a channel, a pointed thumb and tick marks.
//
// OnChange runs on every scroll notification the user causes, also when
// the position stays the same: each arrow, Page and Home/End key press and
// its release, each page step of a click (repeated while the button is
// held beside the thumb) and its release, each move of a dragged thumb to
// a new position, and the thumb's release (twice: its final position and
// the end of the drag). Setting Position runs OnChange only when the
// clamped position differs from the old one; changing Min or Max moves the
// position into the range quietly.
//
// Keys: Left/Up step towards Min by LineSize, Right/Down towards Max; Page
// Up/Down by PageSize; Home and End go to the ends.
#pragma once

#include <forms/controls.h>
#include <forms/held_press.h>
#include <forms/trackbar_model.h>

namespace forms {

enum class TTrackBarOrientation { trHorizontal, trVertical };
// Ticks are drawn below (right of) the channel, or not at all.
enum class TTickStyle { tsNone, tsAuto };

class TTrackBar : public TCustomControl {
public:
  explicit TTrackBar(TComponent* AOwner);
  ~TTrackBar() override;

  int Min() const { return m_model.min(); }
  void SetMin(int v);
  int Max() const { return m_model.max(); }
  void SetMax(int v);
  int Position() const { return m_model.position(); }
  void SetPosition(int v);
  void SetLineSize(int v) { m_model.set_line_size(v); }
  void SetPageSize(int v) { m_model.set_page_size(v); }
  void SetFrequency(int v);
  void SetThumbLength(int v);
  void SetTickStyle(TTickStyle style);
  TTrackBarOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TTrackBarOrientation o);

  TNotifyEvent OnChange;

  const TrackBarModel& model() const { return m_model; }

protected:
  void Paint() override;
  void WndProc(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool wants_key(win::WORD key) const override;
  void key_down(win::WORD& key, TShiftState shift) override;
  void key_up(win::WORD& key, TShiftState shift) override;
  void bounds_changed(bool moved, bool sized) override;
  virtual void Changed();

private:
  void notify(TrackNotify code);
  void sync_size();
  int along(int x, int y) const { return m_model.horizontal() ? x : y; }
  void page_towards_pointer();
  void stop_pressing(bool notify_end);
  void paint_thumb(win::HDC dc);

  TrackBarModel m_model;
  TTickStyle m_tick_style = TTickStyle::tsAuto;
  TTrackBarOrientation m_orientation = TTrackBarOrientation::trHorizontal;
  HeldPress m_press{100};  // Step: paging beside the thumb; Drag: the thumb
  int m_grab = 0;        // pointer offset from the thumb's centre when dragging began
  int m_pointer = 0;     // pointer along the channel while paging
  win::WORD m_key_held = 0;  // the stepping key whose release ends the track
};

}  // namespace forms
