// The rows of a two-plate plan: for each division of the work, the crank's
// whole turns from the previous division and the pair of holes to bring into
// line at the position left over. The table writer, the web page and the
// checks all walk them from here, one at a time, so that nothing grows with
// N.
//
// The rule that a planned table's rows are checked by is here too: the pair
// named for division d must be in line at the crank's position
// (d*R mod N)/N of a turn within the table's largest error at the work,
// worked out with integers.
#ifndef WORKSHOP_PLAN_ROWS_H_
#define WORKSHOP_PLAN_ROWS_H_

#include <cstdint>
#include <optional>

#include "workshop/crank_steps.h"
#include "workshop/plan_search.h"
#include "workshop/plate_lattice.h"
#include "workshop/tolerance_drilling.h"

constexpr uint64_t PLANNED_PLATE_MAX = 10000;

struct PlanRow {
  uint64_t division;
  uint64_t turns;  // whole crank turns from the previous division
  HolePair pair;
};

// The rows of the plan's two plates, divisions 0 to N in order. An exact
// plan names the labelling rule's pair of each position's multiple; a plan
// within a tolerance the pair its drilled holes give (WithinRows), the same
// that its largest error was worked out from.
class PlanRows {
 public:
  PlanRows(const CrankSteps& steps, const TwoPlates& plates);
  uint64_t count() const { return steps_.divisions + 1; }
  PlanRow row(uint64_t division) const;

 private:
  HolePair pair_at(uint64_t position) const;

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

// Whether that error is within centiarcsec hundredths of a second of arc at
// the work.
bool planned_row_within(Fraction crank_error, uint64_t ratio, uint64_t centiarcsec);

// The largest error of the plan at the work in hundredths of a second,
// rounded up: what its table states.
uint64_t plan_error_centiarcsec(const PlanOption& option, uint64_t ratio);

#endif  // WORKSHOP_PLAN_ROWS_H_
