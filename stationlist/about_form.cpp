// The about box's controls: a bevel on the left holding the yellow bar and
// the icon, the text on the right, OK at the bottom.
#include "about_form.h"

#include "main_form.h"

#include <forms/place_control.h>

namespace listora {

using namespace forms;

// Null until create_forms makes the form. The main form's About button uses it without a check.
TAbout* About = nullptr;

TAbout::TAbout(TComponent* AOwner) : TForm(AOwner) {
  SetName("About");
  SetCaption("O programu...");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(250);
  SetClientHeight(159);

  Bevel1 = place_control<TBevel>(this, "Bevel1", 7, 7, 50, 145);
  // The bar is inset two pixels within the bevel. It spans 9 to 55 across and the icon 16 to 48,
  // so both are centred on 32.
  Shape1 = place_control<TShape>(this, "Shape1", 9, 9, 46, 141);
  Shape1->Brush()->SetColor(clYellow);
  Shape1->Pen()->SetColor(clYellow);
  Image1 = place_control<TImage>(this, "Image1", 16, 16, 32, 32);
  Image1->SetTransparent(true);
  // The result is ignored on purpose: without the file the image stays empty and the box still
  // opens.
  load_shipped_picture(Image1->Picture(), "ListoraIcon.bmp");

  Label1 = place_control<TLabel>(this, "Label1", 68, 8, 170, 16);
  Label1->SetCaption("Telvana - Listora");
  Label1->Font()->SetColor(clBlue);
  Label1->Font()->SetStyle({fsBold, fsUnderline});
  Label2 = place_control<TLabel>(this, "Label2", 68, 28, 170, 13);
  Label2->SetCaption("Version 1.0");
  Label2->Font()->SetColor(clBlue);
  Label2->Font()->SetStyle({fsBold, fsItalic});
  // Two pixels high and drawn as a top line only, the bevel serves as a rule between the title and
  // the release notice.
  Bevel2 = place_control<TBevel>(this, "Bevel2", 66, 48, 176, 2);
  Bevel2->SetShape(TBevelShape::bsTopLine);

  Image2 = place_control<TImage>(this, "Image2", 68, 58, 49, 33);
  load_shipped_picture(Image2->Picture(), "ListoraPicture.bmp");
  Label3 = place_control<TLabel>(this, "Label3", 124, 60, 118, 13);
  Label3->SetCaption("Telvana release 1.0");
  Label4 = place_control<TLabel>(this, "Label4", 124, 78, 118, 13);
  Label4->SetCaption("All rights reserved.");

  OKButton = place_control<TButton>(this, "OKButton", 167, 126, 75, 25);
  OKButton->SetCaption("&OK");
  // Enter and Esc both press this button, and its modal result ends ShowModal.
  OKButton->SetDefault(true);
  OKButton->SetCancel(true);
  OKButton->SetModalResult(mrOk);
}

}  // namespace listora
