// The window commands the panel sends to the video client (WM_COMMAND with
// the command number in wParam and a 32-bit value in lParam, pairs packed
// by pack_pair): the one protocol header's, under the panel's namespace.
#pragma once

#include <protocol/window_commands.h>

namespace marvex {

using namespace protocol;

}  // namespace marvex
