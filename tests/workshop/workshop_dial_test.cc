// Indexing by the crank's dial: the rotary table's 7 divisions as a
// machinist works them out, the plans of several heads and dials over many
// N and angles done step by step by the oracle, the dial's place in the
// ranking, and the proof refusing plans that are wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plates/units/drill_clearance.h"
#include "reference/methods_oracle.h"
#include "workshop/angle_steps.h"
#include "workshop/dial_indexing.h"
#include "workshop/indexing_methods.h"

using plates::units::drill_spacing;
using reference::oracle_dial_serves;
using reference::oracle_dial_steps_hold;
using workshop::angle_step;
using workshop::AngleStep;
using workshop::ArcSeconds;
using workshop::dial_indexing;
using workshop::dial_plan_holds;
using workshop::dial_reading;
using workshop::DialPlan;
using workshop::DialReading;
using workshop::DividingHead;
using workshop::EXACT_ONLY;
using workshop::find_head;
using workshop::gcd_u64;
using workshop::Method;
using workshop::MethodOption;
using workshop::MethodPlans;
using workshop::MethodRequest;
using workshop::within_tolerance;
using workshop::work_error_centiarcsec;

namespace {

DividingHead with_dial(const char* name, uint64_t marks, uint64_t lines) {
  DividingHead head = *find_head(name);
  head.dial_marks = marks;
  head.dial_lines = lines == 0 ? std::nullopt : std::optional<uint64_t>(lines);
  return head;
}

TEST(Dial, SevenOnTheRotaryTable) {
  const DividingHead table = *find_head("rotary90");
  EXPECT_EQ(table.dial_marks, 240u);
  EXPECT_EQ(table.dial_lines, 6u);
  const auto plan = dial_indexing(7, 90, 1, table, EXACT_ONLY);
  ASSERT_TRUE(plan);
  // 90/7 = 12 6/7 turns; 6/7 of a turn is 3 degrees 25 minutes 42.86
  // seconds on a dial of 4 degrees a turn, read at 3d25m40s: mark 205 (a
  // minute a mark), vernier line 4 (10 seconds a line).
  const DialReading first = dial_reading(*plan, 7, 90, 1);
  EXPECT_EQ(first.turns, 12u);
  EXPECT_EQ(first.mark, 205u);
  EXPECT_EQ(first.line, 4u);
  // Step 2 at 25 5/7 turns: from 12 turns and 205/4, 12 more and on to
  // 171/3 (2d51m30s, 25 turns and 1713 readings of 1440 from the start).
  const DialReading second = dial_reading(*plan, 7, 90, 2);
  EXPECT_EQ(second.turns, 12u);
  EXPECT_EQ(second.mark, 171u);
  EXPECT_EQ(second.line, 3u);
  // The largest error is 3/7 of a reading of 10 seconds: 4.29 seconds at
  // the work, within 5 at every step.
  EXPECT_EQ(work_error_centiarcsec(plan->error, 90), 429u);
  EXPECT_TRUE(oracle_dial_steps_hold(*plan, 7, 90));
  // Within 5 seconds it serves; within 4 it does not.
  EXPECT_TRUE(dial_indexing(7, 90, 1, table, ArcSeconds{5, 1}));
  EXPECT_FALSE(dial_indexing(7, 90, 1, table, ArcSeconds{4, 1}));
  // 6 divisions are 15 whole turns, exact.
  const auto six = dial_indexing(6, 90, 1, table, EXACT_ONLY);
  ASSERT_TRUE(six);
  EXPECT_EQ(six->error.num, 0u);
  EXPECT_EQ(dial_reading(*six, 6, 90, 3).turns, 15u);
  EXPECT_EQ(dial_reading(*six, 6, 90, 3).place, 0u);
}

TEST(Dial, AgreesWithTheOracleOnSeveralHeadsAndDials) {
  const std::vector<DividingHead> heads = {*find_head("rotary90"), with_dial("bs", 100, 0),
                                           with_dial("bs", 50, 10), with_dial("rotary90", 360, 0),
                                           with_dial("cincinnati", 7, 3)};
  const ArcSeconds tolerances[] = {EXACT_ONLY, ArcSeconds{5, 1}, ArcSeconds{1205, 10}};
  int plans = 0;
  for (const DividingHead& head : heads) {
    for (uint64_t n = 2; n <= 700; ++n) {
      for (uint64_t laps : {uint64_t{1}, uint64_t{3}, uint64_t{7}}) {
        if (laps > 1 && n % 5 != 0 && n % 11 != 0) continue;  // a sample of the laps
        for (const ArcSeconds& t : tolerances) {
          const auto plan = dial_indexing(n, head.ratio, laps, head, t);
          const bool served = oracle_dial_serves(n, head.ratio, laps, head, t);
          ASSERT_EQ(plan.has_value(), served)
              << head.name << " " << *head.dial_marks << "/" << head.dial_lines.value_or(0) << " N "
              << n << " laps " << laps << " tolerance " << t.num << "/" << t.den;
          if (!plan) continue;
          ++plans;
          ASSERT_TRUE(oracle_dial_steps_hold(*plan, n, head.ratio))
              << head.name << " " << *head.dial_marks << " N " << n << " laps " << laps;
        }
      }
    }
  }
  EXPECT_GT(plans, 5000);
}

TEST(Dial, TheStepsOfAnAngle) {
  const DividingHead table = *find_head("rotary90");
  // 37.5 degrees: 48 positions in 5 laps; 7d20m15s: 51840/... positions.
  for (const auto& [num, den] : std::vector<std::pair<uint64_t, uint64_t>>{
           {135000, 1}, {26415, 1}, {1234567, 10}, {5, 1}, {1295999, 1}}) {
    const AngleStep step = *angle_step(num, den);
    SCOPED_TRACE(std::to_string(num) + "/" + std::to_string(den));
    const auto plan = dial_indexing(step.positions, 90, step.laps, table, EXACT_ONLY);
    ASSERT_EQ(plan.has_value(),
              oracle_dial_serves(step.positions, 90, step.laps, table, EXACT_ONLY));
    if (plan) {
      EXPECT_TRUE(oracle_dial_steps_hold(*plan, step.positions, 90));
    }
  }
  // An angle of 5 seconds is less than a reading of 10: no plan.
  const AngleStep tiny = *angle_step(5, 1);
  EXPECT_FALSE(dial_indexing(tiny.positions, 90, tiny.laps, table, EXACT_ONLY));
}

TEST(Dial, RanksAfterTheExactUndrilledMethodsAndBeforeTheDrilled) {
  // bs with a dial of 100: 701 has no exact undrilled method; the dial
  // comes first, before the drilled plates.
  const DividingHead head = with_dial("bs", 100, 0);
  MethodRequest r{
      {701, 40, drill_spacing(150, 3, 1), EXACT_ONLY, workshop::head_circles(head)}, head, 1, {}};
  MethodPlans plans = make_method_plans(r);
  ASSERT_TRUE(plans.chosen);
  std::vector<Method> methods;
  for (const MethodOption& o : plans.options) methods.push_back(o.method);
  ASSERT_FALSE(methods.empty());
  EXPECT_EQ(methods.front(), Method::DIAL);
  for (size_t i = 1; i < methods.size(); ++i) {
    EXPECT_TRUE(methods[i] == Method::PLATE || methods[i] == Method::VERNIER);
  }
  // 360: simple indexing first, the dial after it.
  r.request.divisions = 360;
  plans = make_method_plans(r);
  ASSERT_TRUE(plans.chosen);
  EXPECT_EQ(plans.chosen->method, Method::SIMPLE);
  bool dial_offered = false;
  for (const MethodOption& o : plans.options)
    dial_offered = dial_offered || o.method == Method::DIAL;
  EXPECT_TRUE(dial_offered);
  // Forced.
  r.forced = Method::DIAL;
  plans = make_method_plans(r);
  ASSERT_TRUE(plans.chosen);
  EXPECT_EQ(plans.chosen->method, Method::DIAL);
  // A head without a dial has none to offer.
  r.head = *find_head("bs");
  EXPECT_FALSE(make_method_plans(r).chosen);
}

TEST(Dial, TheProofRefusesWrongPlans) {
  const DividingHead table = *find_head("rotary90");
  const DialPlan good = *dial_indexing(61, 90, 1, table, EXACT_ONLY);
  EXPECT_TRUE(dial_plan_holds(good, 61, 90, table, EXACT_ONLY));
  DialPlan smaller = good;
  smaller.error.num -= 1;  // an error stated less than it is
  EXPECT_FALSE(dial_plan_holds(smaller, 61, 90, table, EXACT_ONLY));
  DialPlan larger = good;
  larger.error = {1, 1440};  // a whole reading
  EXPECT_FALSE(dial_plan_holds(larger, 61, 90, table, EXACT_ONLY));
  DialPlan other_dial = good;
  other_dial.lines = 5;
  EXPECT_FALSE(dial_plan_holds(other_dial, 61, 90, table, EXACT_ONLY));
  DialPlan laps = good;
  laps.laps = 61;
  EXPECT_FALSE(dial_plan_holds(laps, 61, 90, table, EXACT_ONLY));
  EXPECT_FALSE(dial_plan_holds(good, 61, 90, table, ArcSeconds{4, 1}));
  // A step below a reading: 200000 divisions of 129600 readings.
  EXPECT_FALSE(dial_indexing(200000, 90, 1, table, EXACT_ONLY));
  // Too many steps to walk: the step that attains the error is checked.
  const uint64_t big = 100003;
  const DividingHead fine = with_dial("rotary90", 10000, 100);
  const auto plan = dial_indexing(big * 11, 90, 1, fine, EXACT_ONLY);
  ASSERT_TRUE(plan);
  EXPECT_EQ(gcd_u64(plan->error.num, plan->error.den), 1u);
  DialPlan wrong = *plan;
  wrong.error.num += 1;
  EXPECT_FALSE(dial_plan_holds(wrong, big * 11, 90, fine, EXACT_ONLY));
}

}  // namespace

namespace {

TEST(Count, AMethodNeedReachOnlyTheFirstSteps) {
  // 127 on bs within 5": compound indexing's step error adds up beyond 5"
  // over 127 steps, not over the first 10, and says so.
  const DividingHead bs = *find_head("bs");
  MethodRequest r{{127, 40, drill_spacing(150, 3, 1), ArcSeconds{5, 1}, workshop::head_circles(bs)},
                  bs,
                  1,
                  Method::COMPOUND,
                  false};
  EXPECT_FALSE(make_method_plans(r).chosen);
  r.count = 10;
  const MethodPlans ten = make_method_plans(r);
  ASSERT_TRUE(ten.chosen);
  EXPECT_FALSE(ten.chosen->whole_turn);
  const workshop::CompoundPlan& c = ten.chosen->compound;
  // Its error is 10 steps' and holds so; as the whole turn's it does not.
  EXPECT_TRUE(workshop::compound_plan_holds(c, 127, 40, bs.plates, ArcSeconds{5, 1}, 10));
  EXPECT_FALSE(workshop::compound_plan_holds(c, 127, 40, bs.plates, ArcSeconds{5, 1}, 0));
  EXPECT_TRUE(within_tolerance(c.error, 40, ArcSeconds{5, 1}));
  // Within 60" the same plan serves the whole turn.
  r.request.tolerance = ArcSeconds{60, 1};
  const MethodPlans wide = make_method_plans(r);
  ASSERT_TRUE(wide.chosen);
  EXPECT_TRUE(wide.chosen->whole_turn);

  // The dial: the first K steps' own largest error, walked, for each K of
  // 61 on the rotary table, against the places' offsets d*k*R*U mod N
  // worked out here.
  const DividingHead table = *find_head("rotary90");
  for (uint64_t k = 1; k <= 61; ++k) {
    const auto plan = dial_indexing(61, 90, 1, table, EXACT_ONLY, k == 61 ? 0 : k);
    ASSERT_TRUE(plan);
    uint64_t farthest = 0;  // in 1/61 of a reading
    for (uint64_t d = 1; d <= k; ++d) {
      const uint64_t r61 = d * 129600 % 61;
      farthest = std::max(farthest, std::min(r61, 61 - r61));
    }
    // farthest/61 of a reading of 1/1440 turn.
    EXPECT_EQ(plan->error.num * 61 * 1440, farthest * plan->error.den) << k;
    EXPECT_TRUE(dial_plan_holds(*plan, 61, 90, table, EXACT_ONLY));
  }
}

}  // namespace
