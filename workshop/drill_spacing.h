// How close drilled holes may come on a plate.
//
// Both plates are drilled on one pitch circle of diameter D. Two holes of a
// plate of P holes that lie d holes apart (the short way round) are
// D*sin(pi*d/P) apart centre to centre; they can both be drilled when that is
// at least the drill W plus the web X, the least metal left between them:
// when d/P of a turn is at least asin((W + X)/D)/pi. That least angle needs
// the arc sine, which the core does not take: the host computes it once, at
// its edge, as an exact fraction of a turn in units of 2^-52 rounded up
// (plates/units/drill_clearance.h), and the core decides with integers
// from it, so that every platform makes the same plan. Rounded up, the rule
// is never looser than the chord: a plate whose holes clear by less than
// 2^-52 of a turn may be refused.
#ifndef WORKSHOP_DRILL_SPACING_H_
#define WORKSHOP_DRILL_SPACING_H_

#include <cstdint>

namespace workshop {

constexpr unsigned TURN_BITS = 52;
constexpr uint64_t TURN_UNITS = uint64_t{1} << TURN_BITS;  // a whole turn
constexpr uint64_t HALF_TURN = TURN_UNITS / 2;
// The least angle when not even opposite holes can both be drilled (W + X > D).
constexpr uint64_t NO_ROOM_TURN = HALF_TURN + 1;

struct DrillSpacing {
  // The least angle between the centres of two drillable holes, in units of
  // 2^-52 of a turn, at most HALF_TURN; NO_ROOM_TURN when there is none.
  // This alone decides.
  uint64_t least_turn = NO_ROOM_TURN;
  // The lengths it was made from, in mm, for what the host reports of a
  // plan (the spacing in mm, a circle or drill that would do); never read by
  // the core.
  double diameter_mm = 0;  // D, of the pitch circle
  double drill_mm = 0;     // W
  double web_mm = 0;       // X

  // Made whole or not at all, so that three lengths in braces, which would
  // fill the wrong fields, do not compile: the host makes one from them.
  DrillSpacing() = default;
  DrillSpacing(uint64_t least, double diameter, double drill, double web)
      : least_turn(least), diameter_mm(diameter), drill_mm(drill), web_mm(web) {}
};

// The least gap d (in holes, 1 <= d <= P/2) at which two holes of a plate of
// P holes can both be drilled: ceil(P * least_turn / 2^52); NO_SECOND_HOLE
// when not even opposite holes can (P < 2, or no room at all).
constexpr uint64_t NO_SECOND_HOLE = UINT64_MAX;
uint64_t least_drillable_gap(const DrillSpacing& spacing, uint64_t plate_holes);

// The most holes that fit round a whole circle: floor(2^52 / least_turn),
// 1 when not two do.
uint64_t circle_capacity(const DrillSpacing& spacing);

}  // namespace workshop

#endif  // WORKSHOP_DRILL_SPACING_H_
