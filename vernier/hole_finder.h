// Finding the pair of holes in line at a division, fast, and the coverage
// test that the plate-pair search runs on each candidate.
//
// The plain scan tries all A*B hole pairs of a division. Here the candidates
// are computed instead: letter hole j and number hole k can only be in line at
// division i when k/B - j/A + i/N lies within a small window of a whole turn.
// The differences k/B - j/A are the multiples m/L of L = lcm(A, B), so the few
// m in the window name the few letter holes worth trying, and for each letter
// hole the monotone number-hole angle gives the first number hole by bisection.
// holes_aligned() stays the only judge of every pair that is reported, and the
// answer is always the one of first_aligned_pair_plain().
#ifndef VERNIER_HOLE_FINDER_H_
#define VERNIER_HOLE_FINDER_H_

#include <cstdint>
#include <optional>

#include "vernier/alignment.h"

// What the finder precomputes for one plan (N, A, B).
struct HoleLattice {
  PlatePitches pitches;
  uint64_t common;     // g = gcd(A, B)
  uint64_t letter_co;  // A / g
  uint64_t number_co;  // B / g
  unsigned __int128 lcm;
  uint64_t letter_co_inverse;  // u = (A/g)^-1 mod B/g, 0 when B/g is 1
  // v with u*(A/g) - v*(B/g) = 1, reduced mod A and split as v = first +
  // shift*(A/g): the step from the pairs of m to the pairs of m + 1.
  uint64_t step_first;
  uint64_t step_shift;
  // Half-width, in multiples of 1/L, of the window that holds every pair the
  // rule can accept; the count of multiples decides the strategy.
  long double window;
  // The multiples tried, relative to the one at or below the window's centre:
  // a fixed superset of the window wherever the centre falls.
  int64_t first_multiple;
  int64_t last_multiple;
  bool scan_letter_holes;  // too many multiples: try letter holes in order
  // A multiple lies (m*N + i*L) / (L*N) turns from division i. Past
  // outer_limit in that numerator no pair of it can line up; past
  // inner_limit only through the full-turn reset, which needs one of the
  // first reset_letter_holes letter holes (those within the tolerance of 0).
  uint64_t outer_limit;
  uint64_t inner_limit;
  uint64_t reset_letter_holes;
};

HoleLattice make_hole_lattice(const PlatePitches& p);

// The first number hole k in line with letter hole j at angle theta, if any.
std::optional<uint64_t> first_number_hole(const PlatePitches& p, double theta, uint64_t j);

// The first aligned pair of division i, exactly as first_aligned_pair_plain()
// finds it.
std::optional<HolePair> first_aligned_pair(const HoleLattice& lattice, uint64_t i);
std::optional<HolePair> first_aligned_pair(const PlatePitches& p, uint64_t i);

// 1 when the pair (A, B) fails, that is when some division from 1 to N - 1 has
// no pair of holes in line; 0 when it covers the turn. Requires 2 <= A < N and
// B >= 2.
uint8_t check_coverage(uint32_t N, uint64_t A, uint64_t B);

#endif  // VERNIER_HOLE_FINDER_H_
