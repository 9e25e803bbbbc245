// The alignment rule: see alignment.h.
#include "table/alignment.h"

#include <cmath>
#include <limits>

// Divides a full turn by each of three counts; the check stops the build where long double lacks
// the 64-bit significand the quotients are defined in.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the alignment rule is defined in 80-bit extended precision");

namespace {

using Extended = long double;

constexpr Extended TURN = FULL_TURN;

double pitch(uint64_t holes) {
  // A count of 0 gives infinity.
  return static_cast<double>(TURN / static_cast<Extended>(holes));
}

}  // namespace

PlatePitches plate_pitches(uint32_t N, uint64_t A, uint64_t B) {
  return PlatePitches{N, A, B, pitch(N), pitch(A), pitch(B)};
}
