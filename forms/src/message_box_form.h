// The message box as a form of the library itself: text, an icon and the
// buttons the flags ask for, shown modally over its owner.
#pragma once

#include <forms/application.h>

namespace forms {

int run_message_box_form(const TMessageBoxRequest& request);

}  // namespace forms
