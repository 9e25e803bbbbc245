// Drill spacing: see drill_spacing.h.
#include "workshop/drill_spacing.h"

#include <cmath>
#include <numbers>

double hole_distance_mm(double diameter_mm, uint64_t d, uint64_t plate_holes) {
  return diameter_mm *
         std::sin(std::numbers::pi * static_cast<double>(d) / static_cast<double>(plate_holes));
}

uint64_t least_drillable_gap(const DrillSpacing& s, uint64_t plate_holes) {
  const double clearance = s.drill_mm + s.web_mm;
  if (plate_holes < 2 || clearance > s.diameter_mm) return NO_SECOND_HOLE;
  const uint64_t half = plate_holes / 2;
  const auto fits = [&](uint64_t d) {
    return hole_distance_mm(s.diameter_mm, d, plate_holes) >= clearance;
  };
  // The estimate from the arc sine, then settled by the chord itself, which
  // is what the rule says.
  const double estimate =
      static_cast<double>(plate_holes) * std::asin(clearance / s.diameter_mm) / std::numbers::pi;
  uint64_t d = static_cast<uint64_t>(std::ceil(estimate));
  if (d < 1) d = 1;
  if (d > half) d = half;
  while (d > 1 && fits(d - 1)) --d;
  while (d <= half && !fits(d)) ++d;
  return d <= half ? d : NO_SECOND_HOLE;
}

uint64_t circle_capacity(const DrillSpacing& s) {
  const double clearance = s.drill_mm + s.web_mm;
  if (clearance > s.diameter_mm) return 1;
  if (clearance <= 0) return UINT64_MAX;
  const double n = std::numbers::pi / std::asin(clearance / s.diameter_mm);
  return n >= 1e18 ? UINT64_MAX : static_cast<uint64_t>(n);
}
