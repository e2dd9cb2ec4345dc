// Form9, the clipboard viewer: shows the clipboard's picture.
#pragma once

#include <forms/forms.h>

namespace marvex {

using namespace forms;

class TForm9 : public TForm {  // clipboard viewer
 public:
  explicit TForm9(TComponent* AOwner);
};

extern TForm9* Form9;

}  // namespace marvex
