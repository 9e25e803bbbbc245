// Two plates held to the first K steps: the planner's pair for the steps
// against the brute-force oracle (reference/count_pair_oracle.h) over small
// N, K, laps and pitch circles, and the methods offering a pair that serves
// the steps but not a whole turn, exactly and within a tolerance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plates/units/drill_clearance.h"
#include "reference/count_pair_oracle.h"
#include "workshop/count_pairs.h"
#include "workshop/indexing_methods.h"
#include "workshop/work_tolerance.h"

using plates::units::drill_spacing;
using reference::count_pair_fewest;
using reference::count_pair_fewest_holes;
using reference::count_pair_holes;
using reference::CountPairCase;
using reference::CountPairHoles;
using workshop::count_pair_plan;
using workshop::crank_steps;
using workshop::find_head;
using workshop::Labelling;
using workshop::Method;
using workshop::MethodPlans;
using workshop::MethodRequest;
using workshop::PlanOption;
using workshop::PlanRequest;

namespace {

// The fewest holes, and the chosen plates' holes step by step, as the
// oracle finds them; on pitch circles where the whole turn's plates can be
// drilled and where they cannot.
TEST(CountPairs, TheFewestHolesAreTheOraclesAndTheHolesTheStepsUse) {
  struct Case {
    uint64_t n, ratio, laps, count;
    double diameter;
  };
  const Case cases[] = {
      {29, 40, 1, 1, 150}, {29, 40, 1, 4, 30},  {29, 40, 3, 6, 60},   {29, 1, 1, 5, 20},
      {58, 40, 1, 3, 40},  {87, 40, 5, 7, 100}, {127, 40, 1, 5, 300}, {127, 40, 1, 3, 40},
      {211, 40, 1, 4, 30}, {211, 40, 7, 9, 60}, {19, 40, 1, 18, 150}, {37, 5, 2, 36, 25},
      {211, 40, 1, 4, 10}, {23, 72, 1, 22, 15}, {46, 40, 3, 10, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " R " + std::to_string(c.ratio) + " laps " +
                 std::to_string(c.laps) + " K " + std::to_string(c.count) + " on " +
                 std::to_string(c.diameter) + " mm");
    const PlanRequest request{c.n, c.ratio, drill_spacing(c.diameter, 3, 1), {0, 1}, {}};
    const std::optional<PlanOption> plan =
        count_pair_plan(request, crank_steps(c.n, c.ratio), c.laps, c.count);
    const CountPairCase oracle{
        c.n,     c.ratio,         c.laps,
        c.count, request.spacing, workshop::plate_holes_limit(request.spacing)};
    const std::optional<uint64_t> fewest = count_pair_fewest_holes(oracle);
    ASSERT_EQ(plan.has_value(), fewest.has_value());
    if (!plan) continue;
    EXPECT_EQ(plan->holes_to_drill, *fewest);
    EXPECT_EQ(plan->count, c.count);
    EXPECT_EQ(plan->error.num, 0u);
    const std::optional<CountPairHoles> holes =
        count_pair_holes(oracle, plan->plates.letter_holes, plan->plates.number_holes,
                         plan->plates.rule == Labelling::FIRST_LETTER_HOLE);
    ASSERT_TRUE(holes);
    EXPECT_EQ(plan->count_letter,
              std::vector<uint64_t>(holes->letter.begin(), holes->letter.end()));
    EXPECT_EQ(plan->count_number,
              std::vector<uint64_t>(holes->number.begin(), holes->number.end()));
  }
}

// Within a tolerance, each step on its nearest pair: the fewest holes, the
// least error among them and the chosen plates' holes as the oracle finds
// them, trying every pair of holes; tolerances that admit the lattice's
// every error, some of them, and none.
TEST(CountPairs, WithinAToleranceTheFewestHolesAndTheirErrorAreTheOracles) {
  struct Case {
    uint64_t n, ratio, laps, count;
    double diameter;
    uint64_t arcsec_num, arcsec_den;
  };
  const Case cases[] = {
      {211, 40, 1, 4, 30, 30, 1},  {211, 40, 1, 4, 20, 1, 100}, {29, 40, 1, 4, 30, 1, 10},
      {127, 40, 1, 5, 30, 100, 1}, {37, 5, 2, 8, 25, 3600, 1},  {53, 90, 3, 5, 20, 15, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " R " + std::to_string(c.ratio) + " laps " +
                 std::to_string(c.laps) + " K " + std::to_string(c.count) + " on " +
                 std::to_string(c.diameter) + " mm within " + std::to_string(c.arcsec_num) + "/" +
                 std::to_string(c.arcsec_den));
    const PlanRequest request{
        c.n, c.ratio, drill_spacing(c.diameter, 3, 1), {c.arcsec_num, c.arcsec_den}, {}};
    const std::optional<PlanOption> plan =
        count_pair_plan(request, crank_steps(c.n, c.ratio), c.laps, c.count);
    const CountPairCase oracle{
        c.n,          c.ratio,         c.laps,
        c.count,      request.spacing, workshop::plate_holes_limit(request.spacing),
        c.arcsec_num, c.arcsec_den};
    const std::optional<CountPairHoles> fewest = count_pair_fewest(oracle);
    ASSERT_EQ(plan.has_value(), fewest.has_value());
    if (!plan) continue;
    EXPECT_EQ(plan->holes_to_drill, fewest->holes());
    const auto same_error = [](const PlanOption& o, const CountPairHoles& h) {
      return static_cast<unsigned __int128>(o.error.num) * h.error_den ==
             static_cast<unsigned __int128>(h.error_num) * o.error.den;
    };
    EXPECT_TRUE(same_error(*plan, *fewest))
        << plan->error.num << "/" << plan->error.den << " against " << fewest->error_num << "/"
        << fewest->error_den;
    EXPECT_EQ(plan->count, c.count);
    const std::optional<CountPairHoles> holes =
        count_pair_holes(oracle, plan->plates.letter_holes, plan->plates.number_holes,
                         plan->plates.rule == Labelling::FIRST_LETTER_HOLE);
    ASSERT_TRUE(holes);
    EXPECT_TRUE(same_error(*plan, *holes));
    EXPECT_EQ(plan->count_letter,
              std::vector<uint64_t>(holes->letter.begin(), holes->letter.end()));
    EXPECT_EQ(plan->count_number,
              std::vector<uint64_t>(holes->number.begin(), holes->number.end()));
  }
}

// 211 on the Brown & Sharpe head on a 30 mm circle: no pair of plates can
// be drilled for the whole turn, but one serves the first 4 steps, and the
// methods offer it as serving those steps only.
TEST(CountPairs, ThePairForTheStepsIsOfferedWhereNoneServesAWholeTurn) {
  MethodRequest r;
  r.head = *find_head("bs");
  r.request = {211, 40, drill_spacing(30, 3, 1), {0, 1}, head_circles(r.head)};
  const auto vernier = [](const MethodPlans& plans) {
    for (const auto& o : plans.options) {
      if (o.method == Method::VERNIER) return std::optional(o);
    }
    return std::optional<workshop::MethodOption>();
  };
  EXPECT_FALSE(vernier(make_method_plans(r)));
  r.count = 4;
  const MethodPlans plans = make_method_plans(r);
  const auto o = vernier(plans);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->whole_turn);
  EXPECT_EQ(o->drilled.count, 4u);
  EXPECT_EQ(o->error.num, 0u);
  EXPECT_EQ(o->drilled.holes_to_drill, 6u);
  // An exact plan is drillable for these steps: no suggestions of plans
  // within a tolerance.
  EXPECT_TRUE(plans.drilled.suggestions.empty());
}

// Nor within 30 seconds of arc on that circle; a pair within them serves
// the first 4 steps, offered as serving those steps only, with its error.
TEST(CountPairs, ThePairWithinAToleranceForTheStepsIsOffered) {
  MethodRequest r;
  r.head = *find_head("bs");
  r.request = {211, 40, drill_spacing(30, 3, 1), {30, 1}, head_circles(r.head)};
  const auto vernier = [](const MethodPlans& plans) {
    for (const auto& o : plans.options) {
      if (o.method == Method::VERNIER) return std::optional(o);
    }
    return std::optional<workshop::MethodOption>();
  };
  EXPECT_FALSE(vernier(make_method_plans(r)));
  r.count = 4;
  const auto o = vernier(make_method_plans(r));
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->whole_turn);
  EXPECT_EQ(o->drilled.count, 4u);
  EXPECT_NE(o->error.num, 0u);
  EXPECT_TRUE(workshop::within_tolerance(o->error, 40, {30, 1}));
  EXPECT_EQ(o->drilled.holes_to_drill, 5u);
}

}  // namespace
