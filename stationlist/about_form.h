// Listora's about box "O programu...": the program's icon on a yellow bar,
// its title and version, the maker's release and rights notice, and OK.
#pragma once

#include <forms/forms.h>

namespace listora {

class TAbout : public forms::TForm {
public:
  explicit TAbout(forms::TComponent* AOwner);

  forms::TBevel* Bevel1;
  forms::TShape* Shape1;
  forms::TImage* Image1;
  forms::TLabel* Label1;
  forms::TLabel* Label2;
  forms::TBevel* Bevel2;
  forms::TImage* Image2;
  forms::TLabel* Label3;
  forms::TLabel* Label4;
  forms::TButton* OKButton;
};

extern TAbout* About;

}  // namespace listora
