// The user's heads file: heads read from it, and a bad one refused with the
// line it goes wrong on.
#include "plates/input/heads_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "plates/input/head_text.h"

using plates::input::HeadsFile;
using plates::input::parse_heads_file;
using plates::input::plates_text;

namespace {

TEST(HeadsFile, ReadsAHeadAndRefusesWithTheLine) {
  const HeadsFile f = parse_heads_file(
      "# my heads\n"
      "[heads.shop-1]\n"
      "ratio = 40   # the worm\n"
      "plates = [[15, 16, 17], [21, 23, 27,]]\n"
      "gears = [24, 40, 24]\n"
      "\n"
      "[heads.table_60]\n"
      "ratio = 60\n"
      "train = false\n"
      "marks = 360\n"
      "lines = 10\n");
  ASSERT_TRUE(f.complaint.empty()) << f.complaint;
  ASSERT_EQ(f.heads.size(), 2u);
  EXPECT_EQ(f.heads[0].name, "shop-1");
  EXPECT_EQ(f.heads[0].ratio, 40u);
  EXPECT_EQ(plates_text(f.heads[0].plates), "15,16,17/21,23,27");
  EXPECT_EQ(f.heads[0].gears, (std::vector<uint64_t>{24, 24, 40}));
  EXPECT_TRUE(f.heads[0].takes_train);
  EXPECT_FALSE(f.heads[1].takes_train);
  EXPECT_TRUE(f.heads[1].plates.empty());
  EXPECT_EQ(f.heads[0].dial_marks, 0u);
  EXPECT_EQ(f.heads[1].dial_marks, 360u);
  EXPECT_EQ(f.heads[1].dial_lines, 10u);

  struct Bad {
    const char* text;
    size_t line;
  };
  for (const Bad& b :
       {Bad{"ratio = 40\n", 1}, Bad{"[heads.a]\nratio = 0\n", 2},
        Bad{"[heads.a]\nratio = 40\nratio = 40\n", 3}, Bad{"[heads.a]\n\n\nplates = [15, 16]\n", 4},
        Bad{"[heads.a]\nplates = [[15]]\n", 1},
        Bad{"[heads.a]\nratio = 40\n[heads.a]\nratio = 40\n", 3},
        Bad{"[heads.bs]\nratio = 40\n", 1}, Bad{"[heads.A]\n", 1}, Bad{"[head.a]\n", 1},
        Bad{"[heads.a]\nratio = 40\ncolour = red\n", 3},
        Bad{"[heads.a]\nratio = 40\ngears = [7]\n", 3},
        Bad{"[heads.a]\nratio = 40\ntrain = yes\n", 3},
        Bad{"[heads.a]\nratio = 40\nmarks = 1\n", 3},
        Bad{"[heads.a]\nratio = 40\nmarks = 240\nlines = 101\n", 4},
        Bad{"[heads.a]\nratio = 40\nlines = 6\n", 1},
        Bad{"[heads.a]\nratio = 40\nplates = [[15, 16], [17]\n", 3},
        Bad{"[heads.a]\nratio = 40\nplates = [[1001]]\n", 3}, Bad{"[heads.a]\nratio = 4\x01\n", 2},
        Bad{"[heads.a]\nratio = 99999999999999999999999\n", 2}, Bad{"[heads.a]\nratio\n", 2}}) {
    SCOPED_TRACE(b.text);
    const HeadsFile r = parse_heads_file(b.text);
    EXPECT_FALSE(r.complaint.empty());
    EXPECT_EQ(r.error_line, b.line);
    EXPECT_TRUE(r.heads.empty());
  }
}

}  // namespace
