// Compound indexing: see compound_indexing.h.
#include "workshop/compound_indexing.h"

#include <algorithm>
#include <tuple>

#include "workshop/exact_ratio.h"

namespace workshop {

namespace {

bool precedes(const CompoundPlan& x, const CompoundPlan& y) {
  if (const int c = compare_fractions(x.error, y.error); c != 0) return c < 0;
  const auto key = [](const CompoundPlan& p) {
    return std::make_tuple(p.laps, p.holes + p.plate_holes, p.turns, !p.plate_with, p.circle,
                           p.plate_circle, p.plate);
  };
  return key(x) < key(y);
}

// The moves on circles c1 (crank) and c2 (plate) whose crank travel is
// total/L turns, L = lcm(c1, c2), that is T + (x*u +- y*v)/L with u = L/c1,
// v = L/c2: x*u = total (mod v) fixes x modulo v (u and v are coprime), so
// only gcd(c1, c2) values of x are tried, and each gives y for each sign.
template <typename Visit>
void moves_of(uint64_t c1, uint64_t c2, u128 total, Visit&& visit) {
  const uint64_t g = gcd_u64(c1, c2);
  const uint64_t L = c1 / g * c2, u = L / c1, v = L / c2;
  const auto rho = static_cast<uint64_t>(total % L);
  const uint64_t x0 =
      v == 1 ? 0 : static_cast<uint64_t>((static_cast<u128>(rho % v) * inverse_mod(u % v, v)) % v);
  for (uint64_t x = x0 == 0 ? v : x0; x < c1; x += v) {
    const uint64_t rest = (rho + L - static_cast<uint64_t>((static_cast<u128>(x) * u) % L)) % L;
    const uint64_t z = rest / v;  // rest is a multiple of v: y = +-z (mod c2)
    for (bool with : {true, false}) {
      const uint64_t y = with ? z : (c2 - z) % c2;
      if (y == 0) continue;
      // The two moves' travel over L, and what is left for whole turns.
      const i128 part = static_cast<i128>(x) * u + (with ? 1 : -1) * static_cast<i128>(y) * v;
      const i128 turns_l = static_cast<i128>(total) - part;
      if (turns_l < 0) continue;
      visit(static_cast<uint64_t>(turns_l / L), x, y, with);
    }
  }
}

// The largest error of K steps, off*K/(N*L) turns (off/L for N steps):
// in lowest terms, which fit 64 bits since off < N and K <= N are below
// 2^32 and L below 2^20.
Fraction steps_error(u128 off, uint64_t steps, uint64_t divisions, uint64_t L) {
  if (off == 0) return {0, 1};
  if (steps == divisions) return {static_cast<uint64_t>(off), L};
  const u128 top = off * steps, bottom = static_cast<u128>(L) * divisions;
  u128 a = top, b = bottom;
  while (b != 0) {
    const u128 r = a % b;
    a = b;
    b = r;
  }
  return {static_cast<uint64_t>(top / a), static_cast<uint64_t>(bottom / a)};
}

// Every plan within the tolerance, each given to visit.
template <typename Visit>
void each_plan(uint64_t divisions, uint64_t ratio, const std::vector<std::vector<uint64_t>>& plates,
               ArcSeconds tolerance, uint64_t laps, uint64_t count, Visit&& visit) {
  const uint64_t steps = count == 0 ? divisions : count;
  const uint64_t k_low = laps == 0 ? 1 : laps, k_high = laps == 0 ? COMPOUND_LAPS_MAX : laps;
  for (uint64_t p = 0; p < plates.size(); ++p) {
    for (uint64_t c1 : plates[p]) {
      for (uint64_t c2 : plates[p]) {
        if (c1 == c2) continue;
        const uint64_t L = c1 / gcd_u64(c1, c2) * c2;
        for (uint64_t k = k_low; k <= k_high; ++k) {
          if (gcd_u64(k, divisions) != 1) continue;
          // The travel k*R/N over L: the counts of 1/L within the tolerance,
          // from the nearest either side outwards (the nearest may make
          // only moves that are not both needed).
          const u128 q = static_cast<u128>(k) * ratio * L;
          const u128 below = q / divisions;
          const auto try_total = [&](u128 total) {
            const u128 off = q > total * divisions ? q - total * divisions : total * divisions - q;
            if (off > UINT64_MAX) return false;
            const Fraction error = steps_error(off, steps, divisions, L);
            if (!within_tolerance(error, ratio, tolerance)) return false;
            moves_of(c1, c2, total, [&](uint64_t turns, uint64_t x, uint64_t y, bool with) {
              const CompoundPlan plan{turns, c1, x, c2, y, with, k, p, error};
              if (compound_moves_needed(plan)) visit(plan);
            });
            return true;
          };
          for (u128 total = below; try_total(total) && total > 0;) --total;
          for (u128 total = below + 1; try_total(total);) ++total;
        }
      }
    }
  }
}

}  // namespace

std::vector<CompoundPlan> compound_plans(uint64_t divisions, uint64_t ratio,
                                         const std::vector<std::vector<uint64_t>>& plates,
                                         ArcSeconds tolerance, uint64_t laps, uint64_t count) {
  std::vector<CompoundPlan> plans;
  each_plan(divisions, ratio, plates, tolerance, laps, count,
            [&](const CompoundPlan& p) { plans.push_back(p); });
  std::stable_sort(plans.begin(), plans.end(), precedes);
  return plans;
}

std::optional<CompoundPlan> compound_indexing(uint64_t divisions, uint64_t ratio,
                                              const std::vector<std::vector<uint64_t>>& plates,
                                              ArcSeconds tolerance, uint64_t laps, uint64_t count) {
  // The best so far only: the plans can be many.
  std::optional<CompoundPlan> best;
  each_plan(divisions, ratio, plates, tolerance, laps, count, [&](const CompoundPlan& p) {
    if ((!best || precedes(p, *best)) &&
        compound_plan_holds(p, divisions, ratio, plates, tolerance, count)) {
      best = p;
    }
  });
  return best;
}

bool compound_moves_needed(const CompoundPlan& plan) {
  // The part of a turn the two moves make together, (x*u +- y*v)/L: over L
  // reduced, its denominator must divide neither circle.
  const uint64_t g = gcd_u64(plan.circle, plan.plate_circle);
  const uint64_t L = plan.circle / g * plan.plate_circle;
  const u128 first = static_cast<u128>(plan.holes) * (L / plan.circle) % L;
  const u128 second =
      static_cast<u128>(plan.plate_holes % plan.plate_circle) * (L / plan.plate_circle) % L;
  const auto part =
      static_cast<uint64_t>(plan.plate_with ? (first + second) % L : (first + L - second) % L);
  const uint64_t den = L / gcd_u64(part, L);
  return plan.circle % den != 0 && plan.plate_circle % den != 0;
}

bool compound_plan_holds(const CompoundPlan& plan, uint64_t divisions, uint64_t ratio,
                         const std::vector<std::vector<uint64_t>>& plates, ArcSeconds tolerance,
                         uint64_t count) {
  if (count > divisions) return false;
  if (plan.plate >= plates.size() || plan.circle == plan.plate_circle || divisions < 2 ||
      plan.laps < 1 || gcd_u64(plan.laps, divisions) != 1) {
    return false;
  }
  const std::vector<uint64_t>& plate = plates[plan.plate];
  if (std::find(plate.begin(), plate.end(), plan.circle) == plate.end() ||
      std::find(plate.begin(), plate.end(), plan.plate_circle) == plate.end()) {
    return false;
  }
  if (plan.holes < 1 || plan.holes >= plan.circle || plan.plate_holes < 1 ||
      plan.plate_holes >= plan.plate_circle || !compound_moves_needed(plan)) {
    return false;
  }
  // The travel of one step, T + x/C1 +- y/C2, against k*R/N.
  auto travel =
      ratio_add(Ratio{static_cast<int64_t>(plan.turns), 1},
                Ratio{static_cast<int64_t>(plan.holes), static_cast<int64_t>(plan.circle)});
  if (!travel) return false;
  const Ratio second{static_cast<int64_t>(plan.plate_holes),
                     static_cast<int64_t>(plan.plate_circle)};
  travel = plan.plate_with ? ratio_add(*travel, second) : ratio_sub(*travel, second);
  const auto wanted = make_ratio(static_cast<i128>(plan.laps) * ratio, divisions);
  if (!travel || !wanted) return false;
  const auto step_error = ratio_sub(*wanted, *travel);
  if (!step_error) return false;
  const auto largest =
      ratio_mul(*step_error, Ratio{static_cast<int64_t>(count == 0 ? divisions : count), 1});
  if (!largest) return false;
  const Ratio magnitude{largest->num < 0 ? -largest->num : largest->num, largest->den};
  const auto stated = make_ratio(plan.error.num, plan.error.den);
  if (!stated || !ratio_equal(magnitude, *stated)) return false;
  return within_tolerance(plan.error, ratio, tolerance);
}

}  // namespace workshop
