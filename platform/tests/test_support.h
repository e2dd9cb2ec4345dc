// Helpers shared by the platform tests: a scratch folder that is removed
// afterwards, raw file access, and a scoped environment variable.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace testing_support {

// A fresh folder under /dev/shm when it is usable (fast flushes keep the
// multi-process tests short), else under $TMPDIR or /tmp; on_disk picks the
// latter first, for tests that need a disk file system's habits (such as
// inode numbers used again at once).
class TempDir {
 public:
  explicit TempDir(bool on_disk = false) {
    std::string bases[2] = {"/dev/shm", tmp_base()};
    if (on_disk) std::swap(bases[0], bases[1]);
    for (const std::string& base : bases) {
      std::string tmpl = base + "/telvana-test-XXXXXX";
      if (::mkdtemp(tmpl.data())) {
        m_path = tmpl;
        return;
      }
    }
    throw std::runtime_error("cannot make a temporary folder");
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    // Read-only folders made by a test must become writable to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
    ::chmod(m_path.c_str(), 0755);
    std::filesystem::remove_all(m_path, ec);
  }
  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  static std::string tmp_base() {
    const char* t = std::getenv("TMPDIR");
    return (t && *t) ? t : "/tmp";
  }
  std::string m_path;
};

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The file's bytes; nothing when it does not exist.
inline std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets an environment variable for the scope; restores the old value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    ::setenv(name, value.c_str(), 1);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (m_old)
      ::setenv(m_name, m_old->c_str(), 1);
    else
      ::unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// Changes the current directory for the scope.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir) : m_old(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;
  ~ScopedCwd() {
    std::error_code ec;
    std::filesystem::current_path(m_old, ec);
  }

 private:
  std::filesystem::path m_old;
};

}  // namespace testing_support
