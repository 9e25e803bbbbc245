// Drill spacing: see drill_spacing.h.
#include "workshop/drill_spacing.h"

uint64_t least_drillable_gap(const DrillSpacing& s, uint64_t plate_holes) {
  if (plate_holes < 2 || s.least_turn > HALF_TURN) return NO_SECOND_HOLE;
  // P * least_turn < 2^64 * 2^51 fits 128 bits.
  const unsigned __int128 product = static_cast<unsigned __int128>(plate_holes) * s.least_turn;
  // Adding TURN_UNITS - 1 rounds up: 3 holes at HALF_TURN need 1.5, so 2, which exceeds 3 / 2 = 1
  // and gives NO_SECOND_HOLE.
  auto d = static_cast<uint64_t>((product + TURN_UNITS - 1) >> TURN_BITS);
  if (d < 1) d = 1;
  return d <= plate_holes / 2 ? d : NO_SECOND_HOLE;
}

uint64_t circle_capacity(const DrillSpacing& s) {
  if (s.least_turn > HALF_TURN) return 1;
  // Zero sets no limit and must not reach the division.
  if (s.least_turn == 0) return UINT64_MAX;
  return TURN_UNITS / s.least_turn;
}
