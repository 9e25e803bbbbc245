// The oracle for plans within a tolerance: by brute force, from the two
// holes' angles alone, which pairs of holes are in line within a tolerance
// at each crank position, what the simple rules drill, and the true fewest
// holes by exhaustive search.
//
// Pair (j, k) of plates of A and B holes is in line at j/A - k/B of a turn,
// taken in [0, 1); it may serve position p/M when the two differ by at most
// the tolerance at the crank within the turn (a pair is never taken across
// a whole turn from its division, where the crank's turns would change). Everything is a fraction
// over A*B*M compared exactly; nothing uses the lattice of multiples, its inverses or the planner's
// walks.
#ifndef REFERENCE_WITHIN_ORACLE_H_
#define REFERENCE_WITHIN_ORACLE_H_

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "workshop/plate_drilling.h"
#include "workshop/work_tolerance.h"

namespace reference {

struct WithinCase {
  uint64_t letter_holes;  // A
  uint64_t number_holes;  // B
  uint64_t positions;     // M
  uint64_t ratio;         // R
  workshop::ArcSeconds tolerance;
  workshop::DrillSpacing spacing;
};

struct OracleHoles {
  std::set<uint64_t> letter;
  std::set<uint64_t> number;
  uint64_t holes() const { return letter.size() + number.size(); }
};

// The pairs (letter, number) in line within the tolerance at position p,
// smallest letter hole first, then smallest number hole.
std::vector<std::pair<uint64_t, uint64_t>> oracle_pairs_within(const WithinCase& c, uint64_t p);

// The holes a simple rule drills: for each position the pair within the
// tolerance with the smallest letter hole, then the smallest number hole
// (letter_first), or the smallest number hole, then the smallest letter
// hole. Empty when a position has no pair.
std::optional<OracleHoles> oracle_rule_holes(const WithinCase& c, bool letter_first);

// Whether every two drilled holes of each plate are at least drill + web
// apart, by the chord.
bool oracle_holes_drillable(const WithinCase& c, const OracleHoles& holes);

// The fewest holes to drill on both plates such that every position has a
// pair of drilled holes within the tolerance and the holes can be drilled,
// by exhaustive search among sets of at most limit holes; empty when there
// is none. The search branches on the position with the fewest pairs left
// to serve it, over each of them, and searches each set of holes once
// however it was reached. Plates of at most 128 holes together.
std::optional<uint64_t> oracle_fewest_holes_within(const WithinCase& c, uint64_t limit);

// For drilled holes, the largest error over all positions when each takes,
// among the pairs of drilled holes within the tolerance, the one with the
// smallest letter hole, then the smallest number hole: over A*B*M turns,
// with that pair for every position. Empty when a position has none.
struct OracleRows {
  uint64_t worst_num;
  uint64_t worst_den;
  std::vector<std::pair<uint64_t, uint64_t>> pairs;  // position by position
};
std::optional<OracleRows> oracle_rows_within(const WithinCase& c, const OracleHoles& holes);

}  // namespace reference

#endif  // REFERENCE_WITHIN_ORACLE_H_
