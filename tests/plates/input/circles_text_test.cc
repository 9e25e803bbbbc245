// The --have list of simple indexing's circles, read.
#include "plates/input/circles_text.h"

#include <gtest/gtest.h>

#include "workshop/index_circles.h"

using plates::input::CircleList;
using plates::input::parse_index_circles;

namespace {

TEST(CirclesText, ReadsTheList) {
  EXPECT_EQ(parse_index_circles("none").circles, std::vector<uint64_t>{});
  EXPECT_EQ(parse_index_circles("24,18,24").circles, (std::vector<uint64_t>{18, 24}));
  EXPECT_EQ(parse_index_circles("bs").circles, workshop::BROWN_SHARPE_CIRCLES);
  EXPECT_EQ(parse_index_circles("cincinnati,100").circles.back(), 100u);
  EXPECT_EQ(parse_index_circles("bs,cincinnati").circles, workshop::default_index_circles());
  for (const char* bad :
       {"", ",", "18,", "x", "1", "0", "100001", "18;20", "none,18", "-5", "18 ", "BS"}) {
    const CircleList list = parse_index_circles(bad);
    EXPECT_FALSE(list.complaint.empty()) << bad;
    EXPECT_TRUE(list.circles.empty()) << bad;
  }
}

}  // namespace
