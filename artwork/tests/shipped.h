// Test helper: the pictures the build wrote into bin/, read once with the
// platform's bitmap reader.
#pragma once

#include "files.h"
#include "gdi/bmp.h"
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
  Bytes bytes = file_bytes(name);
  platform::ImageResult r = platform::load_bmp(bytes);
  EXPECT_TRUE(r) << name << ": " << r.error;
  return cache[name] = r ? std::move(r.image->pixels) : platform::Surface{};
}

inline Colour pixel(const platform::Surface& s, int x, int y) { return s.row(y)[x] & 0xFFFFFF; }

}  // namespace artwork::test
