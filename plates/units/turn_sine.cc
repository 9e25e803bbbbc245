// The sine in fixed point: see turn_sine.h.
#include "plates/units/turn_sine.h"

namespace plates::units {

namespace {

using Wide = unsigned __int128;

// pi in units of 2^-62, rounded down: pi/4 * 2^64 = 0xC90FDAA22168C234.C4C6...
constexpr uint64_t PI_FIXED = 0xC90FDAA22168C234ULL;

// a * b in units of 2^-62, truncated; a and b below 2^64 / 2^62 * 4, so
// the product fits 128 bits.
uint64_t times(uint64_t a, uint64_t b) {
  return static_cast<uint64_t>((static_cast<Wide>(a) * b) >> SINE_BITS);
}

}  // namespace

uint64_t sin_pi_fraction(uint64_t num, uint64_t den) {
  if (num == 0) return 0;
  if (static_cast<Wide>(num) * 2 >= den) return SINE_ONE;
  // x = pi * num / den <= pi/2 < 2^63 units. Each truncation below costs at
  // most one unit; the terms fall fast, so the error stays a few dozen units.
  const uint64_t x = static_cast<uint64_t>(static_cast<Wide>(PI_FIXED) * num / den);
  const uint64_t square = times(x, x);
  // The Taylor series x - x^3/3! + x^5/5! - ...: its terms fall in size, so
  // every partial sum lies between 0 and x and the sum stays unsigned.
  uint64_t sum = x, term = x;
  for (uint64_t k = 2; term != 0; k += 2) {
    term = times(term, square) / (k * (k + 1));
    if (k % 4 == 2) {
      sum -= term;
    } else {
      sum += term;
    }
  }
  return sum > SINE_ONE ? SINE_ONE : sum;
}

double sin_pi_fraction_double(uint64_t num, uint64_t den) {
  // A conversion and a division by a power of two: exactly rounded anywhere.
  return static_cast<double>(sin_pi_fraction(num, den)) / static_cast<double>(SINE_ONE);
}

}  // namespace plates::units
