// What the build ships, for tests that run the programs in a scratch
// folder: every design's pictures, and the settings file MARVEX.INI with
// a test's own values in it.
#pragma once

#include "artwork/manifest.h"
#include "tests/support/scratch_folder.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace telvana::test {

// Copies the panel picture and the frame pieces of every design in.
inline void copy_built_designs(const ScratchFolder& scratch) {
  for (const artwork::Design& d : artwork::kDesigns) {
    scratch.copy_built(d.panel);
    for (const char* piece : d.pieces) scratch.copy_built(piece);
  }
}

// The shipped settings file with the line of each key in `dropped` taken
// out (the first line of that key in the file) and `lines` put first in
// [TV], where a key that stands twice counts. Empty when the file has no
// [TV] section.
inline std::string shipped_settings(std::initializer_list<const char*> dropped, const std::string& lines) {
  std::ifstream in(std::string(TELVANA_BIN_DIR) + "/MARVEX.INI");
  std::stringstream text;
  text << in.rdbuf();
  std::string ini = text.str();
  for (const char* key : dropped) {
    std::size_t line = ini.find("\n" + std::string(key) + "=");
    if (line != std::string::npos) ini.erase(line + 1, ini.find('\n', line + 1) - line);
  }
  const std::string head = "[TV]\n";
  std::size_t at = ini.find(head);
  if (at == std::string::npos) return "";
  ini.insert(at + head.size(), lines);
  return ini;
}

}  // namespace telvana::test
