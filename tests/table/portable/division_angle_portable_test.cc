// The web page's division angle (table/division_angle_portable.cc, built
// with VERNIER_PORTABLE_DIVISION_ANGLE as the page's build does), natively:
// its pitches and angles are the x87 unit's, to the bit, so that the page's
// tables are the command's. The x87 steps are taken here as the definition
// states them, with this machine's long double.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "table/division_angle.h"

namespace {

static_assert(sizeof(long double) > sizeof(double), "the definition needs x87's long double");

double x87_pitch(uint64_t holes) {
  return static_cast<double>(static_cast<long double>(FULL_TURN) / static_cast<long double>(holes));
}

double x87_angle(double step, uint64_t d) {
  return static_cast<double>(static_cast<long double>(d) * step);
}

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PortableDivisionAngle, PitchesAreTheX87Units) {
  std::mt19937_64 random(20261231);
  for (int i = 0; i < 100000; ++i) {
    const auto n = static_cast<uint32_t>(random() % 4294967295u + 1);
    const uint64_t a = random() % 100000 + 1, b = random() % 4294967296u + 1;
    const PlatePitches p = plate_pitches(n, a, b);
    ASSERT_EQ(p.divisions, n);
    ASSERT_EQ(p.letter_holes, a);
    ASSERT_EQ(p.number_holes, b);
    ASSERT_TRUE(same_bits(p.division_step, x87_pitch(n))) << n;
    ASSERT_TRUE(same_bits(p.letter_pitch, x87_pitch(a))) << a;
    ASSERT_TRUE(same_bits(p.number_pitch, x87_pitch(b))) << b;
  }
}

TEST(PortableDivisionAngle, AnglesAreTheX87Units) {
  const auto check = [](uint32_t n, uint64_t d) {
    const PlatePitches p = plate_pitches(n, 1, 1);
    ASSERT_TRUE(same_bits(division_angle(p, d), x87_angle(x87_pitch(n), d)))
        << "division " << d << " of " << n;
  };
  for (uint32_t n = 1; n <= 1000; ++n) {
    for (uint64_t d = 0; d <= n; ++d) check(n, d);
  }
  for (uint32_t n : {21600u, 1296000u, 10000000u, 4294967295u}) {
    for (uint64_t d = 0; d <= 10000; ++d) check(n, d);
    for (uint64_t d = n - 10000; d <= n; ++d) check(n, d);
  }
  std::mt19937_64 random(360);
  for (int i = 0; i < 100000; ++i) {
    const auto n = static_cast<uint32_t>(random() % 4294967295u + 1);
    check(n, random() % (uint64_t{n} + 1));
  }
}

}  // namespace
