// What the panel program takes from its surroundings, gathered in one place
// so that tests can stand in for it: the shell that starts programs, the
// check that the started video client has ended, the settings file and
// the folder of the panel's own pictures. The defaults are the real ones.
#pragma once

#include "settings.h"

#include <win/base.h>

#include <functional>
#include <memory>
#include <string>

namespace marvex {

using ShellExecuteFn = std::function<win::HINSTANCE(win::HWND owner, const char* operation, const char* file,
                                                    const char* parameters, const char* directory, int show)>;

struct ProgramHooks {
  ShellExecuteFn shell_execute;
  // True once the program started for the video client has ended.
  std::function<bool()> launched_program_ended;
  // The process of the program the last shell_execute started; 0 when
  // unknown (a document handed to the desktop's opener, or no hook).
  std::function<win::DWORD()> launched_process_id;
  // Whether a video window found at start-up may be taken as it is: its
  // process runs the program `run` names (the settings key Run). Another
  // program's window that only claims to be the video client is not.
  std::function<bool(win::HWND window, const std::string& run)> may_attach;
  // Opens .\MARVEX.INI for one operation; the object goes when it is done.
  std::function<std::unique_ptr<Settings>()> open_settings;
};

// The program's hooks, set to the real ones on first use.
ProgramHooks& program_hooks();

// The full path of one of the panel's own pictures (glyphs, logos, thumb,
// the two colour temperature pictures): in the program's folder.
std::string picture_path(const std::string& name);

// The settings file through the form library's settings-file class.
std::unique_ptr<Settings> open_ini_settings(const std::string& file_name = kSettingsFile);

}  // namespace marvex
