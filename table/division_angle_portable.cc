// The pitches with x87's roundings done in integers, for a build without
// extended precision (the web page's): see division_angle.h.
#include "table/division_angle.h"

namespace table {

#ifndef VERNIER_PORTABLE_DIVISION_ANGLE
#error "division_angle.cc is the source without VERNIER_PORTABLE_DIVISION_ANGLE"
#endif

PlatePitches plate_pitches(uint32_t N, uint64_t A, uint64_t B) {
  constexpr uint64_t TURN = 360;
  return PlatePitches{
      N, A, B, x87::quotient(TURN, N), x87::quotient(TURN, A), x87::quotient(TURN, B)};
}

}  // namespace table
