// Plans for large N, where the products and totals of the search would
// overflow 32 bits and a table would run to gigabytes: the arithmetic, the
// search, and the rows computed into a counting sink instead of a file.
#include <gtest/gtest.h>

#include <random>

#include "vernier/coverage.h"
#include "vernier/division_table.h"
#include "vernier/hole_finder.h"
#include "vernier/hole_lattice.h"
#include "vernier/plate_search.h"

using table::plate_pitches;
using table::PlatePitches;
using vernier::candidate_number_holes;
using vernier::check_coverage;
using vernier::cursor_first_pair;
using vernier::DivisionCursor;
using vernier::DivisionRow;
using vernier::FinderStrategy;
using vernier::first_pair_by_letter_holes;
using vernier::HoleLattice;
using vernier::make_hole_lattice;
using vernier::SolverState;
using workshop::HolePair;

namespace {

TEST(HugeDivisions, CandidatePlatesNeverWrap) {
  EXPECT_EQ(candidate_number_holes(360, 36), 40u);
  EXPECT_EQ(candidate_number_holes(100000, 50000), 100000u);
  EXPECT_EQ(candidate_number_holes(65536, 65535), 4294901760ULL);
  EXPECT_EQ(candidate_number_holes(4294967295U, 65536), 65537u);
  EXPECT_EQ(candidate_number_holes(4294967295U, 4294967294ULL), 4294967295ULL * 4294967294ULL);
}

// The letter-hole strategy on its own: it must agree with the others.
std::optional<HolePair> by_letter_holes(const PlatePitches& p, uint64_t i) {
  return first_pair_by_letter_holes(p, division_angle(p, i));
}

TEST(HugeDivisions, SearchSelectsAPairThatReachesEveryDivision) {
  const uint32_t n = 3000017;  // prime: no exact vernier fits
  SolverState state{};
  state.N = n;
  run_plate_search(state, check_coverage);
  ASSERT_NE(state.best_total, state.no_solution);
  EXPECT_LE(state.best_total, n);
  uint64_t rows = 0;
  const PlatePitches p = plate_pitches(n, state.best_A, state.best_B);
  for_each_division_row(p, cursor_first_pair, [&](const DivisionRow& row) {
    EXPECT_EQ(row.division, rows);
    ++rows;
    return true;
  });
  EXPECT_EQ(rows, uint64_t{n} + 1) << "every division 0 to N has its row";
  // Spot checks of the window strategy against the letter-hole strategy.
  const HoleLattice lattice = make_hole_lattice(p);
  for (uint64_t i = 0; i <= n; i += 99991) {
    auto window = cursor_first_pair(division_cursor(lattice, i));
    ASSERT_TRUE(window) << i;
    EXPECT_EQ(window, by_letter_holes(p, i)) << i;
  }
}

TEST(HugeDivisions, RowsOfTheLargestTurnCountedNotWritten) {
  // The first candidate of the largest N: 65536 and 65537 holes, whose
  // windows hold thousands of multiples, so the rows take the least of a
  // progression.
  const uint32_t n = 4294967295U;
  const uint64_t a = 65536;
  const uint64_t b = candidate_number_holes(n, a);
  const PlatePitches p = plate_pitches(n, a, b);
  const HoleLattice lattice = make_hole_lattice(p);
  uint64_t counted = 0;
  const uint64_t sample = 1000000;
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
      EXPECT_EQ(pair, (HolePair{0, 0})) << "the full turn is hole A with hole 1";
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
      ASSERT_EQ(cursor_first_pair(cursor), by_letter_holes(p, i)) << plan.n << " " << i;
    }
  }
}

// Windows of hundreds to thousands of multiples, where the least of a
// progression names the first letter hole: the search's own candidates for
// turns of millions to billions of divisions, plates with a common factor,
// a letter plate of one hole per period, and letter plates fine enough that
// the full-turn reset brings a second letter hole into line (the first one
// too when the number plate is coarser).
TEST(HugeDivisions, ProgressionAgreesWithLetterHolesOnManyPlans) {
  struct Plan {
    uint32_t n;
    uint64_t a, b;
  };
  std::vector<Plan> plans = {{4294967295U, 65536, 65537},     {100000000, 10000, 10001},
                             {4000000000U, 4000000, 4062500}, {3999999999U, 3700000, 3800000},
                             {2000000000, 20000, 60000000},   {4294967295U, 300000, 450001},
                             {4294967295U, 4000000, 1562500}, {1000003, 4000000, 1562500}};
  std::mt19937_64 random(4294967295U);
  while (plans.size() < 60) {
    const auto n = static_cast<uint32_t>(1000000 + random() % 4293967295U);
    const uint64_t a = 2000 + random() % 200000;
    if (a >= n) continue;
    uint64_t b = candidate_number_holes(n, a);
    if (plans.size() % 3 == 0) b = a + 1 + random() % (a / 4);  // any number plate
    if (plans.size() % 3 == 1) b = a / 8 * (9 + random() % 3);  // a common factor
    if (b <= a) continue;
    plans.push_back(Plan{n, a, b});
  }
  int progressions = 0;
  for (const Plan& plan : plans) {
    const PlatePitches p = plate_pitches(plan.n, plan.a, plan.b);
    const HoleLattice lattice = make_hole_lattice(p);
    if (lattice.strategy != FinderStrategy::PROGRESSION) continue;
    // Keep the letter-hole scan that checks it affordable.
    if (static_cast<table::Extended>(lattice.letter_period) > 20000 * lattice.window) continue;
    ++progressions;
    const uint64_t start = random() % (uint64_t{plan.n} - 300);
    DivisionCursor cursor = division_cursor(lattice, start);
    for (int walked = 0; walked < 200; ++walked, advance_cursor(cursor)) {
      ASSERT_EQ(cursor_first_pair(cursor), by_letter_holes(p, cursor.division))
          << plan.n << " " << plan.a << " " << plan.b << " " << cursor.division;
    }
    for (const uint64_t i : {uint64_t{0}, uint64_t{1}, uint64_t{plan.n} - 1, uint64_t{plan.n}}) {
      ASSERT_EQ(cursor_first_pair(division_cursor(lattice, i)), by_letter_holes(p, i))
          << plan.n << " " << i;
    }
  }
  EXPECT_GE(progressions, 20);
}

// The coverage test of plans whose windows hold many multiples, against the
// rows of their tables: a plan covers the turn exactly when every division
// from 1 to N - 1 has a row. With multiples closer than the tolerance both
// must find every division reached.
TEST(HugeDivisions, CoverageOfLargeWindowsAgreesWithTheRows) {
  const struct {
    uint32_t n;
    uint64_t a, b;
  } plans[] = {{12000007, 3465, 3466}, {11000000, 3000, 3701}};
  for (const auto& plan : plans) {
    const PlatePitches p = plate_pitches(plan.n, plan.a, plan.b);
    ASSERT_EQ(make_hole_lattice(p).strategy, FinderStrategy::PROGRESSION) << plan.n;
    // Whether any division from `from` to `to` lies within 1 .. N - 1.
    auto reaches_inside = [&](uint64_t from, uint64_t to) {
      return std::max<uint64_t>(from, 1) <= std::min<uint64_t>(to, plan.n - 1);
    };
    uint64_t next = 0;
    bool gap = false;
    for_each_division_row(p, cursor_first_pair, [&](const DivisionRow& row) {
      if (row.division > next && reaches_inside(next, row.division - 1)) gap = true;
      next = row.division + 1;
      return !gap;
    });
    if (!gap && reaches_inside(next, plan.n)) gap = true;
    EXPECT_EQ(check_coverage(plan.n, plan.a, plan.b), gap ? 1 : 0)
        << plan.n << " " << plan.a << " " << plan.b;
  }
}

}  // namespace
