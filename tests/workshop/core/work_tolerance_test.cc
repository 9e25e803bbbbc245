// The tolerance at the work: judging errors by it exactly.
#include "workshop/work_tolerance.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkTolerance, WithinIsExactAtTheBoundary) {
  // 1/3240 crank turn on a 40:1 head is exactly 10 seconds at the work.
  EXPECT_TRUE(workshop::within_tolerance({1, 3240}, 40, {10, 1}));
  EXPECT_FALSE(workshop::within_tolerance({1, 3240}, 40, {9999999, 1000000}));
  EXPECT_TRUE(workshop::within_tolerance({1, 3280}, 40, {10, 1}));
  EXPECT_TRUE(within_tolerance({0, 1}, 1, workshop::EXACT_ONLY));
  EXPECT_FALSE(within_tolerance({1, 4000000000000000000ULL}, 1, workshop::EXACT_ONLY));
  // Half a crank turn over 2^51 or so: the largest terms the search forms.
  EXPECT_TRUE(
      workshop::within_tolerance({2000000000000000ULL, 4000000000000000ULL}, 10000, {3600, 1}));
  EXPECT_FALSE(
      workshop::within_tolerance({2000000000000000ULL, 4000000000000000ULL}, 100, {3600, 1}));
}

TEST(WorkTolerance, ErrorsInHundredthsRoundUp) {
  EXPECT_EQ(workshop::work_error_centiarcsec({1, 3240}, 40), 1000u);
  EXPECT_EQ(workshop::work_error_centiarcsec({1, 3280}, 40), 988u);  // 9.878...
  EXPECT_EQ(workshop::work_error_centiarcsec({0, 1}, 40), 0u);
}

}  // namespace
