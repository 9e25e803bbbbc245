// Hole positions: see hole_geometry.h.
#include "plates/render/hole_geometry.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using Wide = unsigned __int128;

// round(h * scale / n), halves up, exactly: h and n are below 2^64 and scale
// below 2^40, so the product fits 128 bits.
uint64_t rounded_fraction(uint64_t h, uint64_t n, uint64_t scale) {
  Wide twice = static_cast<Wide>(h) * scale * 2 + n;
  return static_cast<uint64_t>(twice / (static_cast<Wide>(n) * 2));
}

// sin and cos of h/n of a turn. Folding the fraction into the first eighth
// of the turn first keeps the quarters exact: a hole at 90 or 180 degrees
// lands on an axis, not a hair beside it.
void turn_sin_cos(uint64_t h, uint64_t n, long double* s, long double* c) {
  h %= n;
  // 8h/n = octant + r/n with 0 <= r < n.
  Wide eight = static_cast<Wide>(h) * 8;
  unsigned octant = static_cast<unsigned>(eight / n);
  long double r =
      static_cast<long double>(static_cast<uint64_t>(eight % n)) / static_cast<long double>(n);
  const long double eighth = std::numbers::pi_v<long double> / 4;
  // The angle within the octant, measured so that the folds below are exact.
  long double within = (octant % 2 == 0) ? r * eighth : (1 - r) * eighth;
  long double a = std::sin(within), b = std::cos(within);
  // In octants 1 and 2 (and their mirrors) sin and cos trade places.
  long double sine, cosine;
  switch (octant) {
    case 0:
      sine = a;
      cosine = b;
      break;
    case 1:
      sine = b;
      cosine = a;
      break;
    case 2:
      sine = b;
      cosine = -a;
      break;
    case 3:
      sine = a;
      cosine = -b;
      break;
    case 4:
      sine = -a;
      cosine = -b;
      break;
    case 5:
      sine = -b;
      cosine = -a;
      break;
    case 6:
      sine = -b;
      cosine = a;
      break;
    default:
      sine = -a;
      cosine = b;
      break;
  }
  *s = sine;
  *c = cosine;
}

}  // namespace

std::string turn_fraction_degrees(uint64_t h, uint64_t n) {
  uint64_t ten_thousandths = rounded_fraction(h, n, 360ULL * 10000);
  char text[64];
  std::snprintf(text, sizeof text, "%llu.%04llu",
                static_cast<unsigned long long>(ten_thousandths / 10000),
                static_cast<unsigned long long>(ten_thousandths % 10000));
  return text;
}

DegreesMinutesSeconds turn_fraction_dms(uint64_t h, uint64_t n) {
  constexpr uint64_t PER_DEGREE = 3600ULL * 100, PER_MINUTE = 60ULL * 100;
  uint64_t hundredths = rounded_fraction(h, n, 360 * PER_DEGREE);
  return DegreesMinutesSeconds{hundredths / PER_DEGREE, hundredths / PER_MINUTE % 60,
                               hundredths % PER_MINUTE};
}

HolePoint hole_point(uint64_t h, uint64_t n, long double radius) {
  long double s, c;
  turn_sin_cos(h, n, &s, &c);
  return HolePoint{radius * s, radius * c};
}

long double chord_length(uint64_t g, uint64_t n, long double diameter) {
  // Half the angle of g steps is g/(2n) of a turn.
  long double s, c;
  turn_sin_cos(g, 2 * n, &s, &c);
  return diameter * std::fabs(s);
}
