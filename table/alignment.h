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

// Taken with integers, each of the rule's steps costs tens of operations;
// but most pairs a plan's search meets are far from every edge the rule
// decides at. The same steps worked in doubles land within 1e-12 degree of
// the rule's own angles; where they clear every edge (a full turn, the
// reset's band, the tolerance) by CLEAR_MARGIN, far more than that, they
// decide as the rule does, and only the few pairs near an edge take the
// rule's own steps. x86-64 takes those steps always: they are as cheap.
constexpr double CLEAR_MARGIN = 1e-9;  // degrees

// 1 or 0 where the doubles decide the rule, -1 where the rule must.
inline int clear_alignment(const PlatePitches& p, double theta, uint64_t j, uint64_t k) {
  constexpr double margin = CLEAR_MARGIN;
  double t = static_cast<double>(k) * p.number_pitch + theta;
  if (std::fabs(t - FULL_TURN) <= margin) return -1;
  if (t > FULL_TURN) t -= FULL_TURN;
  const double from_turn = std::fabs(t - FULL_TURN);
  if (std::fabs(from_turn - ALIGNMENT_TOLERANCE) <= margin) return -1;
  if (from_turn < ALIGNMENT_TOLERANCE) t = 0.0;
  const double apart = std::fabs(t - static_cast<double>(j) * p.letter_pitch);
  if (std::fabs(apart - ALIGNMENT_TOLERANCE) <= 3 * margin) return -1;
  return apart < ALIGNMENT_TOLERANCE ? 1 : 0;
}

// The rule as a build without x87 takes it.
inline bool holes_aligned_with_integers(const PlatePitches& p, double theta, uint64_t j,
                                        uint64_t k) {
  const int clear = clear_alignment(p, theta, j, k);
  return clear >= 0 ? clear == 1 : holes_aligned_in<x87::SoftExtended>(p, theta, j, k);
}

inline double letter_hole_angle(const PlatePitches& p, uint64_t j) {
  return letter_hole_angle_in<Extended>(p, j);
}
inline double shifted_number_hole_angle(const PlatePitches& p, uint64_t k, double theta) {
  return shifted_number_hole_angle_in<Extended>(p, k, theta);
}
inline bool holes_aligned(const PlatePitches& p, double theta, uint64_t j, uint64_t k) {
#ifdef VERNIER_PORTABLE_DIVISION_ANGLE
  return holes_aligned_with_integers(p, theta, j, k);
#else
  return holes_aligned_in<Extended>(p, theta, j, k);
#endif
}

}  // namespace table

#endif  // TABLE_ALIGNMENT_H_
