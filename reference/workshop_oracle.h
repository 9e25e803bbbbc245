// The workshop planner's oracle: the same questions answered by brute force,
// from the definitions, without the lattice's modular arithmetic.
//
// A pair of holes (j, k) of plates of A and B holes is in line when the
// number plate is turned by j/A - k/B of a turn; position p/M is served by
// the pair whose angle lies nearest to it (the one below the position when
// two are equally near), and of the pairs at that angle the labelling rule
// names the first. Everything is a fraction over A*B*M, compared exactly.
// Nothing here uses the lattice of multiples of 1/lcm(A, B), its inverses or
// its closed forms: a pair's angle is worked out from its two holes alone.
#ifndef REFERENCE_WORKSHOP_ORACLE_H_
#define REFERENCE_WORKSHOP_ORACLE_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "workshop/plan_search.h"

namespace reference {

struct OraclePair {
  uint64_t letter;
  uint64_t number;
  // |angle - p/M| in turns, as a fraction over A*B*M.
  uint64_t error_num;
  uint64_t error_den;
};

// The pair the table names for position p of M, by trying every pair.
OraclePair oracle_pair_every_hole(uint64_t letter_holes, uint64_t number_holes, uint64_t positions,
                                  uint64_t p, workshop::Labelling rule);

// The same by trying, for each hole of the plate the rule names first (the
// letter plate for FIRST_LETTER_HOLE), in ascending order, the two holes of
// the other plate either side of the position: at most A (or B) steps
// instead of A*B, and it stops at the first pair exactly in line, which no
// later one can beat.
OraclePair oracle_pair_scanned(uint64_t letter_holes, uint64_t number_holes, uint64_t positions,
                               uint64_t p, workshop::Labelling rule);

struct OracleDrilling {
  std::set<uint64_t> letter;
  std::set<uint64_t> number;
  uint64_t worst_num;  // the largest error over all positions, over A*B*M
  uint64_t worst_den;
  uint64_t holes() const { return letter.size() + number.size(); }
};

OracleDrilling oracle_drilling(uint64_t letter_holes, uint64_t number_holes, uint64_t positions,
                               workshop::Labelling rule);

// Whether two holes apart holes apart (either way round) on a plate of n
// holes are far enough apart, by the least angle the spacing holds, pair by
// pair (the least angle is held to the chord in tests/plates/units/drill_clearance_test.cc).
bool oracle_clear(uint64_t apart, uint64_t n, const workshop::DrillSpacing& spacing);

// Whether every two drilled holes of a plate of n holes are far enough
// apart, by oracle_clear of each pair.
bool oracle_drillable(const std::set<uint64_t>& holes, uint64_t n,
                      const workshop::DrillSpacing& spacing);

// Whether an error of num/den crank turns is within the tolerance at the
// work: num/den * 1296000 / R <= S, in exact integers.
bool oracle_within(uint64_t num, uint64_t den, uint64_t ratio, workshop::ArcSeconds tolerance);

// A plan the oracle found: a pair of plates, or the single plate of M holes
// (both plate sizes 0).
struct OraclePlan {
  uint64_t letter_holes;
  uint64_t number_holes;
  workshop::Labelling rule;
  uint64_t holes;  // to drill
  // The largest error in crank turns, error_num / error_den.
  uint64_t error_num;
  uint64_t error_den;
  // The nearest two drilled holes of either plate, as a fraction of a turn;
  // 1/1 when no plate has two.
  uint64_t spacing_num;
  uint64_t spacing_den;
};

// Every plan of at most max_holes holes to drill with plates of 2 to
// max_plate holes (both orders, both rules) or the single plate of M holes,
// drillable and within the tolerance. Each pair is visited position by
// position and given up as soon as a pair of holes is off by more than the
// tolerance, two drilled holes are too close, or the holes pass max_holes,
// so that a tight bound makes it fast.
std::vector<OraclePlan> oracle_plans(uint64_t divisions, uint64_t ratio,
                                     const workshop::DrillSpacing& spacing,
                                     workshop::ArcSeconds tolerance, uint64_t max_plate,
                                     uint64_t max_holes);

// The first plan found with the fewest holes, the bound tightening as it
// goes; empty when there is none.
std::optional<OraclePlan> oracle_fewest_holes(uint64_t divisions, uint64_t ratio,
                                              const workshop::DrillSpacing& spacing,
                                              workshop::ArcSeconds tolerance, uint64_t max_plate);

// Checks a division table's text row by row, from its own words: every
// division 0 to N once and in order, its angle d*360/N to four decimals,
// the pair of holes in line within max_error_centiarcsec hundredths of a
// second of arc at the work: for a table with a Turns column, the crank
// stepped as its header says (each row's whole turns from the previous
// row's pair, then on, less than a turn, to the first place this row's pair
// comes into line) against d*R/N crank turns as numbers (so that no row is a
// whole turn out), else the pair's place against d/N of a turn; and the
// totals. Returns what is wrong, or an empty string.
std::string oracle_check_table(const std::string& text, uint64_t divisions, uint64_t ratio,
                               uint64_t max_error_centiarcsec);

}  // namespace reference

#endif  // REFERENCE_WORKSHOP_ORACLE_H_
