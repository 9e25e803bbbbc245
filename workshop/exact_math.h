// Exact arithmetic for the workshop planner: gcd, inverses modulo n, and
// non-negative fractions compared by cross-multiplication.
//
// Every decision about alignment and error is taken with these, never with
// floating point, so that a plan comes out the same on every platform,
// WebAssembly included. The products that the comparisons form need more than
// 64 bits; unsigned __int128 holds them (GCC and Clang have it on every 64-bit
// target and on wasm32).
#ifndef WORKSHOP_EXACT_MATH_H_
#define WORKSHOP_EXACT_MATH_H_

#include <cstdint>

namespace workshop {

using u128 = unsigned __int128;

uint64_t gcd_u64(uint64_t a, uint64_t b);

// The x' in [0, n) with x * x' = 1 (mod n), for x coprime to n; 0 when n is 1.
uint64_t inverse_mod(uint64_t x, uint64_t n);

// num / den, den > 0, both small enough that a product of one of each fits
// 128 bits (each below 2^63 is always enough).
struct Fraction {
  uint64_t num;
  uint64_t den;
};

// -1, 0 or 1 as x is less than, equal to or greater than y.
int compare_fractions(Fraction x, Fraction y);

// ceil(x * scale), for x * scale below 2^64.
uint64_t ceil_scaled(Fraction x, uint64_t scale);

// floor(sqrt(v)), exactly: the double's root, settled with integers.
uint64_t integer_root(uint64_t v);

}  // namespace workshop

#endif  // WORKSHOP_EXACT_MATH_H_
