// The hole finder: the first pair of holes in line at a division, fast.
//
// A pair is "first" in the order of a plain scan: the smallest letter hole
// that has a number hole in line, with its smallest such number hole. Trying
// all A*B pairs of a division would take that order literally; here the
// candidates are computed from the hole lattice (hole_lattice.h) instead.
// Three strategies share the work, and the lattice picks one for each plan:
// - WINDOW: the few multiples m/L in the division's window name the few
//   letter holes worth trying;
// - PROGRESSION: where the window holds many multiples, the least of their
//   letter holes is found without visiting them, so a row costs the same
//   for any N;
// - LETTER_HOLES: the letter holes in order, each with its first number hole
//   by bisection (number_hole_search.h): exact for any plan.
// holes_aligned() stays the only judge of every pair that is reported, and the
// answer is always the one of the plain scan, which the tests keep in the
// reference library (reference/plain_scan.h).
#ifndef VERNIER_HOLE_FINDER_H_
#define VERNIER_HOLE_FINDER_H_

#include <cstdint>
#include <optional>

#include "table/alignment.h"
#include "vernier/hole_lattice.h"
#include "workshop/hole_pair.h"

namespace vernier {

// The first aligned pair at the cursor's division, by the strategy of the
// cursor's lattice. A PairFinder.
std::optional<workshop::HolePair> cursor_first_pair(const DivisionCursor& cursor);

// The letter-hole strategy on its own, for any plan: the letter holes in
// order, each with its first number hole.
std::optional<workshop::HolePair> first_pair_by_letter_holes(const table::PlatePitches& p,
                                                             double theta);

}  // namespace vernier

#endif  // VERNIER_HOLE_FINDER_H_
