// A small program with the single-instance guard, for the test that runs
// two copies on one X display. Usage: forms_instance_program LOG
// It appends what happens to LOG, one line each: "create PID" when its form
// is made, "too many PID" when the guard finds an earlier copy.
#include <forms/forms.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

using namespace forms;

std::string g_log;

void note(const std::string& what) {
  std::ofstream(g_log, std::ios::app) << what << " " << ::getpid() << "\n";
}

class TMainForm : public TForm {
public:
  explicit TMainForm(TComponent* owner) : TForm(owner) {
    SetCaption("Instance " + std::to_string(::getpid()));
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetBounds(100, 100, 240, 80);
    auto* guard = new TSingleInstance(this);
    guard->OnMaxInstances = [](TObject*) { note("too many"); };
    OnCreate = [](TObject*) { note("create"); };
  }
};

TMainForm* MainForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_log = argv[1];
  Application->SetTitle("Telvana Instance Test");
  Application->CreateForm(MainForm);
  Application->Run();
  return 0;
}
