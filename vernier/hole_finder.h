// Finding the pair of holes in line at a division, and the coverage test that
// the plate-pair search runs on each candidate.
#ifndef VERNIER_HOLE_FINDER_H_
#define VERNIER_HOLE_FINDER_H_

#include <cstdint>
#include <optional>

#include "vernier/alignment.h"

// The first aligned pair of division i, exactly as first_aligned_pair_plain()
// finds it.
std::optional<HolePair> first_aligned_pair(const PlatePitches& p, uint64_t i);

// 1 when the pair (A, B) fails, that is when some division from 1 to N - 1 has
// no pair of holes in line; 0 when it covers the turn. Requires 2 <= A < N and
// B >= 2.
uint8_t check_coverage(uint32_t N, uint64_t A, uint64_t B);

#endif  // VERNIER_HOLE_FINDER_H_
