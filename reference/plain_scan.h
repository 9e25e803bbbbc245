// The plain scan: the alignment rule applied to every pair of holes, the
// oracle the tests, fuzzers and benchmarks hold the hole finder and the
// coverage test to. Far too slow for large plates, and not in the product.
#ifndef REFERENCE_PLAIN_SCAN_H_
#define REFERENCE_PLAIN_SCAN_H_

#include <cstdint>
#include <optional>

#include "table/alignment.h"
#include "vernier/hole_lattice.h"
#include "workshop/hole_pair.h"

namespace reference {

// The first aligned pair of division i in scan order (smallest j, then the
// smallest k for that j), by trying every pair.
std::optional<workshop::HolePair> first_aligned_pair_plain(const table::PlatePitches& p,
                                                           uint64_t i);

// The same at the cursor's division: the PairFinder of the reference program.
std::optional<workshop::HolePair> cursor_first_pair_plain(const vernier::DivisionCursor& cursor);

// 1 when some division 1..N-1 has no pair in line, else 0, by the plain scan:
// the CoverageTest of the reference program.
uint8_t check_coverage_plain(uint32_t N, uint64_t A, uint64_t B);

}  // namespace reference

#endif  // REFERENCE_PLAIN_SCAN_H_
