// The panel's other forms as they stand before their parts fill them.
#include "other_forms.h"

namespace marvex {

TForm2* Form2 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;
TForm8* Form8 = nullptr;

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) { SetCaption("Quick Help"); }
TForm4::TForm4(TComponent* AOwner) : TForm(AOwner) { SetCaption("Color Presets"); }
TForm5::TForm5(TComponent* AOwner) : TForm(AOwner) { SetCaption("TV Window Size"); }
TForm6::TForm6(TComponent* AOwner) : TForm(AOwner) { SetCaption("About"); }

TForm8::TForm8(TComponent* AOwner) : TForm(AOwner) { SetCaption("Choose TV-Design"); }

}  // namespace marvex
