// The driver binding: which library is loaded, what each operation sends
// over either binding, and every way loadDriver can fail.
#include "driver.h"

#include "driver_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vexel;
using vexel_test::Binding;
using vexel_test::Recorder;
using Strings = std::vector<std::string>;

// Checks the client's driver binding against the recorder, which notes what crosses the library
// boundary in raw and the decoded operation in calls. A test installs a recorder, may alter its
// answers, and only then calls loadDriver with the binding it wants. One table of operations
// serves both bindings and the failure tests, so an operation added there is tried in all of them.
// After unloadDriver the records can still be read, because the fixture keeps its own hold on the
// module.
class DriverBindingTest : public vexel_test::DriverFixture {
protected:
  // Binds and forgets the calls that binding made.
  void bind(Binding binding) {
    installDriver(binding);
    ASSERT_TRUE(loadDriver(binding == Binding::Win95));
    // Loading itself is recorded, starting with DVAInitDll, and would otherwise sit in front of
    // the operation under test.
    driver().raw.clear();
    driver().calls.clear();
  }
  Strings raw() { return driver().raw; }
};

// Only its address matters here: the recorder is told to scan no channels, or nothing is bound at
// all.
DWORD scanNothing(DWORD, DWORD, DWORD) { return 1; }

// One operation with the record expected over each binding. The brackets hold one descriptor per
// argument, in order: in "set property" the 3 goes with -70000, and in the other rows a 1 goes
// with a & or the callback. The closing & is the result variable, which the ordinal form lacks
// because it returns its result directly.
struct OperationCase {
  const char* name;
  std::function<LONG()> call;
  const char* invoke16;  // what crosses Invoke16Func
  const char* ordinal;   // what crosses the ordinal entry
};

// The values are picked to show widths: -70000 does not fit in 16 bits and must arrive whole,
// while 65533 and 0xFFFF would come out negative if their words were read as signed. The numbers
// of the two bindings are unrelated: "set property" is 9 on one side and 11 on the other.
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

TEST_F(DriverBindingTest, Win95EachOperationCrossesInvoke16FuncWithNumberDescriptorAndArguments) {
  bind(Binding::Win95);
  driver().scanChannels = 0;
  for (const OperationCase& op : kOperations) {
    // Emptied for each operation, so that comparing with a single string also proves that just one
    // call crossed.
    driver().raw.clear();
    op.call();
    EXPECT_EQ(raw(), Strings{op.invoke16}) << op.name;
  }
}

// Walks the same table as the Invoke16Func test, so both bindings are held to the same arguments.
TEST_F(DriverBindingTest, NtEachOperationCallsItsOrdinalWithOneSlotPerArgument) {
  bind(Binding::Nt);
  driver().scanChannels = 0;
  for (const OperationCase& op : kOperations) {
    driver().raw.clear();
    op.call();
    EXPECT_EQ(raw(), Strings{op.ordinal}) << op.name;
  }
}

TEST_F(DriverBindingTest, Win95ResultsComeFromTheResultVariablePresetTo99) {
  bind(Binding::Win95);
  driver().properties[PROP_MODE] = 2;
  EXPECT_EQ(XDVAGETPROPERTY(0, PROP_MODE), 2);
  // The high word is 125 and the low word 1, that is 125 * 65536 + 1 = 8192001, so a result cut to
  // 16 bits would show.
  EXPECT_EQ(XDVATUNECHANNELS(0), (125 << 16) | 1);
  // The recorder now leaves the result variable alone, so the preset value comes through and a
  // caller can tell an unanswered call from a real result.
  driver().writeResults = false;
  EXPECT_EQ(XDVAGETPROPERTY(0, PROP_MODE), kResultUnset);
  EXPECT_EQ(XDVATUNECHANNELS(0), kResultUnset);
}

TEST_F(DriverBindingTest, NtResultsAreTheReturnValues) {
  bind(Binding::Nt);
  driver().properties[PROP_MODE] = 2;
  EXPECT_EQ(XDVAGETPROPERTY(0, PROP_MODE), 2);
  EXPECT_EQ(XDVATUNECHANNELS(0), (125 << 16) | 1);
}

TEST_F(DriverBindingTest, Win95LoadsDva32InitialisesItAndLoadsTheDriverWithTheStatusBuffer) {
  installDriver(Binding::Win95);
  ASSERT_TRUE(loadDriver(true));
  EXPECT_TRUE(g_driver.win95);
  EXPECT_EQ(driver().calls, Strings{"XDVALOAD 0 \"0123\""});
  // The order matters: the library is initialised before the first call goes through Invoke16Func.
  EXPECT_EQ(raw(), (Strings{"DVAInitDll", "Invoke16Func 1 [2 1] 0 &"}));
  unloadDriver();
  EXPECT_EQ(raw().back(), "Invoke16Func 2 []");
  EXPECT_EQ(g_driver.library, nullptr);
}

TEST_F(DriverBindingTest, NtLoadsTheLibraryNamedByDriver32AndStartsAndEndsIt) {
  installDriver(Binding::Nt);
  ASSERT_TRUE(loadDriver(false));
  EXPECT_FALSE(g_driver.win95);
  // Here the start is an ordinal without arguments, so no status buffer is passed as it is over
  // Invoke16Func.
  EXPECT_EQ(raw(), (Strings{"DVAInitDll", "ordinal 30 ()"}));
  unloadDriver();
  EXPECT_EQ(raw().back(), "ordinal 31 ()");
  EXPECT_EQ(g_driver.library, nullptr);
}

TEST_F(DriverBindingTest, ALibraryWithoutDVAInitDllIsAccepted) {
  installDriver(Binding::Win95, Recorder::NoInit);
  EXPECT_TRUE(loadDriver(true));
  // The first record is already the load call: a missing DVAInitDll is skipped, unlike one that
  // answers 0, which is a failure.
  EXPECT_EQ(raw(), Strings{"Invoke16Func 1 [2 1] 0 &"});
}

// Every refusal leaves nothing bound once unloadDriver has run, which is
// what start-up does after showing "NoDriver".
struct FailureCase {
  const char* name;
  Binding binding;
  Recorder recorder;
  // Runs after installDriver and before loadDriver, so it can change the fresh recorder state or
  // the settings file. Null where the choice of recorder already causes the failure.
  void (*arrange)(recording_driver::State&, vexel_test::DriverFixture&);
};

TEST_F(DriverBindingTest, FailuresReportFalseAndUnloadReleasesTheLibrary) {
  const FailureCase failures[] = {
      // (A missing DVA32 cannot be staged here: the build's own dva32.so
      // lies on the library path. Start-up tests cover it with a failing one.)
      {"Driver32 names a missing library", Binding::Nt, Recorder::Complete,
       [](recording_driver::State&, vexel_test::DriverFixture& f) {
         // Overwrites the file in which installDriver had just named the recorder.
         f.writeSettings("[Config]\nDriver32=GONE.DLL\n");
       }},
      {"DVAInitDll answers 0 (Invoke16Func binding)", Binding::Win95, Recorder::Complete,
       [](recording_driver::State& s, vexel_test::DriverFixture&) { s.initResult = 0; }},
      {"DVA32 lacks Invoke16Func", Binding::Win95, Recorder::NoEntries, nullptr},
      {"XDVALOAD clears the status", Binding::Win95, Recorder::Complete,
       [](recording_driver::State& s, vexel_test::DriverFixture&) { s.loadClearsStatus = true; }},
      {"DVAInitDll answers 0 (ordinal binding)", Binding::Nt, Recorder::Complete,
       [](recording_driver::State& s, vexel_test::DriverFixture&) { s.initResult = 0; }},
  };
  for (const FailureCase& failure : failures) {
    // The framework has already run SetUp once, so each round closes the open set-up before
    // starting its own; the last one is closed by the framework's TearDown.
    TearDown();
    SetUp();
    recording_driver::State& state = installDriver(failure.binding, failure.recorder);
    if (failure.arrange) failure.arrange(state, *this);
    EXPECT_FALSE(loadDriver(failure.binding == Binding::Win95)) << failure.name;
    // Called after a failure too: loadDriver may report false with the library still held, and
    // this is the step that is checked to leave nothing bound.
    unloadDriver();
    EXPECT_EQ(g_driver.library, nullptr) << failure.name;
    EXPECT_EQ(g_driver.invoke16, nullptr) << failure.name;
    // Nothing of the binding is left: every operation is a no-op.
    driver().raw.clear();
    // With nothing bound an operation yields 0, not kResultUnset, and the empty record below shows
    // that no call was attempted.
    for (const OperationCase& op : kOperations) EXPECT_EQ(op.call(), 0) << failure.name << ": " << op.name;
    EXPECT_TRUE(raw().empty()) << failure.name;
  }
}

TEST_F(DriverBindingTest, NtWithoutDriver32FailsWithoutLoadingAnything) {
  installDriver(Binding::Nt, Recorder::Complete, false);
  EXPECT_FALSE(loadDriver(false));
  EXPECT_EQ(g_driver.library, nullptr);
  // Not even DVAInitDll was recorded, so the library was not entered.
  EXPECT_TRUE(raw().empty());
  // An empty Driver32 is treated like an absent one.
  writeSettings("[Config]\nDriver32=\n");
  EXPECT_FALSE(loadDriver(false));
  EXPECT_TRUE(raw().empty());
  // The key is found whatever the case of the file's name.
  writeSettings("[config]\ndriver32=vexrec.dll\n");
  // Section, key and library name are all in lower case here, unlike the text installDriver
  // writes. It also shows that earlier failures do not stop a later load.
  EXPECT_TRUE(loadDriver(false));
}

// The ordinal binding accepts a library without entries, whereas the other binding refuses one
// that lacks Invoke16Func; each missing ordinal is dealt with when its operation is called.
TEST_F(DriverBindingTest, MissingOrdinalsMakeNoCallAndYieldZero) {
  installDriver(Binding::Nt, Recorder::NoEntries);
  ASSERT_TRUE(loadDriver(false));
  for (const OperationCase& op : kOperations) EXPECT_EQ(op.call(), 0) << op.name;
  EXPECT_EQ(raw(), Strings{"DVAInitDll"});
}

}  // namespace
