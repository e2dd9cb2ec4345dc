// Vexel, the video client: started by the panel with the channel to show.
#include "app.h"

#include <win/modules.h>
#include <win/user.h>

int main(int argc, char** argv) {
  vexel::g_windows.instance = win::GetModuleHandle(nullptr);
  return vexel::runVexel(argc, argv, win::SW_SHOWDEFAULT);
}
