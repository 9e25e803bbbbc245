// The workshop planner's search within a tolerance on one pair of plates
// (plan_search.h): the plan with the fewest holes its walks find when any
// pair of holes in line within the tolerance may serve a position
// (tolerance_drilling.h), after the nearest pairs' plan of the exact search
// (exact_pairs.h); and the budget of steps that the walks of one request
// share, counted on every worker.
//
// For the search's own files only: nothing here is the planner's interface.
#ifndef WORKSHOP_WITHIN_PAIRS_H_
#define WORKSHOP_WITHIN_PAIRS_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "workshop/exact_pairs.h"
#include "workshop/plate_pairs.h"
#include "workshop/tolerance_drilling.h"

namespace workshop {

class WithinPairs {
 public:
  WithinPairs(PlatePairs& pairs, const ExactPairs& exact)
      : pairs_(pairs), exact_(exact), within_scratch_(pairs.pool().workers()) {}

  // Whether the walks within a tolerance may go on: their steps so far, on
  // every worker, are within WITHIN_STEP_BUDGET.
  bool walks_allowed() const;

  struct WithinWork {
    bool nearest = true;  // whether to offer the nearest pairs' plans too
    bool walks = true;    // whether the walks may go on (walks_allowed())
    unsigned worker = 0;
  };

  // The plan with the fewest holes found on these plates when any pair
  // within tolerance t (crank turns) may serve, with the given gaps, within
  // max_holes, on the given worker. Rule (c), the nearest pairs under either labelling, comes
  // first, by the drilling of exact plans with its closed forms and bounds,
  // as a plan of nearest pairs; then the walks of tolerance_drilling.h from
  // the smallest hole of either plate (rules (a) and (b)) and from the
  // nearest pair, with pairs kept, reused and dropped, each skipped when its
  // lower bound is beyond the limit: a pair of holes serves at most
  // floor(2tM) + 1 positions, so the walk names at least ceil(M / that)
  // distinct pairs. Where the windows are narrower than one multiple
  // (2tL < 1) each position has its nearest multiple alone, and the walks
  // would drill rule (c)'s holes again. The walks of one request take at
  // most WITHIN_STEP_BUDGET steps in all (plan_search.h), as far as the
  // caller sees (walks_allowed()); the pairs of plates after that get rule
  // (c)'s count.
  std::optional<PlanOption> within(PlateLattice& l, Fraction t, Fraction error, uint64_t letter_gap,
                                   uint64_t number_gap, uint64_t max_holes, WithinWork work);

  // The plan of a walk's holes: its rows' largest error, and the lattice's
  // as the tolerance it needs.
  std::optional<PlanOption> within_option(const PlateLattice& l, Fraction t, Fraction lattice_error,
                                          const FewestWithin& w) const;

  // The same with the pitch circle's own least gaps.
  std::optional<PlanOption> within_drillable(PlateLattice& l, Fraction t, Fraction error,
                                             uint64_t max_holes, WithinWork work);

 private:
  PlatePairs& pairs_;
  const ExactPairs& exact_;
  std::vector<WithinScratch> within_scratch_;  // one per worker
};

}  // namespace workshop

#endif  // WORKSHOP_WITHIN_PAIRS_H_
