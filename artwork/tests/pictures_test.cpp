// The small pictures: keyed pictures keep their key in the corner the form
// library reads it from, icons and cursors carry consistent alpha and masks,
// the tray animation moves, and the cursors do what their names say.
#include "shipped.h"

namespace artwork::test {
namespace {

// Reads the small pictures back from bin/ and examines their pixels. Plain bitmaps go through
// bitmap(), icon and cursor files through icon_images, which unpacks each 32-bit image into
// top-down lists, so that index i means the same pixel there as in a decoded surface of that size.
// The tests compare those lists with the mask and twin bitmaps and across the tray frames, and
// compare the logo strip cell by cell.
TEST(Pictures, KeyedPicturesHaveTheirKeyBottomLeftAndSomethingPainted) {
  int checked = 0;
  for (const Entry& e : kManifest) {
    if (e.kind != Kind::Bmp || e.transparent == kNone) continue;
    SCOPED_TRACE(e.name);
    const platform::Surface& s = bitmap(e.name);
    ASSERT_GT(s.height, 0);
    EXPECT_EQ(pixel(s, 0, s.height - 1), static_cast<Colour>(e.transparent));
    std::size_t key = 0;
    for (std::uint32_t p : s.pixels) key += (p & 0xFFFFFF) == static_cast<Colour>(e.transparent);
    // More than a twentieth of the pixels must differ from the key; a picture of 320 pixels needs
    // at least 17.
    EXPECT_GT(s.pixels.size() - key, s.pixels.size() / 20) << "almost nothing painted";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// One image of an icon or cursor file: pixels, alpha and AND mask.
struct IconPixels {
  // The three lists run in parallel, size * size entries each, with pixel x, y at y * size + x.
  int size = 0;
  std::vector<Colour> rgb;
  std::vector<int> alpha, mask;
};

// Expects square images with 32-bit colour, and takes the side from the DIB's width because its
// height also counts the mask. An image running past the end of the file empties the whole result.
std::vector<IconPixels> icon_images(const Bytes& b) {
  std::vector<IconPixels> out;
  auto u16 = [&](std::size_t o) { return static_cast<unsigned>(b[o] | (b[o + 1] << 8)); };
  auto u32 = [&](std::size_t o) { return u16(o) | (u16(o + 2) << 16); };
  for (unsigned i = 0; i < u16(4); ++i) {
    std::size_t off = u32(6 + 16 * i + 12);
    IconPixels im;
    im.size = static_cast<int>(u32(off + 4));
    // Mask rows hold one bit per pixel and are padded to 4 bytes: 16 and 32 pixels both take 4
    // bytes, 48 pixels take 8.
    int n = im.size, mask_row = ((n + 31) / 32) * 4;
    // The colour pixels follow the 40-byte header and the mask follows them, 4096 bytes further on
    // for a 32-pixel image.
    std::size_t px = off + 40, mk = px + static_cast<std::size_t>(n) * n * 4;
    if (mk + static_cast<std::size_t>(mask_row) * n > b.size()) return {};
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Rows are stored bottom up, so n - 1 - y turns them over; each pixel is stored as blue,
        // green, red, alpha.
        std::size_t p = px + (static_cast<std::size_t>(n - 1 - y) * n + x) * 4;
        im.rgb.push_back(rgb(b[p + 2], b[p + 1], b[p]));
        im.alpha.push_back(b[p + 3]);
        // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted down by
        // 5.
        im.mask.push_back((b[mk + static_cast<std::size_t>(n - 1 - y) * mask_row + x / 8] >> (7 - x % 8)) & 1);
      }
    out.push_back(std::move(im));
  }
  return out;
}

TEST(Pictures, IconsAndCursorsHaveSoftAlphaWithAMatchingMaskAndBitmapTwins) {
  for (const Entry& e : kManifest) {
    if (e.kind == Kind::Bmp) continue;
    SCOPED_TRACE(e.name);
    std::vector<IconPixels> images = icon_images(file_bytes(e.name));
    ASSERT_FALSE(images.empty());
    for (const IconPixels& im : images)
      for (std::size_t i = 0; i < im.alpha.size(); ++i)
        ASSERT_EQ(im.mask[i], im.alpha[i] < 128 ? 1 : 0) << "pixel " << i;
    // Both extensions are four characters with the dot, so CAMERA.cur gives CAMERA.
    std::string stem = std::string(e.name).substr(0, std::string(e.name).size() - 4);
    // The mask: white exactly where the icon's own mask is set.
    const platform::Surface& mask = bitmap(stem + "Mask.bmp");
    // The mask and twin bitmaps match the first image only. Sizes are asserted before the loops
    // index both sides together.
    ASSERT_EQ(mask.pixels.size(), images[0].mask.size());
    for (std::size_t i = 0; i < mask.pixels.size(); ++i)
      ASSERT_EQ(mask.pixels[i] & 0xFFFFFF, images[0].mask[i] ? 0xFFFFFFu : 0u) << "pixel " << i;
    // The twin: same pixels; its fourth byte per pixel holds the alpha.
    Bytes twin = file_bytes(stem + ".bmp");
    // The twin is read twice: decoded for its colours, and as raw bytes for the alpha in every
    // fourth byte.
    const platform::Surface& s = bitmap(stem + ".bmp");
    ASSERT_EQ(s.width, images[0].size);
    // Bytes 10 onward of a bitmap file give the offset of its pixel data. The exact size check
    // after it keeps the indexing in the loop within the file.
    std::size_t data = twin[10] | (twin[11] << 8) | (twin[12] << 16);
    ASSERT_EQ(twin.size(), data + images[0].rgb.size() * 4);
    for (std::size_t i = 0; i < images[0].rgb.size(); ++i) {
      std::size_t x = i % s.width, y = i / s.width;
      ASSERT_EQ(twin[data + ((s.height - 1 - y) * s.width + x) * 4 + 3], images[0].alpha[i]);
      // Colour is compared only where something shows; a fully clear pixel may hold different
      // colours in the two files.
      if (images[0].alpha[i]) {
        ASSERT_EQ(s.pixels[i] & 0xFFFFFF, images[0].rgb[i]);
      }
    }
    // This cursor has no opaque pixels, so it is held to the mask and twin checks above but not to
    // the shape limits below.
    if (std::string(e.name) == "TRANSPARENT.cur") continue;
    int opaque = 0, clear = 0;
    for (int v : images[0].alpha) opaque += v == 255, clear += v == 0;
    EXPECT_GT(opaque, 32 * 32 / 5);
    EXPECT_GT(clear, 32 * 32 / 20) << "an icon is a shape, not a square";
  }
}

TEST(Pictures, CursorsShowACameraAtTheHotSpotAndNothingAtAll) {
  std::vector<IconPixels> camera = icon_images(file_bytes("CAMERA.cur"));
  std::vector<IconPixels> none = icon_images(file_bytes("TRANSPARENT.cur"));
  ASSERT_EQ(camera.size(), 1u);
  ASSERT_EQ(none.size(), 1u);
  for (const HotSpot& h : kHotSpots)
    if (std::string(h.name) == "CAMERA.cur") {
      // Cursor images are 32 pixels wide, so a hot spot at 15,15 is entry 495.
      EXPECT_EQ(camera[0].alpha[h.y * 32 + h.x], 255);
    }
  for (int v : none[0].alpha) ASSERT_EQ(v, 0);
}

TEST(Pictures, TrayAnimationFramesDifferFromEachOtherAndTheStaticIcon) {
  const char* names[] = {"Marvex.ico", "MarvexTray1.ico", "MarvexTray2.ico", "MarvexTray3.ico"};
  std::vector<std::vector<IconPixels>> frames;
  for (const char* n : names) frames.push_back(icon_images(file_bytes(n)));
  // Visits each pair once, six pairs for four icons, and compares both image sizes, so a frame
  // that changed only at 32 pixels would fail at 16.
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (std::size_t j = i + 1; j < frames.size(); ++j)
      for (std::size_t k = 0; k < 2; ++k) {
        ASSERT_EQ(frames[i].size(), 2u);
        ASSERT_EQ(frames[j].size(), 2u);
        EXPECT_NE(frames[i][k].rgb, frames[j][k].rgb) << names[i] << " and " << names[j] << " image " << k;
      }
}

TEST(Pictures, TenDistinctLogosEachInItsCellWithGrayAroundIt) {
  const platform::Surface& strip = bitmap("Logos.bmp");
  ASSERT_EQ(strip.width, 320);
  ASSERT_EQ(strip.height, 16);
  // Cells are 32 pixels wide: x = 5 in logo 3 is column 101 of the strip.
  auto cell = [&](int k, int x, int y) { return pixel(strip, 32 * k + x, y); };
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE("logo " + std::to_string(k));
    int painted = 0, border_painted = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        bool gray = cell(k, x, y) == kGray;
        painted += !gray;
        if (x == 0 || y == 0 || x == 31 || y == 15) border_painted += !gray;
      }
    EXPECT_GT(painted, 32 * 16 / 2) << "a logo fills most of its cell";
    EXPECT_EQ(border_painted, 0) << "the cell's edge stays gray, so logos never run together";
    // Comparing with earlier logos only covers each pair once. More than 128 of the 512 pixels
    // must differ, so a small change of detail is not enough.
    for (int j = 0; j < k; ++j) {
      int differ = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) differ += cell(k, x, y) != cell(j, x, y);
      EXPECT_GT(differ, 32 * 16 / 4) << "looks too much like logo " << j;
    }
  }
}

}  // namespace
}  // namespace artwork::test
