// The single-instance guard on one display: with another instance's
// application window present it tells the program, brings that instance's
// last active window forward and ends this one before OnCreate; within the
// allowed count it does nothing.
#include "forms_support.h"

#include <forms/single_instance.h>

namespace forms_test {
namespace {

std::vector<std::string> g_events;

class TPanel : public TForm {
public:
  explicit TPanel(TComponent* owner) : TForm(owner) {
    guard = new TSingleInstance(this);
    guard->OnMaxInstances = [](TObject*) { g_events.push_back("too many"); };
    OnCreate = [](TObject*) { g_events.push_back("create"); };
  }
  TSingleInstance* guard;
};

class Instance : public FormsTest {
protected:
  void SetUp() override {
    FormsTest::SetUp();
    g_events.clear();
    Application->SetTitle("Telvana");
    Application->SetQuitHandler([](int code) { g_events.push_back("quit " + std::to_string(code)); });
    Application->Handle();  // registers the application window's class
  }
  // An earlier instance: its hidden application window and a window it owns.
  win::HWND other_app = nullptr;
  win::HWND other_popup = nullptr;
  void start_earlier_instance(const char* title = "Telvana") {
    other_app = win::CreateWindowEx(win::WS_EX_TOOLWINDOW, "TApplication", title, win::WS_POPUP, 0, 0, 0, 0,
                                    nullptr, nullptr, nullptr, nullptr);
    win::WNDCLASS wc;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.lpszClassName = "EarlierPanel";
    win::RegisterClass(&wc);
    other_popup = win::CreateWindowEx(0, "EarlierPanel", "earlier panel", win::WS_POPUP, 300, 300, 200, 60, other_app,
                                      nullptr, nullptr, nullptr);
    win::ShowWindow(other_popup, win::SW_SHOW);
  }
  TPanel* panel = nullptr;
};

TEST_F(Instance, ASecondInstanceRestoresTheMinimisedEarlierOneAndQuitsBeforeOnCreate) {
  start_earlier_instance();
  win::ShowWindow(other_popup, win::SW_MINIMIZE);
  ASSERT_TRUE(win::IsIconic(other_popup));
  Application->CreateForm(panel);
  EXPECT_EQ(g_events, (std::vector<std::string>{"too many", "quit 0"}));
  EXPECT_FALSE(win::IsIconic(other_popup));
  EXPECT_TRUE(Application->Terminated());
  Application->Run();  // returns at once: the panel never shows
  EXPECT_FALSE(panel->Visible());
}

TEST_F(Instance, AnEarlierInstanceThatIsNotMinimisedBecomesTheForegroundWindow) {
  start_earlier_instance();
  auto* mine = new TForm(Application);  // something of ours is active now
  mine->Show();
  ASSERT_NE(win::GetForegroundWindow(), other_popup);
  Application->CreateForm(panel);
  EXPECT_EQ(win::GetForegroundWindow(), other_popup);
  EXPECT_EQ(g_events, (std::vector<std::string>{"too many", "quit 0"}));
}

TEST_F(Instance, WithinTheAllowedCountOrUnderAnotherTitleNothingHappens) {
  start_earlier_instance("Telvana - Listora");  // another program
  Application->CreateForm(panel);
  EXPECT_EQ(g_events, std::vector<std::string>{"create"});
  EXPECT_EQ(TSingleInstance::instance_windows().size(), 1u);

  g_events.clear();
  start_earlier_instance();  // two of us now, and two allowed
  class TRoomy : public TPanel {
  public:
    explicit TRoomy(TComponent* o) : TPanel(o) { guard->SetAllowedInstances(2); }
  };
  TRoomy* roomy = nullptr;
  Application->CreateForm(roomy);
  EXPECT_EQ(g_events, std::vector<std::string>{"create"});
  EXPECT_FALSE(Application->Terminated());
}

}  // namespace
}  // namespace forms_test
