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
