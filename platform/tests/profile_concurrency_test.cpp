// Settings files shared by several processes: concurrent writers lose no
// key, a writer killed at any moment never leaves a damaged file, and a read
// always sees a write another process has finished.
#include "test_support.h"

#include <win/profile.h>
#include <win/system.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

using namespace testing_support;
using namespace win;

namespace {

std::string read_string(const std::string& file, const std::string& section, const std::string& key) {
  char buf[2048];
  DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", buf, sizeof buf, file.c_str());
  return std::string(buf, n);
}

int count_temporaries(const TempDir& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
  return n;
}

TEST(ProfileConcurrency, WritersInSeveralProcessesLoseNoKey) {
  constexpr int kWriters = 3;
  constexpr int kWrites = 1000;
  TempDir dir;
  const std::string file = dir / "MARVEX.INI";
  write_file(file, "; shared by all\n[TV]\nCurChannel=1\n[Config]\nDriver32=ati.dll\n");

  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(start[1]);
      char c;
      (void)::read(start[0], &c, 1);  // all writers start together
      int failures = 0;
      for (int i = 0; i < kWrites; ++i) {
        std::string key = "W" + std::to_string(w) + "Key" + std::to_string(i);
        if (!WritePrivateProfileStringA("TV", key.c_str(), std::to_string(i * 7).c_str(), file.c_str()))
          ++failures;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    pids.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write reported failure";
  }

  int missing = 0;
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kWrites; ++i)
      if (read_string(file, "TV", "W" + std::to_string(w) + "Key" + std::to_string(i)) != std::to_string(i * 7))
        ++missing;
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(read_string(file, "TV", "CurChannel"), "1");
  EXPECT_EQ(read_string(file, "Config", "Driver32"), "ati.dll");
  EXPECT_EQ(read_file(file)->substr(0, 16), "; shared by all\n");
  EXPECT_EQ(count_temporaries(dir), 0);
}

TEST(ProfileConcurrency, WriterKilledMidWriteNeverLeavesADamagedFile) {
  TempDir dir;
  const std::string file = dir / "MARVEX.INI";
  write_file(file, "[Head]\nFirst=1\n[TV]\n[Tail]\nEnd=ok\n");
  // Long values make each write take long enough for kills to land inside.
  const std::string padding(300, 'p');
  auto value_of = [&](int i) { return "value" + std::to_string(i) + padding; };

  std::mt19937 rng(7);
  std::vector<bool> done;  // done[i]: the write of key i returned TRUE
  int next = 0;
  int rounds_with_temporary = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int round = 0;
  for (; round < 200 && std::chrono::steady_clock::now() < deadline; ++round) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(report[0]);
      for (int i = next;; ++i) {
        std::string key = "Key" + std::to_string(i);
        if (!WritePrivateProfileStringA("TV", key.c_str(), value_of(i).c_str(), file.c_str())) ::_exit(1);
        if (::write(report[1], &i, sizeof i) != sizeof i) ::_exit(2);
      }
    }
    ::close(report[1]);
    ::usleep(500 + rng() % 4000);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: a write failed";
    int i;
    while (::read(report[0], &i, sizeof i) == sizeof i) {
      if (static_cast<std::size_t>(i) >= done.size()) done.resize(i + 1);
      done[i] = true;
      next = i + 1;
    }
    ::close(report[0]);
    if (count_temporaries(dir) > 0) ++rounds_with_temporary;

    // Whole: both ends are there, and so is every key whose write returned.
    ASSERT_EQ(read_string(file, "Head", "First"), "1") << "round " << round;
    ASSERT_EQ(read_string(file, "Tail", "End"), "ok") << "round " << round;
    for (std::size_t k = 0; k < done.size(); ++k) {
      if (done[k]) {
        ASSERT_EQ(read_string(file, "TV", "Key" + std::to_string(k)), value_of(int(k))) << "round " << round;
      }
    }
  }
  EXPECT_GT(next, 0);
  // A later write clears what a killed one left behind.
  ASSERT_TRUE(WritePrivateProfileStringA("TV", "Last", "1", file.c_str()));
  EXPECT_EQ(count_temporaries(dir), 0);
  std::printf("%d rounds, %d writes finished, %d kills landed while a new file was being written\n", round, next,
              rounds_with_temporary);
}

TEST(ProfileConcurrency, ReadSeesAWriteAnotherProcessJustFinished) {
  TempDir dir(/*on_disk=*/true);
  const std::string file = dir / "MARVEX.INI";
  write_file(file, "[TV]\nCurChannel=0\n");
  ASSERT_EQ(read_string(file, "TV", "CurChannel"), "0");
  // Values of the same length, each written right after the last, on a disk
  // file system that may hand a freed inode number to the next file: the
  // reader must never take a new version for the one it read before.
  for (int i = 1; i <= 200; ++i) {
    const std::string value = std::to_string(i % 10);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(WritePrivateProfileStringA("TV", "CurChannel", value.c_str(), file.c_str()) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(read_string(file, "TV", "CurChannel"), value) << "write " << i;
  }
  // An editor that rewrites the file in place is seen as well.
  write_file(file, "[TV]\nCurChannel=150\n");
  EXPECT_EQ(read_string(file, "TV", "CurChannel"), "150");
  std::filesystem::remove(file);
  EXPECT_EQ(read_string(file, "TV", "CurChannel"), "<missing>");
}

}  // namespace

// The lock file beside a settings file is no wider than the file itself, so
// a user who may not read the settings cannot hold their lock; an older,
// wider lock file of ours is narrowed.
TEST(ProfileLock, TheLockFileIsNoWiderThanTheSettingsFile) {
  struct Case {
    const char* name;
    std::optional<mode_t> file_mode;  // nothing: no settings file yet
    std::optional<mode_t> old_lock;   // a lock file already there, with this mode
    mode_t lock;
  } cases[] = {
      {"private file", 0600, std::nullopt, 0600},
      {"group-readable file", 0640, std::nullopt, 0640},
      {"new file under umask 022", std::nullopt, std::nullopt, 0644},
      {"a wide old lock file is narrowed", 0600, 0666, 0600},
  };
  const mode_t old_umask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir / "MARVEX.INI", lock = dir / ".MARVEX.INI.lock";
    if (c.file_mode) {
      write_file(file, "[TV]\nA=1\n");
      ASSERT_EQ(::chmod(file.c_str(), *c.file_mode), 0);
    }
    if (c.old_lock) {
      write_file(lock, "");
      ASSERT_EQ(::chmod(lock.c_str(), *c.old_lock), 0);
    }
    EXPECT_TRUE(WritePrivateProfileStringA("TV", "B", "2", file.c_str()));
    struct stat st;
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.lock);
  }
  ::umask(old_umask);
}

// Another process holding the lock (shared or exclusive, as another user
// could on a wide lock file) makes a write fail within a bounded wait and
// leaves the file as it was; once the lock is let go, writes go through.
TEST(ProfileLock, AForeignLockHeldFailsTheWriteInBoundedTime) {
  for (int how : {LOCK_SH, LOCK_EX}) {
    SCOPED_TRACE(how == LOCK_SH ? "shared lock" : "exclusive lock");
    TempDir dir;
    const std::string file = dir / "MARVEX.INI";
    write_file(file, "[TV]\nA=1\n");
    ASSERT_TRUE(WritePrivateProfileStringA("TV", "A", "2", file.c_str()));  // makes the lock file
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      int fd = ::open((dir / ".MARVEX.INI.lock").c_str(), O_RDONLY);
      if (fd < 0 || ::flock(fd, how) != 0) ::_exit(1);
      (void)::write(held[1], "x", 1);
      ::pause();
      ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    auto t0 = std::chrono::steady_clock::now();
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("TV", "A", "3", file.c_str()));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_GE(waited, 4.5);
    EXPECT_LT(waited, 8.0);
    EXPECT_EQ(read_string(file, "TV", "A"), "2");
    EXPECT_EQ(count_temporaries(dir), 0);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(held[0]);
    ::close(held[1]);
    EXPECT_TRUE(WritePrivateProfileStringA("TV", "A", "4", file.c_str()));
    EXPECT_EQ(read_string(file, "TV", "A"), "4");
  }
}
