// PNG output: what encode_png and write_png produce is a PNG that libpng
// reads back to the same pixels; bad input is refused with a message.
#include "gdi/png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using platform::Surface;

// Encodes a picture, decodes it from memory and then again from a file, comparing complete pixel
// arrays each time.
TEST(GdiPng, WrittenPicturesReadBackIdentically) {
  Surface s;
  // Width and height differ, so swapping them would show.
  s.resize(37, 11);
  // Every value fits its byte: red reaches 36 * 7 = 252, green 10 * 23 = 230 and blue stays under
  // 64.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.row(y)[x] = static_cast<std::uint32_t>((x * 7) << 16 | (y * 23) << 8 | (x ^ y));
  s.row(0)[0] = 0xFF00FF;
  std::string error;
  const std::vector<std::uint8_t> png = platform::encode_png(s, &error);
  ASSERT_FALSE(png.empty()) << error;
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 4), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
  platform::ImageResult back = platform::decode_png(png);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.image->pixels.width, 37);
  EXPECT_EQ(back.image->pixels.height, 11);
  EXPECT_EQ(back.image->pixels.pixels, s.pixels);

  const auto path = std::filesystem::path(TELVANA_TEST_DIR) / "gdi_png_roundtrip.png";
  ASSERT_TRUE(platform::write_png(path.string(), s, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration.
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::ImageResult from_file = platform::decode_png(file);
  ASSERT_TRUE(from_file) << from_file.error;
  EXPECT_EQ(from_file.image->pixels.pixels, s.pixels);
}

TEST(GdiPng, BadInputIsRefused) {
  std::string error;
  // A surface without pixels has to give an empty result and a message.
  EXPECT_TRUE(platform::encode_png(Surface{}, &error).empty());
  EXPECT_FALSE(error.empty());
  // It starts like a PNG but goes wrong at the fifth byte.
  const std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  platform::ImageResult r = platform::decode_png(junk);
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
  Surface s;
  s.resize(2, 2);
  // The surface itself is fine, so the folder alone causes the failure, and the message must name
  // it.
  EXPECT_FALSE(platform::write_png("/nonexistent-folder/x.png", s, &error));
  EXPECT_NE(error.find("nonexistent-folder"), std::string::npos);
}
