// The plate-pair search: the pair of plates with the fewest holes in all that
// covers every division of the turn.
//
// Candidate pairs come from the vernier relation 1/A - 1/B = 1/N, with
// B = N*A / (N - A) rounded down, in order of A; each is put to the coverage
// test it is given (coverage.h for the program, the plain scan for the
// tests' reference program).
#ifndef VERNIER_PLATE_SEARCH_H_
#define VERNIER_PLATE_SEARCH_H_

#include <cstdint>

#include "vernier/solver_state.h"

namespace vernier {

// A coverage test: 1 when the pair (A, B) leaves some division from 1 to
// N - 1 without a pair of holes in line, 0 when it covers the turn.
using CoverageTest = uint8_t (*)(uint32_t N, uint64_t A, uint64_t B);

// The number plate the vernier relation gives for a letter plate of A holes:
// B = N*A / (N - A), rounded down, for 2 <= A < N. Exact for every 32-bit N.
uint64_t candidate_number_holes(uint32_t N, uint64_t A);

// Searches the pairs for state.N, testing each with coverage_test. Sets
// state.no_solution, fills best_A, best_B and best_total (best_total is
// no_solution when no pair covers the turn), and leaves the last pair tested
// in candidate_A and candidate_B. Reads nothing of the state but N, so a
// zero-filled record will do.
void run_plate_search(SolverState& state, CoverageTest coverage_test);

}  // namespace vernier

#endif  // VERNIER_PLATE_SEARCH_H_
