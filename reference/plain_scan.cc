// The plain scan: see plain_scan.h.
#include "reference/plain_scan.h"

using table::plate_pitches;
using table::PlatePitches;
using vernier::DivisionCursor;
using workshop::HolePair;

namespace reference {

std::optional<HolePair> first_aligned_pair_plain(const PlatePitches& p, uint64_t i) {
  // Depends on the division alone, so one angle serves every pair tried.
  double theta = division_angle(p, i);
  for (uint64_t j = 0; j < p.letter_holes; ++j) {
    for (uint64_t k = 0; k < p.number_holes; ++k) {
      if (holes_aligned(p, theta, j, k)) return HolePair{j, k};
    }
  }
  // Also the result when either hole count is zero, since no pair is then tried.
  return std::nullopt;
}

std::optional<HolePair> cursor_first_pair_plain(const DivisionCursor& cursor) {
  return first_aligned_pair_plain(cursor.lattice->pitches, cursor.division);
}

uint8_t check_coverage_plain(uint32_t N, uint64_t A, uint64_t B) {
  PlatePitches p = plate_pitches(N, A, B);
  // For N of 0 or 1 the loop has no divisions to test and the result is 0; N = 4 tests 1, 2 and 3.
  for (uint64_t i = 1; i < N; ++i) {
    if (!first_aligned_pair_plain(p, i)) return 1;
  }
  return 0;
}

}  // namespace reference
