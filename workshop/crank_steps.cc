// Crank steps: see crank_steps.h.
#include "workshop/crank_steps.h"

#include "workshop/exact_math.h"

namespace workshop {

CrankSteps crank_steps(uint64_t divisions, uint64_t ratio) {
  const uint64_t g0 = gcd_u64(divisions, ratio);
  CrankSteps s{};
  s.divisions = divisions;
  s.ratio = ratio;
  // With N = 28 and R = 40, g0 = 4 leaves M = 7 and R' = 10: one whole turn and 3/7 a step.
  s.positions = divisions / g0;
  s.reduced_ratio = ratio / g0;
  s.turns_per_step = s.reduced_ratio / s.positions;
  s.step_position = s.reduced_ratio % s.positions;
  return s;
}

uint64_t division_position(const CrankSteps& steps, uint64_t division) {
  // Two factors below M can overflow 64 bits when multiplied, hence u128.
  return static_cast<uint64_t>(static_cast<u128>(division % steps.positions) * steps.step_position %
                               steps.positions);
}

uint64_t turns_to_division(const CrankSteps& steps, uint64_t division) {
  // The quotient fits 64 bits for divisions up to N, where it is at most R.
  return static_cast<uint64_t>(static_cast<u128>(division) * steps.reduced_ratio / steps.positions);
}

uint64_t turns_from_previous(const CrankSteps& steps, uint64_t division) {
  if (division == 0) return 0;
  // Leftover positions add up to an extra turn at some steps: with M = 7 and R' = 10, division 3
  // takes 4 - 2 = 2 turns, though turns_per_step is 1.
  return turns_to_division(steps, division) - turns_to_division(steps, division - 1);
}

}  // namespace workshop
