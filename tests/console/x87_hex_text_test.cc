// The hex text of %La and %LA as x86-64's C library prints a double through
// its x87 long double: held to the C library itself on x86-64, and shown
// by vpr the same on any machine.
#include "console/x87_hex_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/console_capture.h"

using console::x87_hex_text;

namespace {

std::string shown(double value, const char* conversion) {
  return vpr_output("", &value, conversion);
}

TEST(X87HexText, IsTheCLibrarysOnX87) {
  if (std::numeric_limits<long double>::digits != 64) {
    GTEST_SKIP() << "the oracle is the C library with x87's long double";
  }
  std::vector<double> values = {1.0,
                                0.1,
                                3.0,
                                -2.5,
                                65535.0,
                                1e-310,
                                5e-324,
                                1e300,
                                15.96875,
                                31.9375,
                                8.5,
                                9.5,
                                0.5,
                                0x1.fp0,
                                0x1.08p0,
                                0x1.18p0,
                                0x1.fffffffffffffp1023};
  std::mt19937_64 random(20270104);
  for (int i = 0; i < 300; ++i) {
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150));
    // Few bits, so that the precisions below meet exact ties.
    values.push_back(
        std::ldexp(static_cast<double>(random() % 4096), static_cast<int>(random() % 40) - 20));
  }
  const char* conversions[] = {"%La",      "%LA",       "%.0La",   "%.1La",  "%.2La",  "%.3La",
                               "%.7La",    "%.14La",    "%.15La",  "%.20La", "%#.0La", "%#La",
                               "%+La",     "% La",      "%20La",   "%-20La", "%020La", "%+020.3La",
                               "%#20.0LA", "%- 30.4LA", "%0-25La", "%3La"};
  for (double x : values) {
    for (const char* conversion : conversions) {
      char expected[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      std::snprintf(expected, sizeof expected, conversion, static_cast<long double>(x));
#pragma GCC diagnostic pop
      std::string text;
      ASSERT_TRUE(x87_hex_text(conversion, x, &text)) << conversion << " " << x;
      ASSERT_EQ(text, expected) << conversion << " " << x;
    }
  }
}

TEST(X87HexText, LeavesWhatEveryFormatShowsAlike) {
  std::string text;
  EXPECT_FALSE(x87_hex_text("%La", 0.0, &text));
  EXPECT_FALSE(x87_hex_text("%La", -0.0, &text));
  EXPECT_FALSE(x87_hex_text("%La", std::numeric_limits<double>::infinity(), &text));
  EXPECT_FALSE(x87_hex_text("%La", std::numeric_limits<double>::quiet_NaN(), &text));
  EXPECT_FALSE(x87_hex_text("%Lf", 1.0, &text));
  EXPECT_FALSE(x87_hex_text("%a", 1.0, &text));
}

// Through vpr, with the text around the conversion, on every machine (vpr
// takes a conversion as a real's by an f, e or g in it, here in the text).
TEST(X87HexText, VprShowsX87sDigitsEverywhere) {
  // vpr groups the digits before a point as it groups a decimal's, as
  // x86-64 has always shown them.
  EXPECT_EQ(shown(1.0, "%La of"), "0x8,p-3 of");
  EXPECT_EQ(shown(0.1, "[%.3LA] of"), "[0XC.CCDP-7] of");
  EXPECT_EQ(shown(15.96875, "%.1La%% of"), "0x1.0p+4% of");
  EXPECT_EQ(shown(-2.5, "%+020.3La of"), "-0x0,000,000,00a.000p-2 of");
  EXPECT_EQ(shown(0.0, "%La of"), "0x0,p+0 of");
}

}  // namespace
