// Checks the web build's integer x87 roundings (web/portable/x87_rounding.h)
// against the x87 unit itself, through the planner's own pitches and
// division angles (vernier/alignment.h): every division of every N up to
// 3000, the N of the page's tests, and a million random (N, division)
// pairs. Built and run natively by tools/web-test.sh, on x86-64 only.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <random>

#include "vernier/alignment.h"
#include "x87_rounding.h"

namespace {

uint64_t checked = 0, wrong = 0;

void check(uint32_t n, uint64_t d) {
  const PlatePitches p = plate_pitches(n, 1, 1);
  const double step = x87::quotient(360, n);
  const double want = division_angle(p, d), got = x87::product(d, step);
  ++checked;
  if (std::memcmp(&step, &p.division_step, sizeof step) != 0 ||
      std::memcmp(&want, &got, sizeof want) != 0) {
    if (++wrong <= 10) {
      std::printf("N %" PRIu32 " d %" PRIu64 ": x87 %.17g %.17g, integers %.17g %.17g\n", n, d,
                  p.division_step, want, step, got);
    }
  }
}

}  // namespace

int main() {
  for (uint32_t n = 1; n <= 3000; ++n) {
    for (uint64_t d = 0; d <= n; ++d) check(n, d);
  }
  for (uint32_t n : {21600u, 1296000u, 10000000u, 4294967295u}) {
    for (uint64_t d = 0; d <= 100000; ++d) check(n, d);
    for (uint64_t d = n - 100000; d <= n; ++d) check(n, d);
  }
  std::mt19937_64 random(20261231);
  for (int i = 0; i < 1000000; ++i) {
    const auto n = static_cast<uint32_t>(random() % 4294967295u + 1);
    check(n, random() % (uint64_t{n} + 1));
  }
  std::printf("x87 roundings: %" PRIu64 " angles checked, %" PRIu64 " differ\n", checked, wrong);
  return wrong == 0 ? 0 : 1;
}
