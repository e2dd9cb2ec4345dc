// Loadable modules: name mapping, search order, exports by name and by
// ordinal, use counts, and the failures a caller must see.
#include "test_support.h"

#include <win/modules.h>
#include <win/system.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;
using namespace win;
namespace fs = std::filesystem;

namespace {

using IdFn = int (*)();

int module_id(HMODULE h) {
  auto fn = reinterpret_cast<IdFn>(GetProcAddress(h, "telvana_test_module_id"));
  return fn ? fn() : -1;
}

TEST(Modules, ExportsByNameAndOrdinal) {
  HMODULE h = LoadLibraryA("TestMod.DLL");
  ASSERT_NE(h, nullptr);
  auto add = reinterpret_cast<int (*)(int, int)>(GetProcAddress(h, "TestAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  auto seven = reinterpret_cast<int (*)(int)>(GetProcAddress(h, MAKEINTRESOURCE(7)));
  auto thirty = reinterpret_cast<IdFn>(GetProcAddress(h, MAKEINTRESOURCE(30)));
  ASSERT_NE(seven, nullptr);
  ASSERT_NE(thirty, nullptr);
  EXPECT_EQ(seven(6), 42);
  EXPECT_EQ(thirty(), 30);

  // Missing exports, including a symbol only a library the module uses
  // defines.
  for (LPCSTR missing : {MAKEINTRESOURCE(31), MAKEINTRESOURCE(0), "NoSuchExport", "testadd", "malloc"}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(h, missing), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  }
  EXPECT_TRUE(FreeLibrary(h));
}

TEST(Modules, NamesMapCaseInsensitivelyAndUsesAreCounted) {
  HMODULE first = LoadLibraryA("testmod.dll");
  ASSERT_NE(first, nullptr);
  for (LPCSTR name : {"TESTMOD", "TestMod.Dll", "testmod.so", "TESTMOD.SO"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadLibraryA(name), first);
  }
  EXPECT_EQ(GetModuleHandleA("TestMod.DLL"), first);
  char path[4096];
  DWORD n = GetModuleFileNameA(first, path, sizeof path);
  EXPECT_EQ(fs::canonical(std::string(path, n)), fs::canonical(std::string(TELVANA_TEST_DIR) + "/testmod.so"));
  // Five uses: the module stays until the fifth FreeLibrary.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(GetModuleHandleA("testmod"), first);
    EXPECT_TRUE(FreeLibrary(first));
  }
  EXPECT_EQ(GetModuleHandleA("testmod"), nullptr);
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Modules, SearchOrderProgramFolderThenCurrentThenSystem) {
  TempDir dir;
  const std::string alt = std::string(TELVANA_TEST_DIR) + "/testmod_alt.so";
  fs::create_directories(dir / "Sub");
  fs::copy_file(alt, dir / "TestMod.so");  // hidden by the program folder's testmod.so
  fs::copy_file(alt, dir / "Other.so");
  fs::copy_file(alt, dir / "Sub/Driver.so");
  write_file(dir / "broken.so", "not a shared object");
  ScopedCwd cwd(dir.path());

  struct Case {
    const char* name;
    int id;  // -1: not found
  } cases[] = {
      {"TestMod.DLL", 1},           // the program's folder comes first
      {"OTHER.DLL", 2},             // then the current folder, ignoring case
      {".\\sub\\DRIVER.dll", 2},    // a folder given: only there
      {".\\Sub\\TestMod.dll", -1},  // ... not in the program's folder either
      {"broken.dll", -1},
      {"NoSuchModule.DLL", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    HMODULE h = LoadLibraryA(c.name);
    if (c.id < 0) {
      EXPECT_EQ(h, nullptr);
      EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
      continue;
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(module_id(h), c.id);
    EXPECT_TRUE(FreeLibrary(h));
  }

  // Last, the system's library path: the C math library by its file name.
  HMODULE libm = LoadLibraryA("libm.so.6");
  ASSERT_NE(libm, nullptr);
  auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(libm, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_TRUE(FreeLibrary(libm));
}

// An installed program keeps its capture drivers beside the platform
// library, in a folder of their own: found by name there too, whoever
// calls dlopen (the platform library is in bin/, the test in tests/).
TEST(Modules, TheFolderOfTheProgramsLibrariesComesAfterTheCurrentOne) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  HMODULE h = LoadLibraryA("ATIDRV32.DLL");
  ASSERT_NE(h, nullptr);
  char path[4096];
  DWORD n = GetModuleFileNameA(h, path, sizeof path);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(fs::canonical(std::string(path, n)), fs::canonical(std::string(TELVANA_BIN_DIR) + "/atidrv32.so"));
  EXPECT_TRUE(FreeLibrary(h));

  // A module of that name in the current folder still comes first.
  fs::copy_file(std::string(TELVANA_TEST_DIR) + "/testmod_alt.so", dir / "atidrv32.so");
  h = LoadLibraryA("ATIDRV32.DLL");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(module_id(h), 2);
  EXPECT_TRUE(FreeLibrary(h));
}

TEST(Modules, BadArgumentsFailCleanly) {
  for (LPCSTR name : {static_cast<LPCSTR>(nullptr), "", ".\\"}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  int not_a_module = 0;
  auto bogus = reinterpret_cast<HMODULE>(&not_a_module);
  EXPECT_EQ(GetProcAddress(bogus, "TestAdd"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetProcAddress(nullptr, "TestAdd"), nullptr);
  EXPECT_FALSE(FreeLibrary(bogus));
  EXPECT_FALSE(FreeLibrary(nullptr));

  // The program's own module.
  HMODULE self = GetModuleHandleA(nullptr);
  EXPECT_NE(self, nullptr);
  EXPECT_FALSE(FreeLibrary(self));
  char path[8];
  EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), sizeof path);  // cut short
  EXPECT_EQ(path[sizeof path - 1], '\0');
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
