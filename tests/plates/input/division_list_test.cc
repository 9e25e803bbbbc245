// The chart's lists of divisions and angles as the user types them.
#include "plates/input/division_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plates::input::parse_angle_list;
using plates::input::parse_division_list;

namespace {

// Single counts and ranges are merged into one ascending list: in 127,2-4,3 the 3 already lies in
// 2-4 and appears once. A range may begin and end on the same number, and 4294967295 is the
// largest count taken.
TEST(DivisionList, ReadsCountsAndRangesAscendingEachOnce) {
  const struct {
    const char* text;
    std::vector<uint64_t> divisions;
  } cases[] = {
      {"2-5", {2, 3, 4, 5}}, {"127,2-4,3", {2, 3, 4, 127}}, {"360", {360}},
      {"7-7", {7}},          {"4294967295", {4294967295u}},
  };
  for (const auto& c : cases) {
    const auto list = parse_division_list("--divisions", c.text);
    ASSERT_TRUE(list) << c.text << ": " << list.fault().message;
    EXPECT_EQ(*list, c.divisions) << c.text;
  }
}

TEST(DivisionList, RefusesWhatIsNoListOfN) {
  // Where a complaint starts with the option, it gives the whole text and then the item at fault,
  // with an empty item shown as "". The range 2-200001 has both ends in bounds but holds 200000
  // divisions, over the limit of 100000.
  const struct {
    const char* text;
    const char* complaint;
  } cases[] = {
      {"", "--divisions \"\": \"\": each N must be a whole number from 2 to 4294967295"},
      {"1-5", "--divisions 1-5: 1-5: each N"},
      {"2,,3", "--divisions 2,,3: \"\": each N"},
      {"5-2", "--divisions 5-2: 5-2: the range runs downwards"},
      {"2-x", "--divisions 2-x: 2-x: each N"},
      {"2-4294967296", "each N must be"},
      {"2-200001", "more than 100000 divisions"},
      {"2-3-4", "each N must be"},
  };
  for (const auto& c : cases) {
    const auto list = parse_division_list("--divisions", c.text);
    ASSERT_FALSE(list) << c.text;
    // The field is the option's name without its dashes, while the message keeps them.
    EXPECT_EQ(list.fault().field, "divisions");
    EXPECT_NE(list.fault().message.find(c.complaint), std::string::npos)
        << c.text << ": " << list.fault().message;
  }
}

// Unlike divisions, angles are not sorted: 37d30m stays ahead of the smaller 7.5, and texts holds
// each angle as typed at the same index.
TEST(AngleList, ReadsEachAngleInTheOrderGiven) {
  const auto read = parse_angle_list("--angles", "37d30m,7.5");
  ASSERT_TRUE(read) << read.fault().message;
  const plates::input::AngleList& list = *read;
  ASSERT_EQ(list.angles.size(), 2u);
  EXPECT_EQ(list.angles[0].positions, 48u);  // 37.5 degrees: 48 positions in 5 laps
  EXPECT_EQ(list.angles[0].laps, 5u);
  // 7.5 / 360 is 1/48, so the same 48 positions are reached in one lap.
  EXPECT_EQ(list.angles[1].positions, 48u);
  EXPECT_EQ(list.angles[1].laps, 1u);
  EXPECT_EQ(list.texts, (std::vector<std::string>{"37d30m", "7.5"}));
  // The angle's fault, said of the list's option.
  const auto bad = parse_angle_list("--angles", "7.5,0");
  // One bad angle refuses the whole list, though 7.5 before it is good.
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.fault().field, "angles");
  EXPECT_EQ(bad.fault().message,
            "--angles 0: the angle must be more than 0 and less than 360 degrees");
}

}  // namespace
