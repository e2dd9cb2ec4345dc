// The quick help, the about box and the design chooser, and the panel
// menu's handlers that open the last two.
#include "other_forms.h"

#include "design_table.h"
#include "dialog_controls.h"
#include "frame_form.h"
#include "panel_state.h"
#include "program.h"
#include "release_label.h"

#include <win/gdi.h>

namespace marvex {

// Builds three small dialogs in code, with fixed positions and sizes, and holds them in these
// globals. The menu handlers use the pointers without a test, so the forms must be created before
// a menu item can be clicked. The about box gets its version and release texts just before each
// showing. The design chooser works on panel_state().Design: it selects that entry when shown, and
// Apply writes it back and runs LoadDesign().
TForm2* Form2 = nullptr;
TForm6* Form6 = nullptr;
TForm8* Form8 = nullptr;

namespace {

// A label drawn with extra pixels between its letters. It does not size
// itself: give it room for the spaced text.
class TSpacedLabel : public TLabel {
 public:
  TSpacedLabel(TComponent* AOwner, int spacing) : TLabel(AOwner), m_spacing(spacing) { SetAutoSize(false); }

 protected:
  void Paint() override {
    // The call returns the previous spacing, which is put back after painting so that other text
    // drawn on the same canvas is not spread out too.
    int old = win::SetTextCharacterExtra(Canvas()->Handle(), m_spacing);
    TLabel::Paint();
    win::SetTextCharacterExtra(Canvas()->Handle(), old);
  }

 private:
  int m_spacing;
};

// The form's own pictures: a missing one is reported and the box shows
// without it.
void load_picture(TImage* image, const char* name) {
  // The exception is caught here so that it does not leave the form's constructor, which would
  // abandon the whole dialog over one picture.
  try {
    image->Picture()->LoadFromFile(picture_path(name));
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
}

constexpr const char* kDistributionNotice =
    "Podmínky šíření\r\n"
    "Telvana je volně šiřitelný program. Smíte jej bezplatně kopírovat a předávat dál, ale jen celý a "
    "nezměněný, se všemi jeho soubory. Prodávat jej nebo jej šířit jako součást placeného produktu smíte "
    "jen se svolením autorů. Program se dodává tak, jak je, bez jakékoli záruky; autoři neodpovídají za "
    "škody vzniklé jeho používáním.\r\n"
    "\r\n"
    "Terms of distribution\r\n"
    "Telvana may be distributed freely. You may copy it and pass it on free of charge, but only whole and "
    "unchanged, with all of its files. Selling it or distributing it as part of a product that is paid for "
    "needs the authors' permission. The program is provided as is, without any warranty; the authors are not "
    "liable for any damage arising from its use.";

}  // namespace

// == Quick help ==============================================================================
TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form2");
  SetCaption("Quick Help...");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  // With no border icons the title bar offers no close box, so Button1 is the visible way out.
  SetBorderIcons({});
  SetPosition(TPosition::poDesktopCenter);
  SetClientWidth(313);
  SetClientHeight(433);

  Memo1 = place_control<TMemo>(this, "Memo1", 8, 8, 297, 385);
  Memo1->SetReadOnly(true);
  Memo1->SetBorderStyle(TBorderStyle::bsNone);
  Memo1->SetColor(clBtnFace);
  Memo1->SetCursor(crHelp);
  TFont font;
  font.SetName("Courier New");
  // A negative height asks for characters 12 pixels high rather than a line cell of that height.
  // The fixed-width font keeps the dotted columns of the help lines aligned.
  font.SetHeight(-12);
  font.SetCharset(win::EASTEUROPE_CHARSET);
  Memo1->SetFont(font);
  for (const char* line : kQuickHelpLines) Memo1->Lines()->Add(line);
  Button1 = place_button(this, "Button1", 119, 402, 75, 25, "&Quit");
  // As both default and cancel button it answers Enter as well as Esc.
  Button1->SetDefault(true);
  Button1->SetCancel(true);

  Button1->OnClick = Method(this, &TForm2::Button1Click);
}

void TForm2::Button1Click(TObject*) { Close(); }

// == About box ==============================================================================
TForm6::TForm6(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form6");
  SetCaption("About...");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(TPosition::poDesktopCenter);
  SetClientWidth(278);
  SetClientHeight(278);

  Bevel2 = place_control<TBevel>(this, "Bevel2", 8, 8, 50, 115);
  // Sits 2 pixels inside Bevel2 on every side: 10 to 56 within 8 to 58 across, and 10 to 121
  // within 8 to 123 down. Change the two together, or the frame no longer fits the yellow bar.
  Shape1 = place_control<TShape>(this, "Shape1", 10, 10, 46, 111);
  Shape1->Brush()->SetColor(clYellow);
  Shape1->Pen()->SetColor(clYellow);
  Image1 = place_control<TImage>(this, "Image1", 16, 16, 33, 33);
  // Lets the yellow of Shape1 show through around the icon.
  Image1->SetTransparent(true);
  load_picture(Image1, "AboutIcon.bmp");

  // Created by hand because its constructor takes the letter spacing as an extra argument. The
  // width of 190 leaves room for 3 more pixels after each letter.
  auto* name = new TSpacedLabel(this, 3);
  name->SetName("Label1");
  name->SetParent(this);
  name->SetBounds(77, 8, 190, 23);
  Label1 = name;
  Label1->SetCaption("Telvana");
  Label1->Font()->SetHeight(-19);
  Label1->Font()->SetColor(clBlue);
  Label1->Font()->SetStyle({fsBold, fsUnderline});
  // The form's own captions; About1Click sets the real ones.
  Label2 = place_label(this, "Label2", 111, 31, "Version");
  Label2->Font()->SetColor(clBlue);
  Label2->Font()->SetStyle({fsBold, fsItalic});
  Bevel1 = place_control<TBevel>(this, "Bevel1", 64, 48, 209, 9);
  Bevel1->SetShape(TBevelShape::bsBottomLine);
  Label3 = place_label(this, "Label3", 76, 64, "© The Telvana authors");
  Label3->Font()->SetStyle({fsBold});
  Label4 = place_label(this, "Label4", 78, 80, "All rights reserved.");
  Label4->Font()->SetStyle({fsBold});
  Label4->Font()->SetColor(clRed);
  Label5 = place_label(this, "Label5", 76, 104, "Release");
  TFont release;
  release.SetName("Tahoma");
  release.SetSize(8);
  release.SetStyle({fsBold, fsItalic});
  release.SetColor(clWhite);
  release.SetCharset(win::EASTEUROPE_CHARSET);
  Label5->SetFont(release);
  Bevel3 = place_control<TBevel>(this, "Bevel3", 204, 60, 53, 36);
  Image2 = place_control<TImage>(this, "Image2", 206, 61, 49, 33);
  // The picture is scaled to the 49x33 area, so a file of another size still fits inside Bevel3.
  Image2->SetStretch(true);
  load_picture(Image2, "AboutPicture.bmp");
  Memo1 = place_control<TMemo>(this, "Memo1", 8, 136, 261, 105);
  Memo1->SetReadOnly(true);
  Memo1->SetScrollBars(TScrollStyle::ssVertical);
  // The text exceeds the memo's height, hence the vertical scroll bar; its \r\n pairs are the line
  // breaks the edit control expects.
  Memo1->SetText(kDistributionNotice);
  Button1 = place_button(this, "Button1", 59, 248, 161, 25, "&Okay");
  Button1->SetDefault(true);
  Button1->SetCancel(true);

  Button1->OnClick = Method(this, &TForm6::Button1Click);
}

void TForm6::Button1Click(TObject*) { Close(); }

// == Design chooser ==========================================================================
TForm8::TForm8(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form8");
  SetCaption("Design...");
  SetBorderStyle(TFormBorderStyle::bsToolWindow);
  SetBorderIcons({biSystemMenu});
  SetPosition(TPosition::poDesktopCenter);
  SetClientWidth(161);
  SetClientHeight(140);

  ListBox1 = place_control<TListBox>(this, "ListBox1", 0, 0, 161, 105);
  // Added in index order, so a row's number equals its design number; FormShow depends on this.
  for (int i = 0; i < kDesignCount; ++i) ListBox1->Items()->Add(design_files(i)->name);
  Button1 = place_button(this, "Button1", 3, 112, 75, 25, "&Apply");
  Button1->SetDefault(true);
  Button2 = place_button(this, "Button2", 80, 112, 75, 25, "&Back");
  Button2->SetCancel(true);

  // Selecting on show rather than in the constructor makes the list follow the current design each
  // time the dialog opens.
  OnShow = Method(this, &TForm8::FormShow);
  Button1->OnClick = Method(this, &TForm8::Button1Click);
  Button2->OnClick = Method(this, &TForm8::Button2Click);
}

// Another index leaves the list's selection as it was.
void TForm8::FormShow(TObject*) {
  const int design = panel_state().Design;
  // The stored number may lie beyond the table: with four designs, 0 to 3 select a row and 4
  // selects nothing new.
  if (design < kDesignCount) ListBox1->SetItemIndex(design);
}

// The new index reaches the settings file when the panel closes.
void TForm8::Button1Click(TObject*) {
  const std::string name = ListBox1->Items()->Strings(ListBox1->ItemIndex());
  // Finds the design by its name, not by its row. The loop runs to the end, so if two designs had
  // the same name, the later one would be set.
  for (int i = 0; i < kDesignCount; ++i)
    if (name == design_files(i)->name) panel_state().Design = static_cast<std::uint8_t>(i);
  // Runs after the state is updated, and also when the chosen design was already current, which
  // loads it again.
  LoadDesign();
}

void TForm8::Button2Click(TObject*) { Close(); }

// == The panel menu's items ===================================================================
void Design1Click(TObject*) { Form8->ShowModal(); }

// Kept apart from About1Click so that the captions can be filled in without opening the box. Form6
// must exist by then.
void prepare_about_box() {
  Form6->Label2->SetCaption(kAboutVersion);
  Form6->Label5->SetCaption(this_release_label());
}

void About1Click(TObject*) {
  // Has to come first: ShowModal() returns only once the box is closed, and captions set after it
  // would miss this showing.
  prepare_about_box();
  Form6->ShowModal();
}

}  // namespace marvex
