// The in-memory host of the video client's tests (see fake_host.h).
#include "fake_host.h"

#include "recording_driver.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fake_host {

namespace {

// Stands in for the system behind vexel::g_host, answering settings and library calls from memory.
// A test calls install first, then fills the state with settings, libraries and missing exports,
// and afterwards reads back what the client wrote and asked for. A load succeeds only for a listed
// name, and its exports are the recording driver's functions linked into the test program, so the
// driver calls reach the recorder without a library file.
State g_state;
// Only its address is used, as a handle that is not null.
char g_module;  // the one fake module's handle points here

std::string key(win::LPCSTR section, win::LPCSTR name) { return std::string(section) + "/" + name; }

// The fallback serves only an absent key. A value that is present goes through atoi, so "12x"
// gives 12 and "word" gives 0.
win::UINT getProfileInt(win::LPCSTR section, win::LPCSTR name, win::INT fallback, win::LPCSTR) {
  auto it = g_state.settings.find(key(section, name));
  return it == g_state.settings.end() ? static_cast<win::UINT>(fallback)
                                      : static_cast<win::UINT>(std::atoi(it->second.c_str()));
}

win::DWORD getProfileString(win::LPCSTR section, win::LPCSTR name, win::LPCSTR fallback, win::LPSTR buffer,
                            win::DWORD size, win::LPCSTR) {
  auto it = g_state.settings.find(key(section, name));
  const std::string value = it == g_state.settings.end() ? fallback : it->second;
  // Leaves room for the closing zero: with a size of 4, "12345" is stored as "123" and 3 is
  // returned. The size must be at least 1, as the subtraction is unsigned.
  const std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), n);
  buffer[n] = 0;
  return static_cast<win::DWORD>(n);
}

// The value goes into the map as well as the list, so a later read sees it while a test can still
// check the order of writes. It must not be null.
win::BOOL writeProfileString(win::LPCSTR section, win::LPCSTR name, win::LPCSTR value, win::LPCSTR) {
  g_state.settings[key(section, name)] = value;
  g_state.writes.push_back(key(section, name) + "=" + value);
  return 1;
}

win::HMODULE loadLibrary(win::LPCSTR name) {
  // Noted before the lookup, so failed attempts are in the list too. Names are matched exactly,
  // including their case.
  g_state.loads.push_back(name);
  if (!g_state.libraries.count(name)) return nullptr;
  ++g_state.loaded;
  return reinterpret_cast<win::HMODULE>(&g_module);
}

win::FARPROC getProcAddress(win::HMODULE, win::LPCSTR name) {
  // An ordinal arrives as a small number in place of a pointer and must not be read as text; 30
  // becomes "#30", the form missingExports uses.
  std::string export_name = win::IS_INTRESOURCE(name)
                                ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                : std::string(name);
  // Asked before the table, so a test can hide an export that exists.
  if (g_state.missingExports.count(export_name)) return nullptr;
  static const std::map<std::string, win::FARPROC> exports = {
      {"DVAInitDll", reinterpret_cast<win::FARPROC>(&DVAInitDll)},
      {"Invoke16Func", reinterpret_cast<win::FARPROC>(&Invoke16Func)},
      {"#10", reinterpret_cast<win::FARPROC>(&telvana_ordinal_10)},
      {"#11", reinterpret_cast<win::FARPROC>(&telvana_ordinal_11)},
      {"#13", reinterpret_cast<win::FARPROC>(&telvana_ordinal_13)},
      {"#14", reinterpret_cast<win::FARPROC>(&telvana_ordinal_14)},
      {"#15", reinterpret_cast<win::FARPROC>(&telvana_ordinal_15)},
      {"#16", reinterpret_cast<win::FARPROC>(&telvana_ordinal_16)},
      {"#20", reinterpret_cast<win::FARPROC>(&telvana_ordinal_20)},
      {"#23", reinterpret_cast<win::FARPROC>(&telvana_ordinal_23)},
      {"#30", reinterpret_cast<win::FARPROC>(&telvana_ordinal_30)},
      {"#31", reinterpret_cast<win::FARPROC>(&telvana_ordinal_31)},
  };
  auto it = exports.find(export_name);
  return it == exports.end() ? nullptr : it->second;
}

win::BOOL freeLibrary(win::HMODULE) {
  // The handle is not looked at. Loads and frees that balance leave 0, and one free too many shows
  // as a negative count.
  --g_state.loaded;
  return 1;
}

bool isWin95Family() { return g_state.win95; }

}  // namespace

// install assigns to the same object, so a reference kept from here stays valid and sees the
// reset.
State& state() { return g_state; }

void install() {
  // Drops everything a test has set, so the state is filled after this call.
  g_state = State{};
  vexel::g_host = vexel::Host{getProfileInt, getProfileString, writeProfileString, loadLibrary,
                              getProcAddress, freeLibrary, isWin95Family};
}

}  // namespace fake_host
