// The profile-string functions against real files: what a read returns,
// what a write leaves in the file byte for byte, and the writes that must
// be refused without touching the file.
#include "test_support.h"

#include <win/profile.h>
#include <win/system.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <vector>

using namespace testing_support;
using namespace win;

namespace {

// Checks reading and writing of settings files by putting known bytes in a temporary folder,
// making one call and comparing the outcome with exact expected bytes. Most tests walk a table of
// cases, with SCOPED_TRACE naming the row that failed. Reads go mostly through read_string, which
// turns the filled buffer and returned count into a string; write tests compare the raw file as
// well, and several use leftovers to see that no temporary remains. The tests share no state: each
// creates its own folder, so they can run in any order.
std::string read_string(const std::string& file, const char* section, const char* key, DWORD size = 2048,
                        const char* def = "<default>", DWORD* returned = nullptr) {
  // The '#' filling makes bytes that the call did not write stand out from NULs it did write.
  std::vector<char> buf(size + 1, '#');
  DWORD n = GetPrivateProfileStringA(section, key, def, buf.data(), size, file.c_str());
  if (returned) *returned = n;
  // The length comes from the returned count, not from the first NUL, so name lists with NULs
  // between the names come through whole.
  return std::string(buf.data(), n);
}

// Names that are not in the folder itself: temporaries a write left behind.
std::vector<std::string> leftovers(const TempDir& dir, const std::string& keep) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    std::string n = e.path().filename().string();
    // The lock file beside the settings file, such as .MARVEX.INI.lock, may stay after a write and
    // does not count as a leftover.
    if (n != keep && n != "." + keep + ".lock") out.push_back(n);
  }
  return out;
}

TEST(ProfileRead, Semantics) {
  // Far longer than the 2048-byte read buffer, so finding the key on the next line cannot depend
  // on a line fitting in it.
  const std::string long_value(100000, 'v');
  struct Case {
    const char* what;
    // A std::string because two rows hold a NUL. Their length is given by hand, since a plain
    // literal would end at the NUL: "[TV]\n" is 5 bytes, "A=ab\0cd\n" 8 and "B=2\n" 4, which makes
    // 17. Recount it when changing such a row.
    std::string file;  // contents of the settings file
    const char* section;
    const char* key;
    // Results are expected in UTF-8 whatever the file's encoding: byte 8A of a Windows-1250 file
    // comes back as C5 A0. Literals such as "\xE8" "esk" are split because the e would otherwise
    // be read as another hex digit.
    std::string expected;
  } cases[] = {
      {"plain", "[TV]\nStation1=CT1\n", "TV", "Station1", "CT1"},
      {"names ignore case", "[tv]\nSTATION1=CT1\n", "Tv", "station1", "CT1"},
      {"blanks around names and values", "  [ TV ]  \n  Key  =   a b  c \t \n", "TV", "Key", "a b  c"},
      {"double quotes", "[TV]\nKey=  \"  q  \"  \n", "TV", "Key", "  q  "},
      {"single quotes", "[TV]\nKey='x=y'\n", "TV", "Key", "x=y"},
      {"unmatched quotes stay", "[TV]\nKey=\"x'\n", "TV", "Key", "\"x'"},
      {"a lone quote stays", "[TV]\nKey=\"\n", "TV", "Key", "\""},
      {"empty value", "[TV]\nKey=\nOther=1\n", "TV", "Key", ""},
      {"first of two keys", "[TV]\nKey=1\nkey=2\n", "TV", "KEY", "1"},
      {"first of two sections", "[TV]\nA=1\n[X]\n[tv]\nA=2\nB=3\n", "TV", "A", "1"},
      {"keys of a repeated section are not seen", "[TV]\nA=1\n[X]\n[tv]\nA=2\nB=3\n", "TV", "B", "<default>"},
      {"key before any section", "A=top\n[TV]\nB=1\n", "TV", "A", "<default>"},
      {"LF", "[TV]\nA=1\nB=2\n", "TV", "B", "2"},
      {"CR LF", "[TV]\r\nA=1\r\nB=2\r\n", "TV", "A", "1"},
      {"last line without a line end", "[TV]\r\nA=1", "TV", "A", "1"},
      {"NUL ends the line's meaning", std::string("[TV]\nA=ab\0cd\nB=2\n", 17), "TV", "A", "ab"},
      {"lines after a NUL read normally", std::string("[TV]\nA=ab\0cd\nB=2\n", 17), "TV", "B", "2"},
      {"comment is no key", "[TV]\n;A=x\nA=y\n", "TV", "A", "y"},
      {"a line without '=' is no key", "[TV]\nJunk\nA=1\n", "TV", "Junk", "<default>"},
      {"equals in the value", "[TV]\nRun=prog.exe a=b\n", "TV", "Run", "prog.exe a=b"},
      {"key after a very long line", "[TV]\nA=" + long_value + "\nB=after\n", "TV", "B", "after"},
      {"missing section", "[TV]\nA=1\n", "Config", "A", "<default>"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[TV]\nA=1\n", "TV", "A", "1"},
      {"Windows-1250 file", "[TV]\nStation1=\x8A" "koda \xE8" "esk\xE1\n", "TV", "Station1",
       "\xC5\xA0koda \xC4\x8D" "esk\xC3\xA1"},
      {"UTF-8 file", "[TV]\nStation1=\xC5\xA0koda\n", "TV", "Station1", "\xC5\xA0koda"},
  };
  TempDir dir;
  const std::string file = dir / "MARVEX.INI";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same path is rewritten for each row, so a read must reflect the present contents and not
    // those of the row before.
    write_file(file, c.file);
    EXPECT_EQ(read_string(file, c.section, c.key), c.expected);
  }
}

TEST(ProfileRead, SizeLimitsAndDefaults) {
  TempDir dir;
  const std::string file = dir / "MARVEX.INI";
  // The Czech value is 80 bytes, 78 letters and one two-byte character, so it needs a buffer of 81
  // with the final NUL.
  write_file(file, "[TV]\nLong=" + std::string(3000, 'x') + "\nExact=" + std::string(79, 'y') +
                       "\nCzech=" + std::string(78, 'a') + "\xC4\x8D" + "\n");
  struct Case {
    const char* key;
    // The size includes the final NUL: 80 leaves room for 79 bytes of value, and 1 leaves room for
    // none.
    DWORD size;
    std::string expected;
  } cases[] = {
      {"Long", 2048, std::string(2047, 'x')},  // the panel's and the editor's reads
      {"Long", 80, std::string(79, 'x')},      // the video client's
      {"Exact", 80, std::string(79, 'y')},
      {"Long", 1, ""},
      // The two bytes of č do not fit in 79: the read stops before it.
      {"Czech", 80, std::string(78, 'a')},
      {"Czech", 81, std::string(78, 'a') + "\xC4\x8D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.size));
    DWORD n = 0;
    EXPECT_EQ(read_string(file, "TV", c.key, c.size, "", &n), c.expected);
    // The count leaves out the final NUL, also when the value was cut.
    EXPECT_EQ(n, c.expected.size());
  }
  // Missing file, default handling.
  const std::string none = dir / "none.ini";
  EXPECT_EQ(read_string(none, "TV", "Run", 2048, "def  "), "def");  // trailing blanks go
  // A null default acts as an empty one.
  EXPECT_EQ(read_string(none, "TV", "Run", 2048, nullptr), "");
  // The default is cut like a value from the file: size 3 holds "de" and the NUL.
  EXPECT_EQ(read_string(none, "TV", "Run", 3, "default"), "de");
  char c = '#';
  // With size 0 there is no room even for the NUL, so the buffer must stay untouched; the '#' in c
  // shows that.
  EXPECT_EQ(GetPrivateProfileStringA("TV", "Long", "", &c, 0, file.c_str()), 0u);
  EXPECT_EQ(c, '#');
}

TEST(ProfileRead, Integers) {
  TempDir dir;
  const std::string file = dir / "MARVEX.INI";
  // Parsing stops at the first character that is not part of a decimal number: 0x1A gives 0 and
  // 12ab gives 12. Text with no digits gives 0, while an empty value or a missing key gives the
  // default 55. Numbers beyond the INT range are held at its nearest end.
  write_file(file,
             "[TV]\nImage7=0x1A\nNeg=-3\nPlus=+7\nTail=12ab\nBlank=  42  \nEmpty=\nWord=abc\n"
             "Huge=99999999999\nTiny=-99999999999\nQuoted=\"5\"\nSign=-\n");
  struct Case {
    const char* key;
    INT expected;
  } cases[] = {
      {"Image7", 0}, {"Neg", -3}, {"Plus", 7}, {"Tail", 12}, {"Blank", 42}, {"Empty", 55},
      {"Word", 0}, {"Huge", 2147483647}, {"Tiny", -2147483647 - 1}, {"Quoted", 5}, {"Sign", 0},
      {"Missing", 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The function returns an unsigned value, so the cast is needed to see -3 instead of
    // 4294967293.
    EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntA("TV", c.key, 55, file.c_str())), c.expected);
  }
  EXPECT_EQ(GetPrivateProfileIntA("TV", "Neg", 0, (dir / "none.ini").c_str()), 0u);
  // A negative default survives the trip through the unsigned return type.
  EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntA("TV", "Neg", -1, (dir / "none.ini").c_str())), -1);
}

TEST(ProfileRead, ListsSectionsAndKeys) {
  TempDir dir;
  const std::string file = dir / "MARVEX.INI";
  write_file(file, "top=1\n[TV]\nA=1\nb=2\na=3\n[Config]\nDriver32=x\n[tv]\nC=4\n");
  // A null section lists section names. The repeated [tv] is not listed again, and the 10 bytes
  // are "TV", "Config" and a NUL after each; the NUL that closes the list is not counted.
  EXPECT_EQ(read_string(file, nullptr, nullptr), std::string("TV\0Config\0", 10));
  // A null key lists the keys of the first matching section only: a=3 repeats A, and C belongs to
  // the second [tv], so neither appears.
  EXPECT_EQ(read_string(file, "tv", nullptr), std::string("A\0b\0", 4));
  // Listing the keys of a missing section gives an empty result, not the "<default>" that
  // read_string passes in.
  EXPECT_EQ(read_string(file, "None", nullptr), "");
  // Cut short: the last name is truncated and the list still ends in two NULs.
  std::vector<char> buf(6, '#');
  // Of 6 bytes, 2 are kept for the closing NULs, so 4 bytes of the list are copied and counted: T,
  // V, NUL, C.
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buf.data(), 6, file.c_str()), 4u);
  EXPECT_EQ(std::string(buf.data(), 6), std::string("TV\0C\0\0", 6));
}

TEST(ProfileWrite, ChangesOnlyItsKey) {
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nothing: no file yet
    const char* section;
    const char* key;
    const char* value;
    // A new key goes right after the last key of the first matching section, ahead of trailing
    // comments and blank lines, and takes the file's line end. Text arrives as UTF-8 and is stored
    // in the file's encoding: C4 8D becomes the single byte E8 in a Windows-1250 file. D0 B6 has
    // no byte there, so the whole file turns to UTF-8 and the old 8A is rewritten as C5 A0.
    std::string after;
  } cases[] = {
      {"new file", std::nullopt, "TV", "CurChannel", "7", "[TV]\nCurChannel=7\n"},
      {"value replaced, everything else kept",
       "; settings\n[TV]\nA=1\nJunk line\nB=2\n\n[X]\nA=9\n", "TV", "A", "5",
       "; settings\n[TV]\nA=5\nJunk line\nB=2\n\n[X]\nA=9\n"},
      {"spelling and blanks before the value kept", "[tv]\n  volume5 =  1\n", "TV", "Volume5", "300",
       "[tv]\n  volume5 =  300\n"},
      {"new key after the section's last key", "[TV]\nA=1\n; note\n\n[X]\nB=2\n", "TV", "C", "3",
       "[TV]\nA=1\nC=3\n; note\n\n[X]\nB=2\n"},
      {"new key in an empty section", "[TV]\n[X]\nB=2\n", "TV", "C", "3", "[TV]\nC=3\n[X]\nB=2\n"},
      {"new section at the end", "[TV]\nA=1\n", "Config", "Driver32", "ati.dll",
       "[TV]\nA=1\n[Config]\nDriver32=ati.dll\n"},
      {"CR LF file stays CR LF", "[TV]\r\nA=1\r\n", "TV", "B", "2", "[TV]\r\nA=1\r\nB=2\r\n"},
      {"mixed line ends kept", "[TV]\r\nA=1\nB=2\r\n", "TV", "A", "x", "[TV]\r\nA=x\nB=2\r\n"},
      {"last line without a line end", "[TV]\nA=1", "TV", "B", "2", "[TV]\nA=1\nB=2\n"},
      {"first of two sections", "[TV]\nA=1\n[tv]\nB=2\n", "TV", "B", "3", "[TV]\nA=1\nB=3\n[tv]\nB=2\n"},
      {"first of two keys", "[TV]\nB=1\nB=2\n", "TV", "B", "3", "[TV]\nB=3\nB=2\n"},
      {"key before any section untouched", "A=1\n[TV]\n", "TV", "A", "2", "A=1\n[TV]\nA=2\n"},
      {"line with a NUL kept", std::string("[TV]\nA=x\0y\nB=1\n", 15), "TV", "B", "2",
       std::string("[TV]\nA=x\0y\nB=2\n", 15)},
      {"empty value", "[TV]\nA=1\n", "TV", "A", "", "[TV]\nA=\n"},
      {"Windows-1250 file stays Windows-1250", "[TV]\nS=\x8A\n", "TV", "T", "\xC4\x8D", "[TV]\nS=\x8A\nT=\xE8\n"},
      {"Windows-1250 file becomes UTF-8 for a character it cannot hold", "[TV]\nS=\x8A\n", "TV", "T",
       "\xD0\xB6", "[TV]\nS=\xC5\xA0\nT=\xD0\xB6\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[TV]\nA=1\n", "TV", "A", "2", "\xEF\xBB\xBF[TV]\nA=2\n"},
      {"null value removes the key", "[TV]\nA=1\nB=2\n", "TV", "A", nullptr, "[TV]\nB=2\n"},
      {"null key removes the section", "[TV]\nA=1\n[X]\nB=2\n", "tv", nullptr, nullptr, "[X]\nB=2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per row keeps the "new file" row truly without a file and lets leftovers see
    // this write alone.
    TempDir dir;
    const std::string file = dir / "MARVEX.INI";
    if (c.before) write_file(file, *c.before);
    EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, file.c_str()));
    EXPECT_EQ(read_file(file), c.after);
    EXPECT_EQ(leftovers(dir, "MARVEX.INI"), std::vector<std::string>{});
    // Removal rows are not read back: a null key would ask for a list, and a null value has
    // nothing to compare with.
    if (c.key && c.value) {
      EXPECT_EQ(read_string(file, c.section, c.key), c.value);
    }
  }
}

// Whatever ends the lines (LF, CR LF, an old Macintosh lone CR, or a mix),
// a one-key write changes that value's bytes and no other byte, and every
// other key reads as before: the Run line after a lone CR is not lost.
TEST(ProfileWrite, KeepsEveryOtherLineByteForByteWhateverItsEnding) {
  struct Case {
    const char* what;
    // A CR directly followed by LF is one line end; any other CR ends a line by itself. So
    // "[TV]\r\r\n" is the section line ended by CR, then an empty line ended by CR LF, and in
    // "Width=8\r\r" both CRs must outlive the new value.
    std::string before;
    const char* key;
    std::string after;
  } cases[] = {
      {"lone CR file", "[TV]\rWidth=320\rRun=vexel\r", "Width", "[TV]\rWidth=640\rRun=vexel\r"},
      {"lone CR then LF", "[TV]\nWidth=320\rRun=vexel\n", "Width", "[TV]\nWidth=640\rRun=vexel\n"},
      {"all three mixed", "[TV]\r\nA=1\rWidth=320\nRun=vexel\r\nB=2\r", "Width",
       "[TV]\r\nA=1\rWidth=640\nRun=vexel\r\nB=2\r"},
      {"CR CR LF is an empty line", "[TV]\r\r\nWidth=320\r\r\nRun=vexel", "Width",
       "[TV]\r\r\nWidth=640\r\r\nRun=vexel"},
      {"value 8 before a final lone CR", "[TV]\nWidth=8\r\r", "Width", "[TV]\nWidth=640\r\r"},
      {"new key in a lone CR file", "[TV]\rRun=vexel\r[X]\rA=1", "Width",
       "[TV]\rRun=vexel\rWidth=640\r[X]\rA=1"},
      {"new key after a last line without an end", "[TV]\rRun=vexel", "Width", "[TV]\rRun=vexel\rWidth=640\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string file = dir / "MARVEX.INI";
    write_file(file, c.before);
    const bool has_run = c.before.find("Run") != std::string::npos;
    if (has_run) {
      // Reading Run before the write as well shows that reader and writer split the lines alike.
      EXPECT_EQ(read_string(file, "TV", "Run"), "vexel");
    }
    EXPECT_TRUE(WritePrivateProfileStringA("TV", c.key, "640", file.c_str()));
    EXPECT_EQ(read_file(file), c.after);
    EXPECT_EQ(read_string(file, "TV", c.key), "640");
    if (has_run) {
      EXPECT_EQ(read_string(file, "TV", "Run"), "vexel");
    }
  }
}

TEST(ProfileWrite, RefusesTextThatWouldBreakTheFormat) {
  TempDir dir;
  const std::string file = dir / "MARVEX.INI";
  const std::string before = "[TV]\nA=1\n";
  write_file(file, before);
  // Each row would read back as something else or has no place to go: a line end in a value starts
  // a new line, '=' ends the key early, a leading '[' or ';' makes a section or comment, ']' ends
  // the section name, and a key of blanks is empty once trimmed. The lone byte E8 is not valid
  // UTF-8.
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"TV", "A", "two\nlines"}, {"TV", "A", "cr\r"}, {"TV", "A=B", "1"}, {"TV", "[X]", "1"},
      {"TV", ";A", "1"},         {"T]V", "A", "1"},   {"TV", "  ", "1"},  {"TV", "A", "\xE8"},
      {nullptr, "A", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Cleared so that the code read below can only come from this call.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, file.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(read_file(file), before);
  }
}

TEST(ProfileWrite, ReadOnlyFileOrFolderAndMissingFolderFail) {
  // The file and folder modes are checked explicitly, so this holds when
  // the tests run as the superuser as well.
  TempDir dir;
  const std::string file = dir / "MARVEX.INI";
  const std::string before = "[TV]\nA=1\n";
  write_file(file, before);
  ::chmod(file.c_str(), 0444);
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringA("TV", "A", "2", file.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(read_file(file), before);
  EXPECT_EQ(leftovers(dir, "MARVEX.INI"), std::vector<std::string>{});

  ::chmod(file.c_str(), 0644);
  ::chmod(dir.path().c_str(), 0555);
  // The file is writable again, yet the write is refused because the folder is not: replacing a
  // file or creating one needs write access to its folder.
  EXPECT_FALSE(WritePrivateProfileStringA("TV", "A", "2", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("TV", "A", "2", (dir / "New.ini").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(read_file(file), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "New.ini"));

  // Missing folders on the way are reported and not created.
  EXPECT_FALSE(WritePrivateProfileStringA("TV", "A", "2", (dir / "no/such/folder.ini").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A FIFO, a folder or a device with the settings file's name reads as
// defaults and refuses writes, at once: nothing waits for a writer.
TEST(ProfileFiles, AnythingButARegularFileIsRefusedWithoutBlocking) {
  TempDir dir;
  const std::string fifo = dir / "FIFO.INI", folder = dir / "FOLDER.INI";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  for (const std::string& file : {fifo, folder}) {
    SCOPED_TRACE(file);
    // No process opens the FIFO for writing, so an ordinary blocking open would hang here instead
    // of failing.
    EXPECT_EQ(read_string(file, "TV", "Run"), "<default>");
    EXPECT_FALSE(WritePrivateProfileStringA("TV", "Run", "x", file.c_str()));
  }
  struct stat st;
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  // Replacing the FIFO by a new regular file would also be wrong, and the file type reveals it.
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";
}

TEST(ProfileWrite, FullDiskLeavesTheOldFile) {
  // A file-size limit makes the write of the new contents fail part way, as
  // a full disk does; it runs in a child so the limit stays there.
  TempDir dir;
  const std::string file = dir / "MARVEX.INI";
  std::string before = "[TV]\n";
  // The hundred lines bring the file to 2589 bytes, well over the 1024-byte limit set below, so
  // the new contents cannot be written whole.
  for (int i = 1; i <= 100; ++i) before += "Station" + std::to_string(i) + "=Station name " + std::to_string(i) + "\n";
  write_file(file, before);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child reports through its exit status, since a failed expectation in it would not reach
  // the parent's results. It leaves by _exit, which runs no destructors, so the folder stays for
  // the parent to inspect.
  if (pid == 0) {
    // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write call return an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    BOOL ok = WritePrivateProfileStringA("TV", "Station5", "A new name", file.c_str());
    // Fetched at once, before another call can change it.
    DWORD e = GetLastError();
    ::_exit(!ok && (e == ERROR_FILE_TOO_LARGE || e == ERROR_DISK_FULL) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not report the failure";
  EXPECT_EQ(read_file(file), before);
  EXPECT_EQ(leftovers(dir, "MARVEX.INI"), std::vector<std::string>{});
}

TEST(ProfileWrite, KeepsModeAndLinksAndDatesEachVersionLater) {
  TempDir dir;
  const std::string file = dir / "real.ini";
  write_file(file, "[TV]\nA=1\n");
  ::chmod(file.c_str(), 0640);
  std::filesystem::create_symlink(file, dir / "MARVEX.INI");
  EXPECT_TRUE(WritePrivateProfileStringA("TV", "A", "2", (dir / "MARVEX.INI").c_str()));
  // The write must go through the link to real.ini; renaming a new file over the link's own name
  // would turn it into a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "MARVEX.INI"));
  EXPECT_EQ(read_file(file), "[TV]\nA=2\n");
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // Each version is dated after the one it replaces, even one dated ahead
  // of the clock, so a reader's cached file state never matches a newer one.
  struct timespec future[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 3600, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), future, 0), 0);
  EXPECT_TRUE(WritePrivateProfileStringA("TV", "A", "3", file.c_str()));
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, future[1].tv_sec);
  // The clock is still behind the old date, so the new version gets the old date plus one
  // nanosecond: same second, 5 becomes 6.
  EXPECT_EQ(st.st_mtim.tv_nsec, 6);
}

TEST(ProfileFiles, WindowsStyleNamesAndTheWindowsDirectory) {
  TempDir dir;
  // Points the Windows directory into the temporary folder, so the user's own settings are not
  // touched.
  ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
  std::filesystem::create_directories(dir / "work");
  ScopedCwd cwd(dir / "work");
  write_file(dir / "work/MARVEX.INI", "[TV]\nWidth=311\n");

  // The video client's spelling finds the panel's file.
  EXPECT_EQ(GetPrivateProfileIntA("TV", "Width", 320, ".\\MARVEX.ini"), 311u);
  // A third spelling must update the existing file, not create a second one beside it that differs
  // only in case.
  EXPECT_TRUE(WritePrivateProfileStringA("TV", "Top", "5", ".\\marvex.INI"));
  EXPECT_EQ(read_file(dir / "work/MARVEX.INI"), "[TV]\nWidth=311\nTop=5\n");

  // A bare name and WIN.INI live in the Windows directory.
  EXPECT_TRUE(WriteProfileStringA("Desktop", "Wallpaper", "C:\\Pink.bmp"));
  EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "v", "other.ini"));
  const std::string windows = dir / "config/telvana/windows";
  EXPECT_EQ(read_file(windows + "/WIN.INI"), "[Desktop]\nWallpaper=C:\\Pink.bmp\n");
  EXPECT_EQ(read_file(windows + "/other.ini"), "[S]\nK=v\n");
  char buf[64];
  GetProfileStringA("desktop", "WALLPAPER", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "C:\\Pink.bmp");
  // The bare name must not have landed in the current folder, unlike the names above that start
  // with a dot and backslash.
  EXPECT_FALSE(std::filesystem::exists(dir / "work/other.ini"));
}

}  // namespace
