// The tolerance at the work: see work_tolerance.h.
#include "workshop/work_tolerance.h"

namespace workshop {

bool within_tolerance(Fraction crank_error, uint64_t ratio, ArcSeconds tolerance) {
  // e*1296000/R <= num/den  <=>  e.num*1296000*den <= num*R*e.den. The left
  // side stays below 2^63 * 2^21 * 2^20, the right below 2^32 * 2^32 * 2^63;
  // both are split so that no product overflows 128 bits.
  const u128 left = static_cast<u128>(crank_error.num) * ARCSEC_PER_TURN * tolerance.den;
  const u128 right_factor = static_cast<u128>(tolerance.num) * ratio;
  // right = right_factor * e.den; compare without forming it when it would
  // not fit: right_factor * e.den >= left  <=>  right_factor >= ceil(left / e.den).
  const u128 needed = (left + crank_error.den - 1) / crank_error.den;
  return right_factor >= needed;
}

Fraction crank_tolerance(ArcSeconds tolerance, uint64_t ratio) {
  // num*R stays below 2^46 and den*1296000 below 2^41.
  uint64_t num = tolerance.num * ratio, den = tolerance.den * ARCSEC_PER_TURN;
  const uint64_t g = gcd_u64(num, den);
  return {num / g, den / g};
}

uint64_t work_error_centiarcsec(Fraction crank_error, uint64_t ratio) {
  const u128 scaled = static_cast<u128>(crank_error.num) * ARCSEC_PER_TURN * 100;
  const u128 den = static_cast<u128>(crank_error.den) * ratio;
  return static_cast<uint64_t>((scaled + den - 1) / den);
}

}  // namespace workshop
