// The steps of an angle held exactly: the positions they visit and the laps
// the work goes round, from the angle in seconds of arc.
#include "workshop/angle_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace {

TEST(AngleStep, PositionsAndLapsInLowestTerms) {
  // 37.5 degrees is 5/48 of a turn, however the fraction is written.
  for (const auto& [num, den] : {std::pair<uint64_t, uint64_t>{135000, 1}, {1350000, 10}}) {
    const std::optional<workshop::AngleStep> s = workshop::angle_step(num, den);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->arcsec_num, 135000u);
    EXPECT_EQ(s->arcsec_den, 1u);
    EXPECT_EQ(s->positions, 48u);
    EXPECT_EQ(s->laps, 5u);
  }
  // Half a second: 2592000 positions, once round.
  const std::optional<workshop::AngleStep> half = workshop::angle_step(5, 10);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->arcsec_num, 1u);
  EXPECT_EQ(half->arcsec_den, 2u);
  EXPECT_EQ(half->positions, 2592000u);
  EXPECT_EQ(half->laps, 1u);
  // The least and the largest angles of a millionth of a second.
  EXPECT_EQ(workshop::angle_step(1, 1000000)->positions, 1296000000000u);
  EXPECT_EQ(workshop::angle_step(1295999999999, 1000000)->laps, 1295999999999u);
}

TEST(AngleStep, NoStepOutsideATurn) {
  EXPECT_FALSE(workshop::angle_step(0, 1));
  EXPECT_FALSE(workshop::angle_step(1296000, 1));
  EXPECT_FALSE(workshop::angle_step(12960000, 10));
  EXPECT_FALSE(workshop::angle_step(1, 0));
  EXPECT_FALSE(workshop::angle_step(1, UINT64_MAX));
}

}  // namespace
