// Compound indexing: N divisions with two moves a step on two circles of one
// plate, nothing to drill and no gears.
//
// Each step the crank first turns T whole turns and x holes on circle C1,
// the plate held by its stop; then the plate, with the crank pin in it, is
// turned y holes on circle C2 of the same plate, with the crank's move or
// back: T + x/C1 +- y/C2 = k*R/N, with 1 <= x < C1, 1 <= y < C2 and
// gcd(k, N) = 1. Then the work turns k/N a step and goes round k times in N
// steps, at every division once. Both moves must be needed: a plan whose
// moves cancel, or make together a part of a turn that one of its circles
// makes alone, is simple indexing and not offered as compound.
//
// Exactly when N / gcd(N, R) divides lcm(C1, C2) for some k; otherwise
// within the tolerance. The error of a step adds up: after d steps the work
// is d times a step's error off, so a plan's largest error is N times its
// step's (the last step, back at division 0), and that is what must be
// within the tolerance; for the first K steps only (count K), K times.
//
// Preferred: the smaller largest error, then fewer laps, then fewer holes to
// count (x + y), then fewer whole turns, then the plate's move with the
// crank's, then the smaller circles, the first plate first.
#ifndef WORKSHOP_COMPOUND_INDEXING_H_
#define WORKSHOP_COMPOUND_INDEXING_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "workshop/exact_math.h"
#include "workshop/work_tolerance.h"

namespace workshop {

// The laps tried for divisions: k from 1 up to this, coprime to N.
constexpr uint64_t COMPOUND_LAPS_MAX = 10;

struct CompoundPlan {
  uint64_t turns;         // T
  uint64_t circle;        // C1, the crank's circle
  uint64_t holes;         // x
  uint64_t plate_circle;  // C2, the plate's circle
  uint64_t plate_holes;   // y
  bool plate_with;        // the plate's move is with the crank's (+), else back (-)
  uint64_t laps;          // k
  uint64_t plate;         // which plate of the head, from 0
  Fraction error;         // the largest, in crank turns; 0/1 exact
};

// The preferred plan on the given plates for N divisions on a head of ratio
// R, with k from 1 to COMPOUND_LAPS_MAX (laps = 0) or k = laps alone (the
// steps of an angle); empty when none is within the tolerance.
std::optional<CompoundPlan> compound_indexing(uint64_t divisions, uint64_t ratio,
                                              const std::vector<std::vector<uint64_t>>& plates,
                                              ArcSeconds tolerance, uint64_t laps = 0,
                                              uint64_t count = 0);

// Whether the plan's two moves are both needed: not so where together they
// make no part of a turn (they cancel) or a part that one of its circles
// makes alone (simple indexing on that circle). Such plans are not offered.
bool compound_moves_needed(const CompoundPlan& plan);

// Every plan within the tolerance, preferred first: for the tests.
std::vector<CompoundPlan> compound_plans(uint64_t divisions, uint64_t ratio,
                                         const std::vector<std::vector<uint64_t>>& plates,
                                         ArcSeconds tolerance, uint64_t laps = 0,
                                         uint64_t count = 0);

// The exact proof: both circles on the named plate, the moves in range and
// both needed, gcd(k, N) = 1, and K*|k*R/N - (T + x/C1 +- y/C2)| is the
// stated error (K = N, or the count of steps 1 to N), within the tolerance
// at the work.
bool compound_plan_holds(const CompoundPlan& plan, uint64_t divisions, uint64_t ratio,
                         const std::vector<std::vector<uint64_t>>& plates, ArcSeconds tolerance,
                         uint64_t count = 0);

}  // namespace workshop

#endif  // WORKSHOP_COMPOUND_INDEXING_H_
