// Simple indexing on owned circles.
#include "workshop/index_circles.h"

#include <gtest/gtest.h>

namespace {

TEST(IndexCircles, TheSmallestCircleThatServes) {
  const std::vector<uint64_t> circles = workshop::default_index_circles();
  // 360 on a 40:1 head: 1/9 turn, 2 holes of the 18-hole circle.
  auto s = simple_indexing(workshop::crank_steps(360, 40), circles);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->circle, 18u);
  EXPECT_EQ(s->turns, 0u);
  EXPECT_EQ(s->holes, 2u);
  // 7 on a 40:1 head: 5 turns and 5 holes of 7, 15 of the 21-hole circle.
  s = simple_indexing(workshop::crank_steps(7, 40), circles);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->circle, 21u);
  EXPECT_EQ(s->turns, 5u);
  EXPECT_EQ(s->holes, 15u);
  // Whole turns only: any circle, no holes.
  s = simple_indexing(workshop::crank_steps(20, 40), circles);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->turns, 2u);
  EXPECT_EQ(s->holes, 0u);
  EXPECT_FALSE(simple_indexing(workshop::crank_steps(127, 40), circles));
  EXPECT_FALSE(simple_indexing(workshop::crank_steps(360, 40), {}));
}

}  // namespace
