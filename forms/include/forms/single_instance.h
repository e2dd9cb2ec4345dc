// The component pack's single-instance guard: placed on the main form, it
// lets only AllowedInstances copies of the program run.
//
// When its form has been built (Loaded, before the form's OnCreate) it
// counts the top-level windows of the whole display that have the class
// and caption of this program's application window ("TApplication" and
// the application's title), its own included. When there are more than
// AllowedInstances (0: no limit):
//   1. OnMaxInstances runs (the program tells the user);
//   2. with RestorePrevious, the earlier instance comes forward: its
//      application window (the last such window in enumeration order that
//      is not this program's) is brought to the top, and that window's
//      last active popup is restored if it is minimised, otherwise made the
//      foreground window;
//   3. this program ends at once with exit code 0: the form's OnCreate and
//      everything after it never run.
#pragma once

#include <forms/classes.h>

#include <win/user.h>

namespace forms {

class TSingleInstance : public TComponent {
public:
  explicit TSingleInstance(TComponent* AOwner) : TComponent(AOwner) {}

  int AllowedInstances() const { return m_allowed; }
  void SetAllowedInstances(int n) { m_allowed = n < 0 ? 0 : n; }
  // Bring the earlier instance forward before quitting (on by default).
  void SetRestorePrevious(bool on) { m_restore = on; }

  TNotifyEvent OnMaxInstances;

  void Loaded() override;

  // The running instances' application windows, in enumeration order, this
  // program's included.
  static std::vector<win::HWND> instance_windows();

private:
  int m_allowed = 1;
  bool m_restore = true;
};

}  // namespace forms
