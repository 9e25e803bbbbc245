// Signed exact rationals for the indexing methods' proofs.
//
// A differential train turns the plate against the crank (a negative ratio)
// and a compound move can take the plate back, so the checks that prove a
// plan need signs; Fraction (exact_math.h) holds only magnitudes. The
// values met here are small (ratios up to 10^4, circles and gears up to
// 10^5, N below 2^32), so a numerator and a denominator each fit in 64 bits
// and every product of two in 128; a result that would not is refused, not
// wrapped.
#ifndef WORKSHOP_EXACT_RATIO_H_
#define WORKSHOP_EXACT_RATIO_H_

#include <cstdint>
#include <optional>

namespace workshop {

using i128 = __int128;

// num / den in lowest terms, den > 0.
struct Ratio {
  int64_t num;
  int64_t den;
};

// num / den reduced; empty when den is 0 or the reduced value leaves 64 bits.
std::optional<Ratio> make_ratio(i128 num, i128 den);

std::optional<Ratio> ratio_add(Ratio x, Ratio y);
std::optional<Ratio> ratio_sub(Ratio x, Ratio y);
std::optional<Ratio> ratio_mul(Ratio x, Ratio y);
std::optional<Ratio> ratio_div(Ratio x, Ratio y);

inline bool ratio_equal(Ratio x, Ratio y) {
  return x.num == y.num && x.den == y.den;  // both in lowest terms
}

// -1, 0 or 1 as x is less than, equal to or greater than y.
int ratio_compare(Ratio x, Ratio y);

// floor(x).
int64_t ratio_floor(Ratio x);

}  // namespace workshop

#endif  // WORKSHOP_EXACT_RATIO_H_
