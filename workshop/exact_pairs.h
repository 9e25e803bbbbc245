// The workshop planner's exact search on one pair of plates
// (plan_search.h): the holes a labelling rule drills when every position
// takes the pair of its nearest multiple, as an exact plan does, and a plan
// within a tolerance made of the nearest pairs: the closed forms where
// there are some (plate_drilling.h), a lower bound on the holes that
// leaves most pairs out before their holes are found, and then the holes
// themselves, within a limit of holes that could still matter.
//
// For the search's own files only: nothing here is the planner's interface.
#ifndef WORKSHOP_EXACT_PAIRS_H_
#define WORKSHOP_EXACT_PAIRS_H_

#include <cstdint>
#include <optional>

#include "workshop/plate_drilling.h"
#include "workshop/plate_lattice.h"
#include "workshop/plate_pairs.h"

namespace workshop {

class ExactPairs {
 public:
  explicit ExactPairs(const PlatePairs& pairs) : pairs_(pairs) {}

  // The drilling of the rule on these plates within max_holes, with the
  // given least gaps, or empty; the closed forms and the lower bound first,
  // which leave most pairs out before their holes are found.
  std::optional<DrilledHoles> drilling(const PlateLattice& l, Labelling rule, uint64_t letter_gap,
                                       uint64_t number_gap, uint64_t max_holes) const;

  // The holes the rule drills on these plates where a closed form gives
  // them, else the lower bound, with the pitch circle's gaps.
  uint64_t holes_floor(const PlateLattice& l, Labelling rule) const;

  // The same with the pitch circle's own least gaps.
  std::optional<DrilledHoles> drillable(const PlateLattice& l, Labelling rule,
                                        uint64_t max_holes) const;

 private:
  // nearest_residues() and nearest_floor() (plate_drilling.h) of these
  // plates, with the gcds of each plate and M from the pairs' table.
  PlateFloor residues_of(const PlateLattice& l) const;
  PlateFloor floor_of(const PlateLattice& l, Labelling rule) const;

  const PlatePairs& pairs_;
};

}  // namespace workshop

#endif  // WORKSHOP_EXACT_PAIRS_H_
