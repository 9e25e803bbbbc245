// x87 extended precision done with integers (table/x87_extended.h), held to
// the x87 unit itself: each operation on values of the kinds the rule and
// the planner's window arithmetic take (angles, pitches, tolerances, plate
// sizes, their products and differences, and values built to sit on a
// rounding boundary), then the alignment rule taken both ways on real
// plates, at the angles where it is closest to deciding the other way.
#include "table/x87_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "table/alignment.h"

using table::extended_abs;
using table::extended_ceil;
using table::extended_floor;
using table::extended_ratio;
using table::FULL_TURN;
using table::plate_pitches;
using table::PlatePitches;
using table::x87::SoftExtended;

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the oracle is x87's long double");

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The integer form has no signed zero: a zero is the same zero.
bool same_value_bits(double a, double b) {
  return (a == 0 && b == 0) || same_bits(a, b);
}

// A long double read back through a double pair: the exact value of a soft
// one is x87's when hi + lo, each rounded, match; both ways compare the 64
// bits through subtraction of the leading double, which is exact.
void expect_same(const SoftExtended& soft, long double hard, const char* what, double x, double y) {
  const auto hi = static_cast<double>(hard);
  const auto soft_hi = static_cast<double>(soft);
  ASSERT_TRUE(same_value_bits(soft_hi, hi)) << what << " " << x << " " << y;
  const auto lo = static_cast<double>(hard - hi);
  const auto soft_lo = static_cast<double>(soft - SoftExtended(hi));
  ASSERT_TRUE(same_value_bits(soft_lo, lo)) << what << " " << x << " " << y;
  ASSERT_EQ(soft < SoftExtended(hi), hard < hi) << what << " " << x << " " << y;
}

// Doubles of the sizes the rule meets, and some one ulp from a power of
// two or a rounding tie of the 64-bit sum.
std::vector<double> operands(std::mt19937_64& random) {
  std::vector<double> values = {0.0,
                                1e-4,
                                1e-9,
                                360.0,
                                720.0,
                                0.5,
                                1.0,
                                3.0,
                                std::nextafter(360.0, 0.0),
                                std::nextafter(1e-4, 1.0),
                                -1e-4,
                                -360.0};
  std::uniform_real_distribution<double> angle(0.0, 720.0);
  std::uniform_int_distribution<int> scale(-80, 80);
  for (int i = 0; i < 200; ++i) {
    values.push_back(angle(random));
    values.push_back(std::ldexp(angle(random), scale(random)));
    const uint64_t holes = random() % 4294967296u + 1;
    values.push_back(static_cast<double>(360.0L / static_cast<long double>(holes)));
    values.push_back(static_cast<double>(holes));
  }
  return values;
}

TEST(SoftExtended, ArithmeticIsTheX87Units) {
  std::mt19937_64 random(20270104);
  const std::vector<double> values = operands(random);
  for (double x : values) {
    for (double y : values) {
      const SoftExtended sx = x, sy = y;
      const long double hx = x, hy = y;
      expect_same(sx + sy, hx + hy, "+", x, y);
      expect_same(sx - sy, hx - hy, "-", x, y);
      expect_same(sx * sy, hx * hy, "*", x, y);
      if (y != 0) expect_same(sx / sy, hx / hy, "/", x, y);
      // Twice extended: a product's low bits then meet a sum, as in the rule.
      expect_same(sx * sy + sx, hx * hy + hx, "*+", x, y);
      expect_same(sx * sy - sy, hx * hy - hy, "*-", x, y);
      ASSERT_EQ(sx < sy, hx < hy) << x << " " << y;
      ASSERT_EQ(sx == sy, hx == hy) << x << " " << y;
      ASSERT_EQ(sx * sy <= sx + sy, hx * hy <= hx + hy) << x << " " << y;
    }
  }
}

TEST(SoftExtended, IntegersConvertAndCutAsX87Does) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const uint64_t whole = random() >> (random() % 64);
    const unsigned __int128 wide = static_cast<unsigned __int128>(whole) * (random() | 1);
    expect_same(SoftExtended(whole), static_cast<long double>(whole), "u64", 0, 0);
    expect_same(SoftExtended(wide), static_cast<long double>(wide), "u128", 0, 0);
    const double x =
        std::ldexp(static_cast<double>(random() >> 24), -static_cast<int>(random() % 60));
    const long double scaled = static_cast<long double>(x) * 12345.678;
    const SoftExtended soft_scaled = SoftExtended(x) * 12345.678;
    expect_same(extended_floor(soft_scaled), std::floor(scaled), "floor", x, 0);
    expect_same(extended_ceil(soft_scaled), std::ceil(scaled), "ceil", x, 0);
    expect_same(extended_ceil(-soft_scaled), std::ceil(-scaled), "ceil-", x, 0);
    expect_same(extended_floor(-soft_scaled), std::floor(-scaled), "floor-", x, 0);
    ASSERT_EQ(static_cast<uint64_t>(soft_scaled), static_cast<uint64_t>(scaled)) << x;
    ASSERT_EQ(static_cast<int64_t>(-soft_scaled), static_cast<int64_t>(-scaled)) << x;
    expect_same(extended_abs(-soft_scaled), std::fabs(-scaled), "fabs", x, 0);
  }
}

TEST(SoftExtended, DecimalFractionsAreTheLiterals) {
  static_assert(extended_ratio<long double>(1, 1'000'000'000) == 1e-9L);
  static_assert(extended_ratio<long double>(2, 1'000'000'000) == 2e-9L);
  expect_same(extended_ratio<SoftExtended>(1, 1'000'000'000), 1e-9L, "1e-9", 0, 0);
  expect_same(extended_ratio<SoftExtended>(2, 1'000'000'000), 2e-9L, "2e-9", 0, 0);
  expect_same(extended_ratio<SoftExtended>(1, 10'000), 1e-4L, "1e-4", 0, 0);
}

TEST(SoftExtended, PiAndLongDoublesAreX87s) {
  expect_same(table::extended_pi<SoftExtended>(), std::numbers::pi_v<long double>, "pi", 0, 0);
  expect_same(SoftExtended(648000) / table::extended_pi<SoftExtended>(),
              648000.0L / std::numbers::pi_v<long double>, "arcsec per radian", 0, 0);
  std::mt19937_64 random(64);
  for (int i = 0; i < 10000; ++i) {
    const long double x =
        std::ldexp(static_cast<long double>(random()), -static_cast<int>(random() % 90)) *
        (i % 2 ? 1 : -1);
    expect_same(SoftExtended(x), x, "from long double", static_cast<double>(x), 0);
    ASSERT_EQ(static_cast<long double>(SoftExtended(x)), x);
  }
  expect_same(SoftExtended(static_cast<__int128>(-5) << 100), -0x5p100L, "int128", 0, 0);
}

// The rule both ways at every division of small plans, and at the pairs
// nearest the tolerance's edge of large ones.
TEST(SoftExtended, AlignmentRuleIsTheX87Units) {
  const auto check = [](const PlatePitches& p, uint64_t i, uint64_t j, uint64_t k) {
    const double theta = division_angle(p, i);
    ASSERT_TRUE(same_bits(table::shifted_number_hole_angle_in<SoftExtended>(p, k, theta),
                          table::shifted_number_hole_angle_in<long double>(p, k, theta)))
        << p.divisions << " " << p.letter_holes << " " << p.number_holes << " " << i << " " << k;
    ASSERT_TRUE(same_bits(table::letter_hole_angle_in<SoftExtended>(p, j),
                          table::letter_hole_angle_in<long double>(p, j)));
    ASSERT_EQ(table::holes_aligned_in<SoftExtended>(p, theta, j, k),
              table::holes_aligned_in<long double>(p, theta, j, k))
        << "N=" << p.divisions << " A=" << p.letter_holes << " B=" << p.number_holes << " division "
        << i << " holes " << j << "," << k;
  };
  for (uint32_t n : {6u, 36u, 66u, 360u}) {
    for (uint64_t a : {2u, 7u, 19u, 22u}) {
      for (uint64_t b : {3u, 20u, 33u}) {
        const PlatePitches p = plate_pitches(n, a, b);
        for (uint64_t i = 0; i < n; ++i) {
          for (uint64_t j = 0; j < a; ++j) {
            for (uint64_t k = 0; k < b; ++k) check(p, i, j, k);
          }
        }
      }
    }
  }
  // Large plates: the number hole whose angle lands nearest each letter
  // hole's, and its neighbours, so that the tolerance's edge is met.
  std::mt19937_64 random(360);
  for (int c = 0; c < 20000; ++c) {
    const auto n = static_cast<uint32_t>(random() % 4294967295u + 1);
    const uint64_t a = random() % 100000 + 1, b = random() % 4294967296u + 1;
    const PlatePitches p = plate_pitches(n, a, b);
    const uint64_t i = random() % n, j = random() % a;
    const double theta = division_angle(p, i);
    double target = table::letter_hole_angle_in<long double>(p, j) - theta;
    if (target < 0) target += FULL_TURN;
    const auto nearest = static_cast<uint64_t>(target / p.number_pitch);
    for (uint64_t k = nearest > 2 ? nearest - 2 : 0; k < std::min(b, nearest + 3); ++k) {
      check(p, i, j, k);
    }
  }
}

}  // namespace
