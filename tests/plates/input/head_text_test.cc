// The --have list of a head's plates and the --gears list, read or refused,
// and written back in the forms they are read in.
#include "plates/input/head_text.h"

#include <gtest/gtest.h>

#include <vector>

using plates::input::parse_gear_list;
using plates::input::parse_plate_groups;
using plates::input::plates_text;

namespace {

// A slash parts plates and a comma parts the circles of one plate; plates_text writes the same
// form back.
TEST(HeadText, PlatesAndGears) {
  EXPECT_EQ(plates_text(parse_plate_groups("15,16,17/21,23,27").value()), "15,16,17/21,23,27");
  EXPECT_EQ(parse_plate_groups("bs").value().size(), 3u);
  EXPECT_EQ(parse_plate_groups("bs/cincinnati").value().size(), 4u);
  // Between two named sets a comma joins their plates just as a slash does, giving 3 + 1 = 4
  // either way.
  EXPECT_EQ(parse_plate_groups("bs,cincinnati").value().size(), 4u);
  EXPECT_EQ(plates_text(parse_plate_groups("cincinnati/17,19").value()).substr(0, 6), "24,25,");
  EXPECT_TRUE(parse_plate_groups("none").value().empty());
  // A name can't share a comma list with bare circles, so bs,17 is refused while cincinnati/17,19
  // above is read. 1 and 1001 fall just outside the 2 to 1000 holes a circle may have.
  for (const char* bad : {"bs,17", "", "15,,16", "15/", "/15", "15,16/x", "1", "1001", "none/15"}) {
    const auto read = parse_plate_groups(bad);
    ASSERT_FALSE(read) << bad;
    EXPECT_EQ(read.fault().field, "have");
    EXPECT_EQ(read.fault().message.rfind("--have " + std::string(bad) + ": ", 0), 0u) << bad;
  }
  // Gears are sorted but repeats are kept, since two gears of 24 teeth are two separate gears.
  EXPECT_EQ(parse_gear_list("40,24,24").value(), (std::vector<uint64_t>{24, 24, 40}));
  EXPECT_TRUE(parse_gear_list("none").value().empty());
  // 7 and 1001 lie just outside the range of teeth taken.
  for (const char* bad : {"", "24,", "7", "1001", "24;40"}) {
    const auto read = parse_gear_list(bad);
    ASSERT_FALSE(read) << bad;
    EXPECT_EQ(read.fault().field, "gears");
    EXPECT_EQ(read.fault().message.rfind("--gears " + std::string(bad) + ": ", 0), 0u) << bad;
  }
}

}  // namespace
