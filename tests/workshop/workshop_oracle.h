// The workshop planner's oracle: the same questions answered by brute force,
// from the definitions, without the lattice's modular arithmetic.
//
// A pair of holes (j, k) of plates of A and B holes is in line when the
// number plate is turned by j/A - k/B of a turn; position p/M is served by
// the pair whose angle lies nearest to it (the one below the position when
// two are equally near), and of the pairs at that angle the labelling rule
// names the first. Everything is a fraction over A*B*M, compared exactly.
// Slow on purpose: for small plates and few positions only.
#ifndef TESTS_WORKSHOP_WORKSHOP_ORACLE_H_
#define TESTS_WORKSHOP_WORKSHOP_ORACLE_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "workshop/plan_search.h"

struct OraclePair {
  uint64_t letter;
  uint64_t number;
  // |angle - p/M| in turns, as a fraction over A*B*M.
  uint64_t error_num;
  uint64_t error_den;
};

// The pair the table names for position p of M, by trying every pair.
OraclePair oracle_pair_every_hole(uint64_t letter_holes, uint64_t number_holes, uint64_t positions,
                                  uint64_t p, Labelling rule);

// The same by trying, for each letter hole, the two number holes either
// side of the position: A steps instead of A*B, for larger plates.
OraclePair oracle_pair_by_letter(uint64_t letter_holes, uint64_t number_holes, uint64_t positions,
                                 uint64_t p, Labelling rule);

struct OracleDrilling {
  std::set<uint64_t> letter;
  std::set<uint64_t> number;
  uint64_t worst_num;  // the largest error over all positions, over A*B*M
  uint64_t worst_den;
  uint64_t holes() const { return letter.size() + number.size(); }
};

OracleDrilling oracle_drilling(uint64_t letter_holes, uint64_t number_holes, uint64_t positions,
                               Labelling rule);

// Whether every two drilled holes of a plate of n holes are at least
// drill + web apart on the pitch circle, by the chord of each pair.
bool oracle_drillable(const std::set<uint64_t>& holes, uint64_t n, const DrillSpacing& spacing);

// Whether an error of num/den crank turns is within the tolerance at the
// work: num/den * 1296000 / R <= S, in exact integers.
bool oracle_within(uint64_t num, uint64_t den, uint64_t ratio, ArcSeconds tolerance);

// The fewest holes to drill of any plan with plates of 2 to max_plate holes
// (both orders, both rules) or a single plate of M holes, drillable and
// within the tolerance; empty when none.
std::optional<uint64_t> oracle_fewest_holes(uint64_t divisions, uint64_t ratio,
                                            const DrillSpacing& spacing, ArcSeconds tolerance,
                                            uint64_t max_plate);

// Checks a division table's text row by row, from its own words: every
// division 0 to N once and in order, its angle d*360/N to four decimals,
// for a table on a dividing head the crank's whole turns since the previous
// division, the pair of holes in line at the crank's position (d*R mod N)/N
// within max_error_centiarcsec hundredths of a second of arc at the work,
// and the totals. Returns what is wrong, or an empty string.
std::string oracle_check_table(const std::string& text, uint64_t divisions, uint64_t ratio,
                               uint64_t max_error_centiarcsec);

#endif  // TESTS_WORKSHOP_WORKSHOP_ORACLE_H_
