// Steps of an angle: each step turns the work by A instead of 1/N of a turn.
//
// A is held exactly, in seconds of arc as a fraction (the text a user types
// for it is read by plates/units/angle_text.h). The steps visit the
// positions k/N' of a turn, where A/1296000" = k/N' in lowest terms:
// N' = 1296000 / gcd(A, 1296000) for A in whole seconds. In N' steps the
// work goes round k times and stands at each of those positions once, so
// any method that divides a turn into N' and steps k at a time serves.
#ifndef WORKSHOP_ANGLE_STEPS_H_
#define WORKSHOP_ANGLE_STEPS_H_

#include <cstdint>
#include <optional>

namespace workshop {

struct AngleStep {
  uint64_t arcsec_num;  // A in seconds of arc = num / den
  uint64_t arcsec_den;  // in lowest terms: a divisor of a power of ten
  uint64_t positions;   // N'
  uint64_t laps;        // k
};

// The step of an angle of arcsec_num / arcsec_den seconds of arc, with
// arcsec_den a power of ten up to 10^6 (any fraction of that form, reduced
// or not); empty unless the angle is more than 0 and less than 360 degrees.
std::optional<AngleStep> angle_step(uint64_t arcsec_num, uint64_t arcsec_den);

}  // namespace workshop

#endif  // WORKSHOP_ANGLE_STEPS_H_
