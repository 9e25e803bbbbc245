// The hole lattice of a plan (N, A, B): which pairs of holes can line up at a
// division, as number theory, and the cursor that walks the divisions.
//
// Letter hole j sits at j/A of a turn, number hole k at k/B. The differences
// k/B - j/A are the multiples m/L of L = lcm(A, B): with g = gcd(A, B),
// k*(A/g) - j*(B/g) = m (mod L). Each multiple m has g pairs, spaced A/g
// apart on the letter plate and B/g apart on the number plate (a PairClass).
// Division i shifts the number plate by i/N of a turn, so only the few
// multiples near -i*L/N can bring a pair within the tolerance. The lattice
// holds what that takes for one plan, computed once: the periods, the step
// from one multiple to the next, and how far the window of multiples reaches;
// it also decides which strategy of the hole finder (hole_finder.h) suits
// the plan. The cursor carries the window's first multiple from division to
// division, so that walking the divisions costs no division arithmetic.
//
// Nothing here decides alignment: that is holes_aligned()'s alone.
#ifndef VERNIER_HOLE_LATTICE_H_
#define VERNIER_HOLE_LATTICE_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "table/alignment.h"
#include "workshop/hole_pair.h"

namespace vernier {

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

// How the hole finder finds the first pair of a division (hole_finder.cc).
enum class FinderStrategy {
  // Every multiple of the window is tried: few multiples.
  WINDOW,
  // Many multiples: their smallest letter holes form an arithmetic
  // progression modulo A/g, whose least term over the multiples surely in
  // line is found in logarithmic time; only the few multiples at the edge of
  // the tolerance are tried one by one.
  PROGRESSION,
  // Letter holes in order, each with its first number hole by bisection:
  // plans too large for the window arithmetic, or the fallback when the
  // progression's answer is not in line.
  LETTER_HOLES,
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

// The progression strategy is chosen only where at most this many multiples
// lie at the edge of the tolerance on each side; it tries each of them.
constexpr size_t MAX_EDGE_MULTIPLES = 16;

// What the finder precomputes for one plan (N, A, B).
struct HoleLattice {
  table::PlatePitches pitches;
  uint64_t plates_gcd;     // g = gcd(A, B), also the number of pairs of each multiple
  uint64_t letter_period;  // A/g, the letter holes from one pair of a multiple to the next
  uint64_t number_period;  // B/g, the same on the number plate
  unsigned __int128 lcm;   // L = g * (A/g) * (B/g)
  // The pair (v, u) of the multiple 1: u*(A/g) - v*(B/g) = 1 (mod L), with
  // u = (A/g)^-1 mod B/g and v = (u*(A/g) - 1) / (B/g); when B/g is 1, u is
  // 0 and v is A - 1. Moving d multiples on moves a pair by (d*v, d*u).
  uint64_t unit_number_hole;  // u
  uint64_t unit_letter_hole;  // v
  // Half-width, in multiples of 1/L, of the window that holds every pair
  // that can be the first in line; the count of multiples decides the
  // strategy.
  table::Extended window;
  FinderStrategy strategy;

  // The rest serves the window and progression strategies only; for the
  // letter-hole strategy, whose plans are too large for it, it stays zero.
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
// For the letter-hole strategy it carries the division and its angle only.
struct DivisionCursor {
  const HoleLattice* lattice;
  uint64_t division;
  double angle;           // the division's angle, as the rule forms it
  uint64_t remainder;     // division * L mod N
  PairClass first_class;  // the pairs of the window's first multiple
};

// A way to find the first pair in line at the cursor's division, smallest
// letter hole first, then smallest number hole: the hole finder's
// cursor_first_pair(), or the plain scan of the reference build. The search
// and the table take it as a parameter.
using PairFinder = std::optional<workshop::HolePair> (*)(const DivisionCursor& cursor);

HoleLattice make_hole_lattice(const table::PlatePitches& p);

DivisionCursor division_cursor(const HoleLattice& lattice, uint64_t i);

// The division whose exact position lies farthest from every multiple of
// 1/L: if any division is uncovered, it is most likely this one. 0 when every
// division falls exactly on a multiple.
uint64_t farthest_division(const HoleLattice& lattice);

// nearest_pair() for the plans whose cursor carries no window: the multiple
// computed from the division.
workshop::HolePair nearest_pair_afresh(const HoleLattice& lattice, uint64_t i);

// Moves the pairs c by the step.
inline void apply_step(const HoleLattice& lattice, const LatticeStep& step, PairClass& c) {
  const uint64_t g = lattice.plates_gcd;
  c.first += step.d_first;
  uint64_t shift = c.shift + step.d_shift;
  if (c.first >= lattice.letter_period) {
    c.first -= lattice.letter_period;
    ++shift;
  }
  c.k0 += step.dk;
  if (c.k0 >= lattice.number_period) {
    c.k0 -= lattice.number_period;
    shift += g - 1;  // one letter-plate period back
  }
  // shift is now below 3g - 1.
  if (shift >= g) shift -= g;
  if (shift >= g) shift -= g;
  c.shift = shift;
}

// The offsets delta from the reference multiple of the multiples that lie
// within limit of the cursor's division: |delta*N + remainder| <= limit.
struct OffsetRange {
  int64_t lo;
  int64_t hi;  // below lo when there are none
};

// No division is needed: with the limit q*N + r and the remainder below N,
// (limit + remainder) / N is q or q + 1, and floor((limit - remainder) / N)
// is q or q - 1.
inline OffsetRange offsets_within(const DivisionCursor& cursor, const DistanceLimit& limit) {
  const uint64_t n = cursor.lattice->pitches.divisions;
  const auto q = static_cast<int64_t>(limit.quotient);
  const int64_t carry = limit.rest >= n - cursor.remainder ? 1 : 0;
  const int64_t borrow = limit.rest < cursor.remainder ? 1 : 0;
  return OffsetRange{-(q + carry), q - borrow};
}

// Whether the cursor carries the window from division to division: for every
// strategy but the letter holes.
inline bool carries_window(const HoleLattice& lattice) {
  return lattice.strategy != FinderStrategy::LETTER_HOLES;
}

// The next division. Inline, with nearest_pair(), because the table and the
// coverage test call it for every division; a loop that knows whether its
// cursor carries the window passes that as a constant.
[[gnu::always_inline]] inline void advance_cursor(DivisionCursor& cursor, bool window_carried) {
  const HoleLattice& lattice = *cursor.lattice;
  ++cursor.division;
  cursor.angle = division_angle(lattice.pitches, cursor.division);
  if (!window_carried) return;
  // (i+1)*L = i*L + L: the quotient grows by floor(L/N), or one more when
  // the remainder passes N, and the reference multiple falls by as much.
  apply_step(lattice, lattice.next_division, cursor.first_class);
  cursor.remainder += lattice.lcm_mod_n;
  if (cursor.remainder >= lattice.pitches.divisions) {
    cursor.remainder -= lattice.pitches.divisions;
    apply_step(lattice, lattice.previous_multiple, cursor.first_class);
  }
}

inline void advance_cursor(DivisionCursor& cursor) {
  advance_cursor(cursor, carries_window(*cursor.lattice));
}

// A pair of the multiple nearest the exact position of the cursor's division:
// the likeliest of all to be in line there.
[[gnu::always_inline]] inline workshop::HolePair nearest_pair(const DivisionCursor& cursor,
                                                              bool window_carried) {
  const HoleLattice& lattice = *cursor.lattice;
  if (!window_carried) return nearest_pair_afresh(lattice, cursor.division);
  // The reference multiple lies remainder/N above the centre, the one below
  // it (N - remainder)/N below; take the nearer.
  PairClass pairs = cursor.first_class;
  apply_step(lattice, lattice.to_reference, pairs);
  if (2 * cursor.remainder > lattice.pitches.divisions) {
    apply_step(lattice, lattice.previous_multiple, pairs);
  }
  const uint64_t s = pairs.shift == 0 ? 0 : lattice.plates_gcd - pairs.shift;
  return workshop::HolePair{pairs.first, pairs.k0 + s * lattice.number_period};
}

inline workshop::HolePair nearest_pair(const DivisionCursor& cursor) {
  return nearest_pair(cursor, carries_window(*cursor.lattice));
}

}  // namespace vernier

#endif  // VERNIER_HOLE_LATTICE_H_
