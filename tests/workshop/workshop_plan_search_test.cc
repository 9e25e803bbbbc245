// The workshop planner's search: the plans of the known examples, the
// corners, and the brute-force oracle, which must never need fewer holes.
#include <gtest/gtest.h>

#include "tests/workshop/workshop_oracle.h"
#include "workshop/plan_search.h"
#include "workshop/plate_drilling.h"

namespace {

PlanRequest request(uint64_t n, uint64_t r, double diameter = 150,
                    ArcSeconds tolerance = EXACT_ONLY, std::vector<uint64_t> circles = {},
                    double drill = 3, double web = 1) {
  return {n, r, {diameter, drill, web}, tolerance, std::move(circles)};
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
  expect_plan_holds(q, plan.chosen);
  // No exact plan fits, so the suggestions are there: least error first,
  // each with more holes than the next, all drillable.
  ASSERT_FALSE(plan.suggestions.empty());
  for (size_t i = 1; i < plan.suggestions.size(); ++i) {
    EXPECT_LT(compare_fractions(plan.suggestions[i - 1].error, plan.suggestions[i].error), 0);
    EXPECT_GT(plan.suggestions[i - 1].holes_to_drill, plan.suggestions[i].holes_to_drill);
  }
  for (const PlanOption& s : plan.suggestions) {
    PlanRequest loose = q;
    loose.tolerance = {work_error_centiarcsec(s.error, 40), 100};
    expect_plan_holds(loose, s);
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
  // Without circles, one plate of one hole.
  plan = make_workshop_plan(request(20, 40));
  ASSERT_EQ(plan.chosen.kind, PlanKind::SINGLE_PLATE);
  EXPECT_EQ(plan.chosen.holes_to_drill, 1u);
  EXPECT_EQ(plan.chosen.indexing.circle, 1u);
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
  EXPECT_GE(hole_distance_mm(plan.hint->diameter_mm, 1, 1009), 4.0);
  EXPECT_LT(hole_distance_mm(plan.hint->diameter_mm - 0.1, 1, 1009), 4.0);
  EXPECT_EQ(plan.hint->drill_mm, 0.0);
  // Nothing within a minute of arc either, so no suggestions; but the least
  // tolerance that gives a plan, and with it the plan appears.
  EXPECT_TRUE(plan.suggestions.empty());
  ASSERT_TRUE(plan.hint->tolerance_centiarcsec);
  PlanRequest loose = q;
  loose.tolerance = {*plan.hint->tolerance_centiarcsec, 100};
  EXPECT_NE(make_workshop_plan(loose).chosen.kind, PlanKind::NONE);
}

TEST(PlanSearch, TheWidestPlanGivesThePitchCircleAndTheDrill) {
  // 60 positions exactly on a 15 mm circle with a 3 mm drill: none fits.
  const PlanRequest q = request(60, 1, 15);
  const WorkshopPlan plan = make_workshop_plan(q);
  ASSERT_EQ(plan.chosen.kind, PlanKind::NONE);
  ASSERT_TRUE(plan.hint);
  const FitHint& h = *plan.hint;
  EXPECT_GT(compare_fractions(h.widest.spacing, {1, 60}), 0);  // better than one plate
  for (double d : {h.diameter_mm, h.diameter_mm - 0.1}) {
    PlanRequest bigger = q;
    bigger.spacing.diameter_mm = d;
    EXPECT_EQ(make_workshop_plan(bigger).chosen.kind != PlanKind::NONE, d == h.diameter_mm) << d;
  }
  ASSERT_GT(h.drill_mm, 0.0);
  PlanRequest thinner = q;
  thinner.spacing.drill_mm = h.drill_mm;
  EXPECT_NE(make_workshop_plan(thinner).chosen.kind, PlanKind::NONE);
  thinner.spacing.drill_mm = h.drill_mm + 0.01;
  EXPECT_EQ(make_workshop_plan(thinner).chosen.kind, PlanKind::NONE);
}

// The oracle tries every pair of plates up to its limit; the planner, which
// tries at least as many, must never need more holes, and what it claims
// must hold. Small M, many ratios, circles, drills and tolerances.
TEST(PlanSearch, NeverMoreHolesThanTheOracle) {
  struct Case {
    uint64_t n, r;
    double diameter, drill, web;
    ArcSeconds tolerance;
  };
  const Case cases[] = {
      {12, 1, 40, 3, 1, EXACT_ONLY},   {30, 1, 40, 3, 1, EXACT_ONLY},
      {36, 1, 30, 2, 0.5, EXACT_ONLY}, {48, 1, 60, 3, 1, EXACT_ONLY},
      {60, 1, 25, 3, 1, EXACT_ONLY},   {72, 40, 50, 3, 1, EXACT_ONLY},
      {27, 40, 30, 3, 1, EXACT_ONLY},  {23, 1, 60, 3, 1, {3600, 1}},
      {13, 40, 40, 3, 1, {60, 1}},     {31, 40, 60, 3, 1, {20, 1}},
      {19, 72, 40, 3, 1, {15, 1}},     {29, 90, 80, 3, 1, {8, 1}},
      {17, 1, 40, 2, 1, {1800, 1}},    {41, 60, 50, 3, 0, {12, 1}},
      {50, 120, 30, 1.5, 1, {5, 1}},   {64, 1, 45, 3, 1, {300, 1}},
  };
  for (const Case& c : cases) {
    const PlanRequest q = request(c.n, c.r, c.diameter, c.tolerance, {}, c.drill, c.web);
    const WorkshopPlan plan = make_workshop_plan(q);
    const auto fewest = oracle_fewest_holes(c.n, c.r, q.spacing, c.tolerance, 48);
    SCOPED_TRACE(testing::Message() << "N=" << c.n << " R=" << c.r << " D=" << c.diameter);
    if (!fewest) {
      if (plan.chosen.kind != PlanKind::NONE) expect_plan_holds(q, plan.chosen);
      continue;
    }
    ASSERT_NE(plan.chosen.kind, PlanKind::NONE);
    EXPECT_LE(plan.chosen.holes_to_drill, *fewest);
    if (plan.chosen.kind == PlanKind::TWO_PLATE) expect_plan_holds(q, plan.chosen);
  }
}

}  // namespace
