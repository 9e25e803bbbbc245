// The plate-pair search: the pair of plates with the fewest holes in all that
// covers every division of the turn.
#ifndef VERNIER_PLATE_SEARCH_H_
#define VERNIER_PLATE_SEARCH_H_

#include "vernier/solver_state.h"

// The number plate the vernier relation gives for a letter plate of A holes:
// B = N*A / (N - A), rounded down, for 2 <= A < N. Exact for every 32-bit N.
uint64_t candidate_number_holes(uint32_t N, uint64_t A);

// Candidate pairs come from the vernier relation 1/A - 1/B = 1/N, with
// B = N*A / (N - A) rounded down. Fills best_A, best_B and best_total of the
// state (best_total stays no_solution when no pair covers the turn).
void run_plate_search(SolverState& state);

#endif  // VERNIER_PLATE_SEARCH_H_
