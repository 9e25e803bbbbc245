// The tolerance as typed, read into the exact fraction the core decides with,
// and hundredths of a second written back.
#include "plates/units/tolerance_text.h"

#include <gtest/gtest.h>

using plates::units::centiarcsec_text;
using plates::units::parse_arcseconds;

namespace {

TEST(ToleranceText, ReadsDecimalsExactly) {
  struct Case {
    const char* text;
    bool ok;
    uint64_t num, den;
  };
  // Both 0 and 3600 are allowed. A point may lack digits on one side but not on both, and a
  // seventh decimal is refused.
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
    ASSERT_EQ(t.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(t->num, c.num) << c.text;
      EXPECT_EQ(t->den, c.den) << c.text;
    }
  }
}

// Zeros at the end go, so 1230 gives 12.3, but 7 keeps its inner zero as 0.07.
TEST(ToleranceText, HundredthsAsText) {
  EXPECT_EQ(centiarcsec_text(988), "9.88");
  EXPECT_EQ(centiarcsec_text(1000), "10");
  EXPECT_EQ(centiarcsec_text(7), "0.07");
  EXPECT_EQ(centiarcsec_text(1230), "12.3");
}

}  // namespace
