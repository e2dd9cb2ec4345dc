// Listora, the station list editor: creates the main form and the about
// box, then runs until the main form closes.
#include "main_form.h"

int main() {
  listora::create_forms();
  forms::Application->Run();
  return 0;
}
