// The panel's dialogs that are created at start in their order but filled
// by later parts of the panel; until then each is an empty, hidden form.
// The frame window Form7 is in frame_form.h, the clipboard viewer Form9 in
// clipboard_form.h.
#pragma once

#include <forms/forms.h>

namespace marvex {

using namespace forms;

class TForm2 : public TForm {  // quick help
 public:
  explicit TForm2(TComponent* AOwner);
};

class TForm4 : public TForm {  // colour presets
 public:
  explicit TForm4(TComponent* AOwner);
};

class TForm5 : public TForm {  // TV window size
 public:
  explicit TForm5(TComponent* AOwner);
};

class TForm6 : public TForm {  // about
 public:
  explicit TForm6(TComponent* AOwner);
};

class TForm8 : public TForm {  // design chooser
 public:
  explicit TForm8(TComponent* AOwner);
};

extern TForm2* Form2;
extern TForm4* Form4;
extern TForm5* Form5;
extern TForm6* Form6;
extern TForm8* Form8;

}  // namespace marvex
