// Differential indexing: see differential_indexing.h.
#include "workshop/differential_indexing.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "workshop/exact_math.h"

namespace workshop {

namespace {

// The crank's move k*R/A on the largest circle c of the head with
// A / gcd(A, k*R) dividing c; empty when none. travel is k*R.
std::optional<SimpleIndexing> approximate_indexing(uint64_t approximate, uint64_t travel,
                                                   const std::vector<uint64_t>& circles) {
  const uint64_t g = gcd_u64(approximate, travel);
  const uint64_t positions = approximate / g;
  const uint64_t reduced = travel / g;
  for (auto it = circles.rbegin(); it != circles.rend(); ++it) {
    if (*it % positions != 0) continue;
    return SimpleIndexing{*it, reduced / positions, reduced % positions * (*it / positions)};
  }
  return std::nullopt;
}

std::vector<uint64_t> divisors_of(uint64_t v) {
  std::vector<uint64_t> low, high;
  for (uint64_t e = 1; e <= v / e; ++e) {
    if (v % e != 0) continue;
    low.push_back(e);
    if (e != v / e) high.push_back(v / e);
  }
  low.insert(low.end(), high.rbegin(), high.rend());
  return low;
}

// Every A whose k*R/A some circle reaches: A = m*e with m dividing a circle
// and e dividing k*R (travel), and within the reach of the gears: |g| =
// R*|A - N|/A at most (largest/smallest)^2, the most a compound train of
// the owned gears turns the plate. A finite set whatever N.
std::vector<uint64_t> approximate_counts(uint64_t travel, uint64_t divisions, uint64_t ratio,
                                         const std::vector<uint64_t>& circles,
                                         const std::vector<uint64_t>& gears) {
  std::vector<uint64_t> counts;
  const std::vector<uint64_t> travel_divisors = divisors_of(travel);
  const u128 low = gears.front(), high = gears.back();
  const auto reached = [&](uint64_t a) {
    const u128 off = a > divisions ? a - divisions : divisions - a;
    return off * ratio * low * low <= static_cast<u128>(a) * high * high;
  };
  for (uint64_t c : circles) {
    for (uint64_t d = 1; d * d <= c; ++d) {
      if (c % d != 0) continue;
      for (uint64_t m : {d, c / d}) {
        for (uint64_t e : travel_divisors) {
          const u128 wide = static_cast<u128>(m) * e;
          if (wide > UINT64_MAX) break;
          const auto a = static_cast<uint64_t>(wide);
          if (a >= 2 && (a / gcd_u64(a, travel)) == m && reached(a)) counts.push_back(a);
        }
      }
    }
  }
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return counts;
}

struct Train {
  std::vector<size_t> gears;  // indices into the head's gears: a, b (, c, d)
};

using Key = std::pair<int64_t, int64_t>;

// The simple trains of the owned gears by the ratio they give, each list in
// the order of the teeth.
std::map<Key, std::vector<std::pair<size_t, size_t>>> simple_trains(
    const std::vector<uint64_t>& gears) {
  std::map<Key, std::vector<std::pair<size_t, size_t>>> trains;
  for (size_t i = 0; i < gears.size(); ++i) {
    for (size_t j = 0; j < gears.size(); ++j) {
      if (i == j) continue;
      const std::optional<Ratio> r =
          make_ratio(static_cast<i128>(gears[i]), static_cast<i128>(gears[j]));
      if (r) trains[{r->num, r->den}].push_back({i, j});
    }
  }
  return trains;
}

using TrainTable = std::map<Key, std::vector<std::pair<size_t, size_t>>>;

// (a*c)/(b*d) = p/q: for each first pair (a, b), the second is c/d =
// p*b/(q*a), looked up among the simple trains, of other gears; the teeth
// a, b, c, d of the train whose teeth come first, or none.
std::optional<std::vector<uint64_t>> compound_train(Key magnitude,
                                                    const std::vector<uint64_t>& gears,
                                                    const TrainTable& trains) {
  std::optional<std::vector<uint64_t>> best;
  for (size_t i = 0; i < gears.size(); ++i) {
    for (size_t j = 0; j < gears.size(); ++j) {
      if (i == j) continue;
      const std::optional<Ratio> rest =
          make_ratio(static_cast<i128>(magnitude.first) * static_cast<i128>(gears[j]),
                     static_cast<i128>(magnitude.second) * static_cast<i128>(gears[i]));
      if (!rest) continue;
      const auto it = trains.find({rest->num, rest->den});
      if (it == trains.end()) continue;
      for (const auto& [k, l] : it->second) {
        if (k == i || k == j || l == i || l == j) continue;
        std::vector<uint64_t> teeth = {gears[i], gears[j], gears[k], gears[l]};
        if (!best || teeth < *best) best = teeth;
        break;  // the first of this list has the fewest teeth
      }
    }
  }
  return best;
}

bool precedes(const DifferentialPlan& x, const DifferentialPlan& y, uint64_t divisions) {
  const auto key = [divisions](const DifferentialPlan& p) {
    const uint64_t distance =
        p.approximate > divisions ? p.approximate - divisions : divisions - p.approximate;
    std::vector<uint64_t> teeth;
    for (const GearMesh& m : p.gears) {
      teeth.push_back(m.driver);
      teeth.push_back(m.driven);
    }
    return std::make_tuple(p.laps, p.gears.size(), 2 * p.gears.size() + p.idlers, distance,
                           p.approximate, teeth);
  };
  return key(x) < key(y);
}

}  // namespace

uint64_t train_idlers(const DividingHead& head, size_t meshes, bool with_crank) {
  const uint64_t simple = head.simple_with_idlers + (with_crank ? 0 : 1);
  if (meshes == 1) return simple;
  // The compound pair turns together: one reversal fewer than a simple
  // train's, which an idler fewer, or one more, makes up.
  return simple > 0 ? simple - 1 : 1;
}

namespace {

// The plans of k laps, added to plans.
void plans_of_laps(uint64_t divisions, uint64_t laps, const DividingHead& head,
                   const std::vector<uint64_t>& circles, const TrainTable& trains,
                   std::vector<DifferentialPlan>* plans) {
  const auto R = static_cast<i128>(head.ratio);
  const uint64_t travel = laps * head.ratio;
  for (uint64_t a : approximate_counts(travel, divisions, head.ratio, circles, head.gears)) {
    if (a == divisions) continue;
    const std::optional<SimpleIndexing> indexing = approximate_indexing(a, travel, circles);
    if (!indexing) continue;
    // g = R*(A - N)/A.
    const std::optional<Ratio> g =
        make_ratio(R * (static_cast<i128>(a) - static_cast<i128>(divisions)), static_cast<i128>(a));
    if (!g) continue;
    const bool with = g->num > 0;
    const Key magnitude{with ? g->num : -g->num, g->den};
    DifferentialPlan plan{a, *indexing, {}, with, 0, *g, laps};
    if (auto it = trains.find(magnitude); it != trains.end()) {
      const auto [i, j] = it->second.front();
      plan.gears = {{head.gears[i], head.gears[j]}};
      plan.idlers = train_idlers(head, 1, with);
      plans->push_back(plan);
      continue;  // a compound train for this A can only come after
    }
    if (auto teeth = compound_train(magnitude, head.gears, trains)) {
      plan.gears = {{(*teeth)[0], (*teeth)[1]}, {(*teeth)[2], (*teeth)[3]}};
      plan.idlers = train_idlers(head, 2, with);
      plans->push_back(plan);
    }
  }
}

}  // namespace

std::vector<DifferentialPlan> differential_plans(uint64_t divisions, uint64_t laps,
                                                 const DividingHead& head) {
  std::vector<DifferentialPlan> plans;
  const std::vector<uint64_t> circles = head_circles(head);
  if (!head.takes_train || head.gears.size() < 2 || circles.empty() || divisions < 2) {
    return plans;
  }
  const auto trains = simple_trains(head.gears);
  const uint64_t k_low = laps == 0 ? 1 : laps;
  const uint64_t k_high = laps == 0 ? DIFFERENTIAL_LAPS_MAX : laps;
  for (uint64_t k = k_low; k <= k_high; ++k) {
    if (gcd_u64(k, divisions) == 1) plans_of_laps(divisions, k, head, circles, trains, &plans);
  }
  std::stable_sort(plans.begin(), plans.end(),
                   [divisions](const DifferentialPlan& x, const DifferentialPlan& y) {
                     return precedes(x, y, divisions);
                   });
  return plans;
}

std::optional<DifferentialPlan> differential_indexing(uint64_t divisions, uint64_t laps,
                                                      const DividingHead& head) {
  // Fewer laps come first: the laps one at a time, the first that has a
  // plan the last searched.
  const uint64_t k_low = laps == 0 ? 1 : laps;
  const uint64_t k_high = laps == 0 ? DIFFERENTIAL_LAPS_MAX : laps;
  for (uint64_t k = k_low; k <= k_high; ++k) {
    if (gcd_u64(k, divisions) != 1) continue;
    for (const DifferentialPlan& p : differential_plans(divisions, k, head)) {
      if (differential_plan_holds(p, divisions, k, head)) return p;
    }
  }
  return std::nullopt;
}

bool differential_plan_holds(const DifferentialPlan& plan, uint64_t divisions, uint64_t laps,
                             const DividingHead& head) {
  if (!head.takes_train || plan.gears.empty() || plan.gears.size() > 2 || divisions < 2 ||
      laps < 1 || plan.laps != laps || gcd_u64(laps, divisions) != 1) {
    return false;
  }
  const SimpleIndexing& x = plan.indexing;
  const std::vector<uint64_t> circles = head_circles(head);
  if (!std::binary_search(circles.begin(), circles.end(), x.circle) || x.holes >= x.circle) {
    return false;
  }
  // The crank's move: T + h/C = k*R/A.
  const auto move = make_ratio(static_cast<i128>(x.turns) * x.circle + x.holes, x.circle);
  const auto indexed = make_ratio(static_cast<i128>(laps) * head.ratio, plan.approximate);
  if (!move || !indexed || !ratio_equal(*move, *indexed)) return false;
  // The gears: owned, each used once, and their product is g.
  std::vector<uint64_t> used;
  Ratio product{1, 1};
  for (const GearMesh& m : plan.gears) {
    used.push_back(m.driver);
    used.push_back(m.driven);
    const auto mesh = make_ratio(m.driver, m.driven);
    if (!mesh) return false;
    const auto next = ratio_mul(product, *mesh);
    if (!next) return false;
    product = *next;
  }
  std::sort(used.begin(), used.end());
  if (!std::includes(head.gears.begin(), head.gears.end(), used.begin(), used.end())) {
    return false;
  }
  const Ratio signed_product = plan.plate_with_crank ? product : Ratio{-product.num, product.den};
  if (!ratio_equal(signed_product, plan.gear_ratio)) return false;
  if (plan.idlers != train_idlers(head, plan.gears.size(), plan.plate_with_crank)) return false;
  // The step: with the crank at c = k*R/N, the pin moves c*(1 - g/R) on the
  // plate, which must be the crank's move.
  const auto c = make_ratio(static_cast<i128>(laps) * head.ratio, divisions);
  const auto g_over_r = make_ratio(static_cast<i128>(plan.gear_ratio.num),
                                   static_cast<i128>(plan.gear_ratio.den) * head.ratio);
  if (!c || !g_over_r) return false;
  const auto slip = ratio_sub(Ratio{1, 1}, *g_over_r);
  if (!slip) return false;
  const auto on_plate = ratio_mul(*c, *slip);
  return on_plate && ratio_equal(*on_plate, *move);
}

}  // namespace workshop
