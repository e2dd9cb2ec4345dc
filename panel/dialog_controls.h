// Placing the controls of the panel's dialogs, as their form files would:
// each control named, on the form, at its place, in tab order.
#pragma once

#include <forms/forms.h>
#include <forms/place_control.h>

#include <string_view>

namespace marvex {

using forms::place_control;

// A label that takes its text's size, with its top-left corner at (left, top).
inline forms::TLabel* place_label(forms::TWinControl* form, const char* name, int left, int top,
                                  std::string_view caption) {
  auto* label = place_control<forms::TLabel>(form, name, left, top, 0, 0);
  label->SetCaption(caption);
  return label;
}

// A push button with its caption.
inline forms::TButton* place_button(forms::TWinControl* form, const char* name, int left, int top, int width,
                                    int height, std::string_view caption) {
  auto* button = place_control<forms::TButton>(form, name, left, top, width, height);
  button->SetCaption(caption);
  return button;
}

}  // namespace marvex
