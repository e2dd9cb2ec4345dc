// The artwork program: draws every picture of the suite and writes it into
// the folder given as its only argument (the build runs it on build/bin).
#include "artwork.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  try {
    std::string dir = argv[1];
    for (const artwork::Picture& p : artwork::draw_all()) {
      std::string error;
      if (!artwork::write_file(dir + "/" + p.name, p.bytes, &error)) {
        std::fprintf(stderr, "artwork: %s\n", error.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artwork: %s\n", e.what());
    return 1;
  }
  return 0;
}
