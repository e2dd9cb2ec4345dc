// The main window's controls, placed as the form's designer placed them,
// and its event handlers.
#include "main_form.h"

#include "about_form.h"

#include <forms/place_control.h>
#include <win/files.h>

namespace listora {

using namespace forms;

TForm1* Form1 = nullptr;

namespace {

constexpr int kGridRows = kRows + 1;  // the header row and one row per slot
// The widths add up to 243 of the grid's 267 pixels, which leaves room for the vertical scroll
// bar.
constexpr int kColumnWidths[] = {130, 60, 53};

// The pictures the program carries: beside it, or in the installation's
// share folder.
std::string program_files_folder() {
  char dir[4096];
  win::DWORD n = win::GetProgramFilesFolder(sizeof dir, dir);
  // A length of 0 means failure, and one that does not fit means dir holds no usable path. Both
  // fall back to the program's own folder.
  if (n > 0 && n < sizeof dir) return dir;
  return ExtractFilePath(Application->ExeName());
}

std::string& picture_folder() {
  // A static inside the function is built on first use, so the setter can be called at any time
  // before the forms are made.
  static std::string folder;
  return folder;
}

}  // namespace

void set_picture_folder(std::string folder) { picture_folder() = std::move(folder); }

bool load_shipped_picture(TPicture* picture, const char* name) {
  const std::string& folder = picture_folder();
  try {
    // The name is appended directly, so the folder must end with a separator. An empty
    // picture_folder() means that no other folder was set.
    picture->LoadFromFile((folder.empty() ? program_files_folder() : folder) + name);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form1");
  SetCaption("Telvana - Listora");
  SetBorderStyle(TFormBorderStyle::bsSingle);
  SetBorderIcons({biSystemMenu, biMinimize});
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(365);
  SetClientHeight(279);

  StringGrid1 = place_control<TStringGrid>(this, "StringGrid1", 0, 8, 267, 217);
  StringGrid1->SetColCount(3);
  StringGrid1->SetRowCount(kGridRows);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetDefaultRowHeight(16);
  for (int c = 0; c < 3; ++c) StringGrid1->SetColWidths(c, kColumnWidths[c]);
  StringGrid1->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing});
  StringGrid1->SetScrollBars(TScrollStyle::ssVertical);

  RadioButton1 = place_control<TRadioButton>(this, "RadioButton1", 288, 8, 70, 17);
  RadioButton1->SetCaption("Antenna");
  // Matches the initial value of m_band. The click handlers are attached further down, so this
  // call cannot run one.
  RadioButton1->SetChecked(true);
  RadioButton2 = place_control<TRadioButton>(this, "RadioButton2", 288, 32, 70, 17);
  RadioButton2->SetCaption("Cable");

  Button1 = place_control<TButton>(this, "Button1", 280, 56, 75, 25);
  Button1->SetCaption("&Load (*.ini)");
  Button2 = place_control<TButton>(this, "Button2", 280, 88, 75, 25);
  Button2->SetCaption("&Save (*.ini)");
  Button4 = place_control<TButton>(this, "Button4", 280, 120, 75, 25);
  Button4->SetCaption("&About...");
  Button3 = place_control<TButton>(this, "Button3", 280, 200, 75, 25);
  Button3->SetCaption("&Quit");

  Label1 = place_control<TLabel>(this, "Label1", 9, 233, 120, 13);
  Label1->SetCaption("Station Images (#0 .. #9)");
  Image1 = place_control<TImage>(this, "Image1", 8, 253, 320, 16);
  load_shipped_picture(Image1->Picture(), "Logos.bmp");

  OnCreate = [this](TObject* s) { FormCreate(s); };
  RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
  RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm1::FormCreate(TObject*) {
  StringGrid1->SetCells(0, 0, "TV Station");
  StringGrid1->SetCells(1, 0, "Channel");
  StringGrid1->SetCells(2, 0, "Logo");
}

// Changes only the band that the next Load or Save uses; the grid keeps its rows. Rows loaded from
// the antenna band and saved after a click on Cable go to the cable keys: channel 5 becomes
// Station105.
void TForm1::RadioButton1Click(TObject*) { m_band = Band::Antenna; }

void TForm1::RadioButton2Click(TObject*) { m_band = Band::Cable; }

// Row r of the result is grid row r + 1, because grid row 0 holds the headings. show_rows uses the
// same shift, and the two must stay in step.
Rows TForm1::grid_rows() const {
  Rows rows;
  for (int r = 0; r < kRows; ++r)
    rows[r] = Row{StringGrid1->Cells(0, r + 1), StringGrid1->Cells(1, r + 1), StringGrid1->Cells(2, r + 1)};
  return rows;
}

void TForm1::show_rows(const Rows& rows) {
  // All rows are written, the empty ones too, so nothing from an earlier Load remains below a
  // shorter list.
  for (int r = 0; r < kRows; ++r) {
    StringGrid1->SetCells(0, r + 1, rows[r].name);
    StringGrid1->SetCells(1, r + 1, rows[r].channel);
    StringGrid1->SetCells(2, r + 1, rows[r].logo);
  }
}

void TForm1::Button1Click(TObject*) {
  std::vector<std::string> cut;
  show_rows(load_band(m_band, kSettingsFile, &cut));
  // A cut name would be saved cut without a word: the user hears of it now.
  if (!cut.empty()) ShowMessage(cut_message(cut));
}

// The two failures are the library's own errors, so they reach the user in
// the standard error box like any other.
void TForm1::Button2Click(TObject*) {
  // Rows written before a failure stay in the file, so an error box does not mean that the file is
  // unchanged.
  SaveResult result = save_rows(m_band, grid_rows());
  switch (result.status) {
    case SaveResult::Status::Saved: ShowMessage(result.message); break;
    case SaveResult::Status::InvalidInteger: throw EConvertError(result.message);
    case SaveResult::Status::WriteRefused: throw EIniFileException(result.message);
  }
}

void TForm1::Button4Click(TObject*) { About->ShowModal(); }

void TForm1::Button3Click(TObject*) { Close(); }

void create_forms() {
  Application->SetTitle("Telvana - Listora");
  // The first form created becomes the application's main form, whose closing ends Run, so Form1
  // must come before About.
  Application->CreateForm(Form1);
  Application->CreateForm(About);
}

}  // namespace listora
