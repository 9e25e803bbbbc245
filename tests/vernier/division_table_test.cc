// The division table: hole labels, the rows a pair of plates gives, and the
// real program when VERNIER.OUT cannot be created or written.
#include "vernier/division_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "reference/row_text.h"
#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"
#include "vernier/hole_finder.h"

namespace fs = std::filesystem;

namespace {

std::string label(uint64_t j, uint64_t k) {
  std::string text = "stale text from an earlier label";
  build_hole_label(j, k, text);
  return text;
}

TEST(HoleLabel, LetterThenOneApostrophePerCycleThenNumber) {
  EXPECT_EQ(label(0, 0), "A1");
  EXPECT_EQ(label(1, 1), "B2");
  EXPECT_EQ(label(25, 9), "Z10");
  EXPECT_EQ(label(26, 0), "a1");
  EXPECT_EQ(label(51, 52), "z53");
  EXPECT_EQ(label(52, 53), "A'54");
  EXPECT_EQ(label(105, 0), "B''1");
  EXPECT_EQ(label(321, 517), "J''''''518");
  EXPECT_EQ(label(52 * 12 + 2, 998), "C''''''''''''999");  // longer than the column
}

// A table written to a file in memory, cut into its rows.
struct WrittenRows {
  bool ok = false;
  std::vector<std::string> lines;
  std::map<uint64_t, std::string> by_division;  // the row text after the number
  std::vector<uint8_t> letter_used, number_used;
};

WrittenRows write_rows(uint32_t n, uint64_t a, uint64_t b) {
  WrittenRows rows;
  FILE* out = tmpfile();
  rows.ok = write_division_rows(out, plate_pitches(n, a, b), cursor_first_pair, rows.letter_used,
                                rows.number_used);
  rewind(out);
  char buffer[256];
  while (fgets(buffer, sizeof buffer, out)) {
    std::string line = buffer;
    rows.lines.push_back(line);
    rows.by_division[std::stoull(line.substr(0, 8))] = line.substr(8);
  }
  fclose(out);
  return rows;
}

uint64_t used(const std::vector<uint8_t>& record) {
  return std::accumulate(record.begin(), record.end(), uint64_t{0});
}

TEST(DivisionRows, RowFormat) {
  WrittenRows rows = write_rows(6, 2, 3);
  ASSERT_TRUE(rows.ok);
  EXPECT_EQ(rows.lines, (std::vector<std::string>{
                            "       0      0.0000              A1\n",
                            "       1     60.0000              B2\n",
                            "       2    120.0000              A3\n",
                            "       3    180.0000              B1\n",
                            "       4    240.0000              A2\n",
                            "       5    300.0000              B3\n",
                            "       6    360.0000              A1\n",
                        }));
}

TEST(DivisionRows, TwelveDivisions) {
  WrittenRows rows = write_rows(12, 3, 4);
  std::vector<std::string> labels;
  for (const auto& [division, text] : rows.by_division) labels.push_back(text.substr(14, 14));
  std::vector<std::string> expected;
  for (const char* l :
       {"A1", "B2", "C3", "A4", "B1", "C2", "A3", "B4", "C1", "A2", "B3", "C4", "A1"})
    expected.push_back(std::string(14 - strlen(l), ' ') + l);
  EXPECT_EQ(rows.lines.size(), 13u);
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(used(rows.letter_used), 3u);
  EXPECT_EQ(used(rows.number_used), 4u);
}

// Rows of the tables that users meet most, each row as "  angle  label".
TEST(DivisionRows, KnownRowsAndTotals) {
  struct Case {
    uint32_t n;
    uint64_t a, b;
    size_t rows;
    std::map<uint64_t, std::string> known;
    uint64_t letter_total, number_total;
  };
  const Case cases[] = {
      {36,
       9,
       12,
       37,
       {{3, "     30.0000             A12\n"},
        {9, "     90.0000             A10\n"},
        {36, "    360.0000              A1\n"}},
       3,
       12},
      {360,
       36,
       40,
       361,
       {{9, "      9.0000             A40\n"},
        {10, "     10.0000              B1\n"},
        {359, "    359.0000             I10\n"},
        {360, "    360.0000              A1\n"}},
       9,
       40},
      // Division 20 reaches letter hole 0 only because a turn that rounding
      // leaves a hair below 360 degrees counts as 0. Even divisions meet
      // letter hole 0 and odd ones hole 1, so two letter holes are drilled.
      {66, 22, 33, 67, {{20, "    109.0909             A24\n"}}, 2, 33},
      // Letter hole 52 is the first to carry an apostrophe.
      {2862,
       53,
       54,
       2863,
       {{2860, "    359.7484             z53\n"},
        {2861, "    359.8742            A'54\n"},
        {2862, "    360.0000              A1\n"}},
       53,
       54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    WrittenRows rows = write_rows(c.n, c.a, c.b);
    ASSERT_TRUE(rows.ok);
    EXPECT_EQ(rows.lines.size(), c.rows);
    for (const auto& [division, text] : c.known) EXPECT_EQ(rows.by_division[division], text);
    EXPECT_EQ(rows.by_division[0], "      0.0000              A1\n");
    EXPECT_EQ(used(rows.letter_used), c.letter_total);
    EXPECT_EQ(used(rows.number_used), c.number_total);
  }
}

// A pair that does not cover the turn: only the divisions that a pair of
// holes reaches get a row, and only the holes of those rows are counted.
TEST(DivisionRows, PairWithGapsListsOnlyTheReachedDivisions) {
  std::vector<uint64_t> divisions;
  std::vector<std::string> labels;
  const PlatePitches p = plate_pitches(360, 19, 20);
  std::string text;
  ASSERT_TRUE(for_each_division_row(p, cursor_first_pair, [&](const DivisionRow& row) {
    divisions.push_back(row.division);
    build_hole_label(row.holes.letter, row.holes.number, text);
    labels.push_back(text);
    return true;
  }));
  std::vector<uint64_t> expected_divisions;
  std::vector<std::string> expected_labels{"A1"};
  for (uint64_t d = 0; d <= 360; d += 18) expected_divisions.push_back(d);
  for (int number = 20; number >= 2; --number) {
    expected_labels.push_back(std::string("A").append(std::to_string(number)));
  }
  expected_labels.push_back("A1");
  EXPECT_EQ(divisions, expected_divisions);
  EXPECT_EQ(labels, expected_labels);

  WrittenRows rows = write_rows(360, 19, 20);
  EXPECT_EQ(rows.lines.size(), 21u);
  EXPECT_EQ(rows.by_division[18], "     18.0000             A20\n");
  EXPECT_EQ(used(rows.letter_used), 1u);
  EXPECT_EQ(used(rows.number_used), 20u);
}

TEST(DivisionRows, StopsAtTheFirstFailedRow) {
  int calls = 0;
  EXPECT_FALSE(for_each_division_row(plate_pitches(12, 3, 4), cursor_first_pair,
                                     [&](const DivisionRow&) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3);

  FILE* read_only = fopen("/dev/null", "r");
  std::vector<uint8_t> letter_used, number_used;
  EXPECT_FALSE(write_division_rows(read_only, plate_pitches(12, 3, 4), cursor_first_pair,
                                   letter_used, number_used));
  fclose(read_only);
}

// Records sized from the plates: an 851-division table has a number plate of
// 518 holes, and every one of them is counted.
TEST(DivisionRows, RecordsHoldPlatesOfAnySize) {
  WrittenRows rows = write_rows(851, 322, 518);
  ASSERT_TRUE(rows.ok);
  EXPECT_EQ(rows.letter_used.size(), 322u);
  EXPECT_EQ(rows.number_used.size(), 519u);
  EXPECT_EQ(rows.number_used[0], 0);
  EXPECT_EQ(rows.lines.size(), 852u);
}

// A label longer than its column is written whole, never cut. With 620 and
// 621 holes division d meets letter hole d, and from hole 572 on a label has
// eleven apostrophes. Of the 385,021 rows only the first are needed: a file
// that is full after 40,000 bytes stops the writer there.
TEST(DivisionRows, LongLabelsAreWrittenWhole) {
  std::vector<char> file(40000);
  FILE* out = fmemopen(file.data(), file.size(), "w");
  std::vector<uint8_t> letter_used, number_used;
  EXPECT_FALSE(write_division_rows(out, plate_pitches(620 * 621, 620, 621), cursor_first_pair,
                                   letter_used, number_used))
      << "the full file was not noticed";
  fclose(out);
  const std::string text(file.data(), file.size());
  EXPECT_NE(text.find("\n     520      0.4862  A''''''''''521\n"), std::string::npos);
  EXPECT_NE(text.find("\n     600      0.5610  c'''''''''''601\n"), std::string::npos);
}

constexpr char kSixDivisionsConsole[] =
    "TWO PLATE ANGULAR VERNIER COMPUTATIONS\n"
    "\n"
    "Number of angular subdivisions required [360] ? 6 = 2 ∙ 3\n"
    "selected 2,3\n";

// A table from an earlier, larger run is replaced whole: no line of it may
// survive past the end of the new table.
TEST(DivisionTableFile, ReplacesAnEarlierFileWhole) {
  const std::string golden_dir = std::string(GOLDEN_DIR) + "/n0006/";
  ProgramRun run =
      run_command({.program = VERNIER_BINARY, .input = "6\n", .setup = [](const std::string& dir) {
                     std::ofstream earlier(fs::path(dir) / "VERNIER.OUT", std::ios::binary);
                     earlier << read_file(std::string(GOLDEN_DIR) + "/n0360/VERNIER.OUT");
                   }});
  EXPECT_EQ(run.output, read_file(golden_dir + "output"));
  EXPECT_EQ(run.status, 0);
  auto table = run.table_file();
  ASSERT_TRUE(table.has_value());
  EXPECT_TRUE(*table == read_file(golden_dir + "VERNIER.OUT")) << "VERNIER.OUT differs";
}

TEST(DivisionTableFile, CannotBeCreated) {
  ProgramRun run =
      run_command({.program = VERNIER_BINARY, .input = "6\n", .setup = [](const std::string& dir) {
                     fs::create_directory(fs::path(dir) / "VERNIER.OUT");
                   }});
  EXPECT_EQ(run.output,
            std::string(kSixDivisionsConsole) + "FAILED TO OPEN OUTPUT FILE: VERNIER.OUT\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "");
}

// A device takes the table as it comes and has no old file to keep: it is
// written in place, and the link to it stays.
TEST(DivisionTableFile, AFullDeviceIsReportedAndLeftAlone) {
  ProgramRun run =
      run_command({.program = VERNIER_BINARY, .input = "6\n", .setup = [](const std::string& dir) {
                     fs::create_symlink("/dev/full", fs::path(dir) / "VERNIER.OUT");
                   }});
  EXPECT_EQ(run.output,
            std::string(kSixDivisionsConsole) + "FAILED TO WRITE OUTPUT FILE: VERNIER.OUT\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(fs::is_symlink(fs::path(run.directory) / "VERNIER.OUT"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
