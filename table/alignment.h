// When are two holes in line? The alignment rule.
//
// The letter plate has A equally spaced holes, the number plate B. Turning the
// number plate by a division angle theta (division_angle.h) moves its hole k to k*360/B + theta
// degrees; it is in line with letter hole j (at j*360/A) when the two angles
// agree within 1e-4 degree. The rule is defined by its floating-point steps,
// not by exact arithmetic: every named angle is a double, formed in x87
// extended precision and rounded once when stored. A build without x87
// takes the same steps with integers (x87_extended.h), to the same bits. Every part of the program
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
#include "table/x87_extended.h"

namespace table {

constexpr double ALIGNMENT_TOLERANCE = 1e-4;  // degrees, strict

// The rule's steps are defined inline: the planner evaluates them millions
// of times a second, and a call costs as much as the arithmetic. Each is
// written for the extended type Real, long double or its integer form
// (x87_extended.h), and the program takes them in the build's Extended; the
// tests take them in both and hold one to the other.

// a = j * 360/A, rounded to a double.
template <typename Real>
inline double letter_hole_angle_in(const PlatePitches& p, uint64_t j) {
  return static_cast<double>(static_cast<Real>(j) * static_cast<Real>(p.letter_pitch));
}

// t = k * 360/B + theta: the product stays extended, only the sum is rounded.
template <typename Real>
inline double shifted_number_hole_angle_in(const PlatePitches& p, uint64_t k, double theta) {
  return static_cast<double>(static_cast<Real>(k) * static_cast<Real>(p.number_pitch) +
                             static_cast<Real>(theta));
}

// The alignment rule for letter hole j and number hole k at angle theta.
template <typename Real>
inline bool holes_aligned_in(const PlatePitches& p, double theta, uint64_t j, uint64_t k) {
  const Real turn = FULL_TURN;
  const Real tolerance = ALIGNMENT_TOLERANCE;
  double t = shifted_number_hole_angle_in<Real>(p, k, theta);
  if (t >= FULL_TURN) t = static_cast<double>(static_cast<Real>(t) - turn);
  // Rounding can leave a full turn a hair below 360, which the fold above
  // misses; it still means hole 0 of the letter plate.
  if (extended_abs(static_cast<Real>(t) - turn) < tolerance) t = 0.0;
  const double a = letter_hole_angle_in<Real>(p, j);
  return extended_abs(static_cast<Real>(t) - static_cast<Real>(a)) < tolerance;
}

inline double letter_hole_angle(const PlatePitches& p, uint64_t j) {
  return letter_hole_angle_in<Extended>(p, j);
}
inline double shifted_number_hole_angle(const PlatePitches& p, uint64_t k, double theta) {
  return shifted_number_hole_angle_in<Extended>(p, k, theta);
}
inline bool holes_aligned(const PlatePitches& p, double theta, uint64_t j, uint64_t k) {
  return holes_aligned_in<Extended>(p, theta, j, k);
}

}  // namespace table

#endif  // TABLE_ALIGNMENT_H_
