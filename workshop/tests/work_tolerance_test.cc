// The tolerance at the work: reading it, and judging errors by it exactly.
#include "workshop/work_tolerance.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkTolerance, ReadsDecimalsExactly) {
  struct Case {
    const char* text;
    bool ok;
    // Terms are expected unreduced, the denominator being the power of ten of the decimals
    // written: "2.25" gives 225/100, not 9/4. Rejected texts leave both at 0, unread.
    uint64_t num, den;
  };
  // The accepted edges are 3600 itself and six decimals; 3600.1 and a seventh decimal are refused.
  const Case cases[] = {
      {"10", true, 10, 1},      {"0.5", true, 5, 10},
      {"2.25", true, 225, 100}, {"0", true, 0, 1},
      {".5", true, 5, 10},      {"5.", true, 5, 1},
      {"3600", true, 3600, 1},  {"0.000001", true, 1, 1000000},
      {"3600.1", false, 0, 0},  {"0.0000001", false, 0, 0},
      {"-1", false, 0, 0},      {"+1", false, 0, 0},
      {"1e1", false, 0, 0},     {"", false, 0, 0},
      {".", false, 0, 0},       {"1.2.3", false, 0, 0},
      {" 1", false, 0, 0},      {"99999999999999999999999", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto t = parse_arcseconds(c.text);
    // ASSERT rather than EXPECT: a mismatch ends the test before an empty result could be
    // dereferenced below.
    ASSERT_EQ(t.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(t->num, c.num) << c.text;
      EXPECT_EQ(t->den, c.den) << c.text;
    }
  }
}

TEST(WorkTolerance, WithinIsExactAtTheBoundary) {
  // 1/3240 crank turn on a 40:1 head is exactly 10 seconds at the work.
  EXPECT_TRUE(within_tolerance({1, 3240}, 40, {10, 1}));
  // A millionth of a second under the error is enough to fail it.
  EXPECT_FALSE(within_tolerance({1, 3240}, 40, {9999999, 1000000}));
  EXPECT_TRUE(within_tolerance({1, 3280}, 40, {10, 1}));
  EXPECT_TRUE(within_tolerance({0, 1}, 1, EXACT_ONLY));
  // With a zero tolerance even the tiniest nonzero error is out.
  EXPECT_FALSE(within_tolerance({1, 4000000000000000000ULL}, 1, EXACT_ONLY));
  // Half a crank turn over 2^51 or so: the largest terms the search forms.
  EXPECT_TRUE(within_tolerance({2000000000000000ULL, 4000000000000000ULL}, 10000, {3600, 1}));
  // Half a turn is 648000 seconds: 64.8 at ratio 10000, but 6480 at ratio 100, past 3600.
  EXPECT_FALSE(within_tolerance({2000000000000000ULL, 4000000000000000ULL}, 100, {3600, 1}));
}

TEST(WorkTolerance, ErrorsInHundredthsRoundUp) {
  EXPECT_EQ(work_error_centiarcsec({1, 3240}, 40), 1000u);
  EXPECT_EQ(work_error_centiarcsec({1, 3280}, 40), 988u);  // 9.878...
  EXPECT_EQ(work_error_centiarcsec({0, 1}, 40), 0u);
  // Trailing zeros and a bare point are dropped, while hundredths below ten keep their leading
  // zero.
  EXPECT_EQ(centiarcsec_text(988), "9.88");
  EXPECT_EQ(centiarcsec_text(1000), "10");
  EXPECT_EQ(centiarcsec_text(7), "0.07");
  EXPECT_EQ(centiarcsec_text(1230), "12.3");
}

}  // namespace
