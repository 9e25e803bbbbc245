// What a table means for the workshop: the holes to drill, the nearest
// neighbours, the divisions reached, and the exact error of every division.
#include "plates/reader/table_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <utility>

#include "tests/support/file_contents.h"
#include "tests/support/plates_tables.h"
#include "tests/support/process_runner.h"

using plates::reader::describe_table_fault;
using plates::reader::DivisionTable;
using plates::reader::MAX_KEPT_RANGES;
using plates::reader::TableAnalysis;
using plates::reader::TableRow;
using plates::render::DivisionRange;

namespace {

std::vector<uint64_t> first_holes(uint64_t count) {
  std::vector<uint64_t> holes(count);
  std::iota(holes.begin(), holes.end(), 0);
  return holes;
}

TEST(TableAnalysis, ExactVerniersReachEveryDivisionExactly) {
  struct Case {
    const char* file;
    uint64_t divisions, letters_drilled, numbers_drilled;
  };
  for (const Case& c :
       {Case{"n6.OUT", 7, 2, 3}, Case{"n360.OUT", 361, 9, 40}, Case{"n851.OUT", 852, 23, 518}}) {
    const TableAnalysis t = load_plates_table(c.file).analysis;
    EXPECT_EQ(t.division_count, c.divisions) << c.file;
    EXPECT_EQ(t.reachable, c.divisions) << c.file;
    EXPECT_TRUE(t.unreachable.empty()) << c.file;
    EXPECT_EQ(t.inexact, 0u) << c.file;
    EXPECT_EQ(t.largest_error_arcsec, 0.0L) << c.file;
    // Each of these uses a run of holes from hole 0, so the nearest two are
    // neighbours on the plate, A and B, 1 and 2.
    EXPECT_EQ(t.plates.letter.drilled, first_holes(c.letters_drilled)) << c.file;
    EXPECT_EQ(t.plates.number.drilled, first_holes(c.numbers_drilled)) << c.file;
    EXPECT_EQ(t.plates.letter.nearest_steps, 1u) << c.file;
    EXPECT_EQ(t.plates.number.nearest_steps, 1u) << c.file;
    EXPECT_EQ(t.plates.number.nearest_first, 0u);
    EXPECT_EQ(t.plates.number.nearest_second, 1u);
  }
}

TEST(TableAnalysis, NamesTheDivisionsAPairDoesNotReach) {
  // 19 and 20 holes reach only every 18th division of 360.
  const TableAnalysis t = load_plates_table("n360_19_20.OUT").analysis;
  EXPECT_EQ(t.reachable, 21u);
  ASSERT_EQ(t.unreachable.size(), 20u);
  EXPECT_EQ(t.unreachable_ranges, 20u);
  for (uint64_t i = 0; i < 20; ++i) {
    EXPECT_EQ(t.unreachable[i].first, 18 * i + 1);
    EXPECT_EQ(t.unreachable[i].last, 18 * i + 17);
  }
  EXPECT_EQ(t.plates.letter.drilled, std::vector<uint64_t>{0});
  EXPECT_EQ(t.plates.letter.nearest_steps, 0u) << "one hole has no neighbour";
  EXPECT_EQ(t.inexact, 0u);
}

TEST(TableAnalysis, UnreachedDivisionsAtBothEndsAndMissingRows) {
  const TableAnalysis t = table_of_rows(12, 3, 4, {{2, 2, 2}, {5, 1, 0}, {6, 2, 1}}).analysis;
  ASSERT_EQ(t.unreachable.size(), 3u);
  EXPECT_EQ(t.unreachable_ranges, 3u);
  EXPECT_EQ(t.unreachable[0].first, 0u);
  EXPECT_EQ(t.unreachable[0].last, 1u);
  EXPECT_EQ(t.unreachable[1].first, 3u);
  EXPECT_EQ(t.unreachable[1].last, 4u);
  EXPECT_EQ(t.unreachable[2].first, 7u);
  EXPECT_EQ(t.unreachable[2].last, 12u);
}

// A table of millions of gaps keeps the first of them and counts the rest.
TEST(TableAnalysis, KeepsTheFirstRangesNotReachedAndCountsThemAll) {
  std::vector<TableRow> rows;
  for (uint64_t d = 0; d <= 99999; d += 3) rows.push_back({d, {0, 0}});
  const TableAnalysis t = table_of_rows(99999, 2, 3, rows).analysis;
  EXPECT_EQ(t.reachable, 33334u);
  EXPECT_EQ(t.unreachable_ranges, 33333u);
  ASSERT_EQ(t.unreachable.size(), MAX_KEPT_RANGES);
  for (uint64_t i = 0; i < MAX_KEPT_RANGES; ++i) {
    EXPECT_EQ(t.unreachable[i], (DivisionRange{3 * i + 1, 3 * i + 2}));
  }
}

// The error of each row, worked out independently in floating point from the
// hole angles, agrees with the exact fraction; the exact one is zero where
// floating point would leave a crumb.
TEST(TableAnalysis, ErrorsWithinTheToleranceAreMeasuredExactly) {
  const LoadedTable loaded = load_plates_table("n12_1999_2003.OUT");
  const DivisionTable& table = loaded.table;
  const TableAnalysis& t = loaded.analysis;
  EXPECT_EQ(t.reachable, 13u);
  EXPECT_EQ(t.inexact, 11u) << "all but divisions 0 and 12";
  long double largest = 0;
  uint64_t worst = 0;
  for (const TableRow& row : loaded.rows) {
    long double turns = static_cast<long double>(row.holes.number) / 2003 +
                        static_cast<long double>(row.division) / 12 -
                        static_cast<long double>(row.holes.letter) / 1999;
    turns -= std::round(turns);
    long double arcsec = turns * 1296000;
    EXPECT_NEAR(static_cast<double>(row_error_arcsec(table, row)), static_cast<double>(arcsec),
                1e-9)
        << "division " << row.division;
    EXPECT_LT(std::fabs(arcsec), 0.36L) << "the planner's tolerance is 1e-4 deg";
    if (std::fabs(arcsec) > largest) {
      largest = std::fabs(arcsec);
      worst = row.division;
    }
  }
  EXPECT_EQ(t.worst_division, worst);
  EXPECT_NEAR(static_cast<double>(t.largest_error_arcsec), static_cast<double>(largest), 1e-9);
  EXPECT_NEAR(static_cast<double>(t.largest_error_arcsec), 0.3506496, 1e-6);
}

// A plan the planner itself selects (890 and 1413 holes for 2403 divisions,
// B not exactly N*A/(N - A)) whose divisions mostly land only within the
// tolerance.
TEST(TableAnalysis, APlannedVernierTrueOnlyWithinTheTolerance) {
  ProgramRun planner = run_vernier("2403\n");
  ASSERT_EQ(planner.status, 0);
  ASSERT_TRUE(planner.table_file() == plates_data("n2403.OUT"))
      << "n2403.OUT is not the table the planner writes";
  const TableAnalysis t = load_plates_table("n2403.OUT").analysis;
  EXPECT_EQ(t.reachable, 2404u);
  EXPECT_TRUE(t.unreachable.empty());
  EXPECT_EQ(t.inexact, 1602u);
  EXPECT_EQ(t.worst_division, 1u);
  EXPECT_GT(t.largest_error_arcsec, 0.34L);
  EXPECT_LT(t.largest_error_arcsec, 0.36L) << "1e-4 deg is 0.36 arc seconds";
}

TEST(TableAnalysis, ErrorSignAndTheNearestWholeTurn) {
  // N = 4, A = 2, B = 3. Division 1 (90 deg) paired with letter hole 0 and
  // number hole 2 (240 deg): 240 + 90 = 330, 30 deg short of a full turn.
  const DivisionTable table = table_of_rows(4, 2, 3, {}).table;
  EXPECT_NEAR(static_cast<double>(row_error_arcsec(table, {1, 0, 2})), -30.0 * 3600, 1e-9);
  // Letter hole 1 (180) with number hole 0 turned by 90: 90 short, so -90 deg.
  EXPECT_NEAR(static_cast<double>(row_error_arcsec(table, {1, 1, 0})), -90.0 * 3600, 1e-9);
  // Letter hole 0 with number hole 1 (120) turned by 90: 210 lies nearer
  // -150 than +210.
  EXPECT_NEAR(static_cast<double>(row_error_arcsec(table, {1, 0, 1})), -150.0 * 3600, 1e-9);
  EXPECT_TRUE(row_is_exact(table, {4, 0, 0})) << "division N is a full turn";
  EXPECT_FALSE(row_is_exact(table, {1, 0, 2}));
}

TEST(TableAnalysis, NearestNeighboursGoRoundThroughHoleZero) {
  // Holes 0, 5 and 34 of 36: 34 and 0 are 2 pitches apart across the top.
  const TableAnalysis t = table_of_rows(360, 36, 40, {{0, 0, 0}, {1, 5, 1}, {2, 34, 2}}).analysis;
  EXPECT_EQ(t.plates.letter.nearest_steps, 2u);
  EXPECT_EQ(t.plates.letter.nearest_first, 34u);
  EXPECT_EQ(t.plates.letter.nearest_second, 0u);
  // Two holes opposite each other: both ways round are equal, the first wins.
  const TableAnalysis p = table_of_rows(360, 36, 40, {{0, 0, 0}, {1, 18, 20}}).analysis;
  EXPECT_EQ(p.plates.letter.nearest_steps, 18u);
  EXPECT_EQ(p.plates.letter.nearest_first, 0u);
  EXPECT_EQ(p.plates.letter.nearest_second, 18u);
  EXPECT_EQ(p.plates.number.nearest_steps, 20u);
}

}  // namespace

namespace {

// Every table in the planner's own golden runs passes the reader's checks and
// reaches every division, as the planner promises; the tables stored for
// these tests are the planner's own.
TEST(TableAnalysis, EveryTableThePlannerWritesPassesTheCheck) {
  size_t tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GOLDEN_DIR)) {
    const std::filesystem::path path = entry.path() / "VERNIER.OUT";
    if (!std::filesystem::exists(path)) continue;
    ++tables;
    DivisionTable table;
    TableAnalysis t;
    const plates::fault::Status read = read_and_analyse_table(path.string(), &table, &t);
    ASSERT_TRUE(read.ok()) << (read ? "" : describe_table_fault(read.fault()));
    EXPECT_EQ(t.reachable, t.division_count) << path;
  }
  EXPECT_GE(tables, 8u);
  const std::pair<const char*, const char*> same[] = {
      {"n6.OUT", "n0006"}, {"n360.OUT", "n0360"}, {"n851.OUT", "n0851"}};
  for (auto [data, golden] : same) {
    EXPECT_TRUE(plates_data(data) ==
                read_file((std::filesystem::path(GOLDEN_DIR) / golden / "VERNIER.OUT").string()))
        << data << " is not the table the planner writes";
  }
}

}  // namespace
