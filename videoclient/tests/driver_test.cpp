// The driver binding: which library is loaded, what each operation sends
// over either binding, and every way loadDriver can fail.
#include "driver.h"

#include "client_state.h"
#include "fake_host.h"
#include "recording_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vexel;
using Strings = std::vector<std::string>;

class DriverBindingTest : public ::testing::Test {
protected:
  void SetUp() override {
    fake_host::install();
    recording_driver::reset();
    g_driver = DriverBinding{};
  }
  void TearDown() override { unloadDriver(); }

  void bindWin95() {
    fake_host::state().libraries = {"DVA32.DLL"};
    ASSERT_TRUE(loadDriver(true));
    recording_driver::state().raw.clear();
    recording_driver::state().calls.clear();
  }
  void bindNt() {
    fake_host::state().libraries = {"atidrv32.dll"};
    fake_host::state().settings["Config/Driver32"] = "atidrv32.dll";
    ASSERT_TRUE(loadDriver(false));
    recording_driver::state().raw.clear();
    recording_driver::state().calls.clear();
  }
  static Strings raw() { return recording_driver::state().raw; }
};

DWORD scanNothing(DWORD, DWORD, DWORD) { return 1; }

struct OperationCase {
  const char* name;
  std::function<LONG()> call;
  const char* invoke16;  // what crosses Invoke16Func
  const char* ordinal;   // what crosses the ordinal entry
};

const OperationCase kOperations[] = {
    {"set property", [] { return XDVASETPROPERTY(0, PROP_CONTRAST, -70000); },
     "Invoke16Func 9 [2 2 3] 0 2 -70000", "ordinal 11 (0 2 -70000)"},
    {"get property", [] { return XDVAGETPROPERTY(0, PROP_MODE); },
     "Invoke16Func 10 [2 2 1] 0 12 &", "ordinal 10 (0 12)"},
    {"tune channels", [] { return XDVATUNECHANNELS(0); },
     "Invoke16Func 12 [2 1] 0 &", "ordinal 13 (0)"},
    {"scan", [] { return XDVATUNESCAN(0, scanNothing); },
     "Invoke16Func 13 [2 1 1] 0 callback &", "ordinal 14 (0 callback)"},
    {"set channel", [] { return XDVATUNESETCHANNEL(0, 65533); },
     "Invoke16Func 14 [2 2 1] 0 65533 &", "ordinal 15 (0 65533)"},
    {"set cable", [] { return XDVATUNESETCABLE(0, 1); },
     "Invoke16Func 15 [2 2 1] 0 1 &", "ordinal 16 (0 1)"},
    {"volume", [] { return XDVAAUDIOSETVOLUME(0, 1000); },
     "Invoke16Func 22 [2 2 1] 0 1000 &", "ordinal 20 (0 1000)"},
    {"switch", [] { return XDVAAUDIOSETSWITCH(0, 0xFFFF); },
     "Invoke16Func 25 [2 2 1] 0 65535 &", "ordinal 23 (0 65535)"},
    {"free", [] { return XDVAFREE(); }, "Invoke16Func 2 []", "ordinal 31 ()"},
};

TEST_F(DriverBindingTest, EachOperationCrossesEitherBindingWithItsNumberDescriptorAndArguments) {
  recording_driver::state().scanChannels = 0;
  bindWin95();
  for (const OperationCase& op : kOperations) {
    recording_driver::state().raw.clear();
    op.call();
    EXPECT_EQ(raw(), Strings{op.invoke16}) << op.name;
  }
  unloadDriver();
  g_driver = DriverBinding{};
  bindNt();
  for (const OperationCase& op : kOperations) {
    recording_driver::state().raw.clear();
    op.call();
    EXPECT_EQ(raw(), Strings{op.ordinal}) << op.name;
  }
}

TEST_F(DriverBindingTest, ResultsComeFromTheResultVariablePresetTo99OrTheReturnValue) {
  recording_driver::state().properties[PROP_MODE] = 2;
  bindWin95();
  EXPECT_EQ(XDVAGETPROPERTY(0, PROP_MODE), 2);
  EXPECT_EQ(XDVATUNECHANNELS(0), (125 << 16) | 1);
  recording_driver::state().writeResults = false;
  EXPECT_EQ(XDVAGETPROPERTY(0, PROP_MODE), kResultUnset);
  EXPECT_EQ(XDVATUNECHANNELS(0), kResultUnset);
  unloadDriver();
  g_driver = DriverBinding{};
  bindNt();
  EXPECT_EQ(XDVAGETPROPERTY(0, PROP_MODE), 2);
  EXPECT_EQ(XDVATUNECHANNELS(0), (125 << 16) | 1);
}

TEST_F(DriverBindingTest, Win95LoadsDva32InitialisesItAndLoadsTheDriverWithTheStatusBuffer) {
  fake_host::state().libraries = {"DVA32.DLL"};
  ASSERT_TRUE(loadDriver(true));
  EXPECT_TRUE(g_driver.win95);
  EXPECT_EQ(fake_host::state().loads, Strings{"DVA32.DLL"});
  EXPECT_EQ(recording_driver::state().calls, Strings{"XDVALOAD 0 \"0123\""});
  EXPECT_EQ(raw(), (Strings{"DVAInitDll", "Invoke16Func 1 [2 1] 0 &"}));
  unloadDriver();
  EXPECT_EQ(raw().back(), "Invoke16Func 2 []");
  EXPECT_EQ(fake_host::state().loaded, 0);
}

TEST_F(DriverBindingTest, NtLoadsTheLibraryNamedByDriver32AndStartsIt) {
  fake_host::state().libraries = {"atidrv32.dll"};
  fake_host::state().settings["Config/Driver32"] = "atidrv32.dll";
  ASSERT_TRUE(loadDriver(false));
  EXPECT_FALSE(g_driver.win95);
  EXPECT_EQ(fake_host::state().loads, Strings{"atidrv32.dll"});
  EXPECT_EQ(raw(), (Strings{"DVAInitDll", "ordinal 30 ()"}));
  unloadDriver();
  EXPECT_EQ(raw().back(), "ordinal 31 ()");
  EXPECT_EQ(fake_host::state().loaded, 0);
}

TEST_F(DriverBindingTest, ALibraryWithoutDVAInitDllIsAccepted) {
  fake_host::state().libraries = {"DVA32.DLL"};
  fake_host::state().missingExports = {"DVAInitDll"};
  EXPECT_TRUE(loadDriver(true));
  EXPECT_EQ(raw(), Strings{"Invoke16Func 1 [2 1] 0 &"});
}

// Every refusal leaves nothing loaded once unloadDriver has run, which is
// what start-up does after showing "NoDriver".
struct FailureCase {
  const char* name;
  bool win95;
  std::function<void()> arrange;
};

const FailureCase kFailures[] = {
    {"no DVA32", true, [] {}},
    {"DVAInitDll answers 0 (Invoke16Func binding)", true,
     [] {
       fake_host::state().libraries = {"DVA32.DLL"};
       recording_driver::state().initResult = 0;
     }},
    {"DVA32 lacks Invoke16Func", true,
     [] {
       fake_host::state().libraries = {"DVA32.DLL"};
       fake_host::state().missingExports = {"Invoke16Func"};
     }},
    {"XDVALOAD clears the status", true,
     [] {
       fake_host::state().libraries = {"DVA32.DLL"};
       recording_driver::state().loadClearsStatus = true;
     }},
    {"no Driver32 key", false, [] { fake_host::state().libraries = {""}; }},
    {"Driver32 names a missing library", false,
     [] { fake_host::state().settings["Config/Driver32"] = "gone.dll"; }},
    {"DVAInitDll answers 0 (ordinal binding)", false,
     [] {
       fake_host::state().libraries = {"atidrv32.dll"};
       fake_host::state().settings["Config/Driver32"] = "atidrv32.dll";
       recording_driver::state().initResult = 0;
     }},
};

TEST_F(DriverBindingTest, FailuresReportFalseAndUnloadReleasesTheLibrary) {
  for (const FailureCase& failure : kFailures) {
    fake_host::install();
    recording_driver::reset();
    g_driver = DriverBinding{};
    failure.arrange();
    EXPECT_FALSE(loadDriver(failure.win95)) << failure.name;
    unloadDriver();
    EXPECT_EQ(fake_host::state().loaded, 0) << failure.name;
    EXPECT_EQ(g_driver.library, nullptr) << failure.name;
  }
}

TEST_F(DriverBindingTest, MissingEntriesMakeNoCallAndYieldZero) {
  fake_host::state().missingExports = {"#10", "#11", "#13", "#14", "#15", "#16", "#20", "#23", "#30", "#31"};
  bindNt();
  for (const OperationCase& op : kOperations) EXPECT_EQ(op.call(), 0) << op.name;
  EXPECT_TRUE(raw().empty());

  // After unloadDriver no binding is left: the Invoke16Func entry is gone too.
  unloadDriver();
  g_driver = DriverBinding{};
  fake_host::state().missingExports.clear();
  bindWin95();
  unloadDriver();
  recording_driver::state().raw.clear();
  for (const OperationCase& op : kOperations) EXPECT_EQ(op.call(), 0) << op.name;
  EXPECT_TRUE(raw().empty());
}

}  // namespace
