// The crank's steps on a dividing head: positions and whole turns.
#include "workshop/crank_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CrankSteps, PositionsOfTheCrank) {
  struct Case {
    // Each step is turns whole crank turns plus step/positions of a turn, in lowest terms: for 24
    // and 90, 3 turns and 18/24, so step 3 of 4 positions.
    uint64_t n, r, positions, turns, step;
  };
  const Case cases[] = {
      {360, 1, 360, 0, 1},                                              // plates on the spindle
      {360, 40, 9, 0, 1},                                               // 40/360 = 1/9 turn
      {21600, 40, 540, 0, 1}, {127, 40, 127, 0, 40}, {7, 40, 7, 5, 5},  // 40/7 = 5 5/7 turns
      {40, 40, 1, 1, 0},                                                // whole turns only
      {20, 40, 1, 2, 0},      {24, 90, 4, 3, 3},                        // 90/24 = 3 3/4
  };
  for (const Case& c : cases) {
    const workshop::CrankSteps s = workshop::crank_steps(c.n, c.r);
    EXPECT_EQ(s.positions, c.positions) << c.n << " " << c.r;
    EXPECT_EQ(s.turns_per_step, c.turns) << c.n << " " << c.r;
    EXPECT_EQ(s.step_position, c.step) << c.n << " " << c.r;
  }
}

TEST(CrankSteps, EveryPositionOnceAndTheTurnsAddUp) {
  for (uint64_t n : {2u, 7u, 12u, 127u, 360u, 1000u}) {
    for (uint64_t r : {1u, 5u, 40u, 60u, 72u, 90u, 120u, 360u}) {
      const workshop::CrankSteps s = workshop::crank_steps(n, r);
      std::vector<int> seen(s.positions, 0);
      uint64_t turns = 0;
      for (uint64_t d = 0; d <= n; ++d) {
        // Only the first s.positions divisions count, because later ones go round the same
        // positions again: 12 divisions at ratio 40 use 3 positions, four times over.
        if (d < s.positions) ++seen[division_position(s, d)];
        // A step that carries past position 0 takes one turn more: with 7 and 40, division 1 is 5
        // turns to position 5, division 2 is 6 turns to position 3.
        turns += turns_from_previous(s, d);
        // Whole turns and the position left make up d*R/N crank turns.
        EXPECT_EQ((turns * s.positions + division_position(s, d)) * n, d * r * s.positions);
      }
      for (int k : seen) EXPECT_EQ(k, 1);
      EXPECT_EQ(turns, r);  // N divisions are one turn of the work
      EXPECT_EQ(division_position(s, n), 0u);
    }
  }
}

}  // namespace

TEST(CrankSteps, CrankTurnsAddUpToTheRatioOverAFullTurn) {
  struct Head {
    uint64_t divisions, ratio;
  };
  for (Head h : {Head{360, 40}, Head{127, 40}, Head{7, 90}, Head{40, 40}, Head{21600, 120},
                 Head{4294967295u, 360}}) {
    const uint64_t step = h.divisions > 100000 ? 99991 : 1;  // a sample of the largest
    uint64_t total = 0;
    for (uint64_t d = 1; d <= h.divisions; d += step) {
      const uint64_t t = turns_from_previous(workshop::crank_steps(h.divisions, h.ratio), d);
      // A step is the ratio over the divisions rounded down or up: 90/7 gives 12 or 13, and six
      // 13s and one 12 make 90.
      EXPECT_TRUE(t == h.ratio / h.divisions || t == (h.ratio + h.divisions - 1) / h.divisions)
          << h.divisions << " " << h.ratio << " division " << d;
      total += t;
    }
    // A sampled run skips divisions, so its total is not a full turn's.
    if (step == 1) {
      EXPECT_EQ(total, h.ratio) << h.divisions;
    }
    // Division 0 has no step before it, even where every other step takes whole turns.
    EXPECT_EQ(turns_from_previous(workshop::crank_steps(h.divisions, h.ratio), 0), 0u);
  }
}
