// Modal forms: the result of the button that closed them, Enter and Esc
// on the default and cancel buttons, the close box, the other forms
// disabled meanwhile, and modal forms nested inside each other with timers
// running in every loop.
#include "forms_support.h"

namespace forms_test {
namespace {

// Fixture for tests that call ShowModal, which returns only when the dialog has closed. Input
// therefore has to be scheduled with after() before that call; input written below it would never
// be reached.
class Modal : public FormsTest {
protected:
  // A dialog with an edit field, an OK (default) and a Cancel (cancel) button.
  struct Dialog {
    // Plain pointers that the struct does not own: the form is created with Application as its
    // owner and the controls with the form as theirs, so a Dialog can be returned by value.
    TForm* form;
    TEdit* edit;
    TButton* ok;
    TButton* cancel;
  };
  Dialog make_dialog() {
    Dialog d;
    d.form = new TForm(Application);
    d.form->SetBorderStyle(TFormBorderStyle::bsDialog);
    d.form->SetBounds(200, 150, 260, 120);
    d.edit = new TEdit(d.form);
    d.edit->SetParent(d.form);
    d.edit->SetBounds(10, 10, 100, 21);
    d.ok = new TButton(d.form);
    d.ok->SetParent(d.form);
    d.ok->SetBounds(10, 50, 75, 25);
    d.ok->SetCaption("OK");
    d.ok->SetDefault(true);
    // The modal result is enough for a click to close the form; no OnClick handler is needed.
    d.ok->SetModalResult(mrOk);
    d.cancel = new TButton(d.form);
    d.cancel->SetParent(d.form);
    d.cancel->SetBounds(100, 50, 75, 25);
    d.cancel->SetCaption("Cancel");
    d.cancel->SetCancel(true);
    d.cancel->SetModalResult(mrCancel);
    return d;
  }
  // Runs `step` once the modal loop is running (from a timer inside it).
  void after(unsigned ms, std::function<void()> step) {
    // Application is the owner, so the timer lives on after this function returns.
    auto* t = new TTimer(Application);
    t->SetInterval(ms);
    // The handler keeps its own copy of step, but whatever a caller's lambda captured by reference
    // must still exist when the timer fires.
    t->OnTimer = [t, step](TObject*) {
      // Switched off before step runs, because step may itself open a modal form. Timers fire in
      // that inner loop too, and one still enabled would run step again inside itself.
      t->SetEnabled(false);
      step();
    };
  }
};

// One dialog goes through all the cases, so this also checks that ShowModal can run again on a
// form it has closed.
TEST_F(Modal, KeysAndButtonsEndTheLoopWithTheirResults) {
  Dialog d = make_dialog();
  struct Case {
    const char* what;
    std::function<void()> act;
    TModalResult expected;
  };
  std::vector<Case> cases = {
      {"Enter in the field presses the default button", [] { hl::key_press(win::VK_RETURN); }, mrOk},
      {"Esc presses the cancel button", [] { hl::key_press(win::VK_ESCAPE); }, mrCancel},
      {"a click on Cancel", [&] { click_on(d.cancel, 5, 5); }, mrCancel},
      {"a click on OK", [&] { click_on(d.ok, 5, 5); }, mrOk},
      {"Enter on the focused Cancel button presses it",
       [&] {
         // OK is still the default button here, but the focused button takes Enter first, hence
         // mrCancel.
         d.cancel->SetFocus();
         hl::key_press(win::VK_RETURN);
       },
       mrCancel},
      {"the close box closes with mrCancel", [&] { win::SendMessage(d.form->Handle(), win::WM_CLOSE, 0, 0); },
       mrCancel},
  };
  int ok_clicks = 0;
  d.ok->OnClick = [&](TObject*) { ++ok_clicks; };
  // Grows only in the mrOk rows, so over the six cases it reads 1, 1, 1, 2, 2, 2. A cancelling
  // case that also ran OK's OnClick would break the match.
  int expected_ok_clicks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.edit->SetText("5");
    // Each case starts from the edit field, whatever control the case before it left active.
    d.form->SetActiveControl(d.edit);
    after(50, c.act);
    EXPECT_EQ(d.form->ShowModal(), c.expected);
    EXPECT_FALSE(d.form->Visible());
    if (c.expected == mrOk) ++expected_ok_clicks;
    EXPECT_EQ(ok_clicks, expected_ok_clicks);
    // Enter and Esc were spent on the buttons and typed nothing.
    EXPECT_EQ(d.edit->Text(), "5");
  }
}

TEST_F(Modal, MnemonicsPressTheirButtonsWithAltOrFromAButtonAlone) {
  Dialog d = make_dialog();
  d.ok->SetCaption("&Apply");
  d.cancel->SetCaption("&Back");
  struct Case {
    const char* what;
    std::function<void()> act;
    TModalResult expected;
    const char* text;  // the edit field's text afterwards
  };
  std::vector<Case> cases = {
      {"Alt+B from the edit field",
       [] {
         hl::key_down(win::VK_MENU);
         hl::key_press('B');
         hl::key_up(win::VK_MENU);
       },
       mrCancel, "5"},
      {"a plain b while a button has the focus",
       [&] {
         d.ok->SetFocus();
         hl::key_press('B');
       },
       mrCancel, "5"},
      {"a plain a in the edit field is typed, then Alt+A",
       [] {
         // Without Alt the letter goes into the field. The expected text is "a" and not "5a", so
         // it has to replace the 5 set before the dialog opened.
         hl::key_press('A');
         hl::key_down(win::VK_MENU);
         hl::key_press('A');
         hl::key_up(win::VK_MENU);
       },
       mrOk, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.edit->SetText("5");
    d.form->SetActiveControl(d.edit);
    after(50, c.act);
    EXPECT_EQ(d.form->ShowModal(), c.expected);
    EXPECT_EQ(d.edit->Text(), c.text);
  }
}

TEST_F(Modal, OtherFormsAreDisabledWhileTheDialogRunsAndEnabledAfter) {
  auto* main_form = new TForm(Application);
  main_form->SetBounds(0, 0, 300, 200);
  main_form->Show();
  Dialog d = make_dialog();
  bool disabled_inside = false;
  after(20, [&] {
    // Read inside the loop, because the form is enabled again by the time ShowModal returns.
    disabled_inside = !win::IsWindowEnabled(main_form->Handle());
    // A result set by the program ends the loop just as a button does.
    d.form->SetModalResult(mrOk);
  });
  EXPECT_EQ(d.form->ShowModal(), mrOk);
  EXPECT_TRUE(disabled_inside);
  EXPECT_TRUE(win::IsWindowEnabled(main_form->Handle()));
  EXPECT_EQ(win::GetActiveWindow(), main_form->Handle());
  // A visible form cannot be made modal.
  d.form->Show();
  EXPECT_THROW(d.form->ShowModal(), EInvalidOperation);
}

TEST_F(Modal, ACloseQueryThatRefusesKeepsTheDialogOpen) {
  Dialog d = make_dialog();
  int asked = 0;
  // On the first call asked becomes 1, and 1 > 1 refuses the close; on the second, 2 > 1 allows
  // it.
  d.form->OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
  after(20, [&] {
    click_on(d.ok, 5, 5);  // refused
    after(20, [&] { click_on(d.ok, 5, 5); });
  });
  EXPECT_EQ(d.form->ShowModal(), mrOk);
  EXPECT_EQ(asked, 2);
}

TEST_F(Modal, NestedModalFormsKeepEveryTimerRunning) {
  Dialog outer = make_dialog();
  Dialog inner = make_dialog();
  inner.form->SetLeft(260);
  std::vector<std::pair<std::int64_t, std::string>> ticks;
  auto* clock = new TTimer(Application);
  clock->SetInterval(100);
  clock->OnTimer = [&](TObject*) {
    // The inner form is tested first, since the outer one is still modal while the inner one runs.
    std::string where = inner.form->modal() ? "inner" : outer.form->modal() ? "outer" : "none";
    ticks.emplace_back(hl::now(), where);
  };
  TModalResult inner_result = mrNone;
  // The inner dialog opens at 250 ms, is cancelled at 250 + 300 = 550, and the outer one is closed
  // at 550 + 250 = 800. Ticks at 100 and 200 therefore see the outer form, 300 to 500 the inner
  // one, and 600 to 800 the outer one again.
  after(250, [&] {
    // Has to be scheduled before ShowModal, which blocks this step until the inner dialog is
    // closed.
    after(300, [&] { click_on(inner.cancel, 5, 5); });
    inner_result = inner.form->ShowModal();
    after(250, [&] { click_on(outer.ok, 5, 5); });
  });
  std::int64_t start = hl::now();
  EXPECT_EQ(outer.form->ShowModal(), mrOk);
  EXPECT_EQ(inner_result, mrCancel);
  // 100 ms apart throughout: before, inside and after the inner dialog.
  std::vector<std::string> where;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    // Exact times, not just a count: the third tick must come at 300 even though a new loop
    // started at 250.
    EXPECT_EQ(ticks[i].first - start, static_cast<std::int64_t>(100 * (i + 1)));
    where.push_back(ticks[i].second);
  }
  EXPECT_EQ(where, (std::vector<std::string>{"outer", "outer", "inner", "inner", "inner", "outer", "outer", "outer"}));
}

}  // namespace
}  // namespace forms_test
