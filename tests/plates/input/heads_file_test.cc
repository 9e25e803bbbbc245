// The user's heads file: heads read from any TOML that says them, and a bad
// one refused with the line it goes wrong on and the key.
#include "plates/input/heads_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plates/input/head_text.h"

using plates::input::parse_heads_file;
using plates::input::plates_text;

namespace {

// A file's heads, or its fault's field and words, as parse_heads_file gives
// them for a file named t.toml.
struct Parsed {
  std::vector<workshop::DividingHead> heads;
  std::string field;
  std::string complaint;
};
Parsed parse(std::string_view text) {
  const auto read = parse_heads_file(text, "t.toml");
  if (read) return {*read, "", ""};
  EXPECT_FALSE(read.fault().message.empty());
  return {{}, read.fault().field, read.fault().message};
}

TEST(HeadsFile, ReadsAHeadAndRefusesWithTheLine) {
  const Parsed f = parse(
      "# my heads\n"
      "[heads.shop-1]\n"
      "ratio = 40   # the worm\n"
      "plates = [[15, 16, 17], [21, 23, 27,]]\n"
      "gears = [24, 40, 24]\n"
      "\n"
      "[heads.table_60]\n"
      "ratio = 60\n"
      "train = false\n");
  ASSERT_TRUE(f.complaint.empty()) << f.complaint;
  ASSERT_EQ(f.heads.size(), 2u);
  EXPECT_EQ(f.heads[0].name, "shop-1");
  EXPECT_EQ(f.heads[0].ratio, 40u);
  EXPECT_EQ(plates_text(f.heads[0].plates), "15,16,17/21,23,27");
  EXPECT_EQ(f.heads[0].gears, (std::vector<uint64_t>{24, 24, 40}));
  EXPECT_TRUE(f.heads[0].takes_train);
  EXPECT_FALSE(f.heads[1].takes_train);
  EXPECT_TRUE(f.heads[1].plates.empty());
  EXPECT_FALSE(f.heads[0].dial_marks.has_value());

  struct Bad {
    const char* text;
    size_t line;
    const char* complaint;
  };
  const std::string plates =
      "must be a list of up to 8 plates, each a list of 1 to 32 circles of 2 to 1000 holes, as "
      "[[15, 16], [21]]";
  const char* const BEYOND_ASCII =
      "a character beyond ASCII outside a string or a comment, where TOML allows none";
  for (const Bad& b :
       {Bad{"ratio = 40\n", 1, "ratio: unknown key; the file holds heads, as [heads.NAME]"},
        Bad{"[heads.a]\nratio = 0\n", 2, "heads.a.ratio: must be a whole number from 1 to 10000"},
        // Text that is not TOML, named by the key on or above its line.
        Bad{"[heads.a]\nratio = 40\nratio = 40\n", 3,
            "heads.a.ratio: not TOML: Error while parsing key-value pair: cannot redefine "
            "existing integer 'ratio'"},
        Bad{"[heads.a]\n\n\nplates = [15, 16]\n", 4, nullptr},
        Bad{"[heads.a]\nplates = [[15]]\n", 1, "heads.a: no ratio; every head has one"},
        Bad{"[heads.a]\nratio = 40\n[heads.a]\nratio = 40\n", 3, nullptr},
        Bad{"[heads.bs]\nratio = 40\n", 1, "heads.bs: that is the name of a head built in"},
        Bad{"[heads.A]\n", 1, "heads.A: a head's name is 1 to 32 of a-z, 0-9, - and _"},
        Bad{"[head.a]\n", 1, "head: unknown key; the file holds heads, as [heads.NAME]"},
        Bad{"[heads.a]\nratio = 40\ncolour = \"red\"\n", 3,
            "heads.a.colour: unknown key; a head has ratio, plates, gears, train, idlers, "
            "marks, lines and description"},
        Bad{"[heads.a]\nratio = 40\ngears = [7]\n", 3,
            "heads.a.gears: must be a list of up to 32 gears of 8 to 1000 teeth, as [24, 24, "
            "28]"},
        Bad{"[heads.a]\nratio = 40\ntrain = \"yes\"\n", 3, "heads.a.train: must be true or false"},
        Bad{"[heads.a]\nratio = 40\nplates = [[15, 16], [17]\n", 3, nullptr},
        Bad{"[heads.a]\nratio = 40\nplates = [[1001]]\n", 3, nullptr},
        // The element's own line, in an array over several lines.
        Bad{"[heads.a]\nratio = 40\nplates = [\n  [15, 16],\n  [17, 1],\n]\n", 5, nullptr},
        Bad{"[heads.a]\nratio = 40\nplates = [[2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
            "15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, "
            "34]]\n",
            3, nullptr},
        Bad{"[heads.a]\nratio = 4\x01\n", 2, "a control character"},
        Bad{"[heads.a]\nratio = \xff\n", 2, "bytes that are not UTF-8"},
        // Beyond ASCII outside a string or a comment, which the TOML reader
        // would meet with undefined behaviour; within them it is text.
        Bad{"[heads.a]\nratio = 40 \xc3\xa9\n", 2, BEYOND_ASCII},
        Bad{"[heads.\xcf\xb2]\n", 1, BEYOND_ASCII},
        // Not TOML, with a character beyond ASCII where the reader looks
        // ahead from the bad value.
        Bad{"[heads.a]\nratio = 40\"\"\"\xc3\xa9\"\"\"\n", 2, nullptr},
        Bad{"[heads.a]\nratio = 40\nd = \"\"\"x\"\"\"\" \xc3\xa9\n", 3, BEYOND_ASCII},
        Bad{"[heads.a]\nratio = 40\nd = \"x\\\\\" \xc3\xa9\"\n", 3, BEYOND_ASCII},
        Bad{"[heads.a]\nratio = 99999999999999999999999\n", 2, nullptr},
        Bad{"[heads.a]\nratio = 90.5\n", 2,
            "heads.a.ratio: must be a whole number from 1 to 10000"},
        Bad{"[heads.a]\nratio = 40.000000000000000001\n", 2, nullptr},
        Bad{"[heads.a]\nratio = 1e300\n", 2, nullptr}, Bad{"[heads.a]\nratio = inf\n", 2, nullptr},
        Bad{"[heads.a]\nratio = -40\n", 2, nullptr},
        Bad{"[heads.a]\nratio = 40\nmarks = 0\n", 3,
            "heads.a.marks: must be the dial's marks a turn, a whole number from 1 to 100000"},
        Bad{"[heads.a]\nratio = 40\nlines = 10\n", 3,
            "heads.a.lines: a vernier splits a mark of the dial: give marks too"},
        Bad{"[heads.a]\nratio = 40\ndescription = 3\n", 3, nullptr},
        Bad{"[heads.a]\nratio = 40\n[heads.a.more]\nratio = 2\n", 3, nullptr},
        Bad{"heads = 3\n", 1, "heads: must be tables, as [heads.NAME]"},
        Bad{"[heads.a]\nratio\n", 2, nullptr}}) {
    SCOPED_TRACE(b.text);
    const Parsed r = parse(b.text);
    EXPECT_FALSE(r.complaint.empty());
    // The file's name and the line, where the commands say the fault.
    EXPECT_EQ(r.field, b.line == 0 ? "t.toml" : "t.toml:" + std::to_string(b.line)) << r.complaint;
    if (b.complaint != nullptr) {
      EXPECT_EQ(r.complaint, b.complaint);
    } else if (r.complaint.rfind("heads.a.plates: must", 0) == 0) {
      EXPECT_EQ(r.complaint, "heads.a.plates: " + plates);
    }
    EXPECT_TRUE(r.heads.empty());
  }
}

// What a strict subset of TOML refused is TOML all the same: arrays over
// several lines, a description, a whole number written as a float, inline
// tables and dotted keys, and the dial's marks and lines.
TEST(HeadsFile, ReadsAllOfToml) {
  const Parsed f = parse(
      "[heads.rotary]\n"
      "description = \"\"\"the rotary table,\n"
      "bought in 1987, 90 \xe2\x82\xac\"\"\"\n"
      "ratio = 90.0\n"
      "plates = [\n"
      "  [15, 16, 17],  # the first plate, \xc3\xa0 gauche\n"
      "  [21, 23, 27],\n"
      "]\n"
      "marks = 100\n"
      "lines = 10\n"
      "\n"
      "[heads]\n"
      "hex = { ratio = 0x28, gears = [2_4, 4.8e1, 24], idlers = 2 }\n"
      "'dotted'.ratio = 1_2e1\n"
      "dotted.train = true\n");
  ASSERT_TRUE(f.complaint.empty()) << f.field << ": " << f.complaint;
  ASSERT_EQ(f.heads.size(), 3u);
  EXPECT_EQ(f.heads[0].name, "rotary");
  EXPECT_EQ(f.heads[0].ratio, 90u);
  EXPECT_EQ(plates_text(f.heads[0].plates), "15,16,17/21,23,27");
  EXPECT_EQ(f.heads[0].dial_marks, 100u);
  EXPECT_EQ(f.heads[0].dial_lines, 10u);
  EXPECT_EQ(f.heads[1].name, "hex");
  EXPECT_EQ(f.heads[1].ratio, 40u);
  EXPECT_EQ(f.heads[1].gears, (std::vector<uint64_t>{24, 24, 48}));
  EXPECT_EQ(f.heads[1].simple_with_idlers, 2u);
  EXPECT_TRUE(f.heads[1].takes_train);
  EXPECT_EQ(f.heads[2].name, "dotted");
  EXPECT_EQ(f.heads[2].ratio, 120u);
  EXPECT_TRUE(f.heads[2].takes_train);
  EXPECT_FALSE(f.heads[2].dial_marks.has_value());
}

}  // namespace
