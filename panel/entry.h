// The program entry of the panel, apart from main() so tests run the same
// steps: the panel state's start values, the title, the nine forms in
// their order (the panel first: it is the main form).
#pragma once

#include <functional>

namespace marvex {

// Sets OnTop and Locked, the application title, and creates the forms;
// when the panel's start-up has already ended the program, only the panel.
// `after_panel` runs once the panel form is made, before the others (tests
// look at the panel's own start-up there).
void create_forms(const std::function<void()>& after_panel = {});
// create_forms(), then the message loop until the panel closes.
int run_panel();

}  // namespace marvex
