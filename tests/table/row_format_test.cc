// Row formatting against printf, the oracle it must match byte for byte.
#include "table/row_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "reference/row_text.h"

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

// Beyond the table's angles: the whole range of the exact path, from the
// smallest doubles to 1e10, ties at every magnitude (the odd multiples of
// 1/32 are the only ones), and the edges where the arithmetic changes.
TEST(RowFormat, MatchesPrintfOnAnglesOfAnyMagnitude) {
  std::mt19937_64 rng(61010);
  std::uniform_real_distribution<double> exponents(-40.0, 11.0);
  for (int trial = 0; trial < 100000; ++trial) {
    const double angle = std::pow(10.0, exponents(rng));
    ASSERT_EQ(row_start(7, angle), printf_row_start(7, angle)) << angle;
    const double tie = static_cast<double>(2 * (rng() >> 30) + 1) / 32;  // up to 2^34 / 32
    ASSERT_EQ(row_start(7, tie), printf_row_start(7, tie)) << tie;
  }
  const double edges[] = {0x1p-11,     0x1p-12,     0x1p33,           0x1p34,       1e10,
                          99999.99995, 99999.99994, 9999999999.99995, 9999999999.0, 1e5,
                          1e-5,        4.9999e-5,   5.0001e-5};
  for (double edge : edges) {
    for (double angle : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, HUGE_VAL)}) {
      EXPECT_EQ(row_start(7, angle), printf_row_start(7, angle)) << angle;
    }
  }
}

std::string printf_row(uint64_t division, double angle, uint64_t j, uint64_t k) {
  std::string label;
  build_hole_label(j, k, label);
  std::vector<char> text(512 + label.size());
  snprintf(text.data(), text.size(), "%8" PRIu64 "  %10.4f  %14s\n", division, angle,
           label.c_str());
  return text.data();
}

// A whole row, in a buffer of exactly the room that it promises, so that
// the sanitizers see a row that runs past it.
std::string row(uint64_t division, double angle, uint64_t j, uint64_t k) {
  std::vector<char> text(row_capacity(j + 1));
  return std::string(text.data(), format_row(text.data(), division, angle, j, k));
}

// Labels of every length around the column's fourteen: a letter, up to
// twenty apostrophes and up to twenty digits.
TEST(RowFormat, WholeRowsMatchPrintfForLabelsOfAnyLength) {
  const uint64_t numbers[] = {0, 8, 9, 98, 99, 998, 9999, 123456, 99999999999, UINT64_MAX - 1};
  for (uint64_t j = 0; j < 21 * LABEL_CYCLE; j += 5) {
    for (uint64_t k : numbers) {
      ASSERT_EQ(row(j, 1.5, j, k), printf_row(j, 1.5, j, k)) << j << " " << k;
    }
  }
  EXPECT_EQ(row(1, 60.0, 1, 1), "       1     60.0000              B2\n");
  EXPECT_EQ(row(2861, 359.8742, 52, 53), "    2861    359.8742            A'54\n");
  // Thirteen, fourteen and fifteen characters.
  EXPECT_EQ(row(3, 0.5, 52 * 9, 99), "       3      0.5000   A'''''''''100\n");
  EXPECT_EQ(row(3, 0.5, 52 * 9, 999), "       3      0.5000  A'''''''''1000\n");
  EXPECT_EQ(row(3, 0.5, 52 * 10, 999), "       3      0.5000  A''''''''''1000\n");
  // A letter plate with thousands of cycles: the label is written whole.
  const uint64_t far = 52 * 5000 + 3;
  EXPECT_EQ(row(5, 2.0, far, 6), printf_row(5, 2.0, far, 6));
  EXPECT_EQ(row(5, 2.0, far, 6).size(), 8 + 2 + 10 + 2 + 5002 + 1u);
}

TEST(RowFormat, WholeRowsMatchPrintfForAnyDivision) {
  const uint64_t divisions[] = {0,         9,          10,         99999999,  100000000,
                                999999999, 4294967295, 4294967296, UINT64_MAX};
  for (uint64_t division : divisions) {
    for (double angle : {0.0, 359.99995, 1e12, -1.0}) {
      EXPECT_EQ(row(division, angle, 26, 40), printf_row(division, angle, 26, 40)) << division;
    }
  }
  std::mt19937_64 rng(1296000);
  std::uniform_real_distribution<double> angles(0.0, 360.0);
  for (int trial = 0; trial < 100000; ++trial) {
    const uint64_t division = rng() >> (rng() % 64);
    const double angle = angles(rng);
    const uint64_t j = rng() % 2000, k = rng() % 2000;
    ASSERT_EQ(row(division, angle, j, k), printf_row(division, angle, j, k)) << division;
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
