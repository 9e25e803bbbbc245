// The coverage test: does a pair of plates reach every division of the turn?
//
// The plate search runs it on each candidate pair, so it must be fast where
// the pair fails, which most do: it tries the likeliest gap first, and at
// each division the pair of the nearest multiple (hole_lattice.h) before the
// hole finder (hole_finder.h). The answer is exactly that of trying every
// pair of every division.
#ifndef VERNIER_COVERAGE_H_
#define VERNIER_COVERAGE_H_

#include <cstdint>

namespace vernier {

// 1 when the pair (A, B) fails, that is when some division from 1 to N - 1 has
// no pair of holes in line; 0 when it covers the turn. Requires 2 <= A < N and
// B >= 2. A CoverageTest (plate_search.h).
uint8_t check_coverage(uint32_t N, uint64_t A, uint64_t B);

}  // namespace vernier

#endif  // VERNIER_COVERAGE_H_
