// A fresh folder for a test that runs whole programs: it becomes the
// current folder and the settings home (XDG_CONFIG_HOME), and is removed
// afterwards unless the test failed (to look at what was left).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace telvana::test {

class ScratchFolder {
public:
  // Makes /tmp/<prefix>-XXXXXX and moves into it; false when it cannot.
  bool enter(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    m_path = pattern;
    m_previous = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
    ::setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
    return true;
  }
  // Back to the folder the test started in; the scratch folder goes unless
  // `keep`.
  void leave(bool keep) {
    if (m_path.empty()) return;
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    if (!keep) std::filesystem::remove_all(m_path, ignored);
    m_path.clear();
  }
  // Copies a built file (from the programs' folder) in.
  void copy_built(const std::string& name) const {
    std::filesystem::copy_file(std::string(TELVANA_BIN_DIR) + "/" + name, m_path + "/" + name);
  }
  const std::string& path() const { return m_path; }

private:
  std::string m_path, m_previous;
};

}  // namespace telvana::test
