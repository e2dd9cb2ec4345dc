// Writes the first settings file the suite starts from:
//   make_ini <output file> <video client path> <driver library name>
// The station table holds the simulated line-up in the antenna band, each
// station at its own channel with its logo and middle picture values. The
// panel starts centred low on a 1024 x 768 screen, so that the frame and
// the 320 x 240 picture above it are on the screen too.
#include "lineup.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s OUTPUT VIDEO-CLIENT DRIVER32\n", argv[0]);
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "w");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(f, "[TV]\n");
  std::fprintf(f, "PanelLeft=348\nPanelTop=420\n");
  std::fprintf(f, "Run=%s\n", argv[2]);
  std::fprintf(f, "CurChannel=1\n");
  std::fprintf(f, "SpecialMode=1\n");
  for (const capture::Station& s : capture::lineup()) {
    int n = s.channel;
    std::fprintf(f, "Station%d=%s\nImage%d=%d\n", n, s.name, n, s.logo);
    std::fprintf(f, "Volume%d=500\nBrightness%d=100\nContrast%d=100\nColor%d=100\nColorTemp%d=0\n", n, n, n, n, n);
  }
  std::fprintf(f, "\n[Config]\nDriver32=%s\n", argv[3]);
  if (std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
