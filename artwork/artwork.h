// Every picture of the suite, drawn and encoded, ready to be written.
#pragma once

#include "files.h"

#include <string>
#include <vector>

namespace artwork {

struct Picture {
  std::string name;
  Bytes bytes;
};

// All files of the manifest, in manifest order. Same bytes on every call.
std::vector<Picture> draw_all();

}  // namespace artwork
