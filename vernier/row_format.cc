// Row formatting: see row_format.h.
#include "vernier/row_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using U128 = unsigned __int128;

// Digits of v, most significant first, into out; returns their count.
size_t decimal_digits(char* out, uint64_t v) {
  char reversed[20];
  size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

// Right-aligns text of length len in a field of width, in place at out.
size_t right_align(char* out, size_t len, size_t width) {
  if (len >= width) return len;
  size_t pad = width - len;
  memmove(out + pad, out, len);
  memset(out, ' ', pad);
  return width;
}

}  // namespace

size_t format_angle(char* out, double angle) {
  // Angles of the table lie in [0, 360]; anything else goes to printf, whose
  // text of any double fits ANGLE_TEXT_CAPACITY.
  if (std::signbit(angle) || !(angle < 1e9)) {
    return static_cast<size_t>(snprintf(out, ANGLE_TEXT_CAPACITY, "%10.4f", angle));
  }
  // angle = mantissa * 2^exponent exactly; round angle * 10^4 to an integer.
  uint64_t bits;
  memcpy(&bits, &angle, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52);  // the sign bit is 0 here
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int exponent;
  if (biased == 0) {
    exponent = -1074;  // subnormal
  } else {
    mantissa |= uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  const U128 scaled = static_cast<U128>(mantissa) * 10000;
  U128 units;
  if (exponent >= 0) {
    units = scaled << exponent;
  } else if (-exponent >= 127) {
    units = 0;  // below 2^-70: far below half a unit of the last decimal
  } else {
    const int shift = -exponent;
    units = scaled >> shift;
    const U128 remainder = scaled & ((U128{1} << shift) - 1);
    const U128 half = U128{1} << (shift - 1);
    if (remainder > half || (remainder == half && (units & 1) != 0)) ++units;
  }
  // Below 1e9 degrees, units fit 64 bits: no 128-bit division per row.
  const auto small_units = static_cast<uint64_t>(units);
  const uint64_t whole = small_units / 10000;
  const auto decimals = static_cast<unsigned>(small_units % 10000);
  size_t len = decimal_digits(out, whole);
  out[len++] = '.';
  out[len++] = static_cast<char>('0' + decimals / 1000);
  out[len++] = static_cast<char>('0' + decimals / 100 % 10);
  out[len++] = static_cast<char>('0' + decimals / 10 % 10);
  out[len++] = static_cast<char>('0' + decimals % 10);
  return right_align(out, len, 10);
}

size_t format_row_start(char* out, uint64_t division, double angle) {
  size_t len = right_align(out, decimal_digits(out, division), 8);
  out[len++] = ' ';
  out[len++] = ' ';
  len += format_angle(out + len, angle);
  out[len++] = ' ';
  out[len++] = ' ';
  return len;
}
