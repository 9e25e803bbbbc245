// Hole angles and positions: rounded from the exact fraction of a turn, and
// the quarters of the turn land exactly on the axes.
#include "plates/render/hole_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "plates/input/drilling_setup.h"
#include "plates/units/turn_sine.h"

using plates::input::DEFAULT_DRILL_MM;
using plates::input::DrillingSetup;
using plates::input::make_drilling_setup;
using plates::render::chord_length;
using plates::render::DegreesMinutesSeconds;
using plates::render::hole_point;
using plates::render::HolePoint;
using plates::render::turn_fraction_degrees;
using plates::render::turn_fraction_dms;
using plates::render::turn_sin_cos;
using plates::render::TurnSinCos;
using plates::units::fixed_text;
using plates::units::parse_length;
using plates::units::SINE_ONE;

namespace {

TEST(HoleGeometry, AnglesInDegreesRoundFromTheExactFraction) {
  struct Case {
    uint64_t h, n;
    const char* degrees;
  };
  const Case cases[] = {
      {0, 7, "0.0000"},
      {1, 7, "51.4286"},
      {6, 7, "308.5714"},
      {1, 3, "120.0000"},
      {2, 3, "240.0000"},
      {1, 851, "0.4230"},
      {517, 518, "359.3050"},
      // 1/256 of a turn is 1.40625 deg, exactly a double: half up gives
      // 1.4063, where printf's round-half-even gives 1.4062.
      {1, 256, "1.4063"},
      {7, 768, "3.2813"},
      // Just below a full turn, the rounding carries into the degrees.
      {4294967294, 4294967295, "360.0000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(turn_fraction_degrees(c.h, c.n), c.degrees) << c.h << "/" << c.n;
  }
}

TEST(HoleGeometry, DegreesMinutesSecondsCarryIntoTheNextUnit) {
  struct Case {
    uint64_t h, n;
    uint64_t degrees, minutes, hundredths;
  };
  const Case cases[] = {
      {1, 7, 51, 25, 4286},   // 51 deg 25' 42.857"
      {1, 21600, 0, 1, 0},    // one minute exactly
      {1, 21601, 0, 1, 0},    // 59.997" rounds up to a whole minute, not 60.00"
      {1, 360, 1, 0, 0},      // one degree
      {359, 360, 359, 0, 0},  // and the last one
      {1, 1296000, 0, 0, 100},
  };
  for (const Case& c : cases) {
    DegreesMinutesSeconds d = turn_fraction_dms(c.h, c.n);
    EXPECT_EQ(d.degrees, c.degrees) << c.h << "/" << c.n;
    EXPECT_EQ(d.minutes, c.minutes) << c.h << "/" << c.n;
    EXPECT_EQ(d.hundredths, c.hundredths) << c.h << "/" << c.n;
  }
}

TEST(HoleGeometry, QuartersLandOnTheAxes) {
  const HolePoint expected[] = {{0, 50}, {50, 0}, {0, -50}, {-50, 0}};
  for (uint64_t n : {4u, 8u, 36u, 40u, 360u}) {
    for (uint64_t q = 0; q < 4; ++q) {
      HolePoint p = hole_point(q * n / 4, n, 50);
      EXPECT_EQ(p.x, expected[q].x) << "quarter " << q << " of " << n;
      EXPECT_EQ(p.y, expected[q].y) << "quarter " << q << " of " << n;
      EXPECT_EQ(fixed_text(p.x, 4) + " " + fixed_text(p.y, 4),
                fixed_text(expected[q].x, 4) + " " + fixed_text(expected[q].y, 4))
          << "no -0.0000";
    }
  }
}

// Clockwise from the top: x = r sin, y = r cos of the angle, for every hole
// of plates of many sizes.
TEST(HoleGeometry, PositionsAgreeWithTheTrigonometryOfTheAngle) {
  for (uint64_t n : {2u, 3u, 5u, 7u, 36u, 322u, 518u, 1999u}) {
    for (uint64_t h = 0; h < n; ++h) {
      long double angle = 2 * std::numbers::pi_v<long double> * static_cast<long double>(h) /
                          static_cast<long double>(n);
      HolePoint p = hole_point(h, n, 40);
      EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(40 * std::sin(angle)), 1e-12)
          << h << "/" << n;
      EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(40 * std::cos(angle)), 1e-12)
          << h << "/" << n;
    }
  }
  // The sine and cosine are the double nearest the fixed-point value, which
  // is within a few units of 2^-62 of the true one (and the oracle's own
  // sine is no better near a zero): at most a hair beyond half a unit of
  // the double off.
  for (uint64_t n : {3u, 7u, 40u, 127u, 360u, 1009u, 21600u}) {
    for (uint64_t h = 0; h < n; h += 1 + n / 500) {
      const long double angle = 2 * std::numbers::pi_v<long double> * h / n;
      const TurnSinCos t = turn_sin_cos(h, n);
      for (const auto& [got, want] :
           {std::pair{t.sine, std::sin(angle)}, std::pair{t.cosine, std::cos(angle)}}) {
        const auto nearest = static_cast<double>(want);
        const double ulp = std::nextafter(std::fabs(nearest), 2.0) - std::fabs(nearest);
        EXPECT_LE(std::fabs(got - want), 0.5L * ulp + 16.0L / SINE_ONE) << h << "/" << n;
      }
    }
  }
  EXPECT_NEAR(static_cast<double>(chord_length(1, 6, 80)), 40.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(chord_length(1, 2, 80)), 80.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(chord_length(1, 36, 80)), 80 * std::sin(std::numbers::pi / 36),
              1e-13);
}

TEST(DrillingSetup, LengthsAndTheirLimits) {
  DrillingSetup s;
  s = make_drilling_setup(80, std::nullopt, false).value();
  EXPECT_EQ(s.diameter_mm, 80);
  EXPECT_EQ(s.drill_mm, DEFAULT_DRILL_MM);
  s = make_drilling_setup(3, 0.125, true).value();
  // Each a double's product, the same on every platform.
  EXPECT_EQ(s.diameter_mm, static_cast<long double>(3 * 25.4));
  EXPECT_EQ(s.drill_mm, static_cast<long double>(0.125 * 25.4));
  EXPECT_EQ(format_length(s.diameter_mm, s.unit, 3), "3.0000 in");

  struct Refused {
    double diameter;
    std::optional<double> drill;
    bool inch;
    const char* message;
  };
  const Refused refused[] = {
      {-80, std::nullopt, false,
       "--diameter -80: the pitch-circle diameter must be from 1 mm to 2000 mm"},
      {0, std::nullopt, false, "--diameter 0: "},
      {0.5, std::nullopt, false, "--diameter 0.5: "},
      {2000.5, std::nullopt, false, "--diameter 2000.5: "},
      {NAN, std::nullopt, false, "--diameter nan: "},
      {INFINITY, std::nullopt, false, "--diameter inf: "},
      {80, std::nullopt, true,
       "--diameter 80: the pitch-circle diameter must be from 0.04 in to 78.74 in"},
      // The number as given, not rounded to look like the limit.
      {2000.0000001, std::nullopt, false,
       "--diameter 2000.0000001: the pitch-circle diameter must be from 1 mm to 2000 mm"},
      {80, 0, false, "--drill 0: the drill's diameter must be from 0.05 mm to 100 mm"},
      // A drill that would be shown as 0.000 mm.
      {80, 1e-300, false, "--drill 1e-300: the drill's diameter must be from 0.05 mm to 100 mm"},
      {80, 0.049, false, "--drill 0.049: "},
      {80, -3, false, "--drill -3: "},
      {80, 101, false, "--drill 101: "},
      {80, NAN, false, "--drill nan: "},
      {3, 4, true, "--drill 4: the drill's diameter must be from 0.002 in to 3.94 in"},
  };
  for (const Refused& r : refused) {
    const auto made = make_drilling_setup(r.diameter, r.drill, r.inch);
    ASSERT_FALSE(made) << r.message;
    EXPECT_EQ(made.fault().message.rfind(r.message, 0), 0u) << made.fault().message;
    // The fault is the option's, so that the page marks the length at fault.
    EXPECT_EQ("--" + made.fault().field + " ",
              std::string(r.message).substr(0, made.fault().field.size() + 3));
  }
  // The limits themselves are allowed.
  EXPECT_TRUE(make_drilling_setup(1, 100, false));
  EXPECT_TRUE(make_drilling_setup(2000, 0.05, false));
}

// Lengths are decimal numbers: what a C library or CLI11 would also take as
// hexadecimal, infinity or NaN is not a length.
TEST(DrillingSetup, ReadsLengthsAsDecimalNumbersOnly) {
  const std::pair<const char*, double> numbers[] = {
      {"80", 80},  {"+80", 80},   {"-40", -40}, {"3.5", 3.5},
      {".5", 0.5}, {"5.", 5},     {"1e2", 100}, {"2E-1", 0.2},
      {" 40", 40}, {"40\t ", 40}, {"0", 0},     {"2000.0000001", 2000.0000001}};
  for (const auto& [text, value] : numbers) {
    EXPECT_EQ(parse_length(text), std::optional<double>(value)) << text;
  }
  for (const char* text :
       {"",    " ",  "0x50", "0X50", "inf", "-inf", "nan", "infinity", "forty", "80mm",
        "8 0", "1e", "e5",   ".",    "-",   "+-1",  "--1", "1.2.3",    "1e400", "1,5"}) {
    EXPECT_EQ(parse_length(text), std::nullopt) << text;
  }
}

TEST(DrillingSetup, FixedTextDropsTheSignOfZero) {
  EXPECT_EQ(fixed_text(-0.00001L, 4), "0.0000");
  EXPECT_EQ(fixed_text(-0.0L, 3), "0.000");
  // The double nearest -0.00005 lies just beyond it, in any long double;
  // the literal -0.00005L lies beyond it in x87's and short of it in 128 bits.
  EXPECT_EQ(fixed_text(static_cast<long double>(-0.00005), 4), "-0.0001");
  EXPECT_EQ(fixed_text(-12.5L, 1), "-12.5");
}

}  // namespace
