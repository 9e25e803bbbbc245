// One whole plan without the console: the search, then the hole pair of every
// row of the table when the plan gets one. Shared by the benchmark and the
// sweep so both measure the same work.
#ifndef BENCH_PLAN_H_
#define BENCH_PLAN_H_

#include <cstdint>

#include "vernier/coverage.h"
#include "vernier/hole_finder.h"
#include "vernier/plate_search.h"

struct PlanSummary {
  uint64_t letter_holes = 0;
  uint64_t number_holes = 0;
  uint64_t rows = 0;
  uint64_t checksum = 0;  // folds in every pair, so no row can be skipped
};

inline PlanSummary plan_divisions(uint32_t n, bool with_rows = true) {
  vernier::SolverState state{};
  state.N = n;
  run_plate_search(state, vernier::check_coverage);
  PlanSummary summary;
  if (state.best_total == state.no_solution) return summary;
  summary.letter_holes = state.best_A < state.best_B ? state.best_A : state.best_B;
  summary.number_holes = state.best_A < state.best_B ? state.best_B : state.best_A;
  summary.checksum = summary.letter_holes * 1000003 + summary.number_holes;
  if (!with_rows || state.best_total > n) return summary;
  const vernier::HoleLattice lattice = vernier::make_hole_lattice(
      table::plate_pitches(n, summary.letter_holes, summary.number_holes));
  for (vernier::DivisionCursor cursor = division_cursor(lattice, 0); cursor.division <= n;
       advance_cursor(cursor)) {
    if (auto pair = cursor_first_pair(cursor)) {
      ++summary.rows;
      summary.checksum = summary.checksum * 31 + pair->letter * 131 + pair->number;
    }
  }
  return summary;
}

#endif  // BENCH_PLAN_H_
