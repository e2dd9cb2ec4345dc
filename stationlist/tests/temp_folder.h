// A fresh folder that a test makes its current directory, so that the
// editor's ".\MARVEX.INI" lands there; removed again with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace listora::test {

// Creates a uniquely named folder under the system's temporary path, switches the whole process
// into it, and on destruction switches back and deletes it. Since the current directory is shared
// by the process, overlapping instances must end in reverse order of creation.
class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "listora-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so pattern then holds the real folder name.
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    m_path = pattern;
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
  }
  ~TempFolder() {
    std::filesystem::current_path(m_old);
    // The error code keeps a missing settings file from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::permissions(m_path / "MARVEX.INI", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::filesystem::path settings() const { return m_path / "MARVEX.INI"; }

  void write_settings(const std::string& text) const { std::ofstream(settings(), std::ios::binary) << text; }

  std::string read_settings() const {
    // Binary mode keeps "\r\n" visible to tests; a missing file reads as "".
    std::ifstream in(settings(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The file's non-empty lines, line endings removed.
  std::vector<std::string> settings_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(read_settings());
    for (std::string line; std::getline(in, line);) {
      // The second emptiness test follows the trim, so "[TV]\r\n\r\nTop=4\r\n" gives "[TV]" and
      // "Top=4".
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

private:
  std::filesystem::path m_path;
  std::filesystem::path m_old;
};

}  // namespace listora::test
