// Hole finding: see hole_finder.h.
#include "vernier/hole_finder.h"

std::optional<HolePair> first_aligned_pair(const PlatePitches& p, uint64_t i) {
  return first_aligned_pair_plain(p, i);
}

uint8_t check_coverage(uint32_t N, uint64_t A, uint64_t B) {
  return check_coverage_plain(N, A, B);
}
