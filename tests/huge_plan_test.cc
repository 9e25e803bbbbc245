// Plans for large N, where the products and totals of the search would
// overflow 32 bits and a table would run to gigabytes: the arithmetic, the
// search, and the rows computed into a counting sink instead of a file.
#include <gtest/gtest.h>

#include "vernier/division_table.h"
#include "vernier/hole_finder.h"
#include "vernier/plate_search.h"

namespace {

TEST(HugeDivisions, CandidatePlatesNeverWrap) {
  EXPECT_EQ(candidate_number_holes(360, 36), 40u);
  EXPECT_EQ(candidate_number_holes(100000, 50000), 100000u);
  EXPECT_EQ(candidate_number_holes(65536, 65535), 4294901760ULL);
  EXPECT_EQ(candidate_number_holes(4294967295U, 65536), 65537u);
  EXPECT_EQ(candidate_number_holes(4294967295U, 4294967294ULL), 4294967295ULL * 4294967294ULL);
}

// The letter holes tried one by one, each with its first number hole by
// bisection: a second strategy, which must agree with the window strategy.
std::optional<HolePair> by_letter_holes(const PlatePitches& p, uint64_t i) {
  const double theta = division_angle(p, i);
  for (uint64_t j = 0; j < p.letter_holes; ++j) {
    if (auto k = first_number_hole(p, theta, j)) return HolePair{j, *k};
  }
  return std::nullopt;
}

TEST(HugeDivisions, SearchSelectsAPairThatReachesEveryDivision) {
  const uint32_t n = 3000017;  // prime: no exact vernier fits
  SolverState state{};
  state.N = n;
  state.no_solution = UINT64_MAX;
  run_plate_search(state);
  ASSERT_NE(state.best_total, state.no_solution);
  EXPECT_LE(state.best_total, n);
  uint64_t rows = 0;
  const PlatePitches p = plate_pitches(n, state.best_A, state.best_B);
  for_each_division_row(p, [&](const DivisionRow& row) {
    EXPECT_EQ(row.division, rows);
    ++rows;
    return true;
  });
  EXPECT_EQ(rows, uint64_t{n} + 1) << "every division 0 to N has its row";
  // Spot checks of the window strategy against the letter-hole strategy.
  const HoleLattice lattice = make_hole_lattice(p);
  for (uint64_t i = 0; i <= n; i += 99991) {
    auto window = first_aligned_pair(lattice, i);
    auto scan = by_letter_holes(p, i);
    ASSERT_TRUE(window && scan) << i;
    EXPECT_EQ(window->letter, scan->letter) << i;
    EXPECT_EQ(window->number, scan->number) << i;
  }
}

TEST(HugeDivisions, RowsOfTheLargestTurnCountedNotWritten) {
  // The first candidate of the largest N: 65536 and 65537 holes, whose
  // windows hold thousands of multiples, so the rows scan letter holes.
  const uint32_t n = 4294967295U;
  const uint64_t a = 65536;
  const uint64_t b = candidate_number_holes(n, a);
  const PlatePitches p = plate_pitches(n, a, b);
  const HoleLattice lattice = make_hole_lattice(p);
  uint64_t counted = 0;
  const uint64_t sample = 3000;
  for (DivisionCursor cursor = division_cursor(lattice, 0); cursor.division < sample;
       advance_cursor(cursor)) {
    auto pair = cursor_first_pair(cursor);
    ASSERT_TRUE(pair.has_value()) << cursor.division;
    ++counted;
  }
  EXPECT_EQ(counted, sample);
  // The last divisions, up to the full turn: counters must not wrap at N.
  uint64_t last = 0;
  for (DivisionCursor cursor = division_cursor(lattice, uint64_t{n} - 100); cursor.division <= n;
       advance_cursor(cursor)) {
    auto pair = cursor_first_pair(cursor);
    ASSERT_TRUE(pair.has_value()) << cursor.division;
    last = cursor.division;
    if (cursor.division == n) {
      EXPECT_EQ(pair->letter, 0u);
      EXPECT_EQ(pair->number, 0u) << "the full turn is hole A with hole 1";
    }
  }
  EXPECT_EQ(last, n);
}

TEST(HugeDivisions, WindowAndLetterHoleStrategiesAgreeOnLargePlates) {
  // Plates of a few thousand holes for turns of tens of millions of
  // divisions: windows of several multiples, pairs true only within the
  // tolerance.
  const struct {
    uint32_t n;
    uint64_t a;
  } plans[] = {{20000000, 4472}, {1296000, 1342}, {4294967295U, 70000}, {99999989, 12000}};
  for (const auto& plan : plans) {
    const uint64_t b = candidate_number_holes(plan.n, plan.a);
    const PlatePitches p = plate_pitches(plan.n, plan.a, b);
    HoleLattice lattice = make_hole_lattice(p);
    DivisionCursor cursor = division_cursor(lattice, 0);
    for (uint64_t i = 0; i < 400; ++i, advance_cursor(cursor)) {
      auto walked = cursor_first_pair(cursor);
      auto scan = by_letter_holes(p, i);
      ASSERT_EQ(walked.has_value(), scan.has_value()) << plan.n << " " << i;
      if (scan) {
        ASSERT_EQ(walked->letter, scan->letter) << plan.n << " " << i;
        ASSERT_EQ(walked->number, scan->number) << plan.n << " " << i;
      }
    }
  }
}

}  // namespace
