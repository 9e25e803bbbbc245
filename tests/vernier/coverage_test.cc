// The coverage test against the plain scan, and on plates too large for it.
#include "vernier/coverage.h"

#include <gtest/gtest.h>

#include "reference/plain_scan.h"
#include "vernier/hole_finder.h"
#include "vernier/hole_lattice.h"

namespace {

TEST(CoverageTest, FastTestRejectsAPairWithGapsBeyondItsLetterHoles) {
  EXPECT_EQ(check_coverage(2609, 979, 1567), 1);
  EXPECT_EQ(check_coverage(2609, 1041, 1732), 0);
}

TEST(CoverageTest, FastAndPlainAgreeOnEverySearchCandidate) {
  // Every candidate the search may test for small N, passing or failing.
  for (uint32_t n = 3; n <= 120; ++n) {
    for (uint64_t a = 2; a < n; ++a) {
      uint64_t b = uint64_t{n} * a / (n - a);
      if (b == a || n * a * b > 2'000'000) continue;
      ASSERT_EQ(check_coverage(n, a, b), check_coverage_plain(n, a, b))
          << "N=" << n << " A=" << a << " B=" << b;
    }
  }
}

// Plates of the letter-hole strategy, where the cursor carries no window and
// the nearest multiple is computed afresh, in 64 and in 128 bits: every
// division has a pair, and the letter holes in order agree.
TEST(CoverageTest, PlatesBeyondTheWindowArithmeticCoverTheTurn) {
  const struct {
    uint32_t n;
    uint64_t a, b;
  } plans[] = {{1000, 70000000, 70000001}, {100, 3000000000ULL, 3000000001ULL}};
  for (const auto& plan : plans) {
    const PlatePitches p = plate_pitches(plan.n, plan.a, plan.b);
    ASSERT_EQ(make_hole_lattice(p).strategy, FinderStrategy::LETTER_HOLES) << plan.n;
    for (uint64_t i = 1; i < plan.n; ++i) {
      ASSERT_TRUE(first_pair_by_letter_holes(p, division_angle(p, i)).has_value()) << i;
    }
    EXPECT_EQ(check_coverage(plan.n, plan.a, plan.b), 0) << plan.n;
  }
}

}  // namespace
