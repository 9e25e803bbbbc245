// Indexing by the crank's dial: see dial_indexing.h.
#include "workshop/dial_indexing.h"

namespace workshop {

namespace {

// Up to this many steps the proof walks every one; beyond, it checks the
// step whose reading is farthest from its place, and the first and last.
constexpr uint64_t DIAL_WALK_MAX = uint64_t{1} << 20;

// k*R*U: the readings the crank turns in N steps.
u128 readings_in_all(uint64_t laps, uint64_t ratio, uint64_t readings) {
  return static_cast<u128>(laps) * ratio * readings;
}

// Q(d) = round(d*k*R*U/N), a half read at the later reading.
u128 reading_from_start(u128 all, uint64_t divisions, uint64_t step) {
  return (2 * all * step + divisions) / (2 * static_cast<u128>(divisions));
}

// N' = N / gcd(k*R*U, N): the places' distinct offsets from a reading.
uint64_t offsets(u128 all, uint64_t divisions) {
  return divisions / gcd_u64(static_cast<uint64_t>(all % divisions), divisions);
}

Fraction reduced(uint64_t num, uint64_t den) {
  const uint64_t g = gcd_u64(num, den);
  return {num / g, den / g};
}

// |Q*N - d*k*R*U|: a step's reading's distance from its place, in 1/N of
// a reading.
u128 distance_of(u128 reading, u128 all, uint64_t divisions, uint64_t step) {
  const u128 place = all * step, at = reading * divisions;
  return at > place ? at - place : place - at;
}

// The largest distance of the first K steps' readings from their places,
// in 1/N of a reading, walked.
u128 farthest_of_first(u128 all, uint64_t divisions, uint64_t count) {
  u128 farthest = 0;
  for (uint64_t d = 1; d <= count; ++d) {
    const u128 distance = distance_of(reading_from_start(all, divisions, d), all, divisions, d);
    if (distance > farthest) farthest = distance;
  }
  return farthest;
}

// Whether the first K steps are walked for their own largest error: fewer
// than the places' offsets (else they take every offset), and few enough.
bool walks_first(uint64_t count, uint64_t n_prime) {
  return count != 0 && count < n_prime && count <= DIAL_WALK_MAX;
}

}  // namespace

uint64_t dial_marks_of(const DividingHead& head) {
  return head.dial_marks.value_or(0);
}

uint64_t dial_lines_of(const DividingHead& head) {
  return head.dial_lines.value_or(1) > 1 ? *head.dial_lines : 1;
}

uint64_t dial_readings(const DividingHead& head) {
  return dial_marks_of(head) * dial_lines_of(head);
}

std::optional<DialPlan> dial_indexing(uint64_t divisions, uint64_t ratio, uint64_t laps,
                                      const DividingHead& head, ArcSeconds tolerance,
                                      uint64_t count) {
  const uint64_t u = dial_readings(head);
  if (u == 0 || divisions < 1 || laps < 1 || gcd_u64(laps, divisions) != 1 || count > divisions) {
    return std::nullopt;
  }
  const u128 all = readings_in_all(laps, ratio, u);
  if (all < divisions) return std::nullopt;  // two steps would share a reading
  const uint64_t n_prime = offsets(all, divisions);
  DialPlan plan{dial_marks_of(head), dial_lines_of(head), laps, reduced(n_prime / 2, n_prime * u),
                count};
  if (walks_first(count, n_prime)) {
    // farthest/(N*U) crank turns, which fits: farthest <= N/2.
    const auto farthest = static_cast<uint64_t>(farthest_of_first(all, divisions, count));
    plan.error = farthest == 0 ? Fraction{0, 1} : reduced(farthest, divisions * u);
  }
  if (tolerance.num != 0 && !within_tolerance(plan.error, ratio, tolerance)) return std::nullopt;
  if (!dial_plan_holds(plan, divisions, ratio, head, tolerance)) return std::nullopt;
  return plan;
}

DialReading dial_reading(const DialPlan& plan, uint64_t divisions, uint64_t ratio, uint64_t step) {
  const uint64_t u = plan.marks * plan.lines;
  const u128 all = readings_in_all(plan.laps, ratio, u);
  const u128 here = reading_from_start(all, divisions, step);
  const u128 before = step == 0 ? 0 : reading_from_start(all, divisions, step - 1);
  const auto place = static_cast<uint64_t>(here % u);
  return {static_cast<uint64_t>((here - before) / u), place, place / plan.lines,
          place % plan.lines};
}

bool dial_plan_holds(const DialPlan& plan, uint64_t divisions, uint64_t ratio,
                     const DividingHead& head, ArcSeconds tolerance) {
  const uint64_t u = dial_readings(head);
  if (u == 0 || plan.marks != dial_marks_of(head) || plan.marks * plan.lines != u ||
      divisions < 1 || plan.laps < 1 || gcd_u64(plan.laps, divisions) != 1 ||
      plan.count > divisions) {
    return false;
  }
  const u128 all = readings_in_all(plan.laps, ratio, u);
  if (all < divisions) return false;
  if (tolerance.num != 0 && !within_tolerance(plan.error, ratio, tolerance)) return false;
  // The readings as the steps give them, added up from the start: each
  // the nearest to its place, and the farthest at the stated error, that
  // is error*U*N in 1/N of a reading.
  const auto steps_read = [&](uint64_t d, u128* total) {
    const DialReading r = dial_reading(plan, divisions, ratio, d);
    if (r.place >= u || r.mark * plan.lines + r.line != r.place) return false;
    *total += static_cast<u128>(r.turns) * u + (r.place + u - *total % u) % u;
    return *total % u == r.place;
  };
  const u128 bound = static_cast<u128>(plan.error.num) * u * divisions;
  if (bound % plan.error.den != 0) return false;
  const u128 farthest = bound / plan.error.den;
  if (2 * farthest > divisions) return false;  // beyond half a reading
  u128 total = 0, seen = 0;
  const uint64_t n_prime = offsets(all, divisions), g = divisions / n_prime;
  // The first K steps alone, or all of them.
  const uint64_t walked = walks_first(plan.count, n_prime) ? plan.count : divisions;
  if (walked <= DIAL_WALK_MAX) {
    for (uint64_t d = 1; d <= walked; ++d) {
      if (!steps_read(d, &total)) return false;
      const u128 distance = distance_of(total, all, divisions, d);
      if (distance > farthest) return false;
      if (distance > seen) seen = distance;
    }
    return seen == farthest && (walked < divisions || total == all);
  }
  // Too many to walk: the offsets are the multiples of g = N/N', so none is
  // farther than floor(N'/2)*g, and the step d* with d*k*R*U = that (mod N)
  // attains it. Its reading, taken on its own, must be the nearest.
  if (farthest != static_cast<u128>(n_prime / 2) * g) return false;
  const uint64_t s = static_cast<uint64_t>(all % divisions) / g;
  const uint64_t d_star = n_prime == 1 ? divisions
                                       : static_cast<uint64_t>(static_cast<u128>(n_prime / 2) *
                                                               inverse_mod(s, n_prime) % n_prime);
  for (uint64_t d : {uint64_t{1}, d_star, divisions}) {
    const u128 q = reading_from_start(all, divisions, d);
    if (distance_of(q, all, divisions, d) > farthest) return false;
  }
  return distance_of(reading_from_start(all, divisions, d_star), all, divisions, d_star) ==
             farthest &&
         reading_from_start(all, divisions, divisions) == all;
}

}  // namespace workshop
