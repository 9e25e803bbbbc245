// The two roundings of x87 extended precision, done with integers: a value
// first rounded to a 64-bit significand, as the x87 unit computes it, then
// to a double's 53 bits, as it is stored; both round half to even.
//
// The division table's angle column is defined by those steps (360/N in
// extended precision, stored as a double; then d times that, the same way).
// WebAssembly has no extended precision, and its long double, 128-bit, rounds
// once where x87 rounds twice, so that now and then an angle would differ in
// its last bit and, near a rounding boundary, in a printed digit. These
// functions give the x87 result on any platform, for the division angle of
// a build without x87 (division_angle.h); tools/web-test.sh checks them
// against the x87 unit itself.
#ifndef TABLE_X87_ROUNDING_H_
#define TABLE_X87_ROUNDING_H_

#include <bit>
#include <cmath>
#include <cstdint>

namespace table {

namespace x87 {

using u128 = unsigned __int128;

inline int bit_length(u128 v) {
  const auto high = static_cast<uint64_t>(v >> 64);
  return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<uint64_t>(v));
}

// v * 2^exponent, with sticky set when the exact value has bits below v's
// last, rounded to the given number of significant bits, half to even.
struct Scaled {
  u128 significand;
  int exponent;
};
inline Scaled round_significand(Scaled x, bool sticky, int bits) {
  const int drop = bit_length(x.significand) - bits;
  if (drop <= 0) return x;  // callers give enough bits that sticky is moot
  const u128 kept = x.significand >> drop;
  const u128 rest = x.significand & ((u128{1} << drop) - 1);
  const u128 half = u128{1} << (drop - 1);
  const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
  Scaled r{kept + (up ? 1 : 0), x.exponent + drop};
  if (bit_length(r.significand) > bits) {  // rounded up to the next power of two
    r.significand >>= 1;
    r.exponent += 1;
  }
  return r;
}

inline double to_double(Scaled x) {
  return std::ldexp(static_cast<double>(static_cast<uint64_t>(x.significand)), x.exponent);
}

// Extended precision's result, stored as a double, then read: twice rounded.
inline double twice_rounded(Scaled exact, bool sticky) {
  return to_double(round_significand(round_significand(exact, sticky, 64), false, 53));
}

// (double)(numerator / (long double)denominator) on x87, for a numerator
// below 2^20 and a denominator from 1 to 2^32.
inline double quotient(uint64_t numerator, uint64_t denominator) {
  constexpr int SCALE = 100;  // 2^100 * numerator stays within 128 bits
  const u128 scaled = u128{numerator} << SCALE;
  return twice_rounded({scaled / denominator, -SCALE}, scaled % denominator != 0);
}

// (double)((long double)i * x) on x87, for a finite double x >= 0.
inline double product(uint64_t i, double x) {
  if (i == 0 || x == 0) return 0.0;
  int exponent = 0;
  const double fraction = std::frexp(x, &exponent);  // x = fraction * 2^exponent
  const auto significand = static_cast<uint64_t>(std::ldexp(fraction, 53));
  return twice_rounded({u128{i} * significand, exponent - 53}, false);
}

}  // namespace x87

}  // namespace table

#endif  // TABLE_X87_ROUNDING_H_
