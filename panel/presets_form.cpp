// The colour presets dialog: its controls, the presets file and the
// handlers.
#include "presets_form.h"

#include "dialog_controls.h"
#include "panel_form.h"
#include "panel_state.h"

#include <win/system.h>

namespace marvex {

TForm4* Form4 = nullptr;

namespace {

TEdit* value_field(TForm4* form, const char* name, int left, int top, int width) {
  auto* edit = place_control<TEdit>(form, name, left, top, width, 21);
  edit->SetReadOnly(true);
  edit->Font()->SetStyle({fsBold});
  return edit;
}

}  // namespace

TForm4::TForm4(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form4");
  SetCaption("Color Presets...");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetBorderIcons({});
  SetPosition(TPosition::poDesktopCenter);
  SetClientWidth(258);
  SetClientHeight(289);

  Label1 = place_label(this, "Label1", 16, 11, "Station :");
  Edit1 = value_field(this, "Edit1", 88, 8, 153);
  Edit1->SetColor(clYellow);
  Label5 = place_label(this, "Label5", 16, 35, "Contrast :");
  Edit5 = value_field(this, "Edit5", 88, 32, 33);
  Label4 = place_label(this, "Label4", 128, 35, "Brightness :");
  Edit4 = value_field(this, "Edit4", 200, 32, 33);
  Label6 = place_label(this, "Label6", 16, 59, "Color :");
  Edit6 = value_field(this, "Edit6", 88, 56, 33);
  Edit8 = place_control<TEdit>(this, "Edit8", 8, 88, 161, 21);
  Button3 = place_button(this, "Button3", 176, 88, 73, 25, "&Add...");
  Bevel1 = place_control<TBevel>(this, "Bevel1", 8, 112, 241, 9);
  Bevel1->SetShape(TBevelShape::bsBottomLine);
  Label8 = place_label(this, "Label8", 8, 132, "Predefined settings");
  Label8->Font()->SetColor(clRed);
  Label8->Font()->SetStyle({fsBold});
  ListBox1 = place_control<TListBox>(this, "ListBox1", 8, 152, 161, 89);
  Button2 = place_button(this, "Button2", 176, 152, 75, 25, "Set TV...");
  Button2->Font()->SetStyle({fsBold});
  Button2->SetDefault(true);
  Button4 = place_button(this, "Button4", 176, 184, 75, 25, "&Delete");
  Button1 = place_button(this, "Button1", 176, 216, 73, 25, "&Quit");
  Button1->SetCancel(true);
  Label2 = place_label(this, "Label2", 8, 242, "Current preset :");
  Edit2 = value_field(this, "Edit2", 8, 256, 161);
  Edit2->Font()->SetColor(clNavy);

  OnCreate = Method(this, &TForm4::FormCreate);
  OnShow = Method(this, &TForm4::FormShow);
  ListBox1->OnClick = Method(this, &TForm4::ListBox1Click);
  Button1->OnClick = Method(this, &TForm4::Button1Click);
  Button2->OnClick = Method(this, &TForm4::Button2Click);
  Button3->OnClick = Method(this, &TForm4::Button3Click);
  Button4->OnClick = Method(this, &TForm4::Button4Click);
}

// == The presets file ======================================================================
bool TForm4::read_presets(std::vector<std::string>& lines) {
  std::string text;
  switch (platform::read_text_file(kPresetsFile, text, &m_encoding)) {
    case platform::TextRead::not_opened:
      lines.clear();
      return false;
    case platform::TextRead::failed:
      throw EInOutError(io_error_text(static_cast<int>(win::GetLastError())),
                        static_cast<int>(win::GetLastError()));
    case platform::TextRead::ok:
      break;
  }
  lines = split_preset_lines(text);
  return true;
}

void TForm4::write_presets(const std::vector<std::string>& lines) {
  if (platform::replace_text_file(kPresetsFile, join_preset_lines(lines), m_encoding)) return;
  const int code = static_cast<int>(win::GetLastError());
  throw EInOutError(io_error_text(code) + ": " + kPresetsFile + " could not be written and keeps its old presets.",
                    code);
}

void TForm4::fill_list(const std::vector<std::string>& lines) {
  ListBox1->Clear();
  for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(kPresetSlots); ++i)
    ListBox1->Items()->Add(preset_name(lines[i]));
}

TForm4::Loaded TForm4::load_list() {
  Table.reset();
  ListBox1->Clear();
  std::vector<std::string> lines;
  if (!read_presets(lines)) return Loaded::no_file;
  bool fits = Table.fill(lines);
  fill_list(lines);
  return fits ? Loaded::all : Loaded::first_64;
}

// == Handlers ==============================================================================
void TForm4::FormCreate(TObject*) { CurrentPreset = kDefaultPresetName; }

// Runs inside the showing of the dialog: errors are shown here, so the
// dialog still opens.
void TForm4::FormShow(TObject*) {
  Edit8->Clear();
  Table.reset();
  const PanelState& s = panel_state();
  Edit1->SetText(s.Stations.slot(s.CurrentSlot).name);
  Edit4->SetText(IntToStr(Form1->RxSlider2->Value()));
  Edit5->SetText(IntToStr(Form1->RxSlider3->Value()));
  Edit6->SetText(IntToStr(Form1->RxSlider4->Value()));
  try {
    Loaded loaded = load_list();
    if (loaded == Loaded::no_file) return;
    ListBox1->SetFocus();
    if (ListBox1->Count() > 0) ListBox1->SetItemIndex(0);
    Edit2->SetText(CurrentPreset);
    // The table has room for 64 presets; the file's further lines stay in
    // it, unlisted.
    if (loaded == Loaded::first_64) throw ERangeError(range_error_text());
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
}

void TForm4::ListBox1Click(TObject*) {
  const int k = ListBox1->ItemIndex();
  if (k < 0) return;
  PresetFields f = split_preset(Table.entry(k));
  CurrentPreset = f.name;
  Edit4->SetText(f.brightness);
  Edit5->SetText(f.contrast);
  Edit6->SetText(f.color);
}

void TForm4::Button1Click(TObject*) { Close(); }

// Each slider sends its command only when its value changes; a field that
// is no integer stops here, the sliders before it keep their new values.
void TForm4::Button2Click(TObject*) {
  Form1->RxSlider2->SetValue(StrToInt(Edit4->Text()));
  Form1->RxSlider3->SetValue(StrToInt(Edit5->Text()));
  Form1->RxSlider4->SetValue(StrToInt(Edit6->Text()));
  Edit2->SetText(CurrentPreset);
}

// Appends the typed name with the values shown; a full file is refused
// before anything is written.
void TForm4::Button3Click(TObject*) {
  Table.reset();
  std::vector<std::string> lines;
  read_presets(lines);
  const int j = static_cast<int>(lines.size());
  if (j >= kPresetSlots) throw ERangeError(range_error_text());
  Table.fill(lines);
  Table.set_entry(j, make_preset_line(Edit8->Text(), Edit4->Text(), Edit5->Text(), Edit6->Text()));
  try {
    write_presets(Table.first_entries(j));
  } catch (...) {
    // The table goes back to what the file still holds.
    Table.reset();
    Table.fill(lines);
    throw;
  }
  fill_list(Table.first_entries(j));
}

// Rewrites the file without the selected preset, then lists it again; after
// a failed write the list shows the file as it stayed.
void TForm4::Button4Click(TObject*) {
  const int k = ListBox1->ItemIndex();
  if (k >= 0) Table.clear_entry(k);
  std::exception_ptr failed;
  try {
    write_presets(Table.used_entries());
  } catch (...) {
    failed = std::current_exception();
  }
  Loaded loaded = load_list();
  if (failed) std::rethrow_exception(failed);
  if (loaded == Loaded::first_64) throw ERangeError(range_error_text());
}

}  // namespace marvex
