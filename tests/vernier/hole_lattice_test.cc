// The hole lattice: which strategy it picks for named plans, so that a change
// of threshold shows here instead of quietly leaving a strategy untested, and
// the pair it names as nearest to a division.
#include "vernier/hole_lattice.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct StrategyCase {
  const char* why;
  uint32_t n;
  uint64_t a;
  uint64_t b;
  FinderStrategy strategy;
};

void PrintTo(const StrategyCase& c, std::ostream* out) {
  *out << c.why << ": N=" << c.n << " A=" << c.a << " B=" << c.b;
}

class StrategyOfPlan : public testing::TestWithParam<StrategyCase> {};

TEST_P(StrategyOfPlan, IsTheOneTheTestsOfThatStrategyRelyOn) {
  const StrategyCase& c = GetParam();
  EXPECT_EQ(make_hole_lattice(plate_pitches(c.n, c.a, c.b)).strategy, c.strategy);
}

// The plans the tests of each strategy use: the default and the small
// plans of the plain-scan comparisons, the tables of the benchmarks, the
// progression plans of tests/vernier/huge_plan_test.cc, and plates too fine for the
// window arithmetic.
INSTANTIATE_TEST_SUITE_P(
    NamedPlans, StrategyOfPlan,
    testing::Values(
        StrategyCase{"the default plan", 360, 36, 40, FinderStrategy::WINDOW},
        StrategyCase{"plates with a common factor", 1000, 200, 250, FinderStrategy::WINDOW},
        StrategyCase{"the selected plan of 61010", 61010, 1328, 1357, FinderStrategy::WINDOW},
        StrategyCase{"the selected plan of 1296000", 1296000, 1342, 1343, FinderStrategy::WINDOW},
        StrategyCase{"tens of millions", 20000000, 4472, 4473, FinderStrategy::PROGRESSION},
        StrategyCase{"a prime N of millions", 12000007, 3465, 3466, FinderStrategy::PROGRESSION},
        StrategyCase{"the first candidate of the largest N", 4294967295U, 65536, 65537,
                     FinderStrategy::PROGRESSION},
        StrategyCase{"a number plate finer than the tolerance", 65536, 65535, 4294901760ULL,
                     FinderStrategy::PROGRESSION},
        StrategyCase{"a window of over 2^30 multiples", 1000, 70000000, 70000001,
                     FinderStrategy::LETTER_HOLES},
        StrategyCase{"L beyond 62 bits", 100, 3000000000ULL, 3000000001ULL,
                     FinderStrategy::LETTER_HOLES},
        StrategyCase{"the last candidate of the largest N", 4294967295U, 4294967294ULL,
                     4294967295ULL * 4294967294ULL, FinderStrategy::LETTER_HOLES}));

// Where multiples of 1/L lie far closer together than the tolerance, or
// every division falls on one, the pair of the nearest multiple is in line
// at every division, whether the cursor carries the window or not.
TEST(NearestPair, IsInLineWhereEveryDivisionHasAPairCloseBy) {
  const struct {
    uint32_t n;
    uint64_t a, b;
  } plans[] = {{360, 36, 40},
               {1296000, 1342, 1343},
               {20000000, 4472, 4473},
               {1000, 70000000, 70000001},
               {100, 3000000000ULL, 3000000001ULL}};
  for (const auto& plan : plans) {
    const PlatePitches p = plate_pitches(plan.n, plan.a, plan.b);
    const HoleLattice lattice = make_hole_lattice(p);
    DivisionCursor cursor = division_cursor(lattice, 0);
    for (uint64_t i = 0; i <= 360 && i <= plan.n; ++i, advance_cursor(cursor)) {
      const HolePair pair = nearest_pair(cursor);
      ASSERT_LT(pair.letter, plan.a) << plan.n << " " << i;
      ASSERT_LT(pair.number, plan.b) << plan.n << " " << i;
      EXPECT_TRUE(holes_aligned(p, cursor.angle, pair.letter, pair.number))
          << "N=" << plan.n << " A=" << plan.a << " division " << i;
    }
  }
}

}  // namespace
