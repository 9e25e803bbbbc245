// The oracle for two plates held to the first K steps: see
// count_pair_oracle.h.
#include "reference/count_pair_oracle.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace reference {

namespace {

using u128 = unsigned __int128;

constexpr u128 ARCSEC_PER_TURN = 1296000;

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

// Within the tolerance: every step's nearest pair of all A*B, measured in
// 1/(N*A*B) of a crank turn, trying the two nearest of each letter hole.
std::optional<CountPairHoles> holes_within(const CountPairCase& c, uint64_t a, uint64_t b,
                                           bool letter_first) {
  const uint64_t n = c.divisions, ab = a * b;
  const u128 turn = static_cast<u128>(n) * ab;
  CountPairHoles holes;
  holes.error_den = static_cast<uint64_t>(turn);
  for (uint64_t i = 0; i <= c.count; ++i) {
    const uint64_t d = i * c.laps % n;
    const u128 step = static_cast<u128>(d * c.ratio % n) * ab;
    // Ordered by error, then the pair behind the step, then the rule's
    // hole first and the other second.
    std::optional<std::array<u128, 4>> best;
    for (uint64_t j = 0; j < a; ++j) {
      // Letter hole j's pairs stand A*N apart: the two either side of the
      // step are its nearest, hole l0 at or ahead of it, l0 + 1 behind.
      const u128 x = (static_cast<u128>(j) * b * n + turn - step) % turn;
      const auto l0 = static_cast<uint64_t>(x / (static_cast<u128>(a) * n));
      for (uint64_t l : {l0, (l0 + 1) % b}) {
        const u128 place = static_cast<u128>((j * b + ab - l * a % ab) % ab) * n;
        const u128 ahead = (step + turn - place) % turn;  // the step past the pair
        const u128 error = std::min(ahead, turn - ahead);
        const std::array<u128, 4> key = {error, ahead == error ? 0U : 1U, letter_first ? j : l,
                                         letter_first ? l : j};
        if (!best || key < *best) best = key;
      }
    }
    const u128 error = (*best)[0];
    if (error * ARCSEC_PER_TURN * c.tolerance_den >
        static_cast<u128>(c.tolerance_num) * c.ratio * turn) {
      return std::nullopt;
    }
    holes.error_num = std::max(holes.error_num, static_cast<uint64_t>(error));
    holes.letter.insert(static_cast<uint64_t>(letter_first ? (*best)[2] : (*best)[3]));
    holes.number.insert(static_cast<uint64_t>(letter_first ? (*best)[3] : (*best)[2]));
  }
  return holes;
}

}  // namespace

std::optional<CountPairHoles> count_pair_holes(const CountPairCase& c, uint64_t a, uint64_t b,
                                               bool letter_first) {
  if (c.tolerance_num != 0) return holes_within(c, a, b, letter_first);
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

std::optional<CountPairHoles> count_pair_fewest(const CountPairCase& c) {
  std::optional<CountPairHoles> fewest;
  for (uint64_t a = 2; a <= c.plate_limit; ++a) {
    for (uint64_t b = 2; b <= c.plate_limit; ++b) {
      for (bool letter_first : {true, false}) {
        const std::optional<CountPairHoles> h = count_pair_holes(c, a, b, letter_first);
        if (!h || !drillable(h->letter, a, c.spacing) || !drillable(h->number, b, c.spacing)) {
          continue;
        }
        const auto less_error = [](const CountPairHoles& x, const CountPairHoles& y) {
          return static_cast<u128>(x.error_num) * y.error_den <
                 static_cast<u128>(y.error_num) * x.error_den;
        };
        if (!fewest || h->holes() < fewest->holes() ||
            (h->holes() == fewest->holes() && less_error(*h, *fewest))) {
          fewest = h;
        }
      }
    }
  }
  return fewest;
}

std::optional<uint64_t> count_pair_fewest_holes(const CountPairCase& c) {
  const std::optional<CountPairHoles> h = count_pair_fewest(c);
  if (!h) return std::nullopt;
  return h->holes();
}

}  // namespace reference
