// The lattice of two plates, and which pair of holes serves a crank position.
//
// The letter plate has A equally spaced holes, the number plate B. With the
// sign convention of the division table, turning the number plate by theta
// brings its hole k to k/B + theta, in line with letter hole j at j/A when
// theta = j/A - k/B (mod 1). With g = gcd(A, B), a = A/g, b = B/g and
// L = lcm(A, B) = g*a*b that is theta = m/L, m = j*b - k*a mod L: the pairs
// of holes serve exactly the multiples of 1/L, and each multiple has g pairs,
// (j + s*a, k + s*b) for s in 0..g-1.
//
// A crank position p/M is served by its nearest multiple m/L, taken exactly
// with integers: m = round(p*L/M), a position halfway between two multiples
// taking the lower one. Every position is reached exactly when M divides L.
//
// Which of the g pairs the table names is the labelling rule's choice, and
// it decides which holes are drilled:
// - FIRST_LETTER_HOLE: the smallest j, then the smallest k. j is
//   m * b^-1 mod a, always below a, and k follows from it.
// - FIRST_NUMBER_HOLE: the smallest k, then the smallest j. k is
//   -m * a^-1 mod b, always below b.
#ifndef WORKSHOP_PLATE_LATTICE_H_
#define WORKSHOP_PLATE_LATTICE_H_

#include <cstdint>

#include "workshop/exact_math.h"
#include "workshop/hole_pair.h"  // the one type for a pair, a plain struct

namespace workshop {

enum class Labelling { FIRST_LETTER_HOLE, FIRST_NUMBER_HOLE };

struct PlateLattice {
  uint64_t letter_holes;  // A
  uint64_t number_holes;  // B
  uint64_t common;        // g = gcd(A, B)
  uint64_t a;             // A / g
  uint64_t b;             // B / g
  uint64_t multiples;     // L = lcm(A, B)
  uint64_t b_inverse;     // b^-1 mod a
  uint64_t a_inverse;     // a^-1 mod b
};

// For A, B >= 1 with lcm(A, B) below 2^40.
PlateLattice plate_lattice(uint64_t letter_holes, uint64_t number_holes);

// The pair of holes that the rule names for multiple m (0 <= m < L).
HolePair pair_at_multiple(const PlateLattice& lattice, uint64_t m, Labelling rule);

// The multiple that pair (j, k) serves: j*b - k*a mod L.
uint64_t multiple_of_pair(const PlateLattice& lattice, HolePair pair);

// The multiple of 1/L nearest to position p/M (ties to the lower one), for
// p < M and p*L below 2^64.
uint64_t nearest_multiple(uint64_t p, uint64_t positions, uint64_t multiples);

// How far multiple m/L lies from position p/M, in crank turns, the short way
// round: |p*L - m*M| / (M*L), taken modulo M*L.
Fraction position_error(uint64_t p, uint64_t positions, uint64_t m, uint64_t multiples);

// The largest error over all positions when each takes its nearest multiple:
// h*floor(M/(2h)) / (M*L) with h = gcd(L, M); zero exactly when M divides L.
Fraction largest_error(uint64_t positions, uint64_t multiples);

}  // namespace workshop

#endif  // WORKSHOP_PLATE_LATTICE_H_
