// TWallPaperChanger: a component that sets the desktop wallpaper from a
// picture file, writes the wallpaper settings of the current user's
// registry key "\Control Panel\desktop" beside it, and can re-apply its
// wallpaper on the ticks of a timer of its own.
#pragma once

#include <forms/classes.h>

#include <string>

namespace forms {

class TTimer;

class TWallPaperChanger : public TComponent {
public:
  // The timer is made disabled, at its default interval of 1000 ms, and
  // goes with the component.
  explicit TWallPaperChanger(TComponent* AOwner);

  // While true the wallpaper is applied again on every tick of the timer.
  bool Active() const { return m_active; }
  void SetActive(bool on);
  // Apply the picture tiled ("TileWallPaper" "1") or not ("0").
  bool Tiled() const { return m_tiled; }
  void SetTiled(bool on) { m_tiled = on; }
  // The timer's period in milliseconds.
  unsigned Interval() const { return m_interval; }
  void SetInterval(unsigned ms);
  // The picture to apply. A name is taken only when a file of that name
  // exists, otherwise the name before stays and nothing is reported; the
  // empty name, which asks for no wallpaper at all, is always taken.
  const std::string& Filename() const { return m_filename; }
  void SetFilename(std::string_view name);
  // Raised before and after each change.
  TNotifyEvent OnBeginChange;
  TNotifyEvent OnFinishChange;

  // OnBeginChange, the wallpaper applied from Filename and Tiled, then
  // OnFinishChange. A registry key that is missing or refuses the write
  // and a wallpaper the desktop refuses are not reported.
  void Change();

  TTimer* timer() const { return m_timer; }

private:
  void ApplyWallpaper(const std::string& name, bool tiled);

  bool m_active = false;
  bool m_tiled = false;
  unsigned m_interval = 1000;
  std::string m_filename;
  TTimer* m_timer = nullptr;  // owned as a component
};

}  // namespace forms
