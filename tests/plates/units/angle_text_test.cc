// The angle of --angle as typed, read into its exact step or refused, and
// the step written back in the forms it is read in.
#include "plates/units/angle_text.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

using plates::units::angle_arcsec_text;
using plates::units::angle_dms_text;
using plates::units::parse_angle;

namespace {

// An accepted angle comes back as laps/positions, the fraction of a whole turn in lowest terms:
// 37.5 degrees is 37.5/360 = 5/48, and 7d20m15s is 26415 of 1296000 seconds, which divides by 45
// to 587/28800.
TEST(AngleText, ReadsAndRefuses) {
  struct Case {
    const char* text;
    uint64_t positions, laps;  // 0: refused
  };
  // The range is open at both ends, so 0 and 360 are refused. Parts run from degrees down, each at
  // most once and with its unit, and only the last may carry a fraction. 0.0000001 would be
  // 1/3600000000, still under the limit passed below, so the limit is not what refuses it.
  for (const Case& c : {Case{"37.5", 48, 5},
                        Case{"37d30m", 48, 5},
                        Case{"7d20m15s", 28800, 587},
                        Case{"90m", 240, 1},
                        Case{"15s", 86400, 1},
                        Case{"0.5s", 2592000, 1},
                        Case{"359d59m59s", 1296000, 1295999},
                        Case{"0", 0, 0},
                        Case{"360", 0, 0},
                        Case{"400", 0, 0},
                        Case{"", 0, 0},
                        Case{"d", 0, 0},
                        Case{"37.", 0, 0},
                        Case{"30m1d", 0, 0},
                        Case{"1d60m", 0, 0},
                        Case{"1.5d30m", 0, 0},
                        Case{"-5", 0, 0},
                        Case{"1e2", 0, 0},
                        Case{"37d30", 0, 0},
                        Case{"0.0000001", 0, 0},
                        Case{"1d1d", 0, 0}}) {
    SCOPED_TRACE(c.text);
    const auto r = parse_angle(c.text, 4294967295u);
    if (c.positions == 0) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.fault().field, "angle");
      // rfind from position 0 matches only at the start, so the message must open with the text as
      // typed.
      EXPECT_EQ(r.fault().message.rfind("--angle " + std::string(c.text) + ": ", 0), 0u);
      continue;
    }
    ASSERT_TRUE(r) << r.fault().message;
    EXPECT_EQ(r->positions, c.positions);
    EXPECT_EQ(r->laps, c.laps);
    EXPECT_EQ(std::gcd(r->laps, r->positions), 1u);
  }
  // The seconds are worked back from the reduced fraction 105661/5184000, quarter second included.
  EXPECT_EQ(angle_arcsec_text(*parse_angle("7d20m15.25s", 4294967295u)), "26415.25");
  // Too many positions for the limit given.
  EXPECT_FALSE(parse_angle("0.000001", 1000000));
}

TEST(AngleText, WrittenBackAsRead) {
  // Zero parts at the end are dropped, as in 90d, while those in front are kept, as in 0d0m15s.
  for (const auto& [in, out] :
       std::vector<std::pair<const char*, const char*>>{{"37.5", "37d30m"},
                                                        {"7d20m15s", "7d20m15s"},
                                                        {"90", "90d"},
                                                        {"0.0001", "0d0m0.36s"},
                                                        {"15s", "0d0m15s"},
                                                        {"1d0m0.5s", "1d0m0.5s"}}) {
    EXPECT_EQ(angle_dms_text(*parse_angle(in, 4294967295u)), out) << in;
  }
}

}  // namespace
