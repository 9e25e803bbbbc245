// Which holes a two-plate plan drills, and whether they can be drilled.
//
// The table serves every crank position p/M by its nearest multiple of 1/L
// (plate_lattice.h) and names the pair the labelling rule picks; the holes to
// drill are the distinct holes those pairs use. When L <= M every multiple
// is used; otherwise each position takes a multiple of its own.
//
// The drilling is worked out by visiting the multiples in the order of the
// positions and marking their holes, and it stops as soon as the answer can
// no longer matter: two marked holes of a plate closer than its least
// drillable gap, or more holes than the caller can use. Each step either
// marks a hole or visits a multiple whose pair is already among the marked
// ones, so a visit never takes more than (holes/2)^2 + 1 steps past the last
// new hole: the cost is bounded by the caller's hole limit, not by M.
//
// For the two families that the search meets most, the counts also have
// closed forms (hole_count_*), which let the search skip a pair without
// visiting it.
#ifndef WORKSHOP_PLATE_DRILLING_H_
#define WORKSHOP_PLATE_DRILLING_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "workshop/plate_lattice.h"

namespace workshop {

struct DrillingLimits {
  uint64_t letter_gap;  // least allowed gap between drilled holes, in holes;
  uint64_t number_gap;  // NO_SECOND_HOLE allows one hole only
  uint64_t max_holes;   // give up beyond this many holes in all
  // Holes each plate is known to need at least (within_floor()), so that a
  // walk gives up the sooner; 0 when nothing is known.
  uint64_t least_letters = 0;
  uint64_t least_numbers = 0;
  // Holes each plate can have at most (nearest_residues()): once both are
  // drilled, no position can add one, and the walk ends; 0 when unknown.
  uint64_t most_letters = 0;
  uint64_t most_numbers = 0;
};

struct DrilledHoles {
  uint64_t letter;      // holes to drill on the letter plate
  uint64_t number;      // and on the number plate
  uint64_t letter_gap;  // least gap between two drilled holes, in holes;
  uint64_t number_gap;  // 0 when the plate has fewer than two
};

// Reused between visits, so that the search neither allocates nor clears
// per pair: a hole is marked when its stamp is the visit's own.
// Holes each plate needs at least, for a lower bound on a plan's holes.
struct PlateFloor {
  uint64_t letters;
  uint64_t numbers;
};

struct DrillingScratch {
  uint32_t visit = 0;
  std::vector<uint32_t> letter_used, letter_blocked;
  std::vector<uint32_t> number_used, number_blocked;
};

// The holes the plan drills, or empty when they break the limits.
std::optional<DrilledHoles> drill_holes(const PlateLattice& lattice, Labelling rule,
                                        uint64_t positions, const DrillingLimits& limits,
                                        DrillingScratch& scratch);

// The holes of the pairs of a sample of the positions, every
// (M / samples)-th: holes the plan drills, so a lower bound on its holes
// that costs no walk over all M; empty when two of them lie too close for
// the limits' gaps, and then the plan cannot be drilled either.
std::optional<PlateFloor> sample_holes(const PlateLattice& lattice, Labelling rule,
                                       uint64_t positions, uint64_t samples,
                                       const DrillingLimits& limits, DrillingScratch& scratch);

// The drilled holes themselves, ascending (0-based), without limits.
struct DrilledHoleLists {
  std::vector<uint64_t> letter;
  std::vector<uint64_t> number;
};
DrilledHoleLists drilled_hole_lists(const PlateLattice& lattice, Labelling rule,
                                    uint64_t positions);

// Holes to drill when L <= M, so that every multiple is used:
// a + B with the first letter hole (all of [0, a) and every number hole),
// A + b with the first number hole.
uint64_t hole_count_full_lattice(const PlateLattice& lattice, Labelling rule);

// Holes to drill when L is a multiple of M = L/c, so that the multiples of c
// are used. With the first letter hole, e = gcd(a, c) and f = c/e: the
// letter holes are the multiples of e below a, a/e of them; their number
// holes are n cosets of f in Z_B, n = min(a/e, f/gcd(b, f)), B/f holes each.
// With the first number hole the same with the plates' roles swapped.
uint64_t hole_count_exact(const PlateLattice& lattice, Labelling rule, uint64_t positions);

// How many residues modulo a, and modulo b, the multiples nearest to the
// positions have, when L > M: so many letter holes at least, and so many
// number holes, under either labelling rule (the letter hole is m * b^-1 mod
// a, the number hole -m * a^-1 mod b, modulo a and b). In closed form: with
// c = L/a, m_p = round(p*c*a/M) = a*u + round(a*v/M) for p*c = u*M + v, and
// v runs over the multiples of e = gcd(c, M) below M, so the residues are
// those of round(a*t/M') for t below M' = M/e: steps of a/M' that round to
// every residue when M' >= a, and to M' distinct ones when M' < a.
PlateFloor nearest_residues(const PlateLattice& lattice, uint64_t positions);

// The holes each plate needs at least under the rule, L > M: the rule's own
// plate as many as its residues (nearest_residues()), the other e = gcd(g, M)
// times as many as its residues, at most all its holes. The nearest
// multiples repeat every L/e (position p + M/e is L/e on from p's, exactly),
// and under the first letter hole's rule multiples L/e apart have the same
// letter hole and number holes b*g/e apart: e different ones for each, the
// same with the plates' roles swapped.
PlateFloor nearest_floor(const PlateLattice& lattice, uint64_t positions, Labelling rule);

}  // namespace workshop

#endif  // WORKSHOP_PLATE_DRILLING_H_
