// The least term of an arithmetic progression modulo m, in logarithmic time.
//
// The window strategy of the hole finder needs, for every division, the
// smallest of thousands of letter holes that step by a fixed amount modulo
// A/g; walking them would make a table's cost grow faster than its rows.
#ifndef WORKSHOP_LEAST_RESIDUE_H_
#define WORKSHOP_LEAST_RESIDUE_H_

#include <algorithm>
#include <cstdint>

namespace workshop {

// The least of (start + step*x) mod m over x = 0 .. count-1, for count >= 1
// and step, start < m; Wide holds step*count + m. Each round trades the
// problem for one on a modulus at most half as large, as Euclid's algorithm
// does, and keeps the least value seen:
// - a rise of at most m/2: between wraps the values rise, so the least
//   follows a wrap; the value after the w-th wrap is (start - w*m) mod step,
//   a progression modulo step over the wraps that happen;
// - a larger rise is a fall by m - step: each run of falling values ends
//   at (start + r*m) mod (m - step) before it wraps, a progression modulo
//   m - step over the runs that end in range; the last value ends a run too.
template <typename Wide>
inline uint64_t least_residue(uint64_t count, uint64_t m, uint64_t step, uint64_t start) {
  uint64_t least = start;
  while (count > 1 && step != 0) {
    if (step <= m - step) {
      const auto wraps = static_cast<uint64_t>((static_cast<Wide>(step) * (count - 1) + start) / m);
      if (wraps == 0) break;
      const uint64_t back = (step - m % step) % step;
      start = (start % step + back) % step;
      m = step;
      step = back;
      count = wraps;
    } else {
      const uint64_t fall = m - step;
      const auto last = static_cast<uint64_t>((static_cast<Wide>(step) * (count - 1) + start) % m);
      least = std::min(least, last);
      const Wide total = static_cast<Wide>(count) * fall;
      if (total <= start) break;
      count = static_cast<uint64_t>((total - start + (m - 1)) / m);
      step = m % fall;
      start = start % fall;
      m = fall;
    }
    least = std::min(least, start);
  }
  return least;
}

}  // namespace workshop

#endif  // WORKSHOP_LEAST_RESIDUE_H_
