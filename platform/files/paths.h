// Windows-style paths mapped onto the Linux file system, and the two
// folders every program asks about: its own and the current one.
//
// Every layer that takes a path from a program (".\MARVEX.INI",
// ".\1oce.bmp", "Data\Logos\3.bmp") passes it through map_path once and
// uses the result with the ordinary POSIX calls.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Maps a Windows-style path to a POSIX one:
// - backslashes become slashes, repeated separators collapse, "." components
//   (the ".\" prefix among them) are dropped; ".." stays;
// - a relative path stays relative (to the current directory), an absolute
//   one ("\x" or "/x") stays absolute; a drive prefix such as "C:" is not
//   interpreted and stays an ordinary component;
// - each component that does not exist with its exact case is looked up
//   case-insensitively (ASCII letters only) in its folder; when several
//   entries match, the first in byte order is taken, so the answer does not
//   depend on directory order;
// - once a component is not found at all, it and every component after it
//   are kept as given: a file that does not exist yet maps to its existing
//   folders and its own name unchanged.
// An empty path maps to "". A path that names only the current directory
// (".\" or ".") maps to ".".
std::string map_path(std::string_view windows_path);

// The first step of map_path alone, with no look-ups: separators and "."
// components. When the result exists exactly as spelt, it is also what
// map_path gives.
std::string normalize_path(std::string_view windows_path);

// The folder holding the running program, from /proc/self/exe, without a
// trailing slash. Empty when the kernel does not tell.
std::string program_dir();

// The folder of the running program's own files (pictures, icons, cursors),
// without a trailing slash: the program's folder, or, for a program
// installed in <prefix>/bin whose files live in <prefix>/share/telvana,
// that folder (found relative to the program, so an installed tree may be
// moved as a whole). Empty when the kernel does not tell.
std::string program_files_dir();

// The running program's own path, from /proc/self/exe. Empty when unknown.
std::string program_path();

// The current directory as an absolute path; empty when it cannot be read
// (for instance after the folder was removed).
std::string current_dir();

// The folder part of a POSIX path ("." for a bare name, "/" for "/x").
std::string parent_of(std::string_view posix_path);

// The last component of a POSIX path.
std::string_view base_name(std::string_view posix_path);

// The platform's own folder (see GetWindowsDirectoryA), created on demand;
// empty when it cannot be made. Read from the environment on every call, so
// a test that points XDG_CONFIG_HOME elsewhere is obeyed at once.
std::string windows_directory();

// ASCII case-insensitive equality, the rule every name lookup of the
// platform uses (file names, settings sections and keys, module names).
bool equal_nocase(std::string_view a, std::string_view b);

}  // namespace platform
