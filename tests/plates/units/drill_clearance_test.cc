// The drill's spacing as the core takes it, held to the chord in long
// double: the least angle rounded up, never down, by a few units of 2^-52 of
// a turn at most; and the fixed-point sine it is found with, held to sinl.
#include "plates/units/drill_clearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "plates/units/turn_sine.h"

using plates::units::drill_spacing;
using plates::units::hole_distance_mm;
using plates::units::largest_drill_mm;
using plates::units::least_diameter_mm;
using plates::units::leaves_room;
using plates::units::sin_pi_fraction;
using plates::units::sin_pi_fraction_double;
using plates::units::SINE_ERROR_MAX;
using plates::units::SINE_ONE;
using workshop::DrillSpacing;
using workshop::Fraction;
using workshop::HALF_TURN;
using workshop::NO_SECOND_HOLE;
using workshop::TURN_UNITS;

namespace {

constexpr long double PI = std::numbers::pi_v<long double>;

TEST(TurnSine, KeepsWithinItsBoundOfTheLongDoubleSine) {
  std::mt19937_64 random(7);
  long double worst = 0;
  for (int i = 0; i < 200000; ++i) {
    // Small denominators, those of the plates, and those of 2^-52 of a turn.
    const uint64_t den = i % 2 == 0 ? 1 + random() % 100000 : uint64_t{1} << 53;
    const uint64_t num = random() % (den / 2 + 1);
    const long double exact =
        std::sin(PI * static_cast<long double>(num) / den) * static_cast<long double>(SINE_ONE);
    worst = std::max(worst, std::fabs(static_cast<long double>(sin_pi_fraction(num, den)) - exact));
  }
  // The oracle's own error is below a unit.
  EXPECT_LT(worst, SINE_ERROR_MAX / 4.0L);
  EXPECT_EQ(sin_pi_fraction(0, 7), 0u);
  EXPECT_EQ(sin_pi_fraction(1, 2), SINE_ONE);
  EXPECT_EQ(sin_pi_fraction(3, 6), SINE_ONE);
  EXPECT_EQ(sin_pi_fraction_double(1, 6), 0.5);
}

// asin((W + X)/D)/pi in units of 2^-52 of a turn, in long double.
long double least_angle_units(double diameter, double drill, double web) {
  const long double c =
      (static_cast<long double>(drill) + static_cast<long double>(web)) / diameter;
  return std::asin(c) / PI * static_cast<long double>(TURN_UNITS);
}

TEST(DrillClearance, TheLeastAngleIsRoundedUpNeverDown) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> diameters(1, 2000), drills(0.05, 100), webs(0, 100);
  int cases = 0;
  while (cases < 20000) {
    const double d = diameters(random), w = drills(random),
                 x = random() % 4 == 0 ? 0 : webs(random);
    if (w + x > d) continue;
    ++cases;
    const DrillSpacing s = drill_spacing(d, w, x);
    ASSERT_TRUE(leaves_room(s));
    const long double want = least_angle_units(d, w, x);
    const auto got = static_cast<long double>(s.least_turn);
    // Never looser than the chord; stricter by the fixed point's error
    // alone, which grows where the sine flattens near a quarter turn.
    EXPECT_GE(got, want - 0.01L) << d << " " << w << " " << x;
    const long double slack = 2 + 0.1L / std::cos(PI * want / static_cast<long double>(TURN_UNITS));
    EXPECT_LE(got, want + slack) << d << " " << w << " " << x;
  }
}

TEST(DrillClearance, TheLeastGapsAreTheChordsAwayFromAHairsBreadth) {
  struct Lengths {
    double diameter, drill, web;
  } lengths[] = {
      {150, 3, 1}, {80, 3, 1}, {15, 3, 1}, {2000, 0.05, 0}, {6 * 25.4, 0.125 * 25.4, 0.04 * 25.4},
      {60, 3, 1},  {4, 3, 1}};
  for (const Lengths& l : lengths) {
    const DrillSpacing s = drill_spacing(l.diameter, l.drill, l.web);
    const long double clearance = static_cast<long double>(l.drill) + l.web;
    for (uint64_t n = 2; n <= 2000; ++n) {
      uint64_t chord_gap = NO_SECOND_HOLE;
      for (uint64_t d = 1; 2 * d <= n; ++d) {
        const long double chord = l.diameter * std::sin(PI * d / n);
        if (std::fabs(chord - clearance) < 1e-12L * l.diameter) {
          chord_gap = 0;  // on the edge: either is right
          break;
        }
        if (chord >= clearance) {
          chord_gap = d;
          break;
        }
      }
      if (chord_gap != 0) {
        EXPECT_EQ(least_drillable_gap(s, n), chord_gap) << l.diameter << " " << n;
      }
    }
  }
  // The limits: opposite holes only where W + X = D, none beyond it.
  EXPECT_EQ(drill_spacing(4, 3, 1).least_turn, HALF_TURN);
  EXPECT_EQ(least_drillable_gap(drill_spacing(4, 3, 1), 2), 1u);
  EXPECT_FALSE(leaves_room(drill_spacing(3.9, 3, 1)));
  EXPECT_EQ(least_drillable_gap(drill_spacing(3.9, 3, 1), 2), NO_SECOND_HOLE);
  EXPECT_EQ(circle_capacity(drill_spacing(150, 3, 1)), 117u);
  EXPECT_EQ(circle_capacity(drill_spacing(3.9, 3, 1)), 1u);
  // The chord of a hexagon's side is the radius exactly: the rule rounded
  // up refuses what clears by nothing at all, as the sine in double did.
  EXPECT_EQ(least_drillable_gap(drill_spacing(8, 3, 1), 6), 2u);
}

TEST(DrillClearance, TheLengthsThatWouldDoFollowTheRule) {
  const DrillSpacing s = drill_spacing(15, 3, 1);
  const Fraction gap{1, 12};
  const double diameter = least_diameter_mm(gap, s);
  EXPECT_EQ(diameter, 15.5);  // 4 / sin(15 degrees) = 15.45
  EXPECT_TRUE(leaves_room(drill_spacing(diameter, 3, 1)));
  EXPECT_EQ(least_drillable_gap(drill_spacing(diameter, 3, 1), 12), 1u);
  EXPECT_EQ(least_drillable_gap(drill_spacing(diameter - 0.1, 3, 1), 12), 2u);
  // 15 * sin(15 degrees) = 3.882: a drill of 2.88 with the 1 mm web.
  const double drill = largest_drill_mm(gap, s);
  EXPECT_EQ(drill, 2.88);
  EXPECT_EQ(least_drillable_gap(drill_spacing(15, drill, 1), 12), 1u);
  EXPECT_EQ(least_drillable_gap(drill_spacing(15, drill + 0.01, 1), 12), 2u);
  EXPECT_NEAR(hole_distance_mm(15, gap), 15 * std::sin(std::numbers::pi / 12), 1e-13);
  EXPECT_EQ(hole_distance_mm(15, {1, 2}), 15);
}

}  // namespace
