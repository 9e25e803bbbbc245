// The pitches in x87 extended precision: see division_angle.h.
#include "table/division_angle.h"

#include <limits>

namespace table {

#ifdef VERNIER_PORTABLE_DIVISION_ANGLE
#error "division_angle_portable.cc is the source for VERNIER_PORTABLE_DIVISION_ANGLE"
#endif

// Turns the division and hole counts into pitches in degrees, the stored factors that
// division_angle() and the alignment rule multiply by an index.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the division angle is defined in 80-bit extended precision");

namespace {

using Extended = long double;

constexpr Extended TURN = FULL_TURN;

double pitch(uint64_t holes) {
  // Rounds twice, to 64 bits and then to 53, so dividing in double could change the last bit; any
  // uint64_t count converts exactly.
  return static_cast<double>(TURN / static_cast<Extended>(holes));
}

}  // namespace

PlatePitches plate_pitches(uint32_t N, uint64_t A, uint64_t B) {
  return PlatePitches{N, A, B, pitch(N), pitch(A), pitch(B)};
}

}  // namespace table
