// Listora's main window: the station grid of one band, the band's radio
// buttons, Load, Save, About and Quit, and the strip of station logos.
// Load and Save run the station table's code on the grid's cells; what
// they report reaches the user as a message box or the standard error box.
#pragma once

#include "station_table.h"

#include <forms/forms.h>
#include <forms/grids.h>

#include <string>

namespace listora {

class TForm1 : public forms::TForm {
public:
  explicit TForm1(forms::TComponent* AOwner);

  forms::TStringGrid* StringGrid1;
  forms::TRadioButton* RadioButton1;
  forms::TRadioButton* RadioButton2;
  forms::TButton* Button1;
  forms::TButton* Button2;
  forms::TButton* Button4;
  forms::TButton* Button3;
  forms::TLabel* Label1;
  forms::TImage* Image1;

  void FormCreate(forms::TObject* Sender);
  void RadioButton1Click(forms::TObject* Sender);
  void RadioButton2Click(forms::TObject* Sender);
  void Button1Click(forms::TObject* Sender);
  void Button2Click(forms::TObject* Sender);
  void Button4Click(forms::TObject* Sender);
  void Button3Click(forms::TObject* Sender);

  Band band() const { return m_band; }

private:
  Rows grid_rows() const;
  void show_rows(const Rows& rows);

  Band m_band = Band::Antenna;
};

extern TForm1* Form1;

// The program's start: the application's title, then the main form and
// the about box.
void create_forms();

// A picture that ships beside the program (the artwork's files in bin/);
// false, leaving the picture empty, when it is missing or unreadable: the
// editor works without its decorations.
bool load_shipped_picture(forms::TPicture* picture, const char* name);
// Where those pictures are looked for: the program's own folder unless a
// test names another (with its trailing '/') before the forms are made.
void set_picture_folder(std::string folder);

}  // namespace listora
