// The design chooser, the quick help and the about box as the panel opens
// them: the menu's "Choose &TV-Design" and "&About...", the help shown
// beside the panel.
#include "panel_fixture.h"

#include "commands.h"
#include "release_label.h"

#include <forms/rxslider.h>

namespace marvex_test {
namespace {

using Strings = std::vector<std::string>;

// Works the dialogs with clicks and keys and checks both what they show and what they change in
// the panel. A modal dialog is driven by run_modal, which takes one function that opens it and one
// that acts while it is up; its result tells whether the dialog closed. Values that exist only
// while a dialog is open are copied out in the second function and compared afterwards. The quick
// help is shown without waiting, so its test works on the help and the panel side by side.
class SmallDialogs : public PanelTest {
 public:
  void start_with(int design) {
    start_shown("CurChannel=1\nStation1=One\nSpecialMode=1\nDesign=" + std::to_string(design) + "\n");
  }
  // Clicks in the row, 10 pixels from its left edge and at half its height, so the list selects
  // the item by its own mouse handling. Items count from 0: 3 is "Metal".
  void pick_design(int item) {
    TRect r = Form8->ListBox1->ItemRect(item);
    click(Form8->ListBox1, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  // Serves as the sign that a design was applied: a test paints the slider red first, and applying
  // a design paints it over.
  TColor slider_colour() const { return Form1->RxSlider1->Color(); }
};

TEST_F(SmallDialogs, TheDesignChooserPreselectsAppliesByNameAndTheChoiceIsSaved) {
  start_with(2);
  Strings items;
  // Neither a row nor the -1 of an empty selection, so a value left at -2 shows that the dialog's
  // function never ran.
  int selected = -2;
  bool closed = run_modal(Form8, [] { Form1->Design1->Click(); }, [&] {
    for (int i = 0; i < Form8->ListBox1->Count(); ++i) items.push_back(Form8->ListBox1->Items()->Strings(i));
    selected = Form8->ListBox1->ItemIndex();
    // Apply without a pick re-applies design 2; the dialog stays open.
    Form1->RxSlider1->SetColor(clRed);
    press(Form8->Button1);
    // The red is gone although the design number did not change, so Apply loads the design even
    // when it is the current one.
    EXPECT_EQ(slider_colour(), clSilver);
    EXPECT_TRUE(Form8->Visible());
    // "Metal" changes panel and frame at once.
    pick_design(3);
    press(Form8->Button1);
    EXPECT_EQ(panel_state().Design, 3);
    EXPECT_EQ(slider_colour(), TColor(24));
    EXPECT_EQ(Form1->RxSlider4->BevelStyle(), TPanelBevel::bvLowered);
    press(Form8->Button2);
  });
  EXPECT_TRUE(closed) << "Back did not close the chooser";
  EXPECT_EQ(Form8->Caption(), "Design...");
  EXPECT_EQ(items, (Strings{"ATI", "Ocean", "Silver", "Metal"}));
  EXPECT_EQ(selected, 2);
  EXPECT_TRUE(boxes.empty());
  // The panel writes Design when it closes, so the file is read only after that.
  close_panel();
  EXPECT_EQ(ini_value("Design"), "3");
}

TEST_F(SmallDialogs, ApplyWithNothingSelectedSaysSoAndChangesNothing) {
  // The list has four designs, 0 to 3, so a stored 7 matches no row and the chooser opens with
  // nothing selected.
  start_with(7);
  Form1->RxSlider1->SetColor(clRed);
  int selected = -2;
  bool closed = run_modal(Form8, [] { Form1->Design1->Click(); }, [&] {
    selected = Form8->ListBox1->ItemIndex();
    press(Form8->Button1);
    hl::key_press(win::VK_ESCAPE);
  });
  EXPECT_TRUE(closed) << "Esc did not close the chooser";
  EXPECT_EQ(selected, -1);
  // Apply asks the list for item -1; the resulting error appears as a box and stops the handler
  // before the design or the slider's colour changes.
  EXPECT_EQ(box_texts(), (Strings{"List index out of bounds (-1)"}));
  EXPECT_EQ(panel_state().Design, 7);
  EXPECT_EQ(slider_colour(), clRed) << "LoadDesign ran";
}

TEST_F(SmallDialogs, TheQuickHelpShowsItsLinesBesideTheWorkingPanel) {
  start_with(0);
  // The comparison is exact, so the spaces at the start and end of a line count too.
  const Strings expected = {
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
  Strings lines;
  for (int i = 0; i < Form2->Memo1->Lines()->Count(); ++i) lines.push_back(Form2->Memo1->Lines()->Strings(i));
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Form2->Caption(), "Quick Help...");
  EXPECT_TRUE(Form2->Memo1->ReadOnly());
  EXPECT_EQ(Form2->Memo1->Font()->Name(), "Courier New");
  // By the Windows convention a negative height gives the height of the characters, without the
  // extra spacing above them.
  EXPECT_EQ(Form2->Memo1->Font()->Height(), -12);
  // Every line fits the memo: none wraps, all show at once.
  EXPECT_EQ(Form2->Memo1->RowCount(), 24);
  EXPECT_GE(Form2->Memo1->VisibleRows(), 24);

  // Shown without waiting: the panel keeps working beside it.
  Form2->Show();
  hl::advance(10);
  EXPECT_TRUE(Form2->Visible());
  // A modal dialog would have disabled the panel's window. The slider move below shows that the
  // panel also still sends commands.
  EXPECT_TRUE(win::IsWindowEnabled(Form1->Handle()));
  Form1->RxSlider2->SetValue(150);
  EXPECT_EQ(commands, (Commands{{CMD_SET_BRIGHTNESS, 150}}));
  // Showing it again while it is open only brings it forward.
  Form1->BringToFront();
  hl::advance(10);
  Form2->Show();
  hl::advance(10);
  EXPECT_EQ(win::GetForegroundWindow(), Form2->Handle());
  // Showing the form a second time must not add its lines again.
  EXPECT_EQ(Form2->Memo1->Lines()->Count(), 24);
  hl::key_press(win::VK_ESCAPE);  // the Quit button is also the cancel button
  hl::advance(10);
  EXPECT_FALSE(Form2->Visible());
}

TEST_F(SmallDialogs, TheAboutBoxShowsTheVersionAndTheReleaseLabelSetBeforeShowing) {
  start_with(0);
  // The form's own captions differ; the menu's handler sets both.
  EXPECT_NE(Form6->Label2->Caption(), "Version 4.1");
  EXPECT_NE(Form6->Label5->Caption(), this_release_label());
  Strings shown;
  bool closed = run_modal(Form6, [] { Form1->About1->Click(); }, [&] {
    for (TLabel* l : {Form6->Label1, Form6->Label2, Form6->Label5}) shown.push_back(l->Caption());
    hl::key_press(win::VK_RETURN);  // Okay is the default button
  });
  EXPECT_TRUE(closed) << "Enter did not close the about box";
  EXPECT_EQ(Form6->Caption(), "About...");
  EXPECT_EQ(shown, (Strings{"Telvana", "Version 4.1", this_release_label()}));
  EXPECT_NE(this_release_label().find(" build"), std::string::npos);
  // Czech first, then English.
  const std::string notice = Form6->Memo1->Text();
  EXPECT_LT(notice.find("Podmínky šíření"), notice.find("Terms of distribution"));
  // find gives npos, the largest value, for missing text, so the comparison above would pass
  // without the English heading. A missing Czech heading fails it already.
  EXPECT_NE(notice.find("Terms of distribution"), std::string::npos);
}

// Tab walks each dialog's controls in the order they stand in the form.
TEST_F(SmallDialogs, TabFollowsTheControlsOrder) {
  start_with(0);
  struct Case {
    TCustomForm* form;
    Strings order;
  } cases[] = {
      {Form4, {"Edit1", "Edit5", "Edit4", "Edit6", "Edit8", "Button3", "ListBox1", "Button2", "Button4", "Button1",
               "Edit2"}},
      {Form8, {"ListBox1", "Button1", "Button2"}},
      {Form2, {"Memo1", "Button1"}},
      {Form6, {"Memo1", "Button1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form->Caption());
    c.form->Show();
    hl::advance(10);
    // The cast gives null both for a name the form lacks and for a component that cannot take the
    // focus, so a renamed control stops the test here.
    auto* first = dynamic_cast<TWinControl*>(c.form->FindComponent(c.order.front()));
    ASSERT_NE(first, nullptr);
    first->SetFocus();
    Strings walked;
    // Takes one step more than there are controls, to see the focus come round. Form2 with two
    // controls gives Memo1, Button1, Memo1.
    for (std::size_t i = 0; i <= c.order.size(); ++i) {
      TWinControl* focused = TWinControl::from_handle(win::GetFocus());
      // The question mark stands for focus on a window that belongs to no control, or on none; the
      // comparison then fails with a readable list.
      walked.push_back(focused ? focused->Name() : "?");
      hl::key_press(win::VK_TAB);
      hl::advance(10);
    }
    Strings expected = c.order;
    expected.push_back(c.order.front());  // and round again
    EXPECT_EQ(walked, expected);
    // Takes the form away so that it cannot hold the focus when the next one is walked.
    c.form->Hide();
    hl::advance(10);
  }
}

}  // namespace
}  // namespace marvex_test
