// The panel's side of the remote command set (remote_protocol.h): one
// handler that the panel window's procedure calls for WM_TELVANA_REMOTE,
// doing what the key or menu item of each action does. Actions whose key
// would open a dialog, and actions the current mode does not allow, are
// refused with kRemoteNotAvailable and change nothing.
#pragma once

#include "remote_protocol.h"

#include <win/base.h>

namespace marvex {

// Performs `action` with `argument` on the panel Form1 and answers as
// remote_protocol.h says. Runs in the panel's thread, from its window
// procedure; never shows a message box (a missing video client is
// answered with kRemoteNoVideo instead).
win::LRESULT perform_remote_action(win::WPARAM action, win::LPARAM argument);

}  // namespace marvex
