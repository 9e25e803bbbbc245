// The fast hole finder against the plain scan: the same first pair, or none,
// at every division, for plans of every shape the program meets.
#include "vernier/hole_finder.h"

#include <gtest/gtest.h>

#include <random>

#include "reference/plain_scan.h"
#include "vernier/hole_lattice.h"

namespace {

// The plain scan costs up to (N + 1) * A * B rule evaluations per plan.
constexpr uint64_t kPlainScanBudget = 20'000'000;

void expect_same_pairs(uint32_t n, uint64_t a, uint64_t b) {
  const PlatePitches p = plate_pitches(n, a, b);
  const HoleLattice lattice = make_hole_lattice(p);
  DivisionCursor cursor = division_cursor(lattice, 0);
  for (uint64_t i = 0; i <= n; ++i, advance_cursor(cursor)) {
    auto fast = cursor_first_pair(division_cursor(lattice, i));
    ASSERT_EQ(cursor_first_pair(cursor), fast) << "cursor at division " << i;
    ASSERT_EQ(fast, first_aligned_pair_plain(p, i))
        << "N=" << n << " A=" << a << " B=" << b << " division " << i;
  }
}

TEST(HoleFinder, MatchesPlainScanOnKnownPlans) {
  expect_same_pairs(6, 2, 3);
  expect_same_pairs(12, 3, 4);
  expect_same_pairs(36, 9, 12);
  expect_same_pairs(66, 22, 33);  // the full-turn reset
  expect_same_pairs(360, 36, 40);
  expect_same_pairs(360, 19, 20);  // a plan with gaps
  expect_same_pairs(53, 51, 1351);
  expect_same_pairs(1000, 200, 250);
}

TEST(HoleFinder, MatchesPlainScanOnSearchCandidates) {
  // The pairs the search itself tries: B = floor(N*A / (N-A)).
  std::mt19937_64 rng(12345);
  for (int trial = 0; trial < 120; ++trial) {
    auto n = static_cast<uint32_t>(3 + rng() % 700);
    uint64_t a = 2 + rng() % (n - 2);
    uint64_t b = uint64_t{n} * a / (n - a);
    if (b == a || (n + 1) * a * b > kPlainScanBudget) continue;
    expect_same_pairs(n, a, b);
  }
}

TEST(HoleFinder, MatchesPlainScanOnStructuredPlans) {
  std::mt19937_64 rng(777);
  for (int trial = 0; trial < 160; ++trial) {
    auto n = static_cast<uint32_t>(2 + rng() % 3000);
    uint64_t a = 2 + rng() % 300;
    uint64_t b;
    switch (trial % 4) {
      case 0:  // B a multiple of A
        b = a * (1 + rng() % 5);
        break;
      case 1:  // A dividing N
        a = n % 7 == 0 ? 7 : (n % 3 == 0 ? 3 : 2);
        b = 2 + rng() % 2000;
        break;
      case 2:  // plates of a few thousand holes
        a = 2 + rng() % 40;
        b = 1000 + rng() % 3000;
        break;
      default:
        b = 2 + rng() % 600;
        break;
    }
    if ((n + 1) * a * b > kPlainScanBudget) continue;
    expect_same_pairs(n, a, b);
  }
}

TEST(HoleFinder, HugeNumberPlate) {
  // A number plate far finer than the tolerance: hole 0 of the letter plate
  // always finds a partner, and bisection must find its first one.
  const uint32_t n = 65536;
  const uint64_t a = 65535;
  const uint64_t b = 4294901760ULL;
  const PlatePitches p = plate_pitches(n, a, b);
  const HoleLattice lattice = make_hole_lattice(p);
  for (uint64_t i : {0ULL, 1ULL, 2ULL, 777ULL, 65535ULL, 65536ULL}) {
    auto pair = cursor_first_pair(division_cursor(lattice, i));
    ASSERT_TRUE(pair.has_value()) << i;
    EXPECT_EQ(pair->letter, 0u);
    const double theta = division_angle(p, i);
    EXPECT_TRUE(holes_aligned(p, theta, 0, pair->number));
    if (pair->number > 0) {
      EXPECT_FALSE(holes_aligned(p, theta, 0, pair->number - 1));
    }
  }
}

}  // namespace
