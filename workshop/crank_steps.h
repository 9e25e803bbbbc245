// What the crank does at each division of the work on a dividing head.
//
// The head turns the spindle once for R turns of the crank. To step the work
// by 1/N of a turn the crank turns R/N turns. With g0 = gcd(N, R) that is
// R'/M turns, M = N/g0 and R' = R/g0 coprime, so the plates on the crank only
// ever have to show M positions, p/M of a crank turn; whole crank turns do
// the rest. At division d the crank has turned d*R'/M turns in all: floor of
// that whole, and position p(d) = d*R' mod M left over. As d runs over
// 0..M-1 every position appears exactly once.
#ifndef WORKSHOP_CRANK_STEPS_H_
#define WORKSHOP_CRANK_STEPS_H_

#include <cstdint>

namespace workshop {

struct CrankSteps {
  uint64_t divisions;       // N
  uint64_t ratio;           // R: crank turns per spindle turn
  uint64_t positions;       // M = N / gcd(N, R)
  uint64_t reduced_ratio;   // R' = R / gcd(N, R)
  uint64_t turns_per_step;  // floor(R'/M): whole crank turns in every division
  uint64_t step_position;   // R' mod M: the position one division moves on by
};

// For N >= 1 and R >= 1.
CrankSteps crank_steps(uint64_t divisions, uint64_t ratio);

// p(d) = d*R' mod M: the position, in 1/M of a crank turn, of division d.
uint64_t division_position(const CrankSteps& steps, uint64_t division);

// floor(d*R'/M): the whole crank turns from division 0 to division d.
uint64_t turns_to_division(const CrankSteps& steps, uint64_t division);

// The whole crank turns from division d - 1 to division d (0 for d = 0):
// floor(d*R'/M) - floor((d-1)*R'/M).
uint64_t turns_from_previous(const CrankSteps& steps, uint64_t division);

}  // namespace workshop

#endif  // WORKSHOP_CRANK_STEPS_H_
