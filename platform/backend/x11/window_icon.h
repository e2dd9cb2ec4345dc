// The program's icon on its top-level windows (_NET_WM_ICON), so that task
// bars and window switchers show the suite's icons and not a generic one.
#pragma once

#include "backend/x11/connection.h"

namespace platform::x11 {

// Writes the program's icon on `w`: the icon theme's org.telvana.<Program>
// (org.telvana.Vexel for vexel), else the suite's org.telvana.Marvex, read
// once per process from the hicolor folder beside the program's files
// (share/icons/hicolor when installed, build/icons/hicolor in the build
// tree) at the sizes there are of 16, 32, 48 and 64 pixels. Nothing is
// written when none is found.
void set_program_icon(Connection& c, Window w);

}  // namespace platform::x11
