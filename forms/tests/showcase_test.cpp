// One form holding every control of the library and the component pack,
// laid out as a classic settings dialog with the suite's own pictures,
// driven the way a user drives it (clicks, typing, keys, the wheel, a
// right click into a popup menu), each control reporting what it got; the
// finished form is written as a screenshot to look at.
// Every control comes from the one include (forms_support.h has it).
#include "forms_support.h"

#include <win/menus.h>

namespace forms_test {
namespace {

// TELVANA_BIN_DIR is a macro that has to be defined when this file is compiled, and the pictures
// named below are looked up directly in that folder.
std::string art(const char* name) { return std::string(TELVANA_BIN_DIR) + "/" + name; }

// The constructor builds the whole form and assigns every pointer member, so a new control needs
// both a member and a line there. It attaches no event handlers: the test hooks them up
// afterwards, so the starting values set here leave nothing in its log.
class TGallery : public TForm {
public:
  explicit TGallery(TComponent* owner) : TForm(owner) {
    SetCaption("Telvana - Control Gallery");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons({biSystemMenu});
    SetPosition(TPosition::poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(372);
    SetShowHint(true);

    // The yellow strip with the program's picture, as the about boxes have it.
    Strip = place<TBevel>(8, 8, 50, 356);
    // Sits two pixels inside the bevel on each side: 8 + 2 = 10 for left and top, 50 - 4 = 46 wide
    // and 356 - 4 = 352 high, so the bevel's edge stays visible.
    Bar = place<TShape>(10, 10, 46, 352);
    Bar->Brush()->SetColor(clYellow);
    Bar->Pen()->SetColor(clYellow);
    Icon = place<TImage>(16, 16, 33, 33);
    Icon->SetTransparent(true);
    Icon->Picture()->LoadFromFile(art("AboutIcon.bmp"));

    Title = place<TLabel>(70, 8, 10, 10);
    Title->SetCaption("Telvana");
    // A negative height follows the Windows font convention: it gives the height of the
    // characters, not of the whole text cell.
    Title->Font()->SetHeight(-19);
    Title->Font()->SetStyle({fsBold, fsUnderline});
    Title->Font()->SetColor(clBlue);
    Rule = place<TBevel>(70, 34, 482, 9);
    Rule->SetShape(TBevelShape::bsBottomLine);

    StationLabel = place<TLabel>(70, 55, 60, 13);
    StationLabel->SetCaption("&Station :");
    Station = place<TEdit>(140, 52, 150, 21);
    Station->SetColor(clYellow);
    Station->Font()->SetStyle({fsBold});
    Stations = place<TBmpComboBox>(140, 80, 150, 24);
    TBitmap logos;
    logos.LoadFromFile(art("Logos.bmp"));
    Stations->SetBitmapStrip(logos);
    Stations->SetBmpItemWidth(32);
    Stations->SetColor(clBlack);
    Stations->Font()->SetColor(clYellow);
    Stations->Font()->SetStyle({fsBold});
    // Adds "Station A" to "Station E". Each item's object carries its index in the high word, with
    // the low word zero, so i = 2 gives 0x00020000.
    for (int i = 0; i < 5; ++i)
      Stations->Items()->AddObject(std::string("Station ") + static_cast<char>('A' + i), win::MAKELONG(0, static_cast<win::WORD>(i)));
    Stations->SetItemIndex(0);
    Stations->SetHint("TV Channel: 1");

    Antenna = place<TRadioButton>(310, 55, 80, 17);
    Antenna->SetCaption("Antenna");
    Antenna->SetChecked(true);
    Cable = place<TRadioButton>(310, 80, 80, 17);
    Cable->SetCaption("Cable");

    SizeLabel = place<TLabel>(70, 116, 10, 13);
    SizeLabel->SetCaption("320x240");
    SizeLabel->Font()->SetColor(clNavy);
    SizeLabel->Font()->SetStyle({fsBold});
    Size = place<TTrackBar>(70, 132, 220, 30);
    // The range comes before the position, because a position is clamped to the range in force
    // when it is set.
    Size->SetMin(160);
    Size->SetMax(1020);
    Size->SetPosition(320);
    Size->SetFrequency(80);
    Size->SetPageSize(10);
    Size->SetThumbLength(14);
    Size->SetCursor(crHandPoint);

    // The two sliders stand side by side at x = 310 and 344. Both start at 100, the middle of a
    // range ending at 200, which leaves room to step either way by 10.
    for (int i = 0; i < 2; ++i) {
      Sliders[i] = place<TRxSlider>(310 + i * 34, 110, 25, 60);
      Sliders[i]->SetOrientation(TSliderOrientation::soVertical);
      Sliders[i]->SetMaxValue(200);
      Sliders[i]->SetIncrement(10);
      Sliders[i]->SetValue(100);
      Sliders[i]->SetColor(clSilver);
      Sliders[i]->SetBevelStyle(TPanelBevel::bvLowered);
      TBitmap thumb;
      thumb.LoadFromFile(art("SliderThumb.bmp"));
      Sliders[i]->SetImageThumb(thumb);
    }
    Sliders[0]->SetHint("Brightness: 100%");
    Sliders[1]->SetHint("Contrast: 100%");

    Designs = place<TListBox>(70, 178, 110, 86);
    for (const char* d : {"ATI", "Ocean", "Silver", "Metal"}) Designs->Items()->Add(d);
    Designs->SetItemIndex(0);
    Menu = new TPopupMenu(this);
    // A caption of "-" makes a separator line. MenuItems keeps the order of the captions,
    // separator included, so index 0 is the design item and index 2 is the About item.
    for (const char* c : {"Choose &TV-Design", "-", "&About..."}) {
      auto* item = new TMenuItem(this);
      item->SetCaption(c);
      Menu->Items()->Add(item);
      MenuItems.push_back(item);
    }
    MenuItems[0]->Bitmap()->LoadFromFile(art("MenuMixer.bmp"));
    MenuItems[0]->SetShortCut(TextToShortCut("Ctrl+D"));
    Designs->SetPopupMenu(Menu);

    Help = place<TMemo>(190, 178, 200, 86);
    Help->SetReadOnly(true);
    Help->SetScrollBars(TScrollStyle::ssVertical);
    Help->SetColor(clBtnFace);
    Help->SetCursor(crHelp);
    for (const char* line : {"  'c' ........ Cycle ON-SCREEN-MENU", "  'z' ........ OSM Item (-)",
                             "  'x' ........ OSM Item (+)", "  'q' ........ Mute Volume",
                             "  'a' ........ Previous Volume", "  <Del> ...... Hide/Show Panel",
                             "  <F1> ....... Help"})
      Help->Lines()->Add(line);

    // The row count includes the fixed heading row, so there are five rows for data, starting at
    // row 1. The columns take 78 + 52 = 130 of the 152 pixels, which leaves space for the vertical
    // scroll bar. goEditing is what lets the test type into a cell.
    Grid = place<TStringGrid>(400, 52, 152, 120);
    Grid->SetColCount(2);
    Grid->SetRowCount(6);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    Grid->SetDefaultRowHeight(16);
    Grid->SetColWidths(0, 78);
    Grid->SetColWidths(1, 52);
    Grid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing});
    Grid->SetScrollBars(TScrollStyle::ssVertical);
    Grid->SetCells(0, 0, "TV Station");
    Grid->SetCells(1, 0, "Channel");
    Grid->SetCells(0, 1, "Meridian");
    Grid->SetCells(1, 1, "8");

    Preview = place<TClipboardViewer>(400, 180, 152, 84);
    Picture = place<TImage>(190, 272, 49, 33);
    Picture->Picture()->LoadFromFile(art("AboutPicture.bmp"));

    Save = place<TBitBtn>(70, 272, 100, 25);
    Save->SetCaption("Sa&ve");
    Save->Glyph()->LoadFromFile(art("GlyphSave.bmp"));
    Save->SetHint("Save Settings...");
    Exit = place<TBitBtn>(176, 276, 14, 14);
    Exit->Glyph()->LoadFromFile(art("GlyphExit.bmp"));
    Exit->SetHint("Exit");
    Exit->SetCursor(crHandPoint);

    Bottom = place<TBevel>(70, 310, 482, 9);
    Bottom->SetShape(TBevelShape::bsTopLine);
    Ok = place<TButton>(396, 330, 75, 25);
    Ok->SetCaption("OK");
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    Cancel = place<TButton>(477, 330, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
  }

  // T can't be deduced from the arguments, so callers name it, and it needs a constructor taking
  // the owner. The form becomes both owner and parent. The last two arguments are width and
  // height, not right and bottom.
  template <class T>
  T* place(int l, int t, int w, int h) {
    T* c = new T(this);
    c->SetParent(this);
    c->SetBounds(l, t, w, h);
    return c;
  }

  TBevel *Strip, *Rule, *Bottom;
  TShape* Bar;
  TImage *Icon, *Picture;
  TLabel *Title, *StationLabel, *SizeLabel;
  TEdit* Station;
  TBmpComboBox* Stations;
  TRadioButton *Antenna, *Cable;
  TTrackBar* Size;
  TRxSlider* Sliders[2];
  TListBox* Designs;
  TPopupMenu* Menu;
  std::vector<TMenuItem*> MenuItems;
  TMemo* Help;
  TStringGrid* Grid;
  TClipboardViewer* Preview;
  TBitBtn *Save, *Exit;
  TButton *Ok, *Cancel;
};

class Showcase : public FormsTest {};

// The handlers write to one shared log, so the test checks the order of events across controls as
// well as their values. They capture locals by reference, so the input they react to has to be
// handled before the test returns.
TEST_F(Showcase, EveryControlTakesItsInputAndTheFormReadsAsAClassicDialog) {
  auto* g = new TGallery(Application);
  std::vector<std::string> log;
  g->Station->OnChange = [&](TObject*) { log.push_back("station " + g->Station->Text()); };
  g->Stations->OnChange = [&](TObject*) { log.push_back("list " + g->Stations->Items()->Strings(g->Stations->ItemIndex())); };
  g->Cable->OnClick = [&](TObject*) { log.push_back("cable"); };
  // One key press runs this twice, for the press and for the release. Setting the caption again
  // leaves the same text, whereas a log entry here would appear twice.
  g->Size->OnChange = [&](TObject*) {
    int w = g->Size->Position();
    // Keeps a 4:3 shape. For 330 the sum is 247.5, rounded to 248; dividing as integers would give
    // 82 * 3 = 246.
    g->SizeLabel->SetCaption(std::to_string(w) + "x" + std::to_string(Round(w / 4.0 * 3)));
  };
  g->Sliders[0]->OnChange = [&](TObject*) {
    // The hint is rebuilt on each change, so the hint window checked near the end shows the
    // slider's latest value.
    g->Sliders[0]->SetHint("Brightness: " + std::to_string(g->Sliders[0]->Value()) + "%");
    log.push_back("brightness " + std::to_string(g->Sliders[0]->Value()));
  };
  g->Designs->OnClick = [&](TObject*) { log.push_back("design " + g->Designs->Items()->Strings(g->Designs->ItemIndex())); };
  g->MenuItems[0]->OnClick = [&](TObject*) { log.push_back("menu design"); };
  g->Save->OnClick = [&](TObject*) { log.push_back("save"); };

  TBitmap snapshot;
  snapshot.LoadFromFile(art("PicVolume.bmp"));
  Clipboard()->Assign(snapshot);  // the viewer shows it

  g->Show();
  hl::advance(0);
  // The station field: a click, Ctrl+A, new text.
  click_on(g->Station, 20, 10);
  hl::key_down(win::VK_CONTROL);
  // With the old text selected, the first typed letter replaces it, and OnChange then runs once
  // for each letter.
  hl::key_press('A');
  hl::key_up(win::VK_CONTROL);
  hl::type_text("Nova");
  // The band, the design, the size, the brightness.
  click_on(g->Cable, 6, 8);
  TRect r = g->Designs->ItemRect(2);
  click_on(g->Designs, r.Left + 10, (r.Top + r.Bottom) / 2);
  hl::advance(0);
  // Focus is set directly because a click on the bar could itself move the thumb. Page Down then
  // adds the page size: 320 + 10 = 330.
  g->Size->SetFocus();
  hl::key_press(win::VK_NEXT);
  hl::advance(0);
  g->Sliders[0]->SetFocus();
  hl::key_press(win::VK_UP);
  TPoint s = on_screen(g->Sliders[0], 12, 30);
  hl::mouse_move(s.X, s.Y);
  // 120 is one notch of a standard wheel. The Up key took the value from 100 to 110, and this
  // notch takes it to 120.
  hl::wheel(s.X, s.Y, 120);
  hl::advance(0);
  // The station list: a key moves to the next station.
  g->Stations->SetFocus();
  hl::key_press(win::VK_DOWN);
  // A grid cell typed into.
  TRect cell = g->Grid->CellRect(0, 2);
  click_on(g->Grid, cell.Left + 5, cell.Top + 5);
  hl::type_text("Joj");
  // Tab finishes "Joj" in column 0 and moves to column 1 of the same row, where "12" goes.
  hl::key_press(win::VK_TAB);
  hl::type_text("12");
  hl::key_press(win::VK_RETURN);
  hl::advance(0);
  // The popup menu of the design list, chosen with the keyboard.
  auto* t = new TTimer(g);
  // The keys must arrive while the menu is open, so a timer sends them. It switches itself off
  // first: at 30 ms it would otherwise fire again at 60 and 90 within the 100 ms allowed below,
  // sending stray keys. Down reaches the first item and Enter picks it.
  t->SetInterval(30);
  t->OnTimer = [&](TObject*) {
    t->SetEnabled(false);
    hl::key_press(win::VK_DOWN);
    hl::key_press(win::VK_RETURN);
  };
  click_on(g->Designs, 20, 70, platform::MouseButton::Right);
  hl::advance(100);
  // A picture button by mouse, then its shortcut-free neighbour's hint.
  click_on(g->Save, 50, 12);
  hl::advance(0);
  TPoint over = on_screen(g->Sliders[0], 12, 5);
  hl::mouse_move(over.X, over.Y);
  // The pointer has to rest on the slider long enough for the hint to appear, so time really
  // advances here.
  hl::advance(700);

  EXPECT_EQ(g->Station->Text(), "Nova");
  EXPECT_EQ(log, (std::vector<std::string>{"station N", "station No", "station Nov", "station Nova",
                                           "cable", "design Silver", "brightness 110", "brightness 120",
                                           "list Station B", "menu design", "save"}));
  EXPECT_EQ(g->SizeLabel->Caption(), "330x248");
  EXPECT_EQ(g->Grid->Cells(0, 2), "Joj");
  EXPECT_EQ(g->Grid->Cells(1, 2), "12");
  EXPECT_EQ(g->Preview->Content(), TClipboardContent::ccBitmap);
  ASSERT_NE(Application->hint_window(), nullptr);
  EXPECT_EQ(Application->hint_text(), "Brightness: 120%");
  std::string error;
  EXPECT_TRUE(hl::write_screenshot(out_path("forms_showcase.png"), &error)) << error;
  // Enter ends it as a dialog does: the default button.
  g->Station->SetFocus();
  // Focus was moved to the edit field because a focused button would take Enter for itself instead
  // of leaving it to OK.
  hl::key_press(win::VK_RETURN);
  hl::advance(0);
  EXPECT_EQ(g->ModalResult(), mrOk);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace forms_test
