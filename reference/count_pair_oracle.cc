// The oracle for two plates held to the first K steps: see
// count_pair_oracle.h.
#include "reference/count_pair_oracle.h"

#include <numeric>

namespace reference {

namespace {

using u128 = unsigned __int128;

// The least gap between neighbouring holes going round, 0 for fewer than two.
uint64_t least_gap(const std::set<uint64_t>& holes, uint64_t plate_holes) {
  if (holes.size() < 2) return 0;
  uint64_t least = *holes.begin() + plate_holes - *holes.rbegin();
  for (auto it = std::next(holes.begin()); it != holes.end(); ++it) {
    least = std::min(least, *it - *std::prev(it));
  }
  return least;
}

bool drillable(const std::set<uint64_t>& holes, uint64_t plate_holes,
               const workshop::DrillSpacing& spacing) {
  const uint64_t gap = least_gap(holes, plate_holes);
  return gap == 0 || gap >= workshop::least_drillable_gap(spacing, plate_holes);
}

}  // namespace

std::optional<CountPairHoles> count_pair_holes(const CountPairCase& c, uint64_t a, uint64_t b,
                                               bool letter_first) {
  const uint64_t n = c.divisions, ab = a * b, g = std::gcd(a, b);
  CountPairHoles holes;
  for (uint64_t i = 0; i <= c.count; ++i) {
    const uint64_t d = i * c.laps % n;
    // The crank's place in 1/(A*B) of a turn, when it is a whole number of them.
    const u128 scaled = static_cast<u128>(d * c.ratio % n) * ab;
    if (scaled % n != 0) return std::nullopt;
    const auto place = static_cast<uint64_t>(scaled / n);
    bool found = false;
    if (letter_first) {
      for (uint64_t j = 0; j < a / g && !found; ++j) {
        const uint64_t rest = (j * b + ab - place) % ab;  // l*A
        if (rest % a != 0) continue;
        holes.letter.insert(j);
        holes.number.insert(rest / a);
        found = true;
      }
    } else {
      for (uint64_t l = 0; l < b / g && !found; ++l) {
        const uint64_t rest = (place + l * a) % ab;  // j*B
        if (rest % b != 0) continue;
        holes.letter.insert(rest / b);
        holes.number.insert(l);
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  return holes;
}

std::optional<uint64_t> count_pair_fewest_holes(const CountPairCase& c) {
  std::optional<uint64_t> fewest;
  for (uint64_t a = 2; a <= c.plate_limit; ++a) {
    for (uint64_t b = 2; b <= c.plate_limit; ++b) {
      for (bool letter_first : {true, false}) {
        const std::optional<CountPairHoles> h = count_pair_holes(c, a, b, letter_first);
        if (!h || !drillable(h->letter, a, c.spacing) || !drillable(h->number, b, c.spacing)) {
          continue;
        }
        if (!fewest || h->holes() < *fewest) fewest = h->holes();
      }
    }
  }
  return fewest;
}

}  // namespace reference
