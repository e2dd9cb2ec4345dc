// The clipboard viewer form.
#include "clipboard_form.h"

namespace marvex {

// Builds a form whose one child viewer fills the client area; the form is both its owner and its
// parent, so the viewer is displayed inside it.
TForm9* Form9 = nullptr;

TForm9::TForm9(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form9");
  SetCaption("Clipboard Viewer");
  SetBorderStyle(TFormBorderStyle::bsSizeable);
  SetPosition(TPosition::poDesktopCenter);
  SetBounds(Left(), Top(), 328, 267);

  ClipboardViewer1 = new TClipboardViewer(this);
  ClipboardViewer1->SetParent(this);
  ClipboardViewer1->SetBorderStyle(TBorderStyle::bsNone);
  ClipboardViewer1->SetAlign(TAlign::alClient);
}

}  // namespace marvex
