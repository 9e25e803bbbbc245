// The fewest new circles (workshop/circle_cover.h) against the oracle that
// tries every set of circles, and what it says where its search is cut
// short.
#include <gtest/gtest.h>

#include <algorithm>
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

// Whether every M is served by one of the circles or by two of them whose
// lcm M divides, and each pair the cover names is of its circles and
// serves some M together.
bool served_with_pairs(const std::vector<uint64_t>& needs, const CoverResult& got) {
  for (const workshop::CoverPair& p : got.pairs) {
    const auto has = [&](uint64_t c) {
      return std::find(got.circles.begin(), got.circles.end(), c) != got.circles.end();
    };
    if (!has(p.first) || !has(p.second) || p.first <= p.second) return false;
  }
  return std::all_of(needs.begin(), needs.end(), [&](uint64_t m) {
    if (circles_cover({m}, got.circles)) return true;
    return std::any_of(got.pairs.begin(), got.pairs.end(), [m](const workshop::CoverPair& p) {
      return std::lcm(p.first, p.second) % m == 0;
    });
  });
}

// With pairs (compound indexing) the fewest circles and holes are the
// oracle's too, and M past the largest circle are served by two.
TEST(CircleCover, PairsFewestAsTheOracleFinds) {
  std::mt19937_64 random(20270105);
  for (int round = 0; round < 120; ++round) {
    const uint64_t high = 10 + random() % 12;
    const uint64_t low = 2 + random() % 3;
    std::vector<uint64_t> needs;
    const uint64_t count = 1 + random() % 6;
    for (uint64_t i = 0; i < count; ++i) needs.push_back(2 + random() % (3 * high));
    const auto oracle = oracle_fewest_circles(needs, low, high, true);
    CoverResult got = fewest_circles({needs, low, high, workshop::COVER_NODES_MAX, true});
    if (!oracle) {
      EXPECT_FALSE(got.covered) << "round " << round;
      EXPECT_FALSE(got.unserved.empty());
      continue;
    }
    ASSERT_TRUE(got.covered) << "round " << round;
    EXPECT_TRUE(got.holes_proved);
    EXPECT_EQ(got.circles.size(), oracle->circles) << "round " << round;
    EXPECT_EQ(sum(got.circles), oracle->holes) << "round " << round;
    EXPECT_TRUE(served_with_pairs(needs, got)) << "round " << round;
  }
}

// 57 = 3 * 19 and 69 = 3 * 23 on circles of at most 40 holes: one alone
// cannot hold them, but 38 (or 19), 23 and a circle of 3's part can, and a
// prime past the largest circle cannot be served at all.
TEST(CircleCover, PairsServeWhatNoCircleHolds) {
  const CoverResult simple = fewest_circles({{57, 69, 41}, 2, 40});
  EXPECT_EQ(simple.unserved, (std::vector<uint64_t>{41, 57, 69}));
  const CoverResult got = fewest_circles({{57, 69, 41}, 2, 40, workshop::COVER_NODES_MAX, true});
  EXPECT_EQ(got.unserved, (std::vector<uint64_t>{41}));
  EXPECT_TRUE(got.proved);
  EXPECT_EQ(got.circles.size(), 3u);
  EXPECT_TRUE(served_with_pairs({57, 69}, got));
}

// The two circles of a pair share a face, so the smaller must fit its
// second ring: 1517 = 37 * 41 is served on circles up to 43 holes where the
// second ring holds 37, and named unserved where it holds 36.
TEST(CircleCover, APairsSmallerCircleFitsTheSecondRing) {
  const CoverResult fits = fewest_circles({{1517}, 2, 43, workshop::COVER_NODES_MAX, true, {}, 37});
  EXPECT_EQ(fits.circles, (std::vector<uint64_t>{41, 37}));
  ASSERT_EQ(fits.pairs.size(), 1u);
  EXPECT_EQ(fits.pairs[0].first, 41u);
  EXPECT_EQ(fits.pairs[0].second, 37u);
  const CoverResult not_fits =
      fewest_circles({{1517, 6}, 2, 43, workshop::COVER_NODES_MAX, true, {}, 36});
  EXPECT_EQ(not_fits.unserved, (std::vector<uint64_t>{1517}));
  EXPECT_EQ(not_fits.circles, (std::vector<uint64_t>{6}));
}

// A need served alone by more positions (an approximate count's): the
// circle they divide serves it.
TEST(CircleCover, MorePositionsServeANeedAlone) {
  const CoverResult got =
      fewest_circles({{47, 6}, 2, 40, workshop::COVER_NODES_MAX, false, {{24}, {}}});
  EXPECT_TRUE(got.covered);
  EXPECT_EQ(got.circles, (std::vector<uint64_t>{24}));
}

TEST(CircleCover, NothingToServeNeedsNoCircle) {
  const CoverResult got = fewest_circles({{}, 2, 100});
  EXPECT_TRUE(got.proved);
  EXPECT_TRUE(got.covered);
  EXPECT_TRUE(got.circles.empty());
  EXPECT_EQ(got.lower_bound, 0u);
}

}  // namespace
