// Message boxes: the seam every box of the library and the programs goes
// through, so tests can answer them, and the box itself.
#include <forms/application.h>

#include "message_box_form.h"

namespace forms {

namespace {

TMessageBoxHandler& handler() {
  static TMessageBoxHandler h;
  return h;
}

}  // namespace

void SetMessageBoxHandler(TMessageBoxHandler h) { handler() = std::move(h); }

int ShowMessageBox(win::HWND owner, std::string_view text, std::string_view caption, unsigned flags) {
  TMessageBoxRequest request{owner, std::string(text), std::string(caption), flags};
  if (handler()) return handler()(request);
  return run_message_box_form(request);
}

void ShowMessage(std::string_view text) {
  std::string caption = Application ? Application->Title() : std::string();
  win::HWND owner = win::GetActiveWindow();
  if (!owner && Application) owner = Application->Handle();
  ShowMessageBox(owner, text, caption, box::kOk);
}

}  // namespace forms
