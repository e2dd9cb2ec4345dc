// The logo strip follows the simulated tuner's line-up: logo n belongs to
// the station the line-up gives logo number n.
#include "logos.h"
#include "lineup.h"

#include <gtest/gtest.h>

#include <string>

namespace artwork {
namespace {

TEST(Logos, EachStationOfTheLineUpHasItsOwnLogo) {
  for (const capture::Station& s : capture::lineup()) {
    ASSERT_GE(s.logo, 0);
    ASSERT_LT(s.logo, kLogoCount) << s.name;
    EXPECT_EQ(std::string(logo_station(s.logo)), s.name) << "logo " << s.logo;
  }
}

}  // namespace
}  // namespace artwork
