// The drill's spacing from the lengths: see drill_clearance.h.
#include "plates/units/drill_clearance.h"

#include <cmath>
#include <limits>

#include "plates/units/turn_sine.h"

using workshop::DrillSpacing;
using workshop::Fraction;
using workshop::HALF_TURN;
using workshop::NO_ROOM_TURN;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::TURN_BITS;
using workshop::TURN_UNITS;
using workshop::u128;

namespace plates::units {

namespace {

// Lengths are held in units of 2^-52 mm, in which every double from 1 mm up
// is a whole number: the pitch circle is taken exactly, a drill or web of
// less than a mm to 2^-52 mm. Up to 2048 mm (2^63 units) a length times a
// sine (below 2^63) fits 128 bits.
constexpr double LENGTH_UNITS_PER_MM = 4503599627370496.0;   // 2^52
constexpr double MOST_LENGTH_UNITS = 9223372036854775808.0;  // 2^63
// Beyond this the least diameter is the estimate alone: no request takes a
// pitch circle above 2000 mm, so none that could be asked for is guessed.
constexpr double SETTLED_DIAMETER_MM = 2040;

// A length in units, rounded down or up. Scaling by a power of two, floor
// and ceil are exact, so these are the same everywhere; a length that is no
// number or below 0 counts as 0, one beyond 2048 mm as 2048 mm.
uint64_t length_units(double mm, bool up) {
  const double units = mm * LENGTH_UNITS_PER_MM;
  if (!(units > 0)) return 0;
  if (units >= MOST_LENGTH_UNITS) return static_cast<uint64_t>(MOST_LENGTH_UNITS);
  return static_cast<uint64_t>(up ? std::ceil(units) : std::floor(units));
}

// The sine of k units of a turn's half-angle, never above the true one:
// exact at 0 and at a quarter, else lowered by the fixed point's error.
uint64_t sine_at_most(uint64_t k) {
  const uint64_t s = sin_pi_fraction(k, TURN_UNITS);
  if (k == 0 || k == HALF_TURN) return s;
  return s > SINE_ERROR_MAX ? s - SINE_ERROR_MAX : 0;
}

// The least k in [0, HALF_TURN] with diameter * sin(pi k / 2^52) >=
// clearance, where clearance <= diameter <= 2^63: by bisection, which holds
// sine_at_most(lo) short and sine_at_most(hi) enough.
uint64_t least_turn_units(uint64_t diameter, uint64_t clearance) {
  if (clearance == 0) return 0;
  const u128 needed = static_cast<u128>(clearance) << SINE_BITS;
  uint64_t lo = 0, hi = HALF_TURN;
  while (hi - lo > 1) {
    const uint64_t mid = lo + (hi - lo) / 2;
    if (static_cast<u128>(diameter) * sine_at_most(mid) >= needed) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

// Whether holes gap apart are drillable with this spacing: least_turn /
// 2^52 <= gap.
bool gap_fits(const DrillSpacing& s, Fraction gap) {
  if (s.least_turn > HALF_TURN) return false;
  return static_cast<u128>(s.least_turn) * gap.den <= static_cast<u128>(gap.num) << TURN_BITS;
}

}  // namespace

DrillSpacing drill_spacing(double diameter_mm, double drill_mm, double web_mm) {
  const uint64_t diameter = length_units(diameter_mm, false);
  // Below 2^64: each is at most 2^63, and together they are held to the
  // diameter, which is.
  const uint64_t drill = length_units(drill_mm, true), web = length_units(web_mm, true);
  const uint64_t clearance =
      drill > diameter || web > diameter - drill ? diameter + 1 : drill + web;
  const uint64_t least =
      clearance > diameter ? NO_ROOM_TURN : least_turn_units(diameter, clearance);
  return DrillSpacing{least, diameter_mm, drill_mm, web_mm};
}

bool leaves_room(const DrillSpacing& spacing) {
  return spacing.least_turn <= HALF_TURN;
}

double hole_distance_mm(double diameter_mm, Fraction gap) {
  // The short way round: a gap beyond half a turn is its complement.
  const uint64_t num = gap.num > gap.den / 2 && gap.num <= gap.den ? gap.den - gap.num : gap.num;
  return diameter_mm * sin_pi_fraction_double(num, gap.den);
}

double nearest_spacing_mm(const PlanOption& option, double diameter_mm) {
  if (option.kind == PlanKind::STANDARD_CIRCLE || option.kind == PlanKind::NONE) return 0;
  if (option.spacing.num == option.spacing.den) return 0;
  return hole_distance_mm(diameter_mm, option.spacing);
}

double least_diameter_mm(Fraction gap, const DrillSpacing& s) {
  if (static_cast<u128>(gap.num) * 2 > gap.den) return std::numeric_limits<double>::infinity();
  const auto fits = [&](double tenths) {
    return gap_fits(drill_spacing(tenths / 10, s.drill_mm, s.web_mm), gap);
  };
  const double sine = sin_pi_fraction_double(gap.num, gap.den);
  if (sine == 0) return std::numeric_limits<double>::infinity();
  // The chord's estimate, settled by the rule itself.
  double tenths = std::ceil((s.drill_mm + s.web_mm) / sine * 10);
  if (tenths > SETTLED_DIAMETER_MM * 10) return tenths / 10;
  while (tenths > 1 && fits(tenths - 1)) --tenths;
  // The estimate is a hair from the answer; the bound only makes sure.
  while (!fits(tenths) && tenths <= SETTLED_DIAMETER_MM * 10) ++tenths;
  return tenths / 10;
}

double largest_drill_mm(Fraction gap, const DrillSpacing& s) {
  const auto fits = [&](double hundredths) {
    return gap_fits(drill_spacing(s.diameter_mm, hundredths / 100, s.web_mm), gap);
  };
  const double distance = hole_distance_mm(s.diameter_mm, gap);
  double hundredths = std::floor((distance - s.web_mm) * 100);
  if (!(hundredths > 0)) return 0;
  while (hundredths > 0 && !fits(hundredths)) --hundredths;
  while (hundredths > 0 && fits(hundredths + 1)) ++hundredths;
  return hundredths > 0 ? hundredths / 100 : 0.0;
}

}  // namespace plates::units
