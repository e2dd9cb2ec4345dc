// The keys' arithmetic: the level bar's rounding, the item cycle and the
// keys that are no size preset.
#include "keys_logic.h"

#include <win/messages.h>

#include <gtest/gtest.h>

namespace {

using namespace marvex;

TEST(KeysLogic, LevelBarRoundsHalvesToEven) {
  struct Case {
    int item, value, width;
  };
  const Case cases[] = {
      {1, 0, 0},   {1, 4, 0},   {1, 5, 0},    {1, 6, 1},    {1, 15, 2},   {1, 25, 2},   {1, 995, 100},
      {1, 1000, 100}, {2, 1, 0}, {2, 3, 2},   {3, 101, 50}, {4, 103, 52}, {4, 200, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(level_bar_width(c.item, c.value), c.width) << c.item << " " << c.value;
}

TEST(KeysLogic, TheCycleComesBackToVolumeAndOnlyFunctionKeysAreSizes) {
  EXPECT_EQ(osm_next_item(0), 1);
  EXPECT_EQ(osm_next_item(4), 5);
  EXPECT_EQ(osm_next_item(5), 1);
  for (win::WORD key : {win::VK_F1, win::VK_F11, win::VK_F12, static_cast<win::UINT>('C')})
    EXPECT_FALSE(size_preset(static_cast<win::WORD>(key))) << key;
}

}  // namespace
