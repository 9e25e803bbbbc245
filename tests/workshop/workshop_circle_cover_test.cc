// The fewest new circles (workshop/circle_cover.h) against the oracle that
// tries every set of circles, and what it says where its search is cut
// short.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "reference/cover_oracle.h"
#include "workshop/circle_cover.h"

using reference::oracle_fewest_circles;
using workshop::circles_cover;
using workshop::CoverResult;
using workshop::fewest_circles;

namespace {

uint64_t sum(const std::vector<uint64_t>& v) {
  return std::accumulate(v.begin(), v.end(), 0ULL);
}

TEST(CircleCover, FewestCirclesThenFewestHolesAsTheOracleFinds) {
  std::mt19937_64 random(20270104);
  for (int round = 0; round < 150; ++round) {
    const uint64_t high = 12 + random() % 18;  // circles up to 12..29 holes
    const uint64_t low = 2 + random() % 4;
    std::vector<uint64_t> needs;
    const uint64_t count = 1 + random() % 8;
    for (uint64_t i = 0; i < count; ++i) needs.push_back(1 + random() % high);
    const auto oracle = oracle_fewest_circles(needs, low, high);
    const CoverResult got = fewest_circles({needs, low, high});
    if (!oracle) {
      EXPECT_FALSE(got.covered) << "round " << round;
      EXPECT_FALSE(got.unserved.empty());
      continue;
    }
    ASSERT_TRUE(got.covered) << "round " << round;
    EXPECT_TRUE(got.proved);
    EXPECT_TRUE(got.holes_proved);
    EXPECT_EQ(got.circles.size(), oracle->circles) << "round " << round;
    EXPECT_EQ(sum(got.circles), oracle->holes) << "round " << round;
    EXPECT_EQ(got.lower_bound, oracle->circles);
    EXPECT_TRUE(circles_cover(needs, got.circles));
    for (const uint64_t c : got.circles) {
      EXPECT_GE(c, low);
      EXPECT_LE(c, high);
    }
  }
}

// Every N from 2 to 100 on a 90:1 table, circles of up to 113 holes (a
// 150 mm plate's outer ring): 27, the fewest, proved; the positions past 56
// each want a circle of their own, which is the lower bound.
TEST(CircleCover, TwoToAHundredOnANinetyToOneTable) {
  std::vector<uint64_t> needs;
  for (uint64_t n = 2; n <= 100; ++n) needs.push_back(n / std::gcd(n, uint64_t{90}));
  const CoverResult got = fewest_circles({needs, 2, 113});
  EXPECT_TRUE(got.proved);
  EXPECT_EQ(got.circles.size(), 27u);
  EXPECT_EQ(got.lower_bound, 27u);
  EXPECT_TRUE(circles_cover(needs, got.circles));
}

// Cut short, the search still gives a cover (its first, greedy), says it
// is unproved, and gives a lower bound no cover goes under.
TEST(CircleCover, StoppedShortGivesACoverAndALowerBound) {
  std::vector<uint64_t> needs;
  for (uint64_t m = 2; m <= 60; ++m) needs.push_back(m);
  const CoverResult got = fewest_circles({needs, 2, 120, 3});
  EXPECT_FALSE(got.holes_proved);
  EXPECT_EQ(got.proved, got.circles.size() == got.lower_bound);
  EXPECT_TRUE(got.covered);
  EXPECT_TRUE(circles_cover(needs, got.circles));
  EXPECT_GE(got.circles.size(), got.lower_bound);
  const CoverResult whole = fewest_circles({needs, 2, 120});
  EXPECT_TRUE(whole.proved);
  EXPECT_LE(got.lower_bound, whole.circles.size());
  EXPECT_LE(whole.circles.size(), got.circles.size());
}

TEST(CircleCover, NothingToServeNeedsNoCircle) {
  const CoverResult got = fewest_circles({{}, 2, 100});
  EXPECT_TRUE(got.proved);
  EXPECT_TRUE(got.covered);
  EXPECT_TRUE(got.circles.empty());
  EXPECT_EQ(got.lower_bound, 0u);
}

}  // namespace
