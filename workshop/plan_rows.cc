// Rows of a plan: see plan_rows.h.
#include "workshop/plan_rows.h"

#include "workshop/work_tolerance.h"

PlanRows::PlanRows(const CrankSteps& steps, const TwoPlates& plates)
    : steps_(steps),
      lattice_(plate_lattice(plates.letter_holes, plates.number_holes)),
      rule_(plates.rule) {
  if (plates.within.num != 0) {
    within_.emplace(lattice_, steps.positions, plates.within, plates.letter_set,
                    plates.number_set);
  }
}

HolePair PlanRows::pair_at(uint64_t p) const {
  if (within_) {
    // The planner drilled the holes so that every position has a pair.
    if (const std::optional<HolePair> pair = within_->pair_at(p)) return *pair;
  }
  const uint64_t m = nearest_multiple(p, steps_.positions, lattice_.multiples);
  return pair_at_multiple(lattice_, m, rule_);
}

PlanRow PlanRows::row(uint64_t division) const {
  const uint64_t p = division_position(steps_, division);
  return {division, turns_from_previous(steps_, division), pair_at(p)};
}

Fraction planned_row_error(uint64_t divisions, uint64_t ratio, uint64_t letter_holes,
                           uint64_t number_holes, uint64_t division, HolePair pair) {
  // The pair is in line at j/A - k/B; the crank stands at (d*R mod N)/N.
  const u128 ab = static_cast<u128>(letter_holes) * number_holes;
  const u128 turn = ab * divisions;
  const u128 angle = (static_cast<u128>(pair.letter % letter_holes) * number_holes + ab -
                      static_cast<u128>(pair.number % number_holes) * letter_holes) %
                     ab * divisions;
  const u128 crank = static_cast<u128>(division) * ratio % divisions * ab;
  const u128 d = angle > crank ? angle - crank : crank - angle;
  const u128 shortest = d < turn - d ? d : turn - d;
  return {static_cast<uint64_t>(shortest), static_cast<uint64_t>(turn)};
}

bool planned_row_within(Fraction crank_error, uint64_t ratio, uint64_t centiarcsec) {
  return within_tolerance(crank_error, ratio, {centiarcsec, 100});
}

uint64_t plan_error_centiarcsec(const PlanOption& option, uint64_t ratio) {
  return work_error_centiarcsec(option.error, ratio);
}
