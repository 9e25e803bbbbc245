// The alignment rule: see alignment.h.
#include "vernier/alignment.h"

#include <cmath>
#include <limits>

// Derives the pitches of the divisions and both plates, then tests coverage by plain exhaustive
// search over the pairs of holes.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the alignment rule is defined in 80-bit extended precision");

namespace {

using Extended = long double;

constexpr Extended kTurn = FULL_TURN;

// Divides in extended precision, whose 64-bit significand holds any hole count exactly, and rounds
// to double only at the end.
double pitch(uint64_t holes) {
  return static_cast<double>(kTurn / static_cast<Extended>(holes));
}

}  // namespace

PlatePitches plate_pitches(uint32_t N, uint64_t A, uint64_t B) {
  return PlatePitches{N, A, B, pitch(N), pitch(A), pitch(B)};
}

// Letter holes vary slowest, so the lowest aligned letter hole wins, then its lowest number hole.
std::optional<HolePair> first_aligned_pair_plain(const PlatePitches& p, uint64_t i) {
  double theta = division_angle(p, i);
  for (uint64_t j = 0; j < p.letter_holes; ++j) {
    for (uint64_t k = 0; k < p.number_holes; ++k) {
      if (holes_aligned(p, theta, j, k)) return HolePair{j, k};
    }
  }
  return std::nullopt;
}

uint8_t check_coverage_plain(uint32_t N, uint64_t A, uint64_t B) {
  PlatePitches p = plate_pitches(N, A, B);
  for (uint64_t i = 1; i < N; ++i) {
    if (!first_aligned_pair_plain(p, i)) return 1;
  }
  return 0;
}
