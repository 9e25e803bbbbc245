// The alignment rule: see alignment.h.
#include "vernier/alignment.h"

#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the alignment rule is defined in 80-bit extended precision");

namespace {

using Extended = long double;

constexpr Extended kTurn = FULL_TURN;
constexpr Extended kTolerance = ALIGNMENT_TOLERANCE;

double pitch(uint64_t holes) {
  return static_cast<double>(kTurn / static_cast<Extended>(holes));
}

}  // namespace

PlatePitches plate_pitches(uint32_t N, uint64_t A, uint64_t B) {
  return PlatePitches{N, A, B, pitch(N), pitch(A), pitch(B)};
}

double division_angle(const PlatePitches& p, uint64_t i) {
  return static_cast<double>(static_cast<Extended>(i) * p.division_step);
}

double letter_hole_angle(const PlatePitches& p, uint64_t j) {
  return static_cast<double>(static_cast<Extended>(j) * p.letter_pitch);
}

double shifted_number_hole_angle(const PlatePitches& p, uint64_t k, double theta) {
  return static_cast<double>(static_cast<Extended>(k) * p.number_pitch +
                             static_cast<Extended>(theta));
}

bool holes_aligned(const PlatePitches& p, double theta, uint64_t j, uint64_t k) {
  double t = shifted_number_hole_angle(p, k, theta);
  if (t >= FULL_TURN) t = static_cast<double>(static_cast<Extended>(t) - kTurn);
  // Rounding can leave a full turn a hair below 360, which the fold above
  // misses; it still means hole 0 of the letter plate.
  if (std::fabs(static_cast<Extended>(t) - kTurn) < kTolerance) t = 0.0;
  double a = letter_hole_angle(p, j);
  return std::fabs(static_cast<Extended>(t) - static_cast<Extended>(a)) < kTolerance;
}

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
