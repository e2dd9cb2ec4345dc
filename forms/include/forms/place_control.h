// Making a form's control the way a form file lays it out: owned by and a
// child of its parent, named, at its bounds. The programs' forms build
// their controls with it.
#pragma once

#include <forms/controls.h>

namespace forms {

template <class T>
T* place_control(TWinControl* parent, const char* name, int left, int top, int width, int height) {
  T* control = new T(parent);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace forms
