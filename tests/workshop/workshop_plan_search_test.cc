// The workshop planner's search: the plans of the known examples, the
// corners, and the brute-force oracle, which must never need fewer holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>

#include "plates/units/drill_clearance.h"
#include "reference/within_oracle.h"
#include "reference/workshop_oracle.h"
#include "workshop/plan_search.h"
#include "workshop/plate_drilling.h"

using plates::units::drill_spacing;
using plates::units::hole_distance_mm;
using plates::units::largest_drill_mm;
using plates::units::least_diameter_mm;
using reference::oracle_drillable;
using reference::oracle_drilling;
using reference::oracle_fewest_holes;
using reference::oracle_plans;
using reference::oracle_within;
using reference::OracleDrilling;
using reference::OracleHoles;
using reference::OraclePlan;
using reference::OracleRows;
using reference::WithinCase;
using workshop::ArcSeconds;
using workshop::crank_steps;
using workshop::CrankSteps;
using workshop::default_index_circles;
using workshop::EXACT_ONLY;
using workshop::FitHint;
using workshop::Labelling;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::PlanRequest;
using workshop::SearchCount;
using workshop::whole_turns_only;
using workshop::WorkshopPlan;

namespace {

PlanRequest request(uint64_t n, uint64_t r, double diameter = 150,
                    ArcSeconds tolerance = EXACT_ONLY, std::vector<uint64_t> circles = {},
                    double drill = 3, double web = 1) {
  return {n, r, drill_spacing(diameter, drill, web), tolerance, std::move(circles)};
}

// The plan's own claims, worked out again by the oracle: its holes, their
// spacing on the pitch circle, and its error against the tolerance.
void expect_plan_holds(const PlanRequest& q, const PlanOption& o) {
  ASSERT_EQ(o.kind, PlanKind::TWO_PLATE);
  const CrankSteps s = crank_steps(q.divisions, q.ratio);
  const OracleDrilling d =
      oracle_drilling(o.plates.letter_holes, o.plates.number_holes, s.positions, o.plates.rule);
  EXPECT_EQ(o.plates.letter_drilled, d.letter.size());
  EXPECT_EQ(o.plates.number_drilled, d.number.size());
  EXPECT_EQ(o.holes_to_drill, d.holes());
  EXPECT_TRUE(oracle_drillable(d.letter, o.plates.letter_holes, q.spacing));
  EXPECT_TRUE(oracle_drillable(d.number, o.plates.number_holes, q.spacing));
  EXPECT_TRUE(oracle_within(d.worst_num, d.worst_den, q.ratio, q.tolerance));
  EXPECT_EQ(static_cast<unsigned __int128>(o.error.num) * d.worst_den,
            static_cast<unsigned __int128>(d.worst_num) * o.error.den);
}

// A plan within a tolerance, from its drilled holes alone: every position
// has a pair of them in line within the tolerance, the error it states is
// the largest of the pairs its rows take, and the holes can be drilled.
void expect_within_holds(const PlanRequest& q, const PlanOption& o) {
  ASSERT_EQ(o.kind, PlanKind::TWO_PLATE);
  if (o.plates.within.num == 0) return expect_plan_holds(q, o);
  const CrankSteps s = crank_steps(q.divisions, q.ratio);
  const WithinCase w{
      o.plates.letter_holes, o.plates.number_holes, s.positions, q.ratio, q.tolerance, q.spacing};
  OracleHoles holes;
  for (uint64_t h = 0; h < o.plates.letter_holes; ++h) {
    if (o.plates.letter_set.contains(h)) holes.letter.insert(h);
  }
  for (uint64_t h = 0; h < o.plates.number_holes; ++h) {
    if (o.plates.number_set.contains(h)) holes.number.insert(h);
  }
  EXPECT_EQ(o.holes_to_drill, holes.holes());
  EXPECT_EQ(o.plates.letter_drilled, holes.letter.size());
  EXPECT_TRUE(oracle_holes_drillable(w, holes));
  const std::optional<OracleRows> rows = oracle_rows_within(w, holes);
  ASSERT_TRUE(rows) << "a position has no pair within the tolerance";
  EXPECT_EQ(static_cast<unsigned __int128>(o.error.num) * rows->worst_den,
            static_cast<unsigned __int128>(rows->worst_num) * o.error.den);
}

TEST(PlanSearch, TheExamples) {
  struct Example {
    uint64_t n, r;
    uint64_t holes, letter, number;
    Labelling rule;
  };
  const Example examples[] = {
      {360, 1, 38, 18, 40, Labelling::FIRST_NUMBER_HOLE},
      {21600, 40, 47, 20, 27, Labelling::FIRST_LETTER_HOLE},
  };
  for (const Example& e : examples) {
    const PlanRequest q = request(e.n, e.r);
    const WorkshopPlan plan = make_workshop_plan(q);
    ASSERT_EQ(plan.chosen.kind, PlanKind::TWO_PLATE) << e.n;
    EXPECT_EQ(plan.chosen.holes_to_drill, e.holes) << e.n;
    EXPECT_EQ(plan.chosen.plates.letter_holes, e.letter) << e.n;
    EXPECT_EQ(plan.chosen.plates.number_holes, e.number) << e.n;
    EXPECT_EQ(plan.chosen.plates.rule, e.rule) << e.n;
    EXPECT_TRUE(option_is_exact(plan.chosen));
    EXPECT_TRUE(plan.suggestions.empty());
    EXPECT_FALSE(plan.hint);
    expect_plan_holds(q, plan.chosen);
    for (size_t i = 1; i < plan.options.size(); ++i) {
      EXPECT_TRUE(better_option(plan.options[i - 1], plan.options[i]));
      EXPECT_FALSE(better_option(plan.options[i], plan.options[i - 1]));
    }
  }
}

// The search weighs its pairs of plates on every core, a block at a time;
// what it finds must not depend on how many workers there are, nor on
// which of them finishes first. The cases take every pass: exact plans,
// suggestions, the walks within a tolerance up to their budget, and the
// hint when nothing fits.
TEST(PlanSearch, ThePlanIsTheSameOnOneWorkerAsOnMany) {
  const PlanRequest requests[] = {
      request(21600, 40),
      request(127, 40, 150, {10, 1}),
      request(83, 72, 150, {10, 1}),
      request(997, 90, 500, {5, 1}),
      request(127, 40, 30, {1, 1}),
  };
  const auto same = [](const PlanOption& x, const PlanOption& y) {
    return !better_option(x, y) && !better_option(y, x) &&
           x.plates.letter_set == y.plates.letter_set && x.plates.number_set == y.plates.number_set;
  };
  for (const PlanRequest& q : requests) {
    const WorkshopPlan one = make_workshop_plan(q, {}, 1);
    for (unsigned workers : {3u, 16u}) {
      const WorkshopPlan many = make_workshop_plan(q, {}, workers);
      const std::string what = std::to_string(q.divisions) + " on " + std::to_string(workers);
      EXPECT_TRUE(same(one.chosen, many.chosen)) << what;
      ASSERT_EQ(one.options.size(), many.options.size()) << what;
      for (size_t i = 0; i < one.options.size(); ++i) {
        EXPECT_TRUE(same(one.options[i], many.options[i])) << what << " option " << i;
      }
      ASSERT_EQ(one.suggestions.size(), many.suggestions.size()) << what;
      for (size_t i = 0; i < one.suggestions.size(); ++i) {
        EXPECT_TRUE(same(one.suggestions[i], many.suggestions[i])) << what << " suggestion " << i;
      }
      ASSERT_EQ(one.hint.has_value(), many.hint.has_value()) << what;
      if (one.hint) {
        EXPECT_TRUE(same(one.hint->widest, many.hint->widest)) << what;
        EXPECT_EQ(one.hint->tolerance_centiarcsec, many.hint->tolerance_centiarcsec) << what;
      }
    }
  }
}

TEST(PlanSearch, SimpleIndexingComesFirst) {
  const WorkshopPlan plan =
      make_workshop_plan(request(360, 40, 150, EXACT_ONLY, default_index_circles()));
  EXPECT_EQ(plan.steps.positions, 9u);
  ASSERT_EQ(plan.chosen.kind, PlanKind::STANDARD_CIRCLE);
  EXPECT_EQ(plan.chosen.indexing.circle, 18u);
  EXPECT_EQ(plan.chosen.indexing.turns, 0u);
  EXPECT_EQ(plan.chosen.indexing.holes, 2u);
  EXPECT_EQ(plan.chosen.holes_to_drill, 0u);
  EXPECT_GT(plan.options.size(), 1u);  // the plates to drill, for comparison
}

TEST(PlanSearch, WithinTenSecondsA127IsUnderFortyEightHoles) {
  const PlanRequest q = request(127, 40, 150, {10, 1});
  const WorkshopPlan plan = make_workshop_plan(q);
  ASSERT_EQ(plan.chosen.kind, PlanKind::TWO_PLATE);
  EXPECT_LE(plan.chosen.holes_to_drill, 47u);
  EXPECT_FALSE(option_is_exact(plan.chosen));
  expect_within_holds(q, plan.chosen);
  // No exact plan fits, so the suggestions are there: least error first,
  // each with more holes than the next, all drillable.
  ASSERT_FALSE(plan.suggestions.empty());
  for (size_t i = 1; i < plan.suggestions.size(); ++i) {
    EXPECT_LT(compare_fractions(plan.suggestions[i - 1].needs, plan.suggestions[i].needs), 0);
    EXPECT_GT(plan.suggestions[i - 1].holes_to_drill, plan.suggestions[i].holes_to_drill);
  }
  for (const PlanOption& s : plan.suggestions) {
    PlanRequest loose = q;
    loose.tolerance = {work_error_centiarcsec(s.needs, 40), 100};
    expect_within_holds(loose, s);
    // With the tolerance it needs, a plan of no more holes appears.
    EXPECT_LE(make_workshop_plan(loose).chosen.holes_to_drill, s.holes_to_drill);
  }
}

TEST(PlanSearch, FortyAndFortyOneServeAnyNWithinTenSeconds) {
  for (uint64_t n : {4001u, 65521u, 1000003u}) {
    const WorkshopPlan plan = make_workshop_plan(request(n, 40, 150, {10, 1}));
    ASSERT_EQ(plan.chosen.kind, PlanKind::TWO_PLATE) << n;
    EXPECT_LE(plan.chosen.holes_to_drill, 81u) << n;
  }
}

TEST(PlanSearch, WholeTurnsOnly) {
  // N divides R: every division is whole turns, M = 1.
  WorkshopPlan plan = make_workshop_plan(request(20, 40, 150, EXACT_ONLY, default_index_circles()));
  EXPECT_EQ(plan.steps.positions, 1u);
  ASSERT_EQ(plan.chosen.kind, PlanKind::STANDARD_CIRCLE);
  EXPECT_EQ(plan.chosen.indexing.turns, 2u);
  EXPECT_EQ(plan.chosen.indexing.holes, 0u);
  EXPECT_TRUE(whole_turns_only(plan.chosen.indexing));
  // Whole turns need no circle: without circles too, and nothing else is
  // offered, no plate being drilled for them.
  plan = make_workshop_plan(request(20, 40));
  ASSERT_EQ(plan.chosen.kind, PlanKind::STANDARD_CIRCLE);
  EXPECT_EQ(plan.chosen.holes_to_drill, 0u);
  EXPECT_TRUE(whole_turns_only(plan.chosen.indexing));
  EXPECT_EQ(plan.chosen.indexing.turns, 2u);
  EXPECT_EQ(plan.options.size(), 1u);
}

TEST(PlanSearch, NothingFitsSaysWhatWould) {
  // A prime far beyond any plate, exact only, on a small circle.
  const PlanRequest q = request(1009, 1, 60);
  const WorkshopPlan plan = make_workshop_plan(q);
  EXPECT_EQ(plan.chosen.kind, PlanKind::NONE);
  EXPECT_TRUE(plan.options.empty());
  ASSERT_TRUE(plan.hint);
  // Only the single plate is exact: its pitch circle, and no drill on 60 mm.
  EXPECT_EQ(plan.hint->widest.kind, PlanKind::SINGLE_PLATE);
  const double diameter = least_diameter_mm(plan.hint->widest.spacing, q.spacing);
  EXPECT_GE(hole_distance_mm(diameter, {1, 1009}), 4.0);
  EXPECT_LT(hole_distance_mm(diameter - 0.1, {1, 1009}), 4.0);
  EXPECT_EQ(largest_drill_mm(plan.hint->widest.spacing, q.spacing), 0.0);
  // Nothing within a minute of arc either, so no suggestions; but the least
  // tolerance that gives a plan, and with it the plan appears.
  EXPECT_TRUE(plan.suggestions.empty());
  ASSERT_TRUE(plan.hint->tolerance_centiarcsec);
  PlanRequest loose = q;
  loose.tolerance = {*plan.hint->tolerance_centiarcsec, 100};
  EXPECT_NE(make_workshop_plan(loose).chosen.kind, PlanKind::NONE);
}

// Watched, the search tells how far each of its passes has come: every pass
// from none of its pairs visited, never beyond them; and it plans the same.
TEST(PlanSearch, TellsHowFarItsPassesHaveCome) {
  struct Watched {
    PlanRequest request;
    uint64_t least_passes;
  };
  for (const Watched& w : {
           Watched{request(21600, 40), 1}, Watched{request(127, 40, 150, {10, 1}), 2},
           Watched{request(1009, 1, 60), 3},  // nothing fits: the hint's passes too
       }) {
    std::vector<SearchCount> counts;
    const WorkshopPlan plan =
        make_workshop_plan(w.request, [&](const SearchCount& c) { counts.push_back(c); });
    const std::string what = std::to_string(w.request.divisions);
    ASSERT_FALSE(counts.empty()) << what;
    uint64_t passes = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
      const SearchCount& c = counts[i];
      if (c.pass != passes) {
        EXPECT_EQ(c.pass, passes + 1) << what;
        EXPECT_EQ(c.visited, 0u) << what << " pass " << c.pass;
        passes = c.pass;
      } else {
        EXPECT_EQ(c.pairs, counts[i - 1].pairs) << what;
        EXPECT_GT(c.visited, counts[i - 1].visited) << what;
      }
      EXPECT_LT(c.visited, c.pairs) << what << " pass " << c.pass;
    }
    EXPECT_GE(passes, w.least_passes) << what;

    const WorkshopPlan unwatched = make_workshop_plan(w.request);
    EXPECT_EQ(plan.chosen.kind, unwatched.chosen.kind) << what;
    EXPECT_EQ(plan.chosen.holes_to_drill, unwatched.chosen.holes_to_drill) << what;
    EXPECT_EQ(plan.chosen.plates.letter_holes, unwatched.chosen.plates.letter_holes) << what;
    EXPECT_EQ(plan.chosen.plates.number_holes, unwatched.chosen.plates.number_holes) << what;
    EXPECT_EQ(plan.options.size(), unwatched.options.size()) << what;
    EXPECT_EQ(plan.suggestions.size(), unwatched.suggestions.size()) << what;
  }
}

TEST(PlanSearch, TheWidestPlanGivesThePitchCircleAndTheDrill) {
  // 60 positions exactly on a 15 mm circle with a 3 mm drill: none fits.
  const PlanRequest q = request(60, 1, 15);
  const WorkshopPlan plan = make_workshop_plan(q);
  ASSERT_EQ(plan.chosen.kind, PlanKind::NONE);
  ASSERT_TRUE(plan.hint);
  const FitHint& h = *plan.hint;
  EXPECT_GT(compare_fractions(h.widest.spacing, {1, 60}), 0);  // better than one plate
  const double diameter = least_diameter_mm(h.widest.spacing, q.spacing);
  for (double d : {diameter, diameter - 0.1}) {
    const PlanRequest bigger = request(60, 1, d);
    EXPECT_EQ(make_workshop_plan(bigger).chosen.kind != PlanKind::NONE, d == diameter) << d;
  }
  const double drill = largest_drill_mm(h.widest.spacing, q.spacing);
  ASSERT_GT(drill, 0.0);
  EXPECT_NE(make_workshop_plan(request(60, 1, 15, EXACT_ONLY, {}, drill)).chosen.kind,
            PlanKind::NONE);
  EXPECT_EQ(make_workshop_plan(request(60, 1, 15, EXACT_ONLY, {}, drill + 0.01)).chosen.kind,
            PlanKind::NONE);
}

// The oracle tries every pair of plates of up to ORACLE_PLATE_MAX holes, in
// both orders and under both rules, position by position; the planner must
// never need more holes than the best of them, and what it claims must hold.
// The planner tries plates up to plate_holes_limit(), 240 holes at least, so
// the comparison covers the plates it picks from. Each case is a test of its
// own, so that ctest runs them side by side. Under the sanitizers, which
// make the oracle about six times slower, the plates go up to 120 holes.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t ORACLE_PLATE_MAX = 120;
#else
constexpr uint64_t ORACLE_PLATE_MAX = 300;
#endif

struct OracleCase {
  uint64_t n, r;
  double diameter, drill, web;
  ArcSeconds tolerance;
};

void PrintTo(const OracleCase& c, std::ostream* os) {
  *os << "N=" << c.n << " R=" << c.r << " D=" << c.diameter << " W=" << c.drill << " X=" << c.web
      << " S=" << c.tolerance.num << "/" << c.tolerance.den;
}

// The planner's order of plans (better_option), on the oracle's plans.
int compare_fraction(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
  const unsigned __int128 x = static_cast<unsigned __int128>(a) * d;
  const unsigned __int128 y = static_cast<unsigned __int128>(c) * b;
  return x < y ? -1 : x > y ? 1 : 0;
}
bool oracle_plan_before(const OraclePlan& x, const OraclePlan& y) {
  if (x.holes != y.holes) return x.holes < y.holes;
  if (int c = compare_fraction(x.error_num, x.error_den, y.error_num, y.error_den)) return c < 0;
  const auto plate_holes = [](const OraclePlan& p) {
    return p.letter_holes == 0 ? p.holes : p.letter_holes + p.number_holes;
  };
  if (plate_holes(x) != plate_holes(y)) return plate_holes(x) < plate_holes(y);
  if (int c = compare_fraction(x.spacing_num, x.spacing_den, y.spacing_num, y.spacing_den)) {
    return c > 0;
  }
  // The single plate (no plate sizes) before a pair, as its kind comes first.
  return std::tie(x.letter_holes, x.number_holes, x.rule) <
         std::tie(y.letter_holes, y.number_holes, y.rule);
}

OraclePlan as_oracle_plan(const PlanOption& o) {
  const bool pair = o.kind == PlanKind::TWO_PLATE;
  return {pair ? o.plates.letter_holes : 0,
          pair ? o.plates.number_holes : 0,
          pair ? o.plates.rule : Labelling::FIRST_LETTER_HOLE,
          o.holes_to_drill,
          o.error.num,
          o.error.den,
          o.spacing.num,
          o.spacing.den};
}

std::string describe(const OraclePlan& p) {
  std::ostringstream s;
  if (p.letter_holes == 0) {
    s << "the single plate";
  } else {
    s << "plates of " << p.letter_holes << " and " << p.number_holes << " ("
      << (p.rule == Labelling::FIRST_LETTER_HOLE ? "first letter hole" : "first number hole")
      << ")";
  }
  s << ", " << p.holes << " holes, error " << p.error_num << "/" << p.error_den << ", spacing "
    << p.spacing_num << "/" << p.spacing_den;
  return s.str();
}

class NeverMoreHolesThanTheOracle : public testing::TestWithParam<OracleCase> {};

// The oracle's plans of no more holes than the planner's: the best of them
// by the planner's order must be the planner's own choice, or no better
// than it when the planner's plates are beyond the oracle's reach. So the
// planner never needs more holes, and breaks the ties as it says.
TEST_P(NeverMoreHolesThanTheOracle, OnEveryPairOfPlates) {
  const OracleCase& c = GetParam();
  const PlanRequest q = request(c.n, c.r, c.diameter, c.tolerance, {}, c.drill, c.web);
  const WorkshopPlan plan = make_workshop_plan(q);
  const uint64_t max_plate = std::min(ORACLE_PLATE_MAX, plan.plate_limit);
  if (plan.chosen.kind == PlanKind::NONE) {
    const auto found = oracle_fewest_holes(c.n, c.r, q.spacing, c.tolerance, max_plate);
    EXPECT_FALSE(found) << "the planner has no plan, the oracle " << describe(*found);
    return;
  }
  const OraclePlan chosen = as_oracle_plan(plan.chosen);
  const std::vector<OraclePlan> plans =
      oracle_plans(c.n, c.r, q.spacing, c.tolerance, max_plate, chosen.holes);
  const auto best = std::min_element(plans.begin(), plans.end(), oracle_plan_before);
  if (c.tolerance.num != 0) {
    // Within a tolerance any pair in line within it may serve, so the
    // planner's plan may need fewer holes than any plan of nearest pairs,
    // never more; what it claims is held to the oracle of such plans.
    if (best != plans.end()) {
      EXPECT_LE(chosen.holes, best->holes)
          << "the planner chose " << describe(chosen) << ", the oracle " << describe(*best);
    }
    if (plan.chosen.kind == PlanKind::TWO_PLATE) expect_within_holds(q, plan.chosen);
    return;
  }
  const bool within_reach = std::max(chosen.letter_holes, chosen.number_holes) <= max_plate;
  if (within_reach) {
    ASSERT_NE(best, plans.end()) << "the oracle misses the planner's " << describe(chosen);
    EXPECT_FALSE(oracle_plan_before(*best, chosen) || oracle_plan_before(chosen, *best))
        << "the planner chose " << describe(chosen) << ", the oracle " << describe(*best);
  } else if (best != plans.end()) {
    EXPECT_FALSE(oracle_plan_before(*best, chosen))
        << "the planner chose " << describe(chosen) << ", the oracle " << describe(*best);
  }
  if (plan.chosen.kind == PlanKind::TWO_PLATE) expect_plan_holds(q, plan.chosen);
}

// Small M (2 to 41) from many N and ratios; pitch circles from 15 to 200 mm
// (the largest lets the planner try plates of 314 holes); drills and webs
// from thin to thick; exact, and tolerances from a few seconds to a degree.
const OracleCase ORACLE_CASES[] = {
    // Exact.
    {12, 1, 40, 3, 1, EXACT_ONLY},
    {30, 1, 40, 3, 1, EXACT_ONLY},
    {36, 1, 30, 2, 0.5, EXACT_ONLY},
    {48, 1, 60, 3, 1, EXACT_ONLY},
    {60, 1, 25, 3, 1, EXACT_ONLY},
    {72, 40, 50, 3, 1, EXACT_ONLY},
    {27, 40, 30, 3, 1, EXACT_ONLY},
    {40, 1, 35, 3, 1, EXACT_ONLY},
    {24, 1, 20, 2, 1, EXACT_ONLY},
    {38, 1, 50, 2.5, 0.5, EXACT_ONLY},
    {1000, 40, 80, 3, 1, EXACT_ONLY},
    {110, 40, 25, 3, 1, EXACT_ONLY},
    {136, 40, 30, 4, 1, EXACT_ONLY},
    {148, 40, 200, 3, 1, EXACT_ONLY},
    {234, 90, 15, 1, 0.5, EXACT_ONLY},
    {35, 1, 200, 6, 2, EXACT_ONLY},
    {32, 1, 18, 1.5, 0.25, EXACT_ONLY},
    {39, 1, 120, 3, 1, EXACT_ONLY},
    {2, 1, 10, 3, 1, EXACT_ONLY},
    {7, 60, 12, 3, 1, EXACT_ONLY},
    // Within a tolerance.
    {23, 1, 60, 3, 1, {3600, 1}},
    {13, 40, 40, 3, 1, {60, 1}},
    {31, 40, 60, 3, 1, {20, 1}},
    {19, 72, 40, 3, 1, {15, 1}},
    {29, 90, 80, 3, 1, {8, 1}},
    {17, 1, 40, 2, 1, {1800, 1}},
    {41, 60, 50, 3, 0, {12, 1}},
    {50, 120, 30, 1.5, 1, {5, 1}},
    {64, 1, 45, 3, 1, {300, 1}},
    {37, 40, 150, 3, 1, {10, 1}},
    {37, 40, 200, 3, 1, {25, 10}},
    {33, 40, 25, 3, 1, {30, 1}},
    {26, 1, 30, 2, 1, {900, 1}},
    {40, 1, 20, 3, 1, {600, 1}},
    {11, 360, 40, 3, 1, {3, 1}},
    {34, 120, 70, 3, 1, {7, 1}},
    // Nothing fits.
    {60, 1, 15, 3, 1, EXACT_ONLY},
    {37, 1, 12, 2, 1, EXACT_ONLY},
    {29, 40, 10, 3, 1, {5, 1}},
};
INSTANTIATE_TEST_SUITE_P(PlanSearch, NeverMoreHolesThanTheOracle, testing::ValuesIn(ORACLE_CASES));

// And every M from 2 to 40: on the spindle and exact for an even M, on a
// 64:1 head within 10 seconds for an odd one, the pitch circle growing with
// M so that most have a plan of two plates.
std::vector<OracleCase> every_m() {
  std::vector<OracleCase> cases;
  for (uint64_t m = 2; m <= 40; ++m) {
    const auto d = static_cast<double>(20 + m);
    if (m % 2 == 0) {
      cases.push_back({m, 1, d, 3, 1, EXACT_ONLY});
    } else {
      cases.push_back({m, 64, d, 3, 1, {10, 1}});
    }
  }
  return cases;
}
INSTANTIATE_TEST_SUITE_P(EveryM, NeverMoreHolesThanTheOracle, testing::ValuesIn(every_m()));

}  // namespace
