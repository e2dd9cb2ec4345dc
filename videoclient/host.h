// The few system services the video client's core needs from the platform:
// settings-file access, loadable modules and the platform family.
//
// Start-up and the driver binding call these through g_host, so that the
// platform functions are bound in one place (host.cpp) and a test can put
// recording stand-ins in their place.
#pragma once

#include <win/base.h>

namespace vexel {

using win::BOOL;
using win::DWORD;
using win::FARPROC;
using win::HMODULE;
using win::INT;
using win::LPCSTR;
using win::LPSTR;
using win::UINT;

struct Host {
  // The system's integer profile read: decimal text, default when missing.
  UINT (*getProfileInt)(LPCSTR section, LPCSTR key, INT fallback, LPCSTR file) = nullptr;
  // Copies at most size - 1 characters and a terminating NUL; returns the length.
  DWORD (*getProfileString)(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer,
                            DWORD size, LPCSTR file) = nullptr;
  BOOL (*writeProfileString)(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) = nullptr;
  HMODULE (*loadLibrary)(LPCSTR name) = nullptr;
  // name is an export's name or an ordinal made with MAKEINTRESOURCE.
  FARPROC (*getProcAddress)(HMODULE module, LPCSTR name) = nullptr;
  BOOL (*freeLibrary)(HMODULE module) = nullptr;
  // true when the system reports the Windows 95 platform family.
  bool (*isWin95Family)() = nullptr;
};

extern Host g_host;

}  // namespace vexel
