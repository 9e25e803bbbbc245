// Signed exact rationals: see exact_ratio.h.
#include "workshop/exact_ratio.h"

namespace workshop {

namespace {

i128 abs128(i128 x) {
  return x < 0 ? -x : x;
}

// Euclid's algorithm on the magnitudes, so the result is never negative. gcd128(0, d) is |d|,
// which is how make_ratio() brings every zero to 0/1.
i128 gcd128(i128 a, i128 b) {
  a = abs128(a);
  b = abs128(b);
  while (b != 0) {
    const i128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// The range is symmetric and leaves INT64_MIN out, so ratio_sub() can negate any numerator made
// here without overflow.
constexpr i128 LIMIT = INT64_MAX;

}  // namespace

std::optional<Ratio> make_ratio(i128 num, i128 den) {
  if (den == 0) return std::nullopt;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const i128 g = gcd128(num, den);
  if (g > 1) {
    num /= g;
    den /= g;
  }
  if (num > LIMIT || num < -LIMIT || den > LIMIT) return std::nullopt;
  return Ratio{static_cast<int64_t>(num), static_cast<int64_t>(den)};
}

std::optional<Ratio> ratio_add(Ratio x, Ratio y) {
  return make_ratio(static_cast<i128>(x.num) * y.den + static_cast<i128>(y.num) * x.den,
                    static_cast<i128>(x.den) * y.den);
}

std::optional<Ratio> ratio_sub(Ratio x, Ratio y) {
  return ratio_add(x, Ratio{-y.num, y.den});
}

std::optional<Ratio> ratio_mul(Ratio x, Ratio y) {
  // Cross-reduce first so that the products stay within 128 bits.
  const i128 g1 = gcd128(x.num, y.den), g2 = gcd128(y.num, x.den);
  // For 4/9 * 3/8, g1 = 4 and g2 = 3 leave 1/3 * 1/2 = 1/6.
  const i128 a = g1 == 0 ? 0 : x.num / g1, d = g1 == 0 ? y.den : y.den / g1;
  const i128 c = g2 == 0 ? 0 : y.num / g2, b = g2 == 0 ? x.den : x.den / g2;
  return make_ratio(a * c, b * d);
}

std::optional<Ratio> ratio_div(Ratio x, Ratio y) {
  if (y.num == 0) return std::nullopt;
  // The reciprocal of a negative y has a negative denominator; make_ratio() moves the sign back to
  // the numerator.
  return ratio_mul(x, Ratio{y.den, y.num});
}

int ratio_compare(Ratio x, Ratio y) {
  // Both denominators are positive, so cross-multiplying keeps the order.
  const i128 l = static_cast<i128>(x.num) * y.den, r = static_cast<i128>(y.num) * x.den;
  return l < r ? -1 : l > r ? 1 : 0;
}

int64_t ratio_floor(Ratio x) {
  const int64_t q = x.num / x.den;
  // Division truncates toward zero: -7/2 gives q = -3 with remainder -1, and the floor is -4.
  return (x.num % x.den != 0 && x.num < 0) ? q - 1 : q;
}

}  // namespace workshop
