// The fewest circles that serve a set of positions, by trying every set of
// circles in range, smallest sets first: the oracle the set cover of
// workshop/circle_cover.h is held to, for ranges small enough to try all.
#ifndef REFERENCE_COVER_ORACLE_H_
#define REFERENCE_COVER_ORACLE_H_

#include <cstdint>
#include <optional>
#include <vector>

namespace reference {

struct OracleCover {
  uint64_t circles;  // the fewest
  uint64_t holes;    // the fewest holes of a cover of that many circles
};

// Empty when some M has no multiple in [low, high] (with pairs: nor any
// two circles in range whose least common multiple M divides). With pairs,
// two circles of the set serve M together where M divides their lcm.
std::optional<OracleCover> oracle_fewest_circles(const std::vector<uint64_t>& needs, uint64_t low,
                                                 uint64_t high, bool pairs = false);

}  // namespace reference

#endif  // REFERENCE_COVER_ORACLE_H_
