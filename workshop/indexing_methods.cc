// The methods side by side: see indexing_methods.h.
#include "workshop/indexing_methods.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "workshop/count_drilling.h"
#include "workshop/count_pairs.h"

namespace workshop {

namespace {

// Simple indexing stepping k at a time: k*R/N = T + h/C on the smallest
// owned circle that the N/gcd(N, R) positions divide (as plan_search's).
std::optional<SimpleIndexing> simple_for_laps(const CrankSteps& steps, uint64_t laps,
                                              const std::vector<uint64_t>& circles) {
  const u128 travel = static_cast<u128>(laps) * steps.reduced_ratio;
  // Whole crank turns: no circle at all.
  if (steps.positions == 1) {
    return SimpleIndexing{WHOLE_TURNS_CIRCLE, static_cast<uint64_t>(travel), 0};
  }
  for (uint64_t c : circles) {
    if (c % steps.positions != 0) continue;
    return SimpleIndexing{c, static_cast<uint64_t>(travel / steps.positions),
                          static_cast<uint64_t>(travel % steps.positions) * (c / steps.positions)};
  }
  return std::nullopt;
}

// The exact proof of simple indexing: T + h/C = k*R/N with h < C on an owned
// circle.
bool simple_holds(const SimpleIndexing& x, uint64_t divisions, uint64_t ratio, uint64_t laps,
                  const std::vector<uint64_t>& circles) {
  if (x.holes >= x.circle || gcd_u64(laps, divisions) != 1) return false;
  bool owned = whole_turns_only(x);  // whole turns need no circle
  for (uint64_t c : circles) owned = owned || c == x.circle;
  const u128 left = (static_cast<u128>(x.turns) * x.circle + x.holes) * divisions;
  const u128 right = static_cast<u128>(laps) * ratio * x.circle;
  return owned && left == right;
}

// Whether a compound plan of K steps' error serves the whole turn too: N
// steps' error, N/K times K's, within the tolerance.
bool compound_whole_turn(const CompoundPlan& c, uint64_t n, uint64_t count, uint64_t ratio,
                         const PlanRequest& request) {
  if (c.error.num == 0) return true;
  const uint64_t g = gcd_u64(n, count);
  const u128 num = static_cast<u128>(c.error.num) * (n / g);
  const u128 den = static_cast<u128>(c.error.den) * (count / g);
  if (num > UINT64_MAX || den > UINT64_MAX) return false;
  return within_tolerance({static_cast<uint64_t>(num), static_cast<uint64_t>(den)}, ratio,
                          request.tolerance);
}

// Differential and compound indexing and the dial: the plan of the method,
// each proved by its planner, into *o; false where it has none.
bool plan_geared_or_read(Method method, const MethodRequest& r, MethodOption* o) {
  const PlanRequest& request = r.request;
  const uint64_t n = request.divisions, ratio = request.ratio;
  if (method == Method::DIFFERENTIAL) {
    DividingHead head = r.head;
    head.ratio = ratio;
    // For divisions in the laps it finds, as compound indexing does.
    const auto d = differential_indexing(n, r.angle ? r.laps : 0, head);
    if (!d) return false;
    o->differential = *d;
    o->crank = d->indexing;
    return true;
  }
  if (method == Method::COMPOUND) {
    const auto c = compound_indexing(n, ratio, r.head.plates, request.tolerance,
                                     r.angle ? r.laps : 0, r.count);
    if (!c) return false;
    o->compound = *c;
    o->crank = {c->circle, c->turns, c->holes};
    o->error = c->error;
    o->whole_turn = r.count == 0 || compound_whole_turn(*c, n, r.count, ratio, request);
    return true;
  }
  const auto d = dial_indexing(n, ratio, r.laps, r.head, request.tolerance, r.count);
  if (!d) return false;
  o->dial = *d;
  o->error = d->error;
  return true;
}

// One plate of M holes, all drilled: simple indexing on it. Not for whole
// turns (M = 1), which need no plate.
// For the first K steps only, the holes those steps use (count_drilling.h),
// which can be drilled where the whole plate cannot.
bool one_plate_option(const MethodRequest& r, const CrankSteps& steps, MethodOption* o) {
  if (steps.positions == 1) return false;
  const uint64_t gap = least_drillable_gap(r.request.spacing, steps.positions);
  if (r.count == 0 && gap > 1) return false;
  const std::vector<uint64_t> own = {steps.positions};
  const std::optional<SimpleIndexing> x = simple_for_laps(steps, r.laps, own);
  if (!x || !simple_holds(*x, r.request.divisions, r.request.ratio, r.laps, own)) return false;
  o->drilled = {PlanKind::SINGLE_PLATE, steps.positions, *x, {}, {0, 1}, {1, steps.positions}};
  o->crank = *x;
  if (r.count == 0) return true;
  // More holes than the circle holds drilled so far apart are never
  // listed: the steps' holes are walked only when they may fit.
  const uint64_t period = x->circle / std::gcd(x->holes % x->circle, x->circle);
  const uint64_t holes = std::min(r.count + 1, period);
  if (gap == NO_SECOND_HOLE ? holes > 1 : holes > steps.positions / gap) return false;
  o->drilled = limit_to_count(o->drilled, steps, r.laps, r.count);
  const uint64_t least = holes_least_gap(o->drilled.count_number, x->circle);
  return least == 0 || least >= gap;
}

// The drilled plan of two plates, for the first K steps only the one with
// the fewest holes those steps use: of the search's options, then of the
// exact pairs that serve those steps though not a whole turn
// (count_pairs.h); the first such, in that order, on a tie.
std::optional<PlanOption> two_plate_option(const MethodRequest& r, const WorkshopPlan& plan) {
  std::optional<PlanOption> best;
  for (const PlanOption& p : plan.options) {
    if (p.kind != PlanKind::TWO_PLATE) continue;
    if (r.count == 0) return p;
    PlanOption limited = limit_to_count(p, plan.steps, r.laps, r.count);
    if (!best || limited.holes_to_drill < best->holes_to_drill) best = std::move(limited);
  }
  if (r.count == 0 || !r.drilled) return best;
  std::optional<PlanOption> steps_only = count_pair_plan(r.request, plan.steps, r.laps, r.count);
  if (steps_only && (!best || steps_only->holes_to_drill < best->holes_to_drill)) {
    best = std::move(steps_only);
  }
  return best;
}

}  // namespace

const char* method_name(Method method) {
  switch (method) {
    case Method::SIMPLE:
      return "simple";
    case Method::DIFFERENTIAL:
      return "differential";
    case Method::COMPOUND:
      return "compound";
    case Method::DIAL:
      return "dial";
    case Method::PLATE:
      return "plate";
    case Method::VERNIER:
      break;
  }
  return "vernier";
}

bool method_option_exact(const MethodOption& option) {
  return option.error.num == 0;
}

std::optional<MethodOption> plan_method(const PlanOption& option) {
  MethodOption o{};
  o.error = option.error;
  o.crank = option.indexing;
  o.drilled = option;
  switch (option.kind) {
    case PlanKind::STANDARD_CIRCLE:
      o.method = Method::SIMPLE;
      return o;
    case PlanKind::SINGLE_PLATE:
      o.method = Method::PLATE;
      return o;
    case PlanKind::TWO_PLATE:
      o.method = Method::VERNIER;
      return o;
    case PlanKind::NONE:
      break;
  }
  return std::nullopt;
}

MethodPlans plates_alone_plans(WorkshopPlan plan) {
  MethodPlans plans;
  for (const PlanOption& o : plan.options) {
    if (std::optional<MethodOption> m = plan_method(o)) plans.options.push_back(*m);
  }
  plans.chosen = plan_method(plan.chosen);
  plans.drilled = std::move(plan);
  return plans;
}

MethodPlans make_method_plans(const MethodRequest& r) {
  MethodPlans plans;
  const PlanRequest& request = r.request;
  if (r.drilled) {
    plans.drilled = make_workshop_plan(request);
  } else {
    plans.drilled.steps = crank_steps(request.divisions, request.ratio);
  }
  const CrankSteps& steps = plans.drilled.steps;
  const uint64_t n = request.divisions, ratio = request.ratio;
  // Where simple indexing serves, differential indexing does nothing it
  // cannot, and whole turns need no plate drilled.
  bool simple = false;
  for (Method method : ALL_METHODS) {
    MethodOption o{};
    o.method = method;
    o.error = {0, 1};
    bool found = false;
    switch (method) {
      case Method::SIMPLE:
        if (auto x = simple_for_laps(steps, r.laps, request.circles);
            x && simple_holds(*x, n, ratio, r.laps, request.circles)) {
          o.crank = *x;
          found = simple = true;
        }
        break;
      case Method::DIFFERENTIAL:
        if (simple) break;
        found = plan_geared_or_read(method, r, &o);
        break;
      case Method::COMPOUND:
      case Method::DIAL:
        found = plan_geared_or_read(method, r, &o);
        break;
      case Method::PLATE:
        found = r.drilled && one_plate_option(r, steps, &o);
        break;
      case Method::VERNIER:
        // plan_search proves the drilled plans it offers.
        if (std::optional<PlanOption> p = two_plate_option(r, plans.drilled)) {
          // An exact pair for the first K steps leaves no suggestions due,
          // which are for when no exact plan can be drilled.
          if (option_is_exact(*p)) plans.drilled.suggestions.clear();
          o.error = p->error;
          o.drilled = std::move(*p);
          found = true;
        }
        break;
    }
    // A drilled plan for K steps drills only their holes (count_drilling.h).
    if (r.count != 0 && (method == Method::PLATE || method == Method::VERNIER)) {
      o.whole_turn = false;
    }
    if (found) plans.options.push_back(o);
  }
  for (const MethodOption& o : plans.options) {
    if (!r.forced || o.method == *r.forced) {
      plans.chosen = o;
      break;
    }
  }
  return plans;
}

}  // namespace workshop
