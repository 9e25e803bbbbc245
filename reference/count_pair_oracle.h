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
//
// Within a tolerance of S seconds of arc at the work, a step is served by
// the pairs of holes nearest to it of all A*B pairs (found by trying, for
// every letter hole, the number holes either side of the step), of two equally near the one behind
// it, the rule naming one of those in line there as above; the step's error, their distance in
// crank turns, is within S when it is at most S*R/1296000 turns.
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
  // The tolerance at the work, tolerance_num/tolerance_den seconds of arc;
  // 0 for exact steps only.
  uint64_t tolerance_num = 0;
  uint64_t tolerance_den = 1;
};

struct CountPairHoles {
  std::set<uint64_t> letter;
  std::set<uint64_t> number;
  // The largest step's error, in crank turns: error_num / error_den.
  uint64_t error_num = 0;
  uint64_t error_den = 1;
  uint64_t holes() const { return letter.size() + number.size(); }
};

// The holes the steps use on plates of A and B holes under the rule (letter
// first when letter_first), each step exactly in line or within the
// tolerance; empty when a step has no pair so.
std::optional<CountPairHoles> count_pair_holes(const CountPairCase& c, uint64_t letter_holes,
                                               uint64_t number_holes, bool letter_first);

// The fewest holes over every pair of plates and both rules whose steps'
// holes are drillable (each plate's nearest two at least its least
// drillable gap apart); empty when none is.
std::optional<uint64_t> count_pair_fewest_holes(const CountPairCase& c);

// The holes of every pair of plates and rule with those fewest holes, the
// smallest largest error among them: what the planner must choose.
std::optional<CountPairHoles> count_pair_fewest(const CountPairCase& c);

}  // namespace reference

#endif  // REFERENCE_COUNT_PAIR_ORACLE_H_
