// The --have list of a head's plates and the --gears list, read or refused,
// and written back in the forms they are read in.
#include "plates/input/head_text.h"

#include <gtest/gtest.h>

#include <vector>

using plates::input::parse_gear_list;
using plates::input::parse_plate_groups;
using plates::input::plates_text;

namespace {

TEST(HeadText, PlatesAndGears) {
  EXPECT_EQ(plates_text(parse_plate_groups("15,16,17/21,23,27").plates), "15,16,17/21,23,27");
  EXPECT_EQ(parse_plate_groups("bs").plates.size(), 3u);
  EXPECT_EQ(parse_plate_groups("bs/cincinnati").plates.size(), 4u);
  EXPECT_EQ(parse_plate_groups("bs,cincinnati").plates.size(), 4u);
  EXPECT_EQ(plates_text(parse_plate_groups("cincinnati/17,19").plates).substr(0, 6), "24,25,");
  EXPECT_FALSE(parse_plate_groups("bs,17").complaint.empty());
  EXPECT_TRUE(parse_plate_groups("none").plates.empty());
  for (const char* bad : {"", "15,,16", "15/", "/15", "15,16/x", "1", "1001", "none/15"}) {
    EXPECT_FALSE(parse_plate_groups(bad).complaint.empty()) << bad;
  }
  EXPECT_EQ(parse_gear_list("40,24,24").gears, (std::vector<uint64_t>{24, 24, 40}));
  EXPECT_TRUE(parse_gear_list("none").gears.empty());
  for (const char* bad : {"", "24,", "7", "1001", "24;40"}) {
    EXPECT_FALSE(parse_gear_list(bad).complaint.empty()) << bad;
  }
}

}  // namespace
