// The clipboard viewer form.
#include "clipboard_form.h"

namespace marvex {

TForm9* Form9 = nullptr;

TForm9::TForm9(TComponent* AOwner) : TForm(AOwner) { SetCaption("Clipboard"); }

}  // namespace marvex
