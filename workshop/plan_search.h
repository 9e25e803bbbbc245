// The workshop planner: the plan a machinist can drill and work for N
// divisions on a dividing head of ratio R.
//
// In order:
// 1. Simple indexing, when the M crank positions divide a circle the
//    machinist owns (index_circles.h): nothing to drill.
// 2. Otherwise the plan with the fewest holes to drill, within the tolerance
//    and drillable on the pitch circle: a pair of plates (plate_drilling.h)
//    or a single plate of M holes. Ties go to the smaller error, then to
//    fewer holes in the plates, then to the wider nearest spacing, then to
//    the smaller letter plate, the smaller number plate and the first letter
//    hole's rule, so that the answer is one and the same everywhere.
//
// The search visits every pair of plates of 2 to P holes each, in both
// orders, under both labelling rules, where P = plate_holes_limit(): twice
// the holes the pitch circle holds drilled all round, at least
// PLATE_HOLES_MIN and at most PLATE_HOLES_MAX. That is the bound, stated:
// nothing else is assumed about where the best pair lies. (A plate of more
// holes than the circle holds can still serve when only some are drilled;
// the best such plates seen had up to 1.85 times as many, 216 on a circle
// that holds 117.) A pair whose mirror drills the same holes is visited in
// one order only (PlatePairs::for_each_pair, plate_pairs.h). Each pair is first
// judged by its error, which depends on L and M only, then by a lower bound
// on its holes: the closed form where there is one, otherwise |J| + |K| with
// |J|*|K| >= min(M, L) distinct pairs to name, each no more than its plate's
// drillable room (the letter holes of the first letter hole's rule lie in
// [0, a), the number holes of the other rule in [0, b)). Only the pairs this
// leaves have their holes found (plate_drilling.h, in A + B steps), with
// the limit of holes that could still matter.
//
// When no exact plan is drillable, the suggestions are the drillable pairs
// of plates with the least error for their holes (each suggestion needs more
// holes than the one after it and has a smaller error), with the tolerance
// each needs; with a tolerance of up to SUGGESTION_MAX_ARCSEC the options
// are then the best few of those within it (the plan with the fewest holes
// is always among them). When nothing fits, the hint says what would: the pitch circle
// or the drill with which a plan within the tolerance appears, found from
// the plan whose nearest holes are farthest apart, and the least tolerance
// that gives a drillable plan.
//
// No I/O: the texts are made from the plan elsewhere.
#ifndef WORKSHOP_PLAN_SEARCH_H_
#define WORKSHOP_PLAN_SEARCH_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "workshop/crank_steps.h"
#include "workshop/exact_math.h"
#include "workshop/hole_bits.h"
#include "workshop/index_circles.h"
#include "workshop/plate_drilling.h"
#include "workshop/plate_lattice.h"
#include "workshop/search_progress.h"
#include "workshop/work_tolerance.h"

namespace workshop {

// The fuzzers' build (WORKSHOP_SMALL_SEARCH) tries fewer plates and walks
// fewer steps, the same code on a smaller bound, so that a request takes
// milliseconds under their instrumentation and not a second.
#ifdef WORKSHOP_SMALL_SEARCH
constexpr uint64_t PLATE_HOLES_MIN = 40;
#else
constexpr uint64_t PLATE_HOLES_MIN = 240;
#endif
// Within a tolerance, the walks that choose the holes (tolerance_drilling.h)
// take at most this many steps in all for one request, so that the search
// stays within its time whatever N: pairs of plates are visited the
// smaller plates first, and those the budget does not reach are counted by
// the nearest pairs alone. A step costs some 0.12 us on one core, the
// floors worked out before a pair's walks included (3235 divisions on 40:1
// within 10": 1.84 million steps in 0.22 s).
#ifdef WORKSHOP_SMALL_SEARCH
constexpr uint64_t WITHIN_STEP_BUDGET = 20000;
#else
constexpr uint64_t WITHIN_STEP_BUDGET = 2000000;
#endif
constexpr uint64_t PLATE_HOLES_MAX = 1000;
constexpr size_t PLAN_OPTIONS = 5;      // the best few shown side by side
constexpr size_t PLAN_SUGGESTIONS = 8;  // at most, spread over the tolerances
// Suggestions beyond this error are no vernier worth making.
constexpr uint64_t SUGGESTION_MAX_ARCSEC = 60;
// The limits of the request.
constexpr uint64_t DIVISIONS_MAX = 4294967295;
constexpr uint64_t RATIO_MAX = 10000;

struct PlanRequest {
  uint64_t divisions;  // N >= 2
  uint64_t ratio;      // R >= 1: crank turns per spindle turn
  DrillSpacing spacing;
  ArcSeconds tolerance;           // at the work; EXACT_ONLY by default
  std::vector<uint64_t> circles;  // owned index circles, ascending
};

enum class PlanKind { STANDARD_CIRCLE, SINGLE_PLATE, TWO_PLATE, NONE };

struct TwoPlates {
  uint64_t letter_holes;  // A
  uint64_t number_holes;  // B
  Labelling rule;
  uint64_t letter_drilled;
  uint64_t number_drilled;
  uint64_t letter_gap;  // least gap between drilled holes, in holes; 0 when
  uint64_t number_gap;  // fewer than two are drilled
  // A plan within a tolerance: the tolerance at the crank, in turns, and
  // the holes drilled, from which each row takes its pair
  // (tolerance_drilling.h). 0/1 for a plan whose rows are the labelling
  // rule's pairs of the nearest multiples, as an exact plan's are; the sets
  // are then empty.
  Fraction within = {0, 1};
  HoleBits letter_set = {};
  HoleBits number_set = {};
};

struct PlanOption {
  PlanKind kind;
  uint64_t holes_to_drill;
  SimpleIndexing indexing;  // STANDARD_CIRCLE and SINGLE_PLATE (circle M)
  TwoPlates plates;         // TWO_PLATE
  Fraction error;           // the largest, in crank turns; 0/1 when exact
  // The nearest two drilled holes as a fraction of a turn; 1/1 when no
  // plate has two (and for a standard circle, which is not drilled).
  Fraction spacing;
  // The least tolerance with which the plates serve every position: the
  // largest error of the nearest multiples. A plan within a tolerance has
  // its pairs chosen among all those in line within it, so its error can
  // be smaller than this; a suggestion needs this tolerance.
  Fraction needs = {0, 1};
  // Drilled for the first K steps only (count_drilling.h), 0 for the whole
  // turn: then each plate's holes to drill are these, ascending (one
  // plate's are count_number), and no others.
  uint64_t count = 0;
  std::vector<uint64_t> count_letter = {};
  std::vector<uint64_t> count_number = {};
};

struct FitHint {
  // The plan within the tolerance whose nearest drilled holes are farthest
  // apart, drillable or not: at worst the single plate of M holes. The
  // host says from its spacing what circle or drill would do
  // (plates/units/drill_clearance.h), as that takes the sine.
  PlanOption widest;
  // The least tolerance with which a drillable plan appears, in hundredths
  // of a second of arc at the work; empty when none within
  // TOLERANCE_MAX_ARCSEC.
  std::optional<uint64_t> tolerance_centiarcsec;
};

struct WorkshopPlan {
  CrankSteps steps;
  uint64_t plate_limit;                 // the largest plate tried
  PlanOption chosen;                    // kind NONE when nothing fits
  std::vector<PlanOption> options;      // the best few, chosen first
  std::vector<PlanOption> suggestions;  // when no exact plan is drillable
  std::optional<FitHint> hint;          // when nothing fits
};

// The plan for a request whose values are in range: N in 2..DIVISIONS_MAX, R
// in 1..RATIO_MAX, positive lengths with W + X <= D. The search tells
// progress how far it has come, where given. It weighs the pairs of plates
// on so many workers (work_pool.h), by default as many as the machine has
// cores; the plan is the same on any number.
WorkshopPlan make_workshop_plan(const PlanRequest& request, const SearchProgress& progress = {},
                                unsigned workers = 0);

// The plan the search makes of one pair of plates for the request: exact,
// or within its tolerance with the fewest holes it finds
// (tolerance_drilling.h); kind NONE when the plates have none that is
// drillable. For the tests, which hold the counts to an exhaustive search.
PlanOption two_plate_plan(const PlanRequest& request, uint64_t letter_holes, uint64_t number_holes);

// The largest plate the search tries on this pitch circle with this drill.
uint64_t plate_holes_limit(const DrillSpacing& spacing);

// Whether option x is to be preferred to y, by the order above.
bool better_option(const PlanOption& x, const PlanOption& y);

bool option_is_exact(const PlanOption& option);

}  // namespace workshop

#endif  // WORKSHOP_PLAN_SEARCH_H_
