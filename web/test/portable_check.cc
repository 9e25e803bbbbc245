// Checks the web build's stand-ins natively against what they stand in
// for, on x86-64:
// - the integer x87 roundings of its division angle (table/x87_rounding.h)
//   against the x87 unit itself, through the planner's own pitches and
//   division angles (table/division_angle.h): every division of every N up
//   to 3000, the ends of large N, and a million random (N, division) pairs;
// - from_chars and to_chars for double (charconv_double.h) against
//   libstdc++'s: random doubles of every magnitude, written and read back,
//   and texts that are and are not numbers.
// Built and run by tools/web-test.sh; prints what it checked, and any
// difference, and exits 1 on one.
#define WEB_PORTABLE_CHECK
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "charconv_double.h"
#include "table/division_angle.h"
#include "table/x87_rounding.h"

using table::plate_pitches;
using table::PlatePitches;

namespace {

uint64_t checked = 0, wrong = 0;

void differs(const std::string& what) {
  if (++wrong <= 10) std::printf("differs: %s\n", what.c_str());
}

void check_angle(uint32_t n, uint64_t d) {
  const PlatePitches p = plate_pitches(n, 1, 1);
  const double step = table::x87::quotient(360, n);
  const double want = division_angle(p, d), got = table::x87::product(d, step);
  ++checked;
  if (std::memcmp(&step, &p.division_step, sizeof step) != 0 ||
      std::memcmp(&want, &got, sizeof want) != 0) {
    differs("angle of division " + std::to_string(d) + " of " + std::to_string(n));
  }
}

void check_write(double value, std::chars_format format) {
  char want[128], got[128];
  const auto w = std::to_chars(want, want + sizeof want, value, format);
  const auto g = portable::to_chars(got, got + sizeof got, value, format);
  ++checked;
  const std::string a(want, w.ptr), b(got, g.ptr);
  if (a != b) differs("to_chars " + a + " as " + b);
}

void check_read(const std::string& text) {
  double want = -1, got = -1;
  const char* end = text.data() + text.size();
  const auto w = std::from_chars(text.data(), end, want, std::chars_format::general);
  const auto g = portable::from_chars(text.data(), end, got);
  ++checked;
  if (w.ec != g.ec || w.ptr != g.ptr || std::memcmp(&want, &got, sizeof want) != 0) {
    differs("from_chars \"" + text + "\"");
  }
}

}  // namespace

int main() {
  for (uint32_t n = 1; n <= 3000; ++n) {
    for (uint64_t d = 0; d <= n; ++d) check_angle(n, d);
  }
  for (uint32_t n : {21600u, 1296000u, 10000000u, 4294967295u}) {
    for (uint64_t d = 0; d <= 100000; ++d) check_angle(n, d);
    for (uint64_t d = n - 100000; d <= n; ++d) check_angle(n, d);
  }
  std::mt19937_64 random(20261231);
  for (int i = 0; i < 1000000; ++i) {
    const auto n = static_cast<uint32_t>(random() % 4294967295u + 1);
    check_angle(n, random() % (uint64_t{n} + 1));
  }
  const uint64_t angles = checked;

  for (int i = 0; i < 200000; ++i) {
    // Every magnitude, and lengths as typed: a few digits and decimals.
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const double typed = static_cast<double>(random() % 100000) / std::pow(10.0, random() % 6);
    for (double v : {value, typed, -typed}) {
      check_write(v, std::chars_format::general);
      if (v == 0 || (std::fabs(v) >= 1e-4 && std::fabs(v) < 1e15)) {
        check_write(v, std::chars_format::fixed);
      }
      char text[64];
      check_read(std::string(text, std::to_chars(text, text + sizeof text, std::fabs(v)).ptr));
    }
  }
  for (const char* text :
       {"150",  "3.5",   ".5",    "5.",    "1e2",    "1E+2",   "2.5e-3",
        "1e",   "1e+",   "e5",    ".",     "",       "0x50",   "inf",
        "nan",  "12abc", "00012", "1e400", "1e-400", "4e-320", "1.7976931348623157e308",
        "0.1.2"}) {
    check_read(text);
  }
  std::printf("portable_check: %" PRIu64 " angles and %" PRIu64 " numbers checked, %" PRIu64
              " differ\n",
              angles, checked - angles, wrong);
  return wrong == 0 ? 0 : 1;
}
