// The least term of a progression modulo m, against walking every term.
#include "workshop/least_residue.h"

#include <gtest/gtest.h>

#include <random>

namespace {

uint64_t walked(uint64_t count, uint64_t m, uint64_t step, uint64_t start) {
  uint64_t least = m;
  unsigned __int128 term = start;
  for (uint64_t x = 0; x < count; ++x, term = (term + step) % m) {
    least = std::min(least, static_cast<uint64_t>(term));
  }
  return least;
}

TEST(LeastResidue, EverySmallProgression) {
  for (uint64_t m = 1; m <= 36; ++m) {
    for (uint64_t step = 0; step < m; ++step) {
      for (uint64_t start = 0; start < m; ++start) {
        for (uint64_t count = 1; count <= 2 * m + 1; ++count) {
          ASSERT_EQ(workshop::least_residue<uint64_t>(count, m, step, start),
                    walked(count, m, step, start))
              << "count " << count << " m " << m << " step " << step << " start " << start;
        }
      }
    }
  }
}

TEST(LeastResidue, LargeModuli) {
  std::mt19937_64 random(20261231);
  // Moduli of letter plates up to 32 bits in 64-bit arithmetic, and beyond
  // in 128 bits, with steps near 0, m/2 and m that make long Euclid chains.
  for (int round = 0; round < 3000; ++round) {
    const int bits = 2 + round % 62;
    const uint64_t m = 1 + random() % (uint64_t{1} << bits);
    uint64_t step = random() % m;
    if (round % 5 == 1) step = m / 2 + random() % 3;
    if (round % 5 == 2) step = m - 1 - random() % 3;
    step %= m;
    const uint64_t start = random() % m;
    const uint64_t count = 1 + random() % std::min<uint64_t>(m, 5000);
    const uint64_t expected = walked(count, m, step, start);
    ASSERT_EQ(workshop::least_residue<unsigned __int128>(count, m, step, start), expected)
        << count << " " << m << " " << step << " " << start;
    if (m <= UINT32_MAX) {
      ASSERT_EQ(workshop::least_residue<uint64_t>(count, m, step, start), expected);
    }
  }
}

}  // namespace
