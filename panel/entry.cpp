// The program entry's steps.
#include "entry.h"

#include "clipboard_form.h"
#include "external_tools.h"
#include "frame_form.h"
#include "keyboard.h"
#include "mpris.h"
#include "other_forms.h"
#include "panel_form.h"
#include "panel_state.h"
#include "quick_channel_form.h"

namespace marvex {

void create_forms(const std::function<void()>& after_panel) {
  panel_state().OnTop = false;
  panel_state().Locked = true;
  Application->SetTitle("Telvana");
  Application->CreateForm(Form1);
  if (after_panel) after_panel();
  // A panel that closed in its start-up (the video client did not start)
  // has ended the program: the other forms would only repeat its message.
  if (Application->Terminated()) return;
  Application->CreateForm(Form2);
  Application->CreateForm(Form3);
  Application->CreateForm(Form4);
  Application->CreateForm(Form5);
  Application->CreateForm(Form6);
  Application->CreateForm(Form7);
  bind_frame_keys(Form7);
  build_tools_menu(Form7, Form1->BitBtn1);
  Application->CreateForm(Form8);
  Application->CreateForm(Form9);
}

int run_panel() {
  create_forms();
  if (!Application->Terminated()) start_mpris();
  Application->Run();
  stop_mpris();
  return 0;
}

}  // namespace marvex
