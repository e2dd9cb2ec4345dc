// Loadable modules: shared objects loaded at run time, and the program's
// own module.
//
// Name mapping: a module name such as "DVA32.DLL" names the shared object
// "dva32.so": the ".DLL" extension (any case) becomes ".so", a name without
// an extension gets ".so", a name ending in "." loses the dot and gets no
// extension, any other extension stays; the name is lower-cased, and looked
// up ignoring case, so "TestMod.DLL", "testmod.dll" and "TESTMOD" all find
// testmod.so (or TestMod.so).
//
// Search order for a name without a folder: the program's directory, the
// current directory, the folder of the program's libraries (the one this
// platform library was loaded from: lib/<multiarch>/telvana for an
// installed program), then the system's library path (as dlopen searches
// it). A name with a folder (".\drivers\ati.dll", "/opt/x/ati.dll") is
// looked up only there, the folder mapped like every Windows-style path.
//
// Exports: GetProcAddress finds a module's exports by name (the C symbol of
// that name) and by ordinal: MAKEINTRESOURCE(n) finds the C symbol
// "telvana_ordinal_<n>", so a module that exports ordinal 30 defines
//   extern "C" void telvana_ordinal_30(...);
// Only symbols the module itself defines count, never those of the
// libraries it uses.
#pragma once

#include <win/base.h>

namespace win {

// Loads a module (or counts one more use of a loaded one). Returns null,
// with the last error ERROR_MOD_NOT_FOUND, when no such module is found or
// it cannot be loaded, and ERROR_INVALID_PARAMETER for a null or empty name.
HMODULE LoadLibraryA(LPCSTR name);
inline HMODULE LoadLibrary(LPCSTR name) { return LoadLibraryA(name); }

// Counts one use less; the module is unloaded after its last use. FALSE
// with ERROR_INVALID_HANDLE for a handle LoadLibrary did not return.
BOOL FreeLibrary(HMODULE module);

// The address of an export by name or by ordinal (see above); null, with
// ERROR_PROC_NOT_FOUND, when the module has no such export, and with
// ERROR_INVALID_HANDLE for an unknown module.
FARPROC GetProcAddress(HMODULE module, LPCSTR name_or_ordinal);

// The program's own module for a null name, otherwise a module already
// loaded under that name (not loading it, not counting a use); null when
// there is none.
HMODULE GetModuleHandleA(LPCSTR name);
inline HMODULE GetModuleHandle(LPCSTR name) { return GetModuleHandleA(name); }

// The full path of a module (the program's for null) into `out`: returns
// the length copied without the NUL; when `size` is too small the path is
// cut to size - 1 characters, the result is `size` and the last error
// ERROR_INSUFFICIENT_BUFFER. 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR out, DWORD size);

}  // namespace win
