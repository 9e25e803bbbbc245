// Finding the pair of holes in line at a division, fast, and the coverage
// test that the plate-pair search runs on each candidate.
//
// The plain scan tries all A*B hole pairs of a division. Here the candidates
// are computed instead: letter hole j and number hole k can only be in line at
// division i when k/B - j/A + i/N lies within a small window of a whole turn.
// The differences k/B - j/A are the multiples m/L of L = lcm(A, B), so the few
// m in the window name the few letter holes worth trying, and for each letter
// hole the monotone number-hole angle gives the first number hole by bisection.
// Where the window holds many multiples, the least of their letter holes is
// found without visiting them, so a row costs the same for any N.
// holes_aligned() stays the only judge of every pair that is reported, and the
// answer is always the one of first_aligned_pair_plain().
#ifndef VERNIER_HOLE_FINDER_H_
#define VERNIER_HOLE_FINDER_H_

#include <cstdint>
#include <optional>

#include "vernier/alignment.h"

// The g pairs of one multiple m/L: letter hole first + s*(A/g) goes with
// number hole k0 + ((s - shift) mod g) * (B/g), for s = 0 .. g-1.
struct PairClass {
  uint64_t first;  // the smallest letter hole, below A/g
  uint64_t shift;
  uint64_t k0;
};

// How a PairClass changes when its multiple moves by a fixed amount.
struct LatticeStep {
  uint64_t dk;
  uint64_t d_first;
  uint64_t d_shift;
};

// How the first pair of a division is found.
enum class FinderStrategy {
  // Every multiple of the window is tried: few multiples.
  kWindow,
  // Many multiples: their smallest letter holes form an arithmetic
  // progression modulo A/g, whose least term over the multiples surely in
  // line is found in logarithmic time; only the few multiples at the edge of
  // the tolerance are tried one by one.
  kProgression,
  // Letter holes in order, each with its first number hole by bisection:
  // plans too large for the window arithmetic, or the fallback when the
  // progression's answer is not in line.
  kLetterHoles,
};

// A bound on the exact distance of a multiple from a division, kept with
// its quotient and remainder by N.
struct DistanceLimit {
  uint64_t value;
  uint64_t quotient;
  uint64_t rest;
};

// How many multiples from its first a window reaches in one step.
constexpr size_t WINDOW_JUMPS = 16;

// What the finder precomputes for one plan (N, A, B).
struct HoleLattice {
  PlatePitches pitches;
  uint64_t common;     // g = gcd(A, B)
  uint64_t letter_co;  // A / g
  uint64_t number_co;  // B / g
  unsigned __int128 lcm;
  uint64_t letter_co_inverse;  // u = (A/g)^-1 mod B/g, 0 when B/g is 1
  uint64_t letter_co_step;     // v = (u*(A/g) - 1) / (B/g), or A - 1 when B/g is 1
  // Half-width, in multiples of 1/L, of the window that holds every pair
  // that can be the first in line; the count of multiples decides the
  // strategy.
  long double window;
  FinderStrategy strategy;

  // The rest serves the window and progression strategies only.
  // The multiples tried, relative to the reference multiple -floor(i*L/N):
  // a fixed superset of the window wherever its centre falls.
  int64_t first_multiple;
  int64_t last_multiple;
  // A multiple lies (m*N + i*L) / (L*N) turns from division i. Past
  // window_limit in that numerator no pair of it can be the first in line.
  // Within sure_limit every pair is in line but for rounding at the far end
  // of the letter plate.
  DistanceLimit window_limit;
  DistanceLimit sure_limit;
  uint64_t lcm_mod_n;
  LatticeStep next_multiple;      // m to m + 1
  LatticeStep previous_multiple;  // m to m - 1
  LatticeStep next_division;      // m to m - floor(L/N)
  // From the window's first multiple to the multiple d later, for d below
  // the window's width or WINDOW_JUMPS, so that no walk is needed.
  LatticeStep jumps[WINDOW_JUMPS];
  LatticeStep to_reference;  // to the reference multiple
};

// Walks the divisions in order, carrying the window from one to the next so
// that a table or a coverage test costs no division arithmetic per row.
struct DivisionCursor {
  const HoleLattice* lattice;
  uint64_t division;
  double angle;           // the division's angle, as the rule forms it
  uint64_t remainder;     // division * L mod N
  PairClass first_class;  // the pairs of the window's first multiple
};

HoleLattice make_hole_lattice(const PlatePitches& p);

// The first number hole k in line with letter hole j at angle theta, if any.
std::optional<uint64_t> first_number_hole(const PlatePitches& p, double theta, uint64_t j);

DivisionCursor division_cursor(const HoleLattice& lattice, uint64_t i);
void advance_cursor(DivisionCursor& cursor);
// The first aligned pair at the cursor's division.
std::optional<HolePair> cursor_first_pair(const DivisionCursor& cursor);

// The first aligned pair of division i, exactly as first_aligned_pair_plain()
// finds it.
std::optional<HolePair> first_aligned_pair(const HoleLattice& lattice, uint64_t i);
std::optional<HolePair> first_aligned_pair(const PlatePitches& p, uint64_t i);

// 1 when the pair (A, B) fails, that is when some division from 1 to N - 1 has
// no pair of holes in line; 0 when it covers the turn. Requires 2 <= A < N and
// B >= 2.
uint8_t check_coverage(uint32_t N, uint64_t A, uint64_t B);

#endif  // VERNIER_HOLE_FINDER_H_
