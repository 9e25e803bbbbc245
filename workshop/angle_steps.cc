// Steps of an angle: see angle_steps.h.
#include "workshop/angle_steps.h"

#include <cstdint>

#include "workshop/exact_math.h"
#include "workshop/work_tolerance.h"

namespace workshop {

std::optional<AngleStep> angle_step(uint64_t arcsec_num, uint64_t arcsec_den) {
  // A/1296000" = num / (den*1296000) = k/N'; a whole turn in the angle's
  // own unit must fit, as it does for den up to 10^6 (below 2^41).
  if (arcsec_den == 0 || arcsec_den > UINT64_MAX / ARCSEC_PER_TURN) return std::nullopt;
  const uint64_t whole_turn = ARCSEC_PER_TURN * arcsec_den;
  if (arcsec_num == 0 || arcsec_num >= whole_turn) return std::nullopt;
  const uint64_t g = gcd_u64(arcsec_num, whole_turn);
  const uint64_t r = gcd_u64(arcsec_num, arcsec_den);
  return AngleStep{arcsec_num / r, arcsec_den / r, whole_turn / g, arcsec_num / g};
}

}  // namespace workshop
