// Whole text files at Windows-style paths: reading in either code page,
// and the replacement that never leaves a part of a file or loses the old one.
#include "files/text_files.h"
#include "test_support.h"

#include <win/files.h>
#include <win/system.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Nothing but the file itself in the folder: no temporary file left behind.
std::vector<std::string> names_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TextFiles, ReadsUtf8AsItIsAndOtherBytesAsWindows1250) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  struct Case {
    std::string bytes, text;
    platform::TextEncoding encoding;
  } cases[] = {
      {"Ve\xC4\x8D" "er,120,95,110\r\n", "Ve\xC4\x8D" "er,120,95,110\r\n", platform::TextEncoding::utf8},
      {"Ve\xE8" "er,1,2,3\r\n\x8A" "ero,4,5,6\r\n", "Ve\xC4\x8D" "er,1,2,3\r\n\xC5\xA0" "ero,4,5,6\r\n",
       platform::TextEncoding::cp1250},
      {"", "", platform::TextEncoding::utf8},
  };
  for (const Case& c : cases) {
    write_file(dir / "MARVEX.PRE", c.bytes);
    std::string text;
    platform::TextEncoding encoding{};
    // The name's case does not matter, as with every Windows-style path.
    ASSERT_EQ(platform::read_text_file(".\\Marvex.pre", text, &encoding), platform::TextRead::ok);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(encoding, c.encoding);
  }
  std::string text = "stale";
  EXPECT_EQ(platform::read_text_file(".\\Missing.pre", text), platform::TextRead::not_opened);
  EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(text, "");
  fs::create_directory(dir / "Folder.pre");
  EXPECT_EQ(platform::read_text_file(".\\Folder.pre", text), platform::TextRead::not_opened);
}

TEST(TextFiles, ReplacementWritesTheWholeTextKeepingModeAndCodePage) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  // A new file, then the existing one (found ignoring case) replaced.
  ASSERT_TRUE(platform::replace_text_file(".\\Marvex.pre", "a,1,2,3\r\n"));
  EXPECT_EQ(read_file(dir / "Marvex.pre"), "a,1,2,3\r\n");
  ::chmod((dir / "Marvex.pre").c_str(), 0640);
  ASSERT_TRUE(platform::replace_text_file(".\\MARVEX.PRE", "b,4,5,6\r\n"));
  EXPECT_EQ(read_file(dir / "Marvex.pre"), "b,4,5,6\r\n");
  struct stat st;
  ASSERT_EQ(::stat((dir / "Marvex.pre").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"Marvex.pre"});

  // A Windows-1250 file stays in its code page while the text fits it;
  // a character it cannot hold makes the file UTF-8, losing nothing.
  ASSERT_TRUE(platform::replace_text_file(".\\Marvex.pre", "\xC5\xA0" "ero\r\n", platform::TextEncoding::cp1250));
  EXPECT_EQ(read_file(dir / "Marvex.pre"), "\x8A" "ero\r\n");
  ASSERT_TRUE(platform::replace_text_file(".\\Marvex.pre", "\xD0\xB6\r\n", platform::TextEncoding::cp1250));
  EXPECT_EQ(read_file(dir / "Marvex.pre"), "\xD0\xB6\r\n");
}

int refuse_rename(const char*, const char*) {
  errno = EBUSY;
  return -1;
}

// Each failure leaves the old file byte for byte and no temporary file.
TEST(TextFiles, AFailedReplacementKeepsTheOldFile) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  const std::string old = "keep,1,2,3\r\n";
  write_file(dir / "Marvex.pre", old);

  // Read-only: no write bit at all, which holds for the superuser too.
  ::chmod((dir / "Marvex.pre").c_str(), 0444);
  EXPECT_FALSE(platform::replace_text_file(".\\Marvex.pre", "new\r\n"));
  EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
  EXPECT_EQ(read_file(dir / "Marvex.pre"), old);
  ::chmod((dir / "Marvex.pre").c_str(), 0644);

  // The rename refused.
  platform::set_text_file_rename(refuse_rename);
  EXPECT_FALSE(platform::replace_text_file(".\\Marvex.pre", "new\r\n"));
  platform::set_text_file_rename(nullptr);
  EXPECT_EQ(read_file(dir / "Marvex.pre"), old);

  // A full disk: the file size limit stops the write half-way.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written = platform::replace_text_file(".\\Marvex.pre", std::string(64, 'x'));
  int error = static_cast<int>(win::GetLastError());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, static_cast<int>(win::ERROR_FILE_TOO_LARGE));
  EXPECT_EQ(read_file(dir / "Marvex.pre"), old);

  EXPECT_EQ(names_in(dir), std::vector<std::string>{"Marvex.pre"});
}

}  // namespace
