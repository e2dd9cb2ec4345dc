// The external tools menu PopupMenu1, a component of the frame Form7 that
// serves as the context menu of the panel's Teletext button: four items
// that start the tuner card's tool programs named in section ExternalPrg
// of the settings file. Also the shell's open that starts them and the
// teletext program.
#pragma once

#include <forms/controls.h>

#include <win/base.h>

#include <string>

namespace marvex {

class TForm7;

// Asks the shell to open `path`: verb "OPEN", no parameters, no working
// folder, shown normally, owned by `owner`; the answer is ignored (a
// missing or unstartable file shows nothing). A program is started
// directly, never through a command line, so blanks, quotes and ';' in the
// path are part of the name; the panel does not wait for it. The path goes
// over whole, however long: a cut one would name some other file.
void open_with_shell(win::HWND owner, const std::string& path);

// Reads key `key` of section ExternalPrg anew (an edited settings file
// counts at once). An empty or missing value shows "File not found !!";
// otherwise the path is opened, owned by the frame.
void run_external_tool(const char* key);

// Fills the frame's PopupMenu1 with its four items (captions, pictures,
// handlers) and makes it the context menu of `teletext_button`.
void build_tools_menu(TForm7* frame, forms::TControl* teletext_button);

inline constexpr const char* kToolNotFound = "File not found !!";

}  // namespace marvex
