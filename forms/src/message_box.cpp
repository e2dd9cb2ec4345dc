// Message boxes: the seam every box of the library and the programs goes
// through, so tests can answer them; the box itself is the platform's.
#include <forms/application.h>

#include <win/dialogs.h>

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
  return win::MessageBox(owner, request.text.c_str(), request.caption.c_str(), flags);
}

void ShowMessage(std::string_view text) {
  std::string caption = Application ? Application->Title() : std::string();
  win::HWND owner = win::GetActiveWindow();
  if (!owner && Application) owner = Application->Handle();
  ShowMessageBox(owner, text, caption, box::kOk);
}

}  // namespace forms
