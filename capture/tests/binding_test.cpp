// Both driver bindings driven the way the video client drives them: the
// built modules loaded by their Windows names through LoadLibrary, entry
// points from GetProcAddress by name and by ordinal, Invoke16Func with
// type-code descriptors and result variables preset to 99.
#include "lineup.h"

#include <win/modules.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using Invoke16 = int (*)(int, std::int32_t*, const char*, ...);
using InitDll = int (*)();
using Slot0 = std::uint32_t (*)();
using Slot1 = std::uint32_t (*)(std::uint32_t);
using Slot2 = std::uint32_t (*)(std::uint32_t, std::uint32_t);
using Slot3 = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);
using ScanSlot = std::uint32_t (*)(std::uint32_t, std::uintptr_t);

// A failed load is only recorded here and the null handle is still returned, so callers assert on
// it before using it.
win::HMODULE load(const std::string& path) {
  win::HMODULE h = win::LoadLibrary(path.c_str());
  EXPECT_NE(h, nullptr) << path;
  return h;
}

const std::string kBin = TELVANA_BIN_DIR;
const std::string kTests = TELVANA_TEST_DIR;

template <class F>
F sym(win::HMODULE h, const char* name) {
  // The cast is unchecked: F has to match the export's real signature. A missing name comes back
  // as null, which the loading test relies on to detect a library without DVAInitDll.
  return reinterpret_cast<F>(win::GetProcAddress(h, name));
}
template <class F>
F ordinal(win::HMODULE h, int n) {
  // MAKEINTRESOURCE packs the 16-bit number into the pointer argument, which makes GetProcAddress
  // look up by ordinal instead of reading a string.
  return reinterpret_cast<F>(win::GetProcAddress(h, win::MAKEINTRESOURCE(static_cast<win::WORD>(n))));
}

// What the scan callback saw.
struct ScanRecord {
  std::vector<std::uint32_t> channels, found;
  std::thread::id thread;
  // The default lies above every channel number, so the callback never asks to stop unless a test
  // lowers it.
  std::uint32_t stop_after = 0xFFFFFFFF;
};
// Global because the callback receives no context pointer. Assigning {} before a scan clears the
// lists and also restores stop_after.
ScanRecord g_scan;

std::uint32_t scan_callback(std::uint32_t channel, std::uint32_t, std::uint32_t found) {
  g_scan.channels.push_back(channel);
  g_scan.found.push_back(found);
  g_scan.thread = std::this_thread::get_id();
  // The channel is recorded before the answer is given, so the stopping channel is in the list
  // too: with stop_after 2, channels 0 and 1 answer 1, channel 2 answers 0, and three entries
  // remain.
  return channel >= g_scan.stop_after ? 0 : 1;
}

void expect_full_scan() {
  // A fatal failure leaves only this helper, which keeps the indexing below in bounds; the calling
  // test carries on.
  ASSERT_EQ(g_scan.channels.size(), 126u);
  for (std::uint32_t ch = 0; ch <= 125; ++ch) {
    EXPECT_EQ(g_scan.channels[ch], ch);
    // Only the low 16 bits of the found value are compared; the upper half is left unchecked.
    EXPECT_EQ(g_scan.found[ch] & 0xFFFF, capture::station_on(static_cast<int>(ch)) ? 1u : 0u) << "channel " << ch;
  }
  // The callback has to run on the calling thread, which is also why g_scan needs no lock.
  EXPECT_EQ(g_scan.thread, std::this_thread::get_id());
}

class Invoke16Binding : public ::testing::Test {
 protected:
  void SetUp() override {
    m_lib = load(kBin + "/DVA32.DLL");
    ASSERT_NE(m_lib, nullptr);
    m_invoke = sym<Invoke16>(m_lib, "Invoke16Func");
    ASSERT_NE(m_invoke, nullptr);
    auto init = sym<InitDll>(m_lib, "DVAInitDll");
    ASSERT_NE(init, nullptr);
    ASSERT_NE(init(), 0);
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when the handle may still be null.
    if (m_lib) win::FreeLibrary(m_lib);
  }
  // Calls an operation whose last argument is the result variable, preset to 99.
  std::int32_t op(int fn, const char* desc, int dev, int value, std::int32_t* ret = nullptr) {
    // Two separate outputs: r takes the binding's own status, 0 or -1, while result is written by
    // the operation. A result still at 99 shows that nothing was written.
    std::int32_t result = 99, r = 0;
    // The descriptor has one code per variadic argument, so "\2\2\1" stands for dev, value and the
    // result pointer. All three are passed whatever desc says, which lets the refusal test hand in
    // wrong descriptors.
    m_invoke(fn, &r, desc, dev, value, &result);
    if (ret) *ret = r;
    return result;
  }
  win::HMODULE m_lib = nullptr;
  Invoke16 m_invoke = nullptr;
};

}  // namespace

TEST_F(Invoke16Binding, StartUpSequenceOfTheClient) {
  char status[4] = {'0', '1', '2', '3'};
  std::int32_t ret = 99;
  m_invoke(1, &ret, "\2\1", 0, status);
  EXPECT_EQ(ret, 0);
  EXPECT_EQ(status[0], 1);  // loaded (the client's "0123" would also pass, so check the write)

  std::int32_t r = 99;
  EXPECT_EQ(op(15, "\2\2\1", 0, 1, &r), 0);
  EXPECT_EQ(r, 0);
  std::int32_t channels = 99;
  m_invoke(12, &r, "\2\1", 0, &channels);
  EXPECT_EQ(r, 0);
  // The count sits in the high half; the unsigned cast keeps the shift from extending a sign.
  EXPECT_EQ(static_cast<std::uint32_t>(channels) >> 16, 125u);
  EXPECT_EQ(op(14, "\2\2\1", 0, 5), 0);
  EXPECT_EQ(op(25, "\2\2\1", 0, 0xFFFF), 0);
  EXPECT_EQ(op(22, "\2\2\1", 0, 500), 0);
  for (int prop : {1, 2, 3, 4}) {
    std::int32_t none = 99;
    // The descriptor covers only device, property and value. The trailing pointer is an extra
    // argument it does not announce, so none must keep its 99.
    m_invoke(9, &r, "\2\2\3", 0, prop, 0, &none);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(none, 99) << "XDVASETPROPERTY has no result argument";
    EXPECT_EQ(op(10, "\2\2\1", 0, prop), 0);
  }

  // Results are written in the width the operation gives: 16 bits for the
  // tuner calls, 32 for the audio calls and property reads.
  std::int32_t marked = 0x7FFF0063;
  // 0x7FFF0063 has 99 in its low half and a marker above it. A 16-bit zero clears just the low
  // half and leaves 0x7FFF0000; the 32-bit write further down clears the marker as well.
  m_invoke(14, &r, "\2\2\1", 0, 1, &marked);
  EXPECT_EQ(marked, 0x7FFF0000);
  marked = 0x7FFF0063;
  m_invoke(22, &r, "\2\2\1", 0, 300, &marked);
  EXPECT_EQ(marked, 0);

  m_invoke(2, &r, "");
  EXPECT_EQ(r, 0);
}

TEST_F(Invoke16Binding, PropertiesAreClampedIntoRange) {
  struct Case {
    int prop;
    std::int32_t set, read;
  } cases[] = {
      {1, 150, 150}, {1, 5000, 200}, {1, -5, 0},       {2, 250, 200}, {2, 0, 0},  {3, -999, -180}, {3, 45, 45},
      {3, 181, 180}, {4, -1, 0},     {4, 200, 200},    {10, 5, 1},    {10, 0, 0}, {12, 7, 2},      {12, -1, 0},
      {12, 1, 1},    {1, 100, 100},  {2, 100, 100},    {4, 100, 100}, {3, 0, 0},  {12, 0, 0},
  };
  // Rows run in order against the same library, each set through 9 and read back through 10. For
  // example, property 3 stops at -180 and 180, so -999 reads as -180. The last five rows leave
  // properties 1, 2 and 4 at 100 and 3 and 12 at 0.
  for (const Case& c : cases) {
    std::int32_t r = 99, none = 99;
    m_invoke(9, &r, "\2\2\3", 0, c.prop, c.set, &none);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(op(10, "\2\2\1", 0, c.prop), c.read) << "property " << c.prop << " set to " << c.set;
  }
}

TEST_F(Invoke16Binding, RefusesUnknownNumbersAndMismatchedDescriptors) {
  // These numbers are separate from the other library's ordinals: 11 sets a property there but is
  // refused here.
  for (int fn : {-1, 0, 3, 8, 11, 16, 20, 21, 23, 26, 30, 31, 1000}) {
    std::int32_t r = 99;
    EXPECT_EQ(op(fn, "\2\2\1", 0, 1, &r), 99) << fn;
    EXPECT_EQ(r, -1) << fn;
  }
  struct Case {
    int fn;
    const char* desc;
  } wrong[] = {
      {10, "\2\1"},     {10, "\2\2\3"},   {9, "\2\2\1"},   {9, "\2\2"},        {1, "\1\2"}, {1, "\2\1\1"},
      {12, "\2\2\1"},   {14, "\2\2\2\1"}, {14, "\2\3\1"},  {2, "\2"},          {22, nullptr},
      {25, ""},         {13, "\2\2\1"},   {15, "\3\2\1"},  {13, "\2\1"},
  };
  // The rows cover too few codes, too many, a wrong code in a slot and a null descriptor. Each
  // must give -1 without touching the result.
  for (const Case& c : wrong) {
    std::int32_t r = 99;
    EXPECT_EQ(op(c.fn, c.desc, 0, 1, &r), 99) << c.fn;
    EXPECT_EQ(r, -1) << c.fn;
  }
  // Only device 0 exists.
  std::int32_t r = 99;
  EXPECT_EQ(op(14, "\2\2\1", 1, 3, &r), 99);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(op(10, "\2\2\1", 0, 77, &r), 99);  // no property 77
  EXPECT_EQ(r, -1);
}

TEST_F(Invoke16Binding, ScanCallsBackOncePerChannelBeforeReturning) {
  g_scan = {};
  std::int32_t r = 99, done = 99;
  m_invoke(13, &r, "\2\1\1", 0, &scan_callback, &done);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(done, 0);
  expect_full_scan();

  // The 64-bit value code carries the callback too; a 0 answer stops the scan.
  g_scan = {};
  g_scan.stop_after = 2;
  // The cast makes the variadic argument 64 bits wide, as code 4 expects.
  m_invoke(13, &r, "\2\4\1", 0, reinterpret_cast<std::int64_t>(&scan_callback), &done);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g_scan.channels, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(OrdinalBinding, EveryOrdinalTheClientUsesWorks) {
  win::HMODULE h = load(kBin + "/ATIDRV32.DLL");
  ASSERT_NE(h, nullptr);
  for (int n : {10, 11, 13, 14, 15, 16, 20, 23, 30, 31}) EXPECT_NE(ordinal<win::FARPROC>(h, n), nullptr) << n;
  auto init = sym<InitDll>(h, "DVAInitDll");
  ASSERT_NE(init, nullptr);
  EXPECT_NE(init(), 0);
  EXPECT_NE(ordinal<Slot0>(h, 30)(), 0u);

  auto set_property = ordinal<Slot3>(h, 11);
  auto get_property = ordinal<Slot2>(h, 10);
  // Slots are unsigned, so -45 travels as 0xFFFFFFD3 and is cast back to signed after reading.
  EXPECT_EQ(set_property(0, 3, static_cast<std::uint32_t>(-45)), 0u);
  EXPECT_EQ(static_cast<std::int32_t>(get_property(0, 3)), -45);
  EXPECT_EQ(set_property(0, 2, 999), 0u);
  EXPECT_EQ(get_property(0, 2), 200u);
  EXPECT_EQ(set_property(0, 0x10000 | 12, 1), 0u) << "the property is the slot's low half";
  EXPECT_EQ(get_property(0, 12), 1u);
  EXPECT_EQ(set_property(1, 1, 50), 0xFFFFFFFFu) << "no device 1";

  auto set_cable = ordinal<Slot2>(h, 16);
  auto channels = ordinal<Slot1>(h, 13);
  EXPECT_EQ(set_cable(0, 0), 0u);
  // The high half follows the cable setting, 69 for 0 and 125 for 1, and the low half reads back
  // the setting itself.
  EXPECT_EQ(channels(0), 69u << 16);
  EXPECT_EQ(set_cable(0, 1), 0u);
  EXPECT_EQ(channels(0), 125u << 16 | 1);

  EXPECT_EQ(ordinal<Slot2>(h, 15)(0, 0x00010005), 0u);
  EXPECT_EQ(ordinal<Slot2>(h, 20)(0, 1500), 0u);
  EXPECT_EQ(ordinal<Slot2>(h, 23)(0, 0xFFFF), 0u);

  g_scan = {};
  // The callback slot is pointer-sized, since a 64-bit address would not fit the 32-bit slots of
  // the other calls.
  EXPECT_EQ(ordinal<ScanSlot>(h, 14)(0, reinterpret_cast<std::uintptr_t>(&scan_callback)), 0u);
  expect_full_scan();
  EXPECT_EQ(ordinal<Slot0>(h, 31)(), 0u);
  win::FreeLibrary(h);
}

TEST(DriverLibraries, EachLoadedLibraryKeepsItsOwnDriver) {
  win::HMODULE dva = load(kBin + "/DVA32.DLL");
  win::HMODULE drv = load(kBin + "/ATIDRV32.DLL");
  ASSERT_TRUE(dva && drv);
  auto invoke = sym<Invoke16>(dva, "Invoke16Func");
  std::int32_t r = 0, none = 0, value = 0;
  // Both libraries get a different value for the same property, this one first. With shared state
  // the later 170 would replace the 30 that is read back at the end.
  ordinal<Slot3>(drv, 11)(0, 1, 30);
  invoke(9, &r, "\2\2\3", 0, 1, 170, &none);
  invoke(10, &r, "\2\2\1", 0, 1, &value);
  EXPECT_EQ(value, 170);
  EXPECT_EQ(ordinal<Slot2>(drv, 10)(0, 1), 30u);
  win::FreeLibrary(dva);
  win::FreeLibrary(drv);
}

TEST(DriverLibraries, LoadAsTheClientDoesWithAndWithoutDVAInitDll) {
  // The client calls DVAInitDll when present and refuses the library when it
  // answers 0; a library without it is accepted and started by ordinal 30.
  struct Case {
    std::string path;
    bool has_init;
    bool accepted;
  } cases[] = {
      {kBin + "/DVA32.DLL", true, true},
      {kBin + "/ATIDRV32.DLL", true, true},
      {kTests + "/NOINIT.DLL", false, true},
      {kTests + "/FailInit.dll", true, false},
  };
  for (const Case& c : cases) {
    win::HMODULE h = load(c.path);
    ASSERT_NE(h, nullptr);
    auto init = sym<InitDll>(h, "DVAInitDll");
    EXPECT_EQ(init != nullptr, c.has_init) << c.path;
    // The short circuit keeps a null init from being called and counts its absence as accepted.
    bool accepted = init == nullptr || init() != 0;
    EXPECT_EQ(accepted, c.accepted) << c.path;
    // Only accepted libraries without Invoke16Func are started by ordinal, so the one whose init
    // answers 0 never reaches its ordinal 30.
    if (accepted && sym<Invoke16>(h, "Invoke16Func") == nullptr) {
      auto start = ordinal<Slot0>(h, 30);
      ASSERT_NE(start, nullptr) << c.path;
      EXPECT_NE(start(), 0u) << c.path;
    }
    win::FreeLibrary(h);
  }
}
