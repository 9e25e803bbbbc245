// Row formatting against printf, the oracle it must match byte for byte.
#include "vernier/row_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::string printf_row_start(uint64_t division, double angle) {
  char text[512];
  snprintf(text, sizeof text, "%8" PRIu64 "  %10.4f  ", division, angle);
  return text;
}

std::string row_start(uint64_t division, double angle) {
  char text[ROW_START_CAPACITY];
  return std::string(text, format_row_start(text, division, angle));
}

TEST(RowFormat, MatchesPrintfOnTableAngles) {
  for (uint32_t n : {6u, 7u, 360u, 851u, 2862u, 21600u, 1296000u}) {
    const double step = static_cast<double>(360.0L / n);
    for (uint64_t i = 0; i <= n; i += 1 + n / 5000) {
      double angle = static_cast<double>(static_cast<long double>(i) * step);
      ASSERT_EQ(row_start(i, angle), printf_row_start(i, angle)) << "N=" << n << " i=" << i;
    }
  }
}

TEST(RowFormat, MatchesPrintfOnTiesAndEdges) {
  // Exact binary ties at the fifth decimal round to even, as printf does.
  const double cases[] = {0.0,     0.00005, 0.03125,      0.09375,     1.00005, 359.99995,
                          360.0,   0.15625, 2.5e-5,       1e-300,      5e-324,  123.45675,
                          99999.5, 1e6,     999999.99995, 4294967295.0};
  for (double angle : cases) {
    EXPECT_EQ(row_start(4294967295ULL, angle), printf_row_start(4294967295ULL, angle)) << angle;
  }
  for (int k = 0; k < 4096; ++k) {
    double angle = k / 32768.0;  // every multiple of 2^-15 has an exact tie somewhere
    ASSERT_EQ(row_start(static_cast<uint64_t>(k), angle),
              printf_row_start(static_cast<uint64_t>(k), angle))
        << angle;
  }
}

TEST(RowFormat, MatchesPrintfOnRandomAnglesAndDivisions) {
  std::mt19937_64 rng(2024);
  std::uniform_real_distribution<double> angles(0.0, 360.0);
  for (int trial = 0; trial < 200000; ++trial) {
    double angle = angles(rng);
    uint64_t division = rng() >> (rng() % 64);
    ASSERT_EQ(row_start(division, angle), printf_row_start(division, angle)) << angle;
  }
}

TEST(RowFormat, OutOfRangeAnglesFallBackToPrintf) {
  const double angles[] = {-1.5, -0.0, 1e12, HUGE_VAL, std::nan("")};
  for (double angle : angles) {
    EXPECT_EQ(row_start(1, angle), printf_row_start(1, angle)) << angle;
  }
}

// printf's text of a large double runs to hundreds of characters; with the
// longest division in front of it, it once ran past the buffer (found by the
// planner fuzzer).
TEST(RowFormat, AnyDoubleFitsTheRowStart) {
  const double angles[] = {1e300, DBL_MAX, -DBL_MAX, 1e35, -HUGE_VAL};
  for (double angle : angles) {
    for (uint64_t division : {uint64_t{1}, UINT64_MAX}) {
      EXPECT_EQ(row_start(division, angle), printf_row_start(division, angle)) << angle;
    }
  }
}

}  // namespace
