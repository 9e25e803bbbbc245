// The oracle for two plates held to the first K steps (plan --count K): by
// brute force, from the holes' angles alone, the pair of holes each labelling
// rule names for every step, the holes the steps use, and the fewest of
// them over every pair of plates whose holes for the steps can be drilled.
//
// Step i stands at division d = i*k mod N, the crank at (d*R mod N)/N of a
// turn; pair (j, l) of plates of A and B holes is in line at
// (j*B - l*A mod A*B)/(A*B). The first letter hole's rule names the pair in
// line there with j below A/gcd(A, B), the first number hole's the one with
// l below B/gcd(A, B): each found by trying every such hole. Nothing uses
// the lattice of multiples, its inverses or the planner's walk.
#ifndef REFERENCE_COUNT_PAIR_ORACLE_H_
#define REFERENCE_COUNT_PAIR_ORACLE_H_

#include <cstdint>
#include <optional>
#include <set>

#include "workshop/plate_drilling.h"

namespace reference {

struct CountPairCase {
  uint64_t divisions;  // N
  uint64_t ratio;      // R
  uint64_t laps;       // k, coprime to N
  uint64_t count;      // K: steps 0 to K
  workshop::DrillSpacing spacing;
  uint64_t plate_limit;  // plates of 2 to this many holes
};

struct CountPairHoles {
  std::set<uint64_t> letter;
  std::set<uint64_t> number;
  uint64_t holes() const { return letter.size() + number.size(); }
};

// The holes the steps use on plates of A and B holes under the rule (letter
// first when letter_first), each step exactly in line; empty when a step
// has no pair exactly in line.
std::optional<CountPairHoles> count_pair_holes(const CountPairCase& c, uint64_t letter_holes,
                                               uint64_t number_holes, bool letter_first);

// The fewest holes over every pair of plates and both rules whose steps'
// holes are drillable (each plate's nearest two at least its least
// drillable gap apart); empty when none is.
std::optional<uint64_t> count_pair_fewest_holes(const CountPairCase& c);

}  // namespace reference

#endif  // REFERENCE_COUNT_PAIR_ORACLE_H_
