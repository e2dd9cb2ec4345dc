// The shipped files as a whole: every manifest entry is in bin/ at its size
// and depth, names stay distinct on a case-insensitive lookup, the program
// writes the same bytes every time, and the wallpaper is pure key colour.
#include "shipped.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace artwork::test {
namespace {

// Checks the files in bin/ against the manifest: their headers and icon directories, their names,
// and their bytes against those of a fresh run of the program. u16 and u32 read little-endian
// fields straight from the raw bytes and do no range check, so icon_directory compares lengths
// before it reads an entry or an image header. Bitmaps are decoded through bitmap() as well, so
// that header fields and decoded size are both covered.
unsigned u16(const Bytes& b, std::size_t o) { return b[o] | (b[o + 1] << 8); }
// The low half comes first: bytes 10 27 00 00 (hex) give 0x2710, or 10000. u16 returns unsigned,
// so shifting the high half up by 16 cannot overflow a signed int.
std::uint32_t u32(const Bytes& b, std::size_t o) { return u16(b, o) | (u16(b, o + 2) << 16); }

// The directory of an .ico or .cur file: type, and per image its size,
// the two fields that are planes/bits (icon) or the hot spot (cursor), and
// its DIB's header fields.
struct IconImage {
  int width, height, field1, field2;
  int dib_width, dib_height, dib_bits;
};

// Returns an empty list for a bad header, for a count of zero, and for any entry or image that
// runs past the end, so one damaged entry discards the whole directory. *type is left alone when
// the header is rejected.
std::vector<IconImage> icon_directory(const Bytes& b, int* type) {
  std::vector<IconImage> out;
  if (b.size() < 6 || u16(b, 0) != 0) return out;
  *type = static_cast<int>(u16(b, 2));
  unsigned count = u16(b, 4);
  for (unsigned i = 0; i < count; ++i) {
    // Entries of 16 bytes follow the 6-byte header, so the second one starts at byte 22.
    std::size_t e = 6 + 16 * i;
    if (e + 16 > b.size()) return {};
    std::uint32_t size = u32(b, e + 8), offset = u32(b, e + 12);
    // offset is tested first so that the subtraction cannot wrap, and adding offset and size,
    // which could wrap in 32 bits, is avoided. The minimum of 40 bytes keeps the DIB header reads
    // below inside the file.
    if (offset > b.size() || size > b.size() - offset || size < 40) return {};
    // Width and height are single bytes in the directory, where 0 stands for 256.
    out.push_back({b[e] ? b[e] : 256, b[e + 1] ? b[e + 1] : 256, static_cast<int>(u16(b, e + 4)),
                   static_cast<int>(u16(b, e + 6)), static_cast<int>(u32(b, offset + 4)),
                   static_cast<int>(u32(b, offset + 8)), static_cast<int>(u16(b, offset + 14))});
  }
  return out;
}

TEST(ShippedFiles, EveryManifestEntryIsThereAtItsSizeAndDepth) {
  for (const Entry& e : kManifest) {
    SCOPED_TRACE(e.name);
    Bytes b = file_bytes(e.name);
    ASSERT_FALSE(b.empty());
    if (e.kind == Kind::Bmp) {
      const platform::Surface& s = bitmap(e.name);
      EXPECT_EQ(s.width, e.width);
      EXPECT_EQ(s.height, e.height);
      // Bits per pixel and compression lie 14 and 16 bytes into the info header, which follows the
      // 14-byte file header.
      EXPECT_EQ(static_cast<int>(u16(b, 28)), e.bits);
      EXPECT_EQ(u32(b, 30), 0u) << "plain, uncompressed bitmap";
      continue;
    }
    int type = 0;
    std::vector<IconImage> images = icon_directory(b, &type);
    ASSERT_FALSE(images.empty()) << "damaged icon directory";
    EXPECT_EQ(type, e.kind == Kind::Icon ? 1 : 2);
    EXPECT_EQ(images[0].width, e.width);
    EXPECT_EQ(images[0].height, e.height);
    for (const IconImage& im : images) {
      EXPECT_EQ(im.dib_width, im.width);
      EXPECT_EQ(im.dib_height, 2 * im.height) << "image plus AND mask";
      EXPECT_EQ(im.dib_bits, e.bits);
    }
    if (e.kind == Kind::Icon) {
      ASSERT_EQ(images.size(), 2u);
      EXPECT_EQ(images[1].width, 16) << "a small image for the tray and title bars";
    } else {
      ASSERT_EQ(images.size(), 1u);
      const HotSpot* hs = nullptr;
      for (const HotSpot& h : kHotSpots)
        if (std::string(h.name) == e.name) hs = &h;
      ASSERT_NE(hs, nullptr);
      EXPECT_EQ(images[0].field1, hs->x);
      EXPECT_EQ(images[0].field2, hs->y);
    }
  }
}

TEST(ShippedFiles, NamesStayDistinctWhenLookedUpIgnoringCase) {
  std::set<std::string> seen;
  for (const Entry& e : kManifest) {
    std::string lower = e.name;
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(seen.insert(lower).second) << e.name;
  }
}

TEST(ShippedFiles, TheProgramWritesTheSameBytesEveryRunAndNothingElse) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(TELVANA_TEST_DIR) / "artwork-rerun";
  // Leftovers of a run that stopped at an ASSERT would otherwise be counted as written files.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string cmd = std::string("\"") + ARTWORK_PROGRAM + "\" \"" + dir.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::set<std::string> written;
  for (const auto& f : fs::directory_iterator(dir)) written.insert(f.path().filename().string());
  std::set<std::string> listed;
  for (const Entry& e : kManifest) listed.insert(e.name);
  // Comparing the sets both ways catches a file the program failed to write and one the manifest
  // does not list.
  EXPECT_EQ(written, listed);
  for (const Entry& e : kManifest) {
    Bytes again;
    std::string error;
    ASSERT_TRUE(read_file((dir / e.name).string(), &again, &error)) << error;
    EXPECT_TRUE(again == file_bytes(e.name)) << e.name << " differs between runs";
  }
  fs::remove_all(dir);
}

// Tries a folder that does not exist, then no argument at all; both must end in a nonzero status.
// The expected complaints are kept out of the test log.
TEST(ShippedFiles, ProgramRefusesAMissingOrUnwritableFolder) {
  std::string cmd = std::string("\"") + ARTWORK_PROGRAM + "\" /nonexistent/folder 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  cmd = std::string("\"") + ARTWORK_PROGRAM + "\" 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
}

TEST(ShippedFiles, PinkIsTheKeyColourEverywhere) {
  const platform::Surface& s = bitmap("Pink.bmp");
  // Without this, a bitmap that failed to decode would pass the loop with no pixels to look at.
  ASSERT_GT(s.width, 0);
  for (std::uint32_t p : s.pixels) ASSERT_EQ(p & 0xFFFFFF, 0xFF00FFu);
}

}  // namespace
}  // namespace artwork::test
