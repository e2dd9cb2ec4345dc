// The desktop icons the build draws into icons/hicolor/: every icon at
// every size, square, with a transparent surround and a solid body, the
// panel's one the same picture as the suite's own icon, and the program
// refusing sizes an icon theme has no place for.
#include "desktop_icons.h"
#include "pictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace artwork::test {
namespace {

struct Png {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Pixels are packed row by row, four bytes each, with alpha last: in a 32-wide picture, (1, 2)
  // is at (2 * 32 + 1) * 4 + 3 = 263. Coordinates are not range-checked.
  std::uint8_t alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

// A file that can't be opened or decoded gives a 0x0 picture with no pixels, so callers must
// assert the width before asking for a pixel.
Png read_png(const std::string& path) {
  Png out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // The format is set between the two reads: the header has filled in the dimensions by now, and
  // the buffer size below depends on both.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(pixels);
  return out;
}

const std::string kTheme = std::string(TELVANA_BIN_DIR) + "/../icons/hicolor";

TEST(DesktopIcons, EveryIconAtEverySizeIsASquareWithATransparentSurround) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    for (const char* name : kDesktopIcons) {
      std::string s = std::to_string(size);
      SCOPED_TRACE(std::string(name) + " at " + s);
      Png png = read_png(kTheme + "/" + s + "x" + s + "/apps/" + name + ".png");
      // A fatal assertion, since alpha() below would index past the buffer of a missing or smaller
      // picture.
      ASSERT_EQ(png.width, size);
      ASSERT_EQ(png.height, size);
      int opaque = 0, clear = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          opaque += png.alpha(x, y) == 255;
          clear += png.alpha(x, y) == 0;
        }
      EXPECT_EQ(png.alpha(0, size - 1), 0) << "the bottom-left corner is painted";
      // Integer arithmetic: at size 16 this asks for more than 76 opaque pixels of 256, and the
      // next line for more than 12 clear ones.
      EXPECT_GT(opaque, size * size * 3 / 10) << "the body is not solid";
      EXPECT_GT(clear, size * size / 20) << "nothing around the body is transparent";
    }
  }
}

TEST(DesktopIcons, ThePanelsIconIsTheSuitesOwnIconAndTheOthersDiffer) {
  Png marvex = read_png(kTheme + "/32x32/apps/org.telvana.Marvex.png");
  ASSERT_EQ(marvex.width, 32);
  RgbaImage own = draw_icon("Marvex.ico", 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(marvex.alpha(x, y), own.alpha.a[static_cast<std::size_t>(y) * 32 + x]) << x << "," << y;
      // Colour under a fully transparent pixel is never seen, so only its alpha has to match.
      if (marvex.alpha(x, y) == 0) continue;
      std::uint32_t p = own.rgb.row(y)[x];
      const std::uint8_t* q = &marvex.rgba[(static_cast<std::size_t>(y) * 32 + x) * 4];
      // Packs the R, G, B bytes as 0xRRGGBB, so 0x12, 0x34, 0x56 becomes 0x123456; the mask drops
      // the top byte of the surface's pixel.
      ASSERT_EQ((static_cast<std::uint32_t>(q[0]) << 16) | (q[1] << 8) | q[2], p & 0xFFFFFF) << x << "," << y;
    }
  Png listora = read_png(kTheme + "/32x32/apps/org.telvana.Listora.png");
  Png vexel = read_png(kTheme + "/32x32/apps/org.telvana.Vexel.png");
  EXPECT_NE(listora.rgba, marvex.rgba);
  EXPECT_NE(vexel.rgba, marvex.rgba);
  EXPECT_NE(vexel.rgba, listora.rgba);
}

TEST(DesktopIcons, TheProgramRefusesSizesOutsideTheThemesRange) {
  std::string dir = std::filesystem::temp_directory_path() / "artwork-icons-test";
  // Leftovers of an earlier run would spoil the check for 8x8 below.
  std::filesystem::remove_all(dir);
  for (const char* size : {"8", "1024", "big"}) {
    SCOPED_TRACE(size);
    std::string command = std::string(ARTWORK_PROGRAM) + " --icons " + dir + " " + size + " 2>/dev/null";
    int status = std::system(command.c_str());
    // system() returns a wait status, whose exit code is meaningful only after a normal exit.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  }
  // A refusal must also leave no folder behind for the refused size.
  EXPECT_FALSE(std::filesystem::exists(dir + "/8x8"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace artwork::test
