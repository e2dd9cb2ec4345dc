// Marvex, the control panel.
#include "entry.h"

int main() { return marvex::run_panel(); }
