// Rows of a plan: see plan_rows.h.
#include "workshop/plan_rows.h"

#include "workshop/work_tolerance.h"

namespace workshop {

PlanRows::PlanRows(const CrankSteps& steps, const TwoPlates& plates)
    : steps_(steps),
      lattice_(plate_lattice(plates.letter_holes, plates.number_holes)),
      rule_(plates.rule) {
  if (plates.within.num != 0) {
    within_.emplace(lattice_, steps.positions, plates.within, plates.letter_set, plates.number_set);
  }
}

PlanRow PlanRows::row(uint64_t division) const {
  PlanRow here = placed(division);
  if (division == 0) return here;
  const PlanRow before = placed(division - 1);
  here.turns = turns_between(before.whole_turns, before.place, here.whole_turns, here.place);
  return here;
}

PlanRow PlanRows::placed(uint64_t division) const {
  if (within_) {
    // The pair lies within the division's own crank turn (the windows of
    // tolerance_drilling.h stop at the whole turns), so W(d) is the whole
    // part of d*R/N. The planner drilled the holes so that every position
    // has a pair; the nearest multiple's stands in only for holes given
    // otherwise.
    const uint64_t p = division_position(steps_, division);
    const std::optional<HolePair> pair = within_->pair_at(p);
    const HolePair at =
        pair ? *pair
             : pair_at_multiple(lattice_, nearest_multiple(p, steps_.positions, lattice_.multiples),
                                rule_);
    return {division, 0, turns_to_division(steps_, division), at, multiple_of_pair(lattice_, at)};
  }
  const uint64_t m = multiple(division);
  return {division, 0, whole_turns(division, m), pair_at_multiple(lattice_, m, rule_), m};
}

uint64_t PlanRows::multiple(uint64_t division) const {
  return nearest_multiple(division_position(steps_, division), steps_.positions,
                          lattice_.multiples);
}

uint64_t PlanRows::whole_turns(uint64_t division, uint64_t m) const {
  // The exact place is T + p/M turns, the pair's m/L. They are within the
  // plan's error of each other, which is far below half a turn, so the pair
  // stands past the next whole turn when p/M - m/L is over a half, and
  // before this one when m/L - p/M is.
  const uint64_t t = turns_to_division(steps_, division);
  const u128 x = static_cast<u128>(division_position(steps_, division)) * lattice_.multiples;
  const u128 y = static_cast<u128>(m) * steps_.positions;
  const u128 turn = static_cast<u128>(steps_.positions) * lattice_.multiples;
  if (x > y && 2 * (x - y) > turn) return t + 1;
  // (Never before division 0's place: a pair behind the start would be a
  // place the crank has not yet reached.)
  if (y > x && 2 * (y - x) > turn && t > 0) return t - 1;
  return t;
}

uint64_t turns_between(uint64_t whole_before, uint64_t place_before, uint64_t whole,
                       uint64_t place) {
  // The plans' places only grow, so the move is never negative: a place
  // earlier in the turn than the one before lies in a later turn.
  const uint64_t passed = whole - whole_before;
  return place < place_before && passed > 0 ? passed - 1 : passed;
}

uint64_t pair_place(uint64_t letter_holes, uint64_t number_holes, HolePair pair) {
  const u128 ab = static_cast<u128>(letter_holes) * number_holes;
  return static_cast<uint64_t>((static_cast<u128>(pair.letter % letter_holes) * number_holes + ab -
                                static_cast<u128>(pair.number % number_holes) * letter_holes) %
                               ab);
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

Fraction planned_place_error(uint64_t divisions, uint64_t ratio, uint64_t letter_holes,
                             uint64_t number_holes, uint64_t division, u128 whole_turns,
                             HolePair pair) {
  // Over A*B*N: the crank at W*A*B*N + ((j*B - k*A) mod A*B)*N, the
  // division at d*R*A*B. A*B*N stays below 2^59 (N below 2^32, plates of at
  // most PLANNED_PLATE_MAX holes), so with W below 2^64 every product fits
  // 128 bits; a W beyond that is a whole turn out whatever else holds.
  const u128 ab = static_cast<u128>(letter_holes) * number_holes;
  const u128 turn = ab * divisions;
  if (whole_turns >> 64 != 0) return {static_cast<uint64_t>(turn), static_cast<uint64_t>(turn)};
  const u128 place = (static_cast<u128>(pair.letter % letter_holes) * number_holes + ab -
                      static_cast<u128>(pair.number % number_holes) * letter_holes) %
                     ab * divisions;
  const u128 crank = whole_turns * turn + place;
  const u128 work = static_cast<u128>(division) * ratio * ab;
  const u128 d = crank > work ? crank - work : work - crank;
  return {static_cast<uint64_t>(d < turn ? d : turn), static_cast<uint64_t>(turn)};
}

bool planned_row_within(Fraction crank_error, uint64_t ratio, uint64_t centiarcsec) {
  return within_tolerance(crank_error, ratio, {centiarcsec, 100});
}

uint64_t plan_error_centiarcsec(const PlanOption& option, uint64_t ratio) {
  return work_error_centiarcsec(option.error, ratio);
}

}  // namespace workshop
