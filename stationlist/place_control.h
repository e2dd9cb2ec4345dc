// Making a form's control the way the form's designer laid it out: owned by
// the form, its child, named, at its bounds. Both Listora forms build their
// controls with it.
#pragma once

#include <forms/form.h>

namespace listora {

template <class T>
T* place(forms::TForm* form, const char* name, int left, int top, int width, int height) {
  T* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace listora
