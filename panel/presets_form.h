// The colour presets dialog Form4 "Color Presets...": named sets of
// brightness, contrast and colour kept in the presets file .\Marvex.pre.
// Applying one only moves the panel's three picture sliders, whose own
// change handling sends the values to the video client; nothing here
// writes the settings file.
#pragma once

#include "presets.h"

#include <forms/forms.h>

#include <win/files.h>

#include <string>
#include <vector>

namespace marvex {

using namespace forms;

class TForm4 : public TForm {
 public:
  explicit TForm4(TComponent* AOwner);

  TLabel* Label1;
  TEdit* Edit1;  // the current station's name
  TLabel* Label5;
  TEdit* Edit5;  // contrast
  TLabel* Label4;
  TEdit* Edit4;  // brightness
  TLabel* Label6;
  TEdit* Edit6;  // colour
  TEdit* Edit8;  // name for a new preset
  TButton* Button3;  // Add...
  TBevel* Bevel1;
  TLabel* Label8;
  TListBox* ListBox1;
  TButton* Button2;  // Set TV...
  TButton* Button4;  // Delete
  TButton* Button1;  // Quit
  TLabel* Label2;
  TEdit* Edit2;  // the current preset's name

  // The name of the preset last picked; "DEFAULT" from the form's creation
  // on, for the whole run.
  std::string CurrentPreset;
  // The file's lines as last read, entry k for list item k.
  PresetTable Table;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void ListBox1Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void Button4Click(TObject* Sender);

 private:
  // Reads the presets file's lines; false when it cannot be opened.
  // A read error raises the form library's I/O error.
  bool read_presets(std::vector<std::string>& lines);
  // Writes the presets file whole; a failure raises an I/O error that says
  // the file keeps its old contents.
  void write_presets(const std::vector<std::string>& lines);
  // Table and list from the file, in file order. A file with more lines
  // than the table has entries shows its first 64.
  enum class Loaded { no_file, all, first_64 };
  Loaded load_list();
  void fill_list(const std::vector<std::string>& lines);

  platform::TextEncoding m_encoding = platform::TextEncoding::utf8;  // the file's, as last read
};

extern TForm4* Form4;

}  // namespace marvex
