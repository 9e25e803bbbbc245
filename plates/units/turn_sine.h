// The sine of a fraction of a turn in fixed-point integers, which every
// platform computes to the same bits: the planner's drill spacing, the
// drawing, the drilling list and the programs are made from it, so that the
// web page (WebAssembly, with musl's libm) and the command (glibc's) give
// the same plan and print the same coordinates. libm's sin is not the same
// to the last bit everywhere, nor is long double (x87 here, 128 bits there).
#ifndef PLATES_UNITS_TURN_SINE_H_
#define PLATES_UNITS_TURN_SINE_H_

#include <cstdint>

namespace plates::units {

// Fixed-point values are held in units of 2^-62.
constexpr unsigned SINE_BITS = 62;
constexpr uint64_t SINE_ONE = uint64_t{1} << SINE_BITS;
// A bound on the error of sin_pi_fraction, in units of 2^-62; the tests hold
// it to a long double oracle with room to spare.
constexpr uint64_t SINE_ERROR_MAX = 64;

// sin(pi * num / den) in units of 2^-62, for 0 <= num/den <= 1/2 (den > 0):
// exactly 0 at 0 and exactly SINE_ONE at a half, else within SINE_ERROR_MAX.
uint64_t sin_pi_fraction(uint64_t num, uint64_t den);

// The same as a double, rounded once from the fixed-point value.
double sin_pi_fraction_double(uint64_t num, uint64_t den);

}  // namespace plates::units

#endif  // PLATES_UNITS_TURN_SINE_H_
