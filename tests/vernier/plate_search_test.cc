// The plate-pair search on a record as a caller gets it: zero-filled, or left
// over from an earlier search.
#include "vernier/plate_search.h"

#include <gtest/gtest.h>

#include "reference/plain_scan.h"
#include "vernier/coverage.h"

namespace {

TEST(PlateSearch, WorksOnAZeroFilledRecord) {
  SolverState state{};
  state.N = 360;
  run_plate_search(state, check_coverage);
  EXPECT_EQ(state.no_solution, UINT64_MAX);
  EXPECT_EQ(state.best_A, 36u);
  EXPECT_EQ(state.best_B, 40u);
  EXPECT_EQ(state.best_total, 76u);
  EXPECT_EQ(state.candidate_A, 36u) << "the last pair tested";
  EXPECT_EQ(state.candidate_B, 40u);
}

// The selected plates are the caller's to set, the candidate the search's
// own: a search leaves the plates of the table alone.
TEST(PlateSearch, LeavesTheSelectedPlatesAlone) {
  SolverState state{};
  state.N = 360;
  state.A = 7;
  state.B = 9;
  run_plate_search(state, check_coverage_plain);
  EXPECT_EQ(state.best_A, 36u);
  EXPECT_EQ(state.A, 7u);
  EXPECT_EQ(state.B, 9u);
}

TEST(PlateSearch, ForgetsAnEarlierSearch) {
  SolverState state{};
  state.candidate_A = state.candidate_B = 0xA5A5A5A5;
  state.best_A = state.best_B = state.best_total = state.no_solution = 0xA5A5A5A5;
  state.N = 2;
  run_plate_search(state, check_coverage);
  EXPECT_EQ(state.best_total, state.no_solution) << "no pair divides a turn in two";
  EXPECT_EQ(state.best_A, 0u);
  EXPECT_EQ(state.best_B, 0u);

  state.best_total = 0;  // a total no real pair can beat
  state.N = 12;
  run_plate_search(state, check_coverage);
  EXPECT_EQ(state.best_A, 3u);
  EXPECT_EQ(state.best_B, 4u);
}

}  // namespace
