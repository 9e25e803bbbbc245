// Float and double values: the shortest precision, engineering notation,
// their display by vpr and their prompt by vin.
#include "console/real_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "console/value_io.h"
#include "tests/support/console_capture.h"

namespace {

const double INF = std::numeric_limits<double>::infinity();
const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

std::string shown(double value, const char* conversion) {
  return vpr_output("", &value, conversion);
}

std::string shown(float value, const char* conversion) {
  return vpr_output("", &value, conversion);
}

// The precision vpr asks for, for a value and the caller's conversion.
int precision_of(const void* value, const char* conversion) {
  return shortest_precision(value, cf(conversion), real_conversion_letter(conversion));
}

std::string without_commas(std::string text) {
  std::erase(text, ',');
  return text;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename... Args>
std::string printed(const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}
#pragma GCC diagnostic pop

TEST(ShortestPrecision, FewestDecimalsThatReadBack) {
  struct Case {
    double value;
    const char* conversion;
    int expected;
  };
  const Case cases[] = {
      {0.1, "lf", 1},
      {123.0, "lf", 0},
      {1234.5, "lf", 1},
      {1.0 / 3, "lf", 9},
      {2.0 / 3, "lf", 9},
      // The tolerance is absolute: tiny values read back as 0.
      {6e-10, "lf", 0},
      {1e-9, "lf", 9},
      {1e-300, "lf", 0},
      {1e300, "lf", 0},
      {1500000, "le", 1},
      {123456789, "lg", 9},
      {0.0, "le", 0},
      // The trial with 9 decimals is off by about 3.3e9.
      {1e20 / 3, "le", 10},
      // No difference from an infinity or NaN is below the tolerance.
      {INF, "lf", 10},
      {NAN_VALUE, "lg", 10},
      // Whatever precedes the letter is not used; the letter's case is kept.
      {1.0 / 3, "%20.2lE", 8},
      {1234.5, "8.3lG", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(precision_of(&c.value, c.conversion), c.expected) << c.value << " " << c.conversion;
  }
}

TEST(ShortestPrecision, AFloatIsComparedAsTheFloatItReadsBackAs) {
  struct Case {
    float value;
    int expected;
  };
  // 0.1f is 0.100000001490116..., 1.5e-9 away from 0.1, yet "0.1" reads
  // back as the same float.
  const Case cases[] = {{0.1f, 1}, {0.5f, 1}, {3.0f, 0}, {16777216.0f, 0}, {1.0f / 3, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(precision_of(&c.value, "f"), c.expected) << c.value;
  }
}

TEST(ShowReal, PlainTexts) {
  struct Case {
    double value;
    const char* conversion;
    const char* expected;
  };
  const Case cases[] = {
      {0.1, "lf", "0.1"},
      {123.0, "lf", "123"},
      {1234.5, "lf", "1,234.5"},
      {1.0 / 3, "lf", "0.333333333"},
      {2.0 / 3, "lf", "0.666666667"},
      {6e-10, "lf", "0"},
      {1e-9, "lf", "0.000000001"},
      {-12345.678, "lf", "-12,345.678"},
      {123456789, "lg", "123,456,789"},
      {0.00025, "lg", "0.00025"},
      {1234.5, "%.2lf", "1,234.50"},
      {3.14159, "%10.3lf", "     3.142"},
      {-1234567.25, "%+.1lf", "-1,234,567.2"},
      {2.5, "%Lf", "2.500000"},
      {1234.5, "%.1lf m", "1,234.5 m"},
      {1234.5, "x=%.1lf", "x=1,234.5"},
      {INF, "lf", "inf"},
      {-INF, "lf", "-inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(c.value, c.conversion), c.expected) << c.value << " " << c.conversion;
  }
  EXPECT_EQ(shown(0.1f, "f"), "0.1");
  EXPECT_EQ(shown(1.0f / 3, "f"), "0.33333334");
  EXPECT_EQ(shown(0.1f, "%f"), "0.100000");
}

TEST(ShowReal, EngineeringNotation) {
  struct Case {
    double value;
    const char* conversion;
    const char* expected;
  };
  const Case cases[] = {
      {1500000, "le", "1.5 E6"},
      {0.00025, "le", "250 E-6"},
      {-12345.678, "le", "-12.345678 E3"},
      {100000, "le", "100 E3"},
      {1000000, "le", "1 E6"},
      {1e20 / 3, "le", "33.333333333 E18"},
      {1.0, "le", "1 E0"},
      {1234.5, "lE", "1.2345 E3"},
      {1e20, "lg", "100 E18"},
      {1e-5, "lg", "10 E-6"},
      {DBL_MAX, "le", "179.769313486 E306"},
      // The mantissa's integer part is grouped, should rounding carry it
      // to 1000; the exponent and the tail never are.
      {999.9999999997, "le", "1,000 E0"},
      {1234567, "le rpm 1000", "1.234567 E6 rpm 1000"},
      // A tail holding an e forces the notation, and follows the exponent.
      {1.5, "lf deg", "1.5 E0 deg"},
      // In a full format, the literal text after the conversion follows.
      {1500000, "%le", "1.5 E6"},
      {1500000, "%.3le m", "1.5 E6 m"},
      {1500000, "%le%%", "1.5 E6%"},
      {1500000, "x=%le", "1.5 E6"},
      {2.5e6, "%Le", "2.5 E6"},
      // Zero has no logarithm: it shows as 0 E0, whatever its sign.
      {0.0, "le", "0 E0"},
      {-0.0, "le", "0 E0"},
      {0.0, "%lE", "0 E0"},
      {0.0, "lf deg", "0 E0 deg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(c.value, c.conversion), c.expected) << c.value << " " << c.conversion;
  }
  EXPECT_EQ(shown(1.5e6f, "e"), "1.5 E6");
  EXPECT_EQ(shown(FLT_MAX, "e"), "340.28235 E36");
  EXPECT_EQ(shown(0.0f, "e"), "0 E0");
}

TEST(ShowReal, InfinityAndNanKeepTheFormattersText) {
  const double values[] = {INF, -INF, NAN_VALUE, -NAN_VALUE};
  for (double v : values) {
    EXPECT_EQ(shown(v, "le"), printed("%.10e", v)) << v;
    EXPECT_EQ(shown(v, "%lE"), printed("%E", v)) << v;
    // The tail's e would ask for engineering notation; there is no mantissa.
    EXPECT_EQ(shown(v, "lf deg"), printed("%.10f deg", v)) << v;
  }
  EXPECT_EQ(shown(static_cast<float>(INF), "e"), "inf");
}

// The value of an engineering text "M E X" (commas allowed in M), or false
// when the text is not one.
bool read_engineering(const std::string& text, long double* mantissa, int* exponent,
                      std::string* rest) {
  const size_t e = text.find(" E");
  if (e == std::string::npos) return false;
  const std::string m = without_commas(text.substr(0, e));
  char* end;
  *mantissa = std::strtold(m.c_str(), &end);
  if (m.empty() || *end != '\0' || m.find_first_not_of("-0123456789.") != std::string::npos) {
    return false;
  }
  const char* x = text.c_str() + e + 2;
  *exponent = static_cast<int>(std::strtol(x, &end, 10));
  if (end == x || *x == '+' || (x[0] == '0' && x[1] != '\0' && x[1] != ' ') ||
      (x[0] == '-' && x[1] == '0')) {
    return false;  // no sign but the minus, no leading zeros
  }
  *rest = end;
  return true;
}

TEST(EngineeringParts, TinyValuesNormalizeWithoutOverflow) {
  // pow(10.0, -e) overflows below about 1e-308, subnormals included.
  const double values[] = {1e-300,   2.2250738585072014e-308, 1e-308, 9.99e-309, 1e-309,
                           2.5e-320, 4.9406564584124654e-324, -3e-315};
  for (double v : values) {
    double m;
    int16_t e;
    engineering_parts(v, &m, &e);
    ASSERT_TRUE(std::isfinite(m)) << v;
    EXPECT_GE(std::fabs(m), 1.0) << v;
    EXPECT_LT(std::fabs(m), 1000.0) << v;
    EXPECT_EQ(e % 3, 0) << v;
    const long double back = static_cast<long double>(m) * std::pow(10.0L, e);
    EXPECT_NEAR(static_cast<double>(back / v), 1.0, 1e-12) << v;
  }
  EXPECT_EQ(shown(4.9406564584124654e-324, "le"), "4.940656458 E-324");
  EXPECT_EQ(shown(2.5e-320, "le"), "24.99972168 E-321");  // the subnormal nearest 2.5e-320
  EXPECT_EQ(shown(1e-309, "le"), "1 E-309");
  EXPECT_EQ(shown(1e-45f, "e"), "1.4012985 E-45");  // the smallest float
}

TEST(NearestFloat, RoundsAsTheHardwareDoes) {
  EXPECT_EQ(nearest_float(0.1), 0.1f);
  EXPECT_EQ(nearest_float(FLT_MAX), FLT_MAX);
  EXPECT_EQ(nearest_float(0x1.fffffefffffffp127), FLT_MAX);
  EXPECT_EQ(nearest_float(0x1.ffffffp127), HUGE_VALF);  // the tie goes to even
  EXPECT_EQ(nearest_float(-1e300), -HUGE_VALF);
  EXPECT_EQ(nearest_float(1e-50), 0.0f);
  EXPECT_TRUE(std::isnan(nearest_float(NAN_VALUE)));
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> exponent(-60, 38);
  for (int i = 0; i < 1000; ++i) {
    const double v = std::pow(10.0, exponent(random)) * (random() % 2 ? 1 : -1);
    ASSERT_EQ(nearest_float(v), std::strtof(printed("%a", v).c_str(), nullptr)) << v;
  }
}

template <typename Real>
struct RealAnswer {
  std::string output;
  Real value;
};

template <typename Real>
RealAnswer<Real> ask(const char* conversion, double default_value, const std::string& input) {
  ConsoleCapture console(input);
  Real target = -777;
  vin("X", &target, conversion, default_value, "mm");
  return {console.output(), target};
}

TEST(PromptReal, FloatTakesTheDefaultRoundedToAFloat) {
  RealAnswer<float> answer = ask<float>("f", 0.1, "\n");
  EXPECT_EQ(answer.output, "X [0.1 mm] ? ");
  EXPECT_EQ(answer.value, 0.1f);
  EXPECT_EQ(ask<float>("f", 1e300, "\n").output, "X [inf mm] ? ");
  EXPECT_EQ(ask<double>("lE", 1500, "\n").output, "X [1.5 E3 mm] ? ");
}

TEST(PromptReal, ScansWithTheConversionLetter) {
  const std::string nul(1, '\0');
  struct Case {
    const char* conversion;
    std::string line;
    double expected;
  };
  const Case cases[] = {
      {"lf", "", 2.5},
      {"lf", "3.75", 3.75},
      {"lf", "  -1e3xyz", -1000},
      {"lf", "abc", 2.5},
      {"lf", ".", 2.5},
      {"lf", "0x1p3", 8},
      {"lf", "0x", 2.5},  // unlike strtod, the scan takes no bare 0x
      {"lf", "1e", 1},
      {"lf", "1e-400", 0},
      {"lf", "inf", INF},
      {"lf", "-Infinity", -INF},
      // Beyond the largest double: no value of the type.
      {"lf", "1e400", 2.5},
      {"lf", "-1e400", 2.5},
      {"le", "2e3", 2000},
      {"lG", "7", 7},
      {"lf", "1.5" + nul + "7", 1.5},
      {"lf", nul + "7", 2.5},
      {"lf", std::string(5000, ' ') + "6.25", 6.25},
      {"lf", "0." + std::string(5000, '0') + "1", 0},
      {"lf", "1" + std::string(5000, '0'), 2.5},
  };
  for (const Case& c : cases) {
    ConsoleCapture console(c.line + "\nnext\n");
    double target = -777;
    vin("X", &target, c.conversion, 2.5, "");
    EXPECT_EQ(target, c.expected) << c.conversion << " [" << c.line.substr(0, 40) << "]";
    EXPECT_EQ(console.remaining_input(), "next\n");
  }
  EXPECT_TRUE(std::isnan(ask<double>("lf", 2.5, "nan\n").value));
  EXPECT_EQ(ask<double>("lf", 2.5, "").value, 2.5) << "end of input";
}

TEST(PromptReal, FloatScanStoresAFloat) {
  struct Case {
    std::string line;
    float expected;
  };
  const Case cases[] = {
      {"", 0.1f},        {"0.1", 0.1f},   {"3.4e38", 3.4e38f},
      {"1e39", 0.1f},    {"-1e39", 0.1f}, {"inf", HUGE_VALF},
      {"1e-50", 0.0f},   {"abc", 0.1f},   {"16777217", 16777216.0f},
      {" 2.5 cm", 2.5f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ask<float>("f", 0.1, c.line + "\n").value, c.expected) << c.line;
  }
  EXPECT_EQ(ask<float>("f", 0.1, "").value, 0.1f) << "end of input";
}

// sscanf is the oracle for the scan of reals, but for the overflow that
// the library refuses.
TEST(PromptReal, AgreesWithSscanf) {
  std::mt19937 random(11);
  const char* pieces[] = {" ",  "-", "+",   "1",   "25",   ".",     "e",   "E",   "-",   "9", "x",
                          "0x", "p", "inf", "nan", "e400", "e-400", "e38", "e39", "3.4", "\t"};
  for (int i = 0; i < 3000; ++i) {
    std::string line;
    const int count = 1 + static_cast<int>(random() % 5);
    for (int k = 0; k < count; ++k) line += pieces[random() % std::size(pieces)];
    const size_t start = line.find_first_not_of(" \t+-");
    const bool spelled_inf = start != std::string::npos && line[start] == 'i';
    double d = 0;
    double expected_double = 2.5;
    if (std::sscanf(line.c_str(), "%lf", &d) == 1 && (!std::isinf(d) || spelled_inf)) {
      expected_double = d;
    }
    float f = 0;
    float expected_float = 0.1f;
    if (std::sscanf(line.c_str(), "%f", &f) == 1 && (!std::isinf(f) || spelled_inf)) {
      expected_float = f;
    }
    const double got_double = ask<double>("lf", 2.5, line + "\n").value;
    const float got_float = ask<float>("f", 0.1, line + "\n").value;
    if (std::isnan(expected_double)) {
      ASSERT_TRUE(std::isnan(got_double)) << line;
      ASSERT_TRUE(std::isnan(got_float)) << line;
    } else {
      ASSERT_EQ(got_double, expected_double) << "[" << line << "]";
      ASSERT_EQ(got_float, expected_float) << "[" << line << "]";
    }
  }
}

// Random doubles of every kind: any bit pattern (subnormals, infinities and
// NaNs included), magnitudes spread over the whole range, and round
// decimals where ties and carries happen.
double random_double(std::mt19937_64& random) {
  switch (random() % 3) {
    case 0: {
      const uint64_t bits = random();
      double v;
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    case 1: {
      std::uniform_real_distribution<double> exponent(-330, 310);
      return std::pow(10.0, exponent(random)) * (random() % 2 ? 1 : -1);
    }
    default: {
      const double digits = static_cast<double>(random() % 100000);
      const int scale = static_cast<int>(random() % 25) - 12;
      return digits * std::pow(10.0, scale) * (random() % 2 ? 1 : -1);
    }
  }
}

// vpr never fails on a double, stays within the designed value text for e
// and g (an f text of a large double is shown whole), and its texts read
// back: an engineering mantissa within the tolerance of the value's own, a
// plain f text within the tolerance of the value.
TEST(ShowRealProperty, RandomDoublesReadBack) {
  std::mt19937_64 random(20240612);
  ConsoleCapture console;
  for (int i = 0; i < 20000; ++i) {
    const double x = random_double(random);
    for (const char* conversion : {"lf", "le", "lg"}) {
      vpr("", &x, conversion);
      const std::string text = console.new_output();
      SCOPED_TRACE(printed("%s %.17g -> [%s]", conversion, x, text.c_str()));
      ASSERT_EQ(text.find("ERROR"), std::string::npos);
      if (conversion[1] != 'f') {
        ASSERT_LT(text.size(), static_cast<size_t>(VALUE_TEXT_SIZE));
      }
      if (!std::isfinite(x)) {
        ASSERT_EQ(text, printed("%f", x));
        continue;
      }
      long double m;
      int e;
      std::string rest;
      if (read_engineering(text, &m, &e, &rest)) {
        ASSERT_EQ(rest, "");
        ASSERT_EQ(e % 3, 0);
        ASSERT_TRUE(x == 0 ? m == 0 : std::fabs(m) >= 1 && std::fabs(m) <= 1000);
        // The library's mantissa is rounded to a double at each step; allow
        // for that beside the tolerance.
        const long double own = static_cast<long double>(x) / std::pow(10.0L, e);
        ASSERT_LT(std::fabs(m - own), PRECISION_TOLERANCE + 1e-12 * std::fabs(own));
        continue;
      }
      ASSERT_NE(conversion[1], 'e') << "an e text is always in engineering notation";
      const double y = std::strtod(without_commas(text).c_str(), nullptr);
      if (conversion[1] == 'f') {
        ASSERT_LT(std::fabs(y - x), PRECISION_TOLERANCE);
      } else {
        // Ten significant digits when no count passes.
        ASSERT_TRUE(std::fabs(y - x) < PRECISION_TOLERANCE ||
                    std::fabs(y - x) <= 6e-10 * std::fabs(x));
      }
    }
  }
}

// With a full format the formatter's text is shown, grouped, unless it
// carries an exponent.
TEST(ShowRealProperty, FullFormatsMatchTheFormatter) {
  std::mt19937_64 random(5);
  const char* formats[] = {"%.2lf", "%10.3lf", "%lf", "%+.4lf", "%-12.1lf|", "%.3lg", "%lg"};
  ConsoleCapture console;
  for (int i = 0; i < 3000; ++i) {
    double x = random_double(random);
    if (std::fabs(x) > 1e30) x = std::fmod(x, 1e30);  // keep f texts short
    for (const char* format : formats) {
      vpr("", &x, format);
      const std::string text = console.new_output();
      const std::string expected = printed(format, x);
      SCOPED_TRACE(printed("%s %.17g -> [%s]", format, x, text.c_str()));
      if (expected.find_first_of("eE") != std::string::npos && std::isfinite(x)) {
        long double m;
        int e;
        std::string rest;
        ASSERT_TRUE(read_engineering(text, &m, &e, &rest));
        ASSERT_EQ(rest, std::strchr(format, '|') ? "|" : "");
        continue;
      }
      ASSERT_EQ(without_commas(text), expected);
      // Commas stand between every three digits of the integer part.
      const size_t dot = text.find('.');
      const size_t end = dot != std::string::npos ? dot : text.find_last_of("0123456789") + 1;
      size_t digits = 0;
      for (size_t k = end; k-- > 0;) {
        if (text[k] == ',') {
          ASSERT_EQ(digits % 3, 0u);
        } else if (text[k] >= '0' && text[k] <= '9') {
          ++digits;
          if (digits % 3 == 0 && k > 0 && text[k - 1] >= '0' && text[k - 1] <= '9') {
            FAIL() << "missing comma";
          }
        } else {
          break;
        }
      }
    }
  }
}

TEST(ShowReal, ErrorsForFormatsThatCannotTakeTheValue) {
  const double x = 1.5;
  EXPECT_EQ(shown(x, "%lf %lf"), "vpr ERROR\n");
  EXPECT_EQ(shown(x, "%*lf"), "vpr ERROR\n");
  EXPECT_EQ(shown(x, "%d e"), "vpr ERROR\n");  // classified as a float, formatted as an int
  EXPECT_EQ(shown(x, "%lld e"), "vpr ERROR\n");
  EXPECT_EQ(shown(x, "%llf"), "vpr ERROR\n");
}

}  // namespace
