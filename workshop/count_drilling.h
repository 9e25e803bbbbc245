// A drilled plan held to the first K steps (plan --count K): the holes
// those steps use and no others, so that a plate is drilled for the work
// asked for and not for the whole turn. On one plate of M holes they are
// the holes the pin stands in at divisions 0 to K; on two plates the
// pairs the rows of steps 0 to K name (plan_rows.h), the same pairs the
// steps give, so that the holes drilled are exactly the holes the steps
// use. Division 0 is among them: the pin stands in its hole at the start.
//
// The plan's other counts follow: its holes to drill, each plate's
// drilled holes and nearest two, and the nearest two as a fraction of a
// turn, which is what ranks the drilled plans and what the plan says.
#ifndef WORKSHOP_COUNT_DRILLING_H_
#define WORKSHOP_COUNT_DRILLING_H_

#include <cstdint>
#include <vector>

#include "workshop/crank_steps.h"
#include "workshop/index_circles.h"
#include "workshop/plan_search.h"

namespace workshop {

// The holes of a plate of plate_holes that simple indexing x stands in at
// divisions 0 to count, ascending, each once.
std::vector<uint64_t> one_plate_count_holes(const SimpleIndexing& x, uint64_t count);

// The least gap between neighbouring holes of holes (ascending, below
// plate_holes), going round; 0 for fewer than two.
uint64_t holes_least_gap(const std::vector<uint64_t>& holes, uint64_t plate_holes);

// The option held to the first count steps (1 to N - 1) of laps divisions
// each (step i at row i*laps mod N; a single plate's indexing already
// steps so): option.count and its hole lists set, its counts made theirs.
// A SINGLE_PLATE or TWO_PLATE option; any other is returned as it is.
PlanOption limit_to_count(const PlanOption& option, const CrankSteps& steps, uint64_t laps,
                          uint64_t count);

}  // namespace workshop

#endif  // WORKSHOP_COUNT_DRILLING_H_
