// A /dev/shm of a test child's own: the calling process (a fork()ed child)
// moves into a mount namespace of its own — through a user namespace when
// the plain one is refused, mapping its own user and group — and mounts a
// fresh tmpfs over /dev/shm with `options` ("size=1m"), read-only if asked.
// False when this machine allows no such namespace; the child should then
// _exit(77), which the parent reads as "skip".
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace telvana::test {

inline bool enter_private_shm(const char* options, bool read_only) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    auto put = [](const char* file, const std::string& text) {
      int fd = ::open(file, O_WRONLY);
      bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      if (fd >= 0) ::close(fd);
      return ok;
    };
    put("/proc/self/setgroups", "deny");
    if (!put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
        !put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
      return false;
  }
  return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", "/dev/shm", "tmpfs", read_only ? MS_RDONLY : 0, options) == 0;
}

}  // namespace telvana::test
