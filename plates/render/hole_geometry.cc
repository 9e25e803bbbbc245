// Hole positions: see hole_geometry.h.
#include "plates/render/hole_geometry.h"

#include <cmath>
#include <cstdio>

#include "plates/units/turn_sine.h"

namespace plates::render {

namespace {

using Wide = unsigned __int128;

// round(h * scale / n), halves up, exactly: h and n are below 2^64 and scale
// below 2^40, so the product fits 128 bits.
uint64_t rounded_fraction(uint64_t h, uint64_t n, uint64_t scale) {
  Wide twice = static_cast<Wide>(h) * scale * 2 + n;
  return static_cast<uint64_t>(twice / (static_cast<Wide>(n) * 2));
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

TurnSinCos turn_sin_cos(uint64_t h, uint64_t n) {
  h %= n;
  // 8h/n = octant + r/n with 0 <= r < n: the angle within the octant is
  // r/(8n) of a turn, measured from the octant's start in the even ones and
  // from its end in the odd ones, so that the folds below are exact and a
  // hole at 90 or 180 degrees lands on an axis, not a hair beside it.
  const Wide eight = static_cast<Wide>(h) * 8;
  const auto octant = static_cast<unsigned>(eight / n);
  const auto r = static_cast<uint64_t>(eight % n);
  const uint64_t within = octant % 2 == 0 ? r : n - r;
  // sin and cos of pi * within / (4n), the cosine as the sine of the rest
  // of the quarter.
  const double a = units::sin_pi_fraction_double(within, 4 * n);
  const double b = units::sin_pi_fraction_double(2 * n - within, 4 * n);
  // In octants 1 and 2 (and their mirrors) sin and cos trade places.
  switch (octant) {
    case 0:
      return {a, b};
    case 1:
      return {b, a};
    case 2:
      return {b, -a};
    case 3:
      return {a, -b};
    case 4:
      return {-a, -b};
    case 5:
      return {-b, -a};
    case 6:
      return {-b, a};
    default:
      return {-a, b};
  }
}

HolePoint hole_point(uint64_t h, uint64_t n, double radius) {
  const TurnSinCos t = turn_sin_cos(h, n);
  return HolePoint{radius * t.sine, radius * t.cosine};
}

double chord_length(uint64_t g, uint64_t n, double diameter) {
  // Half the angle of g steps is g/(2n) of a turn.
  return diameter * std::fabs(turn_sin_cos(g, 2 * n).sine);
}

}  // namespace plates::render
