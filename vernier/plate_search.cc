// The plate-pair search: see plate_search.h.
#include "vernier/plate_search.h"

#include "io/progress.h"

using io::progress_begin_search;
using io::progress_search_candidate;

namespace vernier {

namespace {

// A coverage test answers 1 for a pair that fails; this reads the right way
// round at the call.
bool covers_every_division(CoverageTest coverage_test, uint32_t N, uint64_t A, uint64_t B) {
  return coverage_test(N, A, B) == 0;
}

}  // namespace

uint64_t candidate_number_holes(uint32_t N, uint64_t A) {
  // N < 2^32 and A < N, so N*A fits 64 bits and nothing wraps.
  return uint64_t{N} * A / (N - A);
}

void run_plate_search(SolverState& state, CoverageTest coverage_test) {
  const uint64_t n = state.N;
  state.no_solution = UINT64_MAX;
  state.best_total = state.no_solution;
  state.best_A = 0;
  state.best_B = 0;
  progress_begin_search(n);
  for (uint64_t a = 2; a < n; ++a) {
    uint64_t b = candidate_number_holes(state.N, a);
    if (b == 0 || b == a || b == 1) continue;
    uint64_t total = a + b;
    if (total > state.best_total) {
      // B = floor(N*A / (N-A)) never decreases as A grows, so the total grows
      // strictly with A: once a pair has been accepted no later candidate can
      // equal or beat it.
      break;
    }
    state.candidate_A = a;
    state.candidate_B = b;
    progress_search_candidate(a, b);
    if (!covers_every_division(coverage_test, state.N, a, b)) continue;
    state.best_total = total;
    state.best_A = a;
    state.best_B = b;
  }
}

}  // namespace vernier
