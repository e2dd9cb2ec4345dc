// The quick channel dialog and the number check with its messages.
#include "quick_channel_form.h"

#include "panel_form.h"
#include "panel_state.h"
#include "validate_number.h"

#include <win/user.h>

namespace marvex {

// Takes a station number from the entry field and makes it the current station through the panel's
// quick_channel. The text is checked when the field is left and again when the button is clicked;
// a refused number brings a message and returns the focus to the field. Only an accepted number
// closes the dialog.
TForm3* Form3 = nullptr;

int ValidateNumber(std::string_view text, int low, int high, bool range_check) {
  NumberCheck check = check_number(text, low, high, range_check);
  if (check.code != kNumberOk) ShowMessageBox(win::GetFocus(), check.message, kNumberCaption, box::kIconStop);
  return check.code;
}

TForm3::TForm3(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form3");
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetClientWidth(104);
  SetClientHeight(35);
  SetColor(clSilver);

  Bevel1 = new TBevel(this);
  Bevel1->SetParent(this);
  Bevel1->SetBounds(0, 0, 104, 35);
  Bevel1->SetStyle(TBevelStyle::bsRaised);

  Edit1 = new TEdit(this);
  Edit1->SetParent(this);
  Edit1->SetBounds(8, 8, 25, 21);
  Edit1->SetText("0");
  Edit1->SetTabStop(true);

  Button1 = new TButton(this);
  Button1->SetParent(this);
  Button1->SetBounds(40, 8, 57, 22);
  Button1->SetCaption("&Channel");
  Button1->SetDefault(true);
  Button1->SetTabStop(true);
  TFont font;
  font.SetName("Small Fonts");
  font.SetSize(7);
  font.SetStyle({fsBold});
  font.SetCharset(win::EASTEUROPE_CHARSET);
  Button1->SetFont(font);

  OnShow = Method(this, &TForm3::FormShow);
  Edit1->OnExit = Method(this, &TForm3::Edit1Exit);
  Button1->OnClick = Method(this, &TForm3::Button1Click);
}

void TForm3::FormShow(TObject*) {
  // Focus passes through the button, so the field gains it anew even if it still had it from the
  // last showing.
  Button1->SetFocus();
  Edit1->SetFocus();
}

void TForm3::Edit1Exit(TObject*) {
  if (ValidateNumber(Edit1->Text(), 0, 99, true) != kNumberOk) Edit1->SetFocus();
}

void TForm3::Button1Click(TObject*) {
  // Checked again because a click need not follow an exit from the field; StrToInt below relies on
  // it.
  if (ValidateNumber(Edit1->Text(), 0, 99, true) != kNumberOk) {
    Edit1->SetFocus();
    return;
  }
  int n = StrToInt(Edit1->Text());
  bool cable = panel_state().CableBand;
  // 0 in the antenna band would name slot 0, which the table does not
  // have: it is met as a number out of range.
  if (!cable && n == 0) {
    ShowMessageBox(win::GetFocus(), kOutOfRangeText, kNumberCaption, box::kIconStop);
    Edit1->SetFocus();
    return;
  }
  // A typed 7 becomes slot 107 in the cable band and slot 7 in the antenna band; the second
  // argument stays 7.
  Form1->quick_channel(cable ? n + 100 : n, n);
  SetModalResult(mrOk);
}

}  // namespace marvex
