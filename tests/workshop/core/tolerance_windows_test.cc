// The windows of the positions within a tolerance: the stepped walk over
// them that the floors take (for_each, by additions) gives exactly the
// windows that lo() and hi() work out one by one with divisions, also where
// the products outgrow 64 bits and the walk falls back on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "workshop/tolerance_drilling.h"

namespace {

TEST(ToleranceWindows, TheSteppedWalkIsTheWindowsOneByOne) {
  struct Case {
    uint64_t positions, multiples;
    workshop::Fraction tolerance;
    uint64_t stride;
  };
  const Case cases[] = {
      {127, 54990, {1, 3240}, 1},                   // 127 on 40:1 within 10"
      {1005, 5896, {1, 3240}, 1},                   // narrow windows, some empty
      {9999991, 999000, {1, 60}, 9766},             // wide windows, strided
      {7, 12, {1, 2}, 1},                           // windows past the turn's ends
      {4294967291, 998001, {7, 1296000}, 4194304},  // beyond 64-bit products
  };
  for (const Case& c : cases) {
    const workshop::ToleranceWindows w(c.positions, c.multiples, c.tolerance);
    std::vector<std::pair<workshop::i128, workshop::i128>> stepped, one_by_one;
    w.for_each(c.stride,
               [&](workshop::i128 lo, workshop::i128 hi) { stepped.emplace_back(lo, hi); });
    for (uint64_t p = 0; p < c.positions; p += c.stride) one_by_one.emplace_back(w.lo(p), w.hi(p));
    EXPECT_TRUE(stepped == one_by_one) << c.positions << " on " << c.multiples;
  }
}

}  // namespace
