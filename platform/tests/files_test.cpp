// Windows-style path mapping against a real folder tree, the program and
// current folders, file attributes, and the text encodings of outside files.
#include "files/encoding.h"
#include "files/paths.h"
#include "test_support.h"

#include <win/files.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::string canonical(const std::string& p) { return fs::canonical(p).string(); }

TEST(PathMapping, MapsEachComponentIgnoringCase) {
  TempDir dir;
  fs::create_directories(dir / "Data/Logos");
  write_file(dir / "Data/Logos/Logo1.BMP", "x");
  write_file(dir / "MARVEX.INI", "x");
  write_file(dir / "dup.TXT", "x");
  write_file(dir / "DUP.txt", "x");
  ScopedCwd cwd(dir.path());

  std::string abs_windows = dir.path();
  for (char& c : abs_windows)
    if (c == '/') c = '\\';

  struct Case {
    std::string in, out;
  } cases[] = {
      {".\\MARVEX.INI", "MARVEX.INI"},
      {".\\marvex.ini", "MARVEX.INI"},
      {"MARVEX.ini", "MARVEX.INI"},
      {"data\\logos\\LOGO1.bmp", "Data/Logos/Logo1.BMP"},
      {".\\DATA\\\\logos/.\\logo1.bmp", "Data/Logos/Logo1.BMP"},
      // A file that does not exist yet: its folders are found, its name kept.
      {".\\data\\LOGOS\\New.bmp", "Data/Logos/New.bmp"},
      // Past a missing folder nothing is looked up any more.
      {"Data\\Missing\\logo1.bmp", "Data/Missing/logo1.bmp"},
      // Several matches: the exact one, else the first in byte order.
      {"dup.TXT", "dup.TXT"},
      {"Dup.txt", "DUP.txt"},
      {"data\\logos\\..\\LOGOS\\logo1.bmp", "Data/Logos/../Logos/Logo1.BMP"},
      {abs_windows + "\\DATA\\logos\\logo1.BMP", dir.path() + "/Data/Logos/Logo1.BMP"},
      {".\\", "."},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(platform::map_path(c.in), c.out);
  }
}

TEST(PathMapping, ProgramAndCurrentFolders) {
  EXPECT_EQ(canonical(platform::program_dir()), canonical(TELVANA_TEST_DIR));
  EXPECT_EQ(platform::base_name(platform::program_path()), "platform_files_test");

  TempDir dir;
  ScopedCwd cwd(dir.path());
  EXPECT_EQ(canonical(platform::current_dir()), canonical(dir.path()));
  char buf[4096];
  win::DWORD n = win::GetCurrentDirectoryA(sizeof buf, buf);
  EXPECT_EQ(std::string(buf, n), platform::current_dir());
  // Too small a buffer: the size needed, including the NUL.
  EXPECT_EQ(win::GetCurrentDirectoryA(3, buf), n + 1);
}

TEST(FileAttributes, FoldersReadOnlyHiddenAndMissing) {
  TempDir dir;
  write_file(dir / "Plain.txt", "x");
  write_file(dir / "Locked.txt", "x");
  ::chmod((dir / "Locked.txt").c_str(), 0444);
  write_file(dir / ".hidden", "x");
  ScopedCwd cwd(dir.path());
  EXPECT_EQ(win::GetFileAttributesA(".\\PLAIN.TXT"), win::FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(win::GetFileAttributesA(".\\locked.txt"), win::FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(win::GetFileAttributesA(".hidden"), win::FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(win::GetFileAttributesA("."), win::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(win::GetFileAttributesA("nothing.txt"), win::INVALID_FILE_ATTRIBUTES);
}

TEST(TextEncoding, Utf8Validation) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"plain ASCII", true},
      {"\xC5\xA0\xC4\x8D", true},          // Šč
      {"\xF0\x9F\x93\xBA", true},          // a four-byte character
      {"\xC0\x80", false},                 // overlong NUL
      {"\xE0\x80\xAF", false},             // overlong '/'
      {"\xED\xA0\x80", false},             // surrogate
      {"\xF4\x90\x80\x80", false},         // above U+10FFFF
      {"\xC5", false},                     // cut short
      {"\x8A\xE8", false},                 // Windows-1250 "Šč"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(platform::is_valid_utf8(c.bytes), c.valid);
  }
}

TEST(TextEncoding, Windows1250ReadsAndRoundTripsEveryByte) {
  EXPECT_EQ(platform::decode_text("\x8A" "koda \xE8" "esk\xE1"), "\xC5\xA0koda \xC4\x8D" "esk\xC3\xA1");
  EXPECT_EQ(platform::decode_text("\x80 \x9E \xFF"), "\xE2\x82\xAC \xC5\xBE \xCB\x99");  // € ž ˙
  EXPECT_EQ(platform::decode_text("already \xC5\xA0"), "already \xC5\xA0");

  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = platform::cp1250_to_utf8(all);
  EXPECT_TRUE(platform::is_valid_utf8(utf8));
  EXPECT_EQ(platform::utf8_to_cp1250(utf8), all);

  EXPECT_EQ(platform::utf8_to_cp1250("\xD0\xB6"), std::nullopt);  // Cyrillic ж does not fit
  EXPECT_EQ(platform::utf8_to_cp1250("\xC5"), std::nullopt);      // not UTF-8 at all
}

}  // namespace
