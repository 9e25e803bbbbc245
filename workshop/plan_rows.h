// The rows of a two-plate plan: for each division of the work, the crank's
// whole turns from the previous division and the pair of holes to bring into
// line at the position left over. The table writer, the step sheet, the web
// page and the checks all walk them from here, one at a time, so that
// nothing grows with N.
//
// The turns are counted from where the chosen pair really puts the crank,
// not from where the division's exact place lies. Division d's exact place
// is d*R/N crank turns; its pair comes into line at q = m/L of a turn, and
// the crank then stands at W + q, W whole turns from division 0. Near a
// whole turn the two can fall on either side of it (the place just below a
// turn, its pair just past it), and W is then one more or one less than the
// whole part of d*R/N.
//
// A row's Turns are the whole turns the crank makes from the previous row's
// pair, after which it turns on, less than one more turn, to the first place
// where this row's pair comes into line: the whole part of the move from
// W(d-1) + q(d-1) to W(d) + q(d), that is W(d) - W(d-1), one fewer where
// this row's pair lies earlier in the turn than the previous row's. (How
// often the crank passes its zero is another count, and not what a person
// at the crank can follow.)
//
// The rule that a planned table's rows are checked by is here too: the pair
// named for division d must be in line at the crank's position
// (d*R mod N)/N of a turn within the table's largest error at the work, and
// the crank's place that the rows' Turns and pairs give, done as that
// sentence says, must be within that error of d*R/N turns as a number, not
// modulo a turn; both worked out with integers.
#ifndef WORKSHOP_PLAN_ROWS_H_
#define WORKSHOP_PLAN_ROWS_H_

#include <cstdint>
#include <optional>

#include "workshop/crank_steps.h"
#include "workshop/plan_search.h"
#include "workshop/plate_lattice.h"
#include "workshop/tolerance_drilling.h"

namespace workshop {

constexpr uint64_t PLANNED_PLATE_MAX = 10000;

struct PlanRow {
  uint64_t division;
  uint64_t turns;        // whole crank turns from the previous row's pair
  uint64_t whole_turns;  // W: the whole crank turns from division 0
  HolePair pair;
  uint64_t place;  // the multiple of 1/L at which the pair is in line
};

// The whole turns the crank makes from place W0 + m0/L before it turns on,
// less than one more turn, to place W1 + m1/L (not before the first).
uint64_t turns_between(uint64_t whole_before, uint64_t place_before, uint64_t whole,
                       uint64_t place);

// The rows of the plan's two plates, divisions 0 to N in order. An exact
// plan names the labelling rule's pair of each position's multiple; a plan
// within a tolerance the pair its drilled holes give (WithinRows), the same
// that its largest error was worked out from, and always within the
// division's own crank turn.
class PlanRows {
 public:
  PlanRows(const CrankSteps& steps, const TwoPlates& plates);
  uint64_t count() const { return steps_.divisions + 1; }
  PlanRow row(uint64_t division) const;

 private:
  // Division d's row but for its turns (0), which come from the row
  // before.
  PlanRow placed(uint64_t division) const;
  // The multiple of 1/L chosen for division d, and W(d).
  uint64_t multiple(uint64_t division) const;
  uint64_t whole_turns(uint64_t division, uint64_t multiple) const;

  CrankSteps steps_;
  PlateLattice lattice_;
  Labelling rule_;
  std::optional<WithinRows> within_;
};

// How far pair (j, k) of plates of A and B holes is from the crank position
// of division d on a head of ratio R, in crank turns, the short way round,
// over A*B*N. Plates of up to PLANNED_PLATE_MAX holes and N below 2^32 keep
// it within 64 bits.
Fraction planned_row_error(uint64_t divisions, uint64_t ratio, uint64_t letter_holes,
                           uint64_t number_holes, uint64_t division, HolePair pair);

// The place of pair (j, k) in a turn of plates of A and B holes, in 1/(A*B)
// of a turn: (j*B - k*A) mod A*B.
uint64_t pair_place(uint64_t letter_holes, uint64_t number_holes, HolePair pair);

// How far the crank stands from division d's place, d*R/N turns, when it has
// made whole_turns turns from division 0 and then brought pair (j, k) into
// line at (j/A - k/B) mod 1 of a turn: in crank turns over A*B*N, as a
// number, not the short way round. An error of a whole turn or more is given
// as one whole turn.
Fraction planned_place_error(uint64_t divisions, uint64_t ratio, uint64_t letter_holes,
                             uint64_t number_holes, uint64_t division, u128 whole_turns,
                             HolePair pair);

// Whether that error is within centiarcsec hundredths of a second of arc at
// the work.
bool planned_row_within(Fraction crank_error, uint64_t ratio, uint64_t centiarcsec);

// The largest error of the plan at the work in hundredths of a second,
// rounded up: what its table states.
uint64_t plan_error_centiarcsec(const PlanOption& option, uint64_t ratio);

}  // namespace workshop

#endif  // WORKSHOP_PLAN_ROWS_H_
