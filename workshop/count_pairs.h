// The pairs of plates for the first K steps only (plan --count K): two
// plates that serve those steps, drilled with only the holes the steps use
// (count_drilling.h), although their holes for a whole turn could not all
// be drilled on the pitch circle. The whole turn's search (plan_search.h)
// never offers such a pair; this one looks for them.
//
// Exactly, the first step's position p/M of a turn has the whole turn's
// denominator M (the work turns k/N a step with gcd(k, N) = 1), so a
// lattice of L multiples lands on it exactly when M divides L, and then on
// every position of the turn. Within a tolerance (--tolerance) any lattice
// may serve: each step takes its nearest multiple, the rule's pair of it,
// as a whole turn's plan of nearest pairs does (plate_lattice.h), and the
// pair of plates serves when every step's error, exactly, is within the
// tolerance; the plan states the largest of those steps' errors. The pairs
// of plates visited are those of the whole turn's search, 2 to
// plate_holes_limit() holes each, in both orders and under both labelling
// rules: the steps of one order are not the mirror of the other's, as the
// crank goes one way only. Each pair's steps are walked the rows the plan
// will name, stopping once their holes are more than the best found or a
// step's error is beyond the tolerance, and a pair whose holes for the
// steps are drillable with the pitch circle's least gaps is kept when
// better_option() prefers it.
#ifndef WORKSHOP_COUNT_PAIRS_H_
#define WORKSHOP_COUNT_PAIRS_H_

#include <cstdint>
#include <optional>

#include "workshop/crank_steps.h"
#include "workshop/plan_search.h"

namespace workshop {

// The two-plate plan with the fewest holes for the first count steps (1 to
// N) of laps divisions each, exact or within the request's tolerance, held
// to them (limit_to_count()), its holes drillable on the request's pitch
// circle; empty when no pair of plates serves them.
std::optional<PlanOption> count_pair_plan(const PlanRequest& request, const CrankSteps& steps,
                                          uint64_t laps, uint64_t count);

}  // namespace workshop

#endif  // WORKSHOP_COUNT_PAIRS_H_
