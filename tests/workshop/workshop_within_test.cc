// Plans within a tolerance: the rows the drilled holes give, and the holes
// the planner drills on a pair of plates, held to the brute-force oracle
// (within_oracle.h) and to the true fewest by exhaustive search.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "plates/units/drill_clearance.h"
#include "reference/within_oracle.h"
#include "reference/workshop_oracle.h"
#include "workshop/plan_rows.h"
#include "workshop/plan_search.h"
#include "workshop/tolerance_drilling.h"

using plates::units::drill_spacing;
using reference::oracle_drillable;
using reference::oracle_drilling;
using reference::oracle_within;
using reference::OracleDrilling;
using reference::OracleHoles;
using reference::OracleRows;
using reference::WithinCase;
using workshop::ArcSeconds;
using workshop::crank_steps;
using workshop::Fraction;
using workshop::HolePair;
using workshop::Labelling;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::PlanRequest;
using workshop::plate_lattice;
using workshop::PlateLattice;
using workshop::TwoPlates;
using workshop::WithinFloor;
using workshop::WithinRows;
using workshop::WithinScratch;
using workshop::WorkshopPlan;

namespace {

struct Case {
  uint64_t a, b, n, r;
  ArcSeconds tolerance;
  double diameter;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "A=" << c.a << " B=" << c.b << " N=" << c.n << " R=" << c.r << " S=" << c.tolerance.num
      << "/" << c.tolerance.den << " D=" << c.diameter;
}

PlanRequest request_of(const Case& c) {
  return {c.n, c.r, drill_spacing(c.diameter, 3, 1), c.tolerance, {}};
}

WithinCase oracle_case(const Case& c) {
  return {c.a, c.b,         crank_steps(c.n, c.r).positions,
          c.r, c.tolerance, drill_spacing(c.diameter, 3, 1)};
}

OracleHoles holes_of(const TwoPlates& p) {
  OracleHoles h;
  for (uint64_t x = 0; x < p.letter_holes; ++x) {
    if (p.letter_set.contains(x)) h.letter.insert(x);
  }
  for (uint64_t x = 0; x < p.number_holes; ++x) {
    if (p.number_set.contains(x)) h.number.insert(x);
  }
  return h;
}

// The plan's claims worked out again from its drilled holes alone: every
// position has a pair of them within the tolerance, the rows name the
// oracle's choice among those pairs, the error stated is the largest of
// them, the counts are the holes', and they can be drilled.
void expect_within_plan_holds(const Case& c, const PlanOption& o) {
  ASSERT_EQ(o.kind, PlanKind::TWO_PLATE);
  const WithinCase w = oracle_case(c);
  if (o.plates.within.num == 0) {
    // A plan of the nearest pairs (rule (c)), whose rows are the labelling
    // rule's: its holes and error are the oracle's of that rule.
    const OracleDrilling d = oracle_drilling(c.a, c.b, w.positions, o.plates.rule);
    EXPECT_EQ(d.holes(), o.holes_to_drill);
    EXPECT_EQ(d.letter.size(), o.plates.letter_drilled);
    EXPECT_TRUE(oracle_within(d.worst_num, d.worst_den, c.r, c.tolerance));
    EXPECT_EQ(static_cast<unsigned __int128>(o.error.num) * d.worst_den,
              static_cast<unsigned __int128>(d.worst_num) * o.error.den);
    return;
  }
  const OracleHoles holes = holes_of(o.plates);
  EXPECT_EQ(holes.letter.size(), o.plates.letter_drilled);
  EXPECT_EQ(holes.number.size(), o.plates.number_drilled);
  EXPECT_EQ(holes.holes(), o.holes_to_drill);
  EXPECT_TRUE(oracle_holes_drillable(w, holes));
  const std::optional<OracleRows> rows = oracle_rows_within(w, holes);
  ASSERT_TRUE(rows) << "a position has no pair of drilled holes within the tolerance";
  EXPECT_EQ(static_cast<unsigned __int128>(o.error.num) * rows->worst_den,
            static_cast<unsigned __int128>(rows->worst_num) * o.error.den);
  const WithinRows chooser(plate_lattice(c.a, c.b), w.positions, o.plates.within,
                           o.plates.letter_set, o.plates.number_set);
  for (uint64_t p = 0; p < w.positions; ++p) {
    const std::optional<HolePair> pair = chooser.pair_at(p);
    ASSERT_TRUE(pair) << "position " << p;
    EXPECT_EQ(*pair, (HolePair{rows->pairs[p].first, rows->pairs[p].second})) << "position " << p;
  }
}

// What the simple rules drill on the plates, where their holes can be
// drilled: (a) the smallest letter hole, (b) the smallest number hole, and
// (c) the nearest pair under either labelling.
std::vector<uint64_t> rule_counts(const Case& c) {
  const WithinCase w = oracle_case(c);
  std::vector<uint64_t> counts;
  for (bool letter_first : {true, false}) {
    if (auto h = oracle_rule_holes(w, letter_first); h && oracle_holes_drillable(w, *h)) {
      counts.push_back(h->holes());
    }
  }
  for (Labelling rule : {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE}) {
    const OracleDrilling d = oracle_drilling(c.a, c.b, w.positions, rule);
    if (oracle_within(d.worst_num, d.worst_den, c.r, c.tolerance) &&
        oracle_drillable(d.letter, c.a, w.spacing) && oracle_drillable(d.number, c.b, w.spacing)) {
      counts.push_back(d.holes());
    }
  }
  return counts;
}

// Small cases on a 40:1 head: plates up to 40 holes, M from 13 to 59, each
// tolerance 3, 6 or 12 times the largest error of the plates' nearest
// pairs (in seconds of arc at the work, to two decimals), on a pitch circle
// of 400 mm; and the same on 40 mm, where the drill's spacing binds. The
// cases are those the exhaustive search settles in a fraction of a second.
struct SmallCase {
  uint64_t a, b, n;
  ArcSeconds tolerance;
  double diameter;
};
const SmallCase SMALL_CASES[] = {
    {7, 9, 13, {38571, 100}, 400},   {7, 9, 13, {77142, 100}, 400},
    {7, 9, 13, {154285, 100}, 400},  {7, 9, 19, {38571, 100}, 400},
    {7, 9, 19, {77142, 100}, 400},   {7, 9, 19, {154285, 100}, 400},
    {7, 9, 31, {38571, 100}, 400},   {7, 9, 31, {77142, 100}, 400},
    {7, 9, 31, {154285, 100}, 400},  {7, 9, 47, {38571, 100}, 400},
    {7, 9, 47, {77142, 100}, 400},   {7, 9, 47, {154285, 100}, 400},
    {7, 9, 59, {38571, 100}, 400},   {7, 9, 59, {77142, 100}, 400},
    {7, 9, 59, {154285, 100}, 400},  {8, 15, 13, {20250, 100}, 400},
    {8, 15, 13, {40500, 100}, 400},  {8, 15, 13, {81000, 100}, 400},
    {8, 15, 19, {20250, 100}, 400},  {8, 15, 19, {40500, 100}, 400},
    {8, 15, 19, {81000, 100}, 400},  {8, 15, 31, {20250, 100}, 400},
    {8, 15, 31, {40500, 100}, 400},  {8, 15, 31, {81000, 100}, 400},
    {8, 15, 47, {20250, 100}, 400},  {8, 15, 47, {40500, 100}, 400},
    {8, 15, 47, {81000, 100}, 400},  {8, 15, 59, {20250, 100}, 400},
    {8, 15, 59, {40500, 100}, 400},  {8, 15, 59, {81000, 100}, 400},
    {12, 17, 13, {11911, 100}, 400}, {12, 17, 13, {23823, 100}, 400},
    {12, 17, 13, {47647, 100}, 400}, {12, 17, 19, {11911, 100}, 400},
    {12, 17, 19, {23823, 100}, 400}, {12, 17, 19, {47647, 100}, 400},
    {12, 17, 31, {11911, 100}, 400}, {12, 17, 31, {23823, 100}, 400},
    {12, 17, 31, {47647, 100}, 400}, {12, 17, 47, {11911, 100}, 400},
    {12, 17, 47, {23823, 100}, 400}, {12, 17, 47, {47647, 100}, 400},
    {12, 17, 59, {11911, 100}, 400}, {12, 17, 59, {23823, 100}, 400},
    {12, 17, 59, {47647, 100}, 400}, {16, 21, 13, {7232, 100}, 400},
    {16, 21, 13, {14464, 100}, 400}, {16, 21, 13, {28928, 100}, 400},
    {16, 21, 19, {7232, 100}, 400},  {16, 21, 19, {14464, 100}, 400},
    {16, 21, 19, {28928, 100}, 400}, {16, 21, 31, {7232, 100}, 400},
    {16, 21, 31, {14464, 100}, 400}, {16, 21, 47, {7232, 100}, 400},
    {16, 21, 59, {7232, 100}, 400},  {20, 23, 13, {5282, 100}, 400},
    {20, 23, 13, {10565, 100}, 400}, {20, 23, 13, {21130, 100}, 400},
    {20, 23, 19, {5282, 100}, 400},  {20, 23, 19, {10565, 100}, 400},
    {20, 23, 19, {21130, 100}, 400}, {20, 23, 31, {5282, 100}, 400},
    {20, 23, 31, {10565, 100}, 400}, {20, 23, 31, {21130, 100}, 400},
    {20, 23, 47, {5282, 100}, 400},  {20, 23, 47, {10565, 100}, 400},
    {20, 23, 59, {5282, 100}, 400},  {18, 24, 13, {33750, 100}, 400},
    {18, 24, 13, {67500, 100}, 400}, {18, 24, 19, {33750, 100}, 400},
    {18, 24, 31, {33750, 100}, 400}, {24, 31, 13, {3266, 100}, 400},
    {24, 31, 13, {6532, 100}, 400},  {24, 31, 13, {13064, 100}, 400},
    {24, 31, 19, {3266, 100}, 400},  {24, 31, 19, {6532, 100}, 400},
    {24, 31, 31, {3266, 100}, 400},  {24, 31, 31, {6532, 100}, 400},
    {24, 31, 31, {13064, 100}, 400}, {24, 31, 47, {3266, 100}, 400},
    {24, 31, 47, {6532, 100}, 400},  {24, 31, 59, {3266, 100}, 400},
    {30, 37, 13, {2189, 100}, 400},  {30, 37, 13, {4378, 100}, 400},
    {30, 37, 13, {8756, 100}, 400},  {30, 37, 19, {2189, 100}, 400},
    {30, 37, 19, {4378, 100}, 400},  {30, 37, 31, {2189, 100}, 400},
    {30, 37, 47, {2189, 100}, 400},  {30, 37, 47, {4378, 100}, 400},
    {30, 37, 59, {2189, 100}, 400},
};

std::vector<Case> small_cases() {
  std::vector<Case> cases;
  for (const SmallCase& s : SMALL_CASES)
    cases.push_back({s.a, s.b, s.n, 40, s.tolerance, s.diameter});
  for (size_t i = 0; i < std::size(SMALL_CASES); i += 3) {
    const SmallCase& s = SMALL_CASES[i];
    cases.push_back({s.a, s.b, s.n, 40, s.tolerance, 40});
  }
  return cases;
}

TEST(WithinTolerance, TheRowsAreTheOraclesChoiceFromTheDrilledHoles) {
  for (const Case& c : small_cases()) {
    const PlanOption o = two_plate_plan(request_of(c), c.a, c.b);
    if (o.kind != PlanKind::TWO_PLATE) continue;
    SCOPED_TRACE(testing::PrintToString(c));
    expect_within_plan_holds(c, o);
  }
}

// The floor the search skips walks by is a true lower bound: however the
// holes are chosen, the letter holes have at least within_floor's count of
// residues modulo a (and the number holes modulo b), since each position's
// pairs within the tolerance, taken modulo a, must meet the letter holes.
// The least such residues by exhaustive search over the subsets of Z_a,
// from the oracle's pairs alone.
uint64_t fewest_meeting(const std::vector<uint64_t>& sets, uint64_t n) {
  uint64_t fewest = n;
  for (uint64_t mask = 1; mask < (uint64_t{1} << n); ++mask) {
    const auto size = static_cast<uint64_t>(std::popcount(mask));
    if (size >= fewest) continue;
    if (std::all_of(sets.begin(), sets.end(), [&](uint64_t s) { return (s & mask) != 0; })) {
      fewest = size;
    }
  }
  return fewest;
}

TEST(WithinTolerance, TheFloorIsNeverAboveTheResiduesEveryPlanNeeds) {
  constexpr uint64_t MODULUS_MAX = 17;  // subsets of Z_n tried one by one
  uint64_t checked = 0;
  WithinScratch scratch;
  for (const Case& c : small_cases()) {
    SCOPED_TRACE(testing::PrintToString(c));
    const PlateLattice l = plate_lattice(c.a, c.b);
    const WithinCase w = oracle_case(c);
    const Fraction t = crank_tolerance(c.tolerance, c.r);
    const WithinFloor floor = within_floor(l, w.positions, t, scratch);
    std::vector<uint64_t> letters, numbers;  // a mask of residues each position
    for (uint64_t p = 0; p < w.positions; ++p) {
      uint64_t j_mask = 0, k_mask = 0;
      for (const auto& [j, k] : oracle_pairs_within(w, p)) {
        j_mask |= uint64_t{1} << (j % l.a);
        k_mask |= uint64_t{1} << (k % l.b);
      }
      if (j_mask == 0) break;  // no plan serves this position
      letters.push_back(j_mask);
      numbers.push_back(k_mask);
    }
    if (letters.size() < w.positions) continue;
    if (l.a <= MODULUS_MAX) {
      EXPECT_LE(floor.letters, fewest_meeting(letters, l.a));
      ++checked;
    }
    if (l.b <= MODULUS_MAX) {
      EXPECT_LE(floor.numbers, fewest_meeting(numbers, l.b));
      ++checked;
    }
  }
  EXPECT_GT(checked, 50u);
}

// The planner's holes on a pair of plates are never more than a simple
// rule's and never fewer than the exhaustive search's least (that would be
// a plan that does not hold); how far above the least they are is printed.
TEST(WithinTolerance, NeverMoreHolesThanTheRulesNorFewerThanTheLeast) {
  uint64_t cases = 0, at_least = 0, gap_total = 0, gap_most = 0, rules_total = 0;
  for (const Case& c : small_cases()) {
    SCOPED_TRACE(testing::PrintToString(c));
    const PlanOption o = two_plate_plan(request_of(c), c.a, c.b);
    const std::vector<uint64_t> rules = rule_counts(c);
    const WithinCase w = oracle_case(c);
    if (o.kind != PlanKind::TWO_PLATE) {
      EXPECT_TRUE(rules.empty()) << "a rule drills " << rules.front() << " holes";
      EXPECT_FALSE(oracle_fewest_holes_within(w, c.a + c.b));
      continue;
    }
    for (uint64_t r : rules) EXPECT_LE(o.holes_to_drill, r);
    const std::optional<uint64_t> least = oracle_fewest_holes_within(w, o.holes_to_drill);
    ASSERT_TRUE(least) << "the planner's holes do not serve every position";
    ASSERT_LE(*least, o.holes_to_drill);
    const uint64_t gap = o.holes_to_drill - *least;
    ++cases;
    at_least += gap == 0;
    gap_total += gap;
    gap_most = std::max(gap_most, gap);
    if (!rules.empty()) rules_total += *std::min_element(rules.begin(), rules.end());
  }
  std::printf(
      "[ within   ] %llu pairs of plates: the planner drills the least in %llu, "
      "%llu holes above it in all (at most %llu on one pair)\n",
      static_cast<unsigned long long>(cases), static_cast<unsigned long long>(at_least),
      static_cast<unsigned long long>(gap_total), static_cast<unsigned long long>(gap_most));
  EXPECT_GT(cases, 100u);
  (void)rules_total;
}

// The example of the README: 83 divisions on a 72:1 head within 10 seconds
// of arc, plates of 83 and 108 with 19 holes, where the nearest pairs need
// 28 on other plates.
TEST(WithinTolerance, TheExample) {
  const PlanRequest q{83, 72, drill_spacing(150, 3, 1), {10, 1}, {}};
  const WorkshopPlan plan = make_workshop_plan(q);
  ASSERT_EQ(plan.chosen.kind, PlanKind::TWO_PLATE);
  EXPECT_LE(plan.chosen.holes_to_drill, 19u);
  const PlanOption o = two_plate_plan(q, 83, 108);
  ASSERT_EQ(o.kind, PlanKind::TWO_PLATE);
  EXPECT_LE(o.holes_to_drill, 19u);
  expect_within_plan_holds({83, 108, 83, 72, {10, 1}, 150}, o);
  // Today's nearest pairs on the plates chosen before.
  const Case before{84, 132, 83, 72, {10, 1}, 150};
  const std::vector<uint64_t> rules = rule_counts(before);
  ASSERT_FALSE(rules.empty());
  EXPECT_LT(plan.chosen.holes_to_drill, *std::min_element(rules.begin(), rules.end()));
}

}  // namespace
