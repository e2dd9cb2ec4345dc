// The artwork program: draws every picture of the suite and writes it into
// the folder given as its only argument (the build runs it on build/bin).
//   artwork OUTPUT-FOLDER
//   artwork --icons THEME-FOLDER SIZE...   the desktop icons, hicolor layout
#include "artwork.h"
#include "desktop_icons.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

int write_pictures(const std::string& dir) {
  for (const artwork::Picture& p : artwork::draw_all()) {
    std::string error;
    if (!artwork::write_file(dir + "/" + p.name, p.bytes, &error)) {
      std::fprintf(stderr, "artwork: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

int write_icons(const std::string& dir, int count, char** sizes) {
  std::vector<int> list;
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    long n = std::strtol(sizes[i], &end, 10);
    if (end == sizes[i] || *end != '\0') {
      std::fprintf(stderr, "artwork: icon size \"%s\" is not a number\n", sizes[i]);
      return 2;
    }
    list.push_back(static_cast<int>(n));
  }
  std::string error;
  if (!artwork::write_desktop_icons(dir, list, &error)) {
    std::fprintf(stderr, "artwork: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool icons = argc >= 4 && std::strcmp(argv[1], "--icons") == 0;
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n       %s --icons THEME-FOLDER SIZE...\n", argv[0], argv[0]);
    return 2;
  }
  try {
    return icons ? write_icons(argv[2], argc - 3, argv + 3) : write_pictures(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artwork: %s\n", e.what());
    return 1;
  }
}
