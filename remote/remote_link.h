// telvana-remote's side of the wire: finding the running panel on the
// display and sending it actions through the platform's cross-program
// SendMessage (the README's wire protocol).
#pragma once

#include "remote_protocol.h"

#include <win/base.h>

#include <cstdint>
#include <string>

namespace telvana_remote {

// The panel's main window: a suite window (TELVANA_WINDOW) of class
// "TForm1" captioned "Telvana" that answers the ping. Null when none does.
win::HWND find_panel();

// Sends one action and returns the panel's answer (0: no answer).
win::LRESULT send_action(win::HWND panel, marvex::RemoteAction action, std::int32_t argument);

// Reads the clipboard's picture and writes it to `path` as PNG. False with
// `error` set when the clipboard holds no picture or the file cannot be
// written (a partly written file is removed).
bool save_clipboard_picture(const std::string& path, std::string& error);

}  // namespace telvana_remote
