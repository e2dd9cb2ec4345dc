// The registry store: keys, typed values, sizes and errors, and what it
// leaves in its file.
#include "test_support.h"

#include <win/desktop.h>
#include <win/system.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace testing_support;
using namespace win;

namespace {

// Runs the registry calls against a store file inside a scratch configuration folder. The tests
// create or open keys, write values through set_string or RegSetValueExA, then compare what query
// returns and, in places, the raw text of the store file. Handles from create and from
// RegOpenKeyExA belong to the test, which closes them itself. Names are often read back in another
// letter case than they were written, so case-insensitive lookup is checked along the way.
class Registry : public ::testing::Test {
 protected:
  // Must stay above m_config, whose initialiser reads its path. Destruction runs the other way, so
  // the variable is restored before the folder is removed.
  TempDir m_dir;
  ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir.path()};
  std::string store() const { return m_dir / "telvana/windows/registry.ini"; }

  HKEY create(HKEY root, const char* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    // EXPECT is used because ASSERT cannot return from a function with a result. After a failure
    // the caller gets a null key unless the call stored one.
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, disposition), 0);
    return key;
  }
  // The size passed counts the terminating NUL, so "1" is written as 2 bytes.
  LONG set_string(HKEY key, const char* name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  }
  // The value's type and bytes as RegQueryValueEx hands them out.
  std::pair<DWORD, std::string> query(HKEY key, const char* name) {
    // The first call passes no buffer and only learns the size; the second fills a buffer of
    // exactly that size. The '#' filler makes bytes that were never written show up in a
    // comparison.
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, nullptr, &size), 0);
    std::string data(size, '#');
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size), 0);
    data.resize(size);
    return {type, data};
  }
};

TEST_F(Registry, KeysExistOnceCreatedWithTheirParents) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop", 0, KEY_READ, &key),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // A failed open must not leave something that looks like a usable handle.
  EXPECT_EQ(key, nullptr);

  DWORD disposition = 0;
  HKEY created = create(HKEY_CURRENT_USER, "Control Panel\\desktop", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // The same path in another case must reach the existing key, even while the first handle is
  // still open.
  RegCloseKey(create(HKEY_CURRENT_USER, "control panel\\DESKTOP", &disposition));
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

  // The parent was never created by name, yet it opens. Leading, doubled and trailing backslashes
  // do not change which key a path means.
  for (const char* path : {"Control Panel", "CONTROL PANEL\\Desktop", "\\Control Panel\\\\desktop\\"}) {
    SCOPED_TRACE(path);
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &k), 0);
    EXPECT_EQ(RegCloseKey(k), 0);
  }
  HKEY k = nullptr;
  // The roots are separate trees: a key made under one is not visible under another.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Control Panel", 0, KEY_READ, &k),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // A path has to match whole key names; the beginning of one is not enough.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Pan", 0, KEY_READ, &k),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));

  // A sub key of an open key.
  HKEY sub = create(created, "Sub");
  EXPECT_EQ(set_string(sub, "V", "1"), 0);
  // Reaching the value by its full path shows that a key created relative to a handle lands under
  // that handle's own path.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop\\sub", 0, KEY_READ, &k), 0);
  EXPECT_EQ(query(k, "v").second, std::string("1\0", 2));
  for (HKEY h : {k, sub, created}) EXPECT_EQ(RegCloseKey(h), 0);
  EXPECT_EQ(RegCloseKey(created), static_cast<LONG>(ERROR_INVALID_HANDLE));
  // A predefined root was never opened here, and closing it still succeeds.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), 0);
}

TEST_F(Registry, TypedValuesRoundTrip) {
  HKEY key = create(HKEY_CURRENT_USER, "Control Panel\\desktop");
  // Outer spaces, quotes, '=', brackets and ';' can all carry meaning in an ini file, so each must
  // survive being written and read.
  const std::string awkward = "  \"quoted\" = [x]; ";
  ASSERT_EQ(set_string(key, "Wallpaper", "C:\\WINDOWS\\Pink.bmp"), 0);
  ASSERT_EQ(set_string(key, "TileWallpaper", "0"), 0);
  ASSERT_EQ(set_string(key, "Awkward", awkward), 0);
  ASSERT_EQ(set_string(key, "Lines", "one\r\ntwo"), 0);
  // A null name writes the key's default value; the table below reads it back with an empty name.
  ASSERT_EQ(set_string(key, nullptr, "default"), 0);
  DWORD number = 0x1E;
  ASSERT_EQ(RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), 0);
  // The zero, the 0xFF and the newline check that binary data is treated neither as a C string nor
  // as a line of text.
  const BYTE bytes[] = {0, 1, 0xFF, '\n'};
  ASSERT_EQ(RegSetValueExA(key, "Bytes", 0, REG_BINARY, bytes, sizeof bytes), 0);
  // A string's size may cover more than its text: the text ends at the NUL.
  const char padded[8] = "ab";
  // All 8 bytes are passed, but 3 come back: 'a', 'b' and one NUL.
  ASSERT_EQ(RegSetValueExA(key, "Padded", 0, REG_SZ, reinterpret_cast<const BYTE*>(padded), sizeof padded), 0);

  struct Case {
    const char* name;
    DWORD type;
    // Expected strings with inner NULs are built with an explicit length, because the plain
    // constructor would stop at the first NUL.
    std::string data;
  } cases[] = {
      {"wallpaper", REG_SZ, std::string("C:\\WINDOWS\\Pink.bmp") + '\0'},
      {"TileWallpaper", REG_SZ, std::string("0\0", 2)},
      {"Awkward", REG_SZ, awkward + '\0'},
      {"Lines", REG_SZ, std::string("one\r\ntwo\0", 9)},
      {"", REG_SZ, std::string("default\0", 8)},
      {"Number", REG_DWORD, std::string("\x1E\0\0\0", 4)},
      {"Bytes", REG_BINARY, std::string("\0\1\xFF\n", 4)},
      {"Padded", REG_SZ, std::string("ab\0", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [type, data] = query(key, c.name);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
  }
  // The store is a readable settings file, each change one key.
  auto text = read_file(store());
  ASSERT_TRUE(text);
  // In the file a value carries its type as a prefix. The number 0x1E becomes eight hex digits,
  // and the backslashes of the path are stored singly.
  EXPECT_NE(text->find("[HKEY_CURRENT_USER\\Control Panel\\desktop]\n"), std::string::npos);
  EXPECT_NE(text->find("Wallpaper=\"sz:C:\\WINDOWS\\Pink.bmp\"\n"), std::string::npos);
  EXPECT_NE(text->find("Number=\"dword:0000001e\"\n"), std::string::npos);

  // An empty string is still a value, one NUL long, and is not the same as a deleted one.
  ASSERT_EQ(set_string(key, "Wallpaper", ""), 0);
  EXPECT_EQ(query(key, "Wallpaper").second, std::string(1, '\0'));
  EXPECT_EQ(RegDeleteValueA(key, "TileWallpaper"), 0);
  // With every output null the query only asks whether the value exists.
  EXPECT_EQ(RegQueryValueExA(key, "TileWallpaper", nullptr, nullptr, nullptr, nullptr),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegDeleteValueA(key, "TileWallpaper"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  RegCloseKey(key);
}

TEST_F(Registry, SizesAndErrors) {
  HKEY key = create(HKEY_CURRENT_USER, "Software\\Telvana");
  ASSERT_EQ(set_string(key, "Name", "Marvex"), 0);
  // "Marvex" needs 7 bytes with its NUL and only 3 are offered. The call reports the needed size
  // and leaves the buffer untouched instead of filling part of it.
  DWORD type = 0, size = 3;
  char small[3] = {'#', '#', '#'};
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
            static_cast<LONG>(ERROR_MORE_DATA));
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(small[0], '#');
  // A buffer without a size is refused, since the call cannot know how much fits.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), nullptr),
            static_cast<LONG>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size), static_cast<LONG>(ERROR_FILE_NOT_FOUND));

  DWORD number = 1;
  // A REG_DWORD takes 4 bytes, so a size of 2 is refused.
  EXPECT_EQ(RegSetValueExA(key, "Short", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 2),
            static_cast<LONG>(ERROR_INVALID_PARAMETER));
  // Written as they are, these names could be misread in the ini file as a separator, a section, a
  // comment, a second line or trimmed space. They are refused rather than escaped.
  for (const char* name : {"a=b", "[x", ";x", "two\nlines", " padded"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(set_string(key, name, "1"), static_cast<LONG>(ERROR_INVALID_PARAMETER));
  }
  HKEY k = nullptr;
  // The bracket would end the section header early, so key names are checked as well.
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Bad]Key", 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
            static_cast<LONG>(ERROR_INVALID_PARAMETER));
  int not_a_key = 0;
  // A non-null pointer that no registry call handed out; every call below has to recognise it as
  // foreign.
  auto bogus = reinterpret_cast<HKEY>(&not_a_key);
  EXPECT_EQ(set_string(bogus, "x", "1"), static_cast<LONG>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegOpenKeyExA(bogus, "x", 0, KEY_READ, &k), static_cast<LONG>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegCloseKey(bogus), static_cast<LONG>(ERROR_INVALID_HANDLE));

  // A store that cannot be written reports it and keeps what it held.
  const auto before = read_file(store());
  ::chmod(store().c_str(), 0444);
  EXPECT_EQ(set_string(key, "Name", "changed"), static_cast<LONG>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(read_file(store()), before);
  RegCloseKey(key);
}

}  // namespace
