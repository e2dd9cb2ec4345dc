// Spawning, reading and ending the tuner command.
#include "tuner_process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Runs one child program at a time and hands its standard output to the caller through a pipe.
// start() spawns it and keeps the pid and the pipe's read end; read() polls that descriptor with a
// time limit; once it reports the end, ended_how() collects the exit status. end() closes the pipe
// and reaps a child not yet collected, and start() calls it first, so a restart drops the previous
// run.
extern char** environ;

namespace capture::stream {

bool TunerProcess::start(const std::vector<std::string>& words, std::string* error) {
  end();
  if (words.empty()) {
    *error = "empty tuner command";
    return false;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The duplicate on descriptor 1 lacks the close-on-exec flag that pipe2 set, so it survives into
  // the program.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so ending it ends what it started too; default
  // signal handling, whatever the client set.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The parent must drop its write end: while it stayed open, read() would never see the end of
  // the output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    *error = words[0] + ": " + std::strerror(rc);
    return false;
  }
  m_pid = pid;
  m_fd = fds[0];
  m_status = -1;
  return true;
}

long TunerProcess::read(unsigned char* buffer, int n, int wait_ms) {
  if (m_fd < 0) return 0;
  pollfd p{m_fd, POLLIN, 0};
  int ready = poll(&p, 1, wait_ms);
  if (ready == 0) return -1;
  // An interrupted wait counts as nothing yet (-1), so the caller simply tries again.
  if (ready < 0) return errno == EINTR ? -1 : -2;
  ssize_t got = ::read(m_fd, buffer, static_cast<std::size_t>(n));
  if (got < 0) return errno == EINTR || errno == EAGAIN ? -1 : -2;
  return got;
}

std::string TunerProcess::ended_how() {
  if (m_pid > 0 && m_status == -1) {
    // The output ended; the program follows within moments.
    for (int i = 0; i < 50 && m_status == -1; ++i) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        // Once reaped, the pid may be reused, so end() must not signal it.
        m_pid = -1;
        break;
      }
      timespec pause{0, 2000000};
      nanosleep(&pause, nullptr);
    }
  }
  if (m_status == -1) return "";
  if (WIFEXITED(m_status)) return "exit status " + std::to_string(WEXITSTATUS(m_status));
  if (WIFSIGNALED(m_status)) return "killed by signal " + std::to_string(WTERMSIG(m_status));
  return "";
}

void TunerProcess::end() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  if (m_pid <= 0) return;
  // The negative pid addresses the whole group, whose id equals the child's pid because start()
  // set the group to 0.
  kill(-m_pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50; ++i) {  // up to 100 ms to end by itself
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return;
    }
    timespec pause{0, 2000000};
    nanosleep(&pause, nullptr);
  }
  kill(-m_pid, SIGKILL);
  waitpid(m_pid, &status, 0);
  m_pid = -1;
}

}  // namespace capture::stream
