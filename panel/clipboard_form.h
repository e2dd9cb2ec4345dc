// Form9, the clipboard viewer: an ordinary sizable window, centred on the
// desktop when shown, filled by one borderless clipboard viewer that shows
// whatever the clipboard holds (the last snapshot) and follows its changes.
#pragma once

#include <forms/forms.h>

namespace marvex {

using namespace forms;

class TForm9 : public TForm {  // clipboard viewer
 public:
  explicit TForm9(TComponent* AOwner);

  TClipboardViewer* ClipboardViewer1;
};

extern TForm9* Form9;

}  // namespace marvex
