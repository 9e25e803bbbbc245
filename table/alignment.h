// When are two holes in line? The alignment rule.
//
// The letter plate has A equally spaced holes, the number plate B. Turning the
// number plate by a division angle theta (division_angle.h) moves its hole k to k*360/B + theta
// degrees; it is in line with letter hole j (at j*360/A) when the two angles
// agree within 1e-4 degree. The rule is defined by its floating-point steps,
// not by exact arithmetic: every named angle is a double, formed in x87
// extended precision and rounded once when stored. Every part of the program
// that decides alignment goes through holes_aligned() so that all of them
// agree to the last bit: vernier's hole finder (vernier/hole_finder.h) and
// coverage test (vernier/coverage.h), vernier-plates' check of a table
// (plates/reader/table_reader.h), and the plain scan of the tests' reference
// library (reference/plain_scan.h).
#ifndef TABLE_ALIGNMENT_H_
#define TABLE_ALIGNMENT_H_

#include <cmath>
#include <cstdint>

#include "table/division_angle.h"

#ifdef VERNIER_PORTABLE_DIVISION_ANGLE
#error "the alignment rule is defined in x87 extended precision, which this build lacks"
#endif

constexpr double ALIGNMENT_TOLERANCE = 1e-4;  // degrees, strict

// The rule's steps are defined inline: the planner evaluates them millions
// of times a second, and a call costs as much as the arithmetic.

// a = j * 360/A, rounded to a double.
inline double letter_hole_angle(const PlatePitches& p, uint64_t j) {
  return static_cast<double>(static_cast<long double>(j) * p.letter_pitch);
}

// t = k * 360/B + theta: the product stays extended, only the sum is rounded.
inline double shifted_number_hole_angle(const PlatePitches& p, uint64_t k, double theta) {
  return static_cast<double>(static_cast<long double>(k) * p.number_pitch +
                             static_cast<long double>(theta));
}

// The alignment rule for letter hole j and number hole k at angle theta.
inline bool holes_aligned(const PlatePitches& p, double theta, uint64_t j, uint64_t k) {
  constexpr long double turn = FULL_TURN;
  constexpr long double tolerance = ALIGNMENT_TOLERANCE;
  double t = shifted_number_hole_angle(p, k, theta);
  if (t >= FULL_TURN) t = static_cast<double>(static_cast<long double>(t) - turn);
  // Rounding can leave a full turn a hair below 360, which the fold above
  // misses; it still means hole 0 of the letter plate.
  if (std::fabs(static_cast<long double>(t) - turn) < tolerance) t = 0.0;
  const double a = letter_hole_angle(p, j);
  return std::fabs(static_cast<long double>(t) - static_cast<long double>(a)) < tolerance;
}

#endif  // TABLE_ALIGNMENT_H_
