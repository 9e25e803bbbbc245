// The plate lattice against the oracle: the pair each rule names for each
// position, the nearest multiple, and the largest error of a lattice.
#include <gtest/gtest.h>

#include "reference/workshop_oracle.h"
#include "workshop/plate_lattice.h"

using reference::oracle_pair_every_hole;
using reference::oracle_pair_scanned;
using reference::OraclePair;
using workshop::Fraction;
using workshop::HolePair;
using workshop::Labelling;
using workshop::largest_error;
using workshop::nearest_multiple;
using workshop::plate_lattice;
using workshop::PlateLattice;
using workshop::position_error;

namespace {

// Maps each crank position to its nearest multiple, that multiple to a pair of holes under either
// labelling rule, and the pair back to its multiple, holding the pair and its error to the
// reference oracle. The other tests compare the two oracles with each other, count the pairs that
// share a multiple, pin down rounding at ties and at the full turn, and check largest_error
// against a scan of the positions.
constexpr Labelling RULES[] = {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE};

// Plates and positions that include A = B, coprime plates, one dividing the
// other, and M above, equal to and below L.
struct LatticeCase {
  uint64_t letter_holes, number_holes, positions;
};
// Some cases force ties: {6, 6, 12} has L = 6, so position 1 falls at 1 * 6 / 12 = 0.5, halfway
// between multiples 0 and 1.
const LatticeCase CASES[] = {{36, 40, 360}, {18, 40, 360}, {20, 27, 540}, {6, 6, 12},  {4, 12, 7},
                             {9, 6, 5},     {7, 5, 35},    {8, 12, 48},   {10, 4, 16}, {15, 21, 9},
                             {2, 3, 1},     {12, 8, 100},  {5, 7, 13}};

TEST(PlateLattice, EveryPositionNamesTheOraclesPair) {
  for (const LatticeCase& c : CASES) {
    const PlateLattice l = plate_lattice(c.letter_holes, c.number_holes);
    for (Labelling rule : RULES) {
      for (uint64_t p = 0; p < c.positions; ++p) {
        const uint64_t m = nearest_multiple(p, c.positions, l.multiples);
        const HolePair pair = pair_at_multiple(l, m, rule);
        const OraclePair want =
            oracle_pair_every_hole(c.letter_holes, c.number_holes, c.positions, p, rule);
        ASSERT_EQ(pair.letter, want.letter)
            << c.letter_holes << "/" << c.number_holes << " p=" << p;
        ASSERT_EQ(pair.number, want.number)
            << c.letter_holes << "/" << c.number_holes << " p=" << p;
        // The round trip must return the same multiple, whichever of the pairs sharing it the rule
        // picked.
        ASSERT_EQ(multiple_of_pair(l, pair), m);
        const Fraction e = position_error(p, c.positions, m, l.multiples);
        // Cross-multiplied, so equal fractions match even if one is not in lowest terms; 128 bits
        // hold the product of any two 64-bit terms.
        EXPECT_EQ(static_cast<unsigned __int128>(e.num) * want.error_den,
                  static_cast<unsigned __int128>(want.error_num) * e.den);
      }
    }
  }
}

TEST(PlateLattice, TheFasterOracleAgreesWithTheSlowOne) {
  // Both plates run over the same range, so equal plates, swapped plates and plates with common
  // factors are all met.
  for (uint64_t A = 2; A <= 14; ++A) {
    for (uint64_t B = 2; B <= 14; ++B) {
      for (uint64_t M : {1u, 5u, 12u, 30u}) {
        for (Labelling rule : RULES) {
          for (uint64_t p = 0; p < M; ++p) {
            const OraclePair slow = oracle_pair_every_hole(A, B, M, p, rule);
            const OraclePair fast = oracle_pair_scanned(A, B, M, p, rule);
            ASSERT_EQ(slow.letter, fast.letter) << A << "/" << B << " M=" << M << " p=" << p;
            ASSERT_EQ(slow.number, fast.number) << A << "/" << B << " M=" << M << " p=" << p;
            ASSERT_EQ(slow.error_num, fast.error_num) << A << "/" << B << " M=" << M;
          }
        }
      }
    }
  }
}

TEST(PlateLattice, EveryMultipleHasCommonManyPairs) {
  const PlateLattice l = plate_lattice(36, 40);
  ASSERT_EQ(l.common, 4u);
  ASSERT_EQ(l.multiples, 360u);
  std::vector<int> pairs(l.multiples, 0);
  for (uint64_t j = 0; j < 36; ++j) {
    // The 36 * 40 = 1440 pairs fall on 360 multiples, which leaves 4 to each when they are spread
    // evenly.
    for (uint64_t k = 0; k < 40; ++k) ++pairs[multiple_of_pair(l, {j, k})];
  }
  for (int n : pairs) EXPECT_EQ(n, 4);
}

TEST(PlateLattice, NearestMultipleTakesTheLowerOneOnATie) {
  // Position 1 of 2 lies halfway between multiples 1 and 2 of 1/3.
  EXPECT_EQ(nearest_multiple(1, 2, 3), 1u);
  EXPECT_EQ(nearest_multiple(3, 4, 2), 1u);  // 3/4 between 1/2 and 1: the lower
  EXPECT_EQ(nearest_multiple(5, 6, 3), 2u);  // halfway between 2/3 and 1
  // 5 * 2 / 6 = 1.67 rounds to 2, which equals L and so wraps to multiple 0.
  EXPECT_EQ(nearest_multiple(5, 6, 2), 0u);  // nearer the full turn than 1/2
  EXPECT_EQ(nearest_multiple(7, 10, 100), 70u);
}

TEST(PlateLattice, LargestErrorIsTheWorstOfAllPositions) {
  for (uint64_t M = 1; M <= 40; ++M) {
    for (uint64_t L = 1; L <= 60; ++L) {
      // Starting from zero covers an M that divides L, where every position is met exactly and the
      // largest error is 0.
      Fraction worst{0, 1};
      for (uint64_t p = 0; p < M; ++p) {
        const Fraction e = position_error(p, M, nearest_multiple(p, M, L), L);
        if (compare_fractions(e, worst) > 0) worst = e;
      }
      EXPECT_EQ(compare_fractions(largest_error(M, L), worst), 0) << "M=" << M << " L=" << L;
    }
  }
  // Plates of 40 and 41 holes reach any crank position within 1/3280 turn.
  for (uint64_t M : {127u, 4001u, 65521u, 1000003u}) {
    // L = 40 * 41 = 1640, and no position is further from a multiple than half their spacing,
    // 1/3280.
    EXPECT_LE(compare_fractions(largest_error(M, 1640), {1, 3280}), 0);
  }
}

}  // namespace
