// LoadLibrary and GetProcAddress over dlopen: module-name mapping, the
// search order, and exports by name and by ordinal.
#include "common/utf8.h"
#include "files/paths.h"

#include <win/modules.h>
#include <win/system.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

// An HMODULE is the address of one of these records, cast. There is one record per dlopen handle,
// and `uses` counts the LoadLibrary calls that FreeLibrary has not yet given back.
struct Module {
  void* dl = nullptr;           // dlopen handle
  struct link_map* map = nullptr;  // tells the module's own symbols apart
  std::string path;
  int uses = 0;
};

// Guards the module list, the program record and the use counts. The helpers below do not lock it
// themselves: the win functions hold it when they call them, and it is not recursive.
std::mutex g_mutex;
// Held by pointer so that a record keeps its address, and its handle stays valid, when the vector
// grows.
std::vector<std::unique_ptr<Module>> g_modules;  // loaded through LoadLibrary
Module* g_program = nullptr;                     // the program itself, made on first use

// "DVA32.DLL" -> "dva32.so"; see modules.h.
std::string shared_object_name(std::string_view file) {
  std::string name = utf8::ascii_lower(file);
  if (!name.empty() && name.back() == '.') {
    name.pop_back();
    return name;
  }
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + ".so";
  if (name.compare(dot, std::string::npos, ".dll") == 0) return name.substr(0, dot) + ".so";
  return name;
}

bool is_file(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// dlopen returns the same handle for an object that is already open, so comparing handles is
// enough to find its record.
Module* find_loaded(void* dl) {
  for (auto& m : g_modules)
    if (m->dl == dl) return m.get();
  return nullptr;
}

// Compares addresses only and never reads through `h`, so a null, freed or made-up handle gives
// null instead of a crash.
Module* known(win::HMODULE h) {
  auto* m = reinterpret_cast<Module*>(h);
  if (m && m == g_program) return m;
  for (auto& own : g_modules)
    if (own.get() == m) return m;
  return nullptr;
}

// The program's record stays out of g_modules, so the search by name does not see it and
// FreeLibrary can refuse it.
Module* program_module() {
  if (!g_program) {
    void* dl = ::dlopen(nullptr, RTLD_NOW);
    if (!dl) return nullptr;
    auto* m = new Module;  // lives as long as the process
    m->dl = dl;
    ::dlinfo(dl, RTLD_DI_LINKMAP, &m->map);
    m->path = program_path();
    m->uses = 1;
    g_program = m;
  }
  return g_program;
}

// Opens `path` (a file) or `name` (searched by the system); null on failure.
win::HMODULE open_module(const std::string& what) {
  // RTLD_NOW makes a missing function fail the load here instead of at its first call.
  void* dl = ::dlopen(what.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) return nullptr;
  if (Module* m = find_loaded(dl)) {
    ++m->uses;  // dlopen counted the use as well; FreeLibrary gives it back
    return reinterpret_cast<win::HMODULE>(m);
  }
  auto m = std::make_unique<Module>();
  m->dl = dl;
  ::dlinfo(dl, RTLD_DI_LINKMAP, &m->map);
  m->path = (m->map && m->map->l_name && m->map->l_name[0]) ? m->map->l_name : what;
  m->uses = 1;
  g_modules.push_back(std::move(m));
  return reinterpret_cast<win::HMODULE>(g_modules.back().get());
}

// The folder this library was loaded from: the programs' private library
// folder when installed. Searched by name rather than left to dlopen's run
// path, which depends on who calls dlopen (a sanitizer's interceptor is
// the caller then).
std::string library_dir() {
  Dl_info info;
  if (!::dladdr(reinterpret_cast<void*>(&library_dir), &info) || !info.dli_fname || !*info.dli_fname) return {};
  std::string path = info.dli_fname;
  if (path.find('/') == std::string::npos) return {};
  return parent_of(path);
}

}  // namespace

}  // namespace platform

namespace win {

using namespace platform;

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string_view n(name);
  std::size_t slash = n.find_last_of("\\/");
  std::string_view given = slash == std::string_view::npos ? n : n.substr(slash + 1);
  std::string file = shared_object_name(given);
  if (given.empty() || file.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }

  std::vector<std::string> candidates;
  if (slash != std::string_view::npos) {
    std::string folder(n.substr(0, slash + 1));
    candidates.push_back(map_path(folder + file));
  } else {
    std::string dir = program_dir();
    if (!dir.empty()) candidates.push_back(map_path(dir + "/" + file));
    candidates.push_back(map_path(file));
    if (std::string libs = library_dir(); !libs.empty() && libs != dir) candidates.push_back(map_path(libs + "/" + file));
  }

  std::lock_guard<std::mutex> lock(g_mutex);
  for (std::string& c : candidates) {
    if (!is_file(c)) continue;
    if (c.find('/') == std::string::npos) c = "./" + c;  // a path, so dlopen does not search
    if (HMODULE h = open_module(c)) return h;
  }
  if (slash == std::string_view::npos) {
    if (HMODULE h = open_module(file)) return h;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Module* m = known(module);
  if (!m || m == g_program) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ::dlclose(m->dl);
  // Each call gives back one dlopen use. After two loads, the first call leaves `uses` at 1 and
  // the second erases the record, so the handle is then unknown.
  if (--m->uses == 0) {
    for (auto it = g_modules.begin(); it != g_modules.end(); ++it)
      if (it->get() == m) {
        g_modules.erase(it);
        break;
      }
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name_or_ordinal) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Module* m = known(module);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::string symbol;
  // A small integer in place of a pointer is an ordinal: 7 looks up "telvana_ordinal_7". Zero,
  // which a null name also is, leaves the symbol empty and ends as not found.
  if (IS_INTRESOURCE(name_or_ordinal)) {
    auto ordinal = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name_or_ordinal));
    if (ordinal != 0) symbol = "telvana_ordinal_" + std::to_string(ordinal);
  } else {
    symbol = name_or_ordinal;
  }
  void* addr = symbol.empty() ? nullptr : ::dlsym(m->dl, symbol.c_str());
  if (addr) {
    // dlsym also answers from the libraries the module uses; only the
    // module's own definitions are its exports.
    Dl_info info;
    struct link_map* owner = nullptr;
    if (!::dladdr1(addr, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != m->map)
      addr = nullptr;
  }
  if (!addr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(addr);
}

// Does not add a use. A folder in `name` is ignored, and only modules opened through LoadLibraryA
// are searched.
HMODULE GetModuleHandleA(LPCSTR name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!name) return reinterpret_cast<HMODULE>(program_module());
  std::string_view n(name);
  std::size_t slash = n.find_last_of("\\/");
  std::string file = shared_object_name(slash == std::string_view::npos ? n : n.substr(slash + 1));
  for (auto& m : g_modules)
    if (equal_nocase(base_name(m->path), file)) return reinterpret_cast<HMODULE>(m.get());
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR out, DWORD size) {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!module) {
      path = program_path();
    } else if (Module* m = known(module)) {
      path = m->path;
    } else {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
  }
  if (!out || size == 0 || path.empty()) {
    SetLastError(path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The terminator needs room too: a 10-character path with `size` 10 is cut to 9 characters and
  // returns 10. A path that fits returns its length without the terminator.
  if (path.size() + 1 > size) {
    std::memcpy(out, path.data(), size - 1);
    out[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

}  // namespace win
