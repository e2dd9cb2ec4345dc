// A developer's tool: writes every station's test card and a snow frame as
// PNG files, to look at the simulated signal.
//   capture_write_cards <folder> [width height]
#include "driver.h"
#include "lineup.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Tunes the shared Driver to channel 0 and then to each station, renders each into one reused
// buffer and writes it as an RGB PNG. The run stops at the first file that cannot be written, and
// the folder must exist already because fopen does not create it.
static bool write_png(const std::string& path, const std::vector<std::uint32_t>& px, int w, int h) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to here, so this branch has to release both the structs
  // and the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = px[static_cast<std::size_t>(y) * w + x];
      // 0x00FF8000 becomes the bytes 255, 128, 0.
      row[x * 3] = (p >> 16) & 0xFF, row[x * 3 + 1] = (p >> 8) & 0xFF, row[x * 3 + 2] = p & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose flushes what is still buffered, so a write error may show only now.
  return std::fclose(f) == 0;
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER [WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  int w = argc == 4 ? std::atoi(argv[2]) : 640, h = argc == 4 ? std::atoi(argv[3]) : 480;
  // atoi gives 0 for text that is not a number, so that ends here too.
  if (w <= 0 || h <= 0) return 2;
  capture::Driver& d = capture::Driver::instance();
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  std::vector<int> channels{0};
  for (const capture::Station& s : capture::lineup()) channels.push_back(s.channel);
  for (int ch : channels) {
    d.set_channel(0, static_cast<std::uint16_t>(ch));
    // 12:34:56 as milliseconds, 45296000, fixed so that the cards' clock reads the same on each
    // run.
    d.render(px.data(), w, h, w, 12 * 3600000 + 34 * 60000 + 56000);
    std::string path = std::string(argv[1]) + "/card_" + std::to_string(ch) + ".png";
    if (!write_png(path, px, w, h)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
