// ShellExecute: programs started directly with posix_spawn (no shell in
// between), documents and folders handed to the desktop's opener.
#include <win/shell.h>
#include <win/user.h>

#include "files/paths.h"
#include "shell/shell.h"
#include "user/core.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// Children we started and nobody waits for: reaped as they end, on the
// next call, so they do not linger as zombies.
std::vector<pid_t>& children() {
  static std::vector<pid_t> pids;
  return pids;
}

void reap_children() {
  auto& pids = children();
  for (std::size_t i = 0; i < pids.size();) {
    int status = 0;
    pid_t r = waitpid(pids[i], &status, WNOHANG);
    if (r == pids[i] || (r < 0 && errno == ECHILD))
      pids.erase(pids.begin() + static_cast<long>(i));
    else
      ++i;
  }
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
// errno value.
int spawn(const std::vector<std::string>& argv, const std::string& workdir, int show_command) {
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
  if (rc == 0) children().push_back(pid);
  return rc;
}

}  // namespace

void set_document_opener(std::string path) { opener() = std::move(path); }
const std::string& document_opener() { return opener(); }

}  // namespace platform

namespace win {

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT show_command) {
  using namespace platform;
  reap_children();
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
  int rc = spawn(argv, workdir, show_command);
  if (rc != 0) return result(spawn_error(rc));
  return result(42);
}

}  // namespace win
