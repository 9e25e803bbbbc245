// One run of the planner, from the question for N to the division table.
//
// Ask for the number of divisions N, show its factorization, find the pair
// of hole plates with the fewest holes that brings a pair of holes into line
// at every division, and write the division table. The coverage test and the
// pair finder are parameters: vernier runs with the fast ones (main.cc), the
// tests' reference program with the plain scan (reference/reference_main.cc).
#ifndef VERNIER_PLANNER_RUN_H_
#define VERNIER_PLANNER_RUN_H_

#include "vernier/hole_lattice.h"
#include "vernier/plate_search.h"

namespace vernier {

// Runs the whole dialogue on the console and ends the process: status 0
// after a result, 1 when the sieve buffer, the table or the console failed.
[[noreturn]] void run_planner(CoverageTest coverage_test, PairFinder pair_finder);

}  // namespace vernier

#endif  // VERNIER_PLANNER_RUN_H_
