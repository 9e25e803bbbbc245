// The alignment rule and the coverage test, on the cases where the floating
// point steps decide: exact folds, the full-turn reset, strict tolerances.
#include "table/alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "reference/plain_scan.h"
#include "vernier/coverage.h"

namespace {

struct CoverageCase {
  uint32_t n;
  uint64_t a;
  uint64_t b;
  uint8_t fails;
};

// Without this the parameter is printed as its bytes, padding included,
// which was never written.
void PrintTo(const CoverageCase& c, std::ostream* out) {
  *out << "N=" << c.n << " A=" << c.a << " B=" << c.b << " fails=" << int{c.fails};
}

class CoverageExample : public testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageExample, PlainAndFastAgree) {
  const CoverageCase& c = GetParam();
  EXPECT_EQ(check_coverage_plain(c.n, c.a, c.b), c.fails);
  EXPECT_EQ(check_coverage(c.n, c.a, c.b), c.fails);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, CoverageExample,
                         testing::Values(CoverageCase{6, 2, 3, 0}, CoverageCase{12, 3, 4, 0},
                                         CoverageCase{36, 6, 7, 1}, CoverageCase{36, 7, 8, 1},
                                         CoverageCase{36, 8, 10, 1}, CoverageCase{36, 9, 12, 0},
                                         CoverageCase{360, 19, 20, 1}, CoverageCase{360, 36, 40, 0},
                                         CoverageCase{53, 51, 1351, 1}),
                         [](const testing::TestParamInfo<CoverageCase>& param_info) {
                           const CoverageCase& c = param_info.param;
                           std::string name = "N";
                           name += std::to_string(c.n);
                           name += "_A";
                           name += std::to_string(c.a);
                           name += "_B";
                           name += std::to_string(c.b);
                           return name;
                         });

TEST(AlignmentRule, FullTurnFoldsToHoleZero) {
  // N = 6, A = 2, B = 3 at division 2: 240 + 120 is exactly 360.
  PlatePitches p = plate_pitches(6, 2, 3);
  double theta = division_angle(p, 2);
  EXPECT_EQ(theta, 120.0);
  EXPECT_EQ(shifted_number_hole_angle(p, 2, theta), 360.0);
  EXPECT_TRUE(holes_aligned(p, theta, 0, 2));
  EXPECT_FALSE(holes_aligned(p, theta, 1, 2));
}

TEST(AlignmentRule, HairBelowFullTurnResetsToZero) {
  // N = 66, A = 22, B = 33, division 20, number hole 23: the sum rounds to
  // just below 360, which the fold misses and the reset catches.
  PlatePitches p = plate_pitches(66, 22, 33);
  double theta = division_angle(p, 20);
  double t = shifted_number_hole_angle(p, 23, theta);
  EXPECT_LT(t, 360.0);
  EXPECT_EQ(t, 359.99999999999994);
  EXPECT_TRUE(holes_aligned(p, theta, 0, 23));
  EXPECT_EQ(first_aligned_pair_plain(p, 20), (HolePair{0, 23}));
}

TEST(AlignmentRule, ToleranceIsStrict) {
  // A number plate that does not move lets theta alone set the difference.
  PlatePitches p{2, 2, 2, 180.0, 180.0, 0.0};
  EXPECT_FALSE(holes_aligned(p, ALIGNMENT_TOLERANCE, 0, 0));
  EXPECT_TRUE(holes_aligned(p, std::nextafter(ALIGNMENT_TOLERANCE, 0.0), 0, 0));
  EXPECT_FALSE(holes_aligned(p, 180.0 + ALIGNMENT_TOLERANCE, 1, 0));
  EXPECT_TRUE(holes_aligned(p, std::nextafter(180.0 + ALIGNMENT_TOLERANCE, 0.0), 1, 0));
  // Within the tolerance below a full turn the reset applies, outside it not.
  EXPECT_TRUE(holes_aligned(p, 360.0 - 0.99e-4, 0, 0));
  EXPECT_FALSE(holes_aligned(p, 360.0 - 1.01e-4, 0, 0));
}

TEST(AlignmentRule, ExactVernierLinesUpHoleIWithHoleI) {
  PlatePitches p = plate_pitches(360, 36, 40);
  for (uint64_t i = 0; i < 36; ++i) {
    auto pair = first_aligned_pair_plain(p, i);
    ASSERT_TRUE(pair.has_value()) << i;
    EXPECT_TRUE(holes_aligned(p, division_angle(p, i), i, i)) << i;
  }
}

TEST(CoverageTest, EveryDivisionCountsNotOnlyTheFirstA) {
  // (2609, 979, 1567) covers divisions 1 to 979, but division 1112 has no pair
  // in line, so the plan would leave holes in its table.
  PlatePitches p = plate_pitches(2609, 979, 1567);
  EXPECT_FALSE(first_aligned_pair_plain(p, 1112).has_value());
  EXPECT_TRUE(first_aligned_pair_plain(p, 979).has_value());
}

}  // namespace
