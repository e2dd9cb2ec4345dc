// Test helper: the pictures the build wrote into bin/, read once.
#pragma once

#include "files.h"
#include "manifest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace artwork::test {

inline std::string bin_path(const std::string& name) { return std::string(TELVANA_BIN_DIR) + "/" + name; }

inline Bytes file_bytes(const std::string& name) {
  Bytes b;
  std::string error;
  EXPECT_TRUE(read_file(bin_path(name), &b, &error)) << error;
  return b;
}

// A shipped bitmap, decoded; fails the test when it does not decode.
inline const platform::Surface& bitmap(const std::string& name) {
  static std::map<std::string, platform::Surface> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  platform::Surface s;
  std::string error;
  EXPECT_TRUE(decode_bmp(file_bytes(name), &s, nullptr, &error)) << name << ": " << error;
  return cache[name] = std::move(s);
}

inline Colour pixel(const platform::Surface& s, int x, int y) { return s.row(y)[x] & 0xFFFFFF; }

}  // namespace artwork::test
