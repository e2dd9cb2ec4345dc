// TRxSlider: the component pack's slider, horizontal or vertical, with a
// value clamped into MinValue..MaxValue, a bevel, a groove, a thumb picture
// of the program's own and a focus mark.
//
// OnChange runs exactly when Value takes a different number, whether the
// user moved the thumb or the program set it; setting the value it already
// has (or one that clamps to it) raises nothing.
//
// Mouse: the thumb follows a drag (snapped to Increment steps unless
// soSmooth); a press beside the thumb steps it by Increment towards the
// pointer, repeating while held; the wheel steps by Increment. Keys: Up and
// Right raise the value by Increment, Down and Left lower it, Page Up/Down
// move a tenth of the range (at least one Increment), Home and End go to
// MinValue and MaxValue. A vertical slider has MaxValue at the top.
#pragma once

#include <forms/controls.h>
#include <forms/held_press.h>
#include <forms/slider_model.h>

namespace forms {

enum class TSliderOrientation { soHorizontal, soVertical };
enum TSliderOption { soShowFocus, soSmooth };
using TSliderOptions = TSet<TSliderOption>;
// The frame around the slider: none, sunk into or raised from the parent.
enum class TPanelBevel { bvNone, bvLowered, bvRaised };

class TRxSlider : public TCustomControl {
public:
  explicit TRxSlider(TComponent* AOwner);
  ~TRxSlider() override;

  int MinValue() const { return m_model.min_value(); }
  void SetMinValue(int v);
  int MaxValue() const { return m_model.max_value(); }
  void SetMaxValue(int v);
  int Increment() const { return m_model.increment(); }
  void SetIncrement(int v) { m_model.set_increment(v); }
  int Value() const { return m_model.value(); }
  void SetValue(int v);

  TSliderOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TSliderOrientation o);
  TSliderOptions Options() const { return m_options; }
  void SetOptions(TSliderOptions options);
  TPanelBevel BevelStyle() const { return m_bevel; }
  void SetBevelStyle(TPanelBevel bevel);
  // The thumb's picture, drawn transparently when the bitmap is
  // Transparent. Empty: the built-in raised thumb.
  void SetImageThumb(const TBitmap& bitmap);

  TNotifyEvent OnChange;

  const SliderModel& model() const { return m_model; }

protected:
  void Paint() override;
  void WndProc(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool wants_key(win::WORD key) const override;
  void key_down(win::WORD& key, TShiftState shift) override;
  void bounds_changed(bool moved, bool sized) override;
  virtual void Change();

private:
  void set_user_value(int v);
  void sync_geometry();
  void step_towards_pointer();
  void stop_pressing();

  SliderModel m_model;
  TSliderOrientation m_orientation = TSliderOrientation::soHorizontal;
  TSliderOptions m_options{soShowFocus};
  TPanelBevel m_bevel = TPanelBevel::bvNone;
  TBitmap m_thumb;
  HeldPress m_press{80};   // Step: beside the thumb; Drag: the thumb
  win::POINT m_grab{};     // pointer offset from the thumb's centre when dragging began
  win::POINT m_pointer{};  // the pointer while stepping
};

}  // namespace forms
