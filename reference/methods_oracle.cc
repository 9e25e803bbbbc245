// The indexing methods' oracle: see methods_oracle.h.
#include "reference/methods_oracle.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "reference/workshop_oracle.h"

using workshop::ARCSEC_PER_TURN;
using workshop::ArcSeconds;
using workshop::COMPOUND_LAPS_MAX;
using workshop::CompoundPlan;
using workshop::DifferentialPlan;
using workshop::DividingHead;
using workshop::EXACT_ONLY;
using workshop::GearMesh;
using workshop::make_ratio;
using workshop::SimpleIndexing;

namespace reference {

namespace {

using i128 = __int128;

i128 abs128(i128 x) {
  return x < 0 ? -x : x;
}

// The planner's stated order of differential plans, written out again.
auto differential_key(const DifferentialPlan& p, uint64_t n) {
  std::vector<uint64_t> teeth;
  for (const GearMesh& m : p.gears) {
    teeth.push_back(m.driver);
    teeth.push_back(m.driven);
  }
  const uint64_t distance = p.approximate > n ? p.approximate - n : n - p.approximate;
  return std::make_tuple(p.gears.size(), 2 * p.gears.size() + p.idlers, distance, p.approximate,
                         teeth);
}

}  // namespace

std::optional<DifferentialPlan> oracle_differential(uint64_t n, uint64_t laps,
                                                    const DividingHead& head) {
  if (!head.takes_train || head.gears.size() < 2) return std::nullopt;
  std::vector<uint64_t> circles;
  for (const auto& plate : head.plates) circles.insert(circles.end(), plate.begin(), plate.end());
  std::sort(circles.begin(), circles.end());
  circles.erase(std::unique(circles.begin(), circles.end()), circles.end());
  if (circles.empty()) return std::nullopt;
  const auto R = static_cast<i128>(head.ratio);
  const size_t G = head.gears.size();
  std::optional<DifferentialPlan> best;
  // A/gcd(A, k*R) cannot exceed the largest circle, so A <= k*R * that.
  for (uint64_t a = 2; a <= laps * head.ratio * circles.back(); ++a) {
    if (a == n) continue;
    // The crank's move on the largest circle that has one: every hole tried.
    std::optional<SimpleIndexing> move;
    for (auto c = circles.rbegin(); c != circles.rend() && !move; ++c) {
      for (uint64_t h = 0; h < *c; ++h) {
        // T + h/C = kR/A, T = (kRC - hA)/(CA) a whole number >= 0.
        const i128 top = static_cast<i128>(laps) * R * *c - static_cast<i128>(h) * a;
        if (top >= 0 && top % (static_cast<i128>(*c) * a) == 0) {
          move = SimpleIndexing{*c, static_cast<uint64_t>(top / (static_cast<i128>(*c) * a)), h};
          break;
        }
      }
    }
    if (!move) continue;
    // |g| = R|A - N|/A = p/q; a train gives it when its teeth product ratio
    // cross-multiplies equal.
    const i128 p = R * abs128(static_cast<i128>(a) - static_cast<i128>(n));
    const i128 q = a;
    const bool with = a > n;
    std::vector<DifferentialPlan> found;
    for (size_t i = 0; i < G; ++i) {
      for (size_t j = 0; j < G; ++j) {
        if (i == j) continue;
        if (static_cast<i128>(head.gears[i]) * q == static_cast<i128>(head.gears[j]) * p) {
          found.push_back(
              {a, *move, {{head.gears[i], head.gears[j]}}, with, train_idlers(head, 1, with), {}});
        }
        for (size_t k = 0; k < G; ++k) {
          for (size_t l = 0; l < G; ++l) {
            if (k == i || k == j || l == i || l == j || k == l) continue;
            if (static_cast<i128>(head.gears[i]) * head.gears[k] * q ==
                static_cast<i128>(head.gears[j]) * head.gears[l] * p) {
              found.push_back({a,
                               *move,
                               {{head.gears[i], head.gears[j]}, {head.gears[k], head.gears[l]}},
                               with,
                               train_idlers(head, 2, with),
                               {}});
            }
          }
        }
      }
    }
    for (DifferentialPlan& f : found) {
      const i128 num = with ? p : -p;
      f.gear_ratio = *make_ratio(num, q);
      f.laps = laps;
      if (!best || differential_key(f, n) < differential_key(*best, n)) best = f;
    }
  }
  return best;
}

std::optional<DifferentialPlan> oracle_differential_in_laps(uint64_t n, const DividingHead& head) {
  for (uint64_t k = 1; k <= workshop::DIFFERENTIAL_LAPS_MAX; ++k) {
    if (std::gcd(k, n) != 1) continue;
    if (auto plan = oracle_differential(n, k, head)) return plan;
  }
  return std::nullopt;
}

std::optional<CompoundPlan> oracle_compound(uint64_t n, uint64_t ratio,
                                            const std::vector<std::vector<uint64_t>>& plates,
                                            ArcSeconds tolerance) {
  std::optional<CompoundPlan> best;
  const auto better = [](const CompoundPlan& x, const CompoundPlan& y) {
    const i128 l = static_cast<i128>(x.error.num) * y.error.den;
    const i128 r = static_cast<i128>(y.error.num) * x.error.den;
    if (l != r) return l < r;
    return std::make_tuple(x.laps, x.holes + x.plate_holes, x.turns, !x.plate_with, x.circle,
                           x.plate_circle, x.plate) <
           std::make_tuple(y.laps, y.holes + y.plate_holes, y.turns, !y.plate_with, y.circle,
                           y.plate_circle, y.plate);
  };
  for (uint64_t pi = 0; pi < plates.size(); ++pi) {
    for (uint64_t c1 : plates[pi]) {
      for (uint64_t c2 : plates[pi]) {
        if (c1 == c2) continue;
        const i128 L = static_cast<i128>(c1) * c2;  // not the lcm: the plain product
        for (uint64_t k = 1; k <= COMPOUND_LAPS_MAX; ++k) {
          if (std::gcd(k, n) != 1) continue;
          const i128 want = static_cast<i128>(k) * ratio * L;  // kR/N over L, times N
          for (uint64_t x = 1; x < c1; ++x) {
            for (uint64_t y = 1; y < c2; ++y) {
              for (int s : {1, -1}) {
                const i128 part = static_cast<i128>(x) * c2 + s * static_cast<i128>(y) * c1;
                // Two moves that one circle makes alone (or that cancel):
                // their part of a turn, part/L mod 1, is h/c1 or h/c2.
                const i128 rest = (part % L + L) % L;
                if (rest * c1 % L == 0 || rest * c2 % L == 0) continue;
                // Whole turns: each T from 0 while the travel is within a
                // turn of kR/N.
                for (i128 t = 0; (t * L + part) * static_cast<i128>(n) <= want + L * n; ++t) {
                  const i128 travel = t * L + part;
                  if (travel <= 0) continue;
                  const i128 off = abs128(want - travel * static_cast<i128>(n));
                  const CompoundPlan plan{
                      static_cast<uint64_t>(t), c1, x, c2, y, s > 0, k, pi, {0, 1}};
                  CompoundPlan with_error = plan;
                  if (off != 0) {
                    with_error.error = {static_cast<uint64_t>(off), static_cast<uint64_t>(L)};
                    if (!oracle_within(with_error.error.num, with_error.error.den, ratio,
                                       tolerance))
                      continue;
                  }
                  if (!best || better(with_error, *best)) best = with_error;
                }
              }
            }
          }
        }
      }
    }
  }
  return best;
}

namespace {

// Walks N steps of travel/den crank turns each: the work's place after d
// steps is d*travel/(den*R) of a turn, which must be within the tolerance of
// a division, a different one each step.
bool steps_visit_all(i128 travel, i128 den, uint64_t n, uint64_t ratio, ArcSeconds tolerance) {
  std::vector<bool> seen(n, false);
  const i128 whole = den * ratio;  // the work's place over whole
  for (uint64_t d = 0; d < n; ++d) {
    const i128 place = static_cast<i128>(d) * travel;  // over whole
    // The nearest division j: place/whole*N rounded.
    const i128 scaled = place * static_cast<i128>(n);
    i128 j = scaled / whole;
    if ((scaled % whole) * 2 > whole) ++j;
    // |place/whole - j/N| * 1296000 <= S, that is
    // |scaled - j*whole| * 1296000 * tden <= tnum * whole * N.
    const i128 off = abs128(scaled - j * whole);
    if (off * ARCSEC_PER_TURN * tolerance.den >
        static_cast<i128>(tolerance.num) * whole * static_cast<i128>(n)) {
      return false;
    }
    const auto division = static_cast<uint64_t>(j % static_cast<i128>(n));
    if (seen[division]) return false;
    seen[division] = true;
  }
  return true;
}

}  // namespace

bool oracle_compound_visits_all(const CompoundPlan& plan, uint64_t divisions, uint64_t ratio,
                                ArcSeconds tolerance) {
  const i128 den = static_cast<i128>(plan.circle) * plan.plate_circle;
  const i128 travel =
      static_cast<i128>(plan.turns) * den + static_cast<i128>(plan.holes) * plan.plate_circle +
      (plan.plate_with ? 1 : -1) * static_cast<i128>(plan.plate_holes) * plan.circle;
  return steps_visit_all(travel, den, divisions, ratio, tolerance);
}

bool oracle_simple_visits_all(uint64_t turns, uint64_t holes, uint64_t circle, uint64_t divisions,
                              uint64_t ratio, uint64_t laps) {
  const i128 travel = static_cast<i128>(turns) * circle + holes;
  // Exact: each step is laps/N of the work.
  if (travel * static_cast<i128>(divisions) != static_cast<i128>(laps) * ratio * circle) {
    return false;
  }
  return steps_visit_all(travel, circle, divisions, ratio, EXACT_ONLY);
}

namespace {

// The largest distance of a reading from its place over the N steps, in
// 1/N of a reading, each reading the nearest found by comparing the
// readings either side of the place (a half read at the later); fills
// readings when given.
i128 dial_walk(uint64_t divisions, i128 all, std::vector<i128>* readings) {
  i128 farthest = 0;
  const i128 n = divisions;
  for (uint64_t d = 0; d <= divisions; ++d) {
    const i128 place = all * static_cast<i128>(d);  // in 1/N of a reading
    i128 j = place / n > 0 ? place / n - 1 : 0;     // a reading below it
    // On while the next reading is as near or nearer.
    while (abs128((j + 1) * n - place) <= abs128(j * n - place)) ++j;
    farthest = std::max(farthest, abs128(j * n - place));
    if (readings != nullptr) readings->push_back(j);
  }
  return farthest;
}

}  // namespace

bool oracle_dial_steps_hold(const workshop::DialPlan& plan, uint64_t divisions, uint64_t ratio) {
  const i128 u = static_cast<i128>(plan.marks) * plan.lines;
  const i128 all = static_cast<i128>(plan.laps) * ratio * u;
  std::vector<i128> nearest;
  const i128 farthest = dial_walk(divisions, all, &nearest);
  // The stated error, in crank turns, is farthest / (N*U).
  if (static_cast<i128>(plan.error.num) * divisions * u != farthest * plan.error.den) return false;
  i128 crank = 0;  // in readings from the start
  for (uint64_t d = 1; d <= divisions; ++d) {
    const workshop::DialReading r = workshop::dial_reading(plan, divisions, ratio, d);
    if (r.mark >= plan.marks || r.line >= plan.lines) return false;
    const i128 on = static_cast<i128>(r.mark) * plan.lines + r.line;
    crank += static_cast<i128>(r.turns) * u + ((on - crank % u) + u) % u;
    if (crank != nearest[d]) return false;
  }
  return crank == all;
}

bool oracle_dial_serves(uint64_t divisions, uint64_t ratio, uint64_t laps, const DividingHead& head,
                        ArcSeconds tolerance) {
  const uint64_t marks = head.dial_marks.value_or(0), lines = head.dial_lines.value_or(1);
  if (marks == 0 || std::gcd(laps, divisions) != 1) return false;
  const i128 u = static_cast<i128>(marks) * std::max<uint64_t>(lines, 1);
  const i128 all = static_cast<i128>(laps) * ratio * u;
  std::vector<i128> nearest;
  const i128 farthest = dial_walk(divisions, all, &nearest);
  for (uint64_t d = 1; d <= divisions; ++d) {
    if (nearest[d] == nearest[d - 1]) return false;
  }
  if (tolerance.num == 0) return true;
  // farthest/(N*U) crank turns, /R at the work, *1296000 seconds: at most
  // num/den.
  return farthest * ARCSEC_PER_TURN * tolerance.den <=
         static_cast<i128>(tolerance.num) * divisions * u * ratio;
}

}  // namespace reference
