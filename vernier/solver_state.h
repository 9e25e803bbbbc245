// The one record of a run. Every stage of the planner keeps its state here,
// in a single zero-initialised instance that lives as long as the process.
#ifndef VERNIER_SOLVER_STATE_H_
#define VERNIER_SOLVER_STATE_H_

#include <cstdint>
#include <cstdio>
#include <vector>

namespace vernier {

constexpr int FACTOR_TABLE_SIZE = 20;

// Distinct prime factors of N, ascending, from entry 1 on; entry 0 is a
// sentinel 0 that no prime equals.
struct FactorTable {
  int16_t prime_count;
  uint32_t primes[FACTOR_TABLE_SIZE];
  int16_t exponents[FACTOR_TABLE_SIZE];
};

struct SolverState {
  // Divisions of the full turn, as the user entered it (32 bits, as read).
  uint32_t N;
  // Search state (plate_search.h). 64 bits so that N*A and A+B never wrap
  // for any 32-bit N. The candidate is the pair under test; the best pair is
  // the one accepted so far, best_total its holes in all, or no_solution
  // (set by the search itself) while there is none.
  uint64_t candidate_A;
  uint64_t candidate_B;
  uint64_t best_A;
  uint64_t best_B;
  uint64_t best_total;
  uint64_t no_solution;

  // The selected plates, as the division table uses them: A holes on the
  // letter plate, B on the number plate, A < B.
  uint64_t A;
  uint64_t B;

  // Factor line.
  uint8_t* sieve_buffer;
  FactorTable factors;

  // Division table. The hole records are sized from the plates.
  FILE* table_file;
  std::vector<uint8_t> letter_hole_used;
  std::vector<uint8_t> number_hole_used;
  uint64_t letter_holes_drilled;
  uint64_t number_holes_drilled;
};

extern SolverState solver_state;

}  // namespace vernier

#endif  // VERNIER_SOLVER_STATE_H_
