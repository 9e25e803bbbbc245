// The indexing methods: the published examples, the share of N each method
// covers on the Brown & Sharpe head against the field's statements, the
// brute-force oracle on many N, and the proofs refusing plans that are
// wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plates/units/drill_clearance.h"
#include "reference/methods_oracle.h"
#include "workshop/angle_steps.h"
#include "workshop/indexing_methods.h"

using plates::units::drill_spacing;
using reference::oracle_compound;
using reference::oracle_compound_visits_all;
using reference::oracle_differential;
using reference::oracle_differential_in_laps;
using reference::oracle_simple_visits_all;
using workshop::angle_step;
using workshop::AngleStep;
using workshop::ArcSeconds;
using workshop::CompoundPlan;
using workshop::crank_steps;
using workshop::DifferentialPlan;
using workshop::DividingHead;
using workshop::EXACT_ONLY;
using workshop::find_head;
using workshop::GearMesh;
using workshop::Method;
using workshop::MethodOption;
using workshop::MethodPlans;
using workshop::MethodRequest;

namespace {

const DividingHead& bs() {
  static const DividingHead head = *find_head("bs");
  return head;
}

std::vector<uint64_t> teeth_of(const DifferentialPlan& p) {
  std::vector<uint64_t> t;
  for (const GearMesh& m : p.gears) {
    t.push_back(m.driver);
    t.push_back(m.driven);
  }
  return t;
}

TEST(Differential, ThePublishedExamples) {
  // 127: A = 120, 13 holes on the 39 circle, 56 on the spindle and 24 on the
  // plate, the plate against the crank; 97: A = 100, 8 holes on the 20
  // circle, gears 48 and 40, the plate with the crank.
  struct Case {
    uint64_t n, a, circle, holes;
    std::vector<uint64_t> teeth;
    bool with;
  };
  for (const Case& c :
       {Case{127, 120, 39, 13, {56, 24}, false}, Case{97, 100, 20, 8, {48, 40}, true}}) {
    SCOPED_TRACE(c.n);
    const auto plan = differential_indexing(c.n, 1, bs());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->approximate, c.a);
    EXPECT_EQ(plan->indexing.circle, c.circle);
    EXPECT_EQ(plan->indexing.turns, 0u);
    EXPECT_EQ(plan->indexing.holes, c.holes);
    EXPECT_EQ(teeth_of(*plan), c.teeth);
    EXPECT_EQ(plan->plate_with_crank, c.with);
    // One idler turns the plate with the crank on this head, two against.
    EXPECT_EQ(plan->idlers, c.with ? 1u : 2u);
    EXPECT_TRUE(differential_plan_holds(*plan, c.n, 1, bs()));
  }
}

TEST(Compound, ThePublishedExampleHoldsAndTheChoiceCountsFewerHoles) {
  // 69 on 40:1 with the plate 21 23 27 29 31 33: 21 holes on 23 with the
  // crank, then 11 holes on 33 back (21/23 - 11/33 = 40/69).
  const std::vector<std::vector<uint64_t>> plate = {{21, 23, 27, 29, 31, 33}};
  const CompoundPlan published{0, 23, 21, 33, 11, false, 1, 0, {0, 1}};
  EXPECT_TRUE(compound_plan_holds(published, 69, 40, plate, EXACT_ONLY));
  EXPECT_TRUE(oracle_compound_visits_all(published, 69, 40, EXACT_ONLY));
  bool listed = false;
  for (const CompoundPlan& p : compound_plans(69, 40, plate, EXACT_ONLY)) {
    listed = listed || (p.circle == 23 && p.holes == 21 && p.plate_circle == 33 &&
                        p.plate_holes == 11 && !p.plate_with && p.turns == 0 && p.laps == 1);
  }
  EXPECT_TRUE(listed);
  const auto chosen = compound_indexing(69, 40, plate, EXACT_ONLY);
  ASSERT_TRUE(chosen);
  EXPECT_LE(chosen->holes + chosen->plate_holes, 32u);
  EXPECT_TRUE(oracle_compound_visits_all(*chosen, 69, 40, EXACT_ONLY));
}

TEST(Methods, TheShareOfNEachMethodCoversOnBrownAndSharpe) {
  // The field's statements: simple indexing on the three plates gives every
  // N up to 50; with differential indexing and the head's change gears,
  // every N from 1 to 382 (and 383 is the first it cannot).
  const std::vector<uint64_t> circles = head_circles(bs());
  uint64_t simple = 0, differential = 0, compound = 0, any = 0;
  uint64_t first_simple_gap = 0, first_gap = 0;
  for (uint64_t n = 2; n <= 1000; ++n) {
    const bool s = simple_indexing(crank_steps(n, 40), circles).has_value();
    const bool d = differential_indexing(n, 1, bs()).has_value();
    const bool c = compound_indexing(n, 40, bs().plates, EXACT_ONLY).has_value();
    simple += s;
    differential += d;
    compound += c;
    any += s || d || c;
    if (!s && first_simple_gap == 0) first_simple_gap = n;
    if (!s && !d && first_gap == 0) first_gap = n;
  }
  EXPECT_EQ(first_simple_gap, 51u);
  EXPECT_EQ(first_gap, 383u);
  // The shares, as README gives them, of the 999 values of N.
  EXPECT_EQ(simple, 171u);
  EXPECT_EQ(differential, 910u);
  EXPECT_EQ(compound, 182u);
  EXPECT_EQ(any, 913u);
}

TEST(Differential, AgreesWithTheOracle) {
  // The head's own gears, and a smaller box where compound trains matter.
  DividingHead few = bs();
  few.gears = {24, 32, 40, 48, 56, 72};
  // A 90:1 head with the same plates and gears: the ratio enters every step.
  DividingHead ninety = bs();
  ninety.ratio = 90;
  std::vector<uint64_t> ns;
  for (uint64_t n = 2; n <= 130; n += 3) ns.push_back(n);
  for (uint64_t n : {127, 97, 131, 211, 257, 299, 382, 383, 997}) ns.push_back(n);
  for (const DividingHead* head :
       {&bs(), static_cast<const DividingHead*>(&few), static_cast<const DividingHead*>(&ninety)}) {
    for (uint64_t n : ns) {
      SCOPED_TRACE(std::to_string(n) + " with " + std::to_string(head->gears.size()) +
                   " gears, ratio " + std::to_string(head->ratio));
      const auto plan = differential_indexing(n, 1, *head);
      const auto oracle = oracle_differential(n, 1, *head);
      ASSERT_EQ(plan.has_value(), oracle.has_value());
      if (!plan) continue;
      EXPECT_EQ(plan->approximate, oracle->approximate);
      EXPECT_EQ(plan->indexing.circle, oracle->indexing.circle);
      EXPECT_EQ(plan->indexing.turns, oracle->indexing.turns);
      EXPECT_EQ(plan->indexing.holes, oracle->indexing.holes);
      EXPECT_EQ(teeth_of(*plan), teeth_of(*oracle));
      EXPECT_EQ(plan->plate_with_crank, oracle->plate_with_crank);
      EXPECT_EQ(plan->idlers, oracle->idlers);
    }
  }
}

TEST(Differential, InLaps) {
  // 383: as for 375 in 5 laps, 5*40/375 = 8/15, the plate against the crank
  // by 40*8/375 = 64/75 = (32*64)/(24*100).
  const auto plan = differential_indexing(383, 0, bs());
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->laps, 5u);
  EXPECT_EQ(plan->approximate, 375u);
  EXPECT_EQ(plan->indexing.circle, 15u);
  EXPECT_EQ(plan->indexing.holes, 8u);
  EXPECT_EQ(teeth_of(*plan), (std::vector<uint64_t>{32, 24, 64, 100}));
  EXPECT_FALSE(plan->plate_with_crank);
  EXPECT_TRUE(differential_plan_holds(*plan, 383, 5, bs()));
  EXPECT_FALSE(differential_plan_holds(*plan, 383, 1, bs()));  // not a plan of one lap
  // One lap where one serves: 127 as today.
  EXPECT_EQ(differential_indexing(127, 0, bs())->laps, 1u);
  // The steps of 0d28m: 5400 positions in 7 laps, as for 5600 divisions,
  // 1 hole on the 20-hole circle, 40/28 with the crank.
  const auto angle = differential_indexing(5400, 7, bs());
  ASSERT_TRUE(angle);
  EXPECT_EQ(angle->approximate, 5600u);
  EXPECT_EQ(angle->indexing.circle, 20u);
  EXPECT_EQ(angle->indexing.holes, 1u);
  EXPECT_EQ(teeth_of(*angle), (std::vector<uint64_t>{40, 28}));
  EXPECT_TRUE(angle->plate_with_crank);
  // The oracle on the N up to 1000 that one lap does not reach on bs (a
  // sample), and on a smaller box of gears: the same laps and plan.
  DividingHead few = bs();
  few.gears = {24, 32, 40, 48, 56, 72};
  std::vector<uint64_t> gaps;
  for (uint64_t n = 383; n <= 1000 && gaps.size() < 10; n += 7) {
    if (!differential_indexing(n, 1, bs())) gaps.push_back(n);
  }
  for (uint64_t n : {383, 701, 787}) gaps.push_back(n);
  for (const DividingHead* head : {&bs(), static_cast<const DividingHead*>(&few)}) {
    for (uint64_t n : gaps) {
      SCOPED_TRACE(std::to_string(n) + " with " + std::to_string(head->gears.size()) + " gears");
      const auto mine = differential_indexing(n, 0, *head);
      const auto oracle = oracle_differential_in_laps(n, *head);
      ASSERT_EQ(mine.has_value(), oracle.has_value());
      if (!mine) continue;
      EXPECT_EQ(mine->laps, oracle->laps);
      EXPECT_EQ(mine->approximate, oracle->approximate);
      EXPECT_EQ(mine->indexing.circle, oracle->indexing.circle);
      EXPECT_EQ(mine->indexing.holes, oracle->indexing.holes);
      EXPECT_EQ(teeth_of(*mine), teeth_of(*oracle));
      EXPECT_EQ(mine->plate_with_crank, oracle->plate_with_crank);
      EXPECT_TRUE(differential_plan_holds(*mine, n, mine->laps, *head));
    }
  }
}

TEST(Compound, AgreesWithTheOracleExactAndWithinATolerance) {
  const std::vector<std::vector<uint64_t>> plates = {{15, 16, 17, 18, 19, 20},
                                                     {21, 23, 27, 29, 31, 33}};
  for (ArcSeconds tolerance : {EXACT_ONLY, ArcSeconds{60, 1}, ArcSeconds{3600, 1}}) {
    for (uint64_t n = 40; n <= 400; n += 7) {
      SCOPED_TRACE(std::to_string(n) + " within " + std::to_string(tolerance.num));
      const auto plan = compound_indexing(n, 40, plates, tolerance);
      const auto oracle = oracle_compound(n, 40, plates, tolerance);
      ASSERT_EQ(plan.has_value(), oracle.has_value());
      if (!plan) continue;
      EXPECT_EQ(static_cast<unsigned __int128>(plan->error.num) * oracle->error.den,
                static_cast<unsigned __int128>(oracle->error.num) * plan->error.den);
      EXPECT_EQ(plan->laps, oracle->laps);
      EXPECT_EQ(plan->holes + plan->plate_holes, oracle->holes + oracle->plate_holes);
      EXPECT_EQ(plan->turns, oracle->turns);
      EXPECT_EQ(plan->circle, oracle->circle);
      EXPECT_EQ(plan->plate_circle, oracle->plate_circle);
      EXPECT_EQ(plan->plate_with, oracle->plate_with);
      EXPECT_TRUE(oracle_compound_visits_all(*plan, n, 40, tolerance));
    }
  }
}

TEST(Compound, LapsVisitEveryDivisionOnce) {
  // Plans of k > 1 laps, walked step by step.
  const std::vector<std::vector<uint64_t>> plate = {{21, 23, 27, 29, 31, 33}};
  size_t walked = 0;
  for (const CompoundPlan& p : compound_plans(69, 40, plate, EXACT_ONLY)) {
    if (p.laps == 1) continue;
    ASSERT_TRUE(compound_plan_holds(p, 69, 40, plate, EXACT_ONLY));
    EXPECT_TRUE(oracle_compound_visits_all(p, 69, 40, EXACT_ONLY));
    ++walked;
  }
  EXPECT_GT(walked, 10u);
  // A move of 3/69 of a turn (k = 3 shares a factor with 69) reaches only a
  // third of the divisions: the proof refuses it.
  for (const CompoundPlan& p : compound_plans(69 * 3, 40 * 3, plate, EXACT_ONLY)) {
    if (p.laps != 1) continue;
    CompoundPlan shared = p;
    shared.laps = 3;
    EXPECT_FALSE(compound_plan_holds(shared, 69, 40, plate, EXACT_ONLY));
    break;
  }
}

TEST(Proofs, RefuseWrongPlans) {
  auto d = *differential_indexing(127, 1, bs());
  auto wrong = d;
  wrong.gears = {{56, 28}};  // another ratio
  EXPECT_FALSE(differential_plan_holds(wrong, 127, 1, bs()));
  wrong = d;
  wrong.plate_with_crank = true;  // the other way
  EXPECT_FALSE(differential_plan_holds(wrong, 127, 1, bs()));
  wrong = d;
  wrong.idlers = 1;
  EXPECT_FALSE(differential_plan_holds(wrong, 127, 1, bs()));
  wrong = d;
  wrong.indexing.holes = 12;
  EXPECT_FALSE(differential_plan_holds(wrong, 127, 1, bs()));
  EXPECT_FALSE(differential_plan_holds(d, 128, 1, bs()));
  // A train that needs a gear the head has once, twice: 48/24 * 48/24 is 4,
  // but the head owns one 48.
  DifferentialPlan twice{0, {}, {{48, 24}, {48, 24}}, true, 0, {4, 1}};
  DividingHead head = bs();
  EXPECT_FALSE(differential_plan_holds(twice, 127, 1, head));
  // A head without a train has no differential plan at all.
  head.takes_train = false;
  EXPECT_FALSE(differential_indexing(127, 1, head));
  EXPECT_FALSE(differential_plan_holds(d, 127, 1, head));

  const std::vector<std::vector<uint64_t>> plate = {{21, 23, 27, 29, 31, 33}};
  CompoundPlan c{0, 23, 21, 33, 11, false, 1, 0, {0, 1}};
  CompoundPlan bad = c;
  bad.plate_with = true;
  EXPECT_FALSE(compound_plan_holds(bad, 69, 40, plate, EXACT_ONLY));
  bad = c;
  bad.plate_circle = 37;  // on another plate
  EXPECT_FALSE(compound_plan_holds(bad, 69, 40, plate, EXACT_ONLY));
  bad = c;
  bad.error = {1, 759};  // an error it does not have
  EXPECT_FALSE(compound_plan_holds(bad, 69, 40, plate, {3600, 1}));
}

TEST(Methods, RankedSideBySide) {
  MethodRequest r{
      {127, 40, drill_spacing(150, 3, 1), ArcSeconds{10, 1}, head_circles(bs())}, bs(), 1, {}};
  const MethodPlans plans = make_method_plans(r);
  std::vector<Method> methods;
  for (const MethodOption& o : plans.options) methods.push_back(o.method);
  // No circle takes 127 and no two of one plate do; the gears do it
  // exactly; one plate of 127 holes cannot be drilled on 150 mm; then two
  // plates, within 10 seconds of arc.
  EXPECT_EQ(methods, (std::vector<Method>{Method::DIFFERENTIAL, Method::VERNIER}));
  ASSERT_TRUE(plans.chosen);
  EXPECT_EQ(plans.chosen->method, Method::DIFFERENTIAL);
  r.forced = Method::VERNIER;
  const MethodPlans forced = make_method_plans(r);
  ASSERT_TRUE(forced.chosen);
  EXPECT_EQ(forced.chosen->method, Method::VERNIER);
  r.forced = Method::SIMPLE;
  EXPECT_FALSE(make_method_plans(r).chosen);
  // 360 on the head: simple first, every other method after it.
  MethodRequest s{{360, 40, drill_spacing(150, 3, 1), EXACT_ONLY, head_circles(bs())}, bs(), 1, {}};
  const MethodPlans all = make_method_plans(s);
  ASSERT_TRUE(all.chosen);
  EXPECT_EQ(all.chosen->method, Method::SIMPLE);
  EXPECT_EQ(all.chosen->crank.holes, 2u);
  EXPECT_EQ(all.chosen->crank.circle, 18u);
}

TEST(Angle, EveryMethodStepsTheAngle) {
  // 37.5 degrees: 48 positions, 5 laps, on the head.
  const AngleStep step = *angle_step(135000, 1);  // 37.5 degrees in seconds
  MethodRequest r{{step.positions, 40, drill_spacing(150, 3, 1), EXACT_ONLY, head_circles(bs())},
                  bs(),
                  step.laps,
                  {},
                  true,
                  true};
  const MethodPlans plans = make_method_plans(r);
  ASSERT_FALSE(plans.options.empty());
  for (const MethodOption& o : plans.options) {
    SCOPED_TRACE(method_name(o.method));
    if (o.method == Method::SIMPLE || o.method == Method::PLATE ||
        o.method == Method::DIFFERENTIAL) {
      if (o.method != Method::DIFFERENTIAL) {
        EXPECT_TRUE(
            oracle_simple_visits_all(o.crank.turns, o.crank.holes, o.crank.circle, 48, 40, 5));
      } else {
        EXPECT_TRUE(differential_plan_holds(o.differential, 48, 5, bs()));
      }
    }
    if (o.method == Method::COMPOUND) {
      EXPECT_EQ(o.compound.laps, 5u);
      EXPECT_TRUE(oracle_compound_visits_all(o.compound, 48, 40, EXACT_ONLY));
    }
  }
  // 37.5 degrees is 5/48 of a turn: 40*5/48 = 4 + 1/6 turns of the crank,
  // 3 holes on the 18-hole circle.
  EXPECT_EQ(plans.options.front().method, Method::SIMPLE);
  EXPECT_EQ(plans.options.front().crank.turns, 4u);
  EXPECT_EQ(plans.options.front().crank.circle, 18u);
  EXPECT_EQ(plans.options.front().crank.holes, 3u);

  // 4d26m40s is 1/81 of a turn, a lap a step. Compound indexing reaches the
  // 81 divisions within 30" only by going round 7 times, each move 7/81 of a
  // turn: no steps of the angle, so it is not offered for them.
  const AngleStep once = *angle_step(16000, 1);  // 4d26m40s
  ASSERT_EQ(once.positions, 81u);
  ASSERT_EQ(once.laps, 1u);
  MethodRequest divisions{
      {81, 40, drill_spacing(150, 3, 1), {30, 1}, head_circles(bs())}, bs(), 1, {}, false};
  const MethodPlans free = make_method_plans(divisions);
  ASSERT_TRUE(free.chosen);
  const auto compound = [](const MethodPlans& p) {
    return std::find_if(p.options.begin(), p.options.end(),
                        [](const MethodOption& o) { return o.method == Method::COMPOUND; });
  };
  ASSERT_NE(compound(free), free.options.end());
  EXPECT_EQ(compound(free)->compound.laps, 7u);
  MethodRequest angle = divisions;
  angle.angle = true;
  const MethodPlans stepped = make_method_plans(angle);
  EXPECT_EQ(compound(stepped), stepped.options.end());
}

}  // namespace
