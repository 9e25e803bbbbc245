// The fewest circles, by trying every set: see cover_oracle.h.
#include "reference/cover_oracle.h"

#include <functional>
#include <numeric>

namespace reference {

// Tries sets of circles by size, from the empty set up, and stops at the first size with a set
// that serves every need, keeping the least sum of holes at that size. Needs divide, so none may
// be 0. With needs {6}, range 2 to 3 and pairs, neither circle serves alone but lcm(2, 3) = 6
// does, giving 2 circles and 5 holes.
std::optional<OracleCover> oracle_fewest_circles(const std::vector<uint64_t>& needs, uint64_t low,
                                                 uint64_t high, bool pairs) {
  std::vector<uint64_t> circles;
  for (uint64_t c = low; c <= high; ++c) circles.push_back(c);
  auto serves = [&](const std::vector<uint64_t>& set) {
    for (const uint64_t m : needs) {
      bool served = false;
      for (const uint64_t c : set) served = served || c % m == 0;
      for (size_t a = 0; pairs && a < set.size(); ++a) {
        for (size_t b = a + 1; b < set.size(); ++b)
          served = served || std::lcm(set[a], set[b]) % m == 0;
      }
      if (!served) return false;
    }
    return true;
  };
  // Adding a circle never stops a set from serving, so when the whole range fails, every smaller
  // set fails too.
  if (!serves(circles)) return std::nullopt;
  for (uint64_t k = 0; k <= circles.size(); ++k) {
    std::optional<uint64_t> least;
    std::vector<uint64_t> set;
    // Every k of the circles, in ascending order.
    std::function<void(size_t, uint64_t)> pick = [&](size_t from, uint64_t holes) {
      if (set.size() == k) {
        if (serves(set) && (!least || holes < *least)) least = holes;
        return;
      }
      for (size_t i = from; i < circles.size(); ++i) {
        set.push_back(circles[i]);
        pick(i + 1, holes + circles[i]);
        set.pop_back();
      }
    };
    pick(0, 0);
    if (least) return OracleCover{k, *least};
  }
  return std::nullopt;
}

}  // namespace reference
