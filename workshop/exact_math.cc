// Exact arithmetic: see exact_math.h.
#include "workshop/exact_math.h"

#include <cmath>
#include <numeric>

namespace workshop {

uint64_t gcd_u64(uint64_t a, uint64_t b) {
  return std::gcd(a, b);
}

uint64_t inverse_mod(uint64_t x, uint64_t n) {
  if (n <= 1) return 0;
  // The extended Euclidean algorithm on signed values: the coefficients stay
  // within n in size.
  int64_t r0 = static_cast<int64_t>(n), r1 = static_cast<int64_t>(x % n);
  // Each round keeps t0 * x = r0 and t1 * x = r1 (mod n), so once r1 is 0, r0 is the gcd, 1 for
  // coprime x, and t0 the inverse.
  int64_t t0 = 0, t1 = 1;
  while (r1 != 0) {
    const int64_t q = r0 / r1;
    const int64_t r2 = r0 - q * r1;
    r0 = r1;
    r1 = r2;
    const int64_t t2 = t0 - q * t1;
    t0 = t1;
    t1 = t2;
  }
  // For x = 3, n = 7 the loop leaves t0 = -2, which becomes 5: 3 * 5 = 15 = 1 (mod 7).
  if (t0 < 0) t0 += static_cast<int64_t>(n);
  return static_cast<uint64_t>(t0);
}

int compare_fractions(Fraction x, Fraction y) {
  const u128 left = static_cast<u128>(x.num) * y.den;
  const u128 right = static_cast<u128>(y.num) * x.den;
  return left < right ? -1 : left > right ? 1 : 0;
}

uint64_t ceil_scaled(Fraction x, uint64_t scale) {
  const u128 product = static_cast<u128>(x.num) * scale;
  return static_cast<uint64_t>((product + x.den - 1) / x.den);
}

uint64_t integer_root(uint64_t v) {
  // A large v can round up as a double: UINT64_MAX gives 2^32, which the first loop lowers to 2^32
  // - 1.
  auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
  while (r > 0 && static_cast<u128>(r) * r > v) --r;
  while (static_cast<u128>(r + 1) * (r + 1) <= v) ++r;
  return r;
}

}  // namespace workshop
