// The --have list of simple indexing's circles, read.
#include "plates/input/circles_text.h"

#include <gtest/gtest.h>

#include "workshop/index_circles.h"

using plates::input::parse_index_circles;

namespace {

// Numbers and named sets may share one list, and the result comes back ascending with each circle
// once, so 24,18,24 reads as 18, 24.
TEST(CirclesText, ReadsTheList) {
  EXPECT_EQ(parse_index_circles("none").value(), std::vector<uint64_t>{});
  EXPECT_EQ(parse_index_circles("24,18,24").value(), (std::vector<uint64_t>{18, 24}));
  EXPECT_EQ(parse_index_circles("bs").value(), workshop::BROWN_SHARPE_CIRCLES);
  EXPECT_EQ(parse_index_circles("cincinnati,100").value().back(), 100u);
  EXPECT_EQ(parse_index_circles("bs,cincinnati").value(), workshop::default_index_circles());
  // Names are matched in lower case, a trailing space is not trimmed, and none has to stand alone.
  for (const char* bad :
       {"", ",", "18,", "x", "1", "0", "100001", "18;20", "none,18", "-5", "18 ", "BS"}) {
    const auto list = parse_index_circles(bad);
    ASSERT_FALSE(list) << bad;
    EXPECT_EQ(list.fault().field, "have");
    // rfind from position 0 matches only at the start, so the message must open with the option
    // and the text as typed.
    EXPECT_EQ(list.fault().message.rfind("--have " + std::string(bad) + ": ", 0), 0u) << bad;
  }
}

}  // namespace
