// The application and its forms: creation order and events, the hidden
// application window, window styles from border styles and icons, sizes,
// centring, closing, the main form ending the program, the CreateParams
// hook, a form's own hit-test handler, and key preview.
#include "forms_support.h"

namespace forms_test {
namespace {

// Drives forms through the application object and checks the result both in the form's own
// properties and in the real window behind it, read through the win calls. Events append to local
// or shared logs, so a test can compare their exact order. Input and timers take effect only as
// hl::advance or Application->Run lets messages through, which is why many tests show a form,
// advance, and only then look.
class Forms : public FormsTest {};

// Shared by the handlers and probes below and kept from test to test, so a test that compares it
// must clear it first.
std::vector<std::string> g_log;

// A component owned by a form that logs when its Loaded runs. It reads the owner's name at that
// moment, not at construction, so the form must have its name by then.
class Probe : public TComponent {
public:
  using TComponent::TComponent;
  void Loaded() override { g_log.push_back("loaded " + Owner()->Name()); }
};

class TFormA : public TForm {
public:
  explicit TFormA(TComponent* owner) : TForm(owner) {
    SetName("A");
    new Probe(this);
    // Only assigned here and run later by CreateForm. The logged yes or no shows whether the main
    // form was already set when OnCreate ran.
    OnCreate = [this](TObject*) { g_log.push_back(std::string("create A, main form set: ") +
                                                  (Application->MainForm() == this ? "yes" : "no")); };
  }
};

class TFormB : public TForm {
public:
  explicit TFormB(TComponent* owner) : TForm(owner) {
    SetName("B");
    new Probe(this);
    OnCreate = [](TObject*) { g_log.push_back("create B"); };
  }
};

// CreateForm fills these in. A test must call it before using them, since a pointer may be left
// over from an earlier test.
TFormA* FormA = nullptr;
TFormB* FormB = nullptr;

TEST_F(Forms, CreateFormRunsLoadedThenOnCreateInOrderAndTheFirstIsTheMainForm) {
  g_log.clear();
  Application->CreateForm(FormA);
  Application->CreateForm(FormB);
  // Loaded comes before OnCreate for each form, and A is finished before B begins.
  EXPECT_EQ(g_log, (std::vector<std::string>{"loaded A", "create A, main form set: yes", "loaded B", "create B"}));
  EXPECT_EQ(Application->MainForm(), FormA);
  ASSERT_EQ(Screen->FormCount(), 2);
  EXPECT_EQ(Screen->Forms(0), FormA);
  EXPECT_EQ(Screen->Forms(1), FormB);
}

TEST_F(Forms, TheHiddenApplicationWindowCarriesTheTitleAndOwnsEveryForm) {
  Application->SetTitle("Telvana");
  Application->CreateForm(FormA);
  Application->CreateForm(FormB);
  win::HWND app = Application->Handle();
  char text[64], cls[64];
  win::GetWindowText(app, text, sizeof text);
  win::GetClassName(app, cls, sizeof cls);
  EXPECT_STREQ(text, "Telvana");
  EXPECT_STREQ(cls, "TApplication");
  EXPECT_FALSE(win::IsWindowVisible(app));
  // GW_OWNER asks for the owner of a top-level window, which is a different relation from a
  // child's parent.
  EXPECT_EQ(win::GetWindow(FormA->Handle(), win::GW_OWNER), app);
  EXPECT_EQ(win::GetWindow(FormB->Handle(), win::GW_OWNER), app);
  Application->SetTitle("Other");
  win::GetWindowText(app, text, sizeof text);
  EXPECT_STREQ(text, "Other");
}

TEST_F(Forms, RunShowsTheMainFormAndClosingItEndsTheProgram) {
  Application->CreateForm(FormA);
  Application->CreateForm(FormB);
  int shows = 0;
  // Starts true, so the check below also fails if OnShow never runs.
  bool visible_in_on_show = true;
  FormA->OnShow = [&](TObject*) {
    ++shows;
    visible_in_on_show = win::IsWindowVisible(FormA->Handle()) != 0;
  };
  std::vector<std::string> closing;
  FormA->OnClose = [&](TObject*, TCloseAction& a) {
    closing.push_back("close");
    // The action arrives already set to caHide; leaving it alone lets the close go through, and
    // for the main form that ends the program.
    EXPECT_EQ(a, TCloseAction::caHide);
  };
  auto* t = new TTimer(FormB);
  t->SetInterval(200);
  // Run does not return until the program ends, so the closing has to come from inside its loop.
  t->OnTimer = [&](TObject*) {
    EXPECT_TRUE(win::IsWindowVisible(FormA->Handle()));
    FormB->Close();  // another form closing hides only itself
    FormA->Close();
  };
  Application->Run();
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(visible_in_on_show) << "OnShow runs before the window appears";
  // A single entry shows that ending the program does not raise OnClose a second time.
  EXPECT_EQ(closing, std::vector<std::string>{"close"});
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(Forms, AMainFormThatClosesInOnCreateEndsTheProgramBeforeItShows) {
  class TQuitter : public TForm {
  public:
    explicit TQuitter(TComponent* o) : TForm(o) {
      // Close runs inside CreateForm, before Run has started, so the request to end must be
      // remembered until Run looks at it.
      OnCreate = [this](TObject*) { Close(); };
      OnShow = [](TObject*) { ADD_FAILURE() << "the form showed"; };
    }
  };
  TQuitter* q = nullptr;
  Application->CreateForm(q);
  Application->Run();  // returns at once
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(Forms, MinimizeAndRestoreTakeTheShownFormsAndLeaveTheHiddenOnesAlone) {
  Application->CreateForm(FormA);
  Application->CreateForm(FormB);
  auto* hidden = new TForm(Application);
  // Gives the form a window without showing it, so there is something that Restore could show by
  // mistake.
  hidden->HandleNeeded();
  FormA->Show();
  FormB->Show();
  std::vector<std::string> events;
  Application->OnMinimize = [&](TObject*) { events.push_back("minimize"); };
  Application->OnRestore = [&](TObject*) { events.push_back("restore"); };
  Application->Minimize();
  EXPECT_TRUE(win::IsIconic(FormA->Handle()));
  EXPECT_TRUE(win::IsIconic(FormB->Handle()));
  EXPECT_FALSE(win::IsWindowVisible(hidden->Handle()));
  // Showing the application window, as a program may, shows nothing on the screen.
  win::ShowWindow(Application->Handle(), win::SW_SHOW);
  win::RECT r;
  win::GetWindowRect(Application->Handle(), &r);
  // A right edge at or left of 0, or a bottom edge at or above 0, puts the whole window outside
  // the screen.
  EXPECT_TRUE(r.right <= 0 || r.bottom <= 0);
  Application->Restore();
  EXPECT_FALSE(win::IsIconic(FormA->Handle()));
  EXPECT_FALSE(win::IsIconic(FormB->Handle()));
  EXPECT_FALSE(win::IsWindowVisible(hidden->Handle()));
  Application->BringToFront();
  // Either form may come to the front; the test does not fix which one.
  EXPECT_TRUE(win::GetForegroundWindow() == FormA->Handle() || win::GetForegroundWindow() == FormB->Handle());
  EXPECT_EQ(events, (std::vector<std::string>{"minimize", "restore"}));
}

TEST_F(Forms, OnCloseQueryCanRefuseAndOnCloseCanKeepTheForm) {
  auto* f = new TForm(Application);
  auto* other = new TForm(Application);
  (void)other;
  f->Show();
  bool allow = false;
  // Reads allow by reference, so the same handler refuses the first close and permits the later
  // ones.
  f->OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
  win::SendMessage(f->Handle(), win::WM_CLOSE, 0, 0);
  EXPECT_TRUE(f->Visible());
  EXPECT_TRUE(win::IsWindow(f->Handle()));
  allow = true;
  // The query now agrees, but caNone in OnClose still keeps the form. With this handler removed,
  // the next Close hides it.
  f->OnClose = [](TObject*, TCloseAction& a) { a = TCloseAction::caNone; };
  f->Close();
  EXPECT_TRUE(f->Visible());
  f->OnClose = nullptr;
  f->Close();
  EXPECT_FALSE(f->Visible());
  EXPECT_FALSE(win::IsWindowVisible(f->Handle()));
}

// One row of the table: every bit of has must be set in the window style, no bit of lacks may be,
// and ex_has must be set in the extended style.
struct StyleCase {
  TFormBorderStyle border;
  TBorderIcons icons;
  win::DWORD has;
  win::DWORD lacks;
  win::DWORD ex_has;
};

TEST_F(Forms, BorderStylesAndIconsGiveTheirWindowStylesAndKeepTheClientSize) {
  using namespace win;
  // The border can overrule the icons: bsDialog asks for minimize and maximize in one row, yet its
  // window must have neither box.
  const StyleCase cases[] = {
      {TFormBorderStyle::bsNone, {biSystemMenu}, WS_POPUP, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 0},
      {TFormBorderStyle::bsSingle, {biSystemMenu, biMinimize}, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
       WS_THICKFRAME | WS_MAXIMIZEBOX, 0},
      {TFormBorderStyle::bsSizeable, {biSystemMenu, biMinimize, biMaximize},
       WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, 0},
      {TFormBorderStyle::bsDialog, {biSystemMenu, biMinimize, biMaximize}, WS_CAPTION | WS_SYSMENU,
       WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, WS_EX_DLGMODALFRAME},
      {TFormBorderStyle::bsDialog, {}, WS_CAPTION, WS_SYSMENU, WS_EX_DLGMODALFRAME},
      {TFormBorderStyle::bsToolWindow, {biSystemMenu}, WS_CAPTION | WS_SYSMENU,
       WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, WS_EX_TOOLWINDOW},
  };
  for (const StyleCase& c : cases) {
    auto* f = new TForm(Application);
    f->SetBorderStyle(c.border);
    f->SetBorderIcons(c.icons);
    f->SetClientWidth(161);
    f->SetClientHeight(140);
    f->Show();
    DWORD style = static_cast<DWORD>(GetWindowLong(f->Handle(), GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLong(f->Handle(), GWL_EXSTYLE));
    SCOPED_TRACE(static_cast<int>(c.border));
    // Compares with the whole mask rather than testing for nonzero, because WS_CAPTION is two bits
    // and one of them alone is not a caption.
    EXPECT_EQ(style & c.has, c.has);
    EXPECT_EQ(style & c.lacks, 0u);
    EXPECT_EQ(ex & c.ex_has, c.ex_has);
    RECT client;
    GetClientRect(f->Handle(), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_EQ(client.right, 161);
    EXPECT_EQ(client.bottom, 140);
    EXPECT_EQ(f->ClientWidth(), 161);
    RECT outer;
    GetWindowRect(f->Handle(), &outer);
    EXPECT_EQ(f->Width(), outer.right - outer.left);
    EXPECT_EQ(f->Height(), outer.bottom - outer.top);
    delete f;
  }
}

}  // namespace

namespace studio {
// Sits in a named namespace so that its qualified name, studio::TForm7, has a prefix that the
// window class must leave out.
class TForm7 : public TForm {
public:
  using TForm::TForm;
};
// The parameter is not used in the body; it only gives the type's name an argument list to be
// dropped.
template <class Owner>
class TPlayer : public TForm {
public:
  using TForm::TForm;
};
}  // namespace studio

namespace {

TEST_F(Forms, EachFormsWindowClassBearsTheNameOfItsClass) {
  Application->CreateForm(FormA);
  struct Case {
    TCustomForm* form;
    const char* window_class;
  };
  const Case cases[] = {
      {FormA, "TFormA"},
      {new studio::TForm7(Application), "TForm7"},  // the namespace is not part of it
      {new studio::TPlayer<studio::TForm7>(Application), "TPlayer"},  // nor template arguments
      {new TForm(Application), "TForm"},
  };
  for (const Case& c : cases) {
    char cls[256] = {};
    win::GetClassName(c.form->Handle(), cls, sizeof cls);
    EXPECT_STREQ(cls, c.window_class);
    // The form still receives its window's messages (its class is registered
    // with the library's window procedure), also after its window is made anew.
    c.form->SetBorderStyle(TFormBorderStyle::bsToolWindow);
    // Set after the border change, so a matching client rectangle below shows that the new window
    // and the form still agree.
    c.form->SetClientWidth(150);
    win::RECT client;
    win::GetClientRect(c.form->Handle(), &client);
    EXPECT_EQ(client.right, 150) << c.window_class;
    win::GetClassName(c.form->Handle(), cls, sizeof cls);
    EXPECT_STREQ(cls, c.window_class);
    // The lookup from handle to form must follow the form to its present window.
    EXPECT_EQ(TWinControl::from_handle(c.form->Handle()), c.form);
  }
  char cls[64];
  win::GetClassName(Application->Handle(), cls, sizeof cls);
  EXPECT_STREQ(cls, "TApplication");
}

TEST_F(Forms, ChangingTheBorderOfAShownFormKeepsItShownWithItsClientSize) {
  auto* f = new TForm(Application);
  f->SetClientWidth(200);
  f->SetClientHeight(100);
  f->Show();
  f->SetBorderStyle(TFormBorderStyle::bsToolWindow);
  EXPECT_TRUE(win::IsWindowVisible(f->Handle()));
  // The extended style shows that the new border reached the window although the form was already
  // on the screen.
  EXPECT_TRUE(static_cast<win::DWORD>(win::GetWindowLong(f->Handle(), win::GWL_EXSTYLE)) & win::WS_EX_TOOLWINDOW);
  win::RECT client;
  win::GetClientRect(f->Handle(), &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
}

TEST_F(Forms, ClientSizeSetBeforeTheWindowExistsIsTheWindowsClientSize) {
  auto* f = new TForm(Application);
  f->SetBorderStyle(TFormBorderStyle::bsSingle);
  f->SetClientWidth(365);
  f->SetClientHeight(279);
  // Asked before Show, so the form must answer 365 from its own state and the window must later
  // agree.
  EXPECT_EQ(f->ClientWidth(), 365);
  f->Show();
  win::RECT client;
  win::GetClientRect(f->Handle(), &client);
  EXPECT_EQ(client.right, 365);
  EXPECT_EQ(client.bottom, 279);
}

TEST_F(Forms, CentredPositionsPlaceTheFormWhenItShows) {
  auto* f = new TForm(Application);
  f->SetBounds(0, 0, 328, 267);
  f->SetPosition(TPosition::poDesktopCenter);
  f->Show();
  // On the 800 by 600 desktop this gives left 236, and top 166 from 333 / 2 rounded down.
  EXPECT_EQ(f->Left(), (800 - 328) / 2);
  EXPECT_EQ(f->Top(), (600 - 267) / 2);
  f->Hide();
  f->SetLeft(5);
  f->Show();  // centred again at every showing
  EXPECT_EQ(f->Left(), (800 - 328) / 2);
  // A form whose position is left at its default stays where SetBounds put it.
  auto* g = new TForm(Application);
  g->SetBounds(3, 4, 100, 50);
  g->Show();
  EXPECT_EQ(g->Left(), 3);
  EXPECT_EQ(g->Top(), 4);
}

// A borderless form whose caption bits are cleared in CreateParams and
// whose whole surface drags it, like the panel.
class TDragForm : public TForm {
public:
  explicit TDragForm(TComponent* o) : TForm(o) {
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetBounds(100, 100, 200, 60);
  }
  int hit_tests = 0;

protected:
  void CreateParams(TCreateParams& p) override {
    // The base fills in the style first; clearing bits before it ran would have no effect on what
    // it sets. WS_CAPTION includes the thin border bit, so that goes too, and the client area
    // becomes as wide as the form.
    TForm::CreateParams(p);
    // A popup, since the system gives every overlapped window a caption.
    p.Style = (p.Style & ~win::WS_CAPTION) | win::WS_POPUP;
  }
  void WndProc(TMessage& m) override {
    if (m.Msg == win::WM_NCHITTEST) {
      // The base must answer first, since the next step changes its result. Only HTCLIENT is
      // turned into HTCAPTION, which makes the system treat a press there as one on a title bar
      // and start moving the window; other answers pass unchanged.
      TForm::WndProc(m);
      ++hit_tests;
      if (m.Result == win::HTCLIENT) m.Result = win::HTCAPTION;
      return;
    }
    TForm::WndProc(m);
  }
};

TEST_F(Forms, CreateParamsHookAndAHitTestHandlerMakeTheWholeFormADragHandle) {
  auto* f = new TDragForm(Application);
  auto* img = new TImage(f);  // a picture answers through the form
  img->SetParent(f);
  img->SetBounds(0, 0, 200, 60);
  f->Show();
  hl::advance(0);
  win::DWORD style = static_cast<win::DWORD>(win::GetWindowLong(f->Handle(), win::GWL_STYLE));
  EXPECT_EQ(style & win::WS_CAPTION, 0u);
  EXPECT_EQ(f->ClientWidth(), f->Width());
  // The press at 150, 120 is 50 right of and 20 below the form's corner at 100, 100. The release
  // at 250, 170 keeps that offset, so the form ends at 200, 150.
  hl::mouse_move(150, 120);
  hl::mouse_down(150, 120);
  hl::mouse_move(180, 150);
  hl::mouse_move(250, 170);
  hl::mouse_up(250, 170);
  hl::advance(0);
  EXPECT_GT(f->hit_tests, 0);
  EXPECT_EQ(f->Left(), 200);
  EXPECT_EQ(f->Top(), 150);
}

TEST_F(Forms, KeyPreviewShowsKeysToTheFormFirst) {
  auto* f = new TForm(Application);
  auto* e = new TEdit(f);
  e->SetParent(f);
  e->SetBounds(10, 10, 100, 21);
  f->SetKeyPreview(true);
  std::vector<std::string> seen;
  f->OnKeyDown = [&](TObject* s, win::WORD& k, TShiftState) {
    seen.push_back(std::string(s == f ? "form" : "other") + " down " + std::to_string(k));
  };
  e->OnKeyDown = [&](TObject*, win::WORD& k, TShiftState) { seen.push_back("edit down " + std::to_string(k)); };
  f->OnKeyPress = [&](TObject*, TKeyChar& k) {
    seen.push_back(std::string("form press ") + static_cast<char>(k));
    // A zero key ends the press here: the edit logs no q and its text stays "a".
    if (k == 'q') k = 0;  // swallowed
  };
  e->OnKeyPress = [&](TObject*, TKeyChar& k) { seen.push_back(std::string("edit press ") + static_cast<char>(k)); };
  f->Show();
  e->SetFocus();
  hl::advance(0);
  hl::key_press('A');
  hl::type_text("q");
  hl::advance(0);
  // Key codes reach both handlers, the form first. Text sent by type_text arrives with key code
  // 231 instead of the letter's own, and its character follows in the press event.
  EXPECT_EQ(seen, (std::vector<std::string>{"form down 65", "edit down 65", "form press a", "edit press a",
                                            "form down 231", "edit down 231", "form press q"}));
  EXPECT_EQ(e->Text(), "a");
  f->SetKeyPreview(false);
  seen.clear();
  hl::type_text("z");
  hl::advance(0);
  // The form's handlers are still assigned but log nothing once preview is off.
  EXPECT_EQ(seen, (std::vector<std::string>{"edit down 231", "edit press z"}));
}

TEST_F(Forms, OnPaintDrawsUnderTheGraphicControls) {
  auto* f = new TForm(Application);
  f->SetBorderStyle(TFormBorderStyle::bsNone);
  f->SetBounds(0, 0, 100, 100);
  // Fills the whole client area, so the shape is visible only if it is painted after this handler.
  f->OnPaint = [f](TObject*) {
    f->Canvas()->Brush()->SetColor(clRed);
    f->Canvas()->FillRect(Rect(0, 0, 100, 100));
  };
  auto* s = new TShape(f);
  s->SetParent(f);
  s->SetBounds(20, 20, 30, 30);
  s->Brush()->SetColor(clLime);
  // The outline takes the fill colour too, so the shape is lime throughout.
  s->Pen()->SetColor(clLime);
  f->Show();
  hl::advance(0);
  // The form is borderless at 0, 0, so screen and form coordinates are the same. The shape covers
  // 20 to 50 both ways: 5, 5 lies outside it and 35, 35 at its centre.
  EXPECT_EQ(screen_pixel(5, 5), clRed);
  EXPECT_EQ(screen_pixel(35, 35), clLime);
}

}  // namespace
}  // namespace forms_test
