// The binding against the build's own simulated capture driver, on both
// bindings: the channel count, a property round trip and a scan that finds
// exactly the stations of the tuner's line-up.
#include "driver.h"

#include "driver_fixture.h"
#include "../../capture/lineup.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace vexel;
using vexel_test::Binding;

std::set<DWORD> g_found;
std::set<DWORD> g_called;

DWORD recordScan(DWORD channel, DWORD, DWORD found) {
  g_called.insert(channel);
  if (found) g_found.insert(channel);
  return 1;
}

class RealDriverTest : public vexel_test::DriverFixture, public ::testing::WithParamInterface<Binding> {};

TEST_P(RealDriverTest, TunesReportsAndScansTheLineUp) {
  installRealDriver(GetParam());
  ASSERT_TRUE(loadDriver(GetParam() == Binding::Win95));
  EXPECT_EQ(g_driver.win95, GetParam() == Binding::Win95);

  XDVATUNESETCABLE(0, 1);
  EXPECT_EQ(win::HIWORD(static_cast<DWORD>(XDVATUNECHANNELS(0))), capture::kHighestCableChannel);
  XDVASETPROPERTY(0, PROP_BRIGHTNESS, 150);
  EXPECT_EQ(XDVAGETPROPERTY(0, PROP_BRIGHTNESS), 150);

  g_found.clear();
  g_called.clear();
  XDVATUNESCAN(0, recordScan);
  std::set<DWORD> stations;
  for (const capture::Station& s : capture::lineup()) stations.insert(static_cast<DWORD>(s.channel));
  EXPECT_EQ(g_found, stations);
  EXPECT_EQ(g_called.size(), static_cast<std::size_t>(capture::kHighestCableChannel + 1));
  unloadDriver();
  EXPECT_EQ(g_driver.library, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bindings, RealDriverTest, ::testing::Values(Binding::Win95, Binding::Nt),
                         [](const auto& info) { return info.param == Binding::Win95 ? "Win95" : "Nt"; });

}  // namespace
