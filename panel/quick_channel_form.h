// The quick channel dialog Form3: a borderless box with an entry field and
// a "Channel" button; the typed number becomes the current station of the
// band shown. ValidateNumber checks the text and shows the Czech messages.
#pragma once

#include <forms/forms.h>

#include <string_view>

namespace marvex {

using namespace forms;

class TForm3 : public TForm {
 public:
  explicit TForm3(TComponent* AOwner);

  TBevel* Bevel1;
  TEdit* Edit1;
  TButton* Button1;

  void FormShow(TObject* Sender);
  void Edit1Exit(TObject* Sender);
  void Button1Click(TObject* Sender);
};

// 0 when `text` is acceptable, 1 when it is no whole number, 2 when the
// range check is on and it lies outside low..high; for 1 and 2 a message box
// owned by the window with the keyboard focus says so.
int ValidateNumber(std::string_view text, int low, int high, bool range_check);

extern TForm3* Form3;

}  // namespace marvex
