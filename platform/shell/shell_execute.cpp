// ShellExecute and ShellExecuteEx: programs started directly with
// posix_spawn (no shell in between), documents and folders handed to the
// desktop's opener; the started programs' process handles.
#include <win/shell.h>
#include <win/user.h>

#include "files/paths.h"
#include "shell/shell.h"
#include "user/core/core.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <optional>

extern char** environ;

namespace platform {

namespace {

std::string& opener() {
  static std::string path = "/usr/bin/xdg-open";
  return path;
}

// Every program we start, until it has ended and no handle names it. Each
// has a collector thread blocked in waitpid(), so an ended program is
// reaped at once (no zombie, whatever the program does meanwhile) and its
// end is known to the handles.
struct Child {
  pid_t pid = 0;
  bool ended = false;
  int handles = 0;
};

std::mutex& children_mutex() {
  static auto* m = new std::mutex;  // never destroyed: collectors may outlive exit's destructors
  return *m;
}
std::condition_variable& children_ended() {
  static auto* c = new std::condition_variable;
  return *c;
}
std::map<std::uintptr_t, Child>& children() {  // by handle value
  static auto* m = new std::map<std::uintptr_t, Child>;
  return *m;
}
std::uintptr_t g_next_handle = 0x1000;

void collect(std::uintptr_t key, pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> lock(children_mutex());
  auto it = children().find(key);
  if (it != children().end()) {
    it->second.ended = true;
    if (it->second.handles == 0) children().erase(it);
  }
  children_ended().notify_all();
}

// Records a started program and starts its collector; the handle's key.
std::uintptr_t adopt(pid_t pid) {
  std::uintptr_t key;
  {
    std::lock_guard<std::mutex> lock(children_mutex());
    key = g_next_handle += 4;
    children()[key] = Child{pid, false, 0};
  }
  std::thread(collect, key, pid).detach();
  return key;
}

bool ends_with_exe(const std::string& s) {
  return s.size() > 4 && equal_nocase(std::string_view(s).substr(s.size() - 4), ".exe");
}

bool is_dir(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct Found {
  std::string path;
  struct stat st {};
};

// The file a name stands for, or the error that says why there is none.
std::optional<Found> locate(const std::string& windows_name, int* error) {
  auto try_path = [](const std::string& p) -> std::optional<Found> {
    Found f;
    f.path = p;
    if (stat(p.c_str(), &f.st) == 0) return f;
    return std::nullopt;
  };
  std::string mapped = map_path(windows_name);
  std::vector<std::string> candidates = {mapped};
  if (ends_with_exe(mapped)) {
    // The settings may name "VEXEL.EXE": the build's programs have no
    // ending, and map_path finds the case.
    candidates.push_back(map_path(windows_name.substr(0, windows_name.size() - 4)));
  }
  for (const auto& c : candidates)
    if (auto f = try_path(c)) return f;
  bool bare = mapped.find('/') == std::string::npos;
  if (bare) {
    const char* path_var = std::getenv("PATH");
    std::string paths = path_var ? path_var : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= paths.size()) {
      std::size_t end = paths.find(':', start);
      if (end == std::string::npos) end = paths.size();
      std::string dir = paths.substr(start, end - start);
      if (!dir.empty())
        for (const auto& c : candidates)
          if (auto f = try_path(dir + "/" + c); f && S_ISREG(f->st.st_mode) && access(f->path.c_str(), X_OK) == 0)
            return f;
      start = end + 1;
    }
    *error = win::SE_ERR_FNF;
    return std::nullopt;
  }
  *error = is_dir(parent_of(mapped)) ? win::SE_ERR_FNF : win::SE_ERR_PNF;
  return std::nullopt;
}

int spawn_error(int e) {
  switch (e) {
    case ENOENT: return win::SE_ERR_FNF;
    case ENOTDIR: return win::SE_ERR_PNF;
    case EACCES: case EPERM: return win::SE_ERR_ACCESSDENIED;
    case ENOMEM: case EAGAIN: return win::SE_ERR_OOM;
    case ENOEXEC: return win::ERROR_BAD_FORMAT;
    default: return win::SE_ERR_ACCESSDENIED;
  }
}

win::HINSTANCE result(int code) { return reinterpret_cast<win::HINSTANCE>(static_cast<win::UINT_PTR>(code)); }

// Starts argv[0] with the given working folder and show command; 0 or an
// errno value. *key names the started program among children().
int spawn(const std::vector<std::string>& argv, const std::string& workdir, int show_command, std::uintptr_t* key) {
  std::vector<std::string> env;
  std::string prefix = std::string(kShowCommandVariable) + "=";
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*e);
  env.push_back(prefix + std::to_string(show_command));
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> av;
  for (auto& s : args) av.push_back(s.data());
  av.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Nothing of ours beyond the standard streams goes to the child: not the
  // X connection, not a settings lock, not a shared-memory plane.
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
  if (!workdir.empty()) posix_spawn_file_actions_addchdir_np(&fa, workdir.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Signals we ignore or block stay ours; the child starts with defaults.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, av[0], &fa, &attr, av.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  if (rc == 0 && key) *key = adopt(pid);
  return rc;
}

}  // namespace

void set_document_opener(std::string path) { opener() = std::move(path); }

}  // namespace platform

namespace win {

namespace {

// ShellExecute's work; *process gets the started program's key when it is
// a program (not a document handed to the opener).
HINSTANCE shell_execute(LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show_command,
                        std::uintptr_t* process) {
  using namespace platform;
  if (operation && *operation && !equal_nocase(operation, "open")) return result(SE_ERR_NOASSOC);
  if (!file || !*file) return result(SE_ERR_FNF);
  std::string workdir;
  if (directory && *directory) {
    workdir = map_path(directory);
    if (!is_dir(workdir)) return result(SE_ERR_PNF);
  }
  int error = 0;
  auto found = locate(file, &error);
  if (!found) return result(error);

  std::vector<std::string> argv;
  bool program = S_ISREG(found->st.st_mode) && (found->st.st_mode & 0111);
  if (program) {
    if (access(found->path.c_str(), X_OK) != 0) return result(SE_ERR_ACCESSDENIED);
    argv.push_back(found->path);
    for (auto& a : split_command_line(parameters ? parameters : "")) argv.push_back(std::move(a));
  } else {
    // A document or a folder: the desktop's opener decides what opens it.
    if (access(found->path.c_str(), R_OK) != 0) return result(SE_ERR_ACCESSDENIED);
    if (access(opener().c_str(), X_OK) != 0) return result(SE_ERR_NOASSOC);
    argv = {opener(), found->path};
  }
  std::uintptr_t key = 0;
  int rc = spawn(argv, workdir, show_command, &key);
  if (rc != 0) return result(spawn_error(rc));
  if (program && process) *process = key;
  return result(42);
}

platform::Child* child_of(HANDLE h) {
  auto it = platform::children().find(reinterpret_cast<std::uintptr_t>(h));
  return it == platform::children().end() || it->second.handles == 0 ? nullptr : &it->second;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT show_command) {
  return shell_execute(operation, file, parameters, directory, show_command, nullptr);
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  if (!info) return FALSE;
  std::uintptr_t key = 0;
  info->hProcess = nullptr;
  info->hInstApp = shell_execute(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, info->nShow, &key);
  if (reinterpret_cast<UINT_PTR>(info->hInstApp) <= 32) return FALSE;
  if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) && key) {
    std::lock_guard<std::mutex> lock(platform::children_mutex());
    auto it = platform::children().find(key);
    if (it != platform::children().end()) {
      ++it->second.handles;
      info->hProcess = reinterpret_cast<HANDLE>(key);
    }
  }
  return TRUE;
}

DWORD GetProcessId(HANDLE process) {
  std::lock_guard<std::mutex> lock(platform::children_mutex());
  platform::Child* c = child_of(process);
  return c ? static_cast<DWORD>(c->pid) : 0;
}

DWORD WaitForSingleObject(HANDLE process, DWORD ms) {
  std::unique_lock<std::mutex> lock(platform::children_mutex());
  if (!child_of(process)) return WAIT_FAILED;
  auto ended = [&] {
    platform::Child* c = child_of(process);
    return c == nullptr || c->ended;
  };
  if (ms == INFINITE) {
    platform::children_ended().wait(lock, ended);
  } else {
    platform::children_ended().wait_for(lock, std::chrono::milliseconds(ms), ended);
  }
  platform::Child* c = child_of(process);
  if (!c) return WAIT_FAILED;
  return c->ended ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE process) {
  std::lock_guard<std::mutex> lock(platform::children_mutex());
  platform::Child* c = child_of(process);
  if (!c) return FALSE;
  if (--c->handles == 0 && c->ended) platform::children().erase(reinterpret_cast<std::uintptr_t>(process));
  return TRUE;
}

}  // namespace win
