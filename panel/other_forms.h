// The panel's small dialogs: the quick help Form2 (non-modal), the about
// box Form6 and the design chooser Form8, with the panel menu's handlers
// that open the last two. The colour presets Form4 and the TV window size
// dialog Form5 are in their own files; the frame window Form7 is in
// frame_form.h, the clipboard viewer Form9 in clipboard_form.h.
#pragma once

#include "presets_form.h"
#include "size_form.h"

#include <forms/forms.h>

#include <array>

namespace marvex {

using namespace forms;

// The quick help's lines, exactly as the memo shows them.
inline constexpr std::array<const char*, 24> kQuickHelpLines = {
    "  'c' ........ Cycle ON-SCREEN-MENU (OSM)",
    "  'z' ........ OSM Item (-)",
    "  'x' ........ OSM Item (+)",
    "  'q' ........ Mute Volume",
    "  'a' ........ Previous Volume",
    "  <Del> ...... Hide/Show Panel ",
    "  <Ctrl-T> ... On Top/Normal",
    "  <Ctrl-P> ... Lock/Unlock Panel",
    "  <Ctrl-F> ... Full Video",
    "  <Ins> ...... Video Desktop",
    "  <Ctrl-V> ... Preview Mode",
    "               (first 4 stations)",
    "    -> Ctrl-1 (Station #1)",
    "    -> Ctrl-2 (Station #2)",
    "    -> Ctrl-3 (Station #3)",
    "    -> Ctrl-4 (Station #4)",
    "    -> Ctrl-0 (back to \"rotate\")",
    "    -> Ctrl-V (back to normal view)",
    "  <F1> ....... Help",
    "  <F2-F10> ... TV-Window Size Preset",
    "  '.' ........ Quick Channel Selection ",
    "  'p' ........ Display Presets",
    "  's' ........ TV-Window Size (linear)",
    "  't' ........ Teletext Application",
};

// The quick help "Quick Help...": shown with Show(), so the user keeps
// working beside it; showing it again while it is open brings it forward.
class TForm2 : public TForm {
 public:
  explicit TForm2(TComponent* AOwner);

  TMemo* Memo1;
  TButton* Button1;  // Quit

  void Button1Click(TObject* Sender);
};

// The about box "About...". The version and the release label are set by
// the panel menu's About1Click before each showing.
class TForm6 : public TForm {
 public:
  explicit TForm6(TComponent* AOwner);

  TBevel* Bevel2;
  TShape* Shape1;
  TImage* Image1;   // the program's icon picture on the yellow bar
  TLabel* Label1;   // the product name
  TLabel* Label2;   // the version
  TBevel* Bevel1;
  TLabel* Label3;   // the rights notice
  TLabel* Label4;
  TLabel* Label5;   // the release label
  TBevel* Bevel3;
  TImage* Image2;
  TMemo* Memo1;     // the terms of distribution, Czech and English
  TButton* Button1; // Okay

  void Button1Click(TObject* Sender);
};

// The design chooser "Design...": the four designs by name; Apply loads
// the one picked at once and leaves the dialog open.
class TForm8 : public TForm {
 public:
  explicit TForm8(TComponent* AOwner);

  TListBox* ListBox1;
  TButton* Button1;  // Apply
  TButton* Button2;  // Back

  void FormShow(TObject* Sender);
  // Takes the selected item's text (none selected: the list's index error)
  // and sets the design of that name, then runs LoadDesign.
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
};

// The panel menu's "Choose &TV-Design" and "&About..." items.
void Design1Click(TObject* Sender);
void About1Click(TObject* Sender);
// What About1Click does before it shows the box: the version and the
// release label.
void prepare_about_box();

inline constexpr const char* kAboutVersion = "Version 4.1";

extern TForm2* Form2;
extern TForm6* Form6;
extern TForm8* Form8;

}  // namespace marvex
