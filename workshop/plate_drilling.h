// Which holes a two-plate plan drills, and whether they can be drilled: the
// drill's spacing, and the core's types of what is drilled (the limits, the
// holes' counts and lists, and those of a walk within a tolerance), all
// here.
//
// The table serves every crank position p/M by its nearest multiple of 1/L
// (plate_lattice.h) and names the pair the labelling rule picks; the holes to
// drill are the distinct holes those pairs use. When L <= M every multiple
// is used; otherwise each position takes a multiple of its own.
//
// The holes are found from the multiples, not by a visit to every position,
// so that a pair of plates costs A + B steps whatever M. Multiple m serves a
// position exactly when m*M, taken modulo L, lies in W = [-H, M - 1 - H]
// with H = floor(M/2): position p takes m = round(p*L/M), halfway to the
// lower one, that is p*L - m*M in (-M/2, M/2], and m*M - p*L is m*M modulo L
// brought into W (for M < L there is at most one p). Under the first letter
// hole's rule each multiple has one pair (j, k) with j < a and k < B, m =
// j*b - k*a (mod L), and m*M = b*X_j - a*Y_k (mod L) with X_j = j*M mod g*a
// and Y_k = k*M mod g*b (b*M = b*(M mod g*a) modulo g*a*b, and the same for
// a). So letter hole j is drilled when some k puts b*X_j - a*Y_k + H in
// [0, M) modulo L, and number hole k when some j does:
// - letter holes: as k runs over all B = g*b, Y_k runs over the multiples of
//   d = gcd(M, g*b), and a*Y_k over those of a*d, which divides L: j is
//   drilled exactly when (b*X_j + H) mod a*d < M;
// - number holes: the a points X_j of j < a are marked in a bitmap of g*a
//   places; k is drilled exactly when a marked X has b*X in [c, c + M - 1]
//   modulo L, c = a*Y_k - H: X from ceil(c/b) to floor((c + M - 1)/b),
//   modulo g*a (b*g*a = L). Where the marked X, times b, are nowhere more
//   than M apart going round, any M multiples in a row hold one, and every
//   number hole is drilled without a look at each.
// The first number hole's rule is its mirror: the plates' roles swapped and
// every multiple m taken as -m, which turns W into [-(M - 1 - H), H].
//
// The drilling is refused when two drilled holes of a plate are closer than
// its least drillable gap, or when there are more holes than the caller can
// use, and the count stops as soon as it passes that.
//
// For the two families that the search meets most, the counts also have
// closed forms (hole_count_*), which let the search skip a pair without
// finding its holes.
#ifndef WORKSHOP_PLATE_DRILLING_H_
#define WORKSHOP_PLATE_DRILLING_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "workshop/hole_bits.h"
#include "workshop/plate_lattice.h"

namespace workshop {

// How close drilled holes may come on a plate: the drill's spacing.
//
// Both plates are drilled on one pitch circle of diameter D. Two holes of a
// plate of P holes that lie d holes apart (the short way round) are
// D*sin(pi*d/P) apart centre to centre; they can both be drilled when that is
// at least the drill W plus the web X, the least metal left between them:
// when d/P of a turn is at least asin((W + X)/D)/pi. That least angle needs
// the arc sine, which the core does not take: the host computes it once, at
// its edge, as an exact fraction of a turn in units of 2^-52 rounded up
// (plates/units/drill_clearance.h), and the core decides with integers
// from it, so that every platform makes the same plan. Rounded up, the rule
// is never looser than the chord: a plate whose holes clear by less than
// 2^-52 of a turn may be refused.

constexpr unsigned TURN_BITS = 52;
constexpr uint64_t TURN_UNITS = uint64_t{1} << TURN_BITS;  // a whole turn
constexpr uint64_t HALF_TURN = TURN_UNITS / 2;
// The least angle when not even opposite holes can both be drilled (W + X > D).
constexpr uint64_t NO_ROOM_TURN = HALF_TURN + 1;

struct DrillSpacing {
  // The least angle between the centres of two drillable holes, in units of
  // 2^-52 of a turn, at most HALF_TURN; NO_ROOM_TURN when there is none.
  // This alone decides.
  uint64_t least_turn = NO_ROOM_TURN;
  // The lengths it was made from, in mm, for what the host reports of a
  // plan (the spacing in mm, a circle or drill that would do); never read by
  // the core.
  double diameter_mm = 0;  // D, of the pitch circle
  double drill_mm = 0;     // W
  double web_mm = 0;       // X

  // Made whole or not at all, so that three lengths in braces, which would
  // fill the wrong fields, do not compile: the host makes one from them.
  DrillSpacing() = default;
  DrillSpacing(uint64_t least, double diameter, double drill, double web)
      : least_turn(least), diameter_mm(diameter), drill_mm(drill), web_mm(web) {}
};

// The least gap d (in holes, 1 <= d <= P/2) at which two holes of a plate of
// P holes can both be drilled: ceil(P * least_turn / 2^52); NO_SECOND_HOLE
// when not even opposite holes can (P < 2, or no room at all).
constexpr uint64_t NO_SECOND_HOLE = UINT64_MAX;
uint64_t least_drillable_gap(const DrillSpacing& spacing, uint64_t plate_holes);

// The most holes that fit round a whole circle: floor(2^52 / least_turn),
// 1 when not two do.
uint64_t circle_capacity(const DrillSpacing& spacing);

// What a plan drills, and the limits it is drilled within.

struct DrillingLimits {
  uint64_t letter_gap;  // least allowed gap between drilled holes, in holes;
  uint64_t number_gap;  // NO_SECOND_HOLE allows one hole only
  uint64_t max_holes;   // give up beyond this many holes in all
  // Holes each plate is known to need at least (within_floor()), so that a
  // walk within a tolerance gives up the sooner; 0 when nothing is known.
  uint64_t least_letters = 0;
  uint64_t least_numbers = 0;
};

struct DrilledHoles {
  uint64_t letter;      // holes to drill on the letter plate
  uint64_t number;      // and on the number plate
  uint64_t letter_gap;  // least gap between two drilled holes, in holes;
  uint64_t number_gap;  // 0 when the plate has fewer than two
};

// Holes each plate needs at least, for a lower bound on a plan's holes.
struct PlateFloor {
  uint64_t letters;
  uint64_t numbers;
};

// The holes the plan drills, or empty when they break the limits. Plates of
// at most HOLE_BITS_MAX holes.
std::optional<DrilledHoles> drill_holes(const PlateLattice& lattice, Labelling rule,
                                        uint64_t positions, const DrillingLimits& limits);

// The drilled holes themselves, ascending (0-based), without limits.
struct DrilledHoleLists {
  std::vector<uint64_t> letter;
  std::vector<uint64_t> number;
};
DrilledHoleLists drilled_hole_lists(const PlateLattice& lattice, Labelling rule,
                                    uint64_t positions);

// The holes a walk within a tolerance drills (drill_within(),
// tolerance_drilling.h): their counts, and the holes of each plate.
struct WithinDrilling {
  DrilledHoles counts;
  HoleBits letter;
  HoleBits number;
};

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
