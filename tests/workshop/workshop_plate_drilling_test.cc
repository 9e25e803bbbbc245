// The holes a plan drills: those found from the multiples and the closed forms against the
// oracle, the counts of the known plans, and the drill's spacing.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <vector>

#include "reference/workshop_oracle.h"
#include "workshop/plate_drilling.h"

using reference::oracle_drilling;
using reference::OracleDrilling;
using workshop::DrilledHoleLists;
using workshop::DrillingLimits;
using workshop::DrillSpacing;
using workshop::HALF_TURN;
using workshop::Labelling;
using workshop::NO_ROOM_TURN;
using workshop::NO_SECOND_HOLE;
using workshop::plate_lattice;
using workshop::PlateLattice;
using workshop::TURN_UNITS;

namespace {

// Both rules are tried because the choice changes which holes are drilled, not which positions the
// plates can reach.
constexpr Labelling RULES[] = {Labelling::FIRST_LETTER_HOLE, Labelling::FIRST_NUMBER_HOLE};
// A least gap of 1 on either plate refuses no two distinct holes, and the cap of UINT64_MAX holes
// is out of reach, so drill_holes has no ground here to refuse a plan.
constexpr DrillingLimits NO_LIMITS{1, 1, UINT64_MAX};

TEST(PlateDrilling, KnownPlansDrillTheKnownHoles) {
  struct Known {
    uint64_t A, B, M;
    Labelling rule;
    uint64_t letter, number;
  };
  // Plates 36 and 40 share a factor of 4, so their 1440 pairs fall four to each of 360 positions
  // and the rule picks one of the four. Taking the first letter hole needs 36 / 4 = 9 letters and
  // all 40 numbers; taking the first number hole needs all 36 letters and 40 / 4 = 10 numbers.
  // Plates 20 and 27 share no factor, so each of the 540 positions has one pair and every hole is
  // drilled.
  const Known known[] = {
      {36, 40, 360, Labelling::FIRST_LETTER_HOLE, 9, 40},   // as vernier's table has it
      {36, 40, 360, Labelling::FIRST_NUMBER_HOLE, 36, 10},  // 46
      {18, 40, 360, Labelling::FIRST_NUMBER_HOLE, 18, 20},  // 38
      {20, 27, 540, Labelling::FIRST_LETTER_HOLE, 20, 27},  // 47
  };
  for (const Known& k : known) {
    const auto d = drill_holes(plate_lattice(k.A, k.B), k.rule, k.M, NO_LIMITS);
    // An empty result means that a limit refused the plan, so the test must stop here before d is
    // dereferenced.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->letter, k.letter) << k.A << "/" << k.B;
    EXPECT_EQ(d->number, k.number) << k.A << "/" << k.B;
  }
}

TEST(PlateDrilling, VisitAndClosedFormsMatchTheOracle) {
  for (uint64_t A = 2; A <= 30; ++A) {
    for (uint64_t B = 2; B <= 30; ++B) {
      const PlateLattice l = plate_lattice(A, B);
      for (uint64_t M : {1u, 2u, 3u, 6u, 7u, 10u, 12u, 24u, 30u, 60u}) {
        for (Labelling rule : RULES) {
          const OracleDrilling want = oracle_drilling(A, B, M, rule);
          const auto got = drill_holes(l, rule, M, NO_LIMITS);
          ASSERT_TRUE(got);
          ASSERT_EQ(got->letter, want.letter.size()) << A << "/" << B << " M=" << M;
          ASSERT_EQ(got->number, want.number.size()) << A << "/" << B << " M=" << M;
          const DrilledHoleLists lists = drilled_hole_lists(l, rule, M);
          // Sets compare which holes are listed, whatever their order; the counts are checked
          // above through drill_holes.
          EXPECT_EQ(std::set<uint64_t>(lists.letter.begin(), lists.letter.end()), want.letter);
          EXPECT_EQ(std::set<uint64_t>(lists.number.begin(), lists.number.end()), want.number);
          // With at least as many positions as multiples, every multiple is used and the count no
          // longer depends on M, which is why this form takes no M. Plates 2 and 3 have 6
          // multiples, so M = 7 comes here.
          if (l.multiples <= M) {
            EXPECT_EQ(hole_count_full_lattice(l, rule), want.holes()) << A << "/" << B;
          }
          // When M divides the multiples, every position falls exactly on one and nothing is
          // rounded. M = 6 on plates 2 and 3 meets both conditions, so both forms must give the
          // same count.
          if (l.multiples % M == 0) {
            EXPECT_EQ(hole_count_exact(l, rule, M), want.holes()) << A << "/" << B << " M=" << M;
          }
        }
      }
    }
  }
}

// Larger plates against the oracle, position by position: plates sharing a
// factor g, with gcd(g, M) = 1 and above, M odd and even (halfway ties),
// just below L, and the drilled holes' limits at their edges.
TEST(PlateDrilling, HolesOfLargerPlatesMatchTheOracle) {
  // The fixed seed gives the same cases on every run, so a failure can be repeated.
  std::mt19937_64 random(20261231);
  // Six of these have M = L - 1, such as 2519 against 2520 for 120/126. L and L - 1 share no
  // factor, so every position but 0 falls between two multiples and has to be rounded.
  std::vector<std::array<uint64_t, 3>> cases = {
      {94, 192, 4001}, {120, 126, 2519}, {96, 160, 479}, {210, 231, 2310 - 1},
      {64, 216, 1727}, {250, 300, 1499}, {2, 1000, 999}, {1000, 999, 2000}};
  // Multiplying both plates by g guarantees a common factor, though the greatest may be larger: g
  // = 6 with 4 and 10 gives 24/60, which share 12. M runs from 1 to L + 10, here 130, so it can
  // also pass L; the cap of 5000 bounds the positions to check.
  for (int i = 0; i < 40; ++i) {
    const uint64_t g = 1 + random() % 12;
    const uint64_t A = g * (1 + random() % 40), B = g * (1 + random() % 40);
    const uint64_t L = plate_lattice(A, B).multiples;
    cases.push_back({A, B, 1 + random() % std::min<uint64_t>(L + 10, 5000)});
  }
  for (const auto& [A, B, M] : cases) {
    const PlateLattice l = plate_lattice(A, B);
    for (Labelling rule : RULES) {
      const OracleDrilling want = oracle_drilling(A, B, M, rule);
      const DrilledHoleLists lists = drilled_hole_lists(l, rule, M);
      ASSERT_EQ(std::set<uint64_t>(lists.letter.begin(), lists.letter.end()), want.letter)
          << A << "/" << B << " M=" << M;
      ASSERT_EQ(std::set<uint64_t>(lists.number.begin(), lists.number.end()), want.number)
          << A << "/" << B << " M=" << M;
      const uint64_t holes = want.holes();
      // The cap on holes is inclusive: exactly the oracle's count is allowed and one fewer is
      // refused.
      EXPECT_TRUE(drill_holes(l, rule, M, {1, 1, holes}));
      EXPECT_FALSE(drill_holes(l, rule, M, {1, 1, holes - 1})) << A << "/" << B << " M=" << M;
    }
  }
}

TEST(PlateDrilling, ClosedFormForLargerExactPlans) {
  const uint64_t plates[][3] = {{64, 216, 27},  {60, 112, 120},  {48, 90, 45},  {100, 150, 60},
                                {96, 160, 480}, {120, 126, 252}, {72, 200, 900}};
  for (const auto& p : plates) {
    const PlateLattice l = plate_lattice(p[0], p[1]);
    // hole_count_exact is checked only where M divides the multiples: 64/216 has 1728, which is 64
    // times 27.
    ASSERT_EQ(l.multiples % p[2], 0u);
    for (Labelling rule : RULES) {
      const auto d = drill_holes(l, rule, p[2], NO_LIMITS);
      ASSERT_TRUE(d);
      EXPECT_EQ(hole_count_exact(l, rule, p[2]), d->letter + d->number) << p[0] << "/" << p[1];
    }
  }
}

TEST(PlateDrilling, LimitsEndTheVisit) {
  const PlateLattice l = plate_lattice(36, 40);
  const Labelling rule = Labelling::FIRST_LETTER_HOLE;
  // This plan drills 9 letter and 40 number holes, so 49 is the smallest cap that lets it through.
  EXPECT_TRUE(drill_holes(l, rule, 360, {1, 1, 49}));
  EXPECT_FALSE(drill_holes(l, rule, 360, {1, 1, 48}));
  // Letter holes A to I are neighbours: a gap of two is too close.
  EXPECT_FALSE(drill_holes(l, rule, 360, {2, 1, 100}));
  // With 9 positions the letter plate has one hole, so any gap will do.
  const auto one =
      drill_holes(plate_lattice(3, 9), Labelling::FIRST_LETTER_HOLE, 9, {NO_SECOND_HOLE, 1, 100});
  ASSERT_TRUE(one);
  // The lone letter hole has no neighbour and reports a gap of 0, while all nine number holes are
  // drilled and have a gap of 1.
  EXPECT_EQ(one->letter_gap + one->number_gap, 1u);
}

TEST(PlateDrilling, LeastGapsAreTheDrilledHolesOwn) {
  for (uint64_t A = 2; A <= 20; ++A) {
    for (uint64_t B = 2; B <= 20; ++B) {
      for (uint64_t M : {5u, 8u, 36u}) {
        for (Labelling rule : RULES) {
          const PlateLattice l = plate_lattice(A, B);
          const auto d = drill_holes(l, rule, M, NO_LIMITS);
          const DrilledHoleLists lists = drilled_hole_lists(l, rule, M);
          // Works out the least gap straight from the listed holes, which must be in ascending
          // order or the unsigned differences would wrap.
          const auto least = [](const std::vector<uint64_t>& h, uint64_t n) -> uint64_t {
            if (h.size() < 2) return 0;
            // The circle closes, so the step from the last hole round to the first counts too.
            // Holes 1, 5 and 9 of 10 are 4 apart, but 1 + 10 - 9 = 2 is the least.
            uint64_t g = h.front() + n - h.back();
            for (size_t i = 1; i < h.size(); ++i) g = std::min(g, h[i] - h[i - 1]);
            return g;
          };
          ASSERT_TRUE(d);
          EXPECT_EQ(d->letter_gap, least(lists.letter, A));
          EXPECT_EQ(d->number_gap, least(lists.number, B));
          // A gap one wider than the least refuses the plan, the least allows it.
          if (d->letter_gap != 0) {
            // Plates with a gap of 0 are left out because a lone hole satisfies any least gap, so
            // asking for one more would not refuse the plan.
            EXPECT_FALSE(drill_holes(l, rule, M, {d->letter_gap + 1, 1, UINT64_MAX}));
            EXPECT_TRUE(drill_holes(l, rule, M, {d->letter_gap, 1, UINT64_MAX}));
          }
        }
      }
    }
  }
}

TEST(DrillSpacing, LeastGapIsTheLeastAngleRoundedUpToAHole) {
  // A tenth of a turn is no whole number of units: TENTH is a hair under
  // it, TENTH + 1 a hair over, and the gap follows the hair.
  const uint64_t TENTH = TURN_UNITS / 10;
  // The gap is least_turn times plate_holes in whole turns, rounded up and at least 1. TENTH + 1
  // on 11 holes is just over 1.1, so 2. Two holes are never more than half the circle apart, so a
  // larger gap leaves NO_SECOND_HOLE: HALF_TURN on 3 holes needs 1.5, rounded up to 2, but two
  // steps one way are only one step the other.
  struct Case {
    uint64_t least_turn, plate_holes, gap;
  } cases[] = {
      {TENTH, 10, 1},
      {TENTH + 1, 10, 2},
      {TENTH, 20, 2},
      {TENTH + 1, 20, 3},
      {TENTH + 1, 11, 2},
      {TENTH + 1, 3, 1},
      {TENTH + 1, 2, 1},
      {TENTH + 1, 1, NO_SECOND_HOLE},
      {HALF_TURN, 2, 1},  // W + X = D: opposite holes only
      {HALF_TURN, 4, 2},
      {HALF_TURN, 3, NO_SECOND_HOLE},
      {NO_ROOM_TURN, 2, NO_SECOND_HOLE},
      {TURN_UNITS / 4 + 1, 4, 2},
      {TURN_UNITS / 3 + 1, 3, NO_SECOND_HOLE},
      {0, 5, 1},
      {1, 4294967295, 1},
      {HALF_TURN, 4294967294, 2147483647},
  };
  for (const Case& c : cases) {
    const DrillSpacing s(c.least_turn, 0, 0, 0);
    EXPECT_EQ(least_drillable_gap(s, c.plate_holes), c.gap) << c.least_turn << " " << c.plate_holes;
  }
  // Capacity rounds down where the gap rounds up: a hair over a tenth of a turn fits 9 holes, a
  // hair under fits 10. One hole fits even when there is no room for a second.
  EXPECT_EQ(circle_capacity(DrillSpacing(TENTH + 1, 0, 0, 0)), 9u);
  EXPECT_EQ(circle_capacity(DrillSpacing(TENTH, 0, 0, 0)), 10u);
  EXPECT_EQ(circle_capacity(DrillSpacing(HALF_TURN, 0, 0, 0)), 2u);
  EXPECT_EQ(circle_capacity(DrillSpacing(NO_ROOM_TURN, 0, 0, 0)), 1u);
  // A least angle of 0 sets no bound, which is reported as UINT64_MAX.
  EXPECT_EQ(circle_capacity(DrillSpacing(0, 0, 0, 0)), UINT64_MAX);
}

}  // namespace
